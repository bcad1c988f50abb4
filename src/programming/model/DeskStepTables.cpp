/*
 * Keeps the step tables at one common size and moves a step's six values in and out of them. reDim
 * is the one place that sizes the tables, and it records the size in upperStep_ and playbacks_.
 * holds() relies on those two numbers, so resizing a table anywhere else would make its answer
 * wrong. storeStep grows the tables on demand, while stepTimes leaves them as they are.
 */
#include "programming/model/DeskStepTables.h"

#include <algorithm>

namespace quill {

DeskStepTables::DeskStepTables()
{
    reDim(kInitialUpperStep, kMainPlaybacks);
}

void DeskStepTables::reDim(int32_t n, int32_t highestPlayback)
{
    const int32_t steps = std::max(n, 0);
    // playbacks_ is among the candidates so that columns are never dropped: once playback 12 has
    // been held, a call for 8 still keeps 12 columns.
    const int32_t playbacks = std::max({kMainPlaybacks, highestPlayback, playbacks_});
    // Table2D keeps the entries of the rows and columns both sizes share, so shrinking
    // drops the steps above n and growing back brings them back empty.
    deskFadeUpTimes.resize(steps, playbacks);
    deskFadeDownTimes.resize(steps, playbacks);
    deskDelayUpTimes.resize(steps, playbacks);
    deskDelayDownTimes.resize(steps, playbacks);
    deskFollowTimes.resize(steps, playbacks);
    deskNextScene.resize(steps, playbacks);
    deskStepFlags.resize(steps, playbacks);
    deskStepValues.resize(steps, playbacks);
    deskStepTexts.resize(steps, playbacks);
    upperStep_ = steps;
    playbacks_ = playbacks;
}

bool DeskStepTables::storeStep(int32_t playback, int32_t step, const StepTimes &times)
{
    if (playback < 1 || step < 0)
        return false;
    // Passing upperStep_ along keeps a growth in columns from cutting rows: step 5 of playback 9
    // on fresh tables keeps steps 0..30 and gives 9 columns.
    if (!holds(playback, step))
        reDim(std::max(step, upperStep_), playback);
    deskFadeUpTimes.at(step, playback) = times.fadeUp;
    deskFadeDownTimes.at(step, playback) = times.fadeDown;
    deskDelayUpTimes.at(step, playback) = times.delayUp;
    deskDelayDownTimes.at(step, playback) = times.delayDown;
    deskFollowTimes.at(step, playback) = times.follow;
    deskNextScene.at(step, playback) = times.nextScene;
    return true;
}

DeskStepTables::StepTimes DeskStepTables::stepTimes(int32_t playback, int32_t step) const
{
    StepTimes t;
    if (!holds(playback, step))
        return t;
    t.fadeUp = deskFadeUpTimes.at(step, playback);
    t.fadeDown = deskFadeDownTimes.at(step, playback);
    t.delayUp = deskDelayUpTimes.at(step, playback);
    t.delayDown = deskDelayDownTimes.at(step, playback);
    t.follow = deskFollowTimes.at(step, playback);
    t.nextScene = deskNextScene.at(step, playback);
    return t;
}

int32_t DeskStepTables::largestChaser(const std::vector<int32_t> &stepCounts)
{
    int32_t largest = 0;
    // Counts of 4 and 12 give 13; a single cuelist without steps still gives 1.
    for (const int32_t steps : stepCounts)
        largest = std::max(largest, steps + 1);
    return largest;
}

} // namespace quill
