// The playback window's pop-up menus, their commands, and the menu of its shortcut
// buttons (delete, rename and move a sequence file).
#include "core/DeskState.h"
#include "cuelist/PlaybackMenusPane.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/SequenceFile.h"
#include "engine/frmPlayBackManager.h"
#include "platform/VbColour.h"
#include "programming/Main.h"
#include "show/Dialog.h"
#include "show/DialogConfirm.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace quill::test {
namespace {

// Builds a small but complete sequence file in memory: one step on 512 channels, encoded to the
// bytes that writeFile puts on disk. The tests that only need a file to exist differ in nothing
// but the home playback, which is passed as text.
QByteArray sequenceBytes(const QString &home)
{
    SequenceFile f;
    f.homePlayback = home;
    f.ownedChannels = QByteArray(512, '\0');
    f.fadeFromCurrentFadeDownText = QStringLiteral("0");
    f.triggerText = QStringLiteral("1");
    // The step's level array has the same 512 entries as ownedChannels, and its name is 50 blanks,
    // not an empty string.
    SequenceStep s;
    s.levels = QByteArray(512, '\0');
    s.sceneName = QString(50, u' ');
    f.steps.push_back(s);
    return encodeSequence(f);
}

using Items = std::vector<std::pair<QString, QString>>;

// Pairs each action's object name with its text in menu order, so one comparison catches an item
// that is missing, added, moved or renamed. Hidden actions are listed too, because actions() does
// not filter by visibility.
Items itemsOf(const QMenu *menu)
{
    Items items;
    for (const QAction *a : menu->actions())
        items.emplace_back(a->objectName(), a->text());
    return items;
}

// Adds a show name and helpers for the Sequences folder to the playback fixture. Paths are given
// with backslashes, as the shortcut tooltips carry them, and seq() turns them into real paths.
class PlaybackMenusTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // Gig is also the folder under Sequences where the shortcut tests put their files. It is
        // set after the base SetUp, so nothing done there can overwrite it.
        desk().showFileName = QStringLiteral("Gig.QCF");
    }
    void TearDown() override
    {
        // Objects released with deleteLater() wait for an event loop, which no test runs. The null
        // receiver flushes them for all objects, and this must come before the base fixture is
        // taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PlaybackFixture::TearDown();
    }
    // Maps a desk path to the disk: "Gig\\Chase.QSQ" becomes Sequences/Gig/Chase.QSQ below the
    // program folder. The argument is copied first because replace() changes the string in place.
    QString seq(const QString &relative) const
    {
        return programPath(QStringLiteral("Sequences/") + QString(relative).replace(u'\\', u'/'));
    }
    // Lists the plain files directly in the folder, without subfolders, so a page folder inside it
    // does not count. A folder that does not exist gives an empty list.
    QStringList files(const QString &folder) const
    {
        QStringList list = QDir(seq(folder)).entryList(QDir::Files);
        list.sort();
        return list;
    }
    // Starts at index 1, the same counting as shortcutMenuIndex, so the first tooltip returned
    // belongs to button 1. A vector with no button beyond index 0 gives an empty list.
    QStringList tooltips(const frmPlayBackControl &p) const
    {
        QStringList tips;
        for (size_t i = 1; i < p.shortcutButtons.size(); ++i)
            tips << p.shortcutButtons[i]->toolTip();
        return tips;
    }
};

// The texts are compared exactly, odd spellings included, so changing a caption in the window
// means changing it here as well.
TEST_F(PlaybackMenusTest, MenusCarryTheirCaptionsLetterForLetter)
{
    frmPlayBackControl &p = makePlayback(1, 1);
    EXPECT_EQ(p.menus->clkMenu->title(), QStringLiteral("Menu"));
    EXPECT_EQ(itemsOf(p.menus->clkMenu),
        (Items {{"clkLoadSeqence", "Load Seqence Cuelist"},
            {"clkStartnewSequence", "Clear Current Sequence/ Start New Sequence"},
            {"clkSaveChangesToSequence", "Save Changes to current Sequence Cuelist"},
            {"clkNamePlayback", "Rename/Name Playback Alias"},
            {"clkClosePlaybackControl", "Hide Playback Control"}, {"clkExitProgram", "Exit Program"}}));
    EXPECT_EQ(p.menus->clkRemoteMenu->title(), QStringLiteral("RemoteMenu"));
    EXPECT_EQ(itemsOf(p.menus->clkRemoteMenu),
        (Items {{"clkRemoteLoadSeq", "Load Sequence Cuelist"}, {"clkPlay", "Play"}, {"clkStop", "Stop"}}));
    EXPECT_EQ(p.frmShorstcuts->clkButtonMenu->title(), QStringLiteral("Button Mneu"));
    EXPECT_EQ(itemsOf(p.frmShorstcuts->clkButtonMenu),
        (Items {{"clkDeleteSequenceFile", "Delete Sequence File"},
            {"clkRenameSequenceFile", "Rename Sequence File"},
            {"clkMoveShortcut", "Move Sequence Shortcut"}}));
    // An action's visibility is its own setting and does not depend on the menu being open, so it
    // can be checked while the menus are closed.
    EXPECT_FALSE(p.frmShorstcuts->clkMoveShortcut->isVisible());
    EXPECT_TRUE(p.frmShorstcuts->clkDeleteSequenceFile->isVisible());
    // No menu may be open before it is asked for. Having the window as parent means that Qt
    // deletes the menus together with it.
    for (const QMenu *m : {p.menus->clkMenu, p.menus->clkRemoteMenu, p.frmShorstcuts->clkButtonMenu}) {
        EXPECT_FALSE(m->isVisible());
        EXPECT_EQ(m->parent(), &p);
    }
}

TEST_F(PlaybackMenusTest, ShowMenuPopsUpTheRemoteMenu)
{
    frmPlayBackControl &p = makePlayback(1, 1);
    p.menus->showMenu();
    EXPECT_TRUE(p.menus->clkRemoteMenu->isVisible());
    EXPECT_FALSE(p.menus->clkMenu->isVisible());
    // Closes the popup so that it does not stay open beyond the test.
    p.menus->clkRemoteMenu->close();
}

TEST_F(PlaybackMenusTest, PlayStartsAndStopClears)
{
    patchChannels(1, 2);
    frmPlayBackControl &p = makePlayback(2, 2);
    own(p, 1, 2);
    setLevels(p, 1, {{1, 200}});
    p.menus->clkPlay->trigger();
    // Checked before any tick, so it is Play itself that sets -1. After the ticks the playback
    // stands on step 1, and Stop brings back status 0, step 0 and next step 1, ready to start from
    // the top.
    EXPECT_EQ(p.engine().timerStatus(), -1);
    tick(p, 3);
    EXPECT_EQ(p.cuelist().currentStep(), 1);
    p.menus->clkStop->trigger();
    EXPECT_EQ(p.engine().timerStatus(), 0);
    EXPECT_EQ(p.cuelist().currentStep(), 0);
    EXPECT_EQ(p.cuelist().nextStep(), 1);
}

// Sets up three kinds of channel, all at level 90, to tell the effects of hiding apart: 1 and 2
// fall to 0, the pan channel 3 goes to 128, and channel 4 keeps its 90 because playback 5 owns it.
TEST_F(PlaybackMenusTest, HideStopsReleasesClearsAndHides)
{
    DeskState &d = desk();
    patchChannels(1, 2);
    patchChannels(3, 3, QStringLiteral("pan"));
    patchChannels(4, 4);
    frmPlayBackControl &p = makePlayback(2, 2);
    frmPlayBackControl &other = makePlayback(5, 2);
    own(p, 1, 3);
    own(other, 4, 4);
    for (int32_t c = 1; c <= 4; ++c)
        d.dmxLevels[c] = 90;
    p.show();
    // The engine runs and the cuelist stands on step 2, so that the stop and the return to step 0
    // are real changes.
    p.engine().resume();
    p.cuelist().setCurrentStep(2);

    p.menus->clkClosePlaybackControl->trigger();

    EXPECT_EQ(p.engine().timerStatus(), 0);
    EXPECT_EQ(p.cuelist().currentStep(), 0);
    EXPECT_FALSE(p.Visible());
    EXPECT_EQ(d.channelOwnerPlayback[1], 0);
    EXPECT_EQ(d.channelOwnerPlayback[3], 0);
    EXPECT_FALSE(p.cuelist().inSequence(1));
    EXPECT_EQ(d.dmxLevels[1], 0);
    EXPECT_EQ(d.dmxLevels[3], 128);
    EXPECT_EQ(d.channelOwnerPlayback[4], 5);
    EXPECT_EQ(d.dmxLevels[4], 90);
    EXPECT_EQ(p.originalHeading, QStringLiteral("Playback : 2"));
}

// The clear goes through the panel's question: nothing happens before OK.
TEST_F(PlaybackMenusTest, ClearAsksFirstThenClearsAndReleasesTheCurrentPlayback)
{
    DeskState &d = desk();
    patchChannels(1, 2);
    frmPlayBackControl &p = makePlayback(3, 2);
    own(p, 1, 2);
    d.dmxLevels[1] = 70;
    p.theSequenceFilename = seq(QStringLiteral("Gig\\Chase.QSQ"));
    p.show();
    d.currentPlayback = 3;
    // A null event is enough here, since only the number of entries is looked at.
    Main::instance().eventCollection->push_back(nullptr);
    // Keeps a second hold on the collection from before the command, to show that the desk gets a
    // new empty one while the old one keeps its entry.
    const auto handed = Main::instance().eventCollection;

    p.menus->clkStartnewSequence->trigger();
    DialogConfirm &question = DialogConfirm::instance();
    EXPECT_TRUE(question.isVisible());
    EXPECT_EQ(question.windowTitle(), QStringLiteral("Playback 3"));
    EXPECT_EQ(question.Dialoglabel->text(),
        QStringLiteral("Are you sure you want to clear Loaded Sequence and Release Current Playback?"));
    // The desk's collection is already exchanged when the question opens, whereas the two steps
    // and the channel owner wait for OK.
    EXPECT_TRUE(Main::instance().eventCollection->empty());
    EXPECT_EQ(handed->size(), 1u) << "the events handed over stay with their owner";
    EXPECT_EQ(p.cuelist().stepCount(), 2);
    EXPECT_EQ(d.channelOwnerPlayback[1], 3);

    question.OkButton->click();
    EXPECT_EQ(p.cuelist().stepCount(), 0);
    EXPECT_TRUE(p.theSequenceFilename.isEmpty());
    EXPECT_EQ(d.channelOwnerPlayback[1], 0);
    EXPECT_EQ(d.dmxLevels[1], 0);
    EXPECT_FALSE(p.Visible());
    EXPECT_TRUE(question.isHidden());
}

// The counterpart of the clear above: after Cancel both steps are still there and the window stays
// visible.
TEST_F(PlaybackMenusTest, ClearCancelledLeavesThePlayback)
{
    frmPlayBackControl &p = makePlayback(3, 2);
    p.show();
    desk().currentPlayback = 3;
    p.menus->clkStartnewSequence->trigger();
    DialogConfirm::instance().cancelButton->click();
    EXPECT_EQ(p.cuelist().stepCount(), 2);
    EXPECT_TRUE(p.Visible());
}

TEST_F(PlaybackMenusTest, DeleteAsksAndTrashesOnOkOnly)
{
    // A throw-away home and data folder, so the test never touches the real trash.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    EnvironmentOverride homeOverride("HOME", home.path());
    // On a freedesktop system the trash lies in Trash/files below this folder, which is where the
    // deleted file is looked for at the end.
    EnvironmentOverride dataOverride("XDG_DATA_HOME", home.filePath(QStringLiteral("data")));

    writeFile(seq(QStringLiteral("Gig\\Chase.QSQ")), sequenceBytes(QStringLiteral("1")));
    writeFile(seq(QStringLiteral("Gig\\Keep.QSQ")), sequenceBytes(QStringLiteral("1")));
    frmPlayBackControl &p = makePlayback(1, 1);
    p.loadShortcutsOnFrame();
    ASSERT_EQ(tooltips(p), (QStringList {"Gig\\Chase.QSQ", "Gig\\Keep.QSQ"}));
    // Remembered only for comparing addresses after the reload has replaced the buttons; it must
    // not be dereferenced then.
    const QPushButton *before = p.shortcutButtons[1];

    // The answer is queued before the trigger, because the command asks its question while
    // trigger() is still running.
    dialogs().answer(DialogAnswer::Cancel);
    p.frmShorstcuts->shortcutMenuIndex = 1;
    p.frmShorstcuts->clkDeleteSequenceFile->trigger();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text, QStringLiteral("Would you like to delete the Sequence file?"));
    EXPECT_EQ(dialogs().shown()[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(files(QStringLiteral("Gig")), (QStringList {"Chase.QSQ", "Keep.QSQ"}));
    EXPECT_EQ(tooltips(p), (QStringList {"Gig\\Chase.QSQ", "Gig\\Keep.QSQ"}));
    EXPECT_NE(p.shortcutButtons[1], before) << "reloaded after Cancel too";

    // The index need not be set again: the reload after Cancel put Chase back as button 1.
    dialogs().ok();
    p.frmShorstcuts->clkDeleteSequenceFile->trigger();
    EXPECT_EQ(files(QStringLiteral("Gig")), QStringList {"Keep.QSQ"});
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("data/Trash/files/Chase.QSQ"))));
    EXPECT_EQ(tooltips(p), QStringList {"Gig\\Keep.QSQ"});
}

TEST_F(PlaybackMenusTest, DeleteNeverReachesOutsideTheSequencesFolder)
{
    writeFile(programPath(QStringLiteral("Configurations/Gig.QCF")), QByteArray("show"));
    frmPlayBackControl &p = makePlayback(1, 1);
    auto *b = new QPushButton(p.frmShorstcuts);
    // From the Sequences folder this path leads up and across to the show file written above, so a
    // plain join would find a real file to delete.
    b->setToolTip(QStringLiteral("..\\Configurations\\Gig.QCF"));
    // Lands at index 1, which is why the menu index below is 1.
    p.shortcutButtons.push_back(b);
    p.frmShorstcuts->shortcutMenuIndex = 1;
    dialogs().ok();
    p.frmShorstcuts->clkDeleteSequenceFile->trigger();
    EXPECT_EQ(readFile(programPath(QStringLiteral("Configurations/Gig.QCF"))), QByteArray("show"));
    // The question is still asked and answered with OK, but no second message follows and the file
    // keeps its content.
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral("Would you like to delete the Sequence file?")});
}

// Starts each test with one sequence and its events file in a page folder, shown as button 1 with
// the menu opened on it.
class PlaybackRenameTest : public PlaybackMenusTest {
protected:
    void SetUp() override
    {
        PlaybackMenusTest::SetUp();
        writeFile(seq(QStringLiteral("Gig\\Page 1\\Chase.QSQ")), sequenceBytes(QStringLiteral("1")));
        writeFile(seq(QStringLiteral("Gig\\Page 1\\Chase.UQF")), QByteArray("events"));
        // The path stands in slot 2 while its button has index 1, so the two numbers must not be
        // mixed up.
        desk().shortcutSequencePath[2] = QStringLiteral("Gig\\Page 1\\Chase.QSQ");
        p_ = &makePlayback(1, 1);
        p_->loadShortcutsOnFrame();
        ASSERT_EQ(tooltips(*p_), QStringList {"Gig\\Page 1\\Chase.QSQ"});
        p_->frmShorstcuts->shortcutMenuIndex = 1;
    }
    // The dialog is a shared instance that stays open after this returns, so each test has to
    // close it through OK or Cancel.
    Dialog &openRename()
    {
        p_->frmShorstcuts->clkRenameSequenceFile->trigger();
        return Dialog::instance();
    }
    frmPlayBackControl *p_ = nullptr;
};

TEST_F(PlaybackRenameTest, OpensTheNamingDialogOnTheButtonsFile)
{
    Dialog &dlg = openRename();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Rename Sequence File"));
    EXPECT_EQ(dlg.Label1->text(), QStringLiteral("Please enter new name for sequence"));
    // The shared dialog is told by this mode string what it was opened for. The original name
    // keeps its extension, while the entry box shows the path without it.
    EXPECT_EQ(dialogMode, QStringLiteral("iamgoingtorenameasequenceonplayback"));
    EXPECT_EQ(dlg.originalName, QStringLiteral("Gig\\Page 1\\Chase.QSQ"));
    EXPECT_EQ(dlg.Text1->text(), QStringLiteral("Gig\\Page 1\\Chase"));
    dlg.CancelButton->click();
}

TEST_F(PlaybackRenameTest, ButtonWithoutTooltipLeavesTheDialogEmpty)
{
    // With no file behind the button the dialog still opens, and both the original name and the
    // entry must be empty.
    p_->shortcutButtons[1]->setToolTip(QString());
    Dialog &dlg = openRename();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.originalName.isEmpty());
    EXPECT_TRUE(dlg.Text1->text().isEmpty());
    dlg.CancelButton->click();
}

// The sequence stays in its page folder, with its events, whatever folder the entry shows.
TEST_F(PlaybackRenameTest, RenamesInsideThePageFolderWithItsEvents)
{
    Dialog &dlg = openRename();
    dlg.Text1->setText(QStringLiteral("Gig\\Page 1\\Finale"));
    dlg.OKButton->click();
    EXPECT_EQ(files(QStringLiteral("Gig\\Page 1")), (QStringList {"Finale.QSQ", "Finale.UQF"}));
    EXPECT_EQ(readFile(seq(QStringLiteral("Gig\\Page 1\\Finale.UQF"))), QByteArray("events"));
    // Nothing may have moved up into the show's folder; the page folder itself is not listed, as
    // only files are asked for.
    EXPECT_TRUE(QDir(seq(QStringLiteral("Gig"))).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(dlg.isHidden());
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PlaybackRenameTest, RefusesATakenNameAndAnEscapingOne)
{
    // The content "other" is a marker: if a refused rename overwrote this file, the text would be
    // gone.
    writeFile(seq(QStringLiteral("Gig\\Page 1\\Finale.QSQ")), QByteArray("other"));
    struct Case {
        const char *entry;
        const char *message;
    };
    // After the last backslash the second entry leaves nothing and the third leaves "..", and both
    // are answered like a missing name.
    const Case cases[] = {
        {"Gig\\Page 1\\Finale", "A sequence file of that name already exists, Please try different name."},
        {"..\\", "Please enter a name for the sequence."},
        {"Gig\\Page 1\\..", "Please enter a name for the sequence."},
    };
    Dialog &dlg = openRename();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        // The record is emptied for each case, so that the comparison below sees just the message
        // of this entry.
        dialogs().clearRecord();
        dialogs().ok();
        dlg.Text1->setText(QString::fromUtf8(c.entry));
        dlg.OKButton->click();
        EXPECT_EQ(dialogs().messages(), std::vector<QString> {QString::fromUtf8(c.message)});
        EXPECT_EQ(
            files(QStringLiteral("Gig\\Page 1")), (QStringList {"Chase.QSQ", "Chase.UQF", "Finale.QSQ"}));
        EXPECT_EQ(readFile(seq(QStringLiteral("Gig\\Page 1\\Finale.QSQ"))), QByteArray("other"));
        // A refusal keeps the dialog open, which lets the loop type the next entry into it.
        EXPECT_FALSE(dlg.isHidden());
    }
    // These are the folders above the page folder, where an entry with ".." could have put the
    // file.
    EXPECT_TRUE(QDir(seq(QStringLiteral("Gig"))).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(programPath(QStringLiteral("Sequences"))).entryList(QDir::Files).isEmpty());
    dlg.CancelButton->click();
}

TEST_F(PlaybackMenusTest, MoveMakesTheButtonDraggableAndRed)
{
    frmPlayBackControl &p = makePlayback(1, 1);
    auto *b = new QPushButton(p.frmShorstcuts);
    b->setToolTip(QStringLiteral("Gig\\A.QSQ"));
    p.shortcutButtons.push_back(b);
    p.frmShorstcuts->shortcutMenuIndex = 1;
    p.frmShorstcuts->clkMoveShortcut->trigger();
    // A property that was never set reads as 0, so 1 shows that the command has set it.
    EXPECT_EQ(b->property("DragMode").toInt(), 1);
    EXPECT_EQ(backColor(b), rgbNumber(255, 0, 0));
}

} // namespace
} // namespace quill::test
