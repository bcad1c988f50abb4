/*
 * Lets the operator pick a monitor from a scaled picture of the desktop and hands back its 1-based
 * number, or 0 for no choice. ShowMonitorDialog builds a dialog on the stack, sets its texts and
 * the full-screen target, and runs it modally. The constructor makes the fixed controls; layOut
 * then adds the monitor buttons and sizes everything, since both depend on the monitor list. A
 * monitor click only marks a choice, and OK turns it into the result.
 */
#include "maintenance/frmMonitor.h"

#include "platform/ButtonPlus.h"
#include "platform/DeskMonitors.h"
#include "platform/VbColour.h"
#include "platform/model/Twips.h"

#include <QCheckBox>
#include <QLabel>

namespace quill {
namespace {

// The chooser's colours as the design gives them (red + 256 green + 65536 blue).
constexpr int32_t kDarkGrey = 0x404040;
// By the formula above, 256 * 128 + 65536 * 128 = 8421376: half green and half blue without red, a
// teal.
constexpr int32_t kMonitorTheme = 8421376; // &H808000
constexpr int32_t kChosenTheme = 0x00FF00;
constexpr int32_t kActionTheme = 32768; // &H008000
// Pixels, from the design's twips.
constexpr int kPictureLeft = 120 / twips::kPerPixel;
constexpr int kPictureTop = 120 / twips::kPerPixel;
constexpr int kActionWidth = 1200 / twips::kPerPixel;
constexpr int kActionHeight = 555 / twips::kPerPixel;

void darkGrey(QWidget *w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, fromColourNumber(kDarkGrey));
    pal.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace

// The monitor list is kept by reference, so it must outlive the dialog. The owner is held by a
// QPointer, which turns null if that window is destroyed.
frmMonitor::frmMonitor(const clsMonitors &monitors, QWidget *owner)
    : QDialog(owner)
    , monitors_(monitors)
    , owner_(owner)
{
    setObjectName(QStringLiteral("frmMonitor"));
    setWindowTitle(QStringLiteral("Caption"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint
        | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    darkGrey(this);

    picDesktop = new QWidget(this);
    picDesktop->setObjectName(QStringLiteral("picDesktop"));
    QPalette black = picDesktop->palette();
    black.setColor(QPalette::Window, Qt::black);
    picDesktop->setPalette(black);
    picDesktop->setAutoFillBackground(true);

    for (int i = 0; i < 2; ++i) {
        auto *b = new ButtonPlus(i == 0 ? QStringLiteral("OK") : QStringLiteral("Cancel"), this);
        b->setObjectName(QStringLiteral("cmdAction"));
        b->setProperty("index", i);
        b->setThemeColor(kActionTheme);
        b->resize(kActionWidth, kActionHeight);
        // The index is captured by value, because the loop variable is gone by the time a button
        // is clicked.
        connect(b, &QAbstractButton::clicked, this, [this, i] { cmdAction_Click(i); });
        cmdAction[i] = b;
    }
    chkFullScreen = new QCheckBox(QStringLiteral("Playback Fullscreen"), this);
    chkFullScreen->setObjectName(QStringLiteral("chkFullScreen"));
    // White on the dialog's grey, as designed; the style would give the box a light field.
    chkFullScreen->setStyleSheet(QStringLiteral("QCheckBox { color: white; background: #404040; }"));
    // The clicked signal comes from the operator's action, not from setChecked. The target changes
    // at once, so a later Cancel does not take it back.
    connect(chkFullScreen, &QCheckBox::clicked, this, [this](bool ticked) {
        if (fullScreenTarget)
            *fullScreenTarget = ticked;
    });
    lblPrompt = new QLabel(QStringLiteral("Prompt"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    darkGrey(lblPrompt);
}

void frmMonitor::setPrompt(const QString &text)
{
    lblPrompt->setText(text);
}

// Each run appends to cmdMonitor without emptying it, so a dialog is laid out once. The buttons
// are made before the dialog is shown and therefore appear with it.
void frmMonitor::layOut()
{
    const int32_t own
        = monitors_.GetMonitorFromWindow(owner_ ? windowPixels(*owner_->window()) : windowPixels(*this), 1);
    const MonitorChooserLayout l = monitorChooserLayout(monitors_, own, kActionHeight);
    picDesktop->setGeometry(kPictureLeft, kPictureTop, l.pictureWidth, l.pictureHeight);
    for (size_t i = 0; i < l.buttons.size(); ++i) {
        auto *b = new ButtonPlus(QStringLiteral("Monitor %1").arg(i + 1), picDesktop);
        b->setObjectName(QStringLiteral("cmdMonitor"));
        b->setProperty("index", int(i));
        b->setThemeColor(kMonitorTheme);
        b->setGeometry(l.buttons[i]);
        connect(b, &QAbstractButton::clicked, this, [this, i] { cmdMonitor_Click(int(i)); });
        cmdMonitor.push_back(b);
    }
    const int innerWidth = twips::toPixelsRounded(l.dialogWidthTwips);
    const int below = kPictureTop + l.pictureHeight + 8;
    // Placed from the right edge inwards, Cancel first because OK is measured from it. With an
    // inner width of 400 and buttons 80 wide, Cancel starts at 312 and OK at 224.
    cmdAction[1]->move(innerWidth - 8 - kActionWidth, below);
    cmdAction[0]->move(cmdAction[1]->x() - 8 - kActionWidth, below);
    lblPrompt->setGeometry(
        kPictureLeft, below, cmdAction[0]->x() - kPictureLeft, lblPrompt->sizeHint().height());
    chkFullScreen->setGeometry(kPictureLeft, lblPrompt->geometry().bottom() + 1, lblPrompt->width(),
        chkFullScreen->sizeHint().height());
    // The taller column decides the height. QRect's bottom() is the last row inside the rectangle,
    // hence the + 1 to get the row after it.
    const int innerHeight = std::max(below + kActionHeight, chkFullScreen->geometry().bottom() + 1) + 8;
    // The size must be settled before the centring below, which reads width() and height().
    setFixedSize(innerWidth, innerHeight);
    // On the owner's monitor (the primary one without an owner).
    const QRect mine(twips::fromPixels(x()), twips::fromPixels(y()), twips::fromPixels(width()),
        twips::fromPixels(height()));
    const QPoint at = monitors_.CenterFormOnMonitor(
        mine, owner_ ? std::optional<QRect>(windowPixels(*owner_->window())) : std::nullopt);
    move(twips::toPixelsTruncated(at.x()), twips::toPixelsTruncated(at.y()));
}

int frmMonitor::ShowDialog()
{
    layOut();
    exec();
    // Closing by the title bar or Escape does not pass through cmdAction_Click, so the result
    // stays 0 even if a monitor was marked.
    return DialogResult;
}

void frmMonitor::markChosen()
{
    // Every button is recoloured, so an earlier choice loses its mark. Choice 2 lights the button
    // at index 1, and 0 lights none.
    for (size_t i = 0; i < cmdMonitor.size(); ++i)
        cmdMonitor[i]->setThemeColor(int(i) + 1 == chosenMonitor ? kChosenTheme : kMonitorTheme);
}

void frmMonitor::cmdMonitor_Click(int index)
{
    cmdAction[0]->setEnabled(true);
    chosenMonitor = index + 1;
    markChosen();
    // With the focus on OK, the choice can be confirmed from the keyboard.
    cmdAction[0]->setFocus();
}

void frmMonitor::cmdAction_Click(int index)
{
    if (index == 0) {
        // Still 0 if no monitor was marked, which the caller treats like a cancel.
        DialogResult = chosenMonitor;
        if (fullScreenTarget)
            *fullScreenTarget = chkFullScreen->isChecked();
    } else {
        DialogResult = 0;
    }
    hide();
    // Ends the modal loop in ShowDialog, which then returns the DialogResult field.
    done(DialogResult);
}

int frmMonitor::ShowMonitorDialog(const clsMonitors &monitors, const QString &prompt, const QString &caption,
    QWidget *owner, bool &fullScreen)
{
    frmMonitor dialog(monitors, owner);
    dialog.fullScreenTarget = &fullScreen;
    dialog.setWindowTitle(caption);
    dialog.setPrompt(prompt);
    return dialog.ShowDialog();
}

} // namespace quill
