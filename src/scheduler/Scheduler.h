#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class QLabel;

namespace quill {

// The scheduler window. What the desk uses of it here: the real-time recording of desk
// actions as events, and starting a schedule file. The schedule grid, the reader of its
// files and its replay come with the scheduler.
class Scheduler : public QWidget {
    Q_OBJECT
public:
    static Scheduler &instance();
    Scheduler();

    // One row of the event grid as the recording fills it.
    struct EventRow {
        QString text; // column 1
        QString kind;
        QString trigger; // "Relative Time"
        QDateTime startTime; // when the recording began
        int32_t playback = 0;
        bool empty = false; // a row added for an unknown kind
    };

    bool myRecordMode = false;
    bool scheduleRunning = false;
    // The relative-time clock of a running schedule runs.
    bool relativetimego = false;
    // Starts (or ends) the real-time recording; rows record the start time.
    void setRecordMode(bool on);
    // Only in record mode: a row for the known kinds, an empty row for any other.
    void recordEvent(const QString &text, const QString &eventKind);
    const std::vector<EventRow> &eventRows() const { return rows_; }

    // The schedule file (.QSC) in use. An empty path first asks for one; a cancelled
    // question leaves the schedule as it was.
    QString currentSchedule;
    void loadschedule(const QString &path);
    // The scheduler's buttons; index 0 starts the loaded schedule, index 1 stops it
    // ("All Events Stopped") and stops playbacks 1 to 8.
    void Command2_Click(int32_t Index);
    QLabel *lblStatus = nullptr;

private:
    std::vector<EventRow> rows_;
    QDateTime recordStart_;
};

} // namespace quill
