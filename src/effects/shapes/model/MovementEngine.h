#pragma once

#include "core/DeskState.h"
#include "effects/shapes/model/ShapeSteps.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The movement effect generator's operations on the current playback's steps: Lissajous
// movements, channel waves and two-value chases, the step shift of one channel type, and
// the rotation and resize of a movement. Plain operations over the desk's tables and the
// shape operations' port; every step is read and written through the playback that is
// current at that moment, because the priority check can make another playback current half
// way. The Advanced FX Tool's window and the control palette hand them their parameters.
namespace quill::shapesteps {

// ---- movements ----

struct MovementRequest {
    int32_t sizeX = 0; // amplitudes, half the size boxes' values
    int32_t sizeY = 0;
    int32_t panMultiplier = 1;
    int32_t tiltMultiplier = 1;
    bool sinePan = false; // the pan follows a sine, else a cosine
    // Build around centreX/centreY where the fixture's own centre does not replace it;
    // otherwise around 127/127.
    bool useSetCenter = false;
    // The centre is being dragged: a running playback keeps the centre given.
    bool movingCenter = false;
    int32_t centreX = 127;
    int32_t centreY = 127;
};

struct MovementResult {
    int32_t written = 0; // the steps the shape filled
    // The centre used for the last selected fixture with pan and tilt (the request's
    // otherwise), which the generator keeps as its centre.
    int32_t centreX = 127;
    int32_t centreY = 127;
};

// Writes the movement into the steps of the current playback for every selected fixture,
// each around its own centre: a stopped playback's live levels, a running playback's middle
// of the fixture's movement (unless the centre is being dragged); 0/0 counts as 127/127. A
// shape of fewer points than the playback's steps cuts the playback to them. The selected
// fixtures' other channels that this playback lights keep their look in every step, and so
// do the lit channels of the fixtures that are not selected.
MovementResult drawMovement(DeskState &d, ShapeDesk &m, const MovementRequest &request);

// Fixture k, when not selected, keeps its lit channels of the current playback in every step
// that holds 0 for them.
void fillOtherActiveFixture(DeskState &d, ShapeDesk &m, int32_t k);

// A size box's value as the generator takes it: 0..255, a negative one 0.
int32_t boxSize(double value);

// ---- channel waves ----

// The wave's level for each step of a playback of steps steps (0 counts as 20): base +
// |curve(multiplier x angle) x (peak - base)| for the angles 0, D, 2D .. 360 (D = 360 / steps
// rounded, at least 1), at most steps of them, each within 0..255.
std::vector<int32_t> wavePoints(int32_t steps, int32_t peak, int32_t base, int32_t multiplier, bool sine);

// The attributes a channel type drives: "RGB" and "CMY" (without surrounding blanks) all six
// colour attributes, any other type itself without surrounding blanks.
QStringList attributesOfType(const QString &channelType);

inline const QString kChaseFxAdvice = QStringLiteral(
    "For best results create sequence first(movement, rgb chase, etc...), then apply chase-fx last.");

struct WaveRequest {
    int32_t peak = 255; // the level at the wave's peaks
    int32_t base = 0; // the level between them
    int32_t multiplier = 1;
    bool sine = false;
    QString channelType;
};

// Writes the wave into every channel of that type of the selected fixtures (the colour
// channels for "RGB" and "CMY"), with the fill of the fixtures that are not selected; then
// every step takes the panel's fade times. A stopped playback gets kChaseFxAdvice first and
// the wave all the same. The steps written.
int32_t createWave(DeskState &d, ShapeDesk &m, const WaveRequest &request);

// ---- the two-value chase ----

struct ChaseRequest {
    QString channelName; // a channel name of the fixtures' profiles
    int32_t value1 = 255;
    int32_t value2 = 0;
    double fixtureOffset = 1;
    double stepOffset = 1;
};

// The steps one block of the chase covers for count selected fixtures: one each, and never
// fewer than two, so that Value 2 is not overwritten by the repetition of Value 1.
int32_t chaseBlock(int32_t selectedCount);

// Every selected fixture's channel of that name holds Value 1, Value 2 and then 0 in the first
// block of steps, the block repeated through the sequence, each fixture's copy shifted by its
// offset; the fixtures' other channels keep their live look in every step. A sequence shorter
// than the block is first lengthened to it. The step range the chase was shifted across
// ends at the returned step (0 when nothing was written).
int32_t createChannelChase(DeskState &d, ShapeDesk &m, const ChaseRequest &request);

// The first profile slot of fixture f named name (surrounding blanks removed, case counts); 0
// for none or a fixture without a profile.
int32_t channelSlotForName(const DeskState &d, int32_t f, const QString &name);

// ---- the chase's lists ----

// The channel names every selected fixture's profile has once, each listed once in the
// order of its first occurrence; none when nothing is selected.
QStringList commonChannelTypes(const DeskState &d);

// The range names (lower case) of the channel of that name that every selected fixture has;
// a name that some fixtures lack is dropped, one that each has twice is listed twice.
QStringList commonRangeNames(const DeskState &d, const QString &channelName);

// The first level of fixture f's range of that name (blanks around it and case ignored) on
// its channel of that name; 0 for an empty name, no such channel or no such range.
int32_t valueForRangeName(
    const DeskState &d, int32_t f, const QString &valueName, const QString &channelName);

// ---- shifting one channel type ----

struct ChannelShiftRequest {
    QString channelType;
    int32_t stepStart = 1;
    int32_t stepEnd = 0;
    double fixtureOffset = 1;
    double stepOffset = 1;
};

// The pattern of the last selected fixture with a channel of that type, rotated by each
// selected fixture's walk offset within stepStart..stepEnd, written into each one's first
// channel of that type. A range that ends before it starts shifts nothing: false.
bool shiftChannelSteps(DeskState &d, ShapeDesk &m, const ChannelShiftRequest &request);

// ---- rotation and resize ----

// Rotation about 128 by single-precision radians, rounded halves to even, not clamped.
int32_t rotatePointX(int32_t x, int32_t y, int32_t centre, float angle);
int32_t rotatePointY(int32_t x, int32_t y, int32_t centre, float angle);

struct RotateRequest {
    double panDegrees = 0; // "Rotate Pan": the angle step per fixture number
    double tiltDegrees = 0; // "Rotate Tilt"
    double fixtureOffset = 1; // how many fixtures share one angle
};

// Every selected fixture's pan and tilt in every step rotated about 128/128: the angles step
// with the fixture's number, a new pair taken every fixtureOffset fixtures (the first keeps
// 0), the results within 0..255.
void rotateMovement(DeskState &d, ShapeDesk &m, const RotateRequest &request);

struct ResizeRequest {
    double percent = 100;
    bool pan = false;
    bool tilt = false;
};

// The level v scaled about 127 by percent, rounded halves to even, within 0..255.
int32_t resizedLevel(int32_t v, double percent);

// Every selected fixture's "pan" and/or "tilt" channels (the fine channels left alone) scaled
// about 127 in every step.
void resizeMovement(DeskState &d, ShapeDesk &m, const ResizeRequest &request);

} // namespace quill::shapesteps
