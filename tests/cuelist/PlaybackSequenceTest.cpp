// The playback window and its sequence file: the reader into the cuelist, the open
// dialog, the writer with its save modes and questions, the two in-place rewrites, and
// refusing damaged files and failed writes without losing anything.
#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "cuelist/model/SequenceFile.h"
#include "engine/frmPlayBackManager.h"
#include "palettes/model/PresetEventFile.h"
#include "programming/Main.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <functional>

namespace quill::test {
namespace {

// Checks sequence files from both ends: files built in memory are loaded into a playback and its
// tables read back, and playbacks are saved or rewritten in place and the bytes on disk compared.
// Builder functions make the files, and the fixture class puts them into the show's folder.
// Answers to dialogs are scripted before the call that asks for them, and the recorded messages
// are compared afterwards. Byte offsets are counted in records of this size: N steps in U
// universes take U * (N + 1) records for levels and owner masks, then N extended records and a
// final one.
constexpr int kRec = 608;

// Brings a name to the 50 characters of the file's name field. A longer name comes back uncut,
// because leftJustified truncates only when asked to.
QString padded(const char *name)
{
    return QString::fromLatin1(name).leftJustified(50, u' ');
}

// A sequence of the given size with every level 0 and no channel owned.
SequenceFile emptySequence(int32_t universes, int32_t steps)
{
    SequenceFile f;
    f.universeCount = universes;
    f.useSequenceFadeTime = true;
    f.useMotionfade = true;
    f.homePlayback = QStringLiteral("0");
    // The mask has one byte for each channel, 512 to a universe; 0 means not owned, and ownInFile
    // writes 255.
    f.ownedChannels = QByteArray(universes * 512, '\0');
    f.fadeFromCurrentFadeDownText = QStringLiteral("0");
    f.triggerText = QStringLiteral("1");
    for (int32_t j = 0; j < steps; ++j) {
        SequenceStep s;
        s.levels = QByteArray(universes * 512, '\0');
        s.sceneName = padded("");
        // Above 0, so that the reader keeps it; other step times are replaced on loading.
        s.stepTime = 1.0f;
        f.steps.push_back(s);
    }
    return f;
}

// Steps and channels count from 1 as on the desk, the containers from 0: step 3, channel 1 is
// steps[2].levels[0]. The level becomes a single byte, and 200 is negative where char is signed,
// so the tests cast to uint8_t when they read one back.
void setLevel(SequenceFile &f, int32_t step, int32_t channel, int level)
{
    f.steps[size_t(step - 1)].levels[channel - 1] = static_cast<char>(level);
}

void ownInFile(SequenceFile &f, int32_t channel)
{
    f.ownedChannels[channel - 1] = static_cast<char>(255);
}

// Three steps of one universe on channels 1 and 2 (dimmers), channel 3 left unpatched.
SequenceFile threeSteps()
{
    SequenceFile f = emptySequence(1, 3);
    f.useMotionfade = false;
    f.homePlayback = QStringLiteral("3");
    f.fadeFromCurrentScene = true;
    f.fadeFromCurrentFadeUpTime = 1.5f;
    f.fadeFromCurrentFadeDownText = QStringLiteral("2.25");
    // Channel 1 has levels and a mask entry, channel 2 only the mask entry, and channel 3 only a
    // level. The loading test needs all three kinds.
    setLevel(f, 1, 1, 200);
    setLevel(f, 3, 1, 50);
    setLevel(f, 1, 3, 90);
    ownInFile(f, 1);
    ownInFile(f, 2);
    const char *names[] = {"Open", "Middle", "Close"};
    // 0 and -2 exercise the reader's rule that a step time not above 0 becomes 0.5; the 2 is kept.
    const float stepTimes[] = {0.0f, -2.0f, 2.0f};
    for (int j = 0; j < 3; ++j) {
        SequenceStep &s = f.steps[size_t(j)];
        s.sceneName = padded(names[j]);
        s.stepTime = stepTimes[j];
        // The values differ from step to step, with fades up of 1, 2 and 3 and follow times of 4,
        // 5 and 6, so a table filled one step off is noticed.
        s.fadeUpTime = 1.0f + float(j);
        s.fadeDownTime = 0.25f * float(j + 1);
        s.delayUpTime = 0.5f;
        s.delayDownTime = 0.75f;
        s.followTime = 4.0f + float(j);
        s.nextScene = j == 2 ? 1 : 0;
        s.waitForGo = j == 1;
        s.command = j == 0 ? QString() : QStringLiteral("4,%1,0,back").arg(j);
    }
    return f;
}

// Works in a show named Gig, with playbacks that start without steps and files that each test
// writes for itself.
class PlaybackSequenceTest : public PlaybackFixture {
protected:
    // The show name leads to the folder that sequencePath spells out, so the two have to change
    // together. Channel 3 stays out of the patch, which the loading test relies on.
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        desk().showFileName = QStringLiteral("Gig.QCF");
        patchChannels(1, 2);
        patchChannels(5, 8);
    }
    QString sequencePath(const QString &name) const
    {
        return programPath(QStringLiteral("Sequences/Gig/") + name + QStringLiteral(".QSQ"));
    }
    // A name may carry a subfolder, such as Page/Own, so the folder is created from the full path.
    // A failed write is recorded as a failure but does not end the test, and the path is returned
    // all the same.
    QString write(const QString &name, const SequenceFile &f)
    {
        const QString path = sequencePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QString error;
        EXPECT_TRUE(writeSequenceFile(path, f, &error)) << error.toStdString();
        return path;
    }
    frmPlayBackControl &playback(int32_t number = 2) { return makePlayback(number, 0); }
};

TEST_F(PlaybackSequenceTest, LoadingFillsEveryTableOfTheCuelist)
{
    frmPlayBackControl &p = playback(2);
    // What is set from here up to the load is state the load has to replace: the live and altered
    // flags, a pending fade out, a position past the new end and another current playback.
    p.iAmLivePlayback = p.alteredPlayback = true;
    // Fading out to clear when the load comes; its target step lies beyond the steps the
    // load brings.
    p.cuelist().setStepCount(4);
    bool realFade = true;
    transport::fadeOut(p.entry(), realFade, 0);
    // Without a fade out really pending, the later check that the load cancelled it would prove
    // nothing.
    ASSERT_TRUE(p.engine().stopAndClearAfterFadeOut());
    p.livePlaybackName = QStringLiteral("Live");
    p.cuelist().setCurrentStep(4);
    desk().loneChannel[1] = true;
    desk().currentPlayback = 1;
    const QString path = write(QStringLiteral("Intro"), threeSteps());

    p.loadSeqenceIntoMemory(path, 0);

    const DeskState &d = desk();
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_EQ(p.theSequenceFilename, path);
    EXPECT_EQ(d.currentPlayback, 2);
    EXPECT_EQ(playbackentry::presets(p.entry()).myPlayback, 2);
    EXPECT_FALSE(p.iAmLivePlayback);
    EXPECT_FALSE(p.alteredPlayback);
    EXPECT_FALSE(p.engine().stopAndClearAfterFadeOut());
    EXPECT_TRUE(p.livePlaybackName.isEmpty());
    EXPECT_EQ(p.cuelist().stepCount(), 3);
    // The old position 4 does not exist in a sequence of three steps; the load goes back to 0,
    // before the first step.
    EXPECT_EQ(p.cuelist().currentStep(), 0);
    EXPECT_EQ(p.cuelist().universeCount(), 1);
    EXPECT_GE(p.cuelist().upperStep(), 3 + 1 + 5) << "sized for N + 1 steps";

    // Levels: channel 1 has its steps, channel 2 is owned through the mask only, the
    // unpatched channel 3 is neither stored nor taken.
    EXPECT_EQ(p.cuelist().level(1, 1), 200);
    EXPECT_EQ(p.cuelist().level(1, 2), 0);
    EXPECT_EQ(p.cuelist().level(1, 3), 50);
    EXPECT_EQ(d.channelOwnerPlayback[1], 2);
    EXPECT_EQ(d.channelOwnerPlayback[2], 2);
    EXPECT_EQ(d.channelOwnerPlayback[3], 0);
    EXPECT_EQ(p.cuelist().level(3, 1), 0);
    EXPECT_TRUE(p.cuelist().inSequence(1));
    EXPECT_TRUE(p.cuelist().inSequence(2));
    EXPECT_FALSE(p.cuelist().inSequence(3));
    EXPECT_FALSE(d.loneChannel[1]) << "taken with a level";

    // Steps: names keep their padding, step times not above 0 read as 0.5.
    const float stepTimes[] = {0.5f, 0.5f, 2.0f};
    for (int j = 1; j <= 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(p.cuelist().sceneName(j), threeSteps().steps[size_t(j - 1)].sceneName);
        EXPECT_EQ(p.cuelist().sceneName(j).size(), 50);
        EXPECT_FLOAT_EQ(p.cuelist().stepTime(j), stepTimes[j - 1]);
        // The file has one fade time for each direction, and the load puts it into both the stored
        // and the active table.
        EXPECT_FLOAT_EQ(p.cuelist().storedFadeUpTime(j), 1.0f + float(j - 1));
        EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(j), 1.0f + float(j - 1));
        EXPECT_FLOAT_EQ(p.cuelist().storedFadeDownTime(j), 0.25f * float(j));
        EXPECT_FLOAT_EQ(p.cuelist().fadeDownTime(j), 0.25f * float(j));
        EXPECT_FLOAT_EQ(p.cuelist().delayUpTime(j), 0.5f);
        EXPECT_FLOAT_EQ(p.cuelist().delayDownTime(j), 0.75f);
        EXPECT_FLOAT_EQ(p.cuelist().followTime(j), 4.0f + float(j - 1));
        EXPECT_EQ(p.cuelist().nextScene(j), j == 3 ? 1 : 0);
        EXPECT_EQ(p.cuelist().waitForGo(j), j == 2);
        EXPECT_EQ(p.cuelist().command(j), j == 1 ? QString() : QStringLiteral("4,%1,0,back").arg(j - 1));
    }

    // The start settings.
    EXPECT_TRUE(p.engine().useSequenceFadeTime());
    EXPECT_FALSE(p.engine().useMotionfade());
    EXPECT_FALSE(p.chkUseMotionfade->isChecked());
    EXPECT_TRUE(p.engine().fadeFromCurrentScene());
    EXPECT_FLOAT_EQ(p.engine().fadeFromCurrentFadeUpTime(), 1.5f);
    EXPECT_FLOAT_EQ(p.engine().fadeFromCurrentFadeDownTime(), 2.25f);
    // Step 0 of the fade tables carries the fade from the current look, so the start settings
    // appear there as well. The down time comes from the text 2.25 in the file.
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(0), 1.5f);
    EXPECT_FLOAT_EQ(p.cuelist().fadeDownTime(0), 2.25f);
    EXPECT_FALSE(p.engine().overRideCrossFadeTimes());
}

TEST_F(PlaybackSequenceTest, ThePanelNamesTheSequenceJustLoadedIntoTheCurrentPlayback)
{
    frmPlayBackControl &p = playback(2);
    p.loadSeqenceIntoMemory(write(QStringLiteral("Intro"), threeSteps()), 0);
    // The panel shows the playback number and the file's name without its folder and extension.
    EXPECT_EQ(Main::instance().cmdAllPlaybacks->text(), QStringLiteral("2 - Intro"));
    // A second load into the playback that is current already: no activation comes between.
    p.loadSeqenceIntoMemory(write(QStringLiteral("Outro"), threeSteps()), 0);
    EXPECT_EQ(Main::instance().cmdAllPlaybacks->text(), QStringLiteral("2 - Outro"));
    EXPECT_TRUE(p.windowTitle().endsWith(QStringLiteral(" : Outro"))) << p.windowTitle().toStdString();
}

TEST_F(PlaybackSequenceTest, TheCrossFadeArgumentDecidesWhereTheFadeFromCurrentComesFrom)
{
    struct Case {
        const char *name;
        int32_t crossFade;
        bool fileFlag;
        bool fadeFromCurrent;
        float up, down;
        bool overRide;
    };
    // The file brings 1.5 and 2.25 while the playback holds 9 and 8 with its override on, so the
    // result tells whose value won. In the second row the file's fade is off, and its times are
    // then ignored too. In the third the fade comes on although the file says off.
    const Case cases[] = {
        {"0: the file's fade and times", 0, true, true, 1.5f, 2.25f, false},
        {"0 with the file's fade off: only the flag", 0, false, false, 9.0f, 8.0f, true},
        {"1: a fade with the playback's times", 1, false, true, 9.0f, 8.0f, true},
        {"another value: left alone", 2, true, false, 9.0f, 8.0f, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmPlayBackControl &p = playback(3);
        // Set again in each round, because the first row's load turns the override off while the
        // next row expects it on.
        p.engine().changeOption(&PlaybackOptions::fadeFromCurrentScene, false);
        p.engine().changeOption(&PlaybackOptions::fadeFromCurrentFadeUpTime, 9.0f);
        p.engine().changeOption(&PlaybackOptions::fadeFromCurrentFadeDownTime, 8.0f);
        p.engine().changeOption(&PlaybackOptions::overRideCrossFadeTimes, true);
        SequenceFile f = threeSteps();
        f.fadeFromCurrentScene = c.fileFlag;
        p.loadSeqenceIntoMemory(write(QStringLiteral("Fade"), f), c.crossFade);
        EXPECT_EQ(p.engine().fadeFromCurrentScene(), c.fadeFromCurrent);
        EXPECT_FLOAT_EQ(p.engine().fadeFromCurrentFadeUpTime(), c.up);
        EXPECT_FLOAT_EQ(p.engine().fadeFromCurrentFadeDownTime(), c.down);
        EXPECT_EQ(p.engine().overRideCrossFadeTimes(), c.overRide);
    }
}

TEST_F(PlaybackSequenceTest, StepTimesAreReadOnlyFromMarkedRecordsOfASequenceUsingItsOwnTimes)
{
    frmPlayBackControl &p = playback(2);
    // Not started: the fade-time slider, which turning the sequence's own times off runs,
    // then leaves every time alone.
    p.cuelist().setCurrentStep(0);
    // The file holds neither a 7 in these fields nor the text stale, so a field that still shows
    // them was not read from it.
    const auto presetSteps = [&p] {
        for (int j = 1; j <= 3; ++j) {
            p.cuelist().setFadeUpTime(j, 7.0f);
            p.cuelist().setStoredFadeUpTime(j, 7.0f);
            p.cuelist().setFollowTime(j, 7.0f);
            p.cuelist().setNextScene(j, 7);
            p.cuelist().setWaitForGo(j, true);
            p.cuelist().setCommand(j, QStringLiteral("stale"));
        }
    };
    presetSteps();
    // The file still contains all its times; only the flag tells the reader to leave them.
    SequenceFile ownTimesOff = threeSteps();
    ownTimesOff.useSequenceFadeTime = false;
    p.loadSeqenceIntoMemory(write(QStringLiteral("Off"), ownTimesOff), 0);
    EXPECT_FALSE(p.engine().useSequenceFadeTime());
    for (int j = 1; j <= 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_FLOAT_EQ(p.cuelist().storedFadeUpTime(j), 7.0f);
        EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(j), 7.0f);
        EXPECT_FLOAT_EQ(p.cuelist().followTime(j), 7.0f);
        EXPECT_EQ(p.cuelist().nextScene(j), 7);
        EXPECT_TRUE(p.cuelist().waitForGo(j));
        // Commands are cleared even where the times beside them are kept, so nothing of an earlier
        // sequence can be run from the new one.
        EXPECT_TRUE(p.cuelist().command(j).isEmpty());
    }
    EXPECT_EQ(p.cuelist().level(1, 1), 200) << "levels, names and step times still load";
    EXPECT_EQ(p.cuelist().sceneName(1), padded("Open"));

    // The marker of step 2's extended record blanked: only that step keeps what it had.
    presetSteps();
    QByteArray bytes = encodeSequence(threeSteps());
    // Three steps and the mask of one universe fill records 0 to 3, so the extended records begin
    // at 4 and step 2 has record 5. Its marker starts at byte 5 * 608 + 36 = 3076.
    const qsizetype marker = (4 + 1) * kRec + 36;
    bytes.replace(marker, 12, QByteArray(12, ' '));
    const QString path = sequencePath(QStringLiteral("NoMarker"));
    writeFile(path, bytes);
    p.loadSeqenceIntoMemory(path, 0);
    EXPECT_FLOAT_EQ(p.cuelist().storedFadeUpTime(1), 1.0f);
    EXPECT_FLOAT_EQ(p.cuelist().storedFadeUpTime(2), 7.0f);
    // Without its marker step 2 loses the old command but keeps the old fade time of 7; step 3
    // behind it is read as usual.
    EXPECT_TRUE(p.cuelist().command(2).isEmpty());
    EXPECT_EQ(p.cuelist().command(3), QStringLiteral("4,2,0,back"));
}

TEST_F(PlaybackSequenceTest, SaveLoadAndSaveAgainGiveTheSameBytes)
{
    useChannels(1024);
    patchChannels(1, 2);
    patchChannels(600, 601, QStringLiteral("pan"), false, false);
    SequenceFile f = emptySequence(2, 3);
    // Home 3, and the trigger 1 that emptySequence sets, are also what the saves below pass. Other
    // arguments would change the bytes.
    f.homePlayback = QStringLiteral("3");
    f.useMotionfade = false;
    f.fadeFromCurrentScene = true;
    f.fadeFromCurrentFadeUpTime = 0.5f;
    f.fadeFromCurrentFadeDownText = QStringLiteral("1.25");
    for (int32_t c : {1, 2, 600, 601})
        ownInFile(f, c);
    // Every level lies on an owned channel and every step time is above 0. Otherwise the save
    // could not match: an unowned level is written as 0, and a step time of 0 is loaded as 0.5.
    setLevel(f, 1, 1, 255);
    setLevel(f, 2, 2, 17);
    // Channels 600 and 601 belong to the second universe, 513 to 1024, so the comparison covers
    // its records as well.
    setLevel(f, 3, 600, 128);
    setLevel(f, 1, 601, 3);
    for (int j = 0; j < 3; ++j) {
        SequenceStep &s = f.steps[size_t(j)];
        s.sceneName = QStringLiteral("Scene %1").arg(j + 1).leftJustified(50, u' ');
        s.stepTime = 0.5f * float(j + 1);
        s.fadeUpTime = 0.1f * float(j);
        s.fadeDownTime = 3.0f;
        s.delayUpTime = float(j);
        s.followTime = 2.5f;
        s.nextScene = j;
        s.waitForGo = j != 1;
        s.command = j == 1 ? QStringLiteral("3,Gig\\Next.QSQ,4,chain") : QString();
    }
    const QString path = write(QStringLiteral("Round"), f);
    const QByteArray original = readFile(path);

    frmPlayBackControl &p = playback(5);
    p.loadSeqenceIntoMemory(path, 0);
    desk().sequenceCreated = true;
    // With an empty name the save goes to the file the playback was loaded from.
    ASSERT_TRUE(p.saveSequence(3, QStringLiteral("1"), 0, true, QString()));
    EXPECT_EQ(readFile(path), original);
    EXPECT_FALSE(desk().sequenceCreated);
    EXPECT_EQ(p.theSequenceFilename, path);

    // A second pass over the saved file would show a value that drifts with each load and save.
    p.loadSeqenceIntoMemory(path, 0);
    ASSERT_TRUE(p.saveSequence(3, QStringLiteral("1"), 0, true, QString()));
    EXPECT_EQ(readFile(path), original);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PlaybackSequenceTest, AWindowAndAPlaybackWithoutOneLoadAndSaveTheSameFiles)
{
    SequenceFile f = threeSteps();
    // The saves below pass trigger 1, so a file that still says 0 was not written again.
    f.triggerText = QStringLiteral("0");
    const QString windowPath = write(QStringLiteral("Window"), f);
    const QString plainPath = write(QStringLiteral("Plain"), f);
    EventCollection events;
    // The events go into the companion file of each sequence. The loads below are given only the
    // sequence's path and have to find the companion themselves.
    for (int32_t step : {1, 3}) {
        auto e = std::make_shared<clsEvent>();
        e->eventType = QStringLiteral("Color");
        e->eventFixtureNumbers = QStringLiteral("1,");
        e->eventName = QStringLiteral("Amber %1").arg(step);
        e->eventStepNumber = step;
        events.push_back(e);
    }
    QString error;
    for (const QString &path : {windowPath, plainPath})
        ASSERT_TRUE(presetevents::writeFile(PlaybackSet::companionPath(path), events, 3, &error))
            << error.toStdString();

    frmPlayBackControl &p = playback(5);
    p.loadSeqenceIntoMemory(windowPath, 0);
    ASSERT_EQ(playbackentry::presetEvents(p.entry())->size(), 2u);
    EXPECT_EQ(Main::instance().eventCollection, playbackentry::presetEvents(p.entry()));
    ASSERT_TRUE(p.saveSequence(3, QStringLiteral("1"), 0, true, QString()));

    // The same file loaded into a playback no window shows, after the window's playback
    // let its channels go, and saved with the same settings.
    for (int32_t c = 1; c <= desk().channelCount; ++c)
        desk().channelOwnerPlayback[c] = 0;
    const std::shared_ptr<PlaybackSet::Entry> plain = playbackSet().add(7);
    plain->engine.renumber(7);
    ASSERT_TRUE(playbackSet().loadSequence(*plain, plainPath, 0, &error)) << error.toStdString();
    EXPECT_EQ(Main::instance().eventCollection, plain->presets.myEventCollection);
    // Step 3 of the file has a follow time of 4 + 2 = 6 and jumps to step 1. The desk's step
    // tables have to answer for playback 7 although no window shows it.
    EXPECT_FLOAT_EQ(Main::instance().deskStepTables().stepTimes(7, 3).follow, 6.0f);
    EXPECT_EQ(Main::instance().deskStepTables().stepTimes(7, 3).nextScene, 1);
    ASSERT_TRUE(PlaybackSet::saveSequence(*plain, plainPath,
        {.homePlayback = QStringLiteral("3"), .autoPlay = QStringLiteral("1"), .saveMode = 0}, &error))
        << error.toStdString();
    // Takes the entry out of the set again, while the shared_ptr in this test still holds the
    // object.
    playbackSet().remove(plain.get());

    // Both files began with the same bytes and were saved with the same settings, so a difference
    // would be something the window adds or leaves out.
    EXPECT_EQ(readFile(plainPath), readFile(windowPath));
    EXPECT_EQ(
        readFile(PlaybackSet::companionPath(plainPath)), readFile(PlaybackSet::companionPath(windowPath)));
    EXPECT_NE(readFile(windowPath), encodeSequence(f)) << "the save stored another trigger and home";
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PlaybackSequenceTest, TheWriterStoresOnlyOwnedChannelsAndTheGivenStartSettings)
{
    frmPlayBackControl &p = playback(4);
    p.cuelist().setStepCount(2);
    int32_t n = 3;
    p.reDimForStepCount(0, n);
    // Playback 4 gets channel 1 alone. The 50 on channel 2 shows that a level without ownership
    // does not reach the file.
    PlaybackFixture::own(p, 1, 1);
    setLevels(p, 1, {{1, 100}, {2, 50}});
    setLevels(p, 2, {{1, 510}}); // a capture at a low dimmer: stored as full
    p.cuelist().setSceneName(1, QStringLiteral("A name longer than the fifty characters of the field, cut"));
    p.engine().changeOption(&PlaybackOptions::fadeFromCurrentScene, true);
    // 0.1 has no exact float value; the file's text has to read 0.1 and not the longer digits of
    // the nearest float.
    p.engine().changeOption(&PlaybackOptions::fadeFromCurrentFadeDownTime, 0.1f);

    // A save switches the playback to the trigger it stores; one that names none keeps the
    // playback's own (Play Trigger after the row before it), never Audio by default.
    for (const auto &[autoPlay, trigger] :
        {std::pair {"1", "1"}, {"0", "0"}, {"", "0"}, {"2", "2"}, {"", "2"}, {"1", "1"}, {"", "1"}}) {
        // The rows depend on their order: the empty one after "0" expects 0 and the one after "2"
        // expects 2, so none can be moved or run alone.
        SCOPED_TRACE(autoPlay);
        ASSERT_TRUE(p.saveSequence(0, QString::fromLatin1(autoPlay), 0, true, QStringLiteral("Written")));
        const auto r = readSequenceFile(sequencePath(QStringLiteral("Written")));
        ASSERT_TRUE(r) << r.error.toStdString();
        const SequenceFile &f = *r.value;
        EXPECT_EQ(f.triggerText, QString::fromLatin1(trigger));
        EXPECT_EQ(f.homePlayback, QStringLiteral("0"));
        ASSERT_EQ(f.steps.size(), 2u);
        EXPECT_EQ(uint8_t(f.steps[0].levels[0]), 100);
        EXPECT_EQ(uint8_t(f.steps[0].levels[1]), 0) << "channel 2 is not the playback's";
        EXPECT_EQ(uint8_t(f.steps[1].levels[0]), 255);
        EXPECT_EQ(uint8_t(f.ownedChannels[0]), 255);
        EXPECT_EQ(uint8_t(f.ownedChannels[1]), 0);
        // The name field holds 50 characters, so the file must have the beginning of the long name
        // and nothing after it.
        EXPECT_EQ(f.steps[0].sceneName, p.cuelist().sceneName(1).left(50));
        EXPECT_EQ(f.fadeFromCurrentFadeDownText, QStringLiteral("0.1"));
        // The plain save was given as a button name: it lies in the show's folder.
        EXPECT_EQ(p.theSequenceFilename, sequencePath(QStringLiteral("Written")));
    }
}

TEST_F(PlaybackSequenceTest, SaveModesKeepPanAndTiltOrEverythingElse)
{
    struct Case {
        int32_t mode;
        bool dimmerKept, panKept, panFineKept, tiltKept;
    };
    // Mode 0 stores all owned channels, mode 1 drops the dimmer and keeps pan, fine pan and tilt,
    // and mode 2 does the reverse.
    const Case cases[] = {
        {0, true, true, true, true},
        {1, false, true, true, true},
        {2, true, false, false, false},
    };
    patchChannels(10, 10, QStringLiteral("dimmer"));
    patchChannels(11, 11, QStringLiteral("pan"), false, false);
    patchChannels(12, 12, QStringLiteral("pan fine"), false, false);
    patchChannels(13, 13, QStringLiteral("tilt"), false, false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        // The playback is made and given its channels again in each round, because a save in mode
        // 1 or 2 releases the channels it drops.
        frmPlayBackControl &p = makePlayback(6, 3);
        PlaybackFixture::own(p, 10, 13);
        for (int j = 1; j <= 3; ++j)
            setLevels(p, j, {{10, 10 * j}, {11, 11 * j}, {12, 12 * j}, {13, 13 * j}});
        ASSERT_TRUE(p.saveSequence(6, QStringLiteral("1"), c.mode, true, QStringLiteral("Mode")));
        const auto r = readSequenceFile(sequencePath(QStringLiteral("Mode")));
        ASSERT_TRUE(r);
        const bool kept[] = {c.dimmerKept, c.panKept, c.panFineKept, c.tiltKept};
        for (int32_t ch = 10; ch <= 13; ++ch) {
            SCOPED_TRACE(ch);
            // Channel 10 is entry 0 of kept. Step j holds channel * j, so channel 12 reads 24 in
            // step 2 when it is kept and 0 in every step when it is dropped.
            const bool k = kept[ch - 10];
            for (int j = 1; j <= 3; ++j)
                EXPECT_EQ(uint8_t(r.value->steps[size_t(j - 1)].levels[ch - 1]), k ? ch * j : 0);
            EXPECT_EQ(uint8_t(r.value->ownedChannels[ch - 1]), k ? 255 : 0);
            EXPECT_EQ(desk().channelOwnerPlayback[ch], k ? 6 : 0) << "a dropped channel is released";
        }
    }
}

TEST_F(PlaybackSequenceTest, SavingACopyLeavesThePlaybackOnItsOwnFile)
{
    frmPlayBackControl &p = playback(2);
    const QString own = write(QStringLiteral("Page/Own"), threeSteps());
    p.loadSeqenceIntoMemory(own, 0);
    // Mode -1 stores a copy under the given name. The copy lies directly in the show's folder, not
    // in the subfolder Page that the loaded file came from.
    ASSERT_TRUE(p.saveSequence(0, QStringLiteral("1"), -1, true, QStringLiteral("Copy 2")));
    EXPECT_EQ(p.theSequenceFilename, own);
    const auto copy = readSequenceFile(sequencePath(QStringLiteral("Copy 2")));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy.value->steps.size(), 3u);
}

TEST_F(PlaybackSequenceTest, SavingOverALongerFileLeavesExactlyTheNewLength)
{
    frmPlayBackControl &p = makePlayback(2, 1);
    const QString path = write(QStringLiteral("Long"), emptySequence(1, 40));
    ASSERT_TRUE(p.saveSequence(0, QStringLiteral("1"), 0, true, path));
    // The old file had 82 records: 40 steps and a mask, 40 extended records and the final one. A
    // single step takes 4 records, 2432 bytes; a longer file would still carry the old tail.
    EXPECT_EQ(readFile(path).size(), (1 * (1 + 1) + 1 + 1) * kRec);
}

TEST_F(PlaybackSequenceTest, TheSaveDialogAndTheReplaceQuestionCanStopTheSave)
{
    const QString path = write(QStringLiteral("Asked"), threeSteps());
    const QByteArray before = readFile(path);
    struct Case {
        const char *name;
        std::function<void(ScriptedDialogService &)> script;
        bool saved;
    };
    const Case cases[] = {
        {"the save dialog cancelled", [](ScriptedDialogService &s) { s.cancelFile(); }, false},
        {"the file chosen, replacing it refused",
            [&](ScriptedDialogService &s) { s.file(path).answer(DialogAnswer::No); }, false},
        {"the file chosen, replacing it accepted",
            [&](ScriptedDialogService &s) { s.file(path).answer(DialogAnswer::Yes); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the old file back, so that each case starts from the same bytes whatever the case
        // before it did.
        writeFile(path, before);
        frmPlayBackControl &p = makePlayback(2, 1);
        PlaybackFixture::own(p, 1, 1);
        // The new sequence has one step where the old file has three, so a save that goes through
        // cannot leave equal bytes.
        setLevels(p, 1, {{1, 77}});
        p.theSequenceFilename = path;
        desk().currentFilePath = path;
        desk().sequenceCreated = true;
        c.script(dialogs());
        // The false makes the save ask for the file; with true, as in the other tests, it goes
        // straight to the name.
        EXPECT_EQ(p.saveSequence(0, QStringLiteral("1"), 0, false, QString()), c.saved);
        EXPECT_EQ(readFile(path) == before, !c.saved);
        EXPECT_EQ(desk().sequenceCreated, !c.saved) << "cleared only by a save that happened";
    }
    const auto &shown = dialogs().shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].text, QStringLiteral("Save Sequence File"));
    EXPECT_EQ(shown[0].file.filter, QStringLiteral("(*.QSQ)|*.QSQ"));
    EXPECT_EQ(shown[0].file.defaultExtension, QStringLiteral("*.QSQ"));
    EXPECT_EQ(shown[0].file.fileName, path);
    // Entry 0 is the cancelled file dialog of the first case; entries 1 and 2 are the file dialog
    // and the question of the second.
    EXPECT_EQ(shown[2].text,
        QStringLiteral("Button Name Already Exists, would you like to replace the current Button Sequence"));
}

TEST_F(PlaybackSequenceTest, AFailedWriteKeepsTheOldFileAndIsReported)
{
    // A file name of 255 bytes leaves no room for the temporary name a save goes through,
    // so the save fails (for any user) after the old file was read.
    const QString path
        = programPath(QStringLiteral("Sequences/Gig/") + QString(251, u'x') + QStringLiteral(".QSQ"));
    writeFile(path, encodeSequence(threeSteps()));
    const QByteArray before = readFile(path);
    frmPlayBackControl &p = playback(2);
    p.loadSeqenceIntoMemory(path, 0);
    ASSERT_EQ(p.cuelist().stepCount(), 3);
    // From here the cuelist differs from the file, so a save that got through even in part would
    // change the bytes.
    p.cuelist().setLevel(1, 1, 12);
    desk().sequenceCreated = true;
    dialogs().ok();

    EXPECT_FALSE(p.saveSequence(0, QStringLiteral("1"), 0, true, QString()));
    EXPECT_EQ(readFile(path), before);
    EXPECT_TRUE(desk().sequenceCreated);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(
        dialogs().messages()[0].startsWith(QStringLiteral("Sequence Not Recognized The sequence file ") + path
            + QStringLiteral(" could not be written: ")));
}

TEST_F(PlaybackSequenceTest, DamagedFilesAreRefusedAndThePlaybackKeepsItsCuelist)
{
    frmPlayBackControl &p = playback(2);
    const QString good = write(QStringLiteral("Good"), threeSteps());
    p.loadSeqenceIntoMemory(good, 0);
    // 9 shows whether a load made its playback the current one: a refused file has to leave it,
    // and the empty file at the end changes it to 2.
    desk().currentPlayback = 9;
    const QByteArray bytes = encodeSequence(threeSteps());

    // The intact file has 8 records, 4864 bytes. Byte 516 of the first one gives the step count;
    // five steps would need 6 records with the mask, 5 extended and a final one, which is 12
    // records or 7296 bytes.
    QByteArray tooManySteps = bytes;
    tooManySteps[516] = 5; // record 1 claims five steps
    // Record 7 is the final one and gives the universe count at byte 574. Three universes of 4
    // records each, 3 extended records and the final one make 16, or 9728 bytes.
    QByteArray universesBeyond = bytes;
    universesBeyond[7 * kRec + 574] = 3; // the last record claims three blocks
    QByteArray oneByteShort = bytes;
    oneByteShort.chop(1);
    const struct {
        const char *name;
        QByteArray bytes;
        const char *description;
    } cases[] = {
        {"not whole records", oneByteShort,
            "The sequence file is 4863 bytes long, not a whole number of 608-byte records"},
        {"more steps than the file holds", tooManySteps,
            "The sequence file is 4864 bytes long, but 5 steps in 1 universes take 7296 bytes"},
        {"more blocks than the file holds", universesBeyond,
            "The sequence file is 4864 bytes long, but 3 steps in 3 universes take 9728 bytes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = sequencePath(QStringLiteral("Bad"));
        writeFile(path, c.bytes);
        dialogs().clearRecord();
        dialogs().ok();
        p.loadSeqenceIntoMemory(path, 0);
        // Comparing the whole list also fixes the number of messages at one for each file.
        EXPECT_EQ(dialogs().messages(),
            std::vector<QString> {
                QStringLiteral("Sequence Not Recognized ") + QString::fromLatin1(c.description)});
        // Name, step count, level and scene name are still those of the good file, so a file has
        // to be judged before the first table is touched.
        EXPECT_EQ(p.theSequenceFilename, good);
        EXPECT_EQ(p.cuelist().stepCount(), 3);
        EXPECT_EQ(p.cuelist().level(1, 1), 200);
        EXPECT_EQ(p.cuelist().sceneName(1), padded("Open"));
        EXPECT_EQ(desk().currentPlayback, 9);
    }

    dialogs().clearRecord();
    dialogs().ok();
    const QString missing = sequencePath(QStringLiteral("Gone"));
    // A missing file gets a message of its own, but like a damaged one it leaves the loaded
    // sequence's name in place.
    p.loadSeqenceIntoMemory(missing, 0);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral(" The sequence button file named ") + missing
            + QStringLiteral(
                " has been renamed, deleted, or moved. Please redo Multi Button to fix this issue.")});
    EXPECT_EQ(p.theSequenceFilename, good);

    // An empty file names the sequence but leaves the cuelist; nothing is said.
    const QString empty = sequencePath(QStringLiteral("Empty"));
    writeFile(empty, QByteArray());
    dialogs().clearRecord();
    p.loadSeqenceIntoMemory(empty, 0);
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_EQ(p.theSequenceFilename, empty);
    EXPECT_EQ(p.cuelist().stepCount(), 3);
    EXPECT_EQ(desk().currentPlayback, 2);
}

TEST_F(PlaybackSequenceTest, AFileWithMoreUniversesThanTheDeskLoadsTheBlocksTheDeskHas)
{
    // The desk of this test has 512 channels. Channels 513 and 600 lie in the file's second block,
    // for which it has no levels.
    SequenceFile f = emptySequence(2, 1);
    setLevel(f, 1, 1, 40);
    setLevel(f, 1, 513, 90);
    ownInFile(f, 600);
    frmPlayBackControl &p = playback(2);
    dialogs().ok();
    p.loadSeqenceIntoMemory(write(QStringLiteral("Wide"), f), 0);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral("This Sequence cannot be played back. Please add 1 Universes")});
    EXPECT_EQ(p.cuelist().stepCount(), 1);
    // The cuelist reports the file's two universes while its levels end at channel 512, so a loop
    // over the universe count has to respect levelChannels as well.
    EXPECT_EQ(p.cuelist().universeCount(), 2);
    // The file's mask does not name channel 1; its level is enough to bring it in.
    EXPECT_EQ(p.cuelist().level(1, 1), 40);
    EXPECT_EQ(p.cuelist().levelChannels(), 512);
}

TEST_F(PlaybackSequenceTest, TheTriggerRewriteChangesOnlyTheLastMaskTrigger)
{
    // Two universes and four steps, whatever the desk has: bytes 6050..6079.
    const QString path = write(QStringLiteral("Trigger"), emptySequence(2, 4));
    const QByteArray before = readFile(path);
    ASSERT_EQ(before.size(), (2 * 5 + 5) * kRec);
    frmPlayBackControl &p = playback(2);
    // The name is set without loading the file, so the cuelist has no steps and the rewrite must
    // take the sizes from the file itself.
    p.theSequenceFilename = path;

    // What the window shows, Play Trigger included: stored as "2" it would come back as Audio.
    for (const auto &[option, text] : {std::pair {2, '2'}, {0, '1'}, {1, '0'}}) {
        SCOPED_TRACE(option);
        // The button index is not the stored digit: button 0 is Auto Trigger and stores 1, button
        // 1 is Play Trigger and stores 0. Audio is 2 in both.
        p.optMode[size_t(option)]->setChecked(true);
        p.SaveUseSequenceFadetimeShort();
        const QByteArray after = readFile(path);
        ASSERT_EQ(after.size(), before.size());
        QByteArray expected = before;
        // Two universes of five records come first. The last of these, record 9, starts at byte
        // 5472 and has the trigger at 578, which gives 6050. The field is 30 bytes long, a digit
        // filled up with spaces.
        expected.replace(6050, 30, QByteArray(1, text) + QByteArray(29, ' '));
        EXPECT_EQ(after, expected);
    }

    // One byte short, the file is no longer made of whole records. The rewrite has to report that
    // and leave the bytes as they are.
    writeFile(path, before.left(before.size() - 1));
    dialogs().ok();
    p.SaveUseSequenceFadetimeShort();
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("ERROR IN SaveUseSequenceFadetimeShort ")));
    EXPECT_EQ(readFile(path), before.left(before.size() - 1));
}

// The desk's chase-mode command with its save flag: the playback switches and its file
// keeps the new trigger, every other byte as it was; without the flag the file stays.
TEST_F(PlaybackSequenceTest, TheChaseModeCommandWithSaveRewritesTheTriggerOfTheLoadedFile)
{
    struct Case {
        const char *name;
        int32_t mode;
        bool save;
        int16_t triggerType;
        char stored; // 0: the file unchanged
    };
    // Modes 1, 0 and 2 become the trigger types 1, 3 and 2 but are stored as the digits 1, 0 and
    // 2, so for Play Trigger the type and the digit differ.
    const Case cases[] = {
        {"Auto Trigger saved", 1, true, 1, '1'},
        {"Play Trigger saved", 0, true, 3, '0'},
        {"Audio saved", 2, true, 2, '2'},
        {"Auto Trigger, not saved", 1, false, 1, 0},
    };
    SequenceFile f = emptySequence(1, 2);
    f.triggerText = QStringLiteral("2");
    const QString path = write(QStringLiteral("Chase"), f);
    frmPlayBackControl &p = playback(3);
    p.loadSeqenceIntoMemory(path, 0);
    auto &manager = frmPlayBackManager::instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a file that says Audio.
        ASSERT_TRUE(writeSequenceFile(path, f));
        const QByteArray before = readFile(path);
        manager.setChaseMode(3, c.mode, c.save);
        // The playback switches with or without the save flag; only the file depends on it.
        EXPECT_EQ(PlaybackSet::triggerType(p.entry()), c.triggerType);
        // A stored value of 0 is the null character and skips the replacement, while '0' is a
        // digit and does not. With two steps in one universe the mask is record 2, so the field
        // starts at 2 * 608 + 578 = 1794.
        QByteArray expected = before;
        if (c.stored)
            expected.replace(2 * kRec + 578, 30, QByteArray(1, c.stored) + QByteArray(29, ' '));
        EXPECT_EQ(readFile(path), expected);
        const SequenceResult<SequenceFile> back = readSequenceFile(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(back.value->triggerText.trimmed(), QString(QChar(c.stored ? c.stored : '2')));
    }
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PlaybackSequenceTest, TheStartSettingsRewriteKeepsTheExtendedAndFinalRecords)
{
    const QString path = write(QStringLiteral("Start"), threeSteps());
    frmPlayBackControl &p = playback(7);
    p.loadSeqenceIntoMemory(path, 0);
    const QByteArray before = readFile(path);
    // The level belongs to a record the rewrite covers, the fade time below to one it leaves out.
    // The file must therefore end up with 66 but still with the old fade time of 1.
    p.cuelist().setLevel(1, 2, 66);
    p.cuelist().setFadeUpTime(1, 9.0f); // an extended-record field
    p.cuelist().setStoredFadeUpTime(1, 9.0f);
    p.engine().changeOption(&PlaybackOptions::fadeFromCurrentFadeUpTime, 3.0f);
    p.optMode[1]->setChecked(true);

    p.saveUseSequenceFadetime();
    const QByteArray after = readFile(path);
    ASSERT_EQ(after.size(), before.size());
    const auto r = decodeSequence(after);
    ASSERT_TRUE(r);
    // The rewrite stores the number of the playback it runs on, in place of the 3 the file had.
    EXPECT_EQ(r.value->homePlayback, QStringLiteral("7"));
    EXPECT_EQ(r.value->triggerText, QStringLiteral("0"));
    EXPECT_EQ(uint8_t(r.value->steps[1].levels[0]), 66);
    EXPECT_FLOAT_EQ(r.value->fadeFromCurrentFadeUpTime, 3.0f);
    // The three steps and the mask are records 0 to 3; from byte 4 * 608 = 2432 on nothing may
    // change.
    EXPECT_EQ(after.mid(4 * kRec), before.mid(4 * kRec)) << "extended and final records as they were";
    EXPECT_FLOAT_EQ(r.value->steps[0].fadeUpTime, 1.0f);

    // The main window's command rewrites the playbacks of that number the same way.
    p.cuelist().setLevel(1, 2, 12);
    frmPlayBackManager::instance().saveUseFadetime(7);
    const QByteArray commanded = readFile(path);
    const auto c = decodeSequence(commanded);
    ASSERT_TRUE(c);
    EXPECT_EQ(uint8_t(c.value->steps[1].levels[0]), 12);
    EXPECT_EQ(commanded.mid(4 * kRec), before.mid(4 * kRec));

    // A cuelist that no longer has the file's steps leaves the file alone.
    p.cuelist().setStepCount(2);
    // The cuelist now has two steps and the file three. The window's rewrite and the manager's
    // command both have to refuse, each with one message.
    dialogs().ok();
    p.saveUseSequenceFadetime();
    EXPECT_EQ(readFile(path), commanded);
    EXPECT_EQ(dialogs().messages().size(), 1u);
    dialogs().ok();
    frmPlayBackManager::instance().saveUseFadetime(7);
    EXPECT_EQ(readFile(path), commanded);
    EXPECT_EQ(dialogs().messages().size(), 2u);
}

TEST_F(PlaybackSequenceTest, TheOpenDialogLoadsAndStartsWithTheChosenTrigger)
{
    // The file stores trigger 1, so in the round answered No the answer has to win over what was
    // loaded.
    const QString path = write(QStringLiteral("Opened"), threeSteps());
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        frmPlayBackControl &p = playback(2);
        p.engine().resume();
        // The answers are queued in the order the load asks: the file first, then the trigger
        // question.
        dialogs().file(path).answer(yes ? DialogAnswer::Yes : DialogAnswer::No);
        p.loadSequence();
        EXPECT_EQ(p.theSequenceFilename, path);
        EXPECT_EQ(p.Caption(), QStringLiteral("Opened"));
        EXPECT_EQ(desk().currentFilePath, path);
        EXPECT_EQ(p.cuelist().stepCount(), 3);
        // The grid has one row more than the sequence has steps.
        EXPECT_EQ(p.msfgSequenceDetail->rowCount(), 4) << "the grid shows the loaded steps";
        // Stopped first, then a timed crossfade from the output to step 1 starts the engine.
        EXPECT_EQ(p.engine().timerStatus(), -1);
        // Position 0 with step 1 next means the playback is on its way into the first step: the
        // count is still 0 and neither fade has run out.
        EXPECT_EQ(p.cuelist().currentStep(), 0);
        EXPECT_EQ(p.cuelist().nextStep(), 1);
        EXPECT_EQ(p.engine().counter(Transition::FadeUp).count, 0);
        EXPECT_FALSE(p.engine().counter(Transition::FadeUp).runOut);
        EXPECT_FALSE(p.engine().counter(Transition::FadeDown).runOut);
        EXPECT_EQ(p.optMode[0]->isChecked(), yes);
        EXPECT_EQ(p.optMode[1]->isChecked(), !yes);
        EXPECT_EQ(p.engine().autoAdvance(), yes);
        const auto &shown = dialogs().shown();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].text, QStringLiteral("Load Sequence File"));
        EXPECT_EQ(shown[0].file.folder, programPath(QStringLiteral("Sequences/Gig")));
        EXPECT_EQ(shown[0].file.filter, QStringLiteral("(*.QSQ)|*.QSQ"));
        EXPECT_EQ(shown[0].file.fileName, QStringLiteral("*.QSQ"));
        EXPECT_EQ(shown[1].text,
            QStringLiteral("Would you like this Sequence Cuelist played back with Auto Trigger activated?"));
        // Emptying the record lets the check for two dialogs hold in the second round as well.
        dialogs().clearRecord();
    }

    // Cancel loads nothing.
    frmPlayBackControl &p = playback(3);
    // Playback 3 has loaded nothing in this test, so a file name found afterwards could only come
    // from the cancelled dialog.
    dialogs().cancelFile();
    p.loadSequence();
    EXPECT_TRUE(p.theSequenceFilename.isEmpty());
}

} // namespace
} // namespace quill::test
