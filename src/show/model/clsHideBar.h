#pragma once

#include <optional>

namespace quill {

// Hiding the desktop's task bar for one-console mode. A Qt program on Linux cannot hide
// the panel of the desktop it runs under (each desktop owns its own, with no common call
// to reach it), so the request is only recorded; a kiosk session is set up outside the
// desk instead.
class clsHideBar {
public:
    // IsLock true asks to hide the task bar and its start button, false to show them.
    void ShowTaskbar(bool IsLock) { lastRequest_ = IsLock; }

    // The last request (true: hide), or nothing before the first.
    std::optional<bool> lastRequest() const { return lastRequest_; }

private:
    std::optional<bool> lastRequest_;
};

} // namespace quill
