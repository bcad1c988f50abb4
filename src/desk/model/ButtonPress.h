#pragma once

#include <QString>
#include <cstdint>

namespace quill::buttonPress {

// What a click on a desk button does. Every input of the desk (mouse, keys, MIDI, the
// wing, the web remote, timers, the restore) presses a button through the same click, so
// this one decision gives them all the same page mode, click zones and button kinds.
enum class Action {
    None,
    OpenMenu, // the right button, any kind
    SceneList, // a playing sequence button's lower-left corner
    ToggleLock, // a playing sequence button's lower-right corner
    Press, // an off sequence button goes on (stacked or after releasing its group)
    Release, // an on sequence button is released
    ReleasePage, // the page background's upper part: every button of the page goes
    NewButton, // the page background's lower part: a new button is made
    StartAutoPilot,
    StopAutoPilot,
    MultiOn,
    MultiOff,
    TimelineOn,
    TimelineOff,
};

struct Click {
    QString pageMode; // "Default", "Release", "Stack"; anything else counts as "Default"
    QString state; // the button's state text
    int32_t index = 0; // 0 is the page itself (the template button)
    int32_t button = 1; // 1 left, 2 right
    double x = 0; // twips inside the 1,125-twip button
    double y = 0;
    int32_t playback = 0; // the running playback that holds the button's sequence, 0 none
    bool moving = false; // a button is being carried
};

struct Decision {
    Action action = Action::None;
    bool stack = false; // Press and MultiOn: stacked on what plays, else its group goes first
    float currentY = 0; // the click's height after the page mode
};

// "Stack" clicks count as low on the button, "Release" ones as high; "Default" keeps Y.
float effectiveY(const QString &pageMode, double y);
bool inSceneListZone(double x, double y);
bool inLockZone(double x, double y);
Decision decide(const Click &click);
const char *actionName(Action action);

} // namespace quill::buttonPress
