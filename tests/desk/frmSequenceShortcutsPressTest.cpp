// Pressing desk buttons through their controls: a sequence saved on a page plays on a free
// playback and reaches the USB-DMX interface and Art-Net, a second click releases it, the
// lock corner protects it, the page's Release and Stack modes, a button whose sequence has
// gone, and the status file replayed after a restart.
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/IniWriteBehind.h"
#include "core/SafeFile.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskButton.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "desk/model/PageSettings.h"
#include "engine/ArtNetControl.h"
#include "engine/frmPlayBackManager.h"
#include "maintenance/frmMediaPlayer.h"
#include "platform/ButtonPlus.h"
#include "platform/UdpArtNetOutput.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "support/DeskShowFixture.h"
#include "support/FakeArtNetOutput.h"
#include "support/FakeMediaBackend.h"
#include "support/FileFaults.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTest>
#include <QUdpSocket>
#include <chrono>
#include <thread>
#include <vector>

using namespace quill;
namespace dp = quill::deskPages;

namespace {

// Drives the desk with clicks at chosen points of a button and compares what the desk shows with
// what the playback manager, the outputs and the status file hold. A test writes its sequences and
// page modes first and opens the desk afterwards, so the load finds them. A press puts the
// sequence on a playback, output ticks carry its levels out, and a later click or page release
// starts the fade. The manager, the write-behind and the installed Art-Net output live outside the
// fixture, so playbacks are looked up through the desk instead of by a fixed number. Answers to
// dialogs have to be queued before the step that opens them.
class DeskPressTest : public test::DeskShowFixture {
protected:
    void TearDown() override
    {
        // The fixture's teardown runs while the Art-Net output is still installed; the output is
        // taken out afterwards, so the next test does not send to this one's.
        DeskShowFixture::TearDown();
        installArtNetOutput(nullptr);
    }
    // Stores the mode in the page's settings file. Call it before the page is loaded, as the desk
    // takes its pageButtonMode over when it shows the page.
    void setMode(const QString &page, const QString &mode)
    {
        PageSettings::ofPage(show, page).setButtonMode(mode);
    }
    QString statusFile() const { return QDir(dp::showFolder(show)).filePath("shortcutsStatus.ini"); }
    // Each button is a section of the status file, with the page's name as the key for on or off
    // and "Locked" as the key for the lock. The default is empty, so a button without an entry
    // reads as an empty string and not as "off".
    QString recorded(const QString &button, const QString &key) const
    {
        return IniFile::readString(statusFile(), button, key, QString());
    }
    // Output ticks until channel c of the USB interface shows the level (or a bound).
    void connectArtNet()
    {
        // Ownership moves to the installed output in the next steps; the raw pointer is kept so
        // that a test can read what was sent.
        auto artNet = std::make_unique<test::FakeArtNetOutput>();
        artNet_ = artNet.get();
        installArtNetOutput(std::move(artNet));
        // Starting Art-Net reports the device in a message, so the answer must be waiting before
        // the start.
        dialogs().ok();
        // A failed ASSERT leaves this helper but not the test that called it; artNetLevel then has
        // no flush to read and returns -1.
        ASSERT_TRUE(startArtNet());
        dialogs().clearRecord(); // "ArtNet Output Device Detected and Enabled"
    }
    // Gives the level of a channel in the newest flush, or -1 when there is no fake output or
    // nothing was sent yet, which keeps "nothing sent" apart from a level of 0. Channels count
    // from 1 to 512, so channel 3 is read at index 2.
    int artNetLevel(int channel) const
    {
        if (!artNet_ || artNet_->flushes.empty())
            return -1;
        return test::FakeArtNetOutput::levels(artNet_->flushes.back(), 512)[size_t(channel - 1)];
    }
    // Not owned: it points into the output handed to installArtNetOutput and is stale once another
    // output is installed. It stays null in tests that do not call connectArtNet.
    test::FakeArtNetOutput *artNet_ = nullptr;
};

TEST_F(DeskPressTest, AClickPlaysTheSequenceOnAFreePlaybackAndASecondClickReleasesIt)
{
    writeSequence("Page 1", "Wash", 3, 200);
    connectArtNet();
    frmSequenceShortcuts &d = openDesk();
    const int i = buttonIndex(d, "Wash");
    ASSERT_EQ(d.buttonState(i), "off");

    clickAt(d, i, 562, 562);
    EXPECT_EQ(d.buttonState(i), "on");
    EXPECT_EQ(d.cmdSequence[size_t(i)]->face(), frmSequenceShortcuts::Face::On);
    // A playback number counts from 1 and 0 means that no playback holds the sequence, hence the
    // check for more than 0 before the number is used.
    const int pb = d.returnPlaybackForButton("Wash");
    ASSERT_GT(pb, 0) << "a playback holds the button's sequence";
    EXPECT_EQ(desk().currentPlayback, pb);
    ASSERT_TRUE(d.shortcutCollection.contains("Wash"));
    EXPECT_EQ(d.shortcutCollection.item("Wash")->myPlayback(), pb);
    EXPECT_EQ(recorded("Wash", "Page 1"), "on");
    // The ticks run here, so this check has to come before the Art-Net one, which reads the last
    // flush without ticking.
    EXPECT_EQ(runUntil(3, 200), 200) << "the USB-DMX interface gets the button's level";
    EXPECT_EQ(artNetLevel(3), 200) << "Art-Net gets it too";
    test::saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-pressed"));

    clickAt(d, i, 562, 562);
    // The release shows in two steps: the entry leaves the collection with the click, while the
    // face stays in its fading state until the playback has faded out.
    EXPECT_FALSE(d.shortcutCollection.contains("Wash"));
    EXPECT_TRUE(d.cmdSequence[size_t(i)]->fading()) << "the released button shows FADING OUT";
    EXPECT_EQ(runUntil(3, 0), 0) << "the release fades the level out";
    // The level may reach 0 before the desk has dropped the fading face, so the ticks go on with
    // the desk's own check called by hand. The bound of 50 makes a button that stays fading fail
    // below instead of hanging the test.
    for (int t = 0; t < 50 && d.buttonState(i) != "off"; ++t) {
        tickAndRead(1);
        d.checkDoneWithFadeDelay();
    }
    d.refreshPageOnly();
    EXPECT_EQ(d.buttonState(i), "off");
    EXPECT_EQ(recorded("Wash", "Page 1"), "off");
    EXPECT_TRUE(dialogs().messages().empty());
}

// A press and the lock corner store the button's state without the desk's own thread
// waiting for the disk: the status file is written by the write-behind's thread, and read
// back it holds what the clicks left.
TEST_F(DeskPressTest, APressAndALockAreStoredWithoutTheDeskWaitingForTheDisk)
{
    writeSequence("Page 1", "Wash", 3, 200);
    frmSequenceShortcuts &d = openDesk();
    const int i = buttonIndex(d, "Wash");
    {
        // Counts writes of the status file and the threads they come from. It has to exist before
        // the first click, or a write made inside that click would go unseen.
        const test::FileWriters writers(statusFile());
        clickAt(d, i, 562, 562);
        clickAt(d, i, 1000, 1000);
        ASSERT_EQ(d.buttonState(i), "on");
        // An armed timer shows that the clicks left their state waiting; without this the wait
        // below could pass with nothing ever queued.
        EXPECT_TRUE(iniWriteBehind().timerArmed());
        // The write-behind's own timer hands the state to its thread.
        QTRY_VERIFY_WITH_TIMEOUT(!iniWriteBehind().anyPending(), 5000);
        // Nothing pending means that the state was handed over, not that it is on the disk.
        // Settling waits for the thread, so the counts below are final.
        iniWriteBehind().settle();
        EXPECT_GT(writers.writes(), 0);
        EXPECT_EQ(writers.writesOnThisThread(), 0) << "a click waited for the disk";
    }
    EXPECT_EQ(recorded("Wash", "Page 1"), "on");
    EXPECT_EQ(recorded("Wash", "Locked"), "True");
}

// The page change right after a press: the press's state goes to the disk then, but the
// new page comes up while that write still waits for the disk (held here by the safe-file
// hook), since the page reads no file the write holds.
TEST_F(DeskPressTest, APageChangeRightAfterAPressDoesNotWaitForThePressesWrite)
{
    writeSequence("Page 1", "Wash", 3, 200);
    writeSequence("Page 2", "Fog", 5, 60);
    frmSequenceShortcuts &d = openDesk();
    {
        // Holds the write of the status file at the disk until letGo. Without the hold a quick
        // disk would hide a page change that waits for it.
        test::HeldWrite disk(statusFile());
        clickAt(d, buttonIndex(d, "Wash"), 562, 562);
        ASSERT_TRUE(iniWriteBehind().timerArmed()) << "the press's state waits to be written";
        // Tab 0 is "Add New Page", so the tab's index is the page's number here.
        QTest::mouseClick(d.pageTabs->cmdPages[2], Qt::LeftButton);
        EXPECT_EQ(d.currentPage, "Page 2");
        const int fog = buttonIndex(d, "Fog");
        ASSERT_GT(fog, 0) << "the new page's button is there";
        EXPECT_TRUE(d.cmdSequence[size_t(fog)]->isVisible());
        // The check comes after the page is up: the write has reached the disk and is still stuck
        // there, so the page cannot have waited for its end.
        ASSERT_TRUE(disk.waitHeld());
        EXPECT_NE(disk.writer(), std::this_thread::get_id())
            << "the page change wrote the press's state itself";
        // A hold that ran into its own time limit would have let the write through, and a page
        // change that waited for it would then look as if it had not. The same check follows the
        // release of the hold.
        EXPECT_FALSE(disk.timedOut());
        disk.letGo();
        iniWriteBehind().settle();
        EXPECT_FALSE(disk.timedOut());
    }
    EXPECT_EQ(recorded("Wash", "Page 1"), "on");
}

// The video a button's sequence started stops with that button's release, not with the
// release of another.
TEST_F(DeskPressTest, ReleasingAButtonStopsTheVideoItsSequenceStarted)
{
    // Has to stand before the media player is shown, so that the player gets fakes in place of
    // real media backends.
    test::FakeMediaBackends backends;
    writeSequence("Page 1", "Intro", 3, 200);
    writeSequence("Page 1", "Wash", 4, 100);
    frmSequenceShortcuts &d = openDesk();
    const int intro = buttonIndex(d, "Intro");
    const int wash = buttonIndex(d, "Wash");
    clickAt(d, intro, 562, 562);
    clickAt(d, wash, 562, 562);
    // Both being on shows that a press at this height leaves the other button playing, which the
    // two separate releases below depend on.
    ASSERT_EQ(d.buttonState(intro), "on");
    ASSERT_EQ(d.buttonState(wash), "on");

    // Intro's step starts a video, as its video command does: the media file and the
    // playing sequence's file.
    const QString clip = programPath(QStringLiteral("clip.mp4"));
    test::writeFile(clip, "video");
    const QString folder = QDir(dp::showFolder(show)).filePath(QStringLiteral("Page 1"));
    frmMediaPlayer &video = frmMediaPlayer::instance();
    video.show();
    ASSERT_EQ(backends.made.size(), 2u);
    // The second argument names the sequence that started the clip. It is Intro's own file, which
    // is what ties the video to that button's release.
    video.setFileName(clip, QDir(folder).filePath(QStringLiteral("Intro.QSQ")));
    // The second backend made is the one behind MediaPlayer2, the player whose source and
    // visibility are checked here.
    test::FakeMediaBackend &player = *backends.made[1];
    ASSERT_EQ(player.source, clip);
    // The fake plays nothing by itself: the test reports the opened media and then the start, in
    // the order a real player would.
    player.mediaOpens();
    player.startsPlaying();
    ASSERT_TRUE(video.MediaPlayer2.Visible);

    clickAt(d, wash, 562, 562);
    EXPECT_TRUE(d.cmdSequence[size_t(wash)]->fading());
    EXPECT_EQ(player.playState(), PlayState::Playing) << "another button's release leaves the video";
    EXPECT_EQ(player.source, clip);

    clickAt(d, intro, 562, 562);
    EXPECT_TRUE(d.cmdSequence[size_t(intro)]->fading());
    EXPECT_EQ(player.playState(), PlayState::Stopped) << "the release stops the button's video";
    EXPECT_EQ(player.source, QString());
    EXPECT_FALSE(video.MediaPlayer2.Visible);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(DeskPressTest, TheLockCornerKeepsTheButtonPlayingUntilItIsUnlocked)
{
    writeSequence("Page 1", "Wash", 3, 200);
    frmSequenceShortcuts &d = openDesk();
    const int i = buttonIndex(d, "Wash");
    clickAt(d, i, 562, 562);
    const int pb = d.returnPlaybackForButton("Wash");
    ASSERT_GT(pb, 0);

    // A click at 1000/1000 lands in the lock corner, where 562/562 is a plain press. The lock is
    // kept as the playback's priority: 10 while locked, 5 otherwise.
    clickAt(d, i, 1000, 1000);
    auto &manager = frmPlayBackManager::instance();
    EXPECT_EQ(manager.reportPlayBackPriority(pb), 10);
    EXPECT_EQ(d.cmdSequence[size_t(i)]->face(), frmSequenceShortcuts::Face::OnLocked);
    EXPECT_EQ(recorded("Wash", "Locked"), "True");

    dialogs().ok();
    // The click that would release an unlocked button ends in the message here, and the playback
    // neither changes nor starts to fade.
    clickAt(d, i, 562, 562);
    ASSERT_FALSE(dialogs().messages().empty());
    EXPECT_EQ(dialogs().messages().back(), "Button is Locked Please Unlock to Release");
    EXPECT_EQ(d.returnPlaybackForButton("Wash"), pb) << "the locked button plays on";
    EXPECT_FALSE(manager.returnFadeOutStatus(pb));

    // A page release passes the locked button too.
    d.releaseAllOnPage(-1);
    EXPECT_FALSE(manager.returnFadeOutStatus(pb));

    // The corner works as a switch: the second click there takes the priority from 10 back to 5
    // and records "False" instead of removing the entry.
    clickAt(d, i, 1000, 1000);
    EXPECT_EQ(manager.reportPlayBackPriority(pb), 5);
    EXPECT_EQ(recorded("Wash", "Locked"), "False");
}

TEST_F(DeskPressTest, ALockedButtonThatGoesOffIsNoLongerRecordedLocked)
{
    writeSequence("Page 1", "Wash", 3, 200);
    frmSequenceShortcuts &d = openDesk();
    const int i = buttonIndex(d, "Wash");
    clickAt(d, i, 562, 562);
    clickAt(d, i, 1000, 1000);
    ASSERT_EQ(recorded("Wash", "Locked"), "True");
    // The playback ends without the desk: the operator cleared it from the panel.
    auto &manager = frmPlayBackManager::instance();
    const int pb = d.returnPlaybackForButton("Wash");
    // The priority goes back to 5 before the stop, so the playback holds no lock any more and the
    // one trace left is the "True" in the status file. The refresh has to clear that when it finds
    // the button off.
    manager.setPlaybackPriority(pb, 5, false);
    manager.stopLoadedSequence(int16_t(pb));
    d.refreshPageOnly();
    EXPECT_EQ(d.buttonState(i), "off");
    EXPECT_EQ(recorded("Wash", "Locked"), "False") << "the next start must not lock it again";
}

TEST_F(DeskPressTest, ReleaseAndStackPagesDecideWhatAPressLeavesPlaying)
{
    struct Case {
        const char *mode;
        double y; // where on the button the second press lands
        bool firstPlays;
    };
    // On a Default page the height of the press decides: 200 releases the other button, 900 keeps
    // it. The Release and Stack cases press at the height that would do the opposite on a Default
    // page, so they pass only if the page's mode overrides it.
    const Case cases[] = {
        {"Default", 200, false},
        {"Default", 900, true},
        {"Release", 900, false},
        {"Stack", 200, true},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString page = QStringLiteral("P%1").arg(++n);
        writeSequence(page, "A", 1, 100);
        writeSequence(page, "B", 2, 150);
        setMode(page, QLatin1String(c.mode));
    }
    frmSequenceShortcuts &d = openDesk();
    auto &manager = frmPlayBackManager::instance();
    n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        ++n;
        // The pages are named P1 to P4, so the counter picks both the tab and the expected page;
        // tab 0 adds a page.
        QTest::mouseClick(d.pageTabs->cmdPages[size_t(n)], Qt::LeftButton);
        settle();
        ASSERT_EQ(d.currentPage, QStringLiteral("P%1").arg(n));
        EXPECT_EQ(d.pageButtonMode, QLatin1String(c.mode));
        const int a = buttonIndex(d, "A");
        const int b = buttonIndex(d, "B");
        // Nothing else plays at this point, so the height of the first press has no effect on the
        // outcome; the second press is the one under test.
        clickAt(d, a, 300, 900);
        const int pa = d.returnPlaybackForButton("A");
        ASSERT_GT(pa, 0);
        clickAt(d, b, 300, c.y);
        const int pbB = d.returnPlaybackForButton("B");
        ASSERT_GT(pbB, 0);
        EXPECT_NE(pa, pbB) << "each button gets a playback of its own";
        // The fade status is true for a playback being released, hence the negation. For Default
        // at 200, A is fading, so the left side is false and equals firstPlays.
        EXPECT_EQ(!manager.returnFadeOutStatus(pa), c.firstPlays);
        EXPECT_EQ(d.shortcutCollection.contains("A"), c.firstPlays);
        // The pages share the manager and the button names A and B. The release, 400 ticks for the
        // fades, the refresh and the cleared collection keep one case's A from being taken for the
        // next one's.
        d.releaseAllOnPage(-1);
        for (int t = 0; t < 400; ++t)
            tickAndRead(1);
        d.refreshPageOnly();
        d.shortcutCollection.clear();
    }
    test::saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-stack-page"));
}

TEST_F(DeskPressTest, AButtonWhoseSequenceHasGoneSaysSoAndStaysOff)
{
    writeSequence("Page 1", "Wash", 3, 200);
    writeSequence("Page 1", "Gone", 4, 90);
    frmSequenceShortcuts &d = openDesk();
    clickAt(d, buttonIndex(d, "Wash"), 562, 900);
    const int washPlayback = d.returnPlaybackForButton("Wash");
    ASSERT_GT(washPlayback, 0);
    // The file goes after the desk has loaded the page, so the button is still there to be
    // pressed.
    ASSERT_TRUE(QFile::remove(QDir(dp::pageFolder(show, "Page 1")).filePath("Gone.QSQ")));

    dialogs().ok();
    const int g = buttonIndex(d, "Gone");
    clickAt(d, g, 562, 900);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages().back().startsWith("The sequence of button \"Gone\" is missing"));
    EXPECT_EQ(d.buttonState(g), "off");
    EXPECT_FALSE(d.shortcutCollection.contains("Gone"));
    // Wash was the last sequence loaded, so a failed load that still took over "the last playback"
    // would show up as a changed number here.
    EXPECT_EQ(d.shortcutCollection.item("Wash")->myPlayback(), washPlayback)
        << "the last load's playback stays the other button's";
    // The failed press may leave no entry at all or "off"; both are right as long as the next
    // start does not play the button.
    EXPECT_NE(recorded("Gone", "Page 1"), "on");
}

TEST_F(DeskPressTest, ThePressesAndLocksOfTheStatusFileComeBackAfterARestart)
{
    writeSequence("Page 1", "Wash", 3, 200);
    writeSequence("Page 1", "Spot", 4, 90);
    writeSequence("Page 2", "Fog", 5, 60);
    frmSequenceShortcuts &d = openDesk();
    clickAt(d, buttonIndex(d, "Wash"), 562, 900);
    clickAt(d, buttonIndex(d, "Wash"), 1000, 1000);
    QTest::mouseClick(d.pageTabs->cmdPages[2], Qt::LeftButton);
    settle();
    clickAt(d, buttonIndex(d, "Fog"), 562, 900);
    EXPECT_EQ(recorded("Wash", "Page 1"), "on");
    EXPECT_EQ(recorded("Wash", "Locked"), "True");
    EXPECT_EQ(recorded("Fog", "Page 2"), "on");
    // Spot was not pressed and has no entry, which makes it the button that must stay silent after
    // the restart.
    EXPECT_TRUE(recorded("Spot", "Page 1").isEmpty());

    // The restart: nothing plays and the desk holds nothing.
    auto &manager = frmPlayBackManager::instance();
    // Each playback gets its normal priority back before it is stopped, so no lock from the
    // presses above is left for the restore to find.
    for (int p = 1; p <= manager.DocumentCount; ++p) {
        manager.setPlaybackPriority(p, 5, false);
        manager.stopLoadedSequence(int16_t(p));
    }
    // The stopped playbacks are half of a restart; the desk's own records of what was pressed have
    // to go as well, or they would stand in for what the file should bring back.
    d.shortcutCollection.clear();
    d.pressedButtons.clear();
    // The stop above sets the faces off; the file must still say what was on.
    IniFile::writeString(statusFile(), "Wash", "Page 1", "on");
    IniFile::writeString(statusFile(), "Wash", "Locked", "True");
    IniFile::writeString(statusFile(), "Fog", "Page 2", "on");
    d.loadPageButtons();

    d.startUpSequencesFromIniFile();
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_EQ(d.currentPage, "Page 1") << "the desk shows its first page after the walk";
    const int wash = d.returnPlaybackForButton("Wash");
    ASSERT_GT(wash, 0);
    EXPECT_EQ(manager.reportPlayBackPriority(wash), 10) << "the lock comes back";
    EXPECT_EQ(d.cmdSequence[size_t(buttonIndex(d, "Wash"))]->face(), frmSequenceShortcuts::Face::OnLocked);
    EXPECT_EQ(d.returnPlaybackForButton("Spot"), 0);
    EXPECT_TRUE(d.shortcutCollection.contains("Fog")) << "the other page's button plays again";
    int fog = 0;
    // Fog's page is not the one shown, so its playback is found by the sequence's path below the
    // sequences folder, written with backslashes. The number comes back through the second
    // argument.
    EXPECT_TRUE(manager.returnIfFilenameIsLoaded("Show\\Page 2\\Fog.QSQ", fog));
    EXPECT_NE(fog, wash);
    // Fog had no lock recorded, so it returns at the normal priority and Wash's lock has not
    // spread to it.
    EXPECT_EQ(manager.reportPlayBackPriority(fog), 5);

    // A second walk (the web remote switched on) leaves playing buttons alone.
    const int before = manager.DocumentCount;
    d.startUpSequencesFromIniFile();
    EXPECT_EQ(d.returnPlaybackForButton("Wash"), wash);
    // An unchanged count shows that no further playback was made for sequences that already play.
    EXPECT_EQ(manager.DocumentCount, before);
}

TEST_F(DeskPressTest, TheRestoreReadsOnlyThePagesThatHaveSomethingToRestore)
{
    writeSequence("Page 1", "Wash", 3, 200);
    writeSequence("Page 2", "Spot", 4, 90);
    writeSequence("Page 3", "Fog", 5, 60);
    frmSequenceShortcuts &d = openDesk();
    // Fog plays without a record of it in the status file (as after an edit of the file).
    QTest::mouseClick(d.pageTabs->cmdPages[3], Qt::LeftButton);
    settle();
    clickAt(d, buttonIndex(d, "Fog"), 562, 900);
    ASSERT_GT(d.returnPlaybackForButton("Fog"), 0);
    // The playback goes on while the file says "off", so the file alone gives no reason to read
    // Page 3.
    IniFile::writeString(statusFile(), "Fog", "Page 3", "off");
    // The page's folder is "Page 2"; the key is in lower case on purpose, to show that the match
    // ignores case.
    IniFile::writeString(statusFile(), "Spot", "page 2", "on");
    // A page with nothing to restore: reading it would store its buttons' grid places.
    writeSequence("Zz Other", "Strobe", 6, 30);
    const QString placesFile = PageSettings::ofPage(show, "Zz Other").path();
    // Reading a page stores its grid places, so this file coming back is the sign that the page
    // was read. It must be gone before the restore starts.
    QFile::remove(placesFile);
    // With the collection empty, the entries checked below can come from the restore alone and not
    // from the earlier click on Fog.
    d.shortcutCollection.clear();
    dialogs().clearRecord();

    d.startUpSequencesFromIniFile();
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_FALSE(QFile::exists(placesFile)) << "a page with nothing to restore is not read";
    EXPECT_EQ(d.currentPage, "Page 1");
    auto &manager = frmPlayBackManager::instance();
    int spot = 0;
    EXPECT_TRUE(manager.returnIfFilenameIsLoaded("Show\\Page 2\\Spot.QSQ", spot))
        << "the page recorded in another case is restored";
    EXPECT_TRUE(d.shortcutCollection.contains("Spot"));
    EXPECT_TRUE(d.shortcutCollection.contains("Fog")) << "a page whose sequence plays is read for its record";
    EXPECT_FALSE(d.shortcutCollection.contains("Wash"));

    // Shown, the page is read as ever.
    QTest::mouseClick(d.pageTabs->cmdPages[4], Qt::LeftButton);
    settle();
    EXPECT_EQ(d.currentPage, "Zz Other");
    EXPECT_EQ(d.currentPageButtonCount, 1);
    // The counterpart to the check above: showing the page does create the file, so its absence
    // after the restore meant something.
    EXPECT_TRUE(QFile::exists(placesFile));
}

TEST_F(DeskPressTest, APageReleaseGoesOnPastAButtonThatFails)
{
    for (const char *n : {"A", "B", "C", "D"})
        writeSequence("Page 1", QLatin1String(n), 1, 100);
    frmSequenceShortcuts &d = openDesk();
    // Pressed at 900, each of the three leaves the ones before it playing, so three playbacks are
    // there to be released.
    for (const char *n : {"A", "B", "C"})
        clickAt(d, buttonIndex(d, QLatin1String(n)), 300, 900);
    auto &manager = frmPlayBackManager::instance();
    const int pa = d.returnPlaybackForButton("A");
    const int pb = d.returnPlaybackForButton("B");
    const int pc = d.returnPlaybackForButton("C");
    ASSERT_TRUE(pa > 0 && pb > 0 && pc > 0);
    // A's stored group can no longer be read.
    ASSERT_TRUE(IniFile::writeString(PageSettings::ofPage(show, "Page 1").path(), "A", "group", "x"));

    // A press at 200 on a Default page releases the others. A comes first and its group "x" is no
    // number, so B and C fade only if the walk goes on after the failure.
    clickAt(d, buttonIndex(d, "D"), 300, 200);
    EXPECT_FALSE(manager.returnFadeOutStatus(pa)) << "the failing button is passed over";
    EXPECT_TRUE(manager.returnFadeOutStatus(pb));
    EXPECT_TRUE(manager.returnFadeOutStatus(pc)) << "the buttons after it are released";
    EXPECT_GT(d.returnPlaybackForButton("D"), 0);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(DeskPressTest, APressedButtonsLevelsReachAnArtNetReceiverOnThisMachine)
{
    // The real Art-Net sender, to a receiver on loopback: the levels leave as ArtDmx packets.
    QUdpSocket receiver;
    // Port 0 lets the system choose a free port, which is then given to the sender; a fixed port
    // could be taken on the machine.
    ASSERT_TRUE(receiver.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    installArtNetOutput(std::make_unique<UdpArtNetOutput>(receiver.localPort()));
    // The destination is set before Art-Net starts, so the packets go to loopback and not out to
    // the network.
    IniFile::writeString(iniFilePath(), "ArtNet", "Destination", "127.0.0.1");
    dialogs().ok();
    ASSERT_TRUE(startArtNet());
    writeSequence("Page 1", "Wash", 3, 200);
    frmSequenceShortcuts &d = openDesk();
    clickAt(d, buttonIndex(d, "Wash"), 562, 562);
    ASSERT_EQ(runUntil(3, 200), 200);

    // The newest packet carries the level the USB interface got.
    int level = -1;
    // Waits at most 20 times 100 ms. Datagrams already queued are asked for first, since waiting
    // for new ones could miss those that came in earlier.
    for (int wait = 0; wait < 20 && (receiver.hasPendingDatagrams() || receiver.waitForReadyRead(100));
         ++wait) {
        while (receiver.hasPendingDatagrams()) {
            QByteArray packet(int(receiver.pendingDatagramSize()), '\0');
            receiver.readDatagram(packet.data(), packet.size());
            // The packet's identifier is eight bytes including the closing zero, so the length is
            // given; without it the comparison text would end before the zero.
            ASSERT_EQ(packet.left(8), QByteArray("Art-Net\0", 8));
            // The levels follow the header, so channel 3 is at offset 2 behind it, and a packet
            // too short to hold it is skipped. The cast matters because char may be signed: 200
            // would then read as -56.
            if (packet.size() > UdpArtNetOutput::kHeaderSize + 2)
                level = uint8_t(packet[UdpArtNetOutput::kHeaderSize + 2]);
        }
        // Earlier packets may carry the level from before the press, so a different value means
        // reading on and not a failure.
        if (level == 200)
            break;
    }
    EXPECT_EQ(level, 200);
    stopArtNet();
}

} // namespace
