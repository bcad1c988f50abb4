// The "Command Builder": how a stored step command opens (entry, labels, fields), what
// each entry stores on Save, the entry "None" and empty commands, the file dialog for
// parameter one, and opening from the grid at the mouse.
#include "cuelist/frmCommandViewer.h"
#include "core/DeskState.h"
#include "cuelist/PlaybackGridPane.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "support/PlaybackFixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace quill::test {
namespace {

// Every test starts on step 2 of the three-step playback 4, which is also the desk's current
// playback, so the editor and stored() look at the same step. The editor is one shared window;
// after it is closed or saved and its deferred delete has been delivered, instance() makes a new
// one.
class frmCommandViewerTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        patchChannels(1, 10);
        playback_ = &makePlayback(4, 3);
        desk().currentPlayback = 4;
        playback_->cuelist().setCurrentStep(2);
    }
    // A fresh editor on the current step holding `command`.
    frmCommandViewer &openOn(const QString &command)
    {
        // The command has to be stored before Form_Load, because loading is what reads the step
        // into the window. On a window that is already open the call reloads the same object, so
        // earlier references stay valid.
        playback_->cuelist().setCommand(playback_->cuelist().currentStep(), command);
        frmCommandViewer &w = frmCommandViewer::instance();
        w.Form_Load();
        return w;
    }
    static void choose(frmCommandViewer &w, const QString &entry)
    {
        // findText gives -1 for a text the list lacks. ASSERT_GE then leaves only this helper, not
        // the calling test, and it needs the helper to return void.
        const int index = w.cmboCommandType->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        w.cmboCommandType->setCurrentIndex(index);
        // Qt emits activated() for a user's choice but not for setCurrentIndex(), so the click
        // handler is called by hand.
        w.cmboCommandType_Click();
    }
    QString stored() const { return playback_->cuelist().command(playback_->cuelist().currentStep()); }

    frmPlayBackControl *playback_ = nullptr;
};

TEST_F(frmCommandViewerTest, TheListHoldsTheEighteenEntriesInOrder)
{
    frmCommandViewer &w = frmCommandViewer::instance();
    // "None" sits at index 9 and has no type number, which shifts what follows: up to "Load and
    // Start Media" the index equals the stored type, while "Multi Color EQ" at index 10 is type 9
    // and "Level Meter" at index 17 is type 16.
    const QStringList expected {"Stop Sequence", "Start Sequence", "Pause Sequence", "Load/Start Sequence",
        "Go to Step", "Start Schedule", "Load Media", "Start Media", "Load and Start Media", "None",
        "Multi Color EQ", "Normal EQ", "Upside Down EQ", "Random Frequency", "Color Frequency", "Color Flash",
        "Random Color Flash", "Level Meter"};
    QStringList entries;
    for (int i = 0; i < w.cmboCommandType->count(); ++i)
        entries << w.cmboCommandType->itemText(i);
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Command Builder"));
}

TEST_F(frmCommandViewerTest, AStoredCommandOpensOnItsEntryWithItsLabelsAndFields)
{
    struct Case {
        const char *command;
        const char *entry; // "" for no entry
        const char *label1;
        const char *label2;
    };
    // A command is "type,parameter one,parameter two,notes". The type is read leniently: " 4 "
    // gives 4, "12abc" gives 12 and "2.5" gives 2. Types 0 to 16 have an entry, so 17 and -1 fall
    // just outside on either side.
    const Case cases[] = {
        {"12,Matrix A,255,65280", "Random Frequency", "Parameter 1", "Parameter 2"},
        {"0,,3,", "Stop Sequence", "Not Aplicable", "Playback to Stop"},
        {"3,C:\\show\\a.QSQ,6,", "Load/Start Sequence", "Sequence FileName", "Playback To Execute On"},
        {" 4 ,,7,", "Go to Step", "Not Aplicable", "Step Number to GO To"},
        {"5,x.qsc,,", "Start Schedule", "Schedule FileName", "Volume"},
        {"8,clip.avi,100,Auto Insert From Wizard", "Load and Start Media", "Media FileName", "Volume"},
        {"9,M,1,2", "Multi Color EQ", "Parameter 1", "Parameter 2"},
        {"16,M,1,2", "Level Meter", "Parameter 1", "Parameter 2"},
        {"2.5,,1,", "Pause Sequence", "Not Aplicable", "Playback Number To Pause"}, // halves to even
        {"12abc,,,", "Random Frequency", "Parameter 1", "Parameter 2"},
        // No entry of its own: nothing selected, the design captions stay.
        {"17,M,1,2", "", "Parameter One", "Parameter Two"},
        {"-1,,,", "", "Parameter One", "Parameter Two"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        frmCommandViewer &w = openOn(QString::fromLatin1(c.command));
        EXPECT_EQ(w.cmboCommandType->currentText(), QString::fromLatin1(c.entry));
        EXPECT_EQ(w.lblParam1->text(), QString::fromLatin1(c.label1));
        EXPECT_EQ(w.lblParam2->text(), QString::fromLatin1(c.label2));
        const QString text = QString::fromLatin1(c.command);
        EXPECT_EQ(w.txtParamOne->text(), text.section(QLatin1Char(','), 1, 1));
        EXPECT_EQ(w.txtParam2->text(), text.section(QLatin1Char(','), 2, 2));
        EXPECT_EQ(w.txtNotes->toPlainText(), text.section(QLatin1Char(','), 3, 3));
        // Closing without saving stores nothing; the next case opens a new window.
        w.close();
        // The test runs no event loop between cases, so the deferred delete is delivered by hand.
        // A window left over would still carry the captions of the case before, and the last two
        // cases expect the design captions. w must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(stored(), text);
    }
}

TEST_F(frmCommandViewerTest, SavingUnchangedStoresTheSameCommand)
{
    // Type 17 selects no entry, so the save has to carry the number over from the stored command
    // instead of taking it from the list.
    for (const char *command : {"12,Matrix A,255,65280", "3,C:\\a.QSQ,6,notes", "17,M,1,2"}) {
        SCOPED_TRACE(command);
        openOn(QString::fromLatin1(command)).cmdSave_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(stored(), QString::fromLatin1(command));
    }
}

TEST_F(frmCommandViewerTest, ChoosingLevelMeterStoresTypeSixteen)
{
    frmCommandViewer &w = openOn(QStringLiteral("0,,,"));
    choose(w, QStringLiteral("Level Meter"));
    w.txtParamOne->setText(QStringLiteral("Matrix B"));
    w.txtParam2->setText(QStringLiteral("255"));
    w.txtNotes->setPlainText(QStringLiteral("65280"));
    w.cmdSave_Click();
    EXPECT_EQ(stored(), QStringLiteral("16,Matrix B,255,65280"));
    EXPECT_EQ(playback_->grid->commandTypeName(2), QStringLiteral("Level Meter"));
}

TEST_F(frmCommandViewerTest, AStepWithoutACommandOpensAsNoneAndSavesNoCommand)
{
    frmCommandViewer &w = openOn(QString());
    EXPECT_EQ(w.cmboCommandType->currentText(), QStringLiteral("None"));
    EXPECT_TRUE(w.txtParamOne->text().isEmpty());
    EXPECT_TRUE(w.txtParam2->text().isEmpty());
    EXPECT_TRUE(w.txtNotes->toPlainText().isEmpty());
    w.cmdSave_Click();
    // Type 0 is "Stop Sequence", so an empty command must stay an empty string; "0,,," would be a
    // real command on this step.
    EXPECT_TRUE(stored().isEmpty()) << "not a stop command for the playback itself";
    EXPECT_TRUE(playback_->grid->commandTypeName(2).isEmpty());
}

TEST_F(frmCommandViewerTest, ChoosingNoneEmptiesTheParametersKeepsTheLabelsAndRemovesTheCommand)
{
    frmCommandViewer &w = openOn(QStringLiteral("1,,5,keep the lights"));
    choose(w, QStringLiteral("None"));
    EXPECT_TRUE(w.txtParamOne->text().isEmpty());
    EXPECT_TRUE(w.txtParam2->text().isEmpty());
    // "None" has no captions of its own, so those of type 1 stay. Saving then drops the whole
    // text, including the notes.
    EXPECT_EQ(w.lblParam1->text(), QStringLiteral("Not Aplicable"));
    EXPECT_EQ(w.lblParam2->text(), QStringLiteral("Playback Number To Start"));
    w.cmdSave_Click();
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(frmCommandViewerTest, NotesWithACommaOpenUpToTheComma)
{
    frmCommandViewer &w = openOn(QString());
    choose(w, QStringLiteral("Start Sequence"));
    w.txtParam2->setText(QStringLiteral("2"));
    w.txtNotes->setPlainText(QStringLiteral("house, then stage"));
    w.cmdSave_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stored(), QStringLiteral("1,,2,house, then stage"));
    // Form_Load is not called here: the new window reads the current step by itself. Fields are
    // split at plain commas, so the stored text has five sections, and the notes box takes only
    // the fourth, "house".
    frmCommandViewer &again = frmCommandViewer::instance();
    EXPECT_EQ(again.txtNotes->toPlainText(), QStringLiteral("house"));
}

TEST_F(frmCommandViewerTest, TheSequenceFileDialogStartsInThePageTheButtonDeskShows)
{
    desk().showFileName = QStringLiteral("Gala.QCF");
    frmSequenceShortcuts::instance().currentPage = QStringLiteral("Page 2");
    // openAt shows the window, which the button needs for a real mouse click. openOn then reloads
    // this same window, so w stays valid.
    frmCommandViewer &w = frmCommandViewer::openAt(QPoint(10, 10));
    openOn(QString());
    choose(w, QStringLiteral("Load/Start Sequence"));
    EXPECT_EQ(w.cdSearchFile.fileName, QStringLiteral("*.QSQ"));
    EXPECT_EQ(w.cdSearchFile.filter, QStringLiteral("QSQ"));

    // The answer is queued before the click, since the dialog takes it while the click is handled.
    dialogs().cancelFile();
    ASSERT_TRUE(w.cmdOpenFile->isVisible());
    QTest::mouseClick(w.cmdOpenFile, Qt::LeftButton);
    EXPECT_EQ(w.txtParamOne->text(), QStringLiteral("*.QSQ")) << "a cancelled dialog leaves its pattern";
    ASSERT_EQ(dialogs().shown().size(), 1u);
    const FileDialogRequest &asked = dialogs().shown()[0].file;
    EXPECT_EQ(asked.filter, QStringLiteral("*.QSQ"));
    // The folder comes from the show name without its .QCF ending plus the button desk's page.
    // Both sides are cleaned so that a trailing or doubled separator makes no difference.
    EXPECT_EQ(
        QDir::cleanPath(asked.folder), QDir::cleanPath(programPath(QStringLiteral("Sequences/Gala/Page 2"))));

    const QString chosen = programPath(QStringLiteral("Sequences/Gala/Page 2/intro.QSQ"));
    dialogs().file(chosen);
    QTest::mouseClick(w.cmdOpenFile, Qt::LeftButton);
    EXPECT_EQ(w.txtParamOne->text(), chosen);
}

TEST_F(frmCommandViewerTest, TheMediaAndScheduleEntriesPresetTheirDialogs)
{
    frmCommandViewer &w = openOn(QString());
    choose(w, QStringLiteral("Start Schedule"));
    EXPECT_EQ(w.cdSearchFile.fileName, QStringLiteral("*.qsc"));
    EXPECT_EQ(w.cdSearchFile.filter, QStringLiteral("qsc"));
    choose(w, QStringLiteral("Load Media"));
    EXPECT_EQ(w.cdSearchFile.filter,
        QStringLiteral("(*.mp3,*.wav,*.avi,*.mid,*.mpg) Media files|*.mp3;*.mpg;*.avi;*.wav;*.mid|(*.wav) "
                       "WAVE files|*.wav|(*.mp3) MP3 Files|*.mp3|(*.*) All Files|*.*"));
    // The entries share one cdSearchFile, and "Load Media" sets only the filter, so the pattern
    // from "Start Schedule" is still there.
    EXPECT_EQ(w.cdSearchFile.fileName, QStringLiteral("*.qsc")) << "the file name stays";
}

TEST_F(frmCommandViewerTest, SavingOnAPlaybackWithoutACurrentStepRecordsAStepFirst)
{
    // Steps count from 1, and 0 means no current step. openOn is not used because it would first
    // store a command under step 0.
    playback_->cuelist().setCurrentStep(0);
    frmCommandViewer &w = frmCommandViewer::instance();
    w.Form_Load();
    choose(w, QStringLiteral("Go to Step"));
    w.txtParam2->setText(QStringLiteral("3"));
    w.cmdSave_Click();
    ASSERT_GE(playback_->cuelist().currentStep(), 1);
    EXPECT_EQ(playback_->cuelist().command(playback_->cuelist().currentStep()), QStringLiteral("4,,3,"));
    EXPECT_TRUE(playback_->cuelist().command(0).isEmpty());
}

TEST_F(frmCommandViewerTest, TheGridOpensTheEditorAtTheMouseOnTop)
{
    playback_->cuelist().setCommand(2, QStringLiteral("6,show.mp4,,"));
    frmCommandViewer &w = frmCommandViewer::openAt(QPoint(100, 200));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // 100 * 12 / 15 = 80 and 200 * 12 / 15 = 160.
    EXPECT_EQ(w.pos(), QPoint(80, 160)) << "12 twips per mouse pixel, 15 per window pixel";
    EXPECT_EQ(w.cmboCommandType->currentText(), QStringLiteral("Load Media"));
    EXPECT_EQ(w.txtParamOne->text(), QStringLiteral("show.mp4"));

    // Opened again on another step, it reads that step's command.
    playback_->cuelist().setCurrentStep(3);
    // The window is still open, so openAt must read the step again instead of relying on an
    // earlier load.
    playback_->cuelist().setCommand(3, QStringLiteral("7,,,"));
    frmCommandViewer &same = frmCommandViewer::openAt(QPoint(0, 0));
    EXPECT_EQ(&same, &w);
    EXPECT_EQ(same.cmboCommandType->currentText(), QStringLiteral("Start Media"));
}

} // namespace
} // namespace quill::test
