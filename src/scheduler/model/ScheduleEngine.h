#pragma once

#include "scheduler/model/ScheduleModel.h"
#include "scheduler/model/ScheduleRunner.h"

#include <QObject>
#include <QTimer>
#include <memory>

namespace quill::schedule {

class SchedulePort;

// The desk's schedule: its rows, its runner and the runner's 71 ms precise timer, made once
// when the desk is put together and kept apart from the scheduler window, which shows the
// rows and the runner's texts after each tick and feeds it the operator's edits.
//
// The run lasts as long as the scheduler window: a new window starts afresh (no rows, a
// stopped run, the timer on), and closing it switches the timer off, as the operator
// expects of the scheduler. The timer keeps its own 71 ms and not the output's interval:
// when a row falls due is measured in the schedule's own ticks.
class ScheduleEngine : public QObject {
    Q_OBJECT
public:
    explicit ScheduleEngine(SchedulePort &port);
    ~ScheduleEngine() override;

    ScheduleModel &model() { return *model_; }
    const ScheduleModel &model() const { return *model_; }
    ScheduleRunner &runner() { return *runner_; }
    const ScheduleRunner &runner() const { return *runner_; }
    SchedulePort &port() { return port_; }
    // The schedule's tick ("Scheduletimer").
    QTimer &timer() { return timer_; }

    // No rows and a stopped run on the desk's present clock, and the timer on.
    void startAfresh();

    // One tick of the runner. A tick that comes while one runs (a box a row's event
    // shows runs its own event loop) is dropped, so no row fires twice behind the box.
    void tick();
    // Ticks run since the engine was made.
    int64_t ticks() const { return ticks_; }

signals:
    // After each tick: rowsChanged when a row's event edited the rows.
    void ticked(bool rowsChanged);

private:
    SchedulePort &port_;
    std::unique_ptr<ScheduleModel> model_;
    std::unique_ptr<ScheduleRunner> runner_;
    QTimer timer_;
    bool ticking_ = false;
    int64_t ticks_ = 0;
};

} // namespace quill::schedule
