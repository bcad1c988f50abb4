// What a click on a desk button does, for every page mode, click zone, state and kind.
#include "desk/model/ButtonPress.h"

#include <gtest/gtest.h>

using namespace quill::buttonPress;

namespace {

struct Row {
    const char *mode;
    const char *state;
    int index;
    int button;
    double x, y;
    int playback;
    Action action;
    bool stack;
};

class ButtonPressTable : public ::testing::TestWithParam<Row> { };

TEST_P(ButtonPressTable, TheClickGivesItsAction)
{
    const Row r = GetParam();
    Click c;
    c.pageMode = QString::fromLatin1(r.mode);
    c.state = QString::fromLatin1(r.state);
    c.index = r.index;
    c.button = r.button;
    c.x = r.x;
    c.y = r.y;
    c.playback = r.playback;
    const Decision d = decide(c);
    EXPECT_STREQ(actionName(d.action), actionName(r.action));
    if (r.action == Action::Press || r.action == Action::Release || r.action == Action::MultiOn) {
        EXPECT_EQ(d.stack, r.stack);
    }
}

INSTANTIATE_TEST_SUITE_P(Clicks, ButtonPressTable,
    ::testing::Values(
        // The release line of a Default page: 500 releases the group first, above it stacks.
        Row {"Default", "off", 1, 1, 300, 500, 0, Action::Press, false},
        Row {"Default", "off", 1, 1, 300, 500.5, 0, Action::Press, true},
        Row {"", "off", 1, 1, 300, 700, 0, Action::Press, true},
        Row {"Stack", "off", 1, 1, 300, 10, 0, Action::Press, true},
        Row {"Release", "off", 1, 1, 300, 1100, 0, Action::Press, false},
        // The scene list opens on a playing button only; an off one is pressed (stacked).
        Row {"Default", "on", 1, 1, 200, 900, 3, Action::SceneList, false},
        Row {"Default", "off", 1, 1, 200, 900, 0, Action::Press, true},
        Row {"Default", "on", 1, 1, 15, 900, 3, Action::Release, true},
        Row {"Default", "on", 1, 1, 400, 900, 3, Action::Release, true},
        // The lock zone toggles the lock only while a playback holds the sequence.
        Row {"Default", "on", 1, 1, 1000, 1000, 3, Action::ToggleLock, false},
        Row {"Release", "on", 1, 1, 1000, 1000, 3, Action::ToggleLock, false},
        Row {"Default", "off", 1, 1, 1000, 1000, 0, Action::Press, true},
        Row {"Default", "on", 1, 1, 1000, 1000, 0, Action::Release, true},
        Row {"Default", "on", 1, 1, 750, 1000, 3, Action::Release, true},
        Row {"Default", "on", 1, 1, 1080, 1000, 3, Action::Release, true},
        // The page itself: its upper part releases the page, the lower part makes a button.
        Row {"Stack", "off", 0, 1, 0, 100, 0, Action::ReleasePage, false},
        Row {"Release", "off", 0, 1, 0, 900, 0, Action::NewButton, false},
        // Other kinds.
        Row {"Default", "auto off", 1, 1, 0, 0, 0, Action::StartAutoPilot, false},
        Row {"Default", "auto on", 1, 1, 0, 0, 0, Action::StopAutoPilot, false},
        Row {"Default", "multi off", 1, 1, 0, 400, 0, Action::MultiOn, true},
        Row {"Default", "multi off", 1, 1, 0, 399, 0, Action::MultiOn, false},
        Row {"Release", "multi off", 1, 1, 0, 900, 0, Action::MultiOn, false},
        Row {"Default", "multi on", 1, 1, 0, 0, 0, Action::MultiOff, false},
        Row {"Default", "timeline off", 1, 1, 0, 0, 0, Action::TimelineOn, false},
        Row {"Default", "timeline on", 1, 1, 501, 0, 0, Action::TimelineOff, false},
        // The right button opens the menu for every kind; the middle one and unknown states do nothing.
        Row {"Default", "on", 1, 2, 0, 0, 0, Action::OpenMenu, false},
        Row {"Default", "multi on", 1, 2, 0, 0, 0, Action::OpenMenu, false},
        Row {"Default", "on", 1, 4, 0, 0, 3, Action::None, false},
        Row {"Default", "broken", 1, 1, 0, 0, 0, Action::None, false}));

TEST(ButtonPress, ACarriedButtonMakesThePageClickDoNothing)
{
    Click c;
    c.state = QStringLiteral("off");
    c.index = 0;
    c.y = 900;
    c.moving = true;
    EXPECT_EQ(decide(c).action, Action::None);
}

TEST(ButtonPress, ThePageModeSetsTheClickHeight)
{
    EXPECT_EQ(effectiveY(QStringLiteral("Stack"), 10), 501.0f);
    EXPECT_EQ(effectiveY(QStringLiteral("Release"), 1100), 0.0f);
    EXPECT_EQ(effectiveY(QStringLiteral("Default"), 333), 333.0f);
    EXPECT_EQ(effectiveY(QStringLiteral("stack"), 333), 333.0f) << "only the exact texts count";
}

} // namespace
