// The desk's auto-pilot: an auto-pilot button (a .QTO file of its page) clicks the buttons
// of its list one after the other, each step lasting its minutes or its beats. The list
// and the decisions are desk/AutoPilot; here the desk starts and stops it, clicks the
// steps' buttons through the one click every input uses, and counts the beats.
#include "desk/DeskAutoPilotPane.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/miscGlobalFunctions.h"
#include "desk/DeskButton.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "desk/model/MultiButtons.h"
#include "desk/model/SequenceListFile.h"
#include "effects/SoundToLight.h"
#include "engine/frmDmxTiming.h"
#include "platform/ButtonPlus.h"
#include "platform/VbColour.h"
#include "platform/WrappedCaption.h"
#include "platform/model/Clock.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace quill {

namespace {

constexpr int32_t kChosen = 255; // the theme colour of the chosen unit and of a running Start
constexpr int32_t kFlashDark = 0x404040;
constexpr int32_t kFlashYellow = 0x00FFFF;

// The strip, twips: at the bottom edge as the tap-sync strip is, right of the size icon at
// the centre (half its width and a gap), where even a 1280-pixel screen has room before
// the "New Button Area" corner.
// The step list is 2,200 wide, at least 1,200 on a narrow desk; the unit buttons, boxes,
// arrows and Start take 3,200 beside it.
constexpr int kWidestList = 2200;
constexpr int kNarrowestList = 1200;
constexpr int kBesideList = 3200;
constexpr int kAutoPilotHeight = 795;
constexpr int kAutoPilotFromBottom = 850;
constexpr int kBesideSizeIcon = 480;
constexpr int kNewButtonCorner = 1335;
// The boxes' arrows: minutes 0 to 10 by 1, beats 0 to 5000 by 16.
constexpr int32_t kTimeLowest = 0;
constexpr int32_t kTimeHighest = 10;
constexpr int32_t kTimeStep = 1;
constexpr int32_t kBeatsLowest = 0;
constexpr int32_t kBeatsHighest = 5000;
constexpr int32_t kBeatsStep = 16;

QRect px(int left, int top, int width, int height)
{
    return twips::toPixelsRounded(left, top, width, height);
}

// Hands the mouse-up of the step list's view to the desk; the press has selected the line
// under the mouse already.
class ListMouseUp : public QObject {
public:
    // The filter is a child of the view it watches and is deleted with it, which is why the pane
    // creates it without keeping a pointer.
    ListMouseUp(QWidget *view, std::function<void(Qt::MouseButton, const QPoint &)> handler)
        : QObject(view)
        , handler_(std::move(handler))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            handler_(mouse->button(), mouse->position().toPoint());
        }
        // The release is only observed: the base class answers false, so the list still gets the
        // event.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(Qt::MouseButton, const QPoint &)> handler_;
};

} // namespace

DeskAutoPilotPane::DeskAutoPilotPane(frmSequenceShortcuts &desk)
    : QFrame(&desk)
    , desk_(desk)
{
    // Created but not started; updateLapseTimer alone starts and stops it.
    tmrLapse = new QTimer(this);
    tmrLapse->setInterval(AutoPilot::kCheckPeriodMs);
    connect(tmrLapse, &QTimer::timeout, this, [this] { tmrLapse_Timer(); });

    setObjectName(QStringLiteral("frmAutoPilot"));
    setColours(this, 0x000000, 0xFFFFFF);
    setAutoFillBackground(true);

    lstSequences = new QListWidget(this);
    lstSequences->setObjectName(QStringLiteral("lstSequences"));
    lstSequences->setToolTip(QStringLiteral("The auto pilot's steps: click one to jump to it, right click to "
                                            "delete or insert one"));
    // A list widget receives its mouse events on the viewport, so a filter on the list itself
    // would not see the release.
    new ListMouseUp(lstSequences->viewport(),
        [this](Qt::MouseButton button, const QPoint &at) { lstSequences_MouseUp(button, at); });

    cmdTime = new ButtonPlus(QStringLiteral("Time"), this);
    cmdTime->setObjectName(QStringLiteral("cmdTime"));
    cmdTime->setToolTip(QStringLiteral("Steps last the minutes in the box"));
    txtTime = new QLineEdit(autoPilot.txtTime, this);
    txtTime->setObjectName(QStringLiteral("txtTime"));
    UdTime = new UpDown(txtTime, kTimeLowest, kTimeHighest, kTimeStep, 1, this);
    UdTime->setObjectName(QStringLiteral("UdTime"));

    cmdBeats = new ButtonPlus(QStringLiteral("Beats"), this);
    cmdBeats->setObjectName(QStringLiteral("cmdBeats"));
    cmdBeats->setToolTip(QStringLiteral("Steps last the beats in the box (Tap Sync or the End key taps the "
                                        "tempo)"));
    txtBeats = new QLineEdit(autoPilot.txtBeats, this);
    txtBeats->setObjectName(QStringLiteral("txtBeats"));
    UdBeat = new UpDown(txtBeats, kBeatsLowest, kBeatsHighest, kBeatsStep, 32, this);
    UdBeat->setObjectName(QStringLiteral("UdBeat"));

    cmdStart = new WrappedCaption<ButtonPlus>(QStringLiteral("Start"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));

    // White captions: the unit not chosen and a stopped Start are black (colour 0).
    for (QPushButton *b : std::initializer_list<QPushButton *> {cmdTime, cmdBeats, cmdStart}) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::ButtonText, Qt::white);
        b->setPalette(pal);
    }

    clkAutoPilotMenu = new QMenu(QStringLiteral("autoPilotMenu"), this);
    clkAutoPilotMenu->setObjectName(QStringLiteral("clkAutoPilotMenu"));
    clkDeleteAutoEvent = clkAutoPilotMenu->addAction(QStringLiteral("Delete Event"));
    clkInsertAutoEvent = clkAutoPilotMenu->addAction(QStringLiteral("Insert Event"));

    connect(cmdTime, &QPushButton::clicked, this, [this] { cmdTime_Click(); });
    connect(cmdBeats, &QPushButton::clicked, this, [this] { cmdBeats_Click(); });
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(UdTime, &UpDown::Change, this, [this] { UdTime_Change(); });
    connect(UdBeat, &UpDown::Change, this, [this] { UdBeat_Change(); });
    // What the operator types is the box's length; the arrows store it into the step.
    connect(txtTime, &QLineEdit::textEdited, this, [this](const QString &t) { autoPilot.txtTime = t; });
    connect(txtBeats, &QLineEdit::textEdited, this, [this](const QString &t) { autoPilot.txtBeats = t; });
    connect(clkDeleteAutoEvent, &QAction::triggered, this, [this] { clkDeleteAutoEvent_Click(); });
    connect(clkInsertAutoEvent, &QAction::triggered, this, [this] { clkInsertAutoEvent_Click(); });
    showAutoPilotState();
}

void DeskAutoPilotPane::layoutAutoPilotStrip(bool shown)
{
    const int W = twips::fromPixels(desk_.width());
    const int H = twips::fromPixels(desk_.height());
    const int left = W / 2 + kBesideSizeIcon;
    // Never over the "New Button Area" corner: on a narrow desk the list gives up width,
    // and a desk too narrow even for a short list has no strip.
    const int room = W - kNewButtonCorner - left;
    // Worked in twips: a desk 19200 wide has left 10080 and room 7785, so the list gets its full
    // 2200. At 13000 the room is 4685 and the list shrinks to 1485. At 12000 only 985 would be
    // left, less than the 1200 needed, and the strip is hidden.
    const int list = std::min(kWidestList, room - kBesideList);
    const bool fits = list >= kNarrowestList;
    setVisible(shown && fits);
    if (!fits)
        return;
    const auto place
        = [](QWidget *w, int x, int y, int width, int height) { w->setGeometry(px(x, y, width, height)); };
    setGeometry(px(left, H - kAutoPilotFromBottom, list + kBesideList, kAutoPilotHeight));
    place(lstSequences, 45, 45, list, 705);
    const int x = list + 90;
    place(cmdTime, x, 45, 960, 330);
    place(txtTime, x + 990, 45, 480, 330);
    place(UdTime, x + 1485, 45, 300, 330);
    place(cmdBeats, x, 420, 960, 330);
    place(txtBeats, x + 990, 420, 480, 330);
    place(UdBeat, x + 1485, 420, 300, 330);
    // Start ends at list + 90 + 1830 + 1235 = list + 3155, which leaves the same margin of 45 on
    // the right as on the left. A control made wider here needs a larger kBesideList.
    place(cmdStart, x + 1830, 45, 1235, 705);
    raise();
}

void DeskAutoPilotPane::showAutoPilotState()
{
    cmdTime->setThemeColor(autoPilot.timeChosen() ? kChosen : 0);
    cmdBeats->setThemeColor(autoPilot.beatsChosen() ? kChosen : 0);
    cmdStart->setThemeColor(autoPilot.running() && !changed_ ? kChosen : 0);
    // Unsaved changes take precedence over running, in caption and colour alike. cmdStart_Click
    // tests in the same order, and the two must stay in step or the button does something other
    // than it says.
    cmdStart->setText(changed_    ? QStringLiteral("Save Changes")
            : autoPilot.running() ? QStringLiteral("Stop")
                                  : QStringLiteral("Start"));
    // Written only when it differs, because setText moves the cursor to the end and would disturb
    // the operator's typing.
    if (txtTime && txtTime->text() != autoPilot.txtTime)
        txtTime->setText(autoPilot.txtTime);
    if (txtBeats && txtBeats->text() != autoPilot.txtBeats)
        txtBeats->setText(autoPilot.txtBeats);
}

void DeskAutoPilotPane::showAutoPilotList()
{
    // Clearing also drops the selection, so callers that need a current line select it again
    // afterwards.
    lstSequences->clear();
    for (const QString &line : autoPilot.listLines())
        lstSequences->addItem(line);
}

void DeskAutoPilotPane::toggleAutoPilotUnit()
{
    autoPilot.toggleAutoPilotUnit();
    showAutoPilotState();
}

void DeskAutoPilotPane::selectAutoPilotUnit(bool isTime)
{
    autoPilot.selectAutoPilotUnit(isTime);
    showAutoPilotState();
}

// One timer serves two jobs, the auto pilot's steps and the flashing "New Button Area" label, and
// runs while either needs it. A change of running() or flashButton reaches the timer only through
// a call of this method.
void DeskAutoPilotPane::updateLapseTimer()
{
    const bool needed = autoPilot.running() || desk_.flashButton;
    tmrLapse->setInterval(autoPilot.checkPeriodMs());
    // A timer already active is not started again, as that would begin its period anew.
    if (needed && !tmrLapse->isActive())
        tmrLapse->start();
    else if (!needed)
        tmrLapse->stop();
}

void DeskAutoPilotPane::startAutoPilotStepping()
{
    autoPilot.start(clock().elapsedMs());
    // reportTimerError drops a text equal to the last one; forgetting it lets a new run report the
    // same failure again.
    lastTimerReport_.clear();
    showAutoPilotState();
    updateLapseTimer();
}

// Ends the stepping only. The button's face, stored status and name are left to stopAutoPilot and
// stopAutoPilotButton, and the timer may go on for the flashing label.
void DeskAutoPilotPane::stopAutoPilotStepping()
{
    autoPilot.stop();
    showAutoPilotState();
    updateLapseTimer();
}

void DeskAutoPilotPane::cmdStart_Click()
{
    // With unsaved changes a click only saves, and a running auto pilot keeps running. If saving
    // fails, changed_ stays set and the next click tries again.
    if (changed_) {
        if (saveAutoPilotChanges())
            changed_ = false;
        showAutoPilotState();
        return;
    }
    if (autoPilot.running()) {
        stopAutoPilot();
        return;
    }
    // The list's own button runs again, on its page.
    if (!owner_.isEmpty() && !autoPilot.autoPilotCollection.empty()) {
        // stopAutoPilot clears autoPilotButtonName but keeps owner_, ownerPage_ and the list; that
        // is what lets Start take up the same button again.
        autoPilotButtonName = owner_;
        autoPilotPage = ownerPage_;
        deskPages::storeStatus(desk().currentShowName, owner_, ownerPage_, QStringLiteral("auto on"));
        // Faces can be redrawn only on the page being shown. If the owner's page is not open, the
        // status stored above is the only record that it is on.
        if (desk_.currentPage == ownerPage_)
            for (int32_t i = 1; i <= desk_.currentPageButtonCount && i < int32_t(desk_.cmdSequence.size());
                 ++i)
                if (desk_.buttonName(i) == owner_ && desk_.buttonState(i) == QStringLiteral("auto off")) {
                    desk_.cmdSequence[size_t(i)]->tag = QStringLiteral("auto on");
                    desk_.setFace(i, frmSequenceShortcuts::Face::AutoOn);
                    desk_.buttonFaces->drawButtonFace(i, false, QString());
                }
    }
    startAutoPilotStepping();
    keepAutoPilotBeatsComing();
}

bool DeskAutoPilotPane::saveAutoPilotChanges()
{
    try {
        if (owner_.isEmpty())
            throw DeskError(QStringLiteral("The list belongs to no auto pilot button."));
        // The file is found through ownerPage_, not the current page, since the steps may have
        // turned the desk to another page.
        const QString file
            = desk_.buttonMenu->buttonCommands().buttonFile(ownerPage_, owner_, ButtonKind::AutoPilot);
        SequenceCollection list;
        // The auto pilot keeps its steps by value, while the list to be written takes shared
        // pointers, so each step is copied.
        for (const clsSequence &item : autoPilot.autoPilotCollection)
            list.append(std::make_shared<clsSequence>(item));
        QString error;
        if (!multiButtons::writeList(file, list, false, &error))
            throw DeskError(error);
        return true;
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("The Auto Pilot Button was not saved: ") + describeError(e));
        return false;
    }
}

void DeskAutoPilotPane::lstSequences_MouseUp(Qt::MouseButton button, const QPoint &at)
{
    // Any button other than the left opens the menu. Deleting needs a selected line, inserting
    // does not.
    if (button != Qt::LeftButton) {
        clkDeleteAutoEvent->setEnabled(lstSequences->currentRow() >= 0);
        clkAutoPilotMenu->popup(lstSequences->viewport()->mapToGlobal(at));
        return;
    }
    // Read before the step runs, because autoPilotNextStep moves the selection; it is put back
    // afterwards.
    const int row = lstSequences->currentRow();
    if (autoPilot.autoPilotCollection.empty())
        return;
    MessageRedirect toStatusLine([this](const QString &text) { reportTimerError(text); });
    try {
        // Rows count from 0 and positions from 1, so a click on the third line (row 2) asks for
        // position 3. Without a row the position is 0, the value the timer and the beats pass.
        autoPilotNextStep(row >= 0 ? row + 1 : 0);
    } catch (const std::exception &e) {
        reportTimerError(QStringLiteral("Auto Pilot: ") + describeError(e));
    }
    if (row >= 0)
        lstSequences->setCurrentRow(row);
    changed_ = true;
    showAutoPilotState();
}

void DeskAutoPilotPane::clkDeleteAutoEvent_Click()
{
    try {
        // With no line selected currentRow is -1, so the position passed is 0. When nothing was
        // removed, list and changed_ stay as they are.
        if (!autoPilot.removeAutoPilotItem(lstSequences->currentRow() + 1))
            return;
        showAutoPilotList();
        // After a removal the old index may stand for another step or lie past the end, so it
        // returns to the first. On an emptied list selectAutoPilotLine does nothing.
        autoPilot.autoPilotIndex = 1;
        selectAutoPilotLine(1);
        changed_ = true;
        showAutoPilotState();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error deleting AutoPilot sequence shortcut:") + describeError(e));
    }
}

void DeskAutoPilotPane::clkInsertAutoEvent_Click()
{
    // Nothing is inserted yet: the flag waits for insertAutoPilotEvent, which clears it and adds
    // the button. Loading a list or switching its button off clears it too.
    autoPilotInsertMode = true;
    showMessage(QStringLiteral("Press The Button On the Pages Above to Insert NOW"));
}

// index is a button on the page now shown; its name and that page are what autoPilotNextStep later
// searches by. The new step takes its length from the box of the chosen unit.
void DeskAutoPilotPane::insertAutoPilotEvent(int32_t index)
{
    autoPilotInsertMode = false;
    clsSequence item;
    item.setTheName(desk_.buttonName(index).trimmed());
    item.setMyPage(desk_.currentPage);
    if (autoPilot.beatsChosen()) {
        item.setBeatBool(true);
        item.setTheBeat(float(basic::val(autoPilot.txtBeats)));
    } else {
        item.setTimeBool(true);
        item.setTheTime(float(basic::val(autoPilot.txtTime)));
    }
    item.setReleaseActive(true);
    const int32_t after = lstSequences->currentRow() + 1;
    autoPilot.insertAutoPilotItem(after, item);
    showAutoPilotList();
    selectAutoPilotLine(after >= 1 ? after + 1 : int32_t(autoPilot.autoPilotCollection.size()));
    changed_ = true;
    showAutoPilotState();
}

void DeskAutoPilotPane::UdTime_Change()
{
    // Must come before selectAutoPilotUnit, which ends in showAutoPilotState: that would write the
    // older stored text back over the arrow's new value.
    autoPilot.txtTime = txtTime->text();
    selectAutoPilotUnit(true);
    storeAutoPilotStepLength(true);
}

void DeskAutoPilotPane::UdBeat_Change()
{
    autoPilot.txtBeats = txtBeats->text();
    selectAutoPilotUnit(false);
    storeAutoPilotStepLength(false);
}

void DeskAutoPilotPane::storeAutoPilotStepLength(bool isTime)
{
    // With no steps there is nothing to store into; the box keeps the length and the list does not
    // count as changed.
    if (autoPilot.autoPilotCollection.empty())
        return;
    autoPilot.storeAutoPilotStepLength(isTime);
    changed_ = true;
    showAutoPilotState();
}

void DeskAutoPilotPane::keepAutoPilotBeatsComing()
{
    BeatDetect &beats = BeatDetect::instance();
    // Called at the start and again on each tick, so the emulator can step in when beats stop
    // during a run as well as when there were none to begin with.
    if (beats.beatsComing() || !autoPilot.beatsSilent(clock().elapsedMs(), !autoPilotButtonName.isEmpty()))
        return;
    beats.startEmulator();
    miscGlobalFunctions::showStatusText(
        QStringLiteral("Auto Pilot: no beats come in, so the beat emulator gives them at %1. Tap Sync or the "
                       "End key taps the tempo.")
            .arg(beats.beatClock().caption()));
}

// Switches the running button off but keeps the list and its owner, so that Start can run it
// again; stopAutoPilotButton drops those too.
void DeskAutoPilotPane::stopAutoPilot()
{
    // With neither a button nor stepping there is nothing to undo, so callers may use this without
    // asking first.
    if (autoPilotButtonName.isEmpty() && !autoPilot.running())
        return;
    const QString name = autoPilotButtonName;
    const QString page = autoPilotPage;
    for (int32_t i = 1; i <= desk_.currentPageButtonCount && i < int32_t(desk_.cmdSequence.size()); ++i) {
        if (!name.isEmpty() && desk_.buttonName(i) == name
            && desk_.buttonState(i) == QStringLiteral("auto on")) {
            desk_.cmdSequence[size_t(i)]->tag = QStringLiteral("auto off");
            desk_.setFace(i, frmSequenceShortcuts::Face::AutoOff);
            desk_.buttonFaces->drawButtonFace(i, false, QString());
        }
    }
    // The status file follows, so that the next start does not bring back an auto-pilot
    // that another one (or a page release) had stopped.
    if (!name.isEmpty() && !page.isEmpty())
        deskPages::storeStatus(desk().currentShowName, name, page, QStringLiteral("auto off"));
    if (autoPilot.running())
        stopAutoPilotStepping();
    autoPilotButtonName.clear();
    autoPilotPage.clear();
}

void DeskAutoPilotPane::loadAutoPilotFile(int32_t index)
{
    const QString file = QDir(desk_.pageFolder(desk_.currentPage))
                             .filePath(desk_.buttonName(index).trimmed() + QStringLiteral(".QTO"));
    QByteArray bytes;
    QFile f(file);
    // A button without a file gives an empty list. A file that exists but cannot be opened throws
    // here, before the present list and its owner are replaced.
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            throw DeskError(QStringLiteral("Path/File access error (%1: %2)").arg(file, f.errorString()));
        bytes = f.readAll();
    }
    autoPilot.setList(seqlist::decodeSequenceList(bytes));
    showAutoPilotList();
    owner_ = desk_.buttonName(index).trimmed();
    ownerPage_ = desk_.currentPage;
    // The new list replaces the old one together with its unsaved changes, and a pending insertion
    // is dropped with them.
    changed_ = false;
    autoPilotInsertMode = false;
    startAutoPilotStepping();
}

void DeskAutoPilotPane::startAutoPilotButton(int32_t index)
{
    // Comes first, while autoPilotButtonName still names the former button; once it is overwritten
    // below, that button could no longer be found and switched off.
    stopAutoPilot();
    desk_.setFace(index, frmSequenceShortcuts::Face::AutoOn);
    desk_.buttonFaces->drawButtonFace(index, false, QString());
    desk_.setButtonStatus(index, QStringLiteral("auto on"));
    loadAutoPilotFile(index);
    autoPilot.autoPilotIndex = 0;
    // Name and page are taken before the first step: the step may open another page, and index
    // would then stand for a different button.
    autoPilotButtonName = desk_.buttonName(index);
    autoPilotPage = desk_.currentPage;
    autoPilotNextStep(0);
    keepAutoPilotBeatsComing();
}

void DeskAutoPilotPane::stopAutoPilotButton(int32_t index)
{
    desk_.setFace(index, frmSequenceShortcuts::Face::AutoOff);
    desk_.buttonFaces->drawButtonFace(index, false, QString());
    desk_.setButtonStatus(index, QStringLiteral("auto off"));
    autoPilotButtonName.clear();
    autoPilotPage.clear();
    lstSequences->clear();
    autoPilot.autoPilotCollection.clear();
    owner_.clear();
    ownerPage_.clear();
    changed_ = false;
    autoPilotInsertMode = false;
    if (autoPilot.running())
        stopAutoPilotStepping();
    showAutoPilotState();
}

// Carries out one step: finds its page and button, takes over its length, clicks the button and
// selects its line. When beginStep gives no step, only the selection and the hold reset at the end
// are done.
void DeskAutoPilotPane::autoPilotNextStep(int32_t position)
{
    const clsSequence *found = autoPilot.beginStep(position);
    if (found) {
        // The click below may load another page into the desk; the step works on a copy.
        const clsSequence item = *found;
        const QString page = item.myPage().trimmed();
        for (int32_t tab = 1; tab < int32_t(desk_.pageTabs->cmdPages.size()); ++tab) {
            // Tabs are matched by tool tip, which is compared with the step's page. A tab already
            // in the shown colour is not clicked, so the page is not loaded again.
            if (desk_.pageTabs->cmdPages[size_t(tab)]->toolTip() == page
                && desk_.pageTabs->cmdPages[size_t(tab)]->themeColor()
                    != frmSequenceShortcuts::kShownTabColour) {
                desk_.pageTabs->cmdPages_Click(tab);
                break;
            }
        }
        // The search runs after the tab click, so it sees the buttons of the step's page. If none
        // has the name, nothing is clicked and the step's own length is not taken over.
        const QString name = item.theName().trimmed();
        for (int32_t i = 1; i <= desk_.currentPageButtonCount && i < int32_t(desk_.cmdSequence.size()); ++i) {
            if (desk_.buttonName(i) != name)
                continue;
            autoPilot.takeItemLength(item);
            showAutoPilotState();
            // The release zone at the button's top, the stacking zone below it.
            pressing_ = true;
            desk_.buttonPress->cmdSequence_MouseUp(i, 1, 0, 0, item.releaseActive() ? 0 : 501);
            pressing_ = false;
            // The clock is read again after the click, since loading a page and starting a button
            // take time that should not shorten the step.
            autoPilot.stepClicked(item.releaseActive(), clock().elapsedMs());
            break;
        }
    }
    selectAutoPilotLine(autoPilot.autoPilotIndex);
    // A step ends any press-and-hold on a button.
    desk_.buttonMoves->holdTicks_ = 0;
    desk_.buttonMoves->heldButton_ = 0;
    desk_.buttonMoves->buttonTimer->stop();
}

void DeskAutoPilotPane::selectAutoPilotLine(int32_t position)
{
    // Positions count from 1; one outside the list leaves the selection where it was.
    if (position >= 1 && lstSequences->count() >= position)
        lstSequences->setCurrentRow(position - 1);
}

void DeskAutoPilotPane::reportTimerError(const QString &text)
{
    // Once on the status line: the next tick must not pile the same failure up again.
    if (text == lastTimerReport_)
        return;
    lastTimerReport_ = text;
    miscGlobalFunctions::showStatusText(text);
}

void DeskAutoPilotPane::tmrLapse_Timer()
{
    const int64_t now = clock().elapsedMs();
    {
        // The redirect lives only for this inner block, so it covers the step and the beat check
        // and has ended before the flashing below.
        MessageRedirect toStatusLine([this](const QString &text) { reportTimerError(text); });
        try {
            if (autoPilot.stepDue(now, !autoPilotButtonName.isEmpty()))
                autoPilotNextStep(0);
            keepAutoPilotBeatsComing();
        } catch (const std::exception &e) {
            reportTimerError(QStringLiteral("Auto Pilot: ") + describeError(e));
        }
    }
    // The label changes on the first tick more than 100 ms after the last change: after one at
    // 1000, a tick at 1100 does nothing and one at 1101 toggles. The real rhythm therefore also
    // depends on the timer's period.
    if (desk_.flashButton && desk_.deskLayout->lblNewButton && now > flashToggleTime_ + 100) {
        flashToggleTime_ = now;
        desk_.deskLayout->lblNewButton->setAutoFillBackground(true);
        // Any colour other than the dark one turns dark first, so flashing starts properly from
        // whatever colour the label had.
        setBackColor(desk_.deskLayout->lblNewButton,
            backColor(desk_.deskLayout->lblNewButton) == kFlashDark ? kFlashYellow : kFlashDark);
    }
}

void DeskAutoPilotPane::clearList()
{
    // Stops before the list is emptied, so the button's face and stored status go to off as well.
    stopAutoPilot();
    autoPilot.autoPilotCollection.clear();
    lstSequences->clear();
}

void DeskAutoPilotPane::recieveBeat()
{
    // Noted for each beat, whether or not it ends a step.
    autoPilot.lastBeatTick = clock().elapsedMs();
    if (autoPilot.recieveBeat()) {
        tmrLapse->setInterval(autoPilot.checkPeriodMs());
        // A beat may end a step only while a button owns the run; otherwise it is merely counted
        // in the caption.
        if (!autoPilotButtonName.isEmpty()) {
            MessageRedirect toStatusLine([this](const QString &text) { reportTimerError(text); });
            try {
                autoPilotNextStep(0);
            } catch (const std::exception &e) {
                reportTimerError(QStringLiteral("Auto Pilot: ") + describeError(e));
            }
        }
    }
    // Set after the step, so the caption shows the count as the step left it.
    cmdBeats->setText(QStringLiteral("Beats:") + QString::number(autoPilot.beatCount));
}

} // namespace quill
