/*
 * These tests work the naming dialog and the confirmation dialog as an operator would, then check
 * the desk state, the other windows and the files on disk. In the naming dialog the global
 * dialogMode decides what OK does: a fixture's name renames that fixture, an empty mode labels the
 * current playback, and kSequenceRenameMode renames a sequence's files. The confirmation dialog
 * goes by the question text it shows. Answers to message boxes and file dialogs are queued through
 * dialogs() before the click that needs them. Loops flush deferred deletions so that a closed
 * dialog does not reach the next case.
 */
#include "show/Dialog.h"
#include "show/DialogConfirm.h"

#include "core/DeskState.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "programming/Main.h"
#include "support/DeskFixture.h"

#include "support/TestFiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace quill;
using test::readFile;
using test::writeFile;

namespace {

const QString kNameTaken
    = QStringLiteral("Each fixture must have a unique name, Please try different name, name already taken.");

class DialogsTest : public test::DeskFixture {
protected:
    // The base set-up runs first, because the resize and clear work on the desk it prepares. The
    // mode and index are reset as well, since a value left over would send the next OK down the
    // wrong path.
    void SetUp() override
    {
        DeskFixture::SetUp();
        int32_t c = DeskState::kUniverseSize;
        Main::instance().redimForMoreUniverses(c);
        Main::instance().clear(1, c, true);
        dialogMode.clear();
        editedShortcutIndex = 0;
    }
    // The two globals are cleared again here, so a test that ends with a dialog still open does
    // not hand its mode on to tests of other classes.
    void TearDown() override
    {
        dialogMode.clear();
        editedShortcutIndex = 0;
        DeskFixture::TearDown();
    }
    // Two patched fixtures: "Spot 1" on channels 1-2, "Spot 2" on 3-4.
    static void patchTwoSpots()
    {
        DeskState &d = desk();
        d.fixtureCount = 2;
        d.fixtureAlias[1] = QStringLiteral("Spot 1");
        d.fixtureAlias[2] = QStringLiteral("Spot 2");
        // Only the first channel of each fixture carries the label, which is why the tests look at
        // channels 1 and 3.
        d.channelFixtureLabel[1] = QStringLiteral("Spot 1");
        d.channelFixtureLabel[3] = QStringLiteral("Spot 2");
        // The icons have to exist before Flable[1] and Flable[2] are named.
        fixture::instance().ensureIcon(2);
        fixture::instance().Flable[1].setFixtureName(QStringLiteral("Spot 1"));
        fixture::instance().Flable[2].setFixtureName(QStringLiteral("Spot 2"));
        // The list is reloaded last so that its rows show the names just set; row 0 is fixture 1.
        FixtureList::instance().reloadWindow();
    }
    // Opens the rename of fixture 1 as the panel's menu does.
    static Dialog &openFixtureRename()
    {
        // The mode holds the fixture's current name and the index its number. Both must be set
        // before OK is clicked.
        dialogMode = QStringLiteral("Spot 1");
        editedShortcutIndex = 1;
        Dialog &dlg = Dialog::instance();
        dlg.Text1->setText(QStringLiteral("Spot 1"));
        dlg.Text1->selectAll();
        dlg.show();
        return dlg;
    }
};

TEST_F(DialogsTest, NamingDialogOpensWithItsDesignTexts)
{
    Dialog &dlg = Dialog::instance();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Change Fixture Name"));
    EXPECT_EQ(dlg.Label1->text(), QStringLiteral("Please enter new name for fixture"));
    EXPECT_EQ(dlg.OKButton->text(), QStringLiteral("OK"));
    EXPECT_EQ(dlg.CancelButton->text(), QStringLiteral("Cancel"));
    // A twip is a fifteenth of a pixel here: 6000 / 15 = 400 and 1170 / 15 = 78.
    EXPECT_EQ(dlg.size(), QSize(400, 78)); // 6000 x 1170 twips
    EXPECT_FALSE(dlg.isModal());
}

// The fixture rename, one entry per case: what the fixture is called afterwards, the
// message shown, whether the dialog closed.
TEST_F(DialogsTest, FixtureRenameKeepsNamesNonEmptyAndUnique)
{
    // The message field is a key, not the text itself: "taken" and "blank" each stand for one of
    // the two full messages compared below.
    struct Case {
        const char *entry;
        const char *alias; // of fixture 1 afterwards
        const char *message; // empty: none
        bool closed;
    };
    const QString blank = QStringLiteral("Each fixture must have a name, Please enter a name.");
    const Case cases[] = {
        {"Wash Left", "Wash Left", "", true},
        {"   Wash Left  ", "Wash Left", "", true},
        {"Spot 1", "Spot 1", "taken", false}, // its own name
        {"Spot 2", "Spot 1", "taken", false}, // another fixture's
        {" Spot 2 ", "Spot 1", "taken", false},
        {"spot 2", "spot 2", "", true}, // names are compared exactly
        {"Front", "Spot 1", "taken", false}, // a label of a channel no fixture claims
        {"", "Spot 1", "blank", false},
        {"    ", "Spot 1", "blank", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        // Each case starts from a fresh desk, so a name accepted in one case cannot count as taken
        // in the next. The tables are then sized and patched again.
        resetDeskState();
        int32_t n = DeskState::kUniverseSize;
        Main::instance().redimForMoreUniverses(n);
        patchTwoSpots();
        // No patched fixture has this name, only channel 100. It shows that uniqueness is checked
        // against the channel labels and not just against the fixture aliases.
        desk().channelFixtureLabel[100] = QStringLiteral("Front");
        // Cleared after patching, so that the flag checked later can only come from the rename.
        desk().showChanged = false;
        dialogs().clearRecord();
        const std::string message = c.message;
        // An answer is queued only where a message is expected.
        if (!message.empty())
            dialogs().ok();

        Dialog &dlg = openFixtureRename();
        dlg.Text1->setText(QString::fromUtf8(c.entry));
        dlg.OKButton->click();

        const DeskState &d = desk();
        const QString alias = QString::fromUtf8(c.alias);
        // A rename has to reach four places together: the alias, the channel label, the icon and
        // the list row. A refused one must leave all four at "Spot 1".
        EXPECT_EQ(d.fixtureAlias[1], alias);
        EXPECT_EQ(d.channelFixtureLabel[1], alias);
        EXPECT_EQ(fixture::instance().Flable[1].myFixtureName, alias);
        EXPECT_EQ(FixtureList::instance().rowText(0), alias);
        EXPECT_EQ(FixtureList::instance().rowText(1), QStringLiteral("Spot 2"));
        EXPECT_EQ(d.fixtureAlias[2], QStringLiteral("Spot 2"));
        EXPECT_EQ(d.channelFixtureLabel[3], QStringLiteral("Spot 2"));
        if (message.empty()) {
            EXPECT_TRUE(dialogs().messages().empty());
        } else {
            EXPECT_EQ(dialogs().messages(), std::vector<QString> {message == "taken" ? kNameTaken : blank});
        }
        // Closing, marking the show as changed and leaving the mode go together. After a refusal
        // the dialog stays open with its mode intact, so the operator can try another name.
        EXPECT_EQ(dlg.isHidden(), c.closed);
        EXPECT_EQ(d.showChanged, c.closed);
        EXPECT_EQ(dialogMode.isEmpty(), c.closed);
        if (!c.closed)
            dlg.CancelButton->click();
        // No event loop runs between the cases, so pending deletions are carried out here and the
        // next case opens a fresh dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DialogsTest, EnterInTheEntryActsAsOk)
{
    patchTwoSpots();
    Dialog &dlg = openFixtureRename();
    dlg.Text1->setText(QStringLiteral("Wash"));
    // The key goes to the text field itself, without a click on the button.
    QTest::keyClick(dlg.Text1, Qt::Key_Return);
    EXPECT_EQ(desk().fixtureAlias[1], QStringLiteral("Wash"));
    EXPECT_TRUE(dlg.isHidden());
}

TEST_F(DialogsTest, CancelChangesNothing)
{
    patchTwoSpots();
    Dialog &dlg = openFixtureRename();
    dlg.Text1->setText(QStringLiteral("Wash"));
    dlg.CancelButton->click();
    EXPECT_EQ(desk().fixtureAlias[1], QStringLiteral("Spot 1"));
    EXPECT_FALSE(desk().showChanged);
    EXPECT_TRUE(dlg.isHidden());
}

// The empty mode labels the current playback; the show keeps eight labels.
TEST_F(DialogsTest, PlaybackLabelStaysWithinTheEightLabels)
{
    // The two flags are separate because an empty entry sets neither: nothing is stored and
    // nothing is said.
    struct Case {
        int32_t playback;
        const char *entry;
        bool stored;
        bool message;
    };
    const Case cases[] = {
        {3, "Band", true, false},
        {8, "Encore", true, false},
        {1, "", false, false}, // nothing happens, the dialog stays
        {9, "Too far", false, true},
        {0, "None", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.playback);
        resetDeskState();
        dialogs().clearRecord();
        if (c.message)
            dialogs().ok();
        // The values 9 and 0 lie just outside the labels 1 to 8, one on each side.
        desk().currentPlayback = c.playback;
        dialogMode.clear();
        Dialog &dlg = Dialog::instance();
        dlg.show();
        dlg.Text1->setText(QString::fromUtf8(c.entry));
        dlg.OKButton->click();

        const DeskState &d = desk();
        if (c.stored) {
            EXPECT_EQ(d.playbackLabels[c.playback], QString::fromUtf8(c.entry));
        }
        // All the other labels must stay empty, so a refused number cannot end up in a
        // neighbouring label. The size check after the loop shows that the table did not grow to
        // take 9.
        for (int i = 1; i <= d.playbackLabels.upper(); ++i) {
            if (!c.stored || i != c.playback) {
                EXPECT_TRUE(d.playbackLabels[i].isEmpty()) << i;
            }
        }
        EXPECT_EQ(d.playbackLabels.upper(), DeskState::kPlaybackLabels);
        EXPECT_EQ(dialogs().messages().size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(dialogs().messages()[0], QStringLiteral("Only playbacks 1 to 8 can have a label."));
        }
        EXPECT_EQ(dlg.isHidden(), c.stored);
        EXPECT_EQ(d.showChanged, c.stored);
        // Where OK left the dialog open, Cancel closes it before the next case.
        dlg.CancelButton->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Adds a page folder holding one sequence, Chase, as a pair of files: the .QSQ with its steps and
// the .UQF with its events. Their different contents show whether each file kept its own data
// through a rename.
class SequenceRenameTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        writeFile(seq(QStringLiteral("Chase.QSQ")), QByteArray("steps"));
        writeFile(seq(QStringLiteral("Chase.UQF")), QByteArray("events"));
    }
    QString seq(const QString &name) const
    {
        return programPath(QStringLiteral("Sequences/Gig/Page 1/") + name);
    }
    // Sorted, so the result can be compared as a whole list; for one name the .QSQ comes before
    // the .UQF.
    QStringList pageFiles() const
    {
        QStringList files = QDir(programPath(QStringLiteral("Sequences/Gig/Page 1"))).entryList(QDir::Files);
        files.sort();
        return files;
    }
    // The original name is relative to the Sequences folder, uses backslashes and includes the
    // suffix, while the entry is given without one. OK needs the mode, the original name and the
    // text all in place.
    Dialog &open(const QString &entry)
    {
        dialogMode = Dialog::kSequenceRenameMode;
        Dialog &dlg = Dialog::instance();
        dlg.originalName = QStringLiteral("Gig\\Page 1\\Chase.QSQ");
        dlg.Text1->setText(entry);
        dlg.show();
        return dlg;
    }
};

// Where the renamed sequence ends up: always beside where it was, its events with it.
TEST_F(SequenceRenameTest, RenamesBothFilesInTheirFolderUnderASafeName)
{
    struct Case {
        const char *entry;
        const char *name;
    };
    // Only what follows the last backslash counts, so "..\..\..\Escape" becomes "Escape" in the
    // same folder. A forward slash is an ordinary character to be replaced: in "a/b:c?" the slash
    // turns into a plus, the colon into a semicolon and the question mark into an ampersand. The
    // last case keeps the old name, which must not be refused as taken by itself.
    const Case cases[] = {
        {"Gig\\Page 1\\Big Finish", "Big Finish"},
        {"Finale", "Finale"},
        {"Gig\\Page 1\\a/b:c?", "a+b;c&"},
        {"..\\..\\..\\Escape", "Escape"},
        {"Gig\\Page 1\\Chase", "Chase"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        // Files renamed by the previous case are removed, or the exact list compared below would
        // hold them too.
        for (const QString &f : pageFiles())
            QFile::remove(seq(f));
        writeFile(seq(QStringLiteral("Chase.QSQ")), QByteArray("steps"));
        writeFile(seq(QStringLiteral("Chase.UQF")), QByteArray("events"));

        Dialog &dlg = open(QString::fromUtf8(c.entry));
        dlg.OKButton->click();

        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(pageFiles(), (QStringList {name + QStringLiteral(".QSQ"), name + QStringLiteral(".UQF")}));
        EXPECT_EQ(readFile(seq(name + QStringLiteral(".QSQ"))), QByteArray("steps"));
        EXPECT_EQ(readFile(seq(name + QStringLiteral(".UQF"))), QByteArray("events"));
        EXPECT_TRUE(dlg.isHidden());
        EXPECT_TRUE(dialogs().messages().empty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Nothing may have landed in the Sequences folder itself. QDir::Files leaves out the Gig
    // folder.
    EXPECT_EQ(QDir(programPath(QStringLiteral("Sequences"))).entryList(QDir::Files), QStringList());
}

TEST_F(SequenceRenameTest, NeverReplacesAnotherFile)
{
    struct Case {
        const char *what;
        const char *existing;
    };
    // A name that differs only in case is taken, and so is one for which only an events file
    // exists. Both targets therefore have to be checked before either file is moved.
    const Case cases[] = {
        {"sequence of that name", "Finale.QSQ"},
        {"sequence of that name in another case", "finale.qsq"},
        {"events of that name", "Finale.UQF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &f : pageFiles())
            QFile::remove(seq(f));
        writeFile(seq(QStringLiteral("Chase.QSQ")), QByteArray("steps"));
        writeFile(seq(QStringLiteral("Chase.UQF")), QByteArray("events"));
        writeFile(seq(QString::fromUtf8(c.existing)), QByteArray("other"));
        dialogs().clearRecord();
        dialogs().ok();

        Dialog &dlg = open(QStringLiteral("Finale"));
        dlg.OKButton->click();

        EXPECT_EQ(dialogs().messages(),
            std::vector<QString> {
                QStringLiteral("A sequence file of that name already exists, Please try different name.")});
        // Reading all three files back shows that no half of the rename took place and that the
        // existing file was not overwritten.
        EXPECT_EQ(readFile(seq(QStringLiteral("Chase.QSQ"))), QByteArray("steps"));
        EXPECT_EQ(readFile(seq(QStringLiteral("Chase.UQF"))), QByteArray("events"));
        EXPECT_EQ(readFile(seq(QString::fromUtf8(c.existing))), QByteArray("other"));
        EXPECT_FALSE(dlg.isHidden());
        dlg.CancelButton->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SequenceRenameTest, EmptyNameOrMissingSequenceIsToldAndKeepsTheFiles)
{
    dialogs().ok();
    // Once the folder part and the spaces are taken away, nothing is left to use as a name.
    Dialog &dlg = open(QStringLiteral("Gig\\Page 1\\  "));
    dlg.OKButton->click();
    EXPECT_EQ(
        dialogs().messages(), std::vector<QString> {QStringLiteral("Please enter a name for the sequence.")});
    EXPECT_FALSE(dlg.isHidden());

    // The same dialog is still open and is used again. Clearing the record makes the count of one
    // below refer to the second message alone.
    dialogs().clearRecord();
    dialogs().ok();
    // There is no Gone.QSQ on the page, so the rename itself fails and Chase must stay untouched.
    dlg.originalName = QStringLiteral("Gig\\Page 1\\Gone.QSQ");
    dlg.Text1->setText(QStringLiteral("Finale"));
    dlg.OKButton->click();
    ASSERT_EQ(dialogs().messages().size(), 1u);
    // Only the fixed start is compared; the reason after the colon is left open.
    EXPECT_TRUE(
        dialogs().messages()[0].startsWith(QStringLiteral("The sequence file could not be renamed: ")));
    EXPECT_EQ(pageFiles(), (QStringList {QStringLiteral("Chase.QSQ"), QStringLiteral("Chase.UQF")}));
}

TEST_F(SequenceRenameTest, SequenceWithoutEventsIsRenamedAlone)
{
    QFile::remove(seq(QStringLiteral("Chase.UQF")));
    // A missing events file is no error: the sequence is renamed alone and no empty .UQF is made
    // for it.
    open(QStringLiteral("Finale")).OKButton->click();
    EXPECT_EQ(pageFiles(), QStringList {QStringLiteral("Finale.QSQ")});
}

TEST_F(DialogsTest, ConfirmingTheClearReleasesTheCurrentPlayback)
{
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    // The playback has to be added before playbackWithNumber can find it.
    manager.clkAddPlaybackControl(3, false, true, false);
    frmPlayBackControl *pb = manager.playbackWithNumber(3);
    ASSERT_NE(pb, nullptr);
    pb->show();
    // The file name and the four steps give the clear something to remove, so the empty values
    // checked afterwards mean something.
    pb->theSequenceFilename = QStringLiteral("Gig\\Page 1\\Chase.QSQ");
    pb->cuelist().setStepCount(4);
    desk().currentPlayback = 3;

    // This only opens the question. The clearing waits for OK.
    Main::instance().clearsequence_Click();
    DialogConfirm &dlg = DialogConfirm::instance();
    ASSERT_EQ(dlg.windowTitle(), QStringLiteral("Playback 3"));
    // Asserted rather than expected, because OK acts on this text; with another question the click
    // would do something else.
    ASSERT_EQ(dlg.Dialoglabel->text(), DialogConfirm::kClearPlaybackQuestion);
    dlg.OkButton->click();

    // The desk falls back to playback 1, and the control is both emptied and hidden.
    EXPECT_EQ(desk().currentPlayback, 1);
    EXPECT_TRUE(pb->theSequenceFilename.isEmpty());
    EXPECT_EQ(pb->cuelist().stepCount(), 0);
    EXPECT_FALSE(pb->Visible());
    EXPECT_TRUE(dlg.isHidden());
}

TEST_F(DialogsTest, UnknownQuestionDoesNothingAndStaysOpen)
{
    desk().currentPlayback = 3;
    DialogConfirm &dlg = DialogConfirm::instance();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Are You Sure?"));
    // OK matches the label against the questions it knows. This text is none of them, so the click
    // changes nothing and leaves the dialog to Cancel.
    dlg.Dialoglabel->setText(QStringLiteral("Are you sure?"));
    dlg.show();
    dlg.OkButton->click();
    EXPECT_EQ(desk().currentPlayback, 3);
    EXPECT_FALSE(dlg.isHidden());
    dlg.cancelButton->click();
    EXPECT_TRUE(dlg.isHidden());
}

// The new show, saved under the name the operator gives it, or, on Cancel, left unsaved
// under its working name while the old show's file stays as it was.
TEST_F(DialogsTest, ConfirmingANewShowStartsFromOneEmptyUniverse)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled save" : "saved");
        resetDeskState();
        // Starting from three universes makes the 512 channels at the end a real change.
        int32_t n = 3 * DeskState::kUniverseSize;
        Main::instance().redimForMoreUniverses(n);
        patchTwoSpots();
        desk().showFileName = QStringLiteral("Gig.QCF");
        desk().currentShowName = QStringLiteral("Gig");
        writeFile(programPath(QStringLiteral("Configurations/Gig.QCF")), QByteArray("the old show"));
        dialogs().clearRecord();
        // The save dialog appears during the click on OK, so its answer must be waiting
        // beforehand.
        if (cancel)
            dialogs().cancelFile();
        else
            dialogs().file(programPath(QStringLiteral("Configurations/Fresh.QCF")));

        Main::instance().clearall_Click();
        DialogConfirm &dlg = DialogConfirm::instance();
        ASSERT_EQ(dlg.Dialoglabel->text(), DialogConfirm::kNewShowQuestion);
        dlg.OkButton->click();

        const DeskState &d = desk();
        EXPECT_EQ(d.channelCount, 512);
        EXPECT_EQ(d.fixtureCount, 0);
        EXPECT_EQ(d.channelAttribute[1], QStringLiteral("none"));
        // One icon remains even though the new show has no fixtures.
        EXPECT_EQ(fixture::instance().iconCount(), 1);
        // The old show's bytes are compared because a save that still used the old file name would
        // overwrite them.
        EXPECT_EQ(
            readFile(programPath(QStringLiteral("Configurations/Gig.QCF"))), QByteArray("the old show"));
        const QString name = cancel ? QStringLiteral("newConfiguration") : QStringLiteral("Fresh");
        EXPECT_EQ(d.showFileName, name + QStringLiteral(".QCF"));
        EXPECT_EQ(d.currentShowName, name);
        // After a cancelled save nothing is on disk, so the show still counts as changed.
        EXPECT_EQ(d.showChanged, cancel);
        EXPECT_EQ(QFileInfo::exists(programPath(QStringLiteral("Configurations/Fresh.QCF"))), !cancel);
        EXPECT_FALSE(QFileInfo::exists(programPath(QStringLiteral("Configurations/newConfiguration.QCF"))));
        // The palette folder is made for the new name in both passes, even when the show file was
        // not written.
        EXPECT_TRUE(QFileInfo(programPath(QStringLiteral("Palettes/") + name)).isDir());
        EXPECT_TRUE(
            frmPlayBackManager::instance().windowTitle().endsWith(QStringLiteral(" || Show Name: ") + name));
        EXPECT_TRUE(dialogs().messages().empty());
        EXPECT_TRUE(dlg.isHidden());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The saved pass runs first. Left in place, its Fresh.QCF would make the cancelled pass
        // fail, as that one expects no such file.
        QFile::remove(programPath(QStringLiteral("Configurations/Fresh.QCF")));
    }
}

} // namespace
