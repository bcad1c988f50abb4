#pragma once

#include "core/DeskState.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// Live pan and tilt of the selected fixtures from the control palette: the XY pad's
// position to 16-bit pan and tilt, the nudge arrows with their fan spread, the 360 flip,
// and the palette's bottom-row commands that prepare fixtures (release, lamp on and off,
// init). Plain operations on the desk's tables; the windows that carry the buttons call
// them. Everything runs on the GUI thread.
namespace quill::palettemotion {

// What these operations use of the rest of the desk beside the selection (deskSelection())
// and the priority rule (channelClaims()). The desk's own (deskMotion()) asks the playback
// manager and the programming panel; the tables tests put a recording one in its place.
class MotionDesk {
public:
    virtual ~MotionDesk() = default;
    // The channel's live level goes into the playback's current step.
    virtual void adjustPlayBackValuesInRealTime(int32_t playback, int32_t channel, int32_t value) = 0;
    virtual bool getChaserFlag(int32_t playback) const = 0;
    // Shifts the channel in every step of the running playback that owns it.
    virtual void movePanAndTilt(int32_t increment, int32_t channel) = 0;
    virtual void returnXYCenter(int32_t playback, int32_t fixture, int32_t &x, int32_t &y) const = 0;
    // Live-mode routing of a hand change to a live playback; nothing outside live mode.
    virtual void setPlaybackAlias(const QString &name, int32_t &playback, const QString &source) = 0;
    virtual void updatePlaybacksColorMixers(int32_t playback) = 0;
    // The colour swatches of the palette's channel faders.
    virtual void updateColorMixerChannels() = 0;
    // The programming panel folds the live look into the current step.
    virtual void autoRecord() = 0;
    // Every selected icon but that of fixture except (0: none) loses its highlight; with
    // highlight above 0 that fixture's icon is highlighted afterwards.
    virtual void highlightOnly(int32_t except, bool highlight) = 0;
};

// The desk's neighbours. updateColorMixerChannels calls the hook the control palette sets
// (nothing until it does).
MotionDesk &deskMotion();
void setColorMixerRefresh(std::function<void()> refresh);

// The selected fixtures (1..fixtureCount) in ascending number.
std::vector<int32_t> selectedFixtures(const DeskState &d, const MotionDesk &m);

// ---- the XY pad ----

// A marker is this many twips square; its Left and Top run over the pad less that.
inline constexpr int32_t kMarkerTwips = 300;

// One axis of a pad position: one 16-bit value (0..65535) and the coarse and fine levels
// taken from it, so the fine level never wraps ahead of the coarse one.
struct PadAxis {
    int32_t value16 = 0;
    int32_t coarse = 0;
    int32_t fine = 0;
};

// The pointer's place along an axis of a pad `side` twips long, as the pad takes it: past
// the usable end it is the end; at or before 0 it is 20.
double clampPadPointer(double position, double side);
// position 0 is the top of the range (pan 255 at the left edge, tilt 255 at the top),
// position side - 300 the bottom (0).
PadAxis padAxis(double position, double side);
// The read-outs under the pad: "128 :PAN: 32768".
QString panReadout(const PadAxis &a);
QString tiltReadout(const PadAxis &a);

struct PadLocks {
    bool pan = false;
    bool tilt = false;
};

// Writes the pad position (x, y in twips of a pad w x h) to the grabbed fixture (above 0)
// or to every selected fixture with pan and tilt: behind the priority check of the coarse
// channel, into the live levels, to the current playback as owner and into its current
// step; while that playback runs each written channel is also held by hand. A locked axis
// is not written. Returns the two axes the point gives.
std::pair<PadAxis, PadAxis> applyJoystickPosition(DeskState &d, MotionDesk &m, int32_t grabbedFixture,
    double x, double y, double w, double h, PadLocks locks);

// Where the marker of a fixture stands on a pad w x h (its top left, twips) for its live
// coarse pan and tilt levels: pan 255 at the left, 0 at the right; tilt 255 at the top.
// A fixture without a tilt channel stays on the middle line.
int32_t markerLeft(int32_t panLevel, double w);
int32_t markerTop(int32_t tiltLevel, double h);
// The centre cross for a movement centre (x, y) in coarse units.
int32_t centreLeft(int32_t x, double w);
int32_t centreTop(int32_t y, double h);
// The movement centre (0..255 coarse) a centre cross whose top left stands at position
// gives, on a pad side twips long: 256 at 0 and 0 at side - 300, kept within 0..255; the
// middle, 127, on a pad too small to have room for the cross.
int32_t centreOfCross(double position, double side);

// ---- nudge and fan ----

// The nudge arrows, in the order the spread looks at them.
enum class Nudge { None, Right, Left, Down, Up };

enum class FanMode { Off, Center, Start, End };
FanMode fanModeOfCaption(const QString &caption); // any other caption: Off
QString fanCaption(FanMode mode);
// The fan button's cycle; an unknown caption stays as it is.
QString nextFanCaption(const QString &caption);

// The selection's anchors the fan counts from, taken at an arrow press.
struct FanAnchors {
    int32_t firstFixture = 0;
    int32_t lastFixture = 0;
    int32_t selectedCount = 0;
    float centerIndex = 0;
};
// With no fixture selected the first and last fixtures keep what they were.
void initFan(const DeskState &d, FanAnchors &anchors);
// The extra coarse step of the k-th selected fixture (k from 1).
float fanOffset(FanMode mode, float k, const FanAnchors &anchors);

// The fine step of the step buttons "32", "128" and "255" (the "128" button gives 127).
inline constexpr int32_t kNudgeSteps[3] = {32, 127, 255};

struct NudgeRequest {
    Nudge held = Nudge::None;
    FanMode fan = FanMode::Off;
    int32_t fineStep = 255;
    FanAnchors anchors;
};

// Moves the live pan (left, right) or tilt (up, down) of every selected fixture with pan
// and tilt by one step: the fine level by the fine step, carrying into the coarse level by
// 1 + the fan offset at the ends of its range; without a fine channel the coarse level by
// 1 + the fan offset. Each such fixture's pan and tilt go to the current playback, which is
// first made the playback that owned the pan channel, if one did.
void applyFanSpread(DeskState &d, const NudgeRequest &request);

// One tick of a held arrow: the running playbacks that own the channels shift them by
// one, the centre cross follows the first selected fixture (moveCentre, with its number),
// the spread moves the live levels and the look is recorded. A failure is reported as
// "Error In Move Function: " and ends the tick.
void nudgeTick(
    DeskState &d, MotionDesk &m, const NudgeRequest &request, const std::function<void(int32_t)> &moveCentre);

// One nudge step without a held arrow (the control wing): horizontal 1 right, -1 left;
// vertical 1 down, -1 up. The first selected fixture with pan and tilt decides; while the
// current playback runs its channel is held by hand and written into the running step.
void joystickMove(DeskState &d, MotionDesk &m, int32_t vertical, int32_t horizontal, FanMode fan,
    int32_t fineStep, FanAnchors &anchors);

// ---- 360 flip ----

// The pan of a fixture whose pan range exceeds 360 degrees, one full turn to the other
// side of its range: pan read as one 16-bit value (coarse x 256 + fine), the turn
// 360 x 65535 / range in those units, so flipping twice gives the start back exactly.
// nullopt-like: returns false when the fixture has no equivalent position in its range.
bool flippedPan(
    int32_t coarse, int32_t fine, bool hasFine, int32_t panRange, int32_t &newCoarse, int32_t &newFine);
// Every selected fixture: its live pan levels only (no owner, no hold, no step). A failure
// shows "Error in Flip Fixture:" and leaves the later fixtures as they are.
void flipPan360(DeskState &d);

// ---- release, lamp and init ----

// Every channel of the selected fixtures but those in stand-alone mode: pan and tilt to
// 128, all others to 0, no hand hold, no owner.
void releaseSelectedChannels(DeskState &d, MotionDesk &m);

// Every channel of the selected fixtures with a value range of that name (lower case;
// ranges 1..36) takes the range's lowest value, behind the owner rule (free or the current
// playback's) and the priority check, into the current step. The last such range wins.
void setLampProperty(DeskState &d, MotionDesk &m, const QString &name);
inline const QString kLampOn = QStringLiteral("lamp on");
inline const QString kLampOff = QStringLiteral("lamp off");
inline const QString kLampOffQuestion
    = QStringLiteral("Are you sure you would like to Lamp Off Selected Fixtures, you will not be able to "
                     "re-strike them for at "
                     "least 5 minutes?");
// The Lamp Off button: asks first; only Yes switches the lamps off.
void lampOffClick(DeskState &d, MotionDesk &m);

// Brings the selected fixtures to a visible state on the current playback: shutter open,
// dimmer full, pan and tilt centred (always with forceCenter, else only where neither has
// an owner) and each range named "init" or "allon" at its lowest value. A failure shows
// "Error in turnOnLights: " and leaves the later fixtures as they are.
void turnOnLights(DeskState &d, MotionDesk &m, bool forceCenter);
// The Init button: the live-mode routing, then the lights without forced centring.
void initClick(DeskState &d, MotionDesk &m);
// "Release Fixture to Init": the release, then the lights with centring forced.
void releaseToInit(DeskState &d, MotionDesk &m);

} // namespace quill::palettemotion
