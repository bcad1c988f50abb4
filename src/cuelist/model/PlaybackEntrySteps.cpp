/*
 * Reads and writes single fields of a playback's steps, checking each step against the cuelist's
 * tables before touching them.
 */
#include "cuelist/model/PlaybackEntrySteps.h"

#include "core/DeskError.h"

namespace quill::playbackentry {

namespace {

void requireStep(const PlaybackSet::Entry &p, int32_t step)
{
    // Step 0 passes; the tables may reach beyond stepCount.
    if (step < 0 || step > p.cuelist.upperStep())
        throw RangeError(QStringLiteral("Subscript out of range"));
}

} // namespace

QString sceneName(const PlaybackSet::Entry &p, int32_t step)
{
    // Tested before the bounds, so step 40 of a 10-step cuelist gives an empty name instead of
    // throwing; -1 still throws.
    if (step > p.cuelist.stepCount())
        return {};
    requireStep(p, step);
    return p.cuelist.sceneName(step);
}

void setSceneName(PlaybackSet::Entry &p, int32_t &step, const QString &name)
{
    // The caller's variable is overwritten too; it stays 0 while the current step is 0.
    if (step == 0)
        step = p.cuelist.currentStep();
    if (step > p.cuelist.stepCount())
        return;
    requireStep(p, step);
    p.cuelist.setSceneName(step, name);
}

QString currentCommand(const PlaybackSet::Entry &p)
{
    requireStep(p, p.cuelist.currentStep());
    return p.cuelist.command(p.cuelist.currentStep());
}

bool currentWaitsForGo(const PlaybackSet::Entry &p)
{
    requireStep(p, p.cuelist.currentStep());
    return p.cuelist.waitForGo(p.cuelist.currentStep());
}

void setCurrentWaitForGo(PlaybackSet::Entry &p, bool wait)
{
    // requireStep would let step 0 through.
    if (p.cuelist.currentStep() <= 0)
        return;
    requireStep(p, p.cuelist.currentStep());
    p.cuelist.setWaitForGo(p.cuelist.currentStep(), wait);
}

} // namespace quill::playbackentry
