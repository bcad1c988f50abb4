#pragma once

#include "core/Table.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace quill {

// The programming panel's desk-wide step tables: one column per playback number, one row
// per step. The cuelist loader writes each loaded step's times here for its playback, and
// the recorders and effect generators size them before they add steps.
//
// The desk's first eight playbacks always have a column, but playbacks from 9 on exist as
// well and are written by their number: the tables grow to the highest playback number
// they are asked to hold, so no playback writes into another's column or past the end.
class DeskStepTables {
public:
    static constexpr int32_t kInitialUpperStep = 30;
    static constexpr int32_t kMainPlaybacks = 8;

    // Steps 0..30 for playbacks 1..8, every entry 0, False or empty.
    DeskStepTables();

    // Steps 0..upperStep (the text table 1..upperStep).
    int32_t upperStep() const { return upperStep_; }
    // Playback columns 1..playbackColumns().
    int32_t playbackColumns() const { return playbacks_; }

    // Every table to steps 0..n, keeping every entry that still fits; new entries are 0,
    // False or empty. The columns reach at least the eight main playbacks and
    // highestPlayback. A negative n keeps only step 0.
    void reDim(int32_t n, int32_t highestPlayback);

    // One loaded step's times for its playback; the tables grow to hold the step and the
    // playback when they do not yet. False, with nothing written, for a playback number
    // below 1 or a step below 0.
    struct StepTimes {
        float fadeUp = 0;
        float fadeDown = 0;
        float delayUp = 0;
        float delayDown = 0;
        float follow = 0;
        int32_t nextScene = 0;
    };
    bool storeStep(int32_t playback, int32_t step, const StepTimes &times);
    // The times stored for (playback, step); all 0 outside the tables.
    StepTimes stepTimes(int32_t playback, int32_t step) const;

    // The length the tables need for the loaded cuelists: the largest step count plus one,
    // 0 when there is no cuelist at all.
    static int32_t largestChaser(const std::vector<int32_t> &stepCounts);

    // Entries are (step, playback).
    Table2D<float> deskFadeUpTimes;
    Table2D<float> deskFadeDownTimes;
    Table2D<float> deskDelayUpTimes;
    Table2D<float> deskDelayDownTimes;
    Table2D<float> deskFollowTimes;
    Table2D<int32_t> deskNextScene;
    Table2D<bool> deskStepFlags;
    // The set's two further tables: a Single per step (from 0) and a text per step
    // (from 1; row 0 is kept but never used).
    Table2D<float> deskStepValues;
    Table2D<QString> deskStepTexts;

    bool holds(int32_t playback, int32_t step) const
    {
        return playback >= 1 && playback <= playbacks_ && step >= 0 && step <= upperStep_;
    }

private:
    int32_t upperStep_ = -1;
    int32_t playbacks_ = 0;
};

} // namespace quill
