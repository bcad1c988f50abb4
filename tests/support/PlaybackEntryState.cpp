/*
 * Flattens a playback entry into text lines so that two entries can be compared line by line, and
 * puts a small stage up on the desk. The description takes the entry's own fields, then its
 * cuelist step by step, then its engine, in a fixed order. Single fields are written whatever
 * their value, while per-channel data appears where it is set, so two lists can differ in length
 * as well as in text.
 */
#include "support/PlaybackEntryState.h"

#include "core/DeskState.h"

#include <QString>

namespace quill::test {
namespace {

QString line(const char *name, const QString &value)
{
    return QLatin1String(name) + QLatin1Char('=') + value;
}

// Nine significant digits tell any two different float values apart, so a small drift in a time
// still shows. Integer callers cast to double themselves, because a bare int would fit this
// overload and the bool one equally well and not compile.
QString line(const char *name, double value)
{
    return line(name, QString::number(value, 'g', 9));
}

QString line(const char *name, bool value)
{
    return line(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

QStringList describeEntry(const PlaybackSet::Entry &p)
{
    QStringList d;
    // The sound matrix and the preset events are reported as present or absent, since their
    // addresses would differ between two entries set up alike.
    d << line("number", double(p.number)) << line("sequenceFile", p.sequenceFile)
      << line("recordPlusLast", p.recordPlusLast) << line("triggerOption", double(p.triggerOption))
      << line("priority", double(p.priority)) << line("applyBpmFadeTime", p.applyBpmFadeTime)
      << line("blackoutReleased", p.blackoutReleased) << line("showShortcuts", p.showShortcuts)
      << line("altered", p.altered) << line("liveName", p.liveName) << line("live", p.live)
      << line("alias", p.alias) << line("fadeTimeFader", double(p.fadeTimeFader))
      << line("ranLastTick", p.ranLastTick) << line("soundToMatrix", p.soundToMatrix != nullptr)
      << line("presetEvents", p.presets.myEventCollection != nullptr)
      << line("lastFadeErrorLine", p.lastFadeErrorLine)
      << line("fadeErrorRepeats", double(p.fadeErrorRepeats));

    const Cuelist &c = p.cuelist;
    d << line("stepCount", double(c.stepCount())) << line("currentStep", double(c.currentStep()))
      << line("nextStep", double(c.nextStep())) << line("previousStep", double(c.previousStep()))
      << line("universeCount", double(c.universeCount())) << line("upperStep", double(c.upperStep()))
      << line("channels", double(c.channels())) << line("levelChannels", double(c.levelChannels()))
      << line("stepsWithLevels", double(c.stepsWithLevels()));
    // Starts at slot 0, the one before the first step, and includes upperStep itself, so an
    // upperStep of 3 gives four blocks of lines.
    for (int32_t s = 0; s <= c.upperStep(); ++s) {
        const QString step = QStringLiteral("step%1.").arg(s);
        const auto field = [&](const char *name, const QString &value) {
            d << step + QLatin1String(name) + QLatin1Char('=') + value;
        };
        const auto number = [](double v) { return QString::number(v, 'g', 9); };
        field("sceneName", c.sceneName(s));
        field("stepTime", number(c.stepTime(s)));
        field("storedFadeUp", number(c.storedFadeUpTime(s)));
        field("storedFadeDown", number(c.storedFadeDownTime(s)));
        field("fadeUp", number(c.fadeUpTime(s)));
        field("fadeDown", number(c.fadeDownTime(s)));
        field("delayUp", number(c.delayUpTime(s)));
        field("delayDown", number(c.delayDownTime(s)));
        field("follow", number(c.followTime(s)));
        field("waitForGo", c.waitForGo(s) ? QStringLiteral("true") : QStringLiteral("false"));
        field("nextScene", number(c.nextScene(s)));
        field("command", c.command(s));
        // Levels are written when they are not 0: channel 1 at 200 in step 2 gives
        // step2.level1=200, and a dark step gives no level lines.
        if (s <= c.upperStep() && c.levelChannels() > 0)
            for (int32_t ch = 1; ch <= c.levelChannels(); ++ch)
                if (c.level(ch, s) != 0)
                    d << step + QStringLiteral("level%1=%2").arg(ch).arg(c.level(ch, s));
    }
    for (int32_t ch = 1; ch <= c.channels(); ++ch) {
        if (c.inSequence(ch))
            d << QStringLiteral("inSequence%1=true").arg(ch);
        if (c.spotlightBeforeBlackout(ch))
            d << QStringLiteral("spotlightBeforeBlackout%1=true").arg(ch);
    }

    const PlaybackEngine &e = p.engine;
    const PlaybackOptions &o = e.options();
    // The engine. prefix on the playback number and the channel count keeps them apart from the
    // entry's number line and the cuelist's channels line.
    d << line("engine.playbackNumber", double(e.playbackNumber())) << line("autoAdvance", o.autoAdvance)
      << line("useSequenceFadeTime", o.useSequenceFadeTime) << line("useMotionfade", o.useMotionfade)
      << line("fadeFromCurrentScene", o.fadeFromCurrentScene)
      << line("fadeFromCurrentFadeUpTime", double(o.fadeFromCurrentFadeUpTime))
      << line("fadeFromCurrentFadeDownTime", double(o.fadeFromCurrentFadeDownTime))
      << line("overRideCrossFadeTimes", o.overRideCrossFadeTimes) << line("dimmer", double(e.dimmerValue()))
      << line("grandMaster", double(e.grandMaster())) << line("masterDimmer", double(e.masterDimmer()))
      << line("dimmerFactor", double(e.dimmerFactor())) << line("timerStatus", double(e.timerStatus()))
      << line("followTicks", double(e.followTicks())) << line("delayUpTicks", double(e.delayUpTicks()))
      << line("delayDownTicks", double(e.delayDownTicks())) << line("fadeUpTicks", double(e.fadeUpTicks()))
      << line("fadeDownTicks", double(e.fadeDownTicks()))
      << line("ticksPerSecond", double(e.ticksPerSecond())) << line("followDone", e.followDone())
      << line("delayUpDone", e.delayUpDone()) << line("delayDownDone", e.delayDownDone())
      << line("restoreSavedStep", e.restoreSavedStep())
      << line("savedStepNumber", double(e.savedStepNumber())) << line("manualCrossfade", e.manualCrossfade())
      << line("stopAfterStep", e.stopAfterStep())
      << line("stopAndClearAfterFadeOut", e.stopAndClearAfterFadeOut())
      << line("recordingScene", e.recordingScene()) << line("gridStepPending", e.gridStepPending())
      << line("engine.channels", double(e.channels()));
    // This array fixes the order of the counter lines, while the digit in each name is the enum's
    // own value; a Transition left out here would go unreported.
    const Transition transitions[] = {Transition::Follow, Transition::DelayUp, Transition::DelayDown,
        Transition::FadeUp, Transition::FadeDown};
    for (const Transition t : transitions) {
        const TickCounter &counter = e.counter(t);
        d << QStringLiteral("counter%1=%2%3")
                 .arg(int(t))
                 .arg(counter.count)
                 .arg(counter.runOut ? QStringLiteral(" run out") : QString());
    }
    // Each value is compared with exactly 0, so even a tiny rest of a fade gets its line, while a
    // channel at rest writes nothing.
    for (int32_t ch = 1; ch <= e.channels(); ++ch) {
        if (e.runningLevel(ch) != 0.0f)
            d << QStringLiteral("runningLevel%1=%2").arg(ch).arg(double(e.runningLevel(ch)));
        if (e.fadeUpIncrement(ch) != 0.0f)
            d << QStringLiteral("fadeUpIncrement%1=%2").arg(ch).arg(double(e.fadeUpIncrement(ch)));
        if (e.fadeDownIncrement(ch) != 0.0f)
            d << QStringLiteral("fadeDownIncrement%1=%2").arg(ch).arg(double(e.fadeDownIncrement(ch)));
        if (e.stacked(ch))
            d << QStringLiteral("stacked%1=true").arg(ch);
        if (e.savedStepLevel(ch) != 0)
            d << QStringLiteral("savedStepLevel%1=%2").arg(ch).arg(e.savedStepLevel(ch));
    }
    const clsBpmTimer &tempo = p.tapTempo;
    d << line("tapTempo", double(tempo.myBpm())) << line("tapCount", double(tempo.tapCount()));
    return d;
}

// Writes straight into the desk's channel tables, so they must already reach channel 4. Channels 2
// and 4 are patched but keep the level they had, so the result depends on the desk it is called
// on.
void putNewPlaybackStageUp()
{
    DeskState &d = desk();
    for (int32_t c = 1; c <= 4; ++c) {
        d.setChannelAttribute(c, QStringLiteral("dimmer"));
        d.channelFade[c] = true;
        d.channelFadeOut[c] = true;
    }
    d.dmxLevels[1] = 120;
    d.dmxLevels[3] = 255;
}

} // namespace quill::test
