// The master shortcuts as the operator reaches them: the programming panel's "Master
// Sequence Shortcuts" shows the window, a click on a button plays its sequence on the
// playback its file names as home, which stays the current playback; the buttons' captions
// and colours, a sequence that has gone, and the reference of a path.
#include "desk/Shortcuts.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/model/MasterShortcutPress.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/VbColour.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "scheduler/Scheduler.h"
#include "support/PlaybackFixture.h"
#include "support/WindowChecks.h"

#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace quill::test {
namespace {

// Button k of the window belongs to entry k + 1 of desk().shortcutSequencePath, so a test that
// fills entry 2 presses button 1. A test writes its sequences and entries first, then opens the
// window and presses.
class ShortcutsTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        desk().currentShowName = QStringLiteral("Gig");
        desk().showFileName = QStringLiteral("Gig.QCF");
        patchChannels(1, 8);
        // writeSequence saves into this folder, and opening a file for writing does not create the
        // folders above it. mkpath also succeeds when the path is there already.
        QDir().mkpath(programPath(QStringLiteral("Sequences/Gig")));
        QDir().mkpath(programPath(QStringLiteral("Configurations")));
    }
    static void settle()
    {
        // The second call delivers what the handlers of the first have posted in turn, so that a
        // check right after settle() sees the finished window.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    // A one-step look on channel 3 whose first record names the home playback.
    void writeSequence(const QString &name, const QString &home)
    {
        SequenceFile f;
        f.homePlayback = home;
        f.triggerText = QStringLiteral("1");
        f.ownedChannels = QByteArray(512, '\0');
        // The arrays count channels from zero, so index 2 is channel 3, one of the eight that
        // SetUp patches. Ownership and level must name the same channel.
        f.ownedChannels[2] = 1;
        SequenceStep st;
        st.levels = QByteArray(512, '\0');
        st.levels[2] = char(180);
        f.steps.push_back(st);
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on
        // with the failure recorded.
        ASSERT_TRUE(writeSequenceFile(programPath(QStringLiteral("Sequences/Gig/") + name + ".QSQ"), f));
    }
    // The panel's command shows the window.
    static Shortcuts &openWindow()
    {
        Main::instance().menus().showMasterShortcuts();
        settle();
        // The checks here are EXPECTs because an ASSERT returns without a value, which a function
        // returning a reference cannot do.
        Shortcuts &w = Shortcuts::instance();
        EXPECT_TRUE(w.isVisible());
        return w;
    }
    static void pressButton(Shortcuts &w, int32_t k)
    {
        QPushButton *b = w.ShortcutCommand[size_t(k)];
        // The window has 512 buttons in a scroll area, so the one wanted is scrolled into view and
        // the layout settled before the click.
        w.shortcutArea->ensureWidgetVisible(b);
        settle();
        ASSERT_TRUE(b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        settle();
    }
};

TEST_F(ShortcutsTest, AShortcutPlaysOnItsHomePlaybackWhichStaysCurrent)
{
    // A fraction of one half goes to the even neighbour: 7.5 plays on 8 but 6.5 on 6. A number
    // outside the range, such as 40000, 0 or -4, falls back to playback 1.
    const struct {
        const char *home;
        int32_t plays;
    } cases[] {
        {"3", 3},
        {"7", 7},
        {"12", 12},
        {"40", 40},
        {"7.5", 8},
        {"6.5", 6},
        {"40000", 1},
        {"0", 1},
        {"-4", 1},
    };
    // Here k is the button's number, starting at 1: the first case writes Home1, stores it in
    // entry 2 and is played by button 1. The second loop has to count the same way.
    int32_t k = 1;
    for (const auto &c : cases) {
        const QString name = QStringLiteral("Home%1").arg(k);
        writeSequence(name, QString::fromLatin1(c.home));
        desk().shortcutSequencePath[k + 1] = QStringLiteral("Gig\\") + name + QStringLiteral(".QSQ");
        ++k;
    }
    Shortcuts &w = openWindow();
    saveWindowShot(&w, QStringLiteral("Shortcuts"));
    k = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.home);
        const QString reference = desk().shortcutSequencePath[k + 1];
        // No case plays on 2, so a press that left the current playback alone would show up in
        // each of them.
        desk().currentPlayback = 2;
        pressButton(w, k);
        EXPECT_EQ(desk().currentPlayback, c.plays);
        int32_t number = 0;
        // The reference is kept with backslashes below the Sequences folder, while the playback
        // reports a full path with slashes. It is copied first because replace() changes the
        // string it is called on.
        EXPECT_EQ(frmPlayBackManager::instance().getCurrentSequence(c.plays, number),
            programFolder() + QStringLiteral("/Sequences/") + QString(reference).replace('\\', '/'));
        EXPECT_TRUE(frmPlayBackManager::instance().getChaserFlag(c.plays)) << "it runs";
        // The last three cases share playback 1, so each takes it over from the one before; the
        // colour is therefore checked straight after the button's own press.
        EXPECT_EQ(backColor(w.ShortcutCommand[size_t(k)]), rgbNumber(0, 0, 255)) << "marked as playing";
        ++k;
    }
    EXPECT_TRUE(dialogs().messages().empty());
}

// A shortcut takes the stage from a running schedule; while the scheduler records, the
// operator's press becomes a "Sequence Button" row, a press made by a step or DMX input not.
TEST_F(ShortcutsTest, AnOperatorsPressStopsARunningScheduleAndIsRecorded)
{
    writeSequence(QStringLiteral("Intro"), QStringLiteral("3"));
    desk().shortcutSequencePath[2] = QStringLiteral("Gig\\Intro.QSQ");
    Shortcuts &w = openWindow();
    Scheduler &s = Scheduler::instance();
    s.show();
    QTest::mouseClick(s.Command2[0], Qt::LeftButton);
    // The run has to be going before the press, or the two checks that it has stopped would hold
    // without the press doing anything.
    ASSERT_TRUE(s.relativetimego);
    pressButton(w, 1);
    EXPECT_FALSE(s.scheduleRunning) << "the press stops the run";
    EXPECT_FALSE(s.relativetimego);
    EXPECT_TRUE(frmPlayBackManager::instance().getChaserFlag(3)) << "and its sequence plays";

    QTest::mouseClick(s.cmdRealTimeRecord, Qt::LeftButton);
    ASSERT_TRUE(s.myRecordMode);
    pressButton(w, 1);
    // This press comes by reference instead of by mouse. It must succeed, so that its absence from
    // the recorded rows is down to how it was made and not to a press that failed.
    EXPECT_TRUE(w.pressBySequence(QStringLiteral("Gig\\Intro.QSQ")));
    std::vector<QString> recorded;
    // Rows of other event types are passed over, so the comparison is about the sequence presses
    // alone.
    for (const schedule::ScheduleRow &row : s.schedule().rows())
        if (row[schedule::kColEventType] == schedule::event::kSequenceButton)
            recorded.push_back(
                row[schedule::kColEventType] + QStringLiteral(" ") + row[schedule::kColEventToExecute]);
    EXPECT_EQ(recorded, std::vector<QString> {QStringLiteral("Sequence Button Gig\\Intro.QSQ")})
        << "one row, for the operator's press alone";
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(ShortcutsTest, ButtonsShowTheirSequenceAndOnlyTheExactReferenceIsMarkedPlaying)
{
    writeSequence(QStringLiteral("Intro"), QStringLiteral("2"));
    desk().shortcutSequencePath[13] = QStringLiteral("Gig\\Intro.QSQ");
    // Entries 13 and 14 differ in letter case alone and belong to buttons 12 and 13.
    desk().shortcutSequencePath[14] = QStringLiteral("gig\\intro.QSQ");
    Shortcuts &w = openWindow();
    ASSERT_EQ(w.ShortcutCommand.size(), 512u);
    EXPECT_EQ(w.ShortcutCommand[0]->text(), QStringLiteral("Shortcut"));
    EXPECT_EQ(w.ShortcutCommand[1]->text(), QStringLiteral("Sequence 1"));
    EXPECT_EQ(w.ShortcutCommand[511]->text(), QStringLiteral("Sequence 511"));
    // Grey is a button without a sequence, orange (255, 128, 0) one with a sequence, and blue one
    // whose sequence is playing.
    EXPECT_EQ(backColor(w.ShortcutCommand[1]), rgbNumber(192, 192, 192));
    EXPECT_EQ(w.ShortcutCommand[12]->text(), QStringLiteral("Intro"));
    EXPECT_EQ(w.ShortcutCommand[12]->toolTip(), QStringLiteral("Gig\\Intro.QSQ"));
    EXPECT_EQ(backColor(w.ShortcutCommand[12]), rgbNumber(255, 128, 0));

    pressButton(w, 12);
    EXPECT_EQ(backColor(w.ShortcutCommand[12]), rgbNumber(0, 0, 255));
    EXPECT_EQ(backColor(w.ShortcutCommand[13]), rgbNumber(255, 128, 0))
        << "another case is another reference";

    // With the numbers shown the captions carry them.
    ASSERT_TRUE(IniFile::writeString(
        iniPath(), QStringLiteral("Shortcuts"), QStringLiteral("ShowNumbers"), QStringLiteral("1")));
    Shortcuts::reload();
    settle();
    // The window is fetched again after reload() instead of going through w. The number in the
    // caption is the button's, 12, and not that of its entry, 13.
    EXPECT_EQ(Shortcuts::instance().ShortcutCommand[12]->text(), QStringLiteral("Intro-12"));
    EXPECT_TRUE(Shortcuts::instance().isVisible());
}

TEST_F(ShortcutsTest, ASequenceThatHasGoneIsToldAndItsAssignmentRemoved)
{
    // No file is written for this entry. The button still takes its caption from the reference, so
    // the loss comes to light at the press.
    desk().shortcutSequencePath[6] = QStringLiteral("Gig\\Gone.QSQ");
    Shortcuts &w = openWindow();
    ASSERT_EQ(w.ShortcutCommand[5]->text(), QStringLiteral("Gone"));
    // The answer is set before the press, since the message appears while the click is being
    // handled.
    dialogs().ok();
    pressButton(w, 5);
    ASSERT_FALSE(dialogs().messages().empty());
    EXPECT_EQ(dialogs().messages()[0],
        QStringLiteral("Sequence File Does Not Exits, Removing Sequence Shortcut Assignment."));
    EXPECT_TRUE(desk().shortcutSequencePath[6].isEmpty());
    // With its entry emptied the button goes back to the caption of an unassigned one, which
    // carries its own number.
    EXPECT_EQ(w.ShortcutCommand[5]->text(), QStringLiteral("Sequence 5"));
    EXPECT_TRUE(w.ShortcutCommand[5]->toolTip().isEmpty());
}

TEST_F(ShortcutsTest, ADamagedSequenceIsToldAndNothingPlays)
{
    QFile f(programPath(QStringLiteral("Sequences/Gig/Broken.QSQ")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists but five bytes are no sequence. Unlike a file that has gone, this leaves the
    // assignment in place.
    f.write("short");
    f.close();
    desk().shortcutSequencePath[2] = QStringLiteral("Gig\\Broken.QSQ");
    Shortcuts &w = openWindow();
    dialogs().ok();
    // The sequence's home cannot be read, so the current playback has to stay where it was, at 4.
    desk().currentPlayback = 4;
    pressButton(w, 1);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("The master shortcut's sequence")));
    EXPECT_EQ(desk().currentPlayback, 4);
    EXPECT_EQ(desk().shortcutSequencePath[2], QStringLiteral("Gig\\Broken.QSQ")) << "the assignment stays";
}

TEST(MasterShortcutRules, TheReferenceOfAPathAndTheHomePlayback)
{
    const QString program = QStringLiteral("/opt/quill");
    // A reference is what follows the Sequences folder, with backslashes between its parts. The
    // folder's name matches in either case, but the program folder must match as a whole: a longer
    // name that begins the same yields an empty reference.
    const struct {
        const char *path;
        const char *reference;
    } cases[] {
        {"/opt/quill\\Sequences\\MyShow\\Intro.QSQ", "MyShow\\Intro.QSQ"},
        {"/opt/quill/Sequences/MyShow/Intro.QSQ", "MyShow\\Intro.QSQ"},
        {"/opt/quill/sequences/Loose.QSQ", "Loose.QSQ"},
        {"/opt/quill/Sequences/", ""},
        {"/opt/quill/Seq", ""},
        {"/elsewhere/Sequences/MyShow/Intro.QSQ", ""},
        {"/opt/quillx/Sequences/MyShow/Intro.QSQ", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(masterShortcuts::referenceOf(program, QString::fromLatin1(c.path)),
            QString::fromLatin1(c.reference))
            << c.path;
    // 31999 is the highest home playback accepted; 32000 and an empty text both give 1.
    EXPECT_EQ(masterShortcuts::homePlaybackOf(QStringLiteral("31999")), 31999);
    EXPECT_EQ(masterShortcuts::homePlaybackOf(QStringLiteral("32000")), 1);
    EXPECT_EQ(masterShortcuts::homePlaybackOf(QStringLiteral("")), 1);
    EXPECT_EQ(masterShortcuts::captionOf(QStringLiteral("MyShow\\Intro.QSQ"), 12, true),
        QStringLiteral("Intro-12"));
}

} // namespace
} // namespace quill::test
