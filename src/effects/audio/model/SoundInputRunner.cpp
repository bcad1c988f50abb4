/*
 * Carries sound from the capture to the desk, or beats from the tempo clock when nothing is heard.
 * listening_ decides which: pollTick returns an empty result without it, and emulatorTick returns
 * one with it. A poll drains the waiting blocks through the engine, sends the spectrum, then runs
 * the beat test and reports tempo, lamp and beat in that order.
 */
#include "effects/audio/model/SoundInputRunner.h"

#include <algorithm>

namespace quill {

SoundInputRunner::SoundInputRunner(AudioInput &input, BeatClock &tempo, SoundToLightDesk &desk)
    : input_(input)
    , tempo_(tempo)
    , desk_(desk)
    , spectrum_(size_t(BeatDetectEngine::kSpectrumSlots), 0.0f)
{
}

bool SoundInputRunner::start(int device)
{
    // A device left open by a poll that stopped is closed before the next opens.
    input_.close();
    failure_.clear();
    // The emulator stops before the device is tried, so a failed start leaves neither source
    // running.
    tempo_.stopEmulating();
    if (device < 0 || !input_.open(device)) {
        listening_ = false;
        return false;
    }
    listening_ = true;
    dropped_ = 0;
    engine_.resetCounters();
    return true;
}

void SoundInputRunner::doStop(int64_t nowMs)
{
    listening_ = false;
    input_.close();
    tempo_.startEmulating(nowMs);
}

SoundInputRunner::Poll SoundInputRunner::pollTick(int64_t nowMs)
{
    Poll p;
    if (!listening_)
        return p;
    const AudioInput::State state = input_.state();
    if (state == AudioInput::State::Failed || state == AudioInput::State::Closed) {
        // The reason is copied before doStop closes the device.
        failure_ = input_.failure();
        p.stopped = true;
        doStop(nowMs);
        return p;
    }
    // Bounded by the queue's size: a late poll catches up on what is waiting.
    while (p.blocks < int32_t(AudioBlockQueue::kCapacity) && input_.readBlock(block_)) {
        engine_.takeBlock(block_);
        ++p.blocks;
    }
    dropped_ += input_.takeDropped();
    // Three waiting blocks are all analysed, but only the third's spectrum is sent. A poll without
    // a block sends nothing, so the matrix bands do not move on old sound.
    if (p.blocks > 0) {
        std::copy(engine_.spectrum().begin(), engine_.spectrum().end(), spectrum_.begin());
        desk_.sendAudioDataToPlaybacks(spectrum_);
    }
    p.tick = engine_.pollTick(nowMs, tempo_, state == AudioInput::State::Running);
    // The tempo goes first, so the desk has it when the beat arrives.
    if (p.tick.fadeTime)
        desk_.setFadeTime(p.tick.bpm);
    if (p.tick.beat) {
        desk_.showTapLamp(true, tempo_.caption());
        desk_.beat();
    } else if (p.tick.lampOut) {
        desk_.showTapLamp(false, tempo_.caption());
    }
    return p;
}

BeatClock::Tick SoundInputRunner::emulatorTick(int64_t nowMs)
{
    if (listening_)
        return {};
    const BeatClock::Tick t = tempo_.tick(nowMs);
    if (t.beat)
        emulatedBeat();
    else if (t.lampOut)
        desk_.showTapLamp(false, tempo_.caption());
    return t;
}

void SoundInputRunner::emulatedBeat()
{
    desk_.setFadeTime(tempo_.wholeBpm());
    desk_.showTapLamp(true, tempo_.caption());
    desk_.beat();
}

// A tap lights the lamp but, unlike a heard or emulated beat, does not call desk_.beat().
void SoundInputRunner::tap(int64_t nowMs)
{
    if (listening_) {
        listening_ = false;
        input_.close();
    }
    // The first tap only starts the clock: the tempo the playbacks have stays theirs.
    if (tempo_.tap(nowMs))
        desk_.setFadeTime(tempo_.wholeBpm());
    desk_.showTapLamp(true, tempo_.caption());
}

void SoundInputRunner::setTempo(int32_t bpm, int64_t nowMs)
{
    tempo_.setTempo(float(bpm));
    desk_.setFadeTime(bpm);
    // Stopping first makes the emulator start afresh from nowMs.
    tempo_.stopEmulating();
    tempo_.startEmulating(nowMs);
}

} // namespace quill
