#include "show/Progress.h"

#include "platform/Twips.h"
#include "show/Formontop.h"
#include "show/WindowRegistry.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

namespace quill {
namespace {

QPointer<Progress> &loaded()
{
    static QPointer<Progress> window;
    return window;
}

// The main window, whose icon the progress window takes and on which it is centred.
QWidget *owner()
{
    for (QWidget *w : windowsNamed(QStringLiteral("frmPlayBackManager")))
        return w;
    return nullptr;
}

} // namespace

Progress &Progress::instance()
{
    Progress &window = singletonWindow<Progress>();
    loaded() = &window;
    return window;
}

bool Progress::isShown()
{
    return loaded() && loaded()->isVisible();
}

Progress::Progress()
    : Label1(new QLabel(kDefaultText, this))
    , ProgressBar1(new QProgressBar(this))
{
    setObjectName(QStringLiteral("Progress"));
    setWindowTitle(QStringLiteral("Progress"));
    // A fixed border without minimise and maximise boxes, never in the task bar.
    setWindowFlags(
        Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowDoesNotAcceptFocus);
    // It only tells; the keys stay with the window the operator works in, before, during
    // and after the work it shows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(twips::toPixelsTruncated(4680), twips::toPixelsTruncated(1785));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(64, 64, 64));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont font = Label1->font();
    font.setPointSizeF(13.5);
    Label1->setFont(font);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(8, 6, 8, 8);
    rows->addWidget(Label1, 1);
    rows->addWidget(ProgressBar1);

    if (QWidget *main = owner()) {
        setWindowIcon(main->windowIcon());
        const QRect frame = main->frameGeometry();
        move(frame.center() - rect().center());
    }
}

void Progress::start(const QString &text, int maximum)
{
    show();
    Formontop::setFormOnTop(this, Formontop::kTopmost);
    ProgressBar1->setRange(0, std::max(maximum, 0));
    ProgressBar1->setValue(0);
    setCaption(text);
}

void Progress::setCaption(const QString &text)
{
    Label1->setText(text);
    if (isVisible())
        repaint();
}

void Progress::setValue(int value)
{
    // Past the end of the bar the bought control refused the value; so does this one.
    if (value < ProgressBar1->minimum() || value > ProgressBar1->maximum())
        return;
    ProgressBar1->setValue(value);
    if (isVisible())
        repaint();
}

void Progress::unload()
{
    // The window stays made, hidden, with its design text and an empty bar, as a window
    // loaded afresh would come up.
    hide();
    Formontop::returnKeysFrom(this);
    Label1->setText(kDefaultText);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
}

} // namespace quill
