#include "core/Notices.h"

#include "platform/model/DialogService.h"

#include <QStringList>
#include <utility>

namespace quill::notices {
namespace {

struct State {
    int holds = 0;
    QStringList pending;
    StatusLine statusLine = nullptr;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

void report(const QString &text)
{
    State &s = state();
    if (s.holds == 0) {
        showMessage(text);
        return;
    }
    if (s.statusLine)
        s.statusLine(text);
    if (!s.pending.contains(text))
        s.pending.append(text);
}

QString notBuiltYetText(const QString &command, const QString &part)
{
    return QStringLiteral("\"%1\": %2 is not built yet.").arg(command, part);
}

void notBuiltYet(const QString &command, const QString &part)
{
    report(notBuiltYetText(command, part));
}

void setStatusLine(StatusLine line)
{
    state().statusLine = line;
}

Hold::Hold()
{
    ++state().holds;
}

Hold::~Hold()
{
    if (!active_)
        return;
    State &s = state();
    if (--s.holds == 0)
        s.pending.clear();
}

void Hold::release()
{
    if (!active_)
        return;
    active_ = false;
    State &s = state();
    if (--s.holds > 0)
        return;
    // Taken out first: a box shown here may report again (a failed settings write).
    const QStringList shown = std::exchange(s.pending, {});
    // What came after a notice may have written over it on the status line (the interface
    // search says what it found there); once the hold ends the line says them all, and
    // keeps saying them once their boxes are closed.
    if (s.statusLine && !shown.isEmpty())
        s.statusLine(shown.join(QStringLiteral(" | ")));
    for (const QString &text : shown)
        showMessage(text);
}

} // namespace quill::notices
