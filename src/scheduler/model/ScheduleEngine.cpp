/*
 * Holds a schedule's rows with the runner that reads them, and drives the runner from the output
 * clock. The clock's tick passes through runTick, which steers messages, into tick, which runs the
 * runner and signals listeners.
 */
#include "scheduler/model/ScheduleEngine.h"

#include "platform/model/Clock.h"
#include "platform/model/DialogService.h"

namespace quill::schedule {

ScheduleEngine::ScheduleEngine(SchedulePort &port, OutputClock &clock)
    : port_(port)
    , clock_(clock)
    , model_(std::make_unique<ScheduleModel>())
    , runner_(std::make_unique<ScheduleRunner>(*model_, port_, quill::clock()))
{
    clock_.addEngine(this);
}

ScheduleEngine::~ScheduleEngine()
{
    clock_.removeEngine(this);
}

void ScheduleEngine::startAfresh()
{
    ticking_ = false;
    // The runner holds the rows: it goes first.
    runner_.reset();
    model_ = std::make_unique<ScheduleModel>();
    runner_ = std::make_unique<ScheduleRunner>(*model_, port_, quill::clock());
    ticking_ = true;
}

void ScheduleEngine::runTick()
{
    if (!ticking_)
        return;
    // The redirect lasts until this method returns, so it covers the messages of the whole tick.
    const MessageRedirect toOperator([this](const QString &text) {
        if (clock_.inTick())
            clock_.reportToOperator(text);
        else
            dialogs().messageBox(text, MsgButtons::Ok, {});
    });
    tick();
}

void ScheduleEngine::tick()
{
    if (inTick_)
        return;
    inTick_ = true;
    // The destructor clears the flag even if the runner throws; otherwise every later tick would
    // be dropped.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done {inTick_};
    const int revision = model_->revision();
    const int rows = model_->rowCount();
    runner_->tick();
    ++ticks_;
    emit ticked(model_->revision() != revision || model_->rowCount() != rows);
}

} // namespace quill::schedule
