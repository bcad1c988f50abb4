#include "show/miscGlobalFunctionsWindows.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/miscGlobalFunctions.h"
#include "engine/frmPlayBackManager.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/SettingsStore.h"
#include "platform/model/Twips.h"

#include <QMdiSubWindow>
#include <QStringList>
#include <QWidget>
#include <cmath>

namespace quill::miscGlobalFunctions {
namespace {

constexpr int kDefaultPlaceTwips = 100;

// A child window of the main window is placed through the frame the workspace gives it.
QWidget *placedWidget(QWidget *window)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        return frame;
    return window;
}

QString placeName(const QWidget *window)
{
    if (!window->objectName().isEmpty())
        return window->objectName();
    const QString cls = QString::fromLatin1(window->metaObject()->className());
    return cls.mid(cls.lastIndexOf(u':') + 1);
}

// Stored places round half to even, as CInt does.
int toPixels(double place)
{
    return static_cast<int>(basic::roundHalfEven(twips::inPixels(place)));
}

// A stored place field as a number; an empty or non-numeric field, or one no window could
// take, is an error of the record.
bool placeNumber(const QString &field, double &out)
{
    bool ok = false;
    out = field.trimmed().toDouble(&ok);
    constexpr double kLimit = twips::fromPixels(double(QWIDGETSIZE_MAX));
    return ok && std::isfinite(out) && std::abs(out) <= kLimit;
}

void storePlace(QWidget *window, const QString &section)
{
    const QWidget *w = placedWidget(window);
    const int left = twips::fromPixels(w->x());
    const int top = twips::fromPixels(w->y());
    const int width = twips::fromPixels(w->width());
    const int height = twips::fromPixels(w->height());
    // A window pushed further off the screen keeps the place it had before, so it does not
    // reopen out of reach.
    if (left > -47 && top > -150 && width > 0 && height > 0)
        settingsStore().setValue(section, placeName(window),
            QStringLiteral("%1,%2,%3,%4").arg(left).arg(top).arg(width).arg(height));
}

void restorePlace(QWidget *window, const QString &section)
{
    QWidget *w = placedWidget(window);
    const QString stored = settingsStore().value(section, placeName(window));
    // Fields are split here rather than through getToken: a window opening in the middle of
    // another caller's continued scan must not move that scan.
    const QStringList fields = stored.split(u',');
    double left = 0;
    double top = 0;
    bool valid = !stored.isEmpty() && placeNumber(fields.value(0), left) && placeNumber(fields.value(1), top);
    if (valid && left > -46 && top > -46) {
        double width = 0;
        double height = 0;
        valid = placeNumber(fields.value(2), width) && placeNumber(fields.value(3), height);
        if (valid && toPixels(width) > 0 && toPixels(height) > 0) {
            w->move(toPixels(left), toPixels(top));
            w->resize(toPixels(width), toPixels(height));
            return;
        }
        valid = false;
    }
    if (!valid)
        w->move(toPixels(kDefaultPlaceTwips), toPixels(kDefaultPlaceTwips));
}

} // namespace

void saveRestoreFormPosition(QWidget *window, const QString &mode, const QString &section)
{
    if (!window)
        return;
    const QString where = section.isEmpty() ? QStringLiteral("Startup") : section;
    if (mode.compare(u"GET", Qt::CaseInsensitive) == 0)
        restorePlace(window, where);
    else
        storePlace(window, where);
}

void recordWindowOpened(const QString &key)
{
    writeIniStringBehind(iniFilePath(), QStringLiteral("Windows"), key, QStringLiteral("True"));
}

void showStatusText(const QString &text)
{
    // The main window's caption is the desk's status line, in one-console mode too.
    frmPlayBackManager::instance().setStatusCaption(text);
}

void showStatusRemark(const QString &topic, const QString &text)
{
    frmPlayBackManager::instance().setStatusRemark(topic, text);
}

void unloadAllFormsExcept(const QString &)
{
    // Nothing to close: at the end of the program every window goes without its close
    // handler, and after a failed start-up the windows stay for the operator. Closing the
    // main window here would only cancel itself and start the shutdown again.
}

} // namespace quill::miscGlobalFunctions
