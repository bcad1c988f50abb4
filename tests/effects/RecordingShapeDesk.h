/*
 * Stands in for the desk around the shape operations, so a test can run them without real
 * playbacks. It hands itself out as the playback steps, so what an operation writes lands in the
 * inherited table that the test reads back. Centres are answers the test sets beforehand; the
 * other calls are just counted or listed.
 */
#pragma once

#include "effects/shapes/model/ShapeSteps.h"
#include "support/DeskPortStands.h"
#include "support/RecordingPlaybackSteps.h"

#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace quill::test {

// The shape operations' neighbours as a recorder over a table of playback steps, with the
// desk's selection while it stands.
class RecordingShapeDesk final : public shapesteps::ShapeDesk,
                                 public RecordingPlaybackSteps,
                                 public SelectionStand {
public:
    int32_t keptX = 0, keptY = 0;
    std::vector<int32_t> filledOthers;
    int32_t reDims = 0;
    std::vector<std::pair<int32_t, bool>> fadeTimes;

    PlaybackSteps &playbackSteps() override { return *this; }
    void fillInOtherActiveFixturesOnCurrentPlayback(int32_t k) override { filledOthers.push_back(k); }
    void localCentre(int32_t, int32_t &x, int32_t &y) const override
    {
        x = keptX;
        y = keptY;
    }
    std::map<int32_t, std::pair<int32_t, int32_t>> movementCentres; // fixture -> pan, tilt
    // A fixture without an entry answers 0/0, which the engine takes as no movement yet and
    // replaces with the middle of the range.
    void returnXYCenter(int32_t, int32_t k, int32_t &x, int32_t &y) const override
    {
        const auto it = movementCentres.find(k);
        x = it == movementCentres.end() ? 0 : it->second.first;
        y = it == movementCentres.end() ? 0 : it->second.second;
    }
    void reDimForLongestSequence() override { ++reDims; }
    void SendMefadeTimeFromMain(int32_t n, bool allSteps) override { fadeTimes.emplace_back(n, allSteps); }
};

} // namespace quill::test
