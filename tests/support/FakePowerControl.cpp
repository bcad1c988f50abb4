/*
 * Counts power-offs, keeps each restart's force flag and answers both with success.
 */
#include "support/FakePowerControl.h"

namespace quill::test {

bool FakePowerControl::powerOff()
{
    ++powerOffs;
    return true;
}

bool FakePowerControl::restart(bool force)
{
    restarts.push_back(force);
    return true;
}

} // namespace quill::test
