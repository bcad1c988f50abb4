#pragma once

#include "platform/model/Clock.h"

namespace quill::test {

// A clock that moves only when the test moves it.
class ManualClock final : public Clock {
public:
    ManualClock()
        : now_(QDate(2026, 1, 5), QTime(20, 0, 0))
    {
    }
    QDateTime now() const override { return now_; }
    int64_t elapsedMs() const override { return elapsed_; }

    void set(const QDateTime &t) { now_ = t; }
    void advanceMs(int64_t ms)
    {
        elapsed_ += ms;
        now_ = now_.addMSecs(ms);
    }

private:
    QDateTime now_;
    int64_t elapsed_ = 0;
};

} // namespace quill::test
