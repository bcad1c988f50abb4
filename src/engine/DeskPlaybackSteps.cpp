/*
 * Adapts the PlaybackSteps interface to the playback manager, so that code holding the interface
 * works on the desk's playbacks without knowing the manager. Calls go to the manager's one
 * instance, fetched anew each time, except that a step's text is read straight from the playback
 * set. The adapter keeps no state of its own.
 */
#include "engine/DeskPlaybackSteps.h"

#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"

namespace quill {
namespace {

class ManagerSteps final : public PlaybackSteps {
public:
    int32_t getMaxSteps(int32_t n) const override { return manager().getMaxSteps(n); }
    void setMaxStepsValue(int32_t n, int32_t steps) override { manager().setMaxStepsValue(n, steps); }
    bool getChaserFlag(int32_t n) const override { return manager().getChaserFlag(n); }
    void recieveChaserValueData(int32_t channel, int32_t step, int32_t value, int32_t n) override
    {
        // Playback numbers are 16-bit in the manager's tables; a wider one names none.
        if (n < INT16_MIN || n > INT16_MAX)
            return;
        manager().recieveChaserValueData(channel, step, value, static_cast<int16_t>(n));
    }
    int32_t sendChaserValueFromPlayback(int32_t channel, int32_t step, int32_t n) override
    {
        return manager().sendChaserValueFromPlayback(channel, step, n);
    }

    int32_t returnCurrentStep(int32_t n) const override
    {
        return fits(n) ? manager().returnCurrentStep(int16_t(n)) : 0;
    }
    void pressRecord(int32_t n, bool add) override
    {
        if (fits(n))
            manager().pressRecord(int16_t(n), add);
    }
    void setSceneStringLong(int32_t n, const QString &text, int32_t step) override
    {
        manager().setSceneStringLong(n, text, step);
    }
    // Steps count from 1: on a playback with three steps, 0 and 4 give an empty string, as does a
    // number no playback has.
    QString sceneString(int32_t n, int32_t step) const override
    {
        const PlaybackSet::Entry *p = playbackSet().withNumber(n);
        if (!p || step < 1 || step > p->cuelist.stepCount())
            return {};
        return p->cuelist.command(step);
    }
    void updateDisplayData(int32_t n) override
    {
        if (fits(n))
            manager().updateDisplayData(int16_t(n));
    }
    // The flag becomes the manager's number: -1 for all steps, 0 otherwise.
    void SendMefadeTimeFromMain(int32_t n, bool allSteps) override
    {
        manager().SendMefadeTimeFromMain(n, allSteps ? -1 : 0);
    }
    void playLoadedSequence(int32_t n) override
    {
        if (fits(n))
            manager().playLoadedSequence(int16_t(n), false, false, false);
    }

private:
    // Guards the narrowing casts: 65537 cast to int16_t would become 1 and reach another playback.
    // Commands with such a number are dropped, and returnCurrentStep answers 0.
    static bool fits(int32_t n) { return n >= INT16_MIN && n <= INT16_MAX; }
    static frmPlayBackManager &manager() { return frmPlayBackManager::instance(); }
};

} // namespace

PlaybackSteps &deskPlaybackSteps()
{
    // Built on the first call and kept until the program exits, so callers may hold the reference.
    static ManagerSteps steps;
    return steps;
}

} // namespace quill
