#pragma once

#include "desk/model/AutoPilot.h"

#include <QFrame>
#include <QString>
#include <cstdint>

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QPoint;
class QTimer;

namespace quill {

class ButtonPlus;
class UpDown;
class frmSequenceShortcuts;

// The desk's auto-pilot strip ("frmAutoPilot", at the desk's bottom edge beside the size
// icon): an auto-pilot button (a .QTO file of its page) clicks the buttons of its list one
// after the other, each step lasting its minutes or its beats. The list and the decisions
// are desk/AutoPilot; the strip shows them and changes them, starts and stops the list,
// clicks the steps' buttons through the one click every input uses and counts the beats.
// Its check timer also flashes the desk's "New Button Area".
class DeskAutoPilotPane : public QFrame {
    Q_OBJECT
public:
    explicit DeskAutoPilotPane(frmSequenceShortcuts &desk);

    // The list, its unit and step lengths, running, the beat count.
    AutoPilot autoPilot;
    // The check timer: steps the running auto-pilot and flashes "New Button Area".
    QTimer *tmrLapse = nullptr;
    ButtonPlus *cmdTime = nullptr; // "Time", colour 255 while minutes are the unit
    ButtonPlus *cmdBeats = nullptr; // "Beats", then "Beats:" and the count
    ButtonPlus *cmdStart = nullptr; // "Start"; "Stop" and colour 255 while running
    QListWidget *lstSequences = nullptr; // one line per step
    QLineEdit *txtTime = nullptr; // minutes per step
    QLineEdit *txtBeats = nullptr; // beats per step
    UpDown *UdTime = nullptr; // 0 to 10 by 1
    UpDown *UdBeat = nullptr; // 0 to 5000 by 16
    // The list's menu (a click on it with any button but the left).
    QMenu *clkAutoPilotMenu = nullptr;
    QAction *clkDeleteAutoEvent = nullptr; // "Delete Event"
    QAction *clkInsertAutoEvent = nullptr; // "Insert Event"
    // The next press of a desk button goes into the list after its selected line.
    bool autoPilotInsertMode = false;
    // The running auto-pilot button and its page (empty when none runs).
    QString autoPilotButtonName;
    QString autoPilotPage;

    // True while the running auto-pilot presses its own step's button: that press is the
    // list playing, not the operator's press to insert or collect.
    bool pressing() const { return pressing_; }

    // The clicks of the unit buttons both switch the unit.
    void cmdTime_Click() { toggleAutoPilotUnit(); }
    void cmdBeats_Click() { toggleAutoPilotUnit(); }
    void toggleAutoPilotUnit();
    void selectAutoPilotUnit(bool isTime);
    // "Save Changes" writes the list over its button's file. Otherwise Stop switches the
    // running button off (its list stays shown) and Start runs the list's button again
    // from its first item.
    void cmdStart_Click();
    // A click on the list: the left button steps to that line at once (and offers "Save
    // Changes"), any other opens the list's menu at the point.
    void lstSequences_MouseUp(Qt::MouseButton button, const QPoint &at);
    void clkDeleteAutoEvent_Click();
    void clkInsertAutoEvent_Click();
    // The arrows beside the boxes: their unit is chosen and the current item takes the
    // box's length.
    void UdTime_Change();
    void UdBeat_Change();
    void storeAutoPilotStepLength(bool isTime);
    // The running auto-pilot button of the page goes "auto off" and the stepping stops;
    // with none running nothing changes.
    void stopAutoPilot();
    // One beat of the beat detector (audio or its tap-tempo generator).
    void recieveBeat();
    void tmrLapse_Timer();
    // One step: position 0 the next item, else that item. Its button is clicked on its
    // page (the desk shows that page first).
    void autoPilotNextStep(int32_t position);
    // The click on an "auto off" button starts its list at the first step; on an "auto on"
    // button stops it.
    void startAutoPilotButton(int32_t index);
    void stopAutoPilotButton(int32_t index);
    // The press after "Insert Event": the button goes into the list after the selected line.
    void insertAutoPilotEvent(int32_t index);
    // The timer runs while an auto-pilot runs or the new-button area flashes.
    void updateLapseTimer();
    // The strip beside the size icon at the desk's bottom edge, shown with the bottom tools.
    void layoutAutoPilotStrip(bool shown);
    // The desk reset: the list stopped and emptied.
    void clearList();

private:
    void selectAutoPilotLine(int32_t position);
    // Reads the button's .QTO file on the current page into the list and starts it.
    void loadAutoPilotFile(int32_t index);
    void showAutoPilotState();
    void showAutoPilotList();
    // The list's stepping on and off, as Start and Stop and the buttons switch it.
    void startAutoPilotStepping();
    void stopAutoPilotStepping();
    // Writes the list over the file of its button; false (and said) when it failed.
    bool saveAutoPilotChanges();
    // A list on beats that hears none starts the beat emulator, and says so once.
    void keepAutoPilotBeatsComing();
    // A failure while the desk steps on its own: said once on the status line, not as a
    // box per tick.
    void reportTimerError(const QString &text);

    frmSequenceShortcuts &desk_;
    bool pressing_ = false;
    // The auto-pilot button whose list the strip shows and its page: kept while the list
    // is stopped, so that Start runs that button again and "Save Changes" writes its file.
    QString owner_;
    QString ownerPage_;
    // The list was changed since it was loaded or saved: cmdStart offers "Save Changes".
    bool changed_ = false;
    QString lastTimerReport_;
    // When "New Button Area" last changed its colour (steady milliseconds).
    int64_t flashToggleTime_ = 0;
};

} // namespace quill
