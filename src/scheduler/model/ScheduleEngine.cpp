#include "scheduler/model/ScheduleEngine.h"

#include "platform/model/Clock.h"

namespace quill::schedule {

ScheduleEngine::ScheduleEngine(SchedulePort &port)
    : port_(port)
    , model_(std::make_unique<ScheduleModel>())
    , runner_(std::make_unique<ScheduleRunner>(*model_, port_, clock()))
{
    timer_.setObjectName(QStringLiteral("Scheduletimer"));
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(ScheduleRunner::kTickMs);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

ScheduleEngine::~ScheduleEngine() = default;

void ScheduleEngine::startAfresh()
{
    timer_.stop();
    // The runner holds the rows: it goes first.
    runner_.reset();
    model_ = std::make_unique<ScheduleModel>();
    runner_ = std::make_unique<ScheduleRunner>(*model_, port_, clock());
    timer_.start();
}

void ScheduleEngine::tick()
{
    if (ticking_)
        return;
    ticking_ = true;
    const int revision = model_->revision();
    const int rows = model_->rowCount();
    runner_->tick();
    ++ticks_;
    emit ticked(model_->revision() != revision || model_->rowCount() != rows);
    ticking_ = false;
}

} // namespace quill::schedule
