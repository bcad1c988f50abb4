/*
 * Walks the operator through three pages in one window: the interval, the collecting of button
 * presses on the desk, and the name to save under. wizardStep picks the page, Next and Back move
 * it by one, and showAutoPilotWizardPage dresses the window for it and tells the desk when to
 * collect. The collected steps are held by the desk, not here; the wizard passes on the unit
 * colours, the time text and at last the name. Closing the window, by hand or through unload(),
 * ends the collecting.
 */
#include "desk/frmAutoPilotWizard.h"

#include "core/DeskError.h"
#include "desk/ButtonWizardControls.h"
#include "desk/DeskMultiButtons.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/MultiButtons.h"
#include "engine/frmDmxTiming.h"
#include "platform/ButtonPlus.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "show/WindowRegistry.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace quill {
namespace {

using buttonWizard::place;

// Theme colour of the unit in use; the other unit has 0. It is state as well as looks, since
// toggleWizardUnit reads it back to learn which unit is chosen.
constexpr int32_t kChosen = 255;

const QString kIntervalPage = QStringLiteral(
    "Set the time interval (in minutes or number of beats per minute) by selecting from the menu below. You "
    "may override this feature during playback later if you wish.  Press next to Continue.");
const QString kCollectPage = QStringLiteral(
    "On the pages above press all the Sequence buttons in the order to be pressed on Auto Pilot. Remember "
    "the "
    "Top of the button releases all but the one being pressed and the bottom Stacks the Buttons. When Done "
    "Press Next.");
const QString kNamePage = QStringLiteral(
    "Once you have selected all the sequence buttons you want to play on Auto Pilot, Enter the Name for this "
    "new Auto Pilot Button below and press the Save button.");

} // namespace

frmAutoPilotWizard &frmAutoPilotWizard::instance()
{
    return singletonWindow<frmAutoPilotWizard>();
}

bool frmAutoPilotWizard::isLoaded()
{
    return !windowSlot<frmAutoPilotWizard>().isNull();
}

void frmAutoPilotWizard::unload()
{
    QPointer<frmAutoPilotWizard> &slot = windowSlot<frmAutoPilotWizard>();
    if (!slot)
        return;
    frmAutoPilotWizard *w = slot;
    // The slot is emptied before close(), so isLoaded() already answers false while closeEvent
    // runs. close() and not hide() is needed, because closeEvent is what stops the desk
    // collecting.
    slot = nullptr;
    w->close();
    // Deferred, because a save calls unload() from this window's own cmdNext_Click, which still
    // has to return through the object and its button.
    w->deleteLater();
}

frmAutoPilotWizard::frmAutoPilotWizard()
{
    setObjectName(QStringLiteral("frmAutoPilotWizard"));
    setWindowTitle(QStringLiteral("Auto Pilot Wizard"));
    setWindowFlags(
        Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips::toPixelsRounded(kWidth), twips::toPixelsRounded(kHeight));

    lblTitle = buttonWizard::titleBand(this, QStringLiteral("~Auto Pilot Button Wizard~"), kWidth);
    lblInstuctions = buttonWizard::instructions(this, QString(), 120, 540, kWidth - 240, 1500);

    cmdTime = new ButtonPlus(QStringLiteral("Time"), this);
    cmdTime->setObjectName(QStringLiteral("cmdTime"));
    cmdTime->setThemeColor(0);
    place(cmdTime, 240, 2160, 1335, 420);
    cmdBeats = new ButtonPlus(QStringLiteral("Beats"), this);
    cmdBeats->setObjectName(QStringLiteral("cmdBeats"));
    cmdBeats->setThemeColor(kChosen);
    place(cmdBeats, 1935, 2160, 1335, 420);
    txtTime = new QLineEdit(QStringLiteral("1"), this);
    txtTime->setObjectName(QStringLiteral("txtTime"));
    place(txtTime, 240, 2700, 1035, 375);
    UdTime = new UpDown(txtTime, 1, 999, 1, 1, this);
    UdTime->setObjectName(QStringLiteral("UdTime"));
    place(UdTime, 1275, 2700, 300, 375);
    txtBeats = new QLineEdit(QStringLiteral("32"), this);
    txtBeats->setObjectName(QStringLiteral("txtBeats"));
    place(txtBeats, 1935, 2700, 1035, 375);
    UdBeat = new UpDown(txtBeats, 1, 9999, 1, 32, this);
    UdBeat->setObjectName(QStringLiteral("UdBeat"));
    place(UdBeat, 2970, 2700, 300, 375);

    auto *name = new buttonWizard::NameBox(placeholder(), QString(), this);
    connect(name, &buttonWizard::NameBox::entered, this, &frmAutoPilotWizard::cmdNext_Click);
    txtFileName = name;
    // Lies over part of the time and beats boxes (2520 to 2895 against 2700 to 3075), so a page
    // may show the name box or the interval controls, but not both.
    place(txtFileName, 120, 2520, kWidth - 240, 375);

    cmdBack = new QPushButton(QStringLiteral("Back"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    place(cmdBack, 120, 3480, 1215, 450);
    cmdNext = new QPushButton(QStringLiteral("Next"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    place(cmdNext, kWidth - 120 - 1215, 3480, 1215, 450);

    // Hidden at design; the pages show them.
    showIntervalControls(false);
    txtFileName->hide();

    connect(cmdNext, &QPushButton::clicked, this, &frmAutoPilotWizard::cmdNext_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmAutoPilotWizard::cmdBack_Click);
    connect(cmdTime, &QPushButton::clicked, this, &frmAutoPilotWizard::cmdTime_Click);
    // The desk's step appender reads the interval from its own boxes.
    connect(txtTime, &QLineEdit::textChanged, this,
        [](const QString &text) { frmSequenceShortcuts::instance().multiPane->autoPilotTimeText = text; });

    // Form Load: page 1, Beats out of use, Time chosen here and on the desk.
    wizardStep = 0;
    // Moves wizardStep from 0 to 1 and shows page 1 as a press of Next would; the caption is still
    // Next here, so no save is tried.
    cmdNext_Click();
    UdBeat->setEnabled(false);
    cmdBeats->setEnabled(false);
    txtBeats->setEnabled(false);
    cmdBeats->setThemeColor(0);
    // Both unit buttons stand at 0 here, so the toggle lands on Time and copies both colours to
    // the desk. Were Time already at kChosen, this call would choose Beats instead.
    cmdTime_Click();
    // The box got its 1 before textChanged was connected, so the starting value has to be handed
    // over once by hand.
    frmSequenceShortcuts::instance().multiPane->autoPilotTimeText = txtTime->text();
}

void frmAutoPilotWizard::toggleWizardUnit()
{
    // Only the Time button's colour decides; both colours are then written, so the two end up
    // opposite whatever Beats held before.
    if (cmdTime->themeColor() == kChosen) {
        cmdTime->setThemeColor(0);
        cmdBeats->setThemeColor(kChosen);
    } else {
        cmdTime->setThemeColor(kChosen);
        cmdBeats->setThemeColor(0);
    }
}

void frmAutoPilotWizard::cmdTime_Click()
{
    toggleWizardUnit();
    frmSequenceShortcuts &buttons = frmSequenceShortcuts::instance();
    buttons.multiPane->autoPilotBeatsColour = cmdBeats->themeColor();
    buttons.multiPane->autoPilotTimeColour = cmdTime->themeColor();
}

void frmAutoPilotWizard::showIntervalControls(bool shown)
{
    for (QWidget *w : std::initializer_list<QWidget *> {cmdTime, cmdBeats, txtTime, txtBeats, UdTime, UdBeat})
        w->setVisible(shown);
}

// Back as well as Next leads here, which is why page 2 hides the name box and puts the Next
// caption back after page 3. Step 0 matches no case: page 1 stays on view and the next press of
// Next shows it again.
void frmAutoPilotWizard::showAutoPilotWizardPage()
{
    frmSequenceShortcuts &buttons = frmSequenceShortcuts::instance();
    switch (wizardStep) {
    case 1:
        lblInstuctions->setText(kIntervalPage);
        cmdNext->setText(QStringLiteral("Next"));
        showIntervalControls(true);
        txtFileName->hide();
        break;
    case 2:
        lblInstuctions->setText(kCollectPage);
        cmdNext->setText(QStringLiteral("Next"));
        showIntervalControls(false);
        txtFileName->hide();
        buttons.createNewAutoPilot(true);
        break;
    // The interval controls need no hiding: page 3 is reached from page 2 alone, which has hidden
    // them.
    case 3:
        lblInstuctions->setText(kNamePage);
        cmdNext->setText(QStringLiteral("Save"));
        txtFileName->show();
        buttons.createNewAutoPilot(false);
        break;
    default:
        break;
    }
    cmdBack->setText(QStringLiteral("Back"));
}

void frmAutoPilotWizard::cmdNext_Click()
{
    try {
        // The caption is the switch between paging and saving. It reads Save on page 3 alone,
        // which also keeps wizardStep from going past 3.
        if (cmdNext->text() != QStringLiteral("Save")) {
            ++wizardStep;
            showAutoPilotWizardPage();
            return;
        }
        const QString typed = txtFileName->text();
        if (typed == placeholder() || typed.trimmed().isEmpty()) {
            showMessage(QStringLiteral("Enter Name for Auto Pilot Button"));
            return;
        }
        QString why;
        // An empty result means the name was refused, with the reason left in why.
        const QString name = multiButtons::safeButtonName(typed, &why);
        if (name.isEmpty()) {
            showMessage(why);
            return;
        }
        // A failed save keeps the wizard and its steps for another try.
        if (frmSequenceShortcuts::instance().saveAutoVIVEvudi(
                name + QString::fromLatin1(multiButtons::kAutoPilotExtension), false))
            unload();
    } catch (const std::exception &e) {
        // Caught here because an exception must not leave a slot and run into Qt's event loop.
        showMessage(QStringLiteral("Error in Auto Pilot Wizard: ") + describeError(e));
    }
}

void frmAutoPilotWizard::cmdBack_Click()
{
    // Keeps wizardStep from going negative, when Next would need several presses to reach page 1.
    if (wizardStep <= 0)
        return;
    --wizardStep;
    showAutoPilotWizardPage();
}

void frmAutoPilotWizard::closeEvent(QCloseEvent *event)
{
    // Closed on the collecting page, the desk would go on turning every press into a step
    // of a list nobody saves.
    frmSequenceShortcuts::instance().createNewAutoPilot(false);
    QWidget::closeEvent(event);
}

} // namespace quill
