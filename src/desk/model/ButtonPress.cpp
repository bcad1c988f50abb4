/*
 * Turns a click on a desk button or on the page itself into one Action and carries nothing out.
 * decide first adjusts the click's height to the page mode, then goes by mouse button and by the
 * state text, and in the "on" and "off" states by zones as well. A click that matches nothing
 * keeps the default action of Decision.
 */
#include "desk/model/ButtonPress.h"

namespace quill::buttonPress {

// 501 lies above both stacking limits in decide (500 and 400) and 0 below both, so these two modes
// override where the button was hit.
float effectiveY(const QString &pageMode, double y)
{
    if (pageMode == QLatin1String("Stack"))
        return 501;
    if (pageMode == QLatin1String("Release"))
        return 0;
    return float(y);
}

// The zones' bounds are exclusive, so a click on a zone's edge presses the button.
bool inSceneListZone(double x, double y)
{
    return x > 15 && x < 400 && y > 765 && y < 1095;
}

bool inLockZone(double x, double y)
{
    return x > 750 && x < 1080 && y > 750 && y < 1080;
}

Decision decide(const Click &c)
{
    Decision d;
    d.currentY = effectiveY(c.pageMode, c.y);
    const QString &s = c.state;
    if (c.button == 2) {
        d.action = Action::OpenMenu;
        return d;
    }
    if (c.button != 1)
        return d;
    if (s == QLatin1String("on") || s == QLatin1String("off")) {
        const bool on = s == QLatin1String("on");
        // The zones come before the plain press and use the raw height, so the page mode does not
        // move them. A click at 200, 900 opens the scene list on an "on" button but presses an
        // "off" one.
        if (on && inSceneListZone(c.x, c.y)) {
            d.action = Action::SceneList;
        } else if (inLockZone(c.x, c.y) && c.playback > 0) {
            d.action = Action::ToggleLock;
        } else if (c.index > 0) {
            d.action = on ? Action::Release : Action::Press;
            // Exactly 500 does not stack. At 450 a button in this branch does not stack, while a
            // multi button does.
            d.stack = d.currentY > 500;
        } else if (!c.moving) {
            // The page's own corner: the raw height chooses, whatever the page mode.
            d.action = c.y > 500 ? Action::NewButton : Action::ReleasePage;
        }
    } else if (s == QLatin1String("auto off")) {
        d.action = Action::StartAutoPilot;
    } else if (s == QLatin1String("auto on")) {
        d.action = Action::StopAutoPilot;
    } else if (s == QLatin1String("multi off")) {
        d.action = Action::MultiOn;
        // A multi button stacks from a lower line than a sequence button.
        d.stack = d.currentY >= 400;
    } else if (s == QLatin1String("multi on")) {
        d.action = Action::MultiOff;
    } else if (s == QLatin1String("timeline off")) {
        d.action = Action::TimelineOn;
    } else if (s == QLatin1String("timeline on")) {
        d.action = Action::TimelineOff;
    }
    return d;
}

const char *actionName(Action a)
{
    switch (a) {
    case Action::None:
        return "None";
    case Action::OpenMenu:
        return "OpenMenu";
    case Action::SceneList:
        return "SceneList";
    case Action::ToggleLock:
        return "ToggleLock";
    case Action::Press:
        return "Press";
    case Action::Release:
        return "Release";
    case Action::ReleasePage:
        return "ReleasePage";
    case Action::NewButton:
        return "NewButton";
    case Action::StartAutoPilot:
        return "StartAutoPilot";
    case Action::StopAutoPilot:
        return "StopAutoPilot";
    case Action::MultiOn:
        return "MultiOn";
    case Action::MultiOff:
        return "MultiOff";
    case Action::TimelineOn:
        return "TimelineOn";
    case Action::TimelineOff:
        return "TimelineOff";
    }
    // Reached only by a value outside the listed cases, such as one cast from a number.
    return "?";
}

} // namespace quill::buttonPress
