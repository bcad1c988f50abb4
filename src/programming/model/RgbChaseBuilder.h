#pragma once

#include "core/DeskState.h"
#include "cuelist/model/PlaybackSteps.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The RGB editor's colour chase: a list of colours written, one colour a step, into the
// colour channels of the selected fixtures that mix colour (red, green and blue with white,
// white1 and amber; three numbered cells; cyan, magenta and yellow), the fixtures' other
// channels and the other fixtures of the playback filled with their live levels, and the
// chase shifted from fixture to fixture by the phase and fixture offsets.
//
// A chase is built aside, in a table of the playback's steps, and written into the playback
// only when it is complete: a failure half way leaves the playback as it was. The playback
// is fixed when the build starts; the priority check is asked without moving the desk's
// current playback, so a chase never spreads over two playbacks.
namespace quill::rgbchase {

// What the builder uses of the rest of the desk beside the selection (deskSelection()). The
// desk's own (programming/DeskRgbChase.h) asks the playback manager and the programming panel;
// tests of the tables put a recording one in its place.
class RgbChaseDesk {
public:
    virtual ~RgbChaseDesk() = default;
    // Whether the playback may take the channel from its owner. Asks only: the current
    // playback stays where it is.
    virtual bool priorityAllows(int32_t channel, int32_t playback) const = 0;
    // The level the playback's sequence holds for the channel in the step; 0 for none.
    // Asks only: reading grows no step table.
    virtual int32_t storedLevel(int32_t channel, int32_t step, int32_t playback) const = 0;
    // The absolute channel of the fixture's channel of that name; 0 when it has none.
    virtual int32_t channelNamed(const QString &name, int32_t fixture) const = 0;

    // The playbacks' steps the finished chase is written into, as every generator writes
    // them. A store keeps the playback's own priority check, which may move the desk's
    // current playback: the builder puts it back after each store.
    virtual PlaybackSteps &playbackSteps() = 0;
    // A playback that has no window yet gets one, hidden, before the chase goes in.
    virtual void preparePlayback(int32_t playback) = 0;
    // Starting the finished chase.
    virtual void setCurrentStep(int32_t playback, int32_t step) = 0;
    virtual void playLoadedSequence(int32_t playback, bool fadeFrom, bool autoMode, bool fromStack) = 0;
};

// One colour of the chase split into the levels its channels take.
struct ChaseColour {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t white = 0; // also white1: the smallest component
    int32_t amber = 0; // the red component
    bool operator==(const ChaseColour &) const = default;
};

ChaseColour splitColour(int32_t colour);

// The colour of chase position j (1-based): the list repeated for as long as the chase
// reads on, so that every step (and the cells' positions j+1 to j+3 past the last step) has
// a colour whatever the list's length; all 0 for an empty list.
ChaseColour chaseColourAt(const std::vector<int32_t> &colours, int32_t j);

// The level the chase gives a channel of that name at position j; nothing for a name the
// chase does not write.
std::optional<int32_t> chaseLevel(const QString &channelName, const std::vector<int32_t> &colours, int32_t j);

// The phase each selected fixture, in its order among them, starts the chase with: 1 for
// the first, moving by the phase offset after every fixtureOffset fixtures (after every
// fixture for 0 and 1), within 1..steps.
std::vector<int32_t> fixturePhases(
    int32_t selectedCount, int32_t steps, int32_t phaseOffset, int32_t fixtureOffset);

// Step s of a fixture with phase p plays the captured step ((s - 1 + p) mod steps) + 1.
int32_t shiftedStep(int32_t s, int32_t phase, int32_t steps);

struct ChaseRequest {
    std::vector<int32_t> colours;
    int32_t steps = 0;
    int32_t phaseOffset = 0;
    int32_t fixtureOffset = 0;
};

// One build on one playback: the levels the chase stores, kept aside until commit().
class RgbChaseBuilder {
public:
    RgbChaseBuilder(DeskState &d, RgbChaseDesk &m, int32_t playback);

    int32_t playback() const { return playback_; }

    // The whole chase: colours, fills, fade times, phase pass, then written and started.
    // False, and nothing written, for fewer than one step. A failure says " Error in RGB
    // CHase Create: " with the reason and writes nothing.
    static bool buildRgbChase(DeskState &d, RgbChaseDesk &m, int32_t playback, const ChaseRequest &request);

    // The fixture's empty channels of the step take their live levels (pan and tilt only
    // from a playback that is not running).
    void FillInData(int32_t fixture, int32_t step);
    // A fixture that is not selected keeps its lit channels of the playback in every step
    // that holds nothing for them, up to steps.
    void fillInOtherActiveFixturesOnCurrentPlayback(int32_t fixture, int32_t steps);
    // The chase on channels of that name shifted from fixture to fixture.
    void rgbShiftShape(const QString &channelName, int32_t steps, int32_t phaseOffset, int32_t fixtureOffset);

    // The level the step holds for the channel, with what this build stored.
    int32_t level(int32_t channel, int32_t step) const;
    // A store as the playback will make it: refused where the priority check refuses it.
    void store(int32_t channel, int32_t step, int32_t level);
    // Every level stored is written into the playback.
    void commit();

private:
    int32_t ownerOf(int32_t channel) const;
    std::pair<int32_t, int32_t> channelsOf(int32_t fixture) const;

    DeskState &d_;
    RgbChaseDesk &m_;
    int32_t playback_;
    // channel -> step -> level, in the order commit() writes them.
    std::map<int32_t, std::map<int32_t, int32_t>> stored_;
};

} // namespace quill::rgbchase
