/*
 * Sends power requests through whatever installPowerControl last put in place: with null they
 * answer false, and with the fake they answer true and are recorded.
 */
#include "platform/model/PowerControl.h"
#include "support/FakePowerControl.h"

#include <gtest/gtest.h>

using namespace quill;

TEST(PowerControlTest, UntilSomethingIsInstalledNoRequestReachesTheSystem)
{
    installPowerControl(nullptr);
    EXPECT_FALSE(powerControl().powerOff());
    EXPECT_FALSE(powerControl().restart(true));
}

TEST(PowerControlTest, TheFakeRecordsEveryRequestInOrder)
{
    auto fake = std::make_unique<test::FakePowerControl>();
    // Ownership moves away on the next line, so this pointer is read only while the fake is
    // installed.
    test::FakePowerControl *f = fake.get();
    installPowerControl(std::move(fake));
    EXPECT_TRUE(powerControl().powerOff());
    EXPECT_TRUE(powerControl().restart(false));
    EXPECT_TRUE(powerControl().restart(true));
    EXPECT_EQ(f->powerOffs, 1);
    EXPECT_EQ(f->restarts, (std::vector<bool> {false, true}));
    installPowerControl(nullptr);
}
