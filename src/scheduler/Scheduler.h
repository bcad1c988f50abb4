#pragma once

#include "scheduler/model/ScheduleEngine.h"
#include "scheduler/model/ScheduleRunner.h"

#include <QDateTime>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;

namespace quill {

// The open dialog the scheduler and the timeline ask for a schedule file with; empty when
// the operator cancels it.
QString askForScheduleFile();

class ButtonPlus;
class MidiInput;
class ScheduleGridEditor;
struct MidiMessage;

// The scheduler window: the schedule grid with its in-cell editors, the transport (start,
// stop, pause), the step buttons, the clocks and the status line, the record and timeline
// buttons, and the File and Edit menus with MIDI time code. It shows the rows and the
// state of its schedule runner (scheduler/model/ScheduleRunner.h) and feeds it the clicks
// and switches its tick on and off; what the rows do to the desk goes through
// DeskSchedulePort.
//
// Closing the window unloads it: a new one starts with an empty grid.
class Scheduler : public QWidget {
    Q_OBJECT
public:
    static Scheduler &instance();
    static bool isLoaded();
    Scheduler();
    ~Scheduler() override;

    static constexpr int kDesignWidth = 10635; // twips
    static constexpr int kDesignHeight = 3600;

    // ---- what the rest of the desk reads and calls ----
    bool &scheduleRunning;
    bool &relativetimego;
    bool &myRecordMode;
    QString &currentScheduleFile;
    // An empty path asks for the file. A file that is missing, a cancelled question or a
    // damaged file (refused with a message) leave the grid as it was.
    void loadschedule(const QString &whichone);
    // 0 starts the run, 1 stops it.
    void Command2_Click(int32_t Index);
    // A desk action while recording becomes a row.
    void recordEvent(const QString &fileName, const QString &State);
    // The record button, to a given state.
    void setRecordMode(bool on);
    void pauseSchedule();
    void callTheTrigger(bool clickArg, int32_t Direction);
    void executeEvent(int32_t row);
    // The desk's page changed: the item list offers that page's sequences.
    void listButtonsForCurrentPage();
    const schedule::ScheduleModel &schedule() const { return model_; }
    const schedule::ScheduleRunner &runner() const { return runner_; }

    // ---- the controls ----
    QTableWidget *ScheduleGrid = nullptr;
    QFrame *frmButtons = nullptr;
    std::array<ButtonPlus *, 2> Command2 {};
    ButtonPlus *Pause_button = nullptr;
    ButtonPlus *StepPrevious = nullptr;
    ButtonPlus *StepFoward = nullptr;
    ButtonPlus *cmdRealTimeRecord = nullptr;
    ButtonPlus *cmdOpenTimeLine = nullptr;
    ButtonPlus *cmdFIle = nullptr;
    QLabel *lblManualTrigger = nullptr;
    QLabel *lblTimeFormat = nullptr;
    // 0 system time, 1 day, 2 relative clock or time code, 3 status, 4 and 5 media time.
    std::array<QLabel *, 6> Label1 {};
    // Their captions: "System Day:", "Relative Time:", "Status:", "System Time:", "Media Time:".
    std::array<QLabel *, 5> Label2 {};
    QLabel *lblStatus = nullptr; // Label1(3)
    QComboBox *Combo1 = nullptr;
    QDateTimeEdit *DTPicker1 = nullptr;
    // Where the MIDI input's other messages go while the scheduler holds it: nothing acts on them.
    QLineEdit *Text2 = nullptr;

    QMenu *FileClick = nullptr;
    QAction *openscheduleclick = nullptr;
    QAction *savescheduleclick = nullptr;
    QAction *exitschedulerclick = nullptr;
    QMenu *midiEnabled = nullptr;
    std::vector<QAction *> midiDeviceList;
    QMenu *Editscheduler = nullptr;
    QAction *insertevent = nullptr;
    QAction *addeventclick = nullptr;
    QAction *removeeventclick = nullptr;
    QAction *clearSchedulerClick = nullptr;

    // ---- the events ----
    void Scheduletimer_Tick();
    void ScheduleGrid_Click(int row, int column);
    void Combo1_Click(int index);
    void Combo1_LostFocus();
    void DTPicker1_Change();
    // The editor left (Enter, or the focus gone): the cell keeps the time it shows; the row
    // fires again in this run only when its time changed.
    void keepStartShown();
    void DTPicker1_KeyDown(int key);
    void cmdRealTimeRecord_Click();
    void cmdOpenTimeLine_Click();
    void cmdFIle_Click();
    // Save Schedule: false when nothing was written (cancelled, or the file failed).
    bool savescheduleclick_Click();
    void openscheduleclick_Click() { loadschedule(QString()); }
    void exitschedulerclick_Click();
    void insertevent_Click();
    void addeventclick_Click();
    void removeeventclick_Click();
    void clearSchedulerClick_Click();
    void midiDeviceList_Click(int index);
    void switchTimeCodeOff();
    void dropFiles(const QStringList &paths);

    // The grid and the labels from the rows and the runner.
    void refreshGrid();
    void refreshLabels();
    // One cell of the grid and its row, written by code (no edit event).
    void writeCell(int row, int column, const QString &text);
    // The in-cell editors of the grid.
    ScheduleGridEditor *gridEditor = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void layoutControls();
    void receiveMidi(const MidiMessage &message);

    // The desk's schedule (made when the desk was put together), fresh for this window.
    static schedule::ScheduleEngine &engineAfresh();
    // A tick of the schedule shown: the grid when the rows changed, the texts, the colours.
    void showTick(bool rowsChanged);
    schedule::ScheduleEngine &engine_;
    schedule::ScheduleModel &model_;
    schedule::SchedulePort &port_;
    schedule::ScheduleRunner &runner_;
    bool filling_ = false; // the grid is written by code: its change events are not edits
    bool showTimeCodeRate = false;
    int midiTimeCodeDevice = 0;
    std::unique_ptr<MidiInput> timeCodeInput_;
    QString listedPage_; // the desk's page whose buttons the item list offers
};

} // namespace quill
