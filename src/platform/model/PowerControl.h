#pragma once

#include <memory>

namespace quill {

// Switching the computer off or restarting it. Only the program installs the real one
// (through logind); until then, and in every test, the service is one that does nothing,
// so no test can ever reach the real computer.
class PowerControl {
public:
    virtual ~PowerControl() = default;

    // Asks the system to switch the computer off. True when the request was handed on.
    virtual bool powerOff() = 0;
    // Asks the system to restart the computer; with force running programs are not asked.
    virtual bool restart(bool force) = 0;
};

PowerControl &powerControl();
void installPowerControl(std::unique_ptr<PowerControl> control);

// The one that does nothing and reports that nothing was handed on.
std::unique_ptr<PowerControl> makeNullPowerControl();
// The one the program installs: "systemctl poweroff" and "systemctl reboot", which go
// through logind and its polkit rules, started without waiting for them.
std::unique_ptr<PowerControl> makeSystemPowerControl();

} // namespace quill
