#pragma once

#include <QDateTime>
#include <cstdint>
#include <memory>

namespace quill {

// Time of day and a monotonic millisecond count. The program uses the system's; tests
// install a manual clock and move it themselves.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Milliseconds since an arbitrary fixed start; never goes back.
    virtual int64_t elapsedMs() const = 0;
};

Clock &clock();
void installClock(std::unique_ptr<Clock> clock);
std::unique_ptr<Clock> makeSystemClock();

} // namespace quill
