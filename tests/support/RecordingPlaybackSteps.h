#pragma once

#include "cuelist/model/PlaybackSteps.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace quill::test {

// The steps of playbacks as a table of levels, written and read as the playback manager
// does: a refused channel keeps its level, a write past the last step lengthens the
// playback.
class RecordingPlaybackSteps : public PlaybackSteps {
public:
    std::set<int32_t> refused; // channels the playback does not take
    std::map<int32_t, int32_t> steps; // playback -> step count
    std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> levels; // playback, channel, step
    bool running = false;
    int32_t writes = 0;

    int32_t getMaxSteps(int32_t n) const override { return steps.count(n) ? steps.at(n) : 0; }
    void setMaxStepsValue(int32_t n, int32_t count) override { steps[n] = count; }
    bool getChaserFlag(int32_t) const override { return running; }
    void recieveChaserValueData(int32_t channel, int32_t step, int32_t value, int32_t n) override
    {
        ++writes;
        if (refused.count(channel))
            return;
        levels[{n, channel, step}] = value;
        steps[n] = std::max(getMaxSteps(n), step);
    }
    int32_t sendChaserValueFromPlayback(int32_t channel, int32_t step, int32_t n) override
    {
        const auto it = levels.find({n, channel, step});
        return it == levels.end() ? 0 : it->second;
    }

    // The step commands' side: the current step, the scene strings and what was asked of
    // the playback, one word per call in its order ("record+", "scene 1", "grid", "fade",
    // "play").
    std::map<int32_t, int32_t> current; // playback -> current step
    std::map<std::pair<int32_t, int32_t>, QString> scenes; // playback, step
    std::vector<std::string> calls;

    int32_t returnCurrentStep(int32_t n) const override { return current.count(n) ? current.at(n) : 0; }
    void pressRecord(int32_t n, bool add) override
    {
        calls.push_back(add ? "record+" : "record");
        if (add || returnCurrentStep(n) == 0) {
            steps[n] = getMaxSteps(n) + (add ? 1 : 0);
            current[n] = add ? steps[n] : 1;
        }
    }
    void setSceneStringLong(int32_t n, const QString &text, int32_t step) override
    {
        if (step == 0) {
            if (returnCurrentStep(n) == 0)
                pressRecord(n, true);
            step = returnCurrentStep(n);
        }
        calls.push_back("scene " + std::to_string(step));
        if (step <= getMaxSteps(n))
            scenes[{n, step}] = text;
    }
    QString sceneString(int32_t n, int32_t step) const override
    {
        const auto it = scenes.find({n, step});
        return it == scenes.end() ? QString() : it->second;
    }
    void updateDisplayData(int32_t) override { calls.push_back("grid"); }
    void SendMefadeTimeFromMain(int32_t, bool allSteps) override
    {
        calls.push_back(allSteps ? "fade all" : "fade");
    }
    void playLoadedSequence(int32_t) override { calls.push_back("play"); }

    int32_t level(int32_t channel, int32_t step, int32_t n = 1)
    {
        return sendChaserValueFromPlayback(channel, step, n);
    }
};

} // namespace quill::test
