#include "cuelist/model/StepFadeIncrements.h"

#include "core/DeskState.h"
#include "cuelist/model/CheckedAccess.h"
#include "cuelist/model/Cuelist.h"

#include <array>
#include <cstddef>
#include <utility>

namespace quill::engine {

void computeStepIncrements(const DeskState &d, const Cuelist &cuelist, int32_t step, float fadeUpTicks,
    float fadeDownTicks, OnDemandTable<float> &upIncrements, OnDemandTable<float> &downIncrements)
{
    const int32_t c = step;
    const int32_t channels = d.channelCount;
    if (channels <= 0)
        return;
    if (d.channelFree.upper() < channels || d.channelFade.upper() < channels
        || upIncrements.upper() < channels || downIncrements.upper() < channels
        || cuelist.levelChannels() < channels || c > cuelist.upperStep() || cuelist.nextStep() < 0
        || cuelist.nextStep() > cuelist.upperStep())
        subscriptOutOfRange();
    const bool *free = d.channelFree.data();
    const bool *fade = d.channelFade.data();
    // Read only: a step nothing was stored in reads as dark without taking memory.
    const int32_t *from = std::as_const(cuelist).levelRow(c);
    const int32_t *to = std::as_const(cuelist).levelRow(cuelist.nextStep());
    const double upTicks = fadeUpTicks;
    const double downTicks = fadeDownTicks;
    // A division costs more than the rest of a channel, and the channels of a show
    // share few differences: those of levels within a byte are divided once when the
    // show has more channels than there are such differences.
    constexpr int32_t kByteDifferences = 255;
    std::array<float, kByteDifferences + 1> upByDifference {};
    std::array<float, kByteDifferences + 1> downByDifference {};
    const bool divideOnce = channels > 2 * kByteDifferences;
    if (divideOnce) {
        for (int32_t k = 1; k <= kByteDifferences; ++k) {
            upByDifference[size_t(k)] = static_cast<float>(-k / upTicks);
            downByDifference[size_t(k)] = static_cast<float>(k / downTicks);
        }
    }
    // The direction comes from the two stored steps, not from the running level. Each
    // channel's two increments go to store(channel, up, down).
    const auto computeIncrements = [&](auto &&store) {
        for (int32_t ch = 1; ch <= channels; ++ch) {
            if (!fade[ch] || free[ch])
                continue;
            const int32_t delta = from[ch] - to[ch];
            if (delta < 0) {
                store(ch,
                    divideOnce && delta >= -kByteDifferences ? upByDifference[size_t(-delta)]
                                                             : static_cast<float>(delta / upTicks),
                    0.0f);
            } else if (delta > 0) {
                store(ch, 0.0f,
                    divideOnce && delta <= kByteDifferences ? downByDifference[size_t(delta)]
                                                            : static_cast<float>(delta / downTicks));
            } else {
                store(ch, 0.0f, 0.0f);
            }
        }
    };
    float *up = upIncrements.heldData();
    float *down = downIncrements.heldData();
    if (up && down) {
        // A playback that ran before: the tables are there to write.
        computeIncrements([up, down](int32_t ch, float upBy, float downBy) {
            up[ch] = upBy;
            down[ch] = downBy;
        });
    } else {
        // Each table taken at its first increment other than 0 (a table without memory
        // reads 0 already): a playback whose steps are alike holds none.
        const auto put = [](OnDemandTable<float> &table, float *&row, int32_t ch, float by) {
            if (!row) {
                if (OnDemandTable<float>::isDefault(by))
                    return;
                row = table.data();
            }
            row[ch] = by;
        };
        computeIncrements([&](int32_t ch, float upBy, float downBy) {
            put(upIncrements, up, ch, upBy);
            put(downIncrements, down, ch, downBy);
        });
    }
}

} // namespace quill::engine
