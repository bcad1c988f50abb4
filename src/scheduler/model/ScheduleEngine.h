#pragma once

#include "engine/model/OutputClock.h"
#include "scheduler/model/ScheduleModel.h"
#include "scheduler/model/ScheduleRunner.h"

#include <QObject>
#include <memory>

namespace quill::schedule {

class SchedulePort;

// The desk's schedule: its rows and its runner, made once when the desk is put together
// and kept apart from the scheduler window, which shows the rows and the runner's texts
// after each tick and feeds it the operator's edits.
//
// The runner ticks on the output clock: a row falls due by the run's own clock (the
// milliseconds since its start, the time of day, the media and time-code positions), never
// by a count of ticks, so each output tick tests what is due and a row fires on the first
// tick at or after its time. The schedule's tick ("Scheduletimer") is the switch: on from a
// fresh start (a new scheduler window: no rows, a stopped run), off when the window closes,
// as the operator expects of the scheduler.
//
// Inside the output tick nothing may wait on a box: the OK messages of what a row sets off
// (the runner's own and the desk's operations it calls) are shown by the clock once the
// tick is over.
class ScheduleEngine : public QObject, private OutputClock::Engine {
    Q_OBJECT
public:
    ScheduleEngine(SchedulePort &port, OutputClock &clock);
    ~ScheduleEngine() override;

    ScheduleModel &model() { return *model_; }
    const ScheduleModel &model() const { return *model_; }
    ScheduleRunner &runner() { return *runner_; }
    const ScheduleRunner &runner() const { return *runner_; }
    SchedulePort &port() { return port_; }

    // The schedule's tick, switched on and off ("Scheduletimer").
    void setTicking(bool on) { ticking_ = on; }
    bool ticking() const { return ticking_; }

    // No rows and a stopped run on the desk's present clock, and the tick on.
    void startAfresh();

    // One tick of the runner. A tick that comes while one runs (a box a row's event
    // shows outside the output tick runs its own event loop) is dropped, so no row fires
    // twice behind the box.
    void tick();
    // Ticks run since the engine was made.
    int64_t ticks() const { return ticks_; }

signals:
    // After each tick: rowsChanged when a row's event edited the rows.
    void ticked(bool rowsChanged);

private:
    // The output clock's tick, while the schedule's tick is on.
    void runTick() override;
    // While the schedule's tick and its run's timer are on, every tick tests the rows'
    // times (the time of day among them).
    bool hasWork() const override { return ticking_ && runner_ && runner_->timerOn(); }

    SchedulePort &port_;
    OutputClock &clock_;
    std::unique_ptr<ScheduleModel> model_;
    std::unique_ptr<ScheduleRunner> runner_;
    bool ticking_ = false;
    bool inTick_ = false;
    int64_t ticks_ = 0;
};

} // namespace quill::schedule
