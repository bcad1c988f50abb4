// The playback's shortcut frame: which sequence files get a button on which playback, where
// the buttons go, and what a press on one does.
#include "core/DeskState.h"
#include "cuelist/PlaybackMenusPane.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/SequenceFile.h"
#include "engine/frmPlayBackManager.h"
#include "platform/model/ProgramFolder.h"
#include "scheduler/Scheduler.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QRect>
#include <QScrollBar>
#include <QStringList>
#include <vector>

namespace quill::test {
namespace {

// A one-step sequence whose first record names the home playback; it owns channel 1 at
// 200.
QByteArray sequenceBytes(const QString &home, bool useFadeTime = true, bool motionFade = true)
{
    // Byte 0 of the owned-channel table stands for channel 1, so setting it alone makes channel 1
    // the one channel the sequence owns, and the matching byte of the step holds its level.
    SequenceFile f;
    f.universeCount = 1;
    f.useSequenceFadeTime = useFadeTime;
    f.useMotionfade = motionFade;
    f.homePlayback = home;
    f.ownedChannels = QByteArray(512, '\0');
    // QByteArray holds plain char, which may be signed, so 255 and the level 200 below need the
    // cast; the stored bytes are still 0xFF and 0xC8.
    f.ownedChannels[0] = static_cast<char>(255);
    f.fadeFromCurrentFadeDownText = QStringLiteral("0");
    f.triggerText = QStringLiteral("1");
    SequenceStep s;
    s.levels = QByteArray(512, '\0');
    s.levels[0] = static_cast<char>(200);
    s.sceneName = QString(50, u' ');
    s.fadeUpTime = 1;
    s.fadeDownTime = 1;
    f.steps.push_back(s);
    return encodeSequence(f);
}

// Gives the tests a show called Gig and helpers for the two spellings of a sequence path: forward
// slashes for files on disk, backslashes for what the desk stores and shows in tooltips.
class PlaybackShortcutsTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since the lines after it work on the desk state. The
        // show name decides which folder below Sequences is searched for shortcuts, here Gig.
        PlaybackFixture::SetUp();
        desk().showFileName = QStringLiteral("Gig.QCF");
        patchChannels(1, 4);
    }
    // A sequence file below Sequences, by its stored relative path.
    void writeSequence(const QString &relative, const QString &home)
    {
        writeFile(sequencesPath(relative), sequenceBytes(home));
    }
    QString sequencesPath(const QString &relative) const
    {
        // The replace works in place, so it is done on a copy of the argument. "Gig\Three.QSQ"
        // becomes "Sequences/Gig/Three.QSQ" below the program folder.
        return programPath(QStringLiteral("Sequences/") + QString(relative).replace(u'\\', u'/'));
    }
    // The stored form the frame works with: program folder, "\Sequences\", relative path.
    static QString storedPath(const QString &relative)
    {
        return programFolder() + QStringLiteral("\\Sequences\\") + relative;
    }
    // Reads the buttons in index order, and the tooltip is the relative path a press works from.
    // Slot 0 is the hidden template and is skipped, so an empty list means no shortcuts.
    static QStringList tooltips(const frmPlayBackControl &p)
    {
        QStringList tips;
        for (size_t i = 1; i < p.shortcutButtons.size(); ++i)
            tips << p.shortcutButtons[i]->toolTip();
        return tips;
    }
};

// Three kinds of answer are pinned down: a usable number is returned as it is, an unusable one
// ("0", "40000", "x") falls back to playback 1, and 0 means no home at all. The last covers a file
// that does not exist, a wildcard, an empty path and the lower-case extension, even though
// lower.qsq itself names playback 3.
TEST_F(PlaybackShortcutsTest, HomePlaybackOfAFile)
{
    makePlayback(1, 1);
    writeSequence(QStringLiteral("Gig\\Three.QSQ"), QStringLiteral("3"));
    writeSequence(QStringLiteral("Gig\\None.QSQ"), QStringLiteral("0"));
    writeSequence(QStringLiteral("Gig\\Far.QSQ"), QStringLiteral("40000"));
    writeSequence(QStringLiteral("Gig\\Twelve.QSQ"), QStringLiteral("12"));
    writeSequence(QStringLiteral("Gig\\Text.QSQ"), QStringLiteral("x"));
    writeSequence(QStringLiteral("Gig\\lower.qsq"), QStringLiteral("3"));
    struct Case {
        QString path;
        int32_t home;
    };
    const Case cases[] = {
        {storedPath(QStringLiteral("Gig\\Three.QSQ")), 3},
        {storedPath(QStringLiteral("Gig\\None.QSQ")), 1},
        {storedPath(QStringLiteral("Gig\\Far.QSQ")), 1},
        {storedPath(QStringLiteral("Gig\\Twelve.QSQ")), 12},
        {storedPath(QStringLiteral("Gig\\Text.QSQ")), 1},
        {storedPath(QStringLiteral("Gig\\lower.qsq")), 0},
        {storedPath(QStringLiteral("Gig\\Missing.QSQ")), 0},
        {QStringLiteral("*.QSQ"), 0},
        {storedPath(QStringLiteral("Gig\\*.QSQ")), 0},
        {QString(), 0},
    };
    // The path is streamed into the check so that a failure names the row of the table it came
    // from.
    for (const Case &c : cases)
        EXPECT_EQ(PlaybackShortcutPane::checkPlaybackNumber(c.path), c.home) << c.path.toStdString();
}

// A short file is neither "no home" (0) nor the fallback 1: the error leaves the function, and
// each caller has to deal with it. Building the frame skips such a file, while a press on its
// button reports it.
TEST_F(PlaybackShortcutsTest, FileShorterThanARecordIsAnErrorForTheCaller)
{
    makePlayback(1, 1);
    writeFile(sequencesPath(QStringLiteral("Gig\\Short.QSQ")), QByteArray(100, '\0'));
    EXPECT_THROW(
        PlaybackShortcutPane::checkPlaybackNumber(storedPath(QStringLiteral("Gig\\Short.QSQ"))), DeskError);
}

// Masters come first in table order, then the show folder's files by name; a file of the
// show folder that is a master already gets no second button.
TEST_F(PlaybackShortcutsTest, ButtonsForMastersAndShowFilesOfThisPlaybackOnly)
{
    DeskState &d = desk();
    writeSequence(QStringLiteral("Other\\Master.QSQ"), QStringLiteral("3"));
    writeSequence(QStringLiteral("Other\\Elsewhere.QSQ"), QStringLiteral("1"));
    // Deep lies one folder below the show folder and is also master 6, so it is expected among the
    // masters, ahead of Alpha, and not in name order with the show files.
    writeSequence(QStringLiteral("Gig\\Page 1\\Deep.QSQ"), QStringLiteral("3"));
    writeSequence(QStringLiteral("Gig\\Alpha.QSQ"), QStringLiteral("3"));
    writeSequence(QStringLiteral("Gig\\Listed.QSQ"), QStringLiteral("3"));
    writeSequence(QStringLiteral("Gig\\lower.qsq"), QStringLiteral("3"));
    writeSequence(QStringLiteral("Gig\\One.QSQ"), QStringLiteral("1"));
    writeFile(sequencesPath(QStringLiteral("Gig\\Zulu.QSQ")), sequenceBytes(QStringLiteral("3")));
    // Ten bytes are too few for a record. As master 3 this file must not stop the build, and it
    // gets no button on playback 3 or on playback 1.
    writeFile(sequencesPath(QStringLiteral("Other\\Damaged.QSQ")), QByteArray(10, '\0'));
    d.shortcutSequencePath[1] = QStringLiteral("Other\\Master.QSQ"); // masters start at 2
    d.shortcutSequencePath[2] = QStringLiteral("Gig\\Listed.QSQ");
    d.shortcutSequencePath[3] = QStringLiteral("Other\\Damaged.QSQ");
    d.shortcutSequencePath[4] = QStringLiteral("Other\\Elsewhere.QSQ");
    // The same file stands in slots 1 and 5. Were slot 1 read, Master would come before Listed, or
    // appear twice.
    d.shortcutSequencePath[5] = QStringLiteral("Other\\Master.QSQ");
    d.shortcutSequencePath[6] = QStringLiteral("Gig\\Page 1\\Deep.QSQ");

    frmPlayBackControl &three = makePlayback(3, 1);
    three.loadShortcutsOnFrame();
    // Traced through the table: slot 2 gives Listed, slot 3 is damaged, slot 4 belongs to playback
    // 1, slot 5 gives Master and slot 6 Deep. From the folder come Alpha and Zulu; Listed has its
    // button already, lower.qsq has no home and One belongs to playback 1.
    EXPECT_EQ(tooltips(three),
        (QStringList {"Gig\\Listed.QSQ", "Other\\Master.QSQ", "Gig\\Page 1\\Deep.QSQ", "Gig\\Alpha.QSQ",
            "Gig\\Zulu.QSQ"}));
    QStringList captions;
    for (size_t i = 1; i < three.shortcutButtons.size(); ++i) {
        const QPushButton *b = three.shortcutButtons[i];
        captions << b->text();
        EXPECT_EQ(b->property("Tag").toString(), QStringLiteral("Shortcut"));
        // isVisibleTo asks whether the button would show if the frame did, so the check holds even
        // when the window itself is not on screen.
        EXPECT_TRUE(b->isVisibleTo(three.frmShorstcuts));
        EXPECT_EQ(b->parentWidget(), three.frmShorstcuts);
    }
    // The caption is the bare file name, without folder or extension; the full relative path is
    // kept in the tooltip.
    EXPECT_EQ(captions, (QStringList {"Listed", "Master", "Deep", "Alpha", "Zulu"}));
    // The template at index 0 stays hidden and keeps its own caption, trailing spaces included,
    // however many shortcuts are built after it.
    EXPECT_FALSE(three.frmShorstcuts->cmdShortcut(0)->isVisibleTo(three.frmShorstcuts));
    EXPECT_EQ(three.frmShorstcuts->cmdShortcut(0)->text(), QStringLiteral("ShortCut   "));

    frmPlayBackControl &one = makePlayback(1, 1);
    one.loadShortcutsOnFrame();
    EXPECT_EQ(tooltips(one), (QStringList {"Other\\Elsewhere.QSQ", "Gig\\One.QSQ"}));

    // A rebuild starts again from nothing.
    QFile::remove(sequencesPath(QStringLiteral("Gig\\Alpha.QSQ")));
    three.loadShortcutsOnFrame();
    // Five buttons less Alpha leave four. If the old buttons were kept, the second load would give
    // nine.
    EXPECT_EQ(tooltips(three).size(), 4);
}

TEST_F(PlaybackShortcutsTest, WithoutAShowFolderOnlyMastersGetButtons)
{
    // Replaces the name from SetUp before the frame is loaded. No Unknown folder is written below
    // Sequences, so Alpha can reach the frame through master slot 2 alone.
    desk().showFileName = QStringLiteral("Unknown.QCF");
    writeSequence(QStringLiteral("Gig\\Alpha.QSQ"), QStringLiteral("1"));
    desk().shortcutSequencePath[2] = QStringLiteral("Gig\\Alpha.QSQ");
    frmPlayBackControl &p = makePlayback(1, 1);
    p.loadShortcutsOnFrame();
    EXPECT_EQ(tooltips(p), QStringList {"Gig\\Alpha.QSQ"});
    EXPECT_TRUE(p.frmShorstcuts->isVisibleTo(&p));
}

// The frame is a part of the window of its own, found by the names the desk has always
// given it, at its design place (3885, 3045) twips, 7605 x 1890, under the grid.
TEST_F(PlaybackShortcutsTest, TheFrameAndItsMenuAreTheWindowsNamedParts)
{
    frmPlayBackControl &p = makePlayback(1, 1);
    EXPECT_EQ(p.widget()->findChild<QFrame *>(QStringLiteral("frmShorstcuts")), p.frmShorstcuts);
    EXPECT_EQ(p.frmShorstcuts->parentWidget(), p.widget());
    // At 15 twips to a pixel, 3885 / 15 = 259, 3045 / 15 = 203, 7605 / 15 = 507 and 1890 / 15 =
    // 126.
    EXPECT_EQ(p.frmShorstcuts->geometry(), QRect(259, 203, 507, 126));
    EXPECT_EQ(p.frmShorstcuts->findChild<QScrollBar *>(QStringLiteral("VScroll1")), p.VScroll1);
    EXPECT_EQ(p.frmShorstcuts->findChild<QScrollBar *>(QStringLiteral("HScroll1")), p.HScroll1);
    EXPECT_FALSE(p.HScroll1->isVisibleTo(p.frmShorstcuts));
    // The menus are looked up by object name from the playback, the scroll bars from the frame. A
    // renamed or reparented object makes findChild return null, and the comparison fails.
    EXPECT_EQ(p.findChild<QMenu *>(QStringLiteral("clkButtonMenu")), p.frmShorstcuts->clkButtonMenu);
    EXPECT_EQ(p.findChild<QMenu *>(QStringLiteral("clkMenu")), p.menus->clkMenu);
    EXPECT_EQ(p.findChild<QMenu *>(QStringLiteral("clkRemoteMenu")), p.menus->clkRemoteMenu);
}

// Buttons of 900 x 690 twips (60 x 46 pixels) in rows of eight on the 7605-twip frame; a
// row r starts at 690 x (r x 8 + 1) / 8 twips, not at a whole multiple of the height.
TEST_F(PlaybackShortcutsTest, ButtonsFillRowsFromTheTemplatePlace)
{
    struct Case {
        int buttons;
        std::vector<QRect> expectedFirstAndLast;
    };
    // The files of one case stay on disk for the next, so the counts must rise from row to row; a
    // smaller count after a larger one would still find the earlier files.
    const Case cases[] = {
        {1, {QRect(5, 4, 60, 46), QRect(5, 4, 60, 46)}},
        {8, {QRect(5, 4, 60, 46), QRect(5 + 7 * 60, 4, 60, 46)}},
        // 690 x 9 / 8 = 776.25 twips, 51.75 pixels.
        {9, {QRect(5, 4, 60, 46), QRect(5, 52, 60, 46)}},
        // 690 x 17 / 8 = 1466.25 twips; the 18th follows on that row.
        {18, {QRect(5, 4, 60, 46), QRect(65, 98, 60, 46)}},
    };
    frmPlayBackControl &p = makePlayback(2, 1);
    // The expected places rest on this width: 507 pixels are 7605 twips, which hold eight buttons
    // of 900 twips with 405 left over.
    ASSERT_EQ(p.frmShorstcuts->width(), 507);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.buttons);
        for (int i = 1; i <= c.buttons; ++i)
            writeSequence(
                QStringLiteral("Gig\\S%1.QSQ").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("2"));
        p.loadShortcutsOnFrame();
        // One more than the number of files, for the template in slot 0. It has to be an ASSERT,
        // because the lines below index the vector.
        ASSERT_EQ(p.shortcutButtons.size(), size_t(c.buttons) + 1);
        EXPECT_EQ(p.shortcutButtons[1]->geometry(), c.expectedFirstAndLast[0]);
        EXPECT_EQ(p.shortcutButtons.back()->geometry(), c.expectedFirstAndLast[1]);
    }
    // Second row, second button: beside the first of its row.
    EXPECT_EQ(p.shortcutButtons[10]->geometry(), QRect(65, 52, 60, 46));
}

TEST_F(PlaybackShortcutsTest, FrameNarrowerThanHalfAButtonTakesOneButtonARow)
{
    frmPlayBackControl &p = makePlayback(2, 1);
    // 20 pixels are 300 twips, a third of a button's width. The number of buttons in a row must
    // still come out as one, not zero. The resize has to precede the load, which places the
    // buttons.
    p.frmShorstcuts->resize(20, 300);
    for (const char *name : {"Gig\\A.QSQ", "Gig\\B.QSQ", "Gig\\C.QSQ"})
        writeSequence(QLatin1String(name), QStringLiteral("2"));
    p.loadShortcutsOnFrame();
    ASSERT_EQ(p.shortcutButtons.size(), 4u);
    // Row d starts at d x 690 twips.
    EXPECT_EQ(p.shortcutButtons[1]->pos(), QPoint(5, 4));
    // Button 2 stands at 2 x 690 = 1380 twips, 92 pixels, and button 3 at 2070 twips, 138 pixels.
    // Button 1 keeps the template's place at 4 and does not follow that rule.
    EXPECT_EQ(p.shortcutButtons[2]->pos(), QPoint(5, 92));
    EXPECT_EQ(p.shortcutButtons[3]->pos(), QPoint(5, 138));
}

TEST_F(PlaybackShortcutsTest, ReleaseLoadsTheFileIntoItsHomePlaybackAndStartsIt)
{
    DeskState &d = desk();
    frmPlayBackControl &p = makePlayback(1, 1);
    // Playback 3 exists before its button is pressed and playback 12 does not, so the two presses
    // cover loading into an open playback and creating one.
    makePlayback(3, 1);
    writeFile(
        sequencesPath(QStringLiteral("Gig\\Twelve.QSQ")), sequenceBytes(QStringLiteral("12"), false, false));
    writeSequence(QStringLiteral("Gig\\Three.QSQ"), QStringLiteral("3"));
    // A press works from the button's tooltip, whichever frame the button is on.
    auto *three = new QPushButton(p.frmShorstcuts);
    three->setToolTip(QStringLiteral("Gig\\Three.QSQ"));
    // Slot 0 is already taken by the template, so the buttons pushed here become 1 and 2, the
    // indexes passed to the handler below. The frame is their Qt parent and deletes them.
    p.shortcutButtons.push_back(three);
    auto *twelve = new QPushButton(p.frmShorstcuts);
    twelve->setToolTip(QStringLiteral("Gig\\Twelve.QSQ"));
    p.shortcutButtons.push_back(twelve);
    frmPlayBackManager &manager = frmPlayBackManager::instance();

    p.frmShorstcuts->cmdShortcut_MouseUp(1, Qt::LeftButton);
    frmPlayBackControl *home = manager.playbackWithNumber(3);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->cuelist().stepCount(), 1);
    EXPECT_TRUE(home->theSequenceFilename.endsWith(QStringLiteral("Three.QSQ")));
    // A status of -1 marks a running playback here; an idle one reads 0, as the tests below check
    // after a press that loads nothing.
    EXPECT_EQ(home->engine().timerStatus(), -1);
    EXPECT_EQ(d.currentPlayback, 3);
    // This table counts channels from 1, unlike the byte array in the file, where channel 1 is
    // byte 0.
    EXPECT_EQ(d.channelOwnerPlayback[1], 3);

    ASSERT_EQ(manager.playbackWithNumber(12), nullptr);
    p.frmShorstcuts->cmdShortcut_MouseUp(2, Qt::LeftButton);
    frmPlayBackControl *made = manager.playbackWithNumber(12);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->cuelist().stepCount(), 1);
    EXPECT_EQ(made->engine().timerStatus(), -1);
    // Twelve was written with motion fade off, and the setting must reach both the engine and the
    // check box of the newly made window.
    EXPECT_FALSE(made->engine().useMotionfade());
    EXPECT_FALSE(made->chkUseMotionfade->isChecked());
    // Back to the one helper's answer: only 1..7 are homes there.
    EXPECT_EQ(d.currentPlayback, 1);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PlaybackShortcutsTest, PressIsRecordedWhileTheSchedulerRecords)
{
    frmPlayBackControl &p = makePlayback(1, 1);
    writeSequence(QStringLiteral("Gig\\One.QSQ"), QStringLiteral("1"));
    p.loadShortcutsOnFrame();
    ASSERT_EQ(p.shortcutButtons.size(), 2u);
    Scheduler &scheduler = Scheduler::instance();

    p.frmShorstcuts->cmdShortcut_MouseUp(1, Qt::LeftButton);
    // With record mode off the press starts the sequence but leaves the schedule's first row
    // blank.
    EXPECT_TRUE(scheduler.schedule().row(1).blank());
    EXPECT_EQ(p.engine().timerStatus(), -1);

    // Clears the running sequence first; otherwise the status of 0 checked below could not show
    // that the second press loaded nothing.
    p.cmdClear_Click();
    scheduler.setRecordMode(true);
    // A file deleted meanwhile loads nothing and says nothing; the press is still recorded.
    QFile::remove(sequencesPath(QStringLiteral("Gig\\One.QSQ")));
    // Click and release together make up one press, and the pair must leave one recorded row, not
    // two.
    p.frmShorstcuts->cmdShortcut_Click(1);
    p.frmShorstcuts->cmdShortcut_MouseUp(1, Qt::LeftButton);
    EXPECT_EQ(p.engine().timerStatus(), 0);
    // The recorded row, and the empty row it opened below it.
    ASSERT_EQ(scheduler.schedule().rowCount(), 2);
    EXPECT_EQ(scheduler.schedule().row(1)[schedule::kColEventType], QStringLiteral("Sequence Button"));
    EXPECT_EQ(scheduler.schedule().row(1)[schedule::kColEventToExecute], QStringLiteral("Gig\\One.QSQ"));
    EXPECT_TRUE(dialogs().messages().empty());
}

// The same 100-byte file that makes checkPlaybackNumber throw. On a press the error ends in a
// single message box, and the playback stays idle.
TEST_F(PlaybackShortcutsTest, DamagedFileIsToldOnPress)
{
    frmPlayBackControl &p = makePlayback(1, 1);
    writeFile(sequencesPath(QStringLiteral("Gig\\Bad.QSQ")), QByteArray(100, '\0'));
    auto *b = new QPushButton(p.frmShorstcuts);
    b->setToolTip(QStringLiteral("Gig\\Bad.QSQ"));
    p.shortcutButtons.push_back(b);
    // The answer is set up before the press, because the message box opens inside the handler.
    dialogs().ok();
    p.frmShorstcuts->cmdShortcut_MouseUp(1, Qt::LeftButton);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("Error loadind Sequence ")));
    EXPECT_EQ(p.engine().timerStatus(), 0);
}

TEST_F(PlaybackShortcutsTest, RightButtonOpensTheButtonMenuOnThatButton)
{
    frmPlayBackControl &p = makePlayback(1, 1);
    writeSequence(QStringLiteral("Gig\\A.QSQ"), QStringLiteral("1"));
    writeSequence(QStringLiteral("Gig\\B.QSQ"), QStringLiteral("1"));
    p.loadShortcutsOnFrame();
    p.frmShorstcuts->cmdShortcut_MouseDown(2, Qt::LeftButton);
    // A left press neither opens the menu nor changes the remembered index; 0, the template's
    // slot, stands for no button chosen.
    EXPECT_EQ(p.frmShorstcuts->shortcutMenuIndex, 0);
    EXPECT_FALSE(p.frmShorstcuts->clkButtonMenu->isVisible());
    p.frmShorstcuts->cmdShortcut_MouseDown(2, Qt::RightButton);
    // The index is kept in the frame so that the menu's entries can tell which button they were
    // opened on.
    EXPECT_EQ(p.frmShorstcuts->shortcutMenuIndex, 2);
    EXPECT_TRUE(p.frmShorstcuts->clkButtonMenu->isVisible());
    // Closes the popup so that it does not stay open during the focus checks.
    p.frmShorstcuts->clkButtonMenu->close();

    p.frmShorstcuts->cmdShortcut_GotFocus(2);
    EXPECT_TRUE(p.shortcutButtons[2]->font().bold());
    p.frmShorstcuts->cmdShortcut_LostFocus(2);
    EXPECT_FALSE(p.shortcutButtons[2]->font().bold());
}

} // namespace
} // namespace quill::test
