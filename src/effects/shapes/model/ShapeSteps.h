#pragma once

#include "core/DeskState.h"
#include "cuelist/model/PlaybackSteps.h"
#include "effects/shapes/model/ShapeFile.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// Movement shapes in a playback's steps: a saved shape file applied to the selected
// fixtures (the programming panel's ShapeGenerator), and the movement shifted from fixture
// to fixture across the steps (the Advanced FX Tool's "Movement StepShift"). Plain
// operations on the desk's tables; every step is read and written through the playback
// that is current at the moment of that read or write, because the priority check can make
// another playback current half way.
namespace quill::shapesteps {

// What these operations use of the rest of the desk beside the selection (deskSelection())
// and the priority rule (channelClaims()), which it shares with every generator. The desk's
// own (effects/shapes/DeskShapeSteps.h) asks the playback manager, the programming panel
// and the shape generator; tests of the tables put a recording one in its place. The
// priority check may make another playback current half way.
class ShapeDesk {
public:
    virtual ~ShapeDesk() = default;
    // The playbacks' steps the operations read and write.
    virtual PlaybackSteps &playbackSteps() = 0;
    // A fixture that is not selected keeps its lit channels of the current playback in
    // every step that holds 0 for them.
    virtual void fillInOtherActiveFixturesOnCurrentPlayback(int32_t fixture) = 0;
    // The shape centre the generator keeps for the fixture (0, 0 when none).
    virtual void localCentre(int32_t fixture, int32_t &x, int32_t &y) const = 0;
    // The middle of the fixture's present movement in the playback.
    virtual void returnXYCenter(int32_t playback, int32_t fixture, int32_t &x, int32_t &y) const = 0;
    // The programming panel's step buffers follow the longest sequence.
    virtual void reDimForLongestSequence() = 0;
    // Every step (allSteps) or the current one takes the programming panel's fade times.
    virtual void SendMefadeTimeFromMain(int32_t playback, bool allSteps) = 0;
};

// ---- a saved shape on the selected fixtures ----

// How a shape is laid onto the fixtures. The programming panel's ShapeGenerator takes these
// five and the path; callers that offer a file dialog pick the path before the call, and
// "from the current centre" is the centre 0, 0 (each fixture's kept centre), so the control
// palette's calls need no more than this. Sizes of 0 on both axes take the shape as stored:
// on a running playback the stored levels, on a stopped one the stored path moved to each
// fixture's live position. A size above 0 scales the path about a centre (255 keeps the
// stored amplitude): the centre given, or each fixture's kept centre when both are 0.
struct ShapeRequest {
    bool append = false; // after the playback's last step, else from step 1
    int32_t sizeX = 0;
    int32_t sizeY = 0;
    int32_t centreX = 0;
    int32_t centreY = 0;
};

enum class Axis { Pan, Tilt };
// The level one axis of a shape step gives a fixture, within 0..255: stored is the step's
// level (127 the middle of the path), running whether the current playback runs, live the
// fixture's present level on that axis, kept the centre the generator keeps for it.
int32_t shapeLevel(
    const ShapeRequest &request, Axis axis, int32_t stored, bool running, int32_t live, int32_t kept);

inline const QString kNoFixturesSelected
    = QStringLiteral(" No fixtures are Selected,Please select Fixtures Using the Fixture List");

// Writes the shape as pan and tilt levels of the current playback's steps for every
// selected fixture, from step 1 (the playback is then exactly the shape's length) or after
// its last step (append). The fixtures' other channels that the playback owns keep their
// look in the new steps, and so do the lit channels of the fixtures that are not selected.
// Then the playback takes the panel's fade times in every step, and the desk's
// shapeStepOffset and shapeShiftLast become the file's. False, and nothing written, when
// no fixture is selected.
bool applyShape(DeskState &d, ShapeDesk &m, const shapefile::ShapeFile &shape, const ShapeRequest &request);

// The programming panel's ShapeGenerator: reads the shape file at path and applies it.
// With no fixture selected it says kNoFixturesSelected and changes nothing. A file that
// cannot be read or is no sound shape file is refused with "Shape Generator:" and the
// reason, before any step is written. True when the whole file was applied. A shape laid
// into the steps is an unsaved change of the sequence.
bool ShapeGenerator(DeskState &d, ShapeDesk &m, const QString &path, const ShapeRequest &request);

// ---- the movement of a playback kept as a shape ----

inline const QString kNoPanTiltPair = QStringLiteral("The first selected fixture needs one channel named pan "
                                                     "and one named tilt to save its movement as a shape");

// The movement the current playback gives the first selected fixture: its "pan" and "tilt"
// levels (exactly those names, the fine channels left out) in every step, with the desk's
// shapeStepOffset and shapeShiftLast. Nothing, with the reason in refusal, when no fixture
// is selected, when that fixture has not exactly one pan and one tilt channel (the file
// would not hold one pair a step), or for more steps than a shape file can count.
std::optional<shapefile::ShapeFile> captureShape(const DeskState &d, ShapeDesk &m, QString *refusal);

// The path of a shape drawn in a square of 2550 twips (10 twips a level): pan 0 at the
// right, tilt 0 at the bottom. One line from each step to the next (the path stays open),
// and the step numbers with their top-left corner 100 twips above each step's point.
struct PathPreview {
    struct Line {
        int32_t x1, y1, x2, y2;
    };
    struct Label {
        int32_t left, top;
        int32_t step;
    };
    std::vector<Line> lines;
    std::vector<Label> labels;
};
PathPreview previewPath(const std::vector<shapefile::ShapeStep> &steps);

// ---- the movement shifted across the fixtures ----

struct StepShiftRequest {
    bool pan = false;
    bool tilt = false;
    bool both = false;
    int32_t stepStart = 1;
    int32_t stepEnd = 0;
    double fixtureOffset = 1; // "Fixture Offset": how many fixtures share one offset
    double stepOffset = 1; // "Step Offset": how far the offset advances (may be negative)
};

// The offsets the walk gives the processed fixtures one after the other, for a range
// ending at stepEnd: the first gets 1, and every fixtureOffset fixtures it advances by
// stepOffset, wrapping within the range.
class OffsetWalk {
public:
    OffsetWalk(int32_t stepEnd, double fixtureOffset, double stepOffset);
    // The offset of the next fixture.
    int32_t next();

private:
    int32_t end_;
    double fixtureOffset_;
    double stepOffset_;
    int32_t offset_ = 1;
    int32_t group_ = 1;
    bool pending_ = false;
};

// The step whose level step s takes, with offset o, in the doubled step buffer of a range
// ending at end: s moved forward by o within the range (1..2 x end).
int32_t shiftedIndex(int32_t o, int32_t s, int32_t end);

// Every selected fixture with a pan and a tilt channel gets its own movement rotated by
// its walk offset within stepStart..stepEnd, on pan, tilt or both as the request says (no
// kind: nothing). Then every step takes the panel's fade times. A range that ends before it
// starts, or a playback without steps, shifts nothing. A failure says "Not all fixtures
// have pan and tilt channels " and the reason.
void shiftShapeSteps(DeskState &d, ShapeDesk &m, const StepShiftRequest &request);

} // namespace quill::shapesteps
