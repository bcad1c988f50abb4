// The main window's level and fade-time commands act on the playback set: a playback
// that no window shows takes them as one that a window shows does.
#include "core/DeskState.h"
#include "cuelist/model/PlaybackSet.h"
#include "desk/frmPageSubmasters.h"
#include "engine/frmPlayBackManager.h"
#include "platform/Slider.h"
#include "programming/Main.h"
#include "support/PlaybackFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <memory>

namespace quill {
namespace {

// Checks that the manager's level and fade-time commands act on an entry of the playback set that
// has no window. A test builds the entry with windowless(), sends commands through the manager by
// the number 40, and reads the outcome from the entry's engine and cuelist or from the desk's
// output levels. The set and the test both hold the entry, so TearDown takes it out of the set
// before the base fixture goes down.
class PlaybackLevelCommandsTest : public test::PlaybackFixture {
protected:
    void TearDown() override
    {
        // The set is given a raw pointer, so the removal comes before the reset, while the shared
        // pointer still keeps the entry alive.
        if (windowless_)
            playbackSet().remove(windowless_.get());
        windowless_.reset();
        test::PlaybackFixture::TearDown();
    }

    // Playback 40 of the set, with no window: two steps holding 201 on channel 1, the
    // dimmer of fixture 1, which it owns; it stands at step 1.
    PlaybackSet::Entry &windowless()
    {
        patchChannels(1, 2);
        DeskState &d = desk();
        d.fixtureCount = 1;
        d.fixtureDimmerChannel[1] = 1;
        windowless_ = playbackSet().add(40);
        PlaybackSet::Entry &p = *windowless_;
        p.engine.renumber(40);
        p.cuelist.resize(8, d.channelCount);
        p.engine.resizeChannels(d.channelCount);
        p.cuelist.setStepCount(2);
        for (int32_t s = 1; s <= 2; ++s) {
            p.cuelist.setLevel(1, s, 201);
            // The time in force and the stored time start equal, so a test can tell a changed time
            // (0.6) from a return to the step's own (0.1).
            p.cuelist.setFadeUpTime(s, 0.1f);
            p.cuelist.setStoredFadeUpTime(s, 0.1f);
        }
        p.cuelist.setInSequence(1, true);
        d.channelOwnerPlayback[1] = 40;
        p.cuelist.setCurrentStep(1);
        // No fade has run, so the engine is handed the level of step 1 directly; a dimmer change
        // then has a level to scale.
        p.engine.takeLevel(1, 201.0f);
        return p;
    }

    frmPlayBackManager &manager() { return frmPlayBackManager::instance(); }
    std::shared_ptr<PlaybackSet::Entry> windowless_;
};

TEST_F(PlaybackLevelCommandsTest, TheDimmerAndTheGrandMasterReachAPlaybackWithoutAWindow)
{
    PlaybackSet::Entry &p = windowless();
    ASSERT_EQ(manager().playbackWithNumber(40), nullptr);

    manager().setDimmerValue(50, 40);
    EXPECT_EQ(manager().getDimmerValue(40), 50);
    EXPECT_DOUBLE_EQ(manager().getSliderValue(40), 0.5);
    EXPECT_EQ(desk().dmxLevels[1], 100) << "201 x 0.5, halves to even, at once";

    // The operator's grand master reaches every playback of the set.
    frmPageSubmasters::instance().sldrGrandMaster->scrollTo(80);
    // Both factors multiply: 0.5 x 0.8 = 0.4, and 201 x 0.4 = 80.4 goes out as 80.
    EXPECT_FLOAT_EQ(p.engine.dimmerFactor(), 0.4f);
    EXPECT_EQ(desk().dmxLevels[1], 80);
    // The page is a shared instance, so its fader goes back to full for whatever runs next.
    frmPageSubmasters::instance().sldrGrandMaster->scrollTo(100);
}

TEST_F(PlaybackLevelCommandsTest, TheFadeTimeCommandsReachAPlaybackWithoutAWindow)
{
    PlaybackSet::Entry &p = windowless();
    p.engine.go();
    manager().setFadeTimeSliderValue(40, 1000);
    EXPECT_EQ(p.fadeTimeFader, 1000);
    EXPECT_FLOAT_EQ(p.cuelist.fadeUpTime(2), 0.1f) << "the steps' own times stay in force";
    // One increase adds 5 to the fader and also puts the fader in force in place of the steps' own
    // times.
    manager().increaseFadeTimeSliderValue(40);
    EXPECT_EQ(p.fadeTimeFader, 1005);
    EXPECT_FALSE(manager().getSequencefadetimeStatus(40));
    EXPECT_FLOAT_EQ(p.cuelist.fadeUpTime(2), 0.6f);
    manager().setUseSequenceFadetime(40, true);
    EXPECT_FLOAT_EQ(p.cuelist.fadeUpTime(2), 0.1f);

    // The panel's boxes into every step, and one step's times into another playback.
    Main::instance().txtfadeTime[0]->setText(QStringLiteral("2.5"));
    // Step 3 lies past the step count of 2 and still takes the 2.5.
    manager().setAllStepsFadeTime(40, 0);
    EXPECT_FLOAT_EQ(p.cuelist.storedFadeUpTime(3), 2.5f);
    frmPlayBackControl &shown = makePlayback(3, 4);
    shown.cuelist().setCurrentStep(2);
    // Copies the times of step 1 of playback 40 into playback 3 at its current step, which is why
    // that was set to 2.
    manager().returnFadeTimes(40, 1, 3);
    EXPECT_FLOAT_EQ(shown.cuelist().fadeUpTime(2), 2.5f);

    manager().setUseMotionfade(40, false);
    EXPECT_FALSE(p.engine.useMotionfade());
    EXPECT_FALSE(Main::instance().chkFade->isChecked()) << "the panel's box follows";
}

TEST_F(PlaybackLevelCommandsTest, ACrossFadeTimeFadesAPlaybackWithoutAWindowFromTheCurrentLook)
{
    PlaybackSet::Entry &p = windowless();
    ASSERT_FALSE(p.engine.running());
    manager().setCurrentCrossfadeTime(40, 0.0f);
    EXPECT_FALSE(p.engine.overRideCrossFadeTimes());
    EXPECT_FALSE(p.engine.running()) << "no time, no fade";

    manager().setCurrentCrossfadeTime(40, 4.0f);
    EXPECT_TRUE(p.engine.overRideCrossFadeTimes());
    EXPECT_FLOAT_EQ(p.engine.fadeFromCurrentFadeUpTime(), 4.0f);
    EXPECT_TRUE(p.engine.running()) << "fading to step 1 in the new time";
}

} // namespace
} // namespace quill
