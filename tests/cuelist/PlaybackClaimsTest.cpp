// Channel claiming by priority: the claims a sequence load makes per step level and per
// mask byte, the priority-10 takeover of whole fixtures, and the two refresh methods.
#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/SequenceFile.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>

namespace quill::test {
namespace {

// Builds a one-universe file with a single step, in which all 512 levels and all 512 mask bytes
// are 0, so a test sets just the bytes it is about. Both arrays start at index 0 while channels
// start at 1: channel ch sits at index ch - 1.
SequenceFile oneStepSequence()
{
    SequenceFile f;
    f.universeCount = 1;
    f.useSequenceFadeTime = true;
    f.homePlayback = QStringLiteral("0");
    f.ownedChannels = QByteArray(512, '\0');
    f.fadeFromCurrentFadeDownText = QStringLiteral("0");
    f.triggerText = QStringLiteral("1");
    SequenceStep s;
    s.levels = QByteArray(512, '\0');
    s.stepTime = 1.0f;
    f.steps.push_back(s);
    return f;
}

class PlaybackClaimsTest : public PlaybackFixture {
protected:
    // Channels 1 to 200 cover every channel number the tests below use. A test that needs another
    // attribute patches its channels again after this.
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        patchChannels(1, 200);
    }
    // Returns the path to hand to a load. Writing the same name a second time gives the same path,
    // which the last test relies on to change a file under a playback that has already loaded it.
    // A failed write is reported, but the test runs on.
    QString write(const QString &name, const SequenceFile &f)
    {
        const QString path = programPath(QStringLiteral("Sequences/Gig/") + name + QStringLiteral(".QSQ"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(writeSequenceFile(path, f));
        return path;
    }
    frmPlayBackControl &playbackWithPriority(int32_t number, int32_t priority)
    {
        frmPlayBackControl &p = makePlayback(number, 1);
        p.setPriority(priority);
        return p;
    }
};

TEST_F(PlaybackClaimsTest, AStepLevelIsStoredAndTakenByPriority)
{
    // The enumerators index the owners array below, so the two must keep the same order: Higher is
    // 2 and picks playback 2, NoWindow is 5 and picks 40.
    enum Owner { Free, Lower, Higher, Equal, Itself, NoWindow };
    struct Case {
        const char *name;
        Owner owner;
        int level;
        const char *attribute;
        bool spotlight, blackoutFlag, lone;
        bool taken;
        int stored; // -1: the level kept from before (77)
    };
    // Row i is tried on channel i + 1, all 13 in a single load. Being taken and being stored are
    // separate results: a 0 on a higher playback's channel is stored without a claim, while a
    // refused level of 100 leaves even the stored value alone.
    const std::vector<Case> cases = {
        {"a free channel", Free, 100, "dimmer", false, false, false, true, 100},
        {"owned by a lower priority", Lower, 100, "dimmer", false, false, false, true, 100},
        {"owned by a higher priority", Higher, 100, "dimmer", false, false, false, false, -1},
        {"owned by an equal priority: the latest wins", Equal, 100, "dimmer", false, false, false, true, 100},
        {"owned by a number no window has", NoWindow, 100, "dimmer", false, false, false, true, 100},
        {"a stand-alone channel", Free, 100, "dimmer", true, false, false, false, -1},
        {"dark only through a playback blackout", Free, 100, "dimmer", true, true, false, true, 100},
        {"level 0 of a higher playback's channel: stored, not taken", Higher, 0, "dimmer", false, false,
            false, false, 0},
        {"level 0 of a free channel: stored, not taken", Free, 0, "dimmer", false, false, false, false, 0},
        {"level 0 of its own channel: taken again", Itself, 0, "dimmer", false, false, false, true, 0},
        {"an unpatched channel", Free, 100, "none", false, false, false, false, -1},
        {"a hand-held channel taken with a level", Free, 100, "dimmer", false, false, true, true, 100},
        {"a hand-held channel of its own at 0 stays hand-held", Itself, 0, "dimmer", false, false, true, true,
            0},
    };
    // The loader has priority 5, so playbacks 1, 2 and 3 stand below, above and level with it. No
    // playback 40 is made.
    playbackWithPriority(1, 3);
    playbackWithPriority(2, 7);
    playbackWithPriority(3, 5);
    frmPlayBackControl &loader = playbackWithPriority(4, 5);
    const int16_t owners[] = {0, 1, 2, 3, 4, 40};

    SequenceFile f = oneStepSequence();
    DeskState &d = desk();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        const auto ch = int32_t(i + 1);
        f.steps[0].levels[ch - 1] = static_cast<char>(c.level);
        d.setChannelAttribute(ch, QString::fromLatin1(c.attribute));
        d.channelOwnerPlayback[ch] = owners[c.owner];
        d.spotlightChannel[ch] = c.spotlight;
        d.playbackBlackoutFlag[ch] = c.blackoutFlag;
        d.loneChannel[ch] = c.lone;
        // The 77 has to be in place before the load. It differs from every level in the table, so
        // a level that was not written can be told from a stored 0.
        loader.cuelist().setLevel(ch, 1, 77);
    }
    loader.loadSeqenceIntoMemory(write(QStringLiteral("Claims"), f), 0);

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        const auto ch = int32_t(i + 1);
        EXPECT_EQ(d.channelOwnerPlayback[ch], c.taken ? 4 : owners[c.owner]);
        // For the row where the loader already owns the channel, the owner is 4 either way; this
        // check is the one that shows the claim was made.
        EXPECT_EQ(loader.cuelist().inSequence(ch), c.taken);
        EXPECT_EQ(loader.cuelist().level(ch, 1), c.stored == -1 ? 77 : c.stored);
        // The hand-held flag falls only when the channel is taken with a level above 0: the row
        // with 100 loses it, the row with 0 is taken and keeps it.
        EXPECT_EQ(d.loneChannel[ch], c.lone && !(c.taken && c.level != 0));
    }
}

TEST_F(PlaybackClaimsTest, AMaskByteTakesTheChannelByPriorityAlone)
{
    struct Case {
        const char *name;
        int16_t owner;
        const char *attribute;
        bool spotlight;
        bool taken;
    };
    // The last two rows differ from the step-level test above: there a stand-alone or unpatched
    // channel refuses a level of 100, here the mask byte takes both. The step's own levels stay 0
    // on these channels, and a 0 does not claim a free channel, so the claim comes from the mask.
    const Case cases[] = {
        {"a free channel", 0, "dimmer", false, true},
        {"owned by a lower priority", 1, "dimmer", false, true},
        {"owned by a higher priority", 2, "dimmer", false, false},
        {"a stand-alone channel", 0, "dimmer", true, true},
        {"an unpatched channel", 0, "none", false, true},
    };
    playbackWithPriority(1, 3);
    playbackWithPriority(2, 7);
    frmPlayBackControl &loader = playbackWithPriority(4, 5);
    SequenceFile f = oneStepSequence();
    DeskState &d = desk();
    // The 5 is the number of rows above and has to grow with them, here and in the checking loop.
    // The rows use channels 50 to 54.
    for (int i = 0; i < 5; ++i) {
        const int ch = 50 + i;
        f.ownedChannels[ch - 1] = static_cast<char>(255);
        d.channelOwnerPlayback[ch] = cases[i].owner;
        d.setChannelAttribute(ch, QString::fromLatin1(cases[i].attribute));
        d.spotlightChannel[ch] = cases[i].spotlight;
        d.dmxLevels[ch] = 33;
    }
    loader.loadSeqenceIntoMemory(write(QStringLiteral("Mask"), f), 0);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].name);
        const int ch = 50 + i;
        EXPECT_EQ(d.channelOwnerPlayback[ch], cases[i].taken ? 4 : cases[i].owner);
        EXPECT_EQ(loader.cuelist().inSequence(ch), cases[i].taken);
        EXPECT_EQ(d.dmxLevels[ch], 33) << "a mask writes no level";
    }
}

TEST_F(PlaybackClaimsTest, TheLatestLoadAtEqualPriorityWinsAndALowerOneStoresNothing)
{
    SequenceFile f = oneStepSequence();
    // Index 9 is channel 10, the one channel all three playbacks compete for with the same file.
    f.steps[0].levels[9] = static_cast<char>(120);
    const QString path = write(QStringLiteral("Shared"), f);
    frmPlayBackControl &first = playbackWithPriority(1, 5);
    frmPlayBackControl &second = playbackWithPriority(2, 5);
    frmPlayBackControl &low = playbackWithPriority(3, 4);
    first.loadSeqenceIntoMemory(path, 0);
    EXPECT_EQ(desk().channelOwnerPlayback[10], 1);
    second.loadSeqenceIntoMemory(path, 0);
    EXPECT_EQ(desk().channelOwnerPlayback[10], 2);
    EXPECT_EQ(second.cuelist().level(10, 1), 120);
    // A 5 is put in first because the file holds 120: if the refused load stored its level anyway,
    // the check below would read 120.
    low.cuelist().setLevel(10, 1, 5);
    low.loadSeqenceIntoMemory(path, 0);
    EXPECT_EQ(desk().channelOwnerPlayback[10], 2);
    EXPECT_EQ(low.cuelist().level(10, 1), 5);
    EXPECT_FALSE(low.cuelist().inSequence(10));
}

TEST_F(PlaybackClaimsTest, APriorityTenPlaybackTakesFixturesItOwnsMoreThanAThirdOf)
{
    struct Fixture {
        const char *name;
        int16_t slot;
        int16_t start;
        int channels; // of the profile
        int owned; // channels of it the playback owns, from its start
        bool takenAtTen;
    };
    // The rows place the limit between 35 % and 40 %: 7 of 20 is not enough, while 4 of 10 and 8
    // of 20 are. The channel ranges do not overlap, so one takeover call can be checked for all
    // six fixtures.
    const Fixture fixtures[] = {
        {"10 channels, 4 owned", 1, 101, 10, 4, true},
        {"10 channels, 3 owned", 1, 111, 10, 3, false},
        {"20 channels, 7 owned (35 %)", 2, 121, 20, 7, false},
        {"20 channels, 8 owned", 2, 141, 20, 8, true},
        {"no profile", 0, 161, 0, 5, false},
        {"a profile without channels", 3, 171, 0, 5, false},
    };
    DeskState &d = desk();
    d.setProfileSlotCount(3);
    d.profile(1).ChannelsUsed = 10;
    d.profile(2).ChannelsUsed = 20;
    d.profile(3).ChannelsUsed = 0;
    d.fixtureCount = 6;
    for (int i = 0; i < 6; ++i) {
        d.fixtureProfileSlot[i + 1] = fixtures[i].slot;
        d.fixtureStartChannel[i + 1] = fixtures[i].start;
    }
    // The same fixtures run at 9 and at 10, to show that the share owned counts for nothing below
    // priority 10.
    for (const int priority : {9, 10}) {
        SCOPED_TRACE(priority);
        frmPlayBackControl &p = playbackWithPriority(5, priority);
        // Each pass starts from the same state: playback 2 owns the whole range and nothing is in
        // the sequence. The owned channels are then given to playback 5 on top of this, so the
        // order of the two loops matters.
        for (int32_t c = 101; c <= 180; ++c) {
            d.channelOwnerPlayback[c] = 2;
            p.cuelist().setInSequence(c, false);
        }
        for (const Fixture &f : fixtures)
            for (int k = 0; k < f.owned; ++k)
                d.channelOwnerPlayback[f.start + k] = 5;
        PlaybackSet::takeOverHighPriorityChannels(p.entry());
        for (const Fixture &f : fixtures) {
            SCOPED_TRACE(f.name);
            const bool taken = priority == 10 && f.takenAtTen;
            // A fixture with no profile, or with one of 0 channels, would have nothing to check by
            // its profile alone; max(0, 5) still covers the 5 channels given to the playback.
            const int width = std::max(f.channels, f.owned);
            for (int k = 0; k < width; ++k) {
                // For the first fixture at priority 10, channels 105 to 110 go from 2 to 5. When
                // it is not taken, just the channels owned beforehand read 5.
                const int16_t expected = taken || k < f.owned ? 5 : 2;
                EXPECT_EQ(d.channelOwnerPlayback[f.start + k], expected) << "channel " << f.start + k;
                EXPECT_FALSE(p.cuelist().inSequence(f.start + k)) << "only the owner changes";
            }
        }
    }
}

TEST_F(PlaybackClaimsTest, TheNewRefreshTakesEveryLitChannelOfALiveCuelist)
{
    DeskState &d = desk();
    playbackWithPriority(1, 10);
    frmPlayBackControl &p = makePlayback(2, 3);
    p.setPriority(1);
    p.iAmLivePlayback = true;
    // The current step is 2, yet the levels that claim channels 10 and 11 are in steps 1 and 3, so
    // the refresh has to look beyond the current step.
    p.cuelist().setCurrentStep(2);
    patchChannels(20, 22, QStringLiteral("gobo"), false, false);
    setLevels(p, 1, {{10, 50}}); // a higher playback's channel: taken all the same
    setLevels(p, 3, {{11, 1}, {12, 200}}); // 12 is stand-alone
    setLevels(p, 2, {{20, 99}}); // not a fade channel, in the current step
    d.channelOwnerPlayback[10] = 1;
    d.spotlightChannel[12] = true;
    d.loneChannel[10] = true;
    // The step holds 99 and the engine 99.5, so the 100 expected on the output shows that the
    // engine's value is the one written.
    p.engine().takeLevel(20, 99.5f);
    p.engine().takeLevel(21, 4.0f); // lit in the engine only, and free
    p.engine().takeLevel(22, 4.0f);
    // Channel 10 also belongs to playback 1 but has a level in a step, and is taken. A level held
    // in the engine alone does not win a channel from another owner.
    d.channelOwnerPlayback[22] = 1; // lit in the engine only, owned by another: left
    d.dmxLevels[22] = 7;

    p.refreshPlaybackChannels();
    EXPECT_EQ(d.channelOwnerPlayback[10], 2);
    EXPECT_FALSE(d.loneChannel[10]);
    EXPECT_EQ(d.channelOwnerPlayback[11], 2);
    EXPECT_EQ(d.channelOwnerPlayback[12], 0);
    EXPECT_EQ(d.channelOwnerPlayback[20], 2);
    EXPECT_EQ(d.dmxLevels[20], 100) << "99.5 rounds half to even";
    EXPECT_EQ(d.channelOwnerPlayback[21], 2);
    EXPECT_EQ(d.channelOwnerPlayback[22], 1);
    EXPECT_EQ(d.dmxLevels[22], 7);
    EXPECT_TRUE(p.cuelist().inSequence(11));
    EXPECT_EQ(d.channelOwnerPlayback[13], 0) << "dark everywhere: left";
}

TEST_F(PlaybackClaimsTest, TheOldRefreshReadsTheFileAgainForChangedLevelsOnly)
{
    DeskState &d = desk();
    patchChannels(20, 23, QStringLiteral("gobo"), false, false);
    SequenceFile f = oneStepSequence();
    // Indexes 19, 20 and 21 are channels 20, 21 and 22, loaded as 100, 40 and 60.
    f.steps[0].levels[19] = static_cast<char>(100);
    f.steps[0].levels[20] = static_cast<char>(40);
    f.steps[0].levels[21] = static_cast<char>(60);
    const QString path = write(QStringLiteral("Refresh"), f);
    frmPlayBackControl &p = playbackWithPriority(2, 5);
    p.loadSeqenceIntoMemory(path, 0);
    p.cuelist().setCurrentStep(1);
    // Engine and output are set to 33, a value found in neither version of the file, so a channel
    // the refresh leaves alone is recognisable.
    for (int32_t c = 20; c <= 22; ++c) {
        p.engine().takeLevel(c, 33);
        d.dmxLevels[c] = 33;
    }
    // Set after the load, because a load that takes a channel with a level clears this flag.
    d.loneChannel[22] = true; // held by hand: the file does not take it back

    // The file now differs from memory on channel 20 (100 to 150) and channel 22 (60 to 90), while
    // channel 21 keeps its 40. Mask index 22 is channel 23, which has no level in the step.
    f.steps[0].levels[19] = static_cast<char>(150);
    f.steps[0].levels[21] = static_cast<char>(90);
    f.ownedChannels[22] = static_cast<char>(255);
    p.engine().takeLevel(23, 12.0f);
    write(QStringLiteral("Refresh"), f);
    p.refreshPlaybackChannels();

    EXPECT_EQ(p.cuelist().level(20, 1), 150);
    EXPECT_FLOAT_EQ(p.engine().runningLevel(20), 150.0f);
    EXPECT_EQ(d.dmxLevels[20], 150);
    EXPECT_EQ(p.cuelist().level(21, 1), 40) << "unchanged in the file";
    EXPECT_EQ(d.dmxLevels[21], 33) << "nothing written for an unchanged level";
    EXPECT_EQ(p.cuelist().level(22, 1), 60);
    EXPECT_TRUE(d.loneChannel[22]);
    EXPECT_EQ(d.channelOwnerPlayback[23], 2) << "taken by the mask";
    // The step's level for this channel is 0, so the 12 comes from the engine.
    EXPECT_EQ(d.dmxLevels[23], 12);

    // An altered cuelist is refreshed from memory: the file's levels are not read.
    f.steps[0].levels[19] = static_cast<char>(1);
    write(QStringLiteral("Refresh"), f);
    // Without this flag the 1 now in the file would count as a change from the 150 in memory and
    // be read in, as channel 20's level was above.
    p.alteredPlayback = true;
    p.refreshPlaybackChannels();
    EXPECT_EQ(p.cuelist().level(20, 1), 150);
}

} // namespace
} // namespace quill::test
