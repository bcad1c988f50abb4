// The playback window's control interface: identity and activation, engine switch and
// manual crossfade, the fade-time slider forwarders, step times, names and commands,
// live edits of one channel, preset events and the sound-to-matrix hooks; and the
// programming panel's display text of the current playback.
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/DeskPlaybackVerbs.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "cuelist/model/PlaybackEntryRecording.h"
#include "cuelist/model/PlaybackEntryScenes.h"
#include "cuelist/model/PlaybackEntrySteps.h"
#include "effects/SoundToLight.h"
#include "engine/frmPlayBackManager.h"
#include "masters/Submaster.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "support/PlaybackFixture.h"

#include <QMdiArea>
#include <QTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>
#include <vector>

namespace quill::test {
namespace {

// Background of the window of the current playback. Activation puts the same value on the window,
// its shortcut frame and the grid's BackColorBkg property.
constexpr int32_t kOrange = rgbNumber(192, 64, 0);
// Background of a playback window that has lost the current role. Its three bytes are equal, so
// the order of red and blue in the number plays no part.
constexpr int32_t kGrey = 0x404040;

// Adds two input builders to the shared fixture, one for sequence paths and one for preset events.
// Playbacks, the desk and the dialogs come from PlaybackFixture.
class PlaybackControlTest : public PlaybackFixture {
protected:
    // Takes a path below the Sequences folder, with backslashes. "Show\\Intro.QSQ" becomes the
    // full name under the program folder, from which the tests expect the base name "Intro" and a
    // match with shortcut tool tips, which hold only the relative part.
    static QString sequencePath(const QString &relative)
    {
        return programFolder() + QStringLiteral("\\Sequences\\") + relative;
    }
    // Builds an event that is shared rather than copied, so a test can check that the collection
    // holds this very object. The fixtures are a text list that ends in a comma, such as "1,2,",
    // and are compared as text.
    static std::shared_ptr<clsEvent> event(const QString &type, const QString &fixtures, int32_t step)
    {
        auto e = std::make_shared<clsEvent>();
        e->eventType = type;
        e->eventFixtureNumbers = fixtures;
        e->eventStepNumber = step;
        return e;
    }
};

// ---- identity and activation ----

TEST_F(PlaybackControlTest, PlaybackNumberChoosesMainPlaybackAndDeskSlot)
{
    struct Case {
        int32_t number;
        bool isMain;
        int32_t slot;
    };
    // Playback 9 is not a main playback and takes desk slot 1, whereas 3 is a main one and keeps
    // its own number as the slot. The slot therefore cannot be used to tell playbacks apart.
    for (const Case &c : {Case {9, false, 1}, Case {3, true, 3}}) {
        SCOPED_TRACE(c.number);
        frmPlayBackControl &p = makePlayback(c.number, 2);
        EXPECT_EQ(p.myPlaybackNumber, c.number);
        EXPECT_EQ(p.isMainPlayback, c.isMain);
        EXPECT_EQ(p.deskSlot, c.slot);
        // A new window starts with its fade-time slider at 1000, and several tests rely on this
        // value to show that a slider was left alone.
        EXPECT_EQ(p.transport->vsliderFadeTime->Value(), 1000);
        EXPECT_FALSE(p.Visible());
    }
}

TEST_F(PlaybackControlTest, ActivationMakesThePlaybackCurrentAndMarksItAlone)
{
    frmPlayBackControl &a = makePlayback(1, 3);
    frmPlayBackControl &b = makePlayback(2, 3);
    b.theSequenceFilename = sequencePath(QStringLiteral("Show\\Intro.QSQ"));
    b.originalHeading = QStringLiteral("  Playback #: 2");
    // Activated first, so that there is a marked window from which the activation of b has to take
    // the mark.
    a.Form_Activate();
    ASSERT_EQ(backColor(&a), kOrange);

    b.Form_Activate();

    EXPECT_EQ(desk().currentPlayback, 2);
    EXPECT_EQ(Main::instance().cmdAllPlaybacks->text(), QStringLiteral("2 - Intro"));
    EXPECT_EQ(Submaster::instance().activePlayback(), 2);
    EXPECT_EQ(b.windowTitle(), QStringLiteral("  Playback #: 2 : Intro"));
    // The title is made of the heading, " : " and the sequence name. The heading itself has to
    // stay as it was, or each further activation would append the name once more.
    EXPECT_EQ(b.originalHeading, QStringLiteral("  Playback #: 2"));
    EXPECT_EQ(backColor(&b), kOrange);
    EXPECT_EQ(backColor(b.frmShorstcuts), kOrange);
    EXPECT_EQ(b.msfgSequenceDetail->property("BackColorBkg").toInt(), kOrange);
    EXPECT_EQ(backColor(&a), kGrey);
    EXPECT_EQ(backColor(a.frmShorstcuts), kGrey);
    EXPECT_EQ(a.msfgSequenceDetail->property("BackColorBkg").toInt(), kGrey);
}

TEST_F(PlaybackControlTest, PanelNamesTheCurrentPlaybackByAliasSequenceOrProgrammer)
{
    struct Case {
        const char *name;
        bool altered, live, fadingOut;
        const char *liveName;
        const char *file; // relative to Sequences, empty for none
        const char *text;
    };
    // The rows follow the order in which the sources win. An altered or live playback shows its
    // live name even with a file loaded, then comes the number with the file's base name, then
    // "Programmer - " with the number. A playback fading out to clear still has its file but is
    // shown as a free one.
    const Case cases[] = {
        {"altered shows its live name", true, false, false, "Intro", "Show\\Intro.QSQ", "Intro"},
        {"live shows its live name", false, true, false, "Use Presets to Create", "",
            "Use Presets to Create"},
        {"loaded shows number and base name", false, false, false, "", "Show\\Intro.QSQ", "4 - Intro"},
        {"nothing loaded", false, false, false, "", "", "Programmer - 4"},
        {"fading out to clear counts as free", false, false, true, "", "Show\\Intro.QSQ", "Programmer - 4"},
    };
    // One playback serves all rows, so every row sets each flag, the live name and the file anew.
    // Nothing may be left over from the row before.
    frmPlayBackControl &p = makePlayback(4, 2);
    desk().currentPlayback = 4;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        p.alteredPlayback = c.altered;
        p.iAmLivePlayback = c.live;
        if (c.fadingOut) {
            bool realFade = true;
            // The fade-out is started through the transport, because stopAndClearAfterFadeOut is a
            // state of the engine and not a field of the window. The other rows drop such a fade,
            // so their result does not depend on where the fading row stands in the table.
            transport::fadeOut(p.entry(), realFade, 0);
            ASSERT_TRUE(p.engine().stopAndClearAfterFadeOut());
        } else {
            p.engine().dropFadeOut();
        }
        p.livePlaybackName = QLatin1String(c.liveName);
        p.theSequenceFilename = *c.file ? sequencePath(QLatin1String(c.file)) : QString();
        EXPECT_EQ(Main::instance().returnSequenceNameForCurrentChaser(), QLatin1String(c.text));
    }
    desk().currentPlayback = 6; // no playback has the number
    EXPECT_EQ(Main::instance().returnSequenceNameForCurrentChaser(), QStringLiteral("Programmer - 6"));
}

TEST_F(PlaybackControlTest, PanelShowsTheCurrentPlaybacksPriorityAndBlackout)
{
    frmPlayBackControl &p = makePlayback(4, 2);
    desk().currentPlayback = 4;
    Main &panel = Main::instance();

    p.playbackPriority = 10;
    p.blackoutReleased = false;
    // Called for its side effect: while it works out the name, it also sets the priority and
    // blackout buttons of the panel. The returned text is not looked at here.
    panel.returnSequenceNameForCurrentChaser();
    EXPECT_TRUE(panel.cmdAllPlaybacks->isChecked());
    EXPECT_EQ(backColor(panel.cmdAllPlaybacks), rgbNumber(255, 0, 0));
    EXPECT_TRUE(panel.cmdBlackOut->isChecked());
    EXPECT_EQ(panel.cmdBlackOut->themeColor(), rgbNumber(0, 0, 0));

    // The opposite values on the same playback show that both buttons are also switched back.
    // Priority 5 unchecks the button that 10 had checked, and a released blackout turns the theme
    // colour from black to white.
    p.playbackPriority = 5;
    p.blackoutReleased = true;
    panel.returnSequenceNameForCurrentChaser();
    EXPECT_FALSE(panel.cmdAllPlaybacks->isChecked());
    EXPECT_FALSE(panel.cmdBlackOut->isChecked());
    EXPECT_EQ(panel.cmdBlackOut->themeColor(), rgbNumber(255, 255, 255));
}

// What the desk, the engine and the file read of a playback is its entry of the playback
// set, whichever way it was changed: the window's option clicked, the desk's commands, a
// clear.
TEST_F(PlaybackControlTest, TriggerPriorityAndBlackoutAreThePlaybacksEntryInTheSet)
{
    frmPlayBackControl &p = makePlayback(4, 2);
    // The pointer is kept for the whole test and read after each change. It has to be the address
    // of the window's own entry, as the assertion below demands; a copy would go on showing the
    // old values.
    const PlaybackSet::Entry *e = playbackSet().withNumber(4);
    ASSERT_EQ(e, &p.entry());
    EXPECT_EQ(e->triggerOption, 0) << "a new playback starts with Auto Trigger";
    EXPECT_EQ(e->priority, 5);

    p.show();
    // The click goes to the radio button itself and not to its handler, so the whole way from the
    // widget to the entry is covered.
    QTest::mouseClick(p.optMode[1], Qt::LeftButton, Qt::NoModifier, p.optMode[1]->rect().center());
    EXPECT_EQ(e->triggerOption, 1);
    // The option index and the trigger type are different numbers. Option 1 gives type 3 here, and
    // mode 0 gives type 3 as well in AutoTriggerOtherThanAudioSwitchesTheSequenceTimesOn.
    EXPECT_EQ(PlaybackSet::triggerType(p.entry()), 3);

    auto &manager = frmPlayBackManager::instance();
    // Mode 2 also raises applyBpmFadeTime, the flag that makes the next tempo count even if it
    // equals the one before. The change comes from the desk's side here, and the window's option
    // has to follow.
    manager.setChaseMode(4, 2, false);
    EXPECT_EQ(e->triggerOption, 2);
    EXPECT_TRUE(e->applyBpmFadeTime);
    EXPECT_TRUE(p.optMode[2]->isChecked()) << "the window shows the entry's trigger";
    manager.setPlaybackPriority(4, 8, false);
    EXPECT_EQ(e->priority, 8);
    EXPECT_EQ(p.playbackPriority, 8);

    // Clearing brings back the starting priority of 5, not the 8 set just before, and leaves the
    // blackout released.
    p.clearsequence();
    EXPECT_EQ(e->priority, 5);
    EXPECT_TRUE(e->blackoutReleased);
}

// ---- engine control ----

TEST_F(PlaybackControlTest, TimerStatusTogglesAndColoursBothPauseButtons)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    // The timer status is 0 for a stopped engine and -1 for a running one. A new playback is
    // stopped, so the first toggle starts it.
    ASSERT_EQ(p.engine().timerStatus(), 0);

    transport::toggleRun(p.entry());
    EXPECT_EQ(p.engine().timerStatus(), -1);
    // Grey stands for running and red for stopped. The window's pause button and the panel's have
    // to agree after each toggle.
    EXPECT_EQ(backColor(p.transport->cmdPause), rgbNumber(128, 128, 128));
    EXPECT_EQ(backColor(Main::instance().cmdPause), rgbNumber(128, 128, 128));

    transport::toggleRun(p.entry());
    EXPECT_EQ(p.engine().timerStatus(), 0);
    EXPECT_EQ(backColor(p.transport->cmdPause), rgbNumber(255, 0, 0));
    EXPECT_EQ(backColor(Main::instance().cmdPause), rgbNumber(255, 0, 0));
}

TEST_F(PlaybackControlTest, ManualCrossfadeActsOnlyOnAChangeAndCutsTheRestWhenItEnds)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    // The times 3 and 4 differ from the 1.0 that taking hold of the crossfader writes, so a write
    // shows up in them.
    p.engine().changeOption(&PlaybackOptions::fadeFromCurrentFadeUpTime, 3.0f);
    p.engine().changeOption(&PlaybackOptions::fadeFromCurrentFadeDownTime, 4.0f);

    playbacklevels::holdUnderCrossfader(p.entry(), false); // already off
    EXPECT_FALSE(p.engine().manualCrossfade());
    EXPECT_EQ(p.engine().fadeFromCurrentFadeUpTime(), 3.0f);
    EXPECT_FALSE(p.engine().counter(Transition::FadeUp).runOut);
    EXPECT_FALSE(p.engine().counter(Transition::FadeDown).runOut);

    // Switching on is a real change and sets both fades from the current output to 1.0. The fades
    // are not marked as run out at this point; that happens only on letting go.
    playbacklevels::holdUnderCrossfader(p.entry(), true);
    EXPECT_TRUE(p.engine().manualCrossfade());
    EXPECT_EQ(p.engine().fadeFromCurrentFadeUpTime(), 1.0f);
    EXPECT_EQ(p.engine().fadeFromCurrentFadeDownTime(), 1.0f);
    EXPECT_FALSE(p.engine().counter(Transition::FadeUp).runOut);

    // Set to 2.0 to catch a second switch-on: if the call below acted although nothing changed,
    // the time would be back at 1.0.
    p.engine().changeOption(&PlaybackOptions::fadeFromCurrentFadeUpTime, 2.0f);
    playbacklevels::holdUnderCrossfader(p.entry(), true); // no change
    EXPECT_EQ(p.engine().fadeFromCurrentFadeUpTime(), 2.0f);

    // Letting go marks both fades as run out, which cuts what is left of the transition. The same
    // call at the start of the test left both marks clear, as the hold was already off.
    playbacklevels::holdUnderCrossfader(p.entry(), false);
    EXPECT_FALSE(p.engine().manualCrossfade());
    EXPECT_TRUE(p.engine().counter(Transition::FadeUp).runOut);
    EXPECT_TRUE(p.engine().counter(Transition::FadeDown).runOut);
}

TEST_F(PlaybackControlTest, CrossfadePositionSetsBothFadeSlidersRoundingHalfToEven)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    // The ranges are chosen so that a quarter falls on a half in both sliders: 2.5 goes down to 2
    // and 7.5 goes up to 8. Rounding halves up would give 3 and 8, rounding them down 2 and 7, so
    // only the pair proves rounding to even.
    p.transport->pbFadeIn->setMinMax(0, 10);
    p.transport->pbFadeOut->setMinMax(0, 30);
    playbacklevels::crossfadeTo(p.entry(), 0.25f); // 2.5 and 7.5
    EXPECT_EQ(p.transport->pbFadeIn->Value(), 2);
    EXPECT_EQ(p.transport->pbFadeOut->Value(), 8);
    playbacklevels::crossfadeTo(p.entry(), 1.0f);
    EXPECT_EQ(p.transport->pbFadeIn->Value(), 10);
    EXPECT_EQ(p.transport->pbFadeOut->Value(), 30);
}

TEST_F(PlaybackControlTest, CurrentSequenceIsFreeWhileFadingOutToClear)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    p.theSequenceFilename = sequencePath(QStringLiteral("Show\\Intro.QSQ"));
    EXPECT_EQ(p.returnCurrentSequence(false), p.theSequenceFilename);
    bool realFade = true;
    // From here on the file name is still set but the playback counts as free. Without the flag
    // the answer is empty; with true it is the file name in spite of the fade.
    transport::fadeOut(p.entry(), realFade, 0);
    ASSERT_TRUE(p.engine().stopAndClearAfterFadeOut());
    EXPECT_EQ(p.returnCurrentSequence(false), QString());
    EXPECT_EQ(p.returnCurrentSequence(true), p.theSequenceFilename);
}

TEST_F(PlaybackControlTest, SequenceFadeTimesOnCopyTheStoredTimesIntoTheActiveOnes)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    // The loops run to the last table index and not to the step count, since the copy is expected
    // in the spare slots after the last step too.
    const int32_t upper = p.cuelist().upperStep();
    for (int32_t s = 0; s <= upper; ++s) {
        // Each slot gets its own stored values, for example 4.0 up and 13.0 down for step 3, while
        // the active times are 0.5 throughout. A copy from a wrong slot or from the wrong
        // direction would be seen.
        p.cuelist().setStoredFadeUpTime(s, 1.0f + float(s));
        p.cuelist().setStoredFadeDownTime(s, 10.0f + float(s));
        p.cuelist().setFadeDownTime(s, 0.5f);
        p.cuelist().setFadeUpTime(s, 0.5f);
    }

    // Goes through off first, so that switching on below starts from a known state of both the
    // engine option and the check box.
    p.setUseSequenceFadetime(false);
    EXPECT_FALSE(p.engine().useSequenceFadeTime());
    EXPECT_FALSE(p.transport->ckForceFadeTime->isChecked());

    p.setUseSequenceFadetime(true);
    EXPECT_TRUE(p.engine().useSequenceFadeTime());
    EXPECT_TRUE(p.transport->ckForceFadeTime->isChecked());
    EXPECT_EQ(p.cuelist().fadeUpTime(0), 0.5f) << "entry 0 is the fade from the current output";
    for (int32_t s = 1; s <= upper; ++s) {
        EXPECT_EQ(p.cuelist().fadeUpTime(s), 1.0f + float(s)) << s;
        EXPECT_EQ(p.cuelist().fadeDownTime(s), 10.0f + float(s)) << s;
    }
}

TEST_F(PlaybackControlTest, AutoTriggerOtherThanAudioSwitchesTheSequenceTimesOn)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    p.cuelist().setStoredFadeUpTime(2, 4.0f);
    // Both the engine's option and the check box are put to off, so each of them has to be
    // switched on by the mode change. The stored 4.0 of step 2 shows that the times are copied as
    // well.
    p.engine().changeOption(&PlaybackOptions::useSequenceFadeTime, false);
    p.transport->ckForceFadeTime->setChecked(false);

    setDeskChaseMode(p.entry(), 0, false);

    EXPECT_EQ(PlaybackSet::triggerType(p.entry()), 3);
    EXPECT_TRUE(p.engine().useSequenceFadeTime());
    EXPECT_TRUE(p.transport->ckForceFadeTime->isChecked());
    EXPECT_EQ(p.cuelist().fadeUpTime(2), 4.0f);
}

// ---- fade-time slider forwarders ----

TEST_F(PlaybackControlTest, FadeTimeSliderStepsStopShortOfBothEnds)
{
    struct Case {
        const char *name;
        int32_t before;
        bool increase;
        int32_t after;
    };
    // A step is 5 units. Raising works below 4990 and lowering works above 10, so 4989 goes to
    // 4994 and 11 goes to 6, while 4990 and 10 stay. The rows stand on either side of each limit.
    const Case cases[] = {
        {"increase at 4989", 4989, true, 4994},
        {"increase at 4990", 4990, true, 4990},
        {"decrease at 11", 11, false, 6},
        {"decrease at 10", 10, false, 10},
    };
    frmPlayBackControl &p = makePlayback(1, 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        p.transport->vsliderFadeTime->setValueTo(c.before);
        // Set after the slider has been placed, so that only the step under test can switch the
        // sequence times off.
        p.engine().changeOption(&PlaybackOptions::useSequenceFadeTime, true);
        if (c.increase)
            playbacklevels::raiseFadeTimeFader(p.entry());
        else
            playbacklevels::lowerFadeTimeFader(p.entry());
        EXPECT_EQ(p.transport->vsliderFadeTime->Value(), c.after);
        // The sequence's own times give way only when the slider moved.
        EXPECT_EQ(p.engine().useSequenceFadeTime(), c.after == c.before);
    }
}

// ---- step times, names and commands ----

TEST_F(PlaybackControlTest, PanelTimeBoxGoesToOneTimeOfEveryStepAndTheSlotAfterTheLast)
{
    // Couples the getter and setter of one time table as member pointers, so the loops below can
    // treat the seven tables alike. Comparing the getters is enough for equality, because each
    // table has a getter of its own.
    struct TimeTable {
        float (Cuelist::*get)(int32_t) const;
        void (Cuelist::*set)(int32_t, float);
        bool operator==(const TimeTable &o) const { return get == o.get; }
    };
    const TimeTable fadeUp {&Cuelist::fadeUpTime, &Cuelist::setFadeUpTime};
    const TimeTable storedFadeUp {&Cuelist::storedFadeUpTime, &Cuelist::setStoredFadeUpTime};
    const TimeTable fadeDown {&Cuelist::fadeDownTime, &Cuelist::setFadeDownTime};
    const TimeTable storedFadeDown {&Cuelist::storedFadeDownTime, &Cuelist::setStoredFadeDownTime};
    const TimeTable delayUp {&Cuelist::delayUpTime, &Cuelist::setDelayUpTime};
    const TimeTable delayDown {&Cuelist::delayDownTime, &Cuelist::setDelayDownTime};
    const TimeTable follow {&Cuelist::followTime, &Cuelist::setFollowTime};
    // Holds all seven tables, so that each case also checks the ones it must leave alone. A new
    // time table of the cuelist has to be added here to be covered.
    const std::vector<TimeTable> all
        = {fadeUp, storedFadeUp, fadeDown, storedFadeDown, delayUp, delayDown, follow};
    struct Case {
        int32_t index;
        std::vector<TimeTable> changed;
    };
    // Boxes 0 and 1 write both the active and the stored fade time, and boxes 2 to 4 write a
    // single table each. An index of 5 or more changes none of the seven.
    const Case cases[] = {
        {0, {fadeUp, storedFadeUp}},
        {1, {fadeDown, storedFadeDown}},
        {2, {delayUp}},
        {3, {delayDown}},
        {4, {follow}},
        {5, {}},
        {7, {}},
    };
    frmPlayBackControl &p = makePlayback(1, 3);
    Cuelist &cuelist = p.cuelist();
    Main &panel = Main::instance();
    // All boxes hold the same number, so the index decides only which tables are written.
    for (QLineEdit *box : panel.txtfadeTime)
        box->setText(QStringLiteral("2.5"));

    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        // Fills every slot of every table with 9.0 before each case, including those outside the
        // steps, so that leftovers of the case before cannot pass for a result.
        for (const TimeTable &t : all)
            for (int32_t s = 0; s <= cuelist.upperStep(); ++s)
                (cuelist.*t.set)(s, 9.0f);
        p.setAllFadeValues(c.index);
        for (const TimeTable &t : all) {
            const bool changes = std::find(c.changed.begin(), c.changed.end(), t) != c.changed.end();
            for (int32_t s = 0; s <= cuelist.upperStep(); ++s) {
                // With 3 steps the slots 1 to 4 are written. Slot 0, the fade from the current
                // output, and the slots from 5 upwards keep their 9.0.
                const bool inRange = s >= 1 && s <= cuelist.stepCount() + 1;
                EXPECT_EQ((cuelist.*t.get)(s), changes && inRange ? 2.5f : 9.0f) << "step " << s;
            }
        }
    }
}

TEST_F(PlaybackControlTest, PanelTimeBoxThatIsNoNumberFailsToTheCaller)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    Main::instance().txtfadeTime[0]->setText(QStringLiteral("fast"));
    // The text that is no number comes out of setAllFadeValues as an exception. This differs from
    // adjustChaserValuesInRealTime, which shows its error as a message, so a caller has to be
    // ready to catch it.
    EXPECT_THROW(p.setAllFadeValues(0), DeskError);
}

TEST_F(PlaybackControlTest, FadeTimesOfOneStepAreWrittenAndReadInTheirOrder)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    p.cuelist().setCurrentStep(2);
    int32_t step = 0;
    // The delay down comes before the delay up in the arguments, the reverse of the panel's time
    // boxes. Five different values make a swapped pair visible.
    p.setMyFadeTimes(step, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f);
    EXPECT_EQ(step, 2) << "step 0 stands for the current step and is written back";
    EXPECT_EQ(p.cuelist().fadeUpTime(2), 1.0f);
    EXPECT_EQ(p.cuelist().fadeDownTime(2), 2.0f);
    EXPECT_EQ(p.cuelist().delayDownTime(2), 3.0f);
    EXPECT_EQ(p.cuelist().delayUpTime(2), 4.0f);
    EXPECT_EQ(p.cuelist().followTime(2), 5.0f);
    EXPECT_EQ(p.cuelist().storedFadeUpTime(2), 0.0f) << "the stored times stay";
    EXPECT_EQ(p.cuelist().storedFadeDownTime(2), 0.0f);

    float up = 0, down = 0, delayDown = 0, delayUp = 0, follow = 0;
    p.giveMeFadeTimes(2, up, down, delayDown, delayUp, follow);
    EXPECT_EQ(std::vector<float>({up, down, delayDown, delayUp, follow}),
        std::vector<float>({1.0f, 2.0f, 3.0f, 4.0f, 5.0f}));

    // Writing and reading treat step 0 differently: a write goes to the current step, whereas a
    // read takes entry 0 as it is. The 7.0 in entry 0 against the 1.0 of step 2 tells them apart.
    p.cuelist().setFadeUpTime(0, 7.0f);
    p.giveMeFadeTimes(0, up, down, delayDown, delayUp, follow);
    EXPECT_EQ(up, 7.0f) << "reading step 0 reads entry 0, not the current step";

    EXPECT_THROW(p.giveMeFadeTimes(-1, up, down, delayDown, delayUp, follow), RangeError);
    // One past the last table index is the first step that fails. It needs a variable, because the
    // step is also written back through this argument.
    int32_t beyond = p.cuelist().upperStep() + 1;
    EXPECT_THROW(p.setMyFadeTimes(beyond, 1, 1, 1, 1, 1), RangeError);
}

TEST_F(PlaybackControlTest, SceneNamesBeyondTheStepCountAreNeitherStoredNorRead)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    p.cuelist().setCurrentStep(2);
    int32_t step = 0;
    playbackentry::setSceneName(p.entry(), step, QStringLiteral("Intro"));
    EXPECT_EQ(step, 2);
    EXPECT_EQ(p.cuelist().sceneName(2), QStringLiteral("Intro"));

    // Step 3 is the last of the three and still takes a name, so the limit is the step count
    // itself.
    step = 3;
    playbackentry::setSceneName(p.entry(), step, QStringLiteral("End"));
    EXPECT_EQ(playbackentry::sceneName(p.entry(), 3), QStringLiteral("End"));

    step = 4;
    playbackentry::setSceneName(p.entry(), step, QStringLiteral("Beyond"));
    EXPECT_EQ(p.cuelist().sceneName(4), QString());
    // Written straight into the cuelist, whose table does have a slot 4. This shows that reading
    // checks the step count by itself and does not merely find an empty slot.
    p.cuelist().setSceneName(4, QStringLiteral("left over"));
    EXPECT_EQ(playbackentry::sceneName(p.entry(), 4), QString());
}

TEST_F(PlaybackControlTest, StepCommandGoesToAGridRowOrTheCurrentStep)
{
    frmPlayBackControl &p = makePlayback(5, 3);
    p.msfgSequenceDetail->setRowCount(4); // the header row and three steps
    p.cuelist().setCurrentStep(2);
    struct Case {
        int32_t step;
        int32_t storedOn; // -1: nothing stored
    };
    // The limit comes from the grid's row count, which is 4 here: 3 and 4 are stored and 5 is
    // dropped. Step 0 stands for the current step, so its command lands on step 2.
    for (const Case &c : {Case {3, 3}, Case {4, 4}, Case {5, -1}, Case {0, 2}}) {
        SCOPED_TRACE(c.step);
        for (int32_t s = 0; s <= p.cuelist().upperStep(); ++s)
            p.cuelist().setCommand(s, QString());
        // Moved away from 5 before each call, so that the switch to this playback has to happen
        // anew, even in the case where nothing is stored.
        desk().currentPlayback = 1;
        playbackentry::setStepCommand(p.entry(), QStringLiteral("4,3,0,jump"), c.step);
        for (int32_t s = 0; s <= p.cuelist().upperStep(); ++s)
            EXPECT_EQ(p.cuelist().command(s), s == c.storedOn ? QStringLiteral("4,3,0,jump") : QString())
                << s;
        EXPECT_EQ(desk().currentPlayback, 5) << "the playback becomes current in every case";
    }
    // The last case put its command on step 2 and cleared the others, so step 4 has none and the
    // answer is an empty text.
    p.cuelist().setCurrentStep(4);
    EXPECT_EQ(playbackentry::currentCommand(p.entry()), QStringLiteral(""));
    p.cuelist().setCommand(4, QStringLiteral("0,,,"));
    EXPECT_EQ(playbackentry::currentCommand(p.entry()), QStringLiteral("0,,,"));
}

TEST_F(PlaybackControlTest, CurrentStepAnswersItsWaitForGoAndLevels)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    patchChannels(1, 2);
    // Only channel 1 belongs to the playback. Channel 2 is patched and has level 90 in the step as
    // well, yet its answer is -1 because it is not owned.
    own(p, 1, 1);
    setLevels(p, 2, {{1, 140}, {2, 90}});
    p.cuelist().setCurrentStep(2);
    EXPECT_FALSE(playbackentry::currentWaitsForGo(p.entry()));
    p.cuelist().setWaitForGo(2, true);
    EXPECT_TRUE(playbackentry::currentWaitsForGo(p.entry()));
    EXPECT_EQ(transport::currentStepLevel(p.entry(), 1), 140);
    EXPECT_EQ(transport::currentStepLevel(p.entry(), 2), -1) << "not in the sequence";
    // DMX has 512 channels, so 513 is the first number outside the range.
    EXPECT_THROW(transport::currentStepLevel(p.entry(), 513), RangeError);
}

TEST_F(PlaybackControlTest, MaxSequenceStepsSizesTheTablesFiveBeyond)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    playbackentry::setStepCount(p.entry(), 7);
    // The step count is 7 and the last table index 7 + 5 = 12. The spare slots are what lets loops
    // write to the slot after the last step.
    EXPECT_EQ(p.cuelist().stepCount(), 7);
    EXPECT_EQ(p.cuelist().upperStep(), 12);
}

// ---- live edits of one channel ----

TEST_F(PlaybackControlTest, MovementNudgeMovesEveryStepOnlyWhileRunning)
{
    struct Case {
        const char *name;
        int16_t timerStatus;
        int32_t increment;
        int32_t step1, step2;
        float running;
    };
    // The levels 10 and 200 are clamped to 0 to 255: down by 20 gives 0 and 180, up by 100 gives
    // 110 and 255. While running, the running level takes the new value of the current step 2.
    // When stopped, the steps and the running level stay as they are.
    const Case cases[] = {
        {"running, down", -1, -20, 0, 180, 180.0f},
        {"running, up", -1, 100, 110, 255, 255.0f},
        {"stopped", 0, -20, 10, 200, 33.0f},
    };
    int32_t number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a playback of its own, so the levels, counters and the altered mark start
        // fresh.
        frmPlayBackControl &p = makePlayback(++number, 2);
        patchChannels(10, 10, QStringLiteral("pan"));
        own(p, 10, 10);
        setLevels(p, 1, {{10, 10}});
        setLevels(p, 2, {{10, 200}});
        p.cuelist().setCurrentStep(2);
        // The 33 is neither of the two step levels, so it shows whether the running level was
        // replaced.
        p.engine().takeLevel(10, 33.0f);
        p.theSequenceFilename = sequencePath(QStringLiteral("Show\\Sweep.QSQ"));
        // One fade is given a count and the other a run-out mark. The nudge has to reset both, and
        // it does so for the stopped playback too.
        p.engine().holdCountAt(Transition::FadeUp, 7);
        p.engine().markRunOut(Transition::FadeDown);
        p.engine().run(c.timerStatus != 0);

        playbacklevels::moveChannel(p.entry(), 10, c.increment);

        EXPECT_EQ(p.cuelist().level(10, 1), c.step1);
        EXPECT_EQ(p.cuelist().level(10, 2), c.step2);
        EXPECT_EQ(p.engine().runningLevel(10), c.running);
        EXPECT_EQ(p.engine().counter(Transition::FadeUp).count, 0);
        EXPECT_FALSE(p.engine().counter(Transition::FadeDown).runOut);
        // Marked as altered in all three cases, also when stopped and no level has moved. The live
        // name becomes the base name of the file.
        EXPECT_TRUE(p.alteredPlayback);
        EXPECT_EQ(p.livePlaybackName, QStringLiteral("Sweep"));
    }
}

TEST_F(PlaybackControlTest, MovementNudgeWithoutAFileDoesNotMarkTheCuelistAltered)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    p.engine().resume();
    // The engine runs, but there is no file to have been altered and no name to take from it, so
    // both the mark and the live name stay empty.
    playbacklevels::moveChannel(p.entry(), 10, 5);
    EXPECT_FALSE(p.alteredPlayback);
    EXPECT_EQ(p.livePlaybackName, QString());
}

TEST_F(PlaybackControlTest, HandEditCopiesTheOutputIntoTheCuelistByOwnerAndEngineState)
{
    struct Case {
        const char *name;
        int16_t timerStatus;
        int16_t owner;
        bool recordPlusLast;
        bool stepsWritten;
        float running;
        bool altered;
    };
    // The owner numbers rely on the order of the rows, since the playbacks are numbered 1 to 5 in
    // turn: owners 3, 4 and 5 are the playback itself and 9 is a foreign one. A row put in between
    // would need the owners after it renumbered.
    const Case cases[] = {
        {"running, owned by another playback", -1, 9, false, false, 5.0f, true},
        {"running, owned by nobody", -1, 0, false, true, 77.0f, true},
        {"running, owned by this playback", -1, 3, false, true, 77.0f, true},
        {"stopped", 0, 4, false, false, 77.0f, true},
        {"recording plus last", -1, 5, true, false, 5.0f, false},
    };
    int32_t number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmPlayBackControl &p = makePlayback(++number, 3);
        patchChannels(20, 20);
        setLevels(p, 1, {{20, 10}});
        setLevels(p, 2, {{20, 20}});
        setLevels(p, 3, {{20, 30}});
        // Three separate sources are set up: the running level 5, the output 77 and step levels of
        // 10, 20 and 30. The result shows which of them was taken or kept.
        p.engine().takeLevel(20, 5.0f);
        desk().channelOwnerPlayback[20] = c.owner;
        desk().dmxLevels[20] = 77;
        p.engine().run(c.timerStatus != 0);
        p.recordPlusLast = c.recordPlusLast;
        p.theSequenceFilename = sequencePath(QStringLiteral("Show\\Intro.QSQ"));

        // The 200 must not turn up anywhere. While running, a foreign channel changes neither the
        // steps nor the running level, though the playback is still marked as altered. A stopped
        // playback takes 77 as its running level only, and recording plus last changes nothing at
        // all.
        p.adjustChaserValuesInRealTime(20, 200); // the level is taken from the output

        for (int32_t s = 1; s <= 3; ++s)
            EXPECT_EQ(p.cuelist().level(20, s), c.stepsWritten ? 77 : 10 * s) << s;
        EXPECT_EQ(p.engine().runningLevel(20), c.running);
        EXPECT_EQ(p.alteredPlayback, c.altered);
    }
}

TEST_F(PlaybackControlTest, HandEditOfAChannelOutsideTheTablesIsReported)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    p.engine().resume();
    dialogs().ok();
    p.adjustChaserValuesInRealTime(513, 0);
    // The error is caught inside and shown as a message. The text names AdjustAllValues and not
    // the method that was called, and it is compared as a whole.
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {"Error in AdjustAllValues:Subscript out of range"});
}

TEST_F(PlaybackControlTest, LoneChannelsOfThisPlaybackAreGivenBack)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    patchChannels(1, 4);
    desk().setChannelAttribute(2, QStringLiteral("none"));
    // Channels 1 to 3 belong to the playback and 4 to another one. Channel 2 is owned too, but its
    // attribute "none" makes it count as free, so only 1 and 3 lose the lone mark.
    own(p, 1, 3);
    desk().channelOwnerPlayback[4] = 2;
    for (int32_t c = 1; c <= 4; ++c)
        desk().loneChannel[c] = true;

    transport::releaseLoneChannels(p.entry());

    EXPECT_FALSE(desk().loneChannel[1]);
    EXPECT_TRUE(desk().loneChannel[2]) << "a free channel";
    EXPECT_FALSE(desk().loneChannel[3]);
    EXPECT_TRUE(desk().loneChannel[4]) << "another playback's";
}

// ---- preset events ----

TEST_F(PlaybackControlTest, PresetEventReplacesItsMatchesByEngineState)
{
    struct Case {
        const char *name;
        bool running;
        bool justDelete;
        std::vector<int32_t> colourSteps; // "Color" events on fixtures "1,2," afterwards
    };
    // Running, the matches on steps 2 and 5 both go and the new event is moved to step 1, which
    // leaves {1}. Stopped, only the match on step 2 goes and the new one is appended, which leaves
    // {5, 2}. With delete only, the same matches go and nothing is added.
    const Case cases[] = {
        {"running: every step, the new one on step 1", true, false, {1}},
        {"stopped: the same step only", false, false, {5, 2}},
        {"running, delete only", true, true, {}},
        {"stopped, delete only", false, true, {5}},
    };
    int32_t number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmPlayBackControl &p = makePlayback(++number, 6);
        desk().currentPlayback = number;
        p.engine().run(c.running);
        EventCollection &events = *playbackentry::presets(p.entry()).myEventCollection;
        // Two events match type and fixtures. The other three differ in one point each, namely the
        // fixture list, the type, or just the case of the type, and they must survive in every
        // case.
        events = {event("Color", "1,2,", 2), event("Color", "1,2,", 5), event("Color", "3,", 2),
            event("Gobo", "1,2,", 2), event("color", "1,2,", 2)};
        auto incoming = event("Color", "1,2,", 2);
        incoming->justDelete = c.justDelete;

        playbackentry::takePresetEvent(p.entry(), incoming);

        std::vector<int32_t> colourSteps;
        int32_t others = 0;
        for (const auto &e : events) {
            if (e->eventType == QLatin1String("Color") && e->eventFixtureNumbers == QLatin1String("1,2,"))
                colourSteps.push_back(e->eventStepNumber);
            else
                ++others;
        }
        EXPECT_EQ(colourSteps, c.colourSteps);
        EXPECT_EQ(others, 3) << "other fixtures, other presets and other spellings stay";
        if (!c.justDelete) {
            // The collection takes the object that was passed in and puts it last. In the running
            // case its step number is therefore changed in place from 2 to 1, which a caller who
            // keeps the event will see.
            EXPECT_EQ(events.back(), incoming);
            // The panel refers to the same collection and not to a copy, so later changes to the
            // playback's events are changes to the panel's as well.
            EXPECT_EQ(Main::instance().eventCollection, playbackentry::presets(p.entry()).myEventCollection);
        }
    }
}

TEST_F(PlaybackControlTest, PresetEventNeedsAFixture)
{
    struct Case {
        const char *fixtures;
        bool added;
    };
    int32_t number = 0;
    // An empty list and the bare text "0" mean no fixture. The check is on the text as a whole, so
    // "0," is accepted.
    for (const Case &c : {Case {"0", false}, Case {"", false}, Case {"7", true}, Case {"0,", true}}) {
        SCOPED_TRACE(c.fixtures);
        frmPlayBackControl &p = makePlayback(++number, 6);
        desk().currentPlayback = number;
        playbackentry::takePresetEvent(p.entry(), event("Color", QLatin1String(c.fixtures), 2));
        EXPECT_EQ(playbackentry::presets(p.entry()).myEventCollection->size(), c.added ? 1u : 0u);
    }
}

// ---- shortcut buttons and sound-to-matrix ----

TEST_F(PlaybackControlTest, RunningSequenceIsMarkedOnTheFirstShortcutThatNamesIt)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    // One button for another sequence and then two for the same one, so that the test can tell the
    // first match from a later one.
    for (const char *tip : {"Show\\Other.QSQ", "Show\\Intro.QSQ", "Show\\Intro.QSQ"}) {
        auto *b = new QPushButton(p.frmShorstcuts);
        b->setToolTip(QLatin1String(tip));
        p.shortcutButtons.push_back(b);
    }
    p.theSequenceFilename = sequencePath(QStringLiteral("Show\\Intro.QSQ"));
    const std::vector<int32_t> stopped(3, rgbNumber(255, 128, 0));
    // Starts at index 1 because the list already holds an entry before the test adds its three.
    // Those stand at 1 to 3, which is why three colours are expected.
    auto colours = [&p] {
        std::vector<int32_t> v;
        for (size_t i = 1; i < p.shortcutButtons.size(); ++i)
            v.push_back(backColor(p.shortcutButtons[i]));
        return v;
    };

    p.checkActivePlaybacks(QStringLiteral("Show\\Intro.QSQ"));
    EXPECT_EQ(colours(), stopped) << "loaded but not running";

    p.engine().resume();
    p.checkActivePlaybacks(QStringLiteral("Show\\Intro.QSQ"));
    // Only the middle button turns blue. The third names the same sequence but keeps the stopped
    // colour, because the search ends with the first match.
    EXPECT_EQ(colours(),
        std::vector<int32_t>({rgbNumber(255, 128, 0), rgbNumber(0, 0, 255), rgbNumber(255, 128, 0)}));

    p.checkActivePlaybacks(QStringLiteral("Show\\Other.QSQ"));
    EXPECT_EQ(colours(), stopped) << "another sequence than the running one";
}

TEST_F(PlaybackControlTest, AudioMatrixStartsWithItsSettingsAndTakesTheAudio)
{
    frmPlayBackControl &p = makePlayback(6, 2);
    EXPECT_FALSE(p.returnAudioToMatrixStatus());

    playbackentry::startSoundToMatrix(p.entry(), QStringLiteral("Wall"), 255, 65280, 14);

    // Held as a reference, so the second start below is seen through the same object.
    const clsSoundToMatrix &m = p.soundToMatrix();
    EXPECT_TRUE(p.returnAudioToMatrixStatus());
    EXPECT_EQ(m.myMatixName(), QStringLiteral("Wall"));
    EXPECT_EQ(m.frontColor(), 255);
    EXPECT_EQ(m.BackColor(), 65280);
    EXPECT_EQ(m.mode(), 14);
    EXPECT_EQ(m.myPlayback(), 6);
    EXPECT_TRUE(BeatDetect::instance().listening()) << "the effect starts the sound input";
    EXPECT_EQ(fakeAudio().opened.size(), 1u);
    // A further step reconfigures the running effect; "Random Frequency" keeps the front
    // colour it had, since it picks its own.
    playbackentry::startSoundToMatrix(p.entry(), QStringLiteral("Wall"), 0xFF00, 65280, 12);
    EXPECT_EQ(fakeAudio().opened.size(), 1u) << "a running input is not started again";
    EXPECT_EQ(m.mode(), 12);
    // The second start passed 0xFF00 as the front colour, yet the 255 of the first is still there,
    // while the mode has changed from 14 to 12.
    EXPECT_EQ(m.frontColor(), 255);

    // No fixture carries "Wall": the blocks draw nothing.
    desk().dmxLevels.fill(9);
    // The output was filled with 9 beforehand, so anything drawn would show on channel 1. With no
    // fixture in the matrix its width is 0 and the block has to pass without an error.
    p.recieveAudioData(std::vector<float>(1025, 5000.0f));
    EXPECT_EQ(m.engine().width(), 0);
    EXPECT_EQ(desk().dmxLevels[1], 9);
}

} // namespace
} // namespace quill::test

namespace quill::test {
namespace {

// Uses the fixture as it is. Here the activation comes from the MDI area, whereas
// PlaybackControlTest calls Form_Activate directly.
class PlaybackActivationTest : public PlaybackFixture { };

TEST_F(PlaybackActivationTest, TheWindowTheOperatorActivatesBecomesTheCurrentPlayback)
{
    frmPlayBackControl &p1 = makePlayback(1, 2);
    frmPlayBackControl &p2 = makePlayback(2, 2);
    auto &manager = frmPlayBackManager::instance();
    manager.show();
    p1.show();
    p2.show();
    // Goes through QMdiArea, so the test depends on the window reacting to Qt's activation of its
    // sub-window. The switch back to p1 below shows that a window made current earlier can become
    // so again.
    manager.workspace()->setActiveSubWindow(&p2);
    EXPECT_EQ(desk().currentPlayback, 2);
    manager.workspace()->setActiveSubWindow(&p1);
    EXPECT_EQ(desk().currentPlayback, 1);
    EXPECT_EQ(backColor(&p1), rgbNumber(192, 64, 0));
}

} // namespace
} // namespace quill::test
