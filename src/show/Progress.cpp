#include "show/Progress.h"

#include "show/WindowRegistry.h"

#include <QLayout>
#include <QProgressBar>
#include <algorithm>

namespace quill {
namespace {

// The main window, whose icon the progress window takes and on which it is centred.
QWidget *owner()
{
    for (QWidget *w : windowsNamed(QStringLiteral("frmPlayBackManager")))
        return w;
    return nullptr;
}

} // namespace

Progress::Progress()
    // A fixed border with its caption, without minimise and maximise boxes.
    : OneWorkingWindow(QStringLiteral("Progress"), kDefaultText, {4680, 1785},
        Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , ProgressBar1(new QProgressBar(this))
{
    setWindowTitle(QStringLiteral("Progress"));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    backToDesign();
    layout()->setContentsMargins(8, 6, 8, 8);
    layout()->addWidget(ProgressBar1);

    if (QWidget *main = owner()) {
        setWindowIcon(main->windowIcon());
        move(main->frameGeometry().center() - rect().center());
    }
}

void Progress::start(const QString &text, int maximum)
{
    showWorking(text);
    ProgressBar1->setRange(0, std::max(maximum, 0));
    ProgressBar1->setValue(0);
    paintNow();
}

void Progress::setValue(int value)
{
    // Past the end of the bar the bought control refused the value; so does this one.
    if (value < ProgressBar1->minimum() || value > ProgressBar1->maximum())
        return;
    ProgressBar1->setValue(value);
    paintNow();
}

void Progress::backToDesign()
{
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
}

} // namespace quill
