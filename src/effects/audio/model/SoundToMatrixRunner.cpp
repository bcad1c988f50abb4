/*
 * Queues blocks of sound spectrum as they arrive and draws them into the desk's live levels on the
 * output clock's tick. takeBlock copies a block into a ring of four slots; runTick empties the
 * ring, oldest block first, and offers each block to every registered effect, which ignores it
 * while it is off. Effects register in their constructor and leave in their destructor, so neither
 * side owns the other.
 */
#include "effects/audio/model/SoundToMatrixRunner.h"

#include "core/DeskState.h"
#include "effects/audio/model/BeatDetectEngine.h"

#include <algorithm>

namespace quill {

clsSoundToMatrix::clsSoundToMatrix(SoundToMatrixRunner &runner)
    : runner_(&runner)
{
    runner_->add(this);
}

clsSoundToMatrix::~clsSoundToMatrix()
{
    if (runner_)
        runner_->remove(this);
}

void clsSoundToMatrix::setMatixName(const QString &name)
{
    engine_.setMatrix(name, desk());
}

void clsSoundToMatrix::setActive(bool on)
{
    if (active_ && !on)
        engine_.clear(desk());
    active_ = on;
}

void clsSoundToMatrix::recieveAudioData(const std::vector<float> &theData)
{
    // An effect that outlived the desk's runner has no sound input to follow.
    if (!active_ || !runner_)
        return;
    engine_.receive(theData,
        SoundToMatrixEngine::divisor(runner_->sensitivity(), BeatDetectEngine::kMaxSensitivity),
        desk().dmxLevels);
}

SoundToMatrixRunner::SoundToMatrixRunner(OutputClock &clock, const BeatDetectEngine &settings)
    : clock_(clock)
    , settings_(settings)
{
    clock_.addEngine(this);
}

SoundToMatrixRunner::~SoundToMatrixRunner()
{
    clock_.removeEngine(this);
    // Cuts the link in effects that live longer: their destructor and recieveAudioData test
    // runner_ before they use it.
    for (clsSoundToMatrix *e : effects_)
        e->runner_ = nullptr;
}

int32_t SoundToMatrixRunner::sensitivity() const
{
    return settings_.sensitivity();
}

void SoundToMatrixRunner::add(clsSoundToMatrix *effect)
{
    effects_.push_back(effect);
}

void SoundToMatrixRunner::remove(clsSoundToMatrix *effect)
{
    std::erase(effects_, effect);
}

bool SoundToMatrixRunner::anyActive() const
{
    return std::any_of(
        effects_.begin(), effects_.end(), [](const clsSoundToMatrix *e) { return e->isActive(); });
}

void SoundToMatrixRunner::takeBlock(const std::vector<float> &spectrum)
{
    if (!anyActive())
        return;
    if (count_ == kBlocksHeld) {
        // The oldest block goes: the bands follow the newest sound.
        first_ = (first_ + 1) % kBlocksHeld;
        --count_;
    }
    // With first_ at 3 and two blocks held, the new one goes to slot (3 + 2) % 4 = 1.
    blocks_[(first_ + count_) % kBlocksHeld].assign(spectrum.begin(), spectrum.end());
    ++count_;
}

void SoundToMatrixRunner::runTick()
{
    while (count_ > 0) {
        const std::vector<float> &block = blocks_[first_];
        // The slot counts as free from here while block still refers to it, so an effect must not
        // call takeBlock while it draws.
        first_ = (first_ + 1) % kBlocksHeld;
        --count_;
        for (clsSoundToMatrix *e : effects_)
            e->recieveAudioData(block);
        ++blocksDrawn_;
    }
}

} // namespace quill
