#pragma once

#include "platform/model/PowerControl.h"

#include <vector>

namespace quill::test {

// Records every request to switch the computer off or restart it; nothing is passed on.
class FakePowerControl final : public PowerControl {
public:
    int powerOffs = 0;
    std::vector<bool> restarts; // the force flag of each restart

    bool powerOff() override;
    bool restart(bool force) override;
};

} // namespace quill::test
