/*
 * Sizes a cuelist's tables, names step commands, and keeps jumps and channel data in line when
 * steps or channels move. The step count is held apart from the table sizes, so the renumbering
 * loops stop at whichever is smaller. Renumbering relies on the caller having already changed the
 * step count, from which it works out the old one.
 */
#include "cuelist/model/Cuelist.h"

#include "core/RecordCodec.h"
#include "core/miscGlobalFunctions.h"

#include <algorithm>
#include <utility>

namespace quill {

void Cuelist::resize(int32_t upperStep, int32_t channelCount)
{
    // A negative bound becomes 0, so entry 0 stays for the crossfade from the output.
    const int32_t upper = std::max(upperStep, 0);
    storedFadeUpTimes_.resize(upper);
    storedFadeDownTimes_.resize(upper);
    fadeUpTimes_.resize(upper);
    fadeDownTimes_.resize(upper);
    delayUpTimes_.resize(upper);
    delayDownTimes_.resize(upper);
    stepTimes_.resize(upper);
    followTimes_.resize(upper);
    waitForGo_.resize(upper);
    sceneNames_.resize(upper);
    nextScenes_.resize(upper);
    commands_.resize(upper);

    inSequence_.resize(channelCount);
    spotlightBeforeBlackout_.resize(channelCount);
    levels_.resize(channelCount, upper);
}

QString Cuelist::commandTypeName(int32_t step) const
{
    // Checked here because the tables check an index in debug builds only.
    if (step < 0 || step > commands_.upper())
        return {};
    static const char *const names[] = {"Stop Sequence", "Start Sequence", "Pause Sequence",
        "Load/Start Sequence", "Goto Step", "Start Schedule", "Load Media", "Start Media",
        "Start & Load Media", "Multi Color EQ", "Normal EQ", "Upside Down EQ", "Random Frequency",
        "Color Frequency", "Color Flash", "Random Color Flash", "Level Meter"};
    // Only blanks are trimmed: a field that holds a tab names no command type.
    const QString field = trimBlanks(miscGlobalFunctions::getToken(commands_[step], 1, QStringLiteral(",")));
    // The text must match exactly: "4" gives "Goto Step", while "04" or "17" gives an empty name.
    for (int i = 0; i < 17; ++i) {
        if (field == QString::number(i))
            return QLatin1String(names[i]);
    }
    return {};
}

void Cuelist::renumberJumpsAfterRemoving(int32_t removed)
{
    // A target beyond the old last step named no step before and names none now.
    const int32_t oldCount = stepCount() + 1;
    // With step 3 of 5 removed, a jump to 5 becomes 4, one to 3 becomes 0, and one to 6 stays.
    for (int32_t s = 1; s <= std::min(stepCount(), upperStep()); ++s) {
        const int32_t target = nextScenes_[s];
        if (target == removed)
            nextScenes_[s] = 0;
        else if (target > removed && target <= oldCount)
            nextScenes_[s] = target - 1;
    }
}

void Cuelist::renumberJumpsAfterInserting(int32_t inserted)
{
    // With a step inserted at 3 among 4, targets 3 and 4 become 4 and 5; a target of 5 named no
    // step before and stays.
    const int32_t oldCount = stepCount() - 1;
    for (int32_t s = 1; s <= std::min(stepCount(), upperStep()); ++s) {
        const int32_t target = nextScenes_[s];
        // 0 names no step, whatever the insert position.
        if (target >= std::max(inserted, 1) && target <= oldCount)
            nextScenes_[s] = target + 1;
    }
}

void Cuelist::moveChannels(int32_t oldStart, int32_t newStart, int32_t count)
{
    const auto inLevels = [this](int32_t c) { return c >= 1 && c <= levels_.channels(); };
    for (int32_t i = 0; i < count; ++i) {
        // Moving up runs from the last channel: 1..4 to 3..6 carries 4 first, so channel 3 is read
        // before 1 overwrites it.
        const int32_t k = newStart > oldStart ? count - 1 - i : i;
        const int32_t from = oldStart + k;
        const int32_t to = newStart + k;
        if (!inLevels(from))
            continue;
        // Step 0 too: it holds the crossfade from the output that may be running.
        for (int32_t step = 0; step <= levels_.upperStep(); ++step) {
            if (inLevels(to))
                levels_.set(to, step, std::as_const(levels_)(from, step));
            // Cleared even when the destination lies outside the table; in an overlap, a later
            // pass refills it.
            levels_.set(from, step, 0);
        }
    }
    moveChannelEntries(inSequence_, oldStart, newStart, count);
    moveChannelEntries(spotlightBeforeBlackout_, oldStart, newStart, count);
}

} // namespace quill
