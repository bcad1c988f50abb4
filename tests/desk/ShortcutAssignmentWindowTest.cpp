// Binding keys and MIDI notes to desk buttons and pages as the operator does it on the desk
// as the program opens it: a right click on a button, the assignment entry chosen in its
// menu, the key pressed (or the note played) in the dialog and Save; then that key typed on
// the desk, or that note played, presses the button, and the fake USB-DMX interface gets
// its level.
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskButton.h"
#include "desk/frmAssignKeyboardShortcut.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "platform/ButtonPlus.h"
#include "platform/model/MidiHandOff.h"
#include "platform/model/Twips.h"
#include "support/DeskShowFixture.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace quill::test {
namespace {

namespace dp = quill::deskPages;

// Works the desk window through real mouse and key events, then checks the show's two binding
// files and the level that reaches the fake interface. Each test writes its sequences first, opens
// the desk, goes through the assignment dialog or writes bindings straight into the files, and
// then presses the key or plays the note. The desk is a single shared instance, so the helpers
// pass it around by reference and settle after each action before anything is checked.
class ShortcutAssignmentTest : public DeskShowFixture {
protected:
    void SetUp() override
    {
        DeskShowFixture::SetUp();
        // Some tests write the binding files directly, before any dialog has saved, so their
        // folder has to be there already. mkpath also succeeds when the folder exists.
        QDir().mkpath(dp::showFolder(show));
    }
    // Brings the windows to rest after an action. processEvents() called outside an event loop
    // leaves objects handed to deleteLater() alive, so the last call delivers those deletions by
    // name. Without it a closed window could still be around when a test asks for it.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmSequenceShortcuts &openDesk()
    {
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        // The fixed size gives the buttons and tabs a known amount of room, since the tests click
        // them by position.
        d.setGeometry(0, 0, 1280, 700);
        d.show();
        settle();
        return d;
    }
    // A right click on the button and the item chosen where its menu shows it; the dialog
    // the item opened.
    frmAssignKeyboardShortcut *assignThroughMenu(frmSequenceShortcuts &d, const QString &name, QAction *item)
    {
        // The index found is used as it is, so the name must belong to a button of the page in
        // view.
        DeskButton *b = d.cmdSequence[size_t(buttonIndex(d, name))];
        EXPECT_TRUE(b->isVisible());
        QTest::mouseClick(b, Qt::RightButton, Qt::NoModifier, b->rect().center());
        settle();
        EXPECT_TRUE(d.clkMenu->isVisible()) << "the button menu did not open";
        // Clicking the entry's own rectangle, instead of triggering the action, also proves that
        // the open menu shows the entry and takes the mouse there.
        QTest::mouseClick(
            d.clkMenu, Qt::LeftButton, Qt::NoModifier, d.clkMenu->actionGeometry(item).center());
        settle();
        frmAssignKeyboardShortcut *dialog = frmAssignKeyboardShortcut::loaded();
        // A function that returns a value cannot use ASSERT, so a failure here still returns the
        // pointer, which may be null. Callers therefore check it with ASSERT_TRUE before using it.
        EXPECT_TRUE(dialog && dialog->isVisible()) << "the assignment dialog did not open";
        return dialog;
    }
    static void click(QAbstractButton *b)
    {
        // A failed ASSERT leaves only this helper: the click is skipped, but the calling test goes
        // on.
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        // A check box takes the click on its box, at its left.
        const QPoint at = qobject_cast<QCheckBox *>(b) ? QPoint(8, b->height() / 2) : b->rect().center();
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }
    QString keysFile() const { return dp::keyboardShortcutsFile(show); }
    QString midiFile() const { return dp::midiShortcutsFile(show); }
    static QString ini(const QString &file, const QString &section, const QString &key)
    {
        return IniFile::readString(file, section, key, QStringLiteral("<none>"));
    }
    // MIDI as the engine hands it over from the driver's thread: the dialog learns it while
    // it is shown, then the desk's bindings are offered it.
    void play(frmSequenceShortcuts &d, uint8_t status, uint8_t note, uint8_t velocity)
    {
        MidiHandOff handOff(
            [&d](const MidiMessage &m) {
                QString n = QString::number(m.data1);
                // Note On for channel 1 is 0x90, or 144, which gives 1; 0x94 gives 5. Note Off for
                // channel 1 is 0x80, or 128, which gives -15, so a release arrives with a negative
                // channel.
                QString c = QString::number(int(m.status) - 143);
                QString v = QString::number(m.data2);
                if (frmAssignKeyboardShortcut *dialog = frmAssignKeyboardShortcut::loaded();
                    dialog && dialog->isVisible())
                    dialog->recieveMidi(n, c, v);
                // The desk is offered the message even while the dialog is learning it, so a note
                // that is already bound would act on the desk during learning.
                d.recieveMidiNote(n, c, v);
            },
            {});
        // The hand-off lives only for this call and its callback refers to the desk, so the events
        // are run here, before it is destroyed.
        handOff.post({status, note, velocity});
        settle();
    }
};

TEST_F(ShortcutAssignmentTest, AnFKeyBoundAsBumpPressesOnKeyDownAndReleasesOnKeyUp)
{
    writeSequence("Page 1", "Wash", 3, 200);
    frmSequenceShortcuts &d = openDesk();
    const int i = buttonIndex(d, "Wash");

    frmAssignKeyboardShortcut *dialog = assignThroughMenu(d, "Wash", d.buttonMenu->clkKeyboardShortcuts);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Press The Key");
    EXPECT_EQ(dialog->lblInstructions->text(), "Press The Key");
    EXPECT_EQ(dialog->lblSequenceName->text(), "Wash");
    EXPECT_EQ(dialog->cmdSaveShortcut->text(), "Save Keyboard Shortcut");
    EXPECT_EQ(dialog->cmdDeleteShortcut->text(), "Delete Keyboard Shortcut");
    EXPECT_FALSE(dialog->lblNote->isVisible());
    EXPECT_TRUE(dialog->chkBumpLatch[0]->isChecked()) << "Latch is ticked when the dialog opens";

    QTest::keyClick(dialog, Qt::Key_F1);
    EXPECT_EQ(dialog->lblKey->text(), "Key:F1");
    EXPECT_EQ(dialog->lblKey->font().pointSize(), 22);
    click(dialog->chkBumpLatch[1]);
    EXPECT_FALSE(dialog->chkBumpLatch[0]->isChecked()) << "ticking Bump unticks Latch";
    const WindowCheckReport report = checkControlsReachable(dialog);
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join('\n').toStdString();
    // Each caption must fit its control with 8 pixels to spare, so a text that would be cut off
    // fails the test.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *> {dialog->cmdSaveShortcut,
             dialog->cmdDeleteShortcut, dialog->chkBumpLatch[0], dialog->chkBumpLatch[1]})
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 8, b->width()) << b->text().toStdString();
    saveWindowShot(dialog, QStringLiteral("frmAssignKeyboardShortcut-keyboard"));
    EXPECT_TRUE(QFile::exists(keysFile()) == false) << "nothing is stored before Save";
    click(dialog->cmdSaveShortcut);
    // After Save the test asks loaded() and no longer touches the dialog pointer, which may point
    // to a destroyed window.
    EXPECT_FALSE(frmAssignKeyboardShortcut::loaded()) << "Save closes the dialog";

    // A binding is stored from both sides: the key's section names the button for each page, and
    // the button's section names the key. The trigger sits with the key under the button's name, 0
    // for Bump and 1 for Latch.
    EXPECT_EQ(ini(keysFile(), "Key:F1", "Page 1"), "Wash");
    EXPECT_EQ(ini(keysFile(), "Key:F1", "TriggerWash"), "0");
    EXPECT_EQ(ini(keysFile(), "Wash", "Page 1"), "Key:F1");

    // P is not F1, though the old names made them one section.
    QTest::keyPress(&d, Qt::Key_P);
    QTest::keyRelease(&d, Qt::Key_P);
    EXPECT_EQ(d.buttonState(i), "off");

    QTest::keyPress(&d, Qt::Key_F1);
    EXPECT_EQ(d.buttonState(i), "on") << "key-down presses the bump button";
    // 3 and 200 are the values given to writeSequence above, so this follows the key press through
    // to the output.
    EXPECT_EQ(runUntil(3, 200), 200) << "the USB-DMX interface gets the button's level";
    // A second press with no release between them plays the part of a held key repeating. The -1
    // is QTest's default delay.
    QTest::keyPress(&d, Qt::Key_F1, Qt::NoModifier, -1);
    EXPECT_EQ(d.buttonState(i), "on") << "a held key's repeat does not release it";
    QTest::keyRelease(&d, Qt::Key_F1);
    EXPECT_FALSE(d.shortcutCollection.contains("Wash")) << "key-up releases it";
    EXPECT_EQ(runUntil(3, 0), 0);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(ShortcutAssignmentTest, ANumberPadKeyBoundAsLatchTogglesOnKeyDownAndTheMainDigitDoesNothing)
{
    writeSequence("Page 1", "Wash", 3, 200);
    frmSequenceShortcuts &d = openDesk();
    const int i = buttonIndex(d, "Wash");
    frmAssignKeyboardShortcut *dialog = assignThroughMenu(d, "Wash", d.buttonMenu->clkKeyboardShortcuts);
    ASSERT_TRUE(dialog);
    // The key goes to the Latch box, not to the dialog itself, because a child control can hold
    // the focus when the operator types. Latch stays ticked, so Save stores trigger 1.
    QTest::keyClick(dialog->chkBumpLatch[0], Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(dialog->lblKey->text(), "Key:NumPad1") << "a key pressed on a button of the dialog is the key";
    click(dialog->cmdSaveShortcut);
    EXPECT_EQ(ini(keysFile(), "Key:NumPad1", "TriggerWash"), "1");

    QTest::keyClick(&d, Qt::Key_1);
    EXPECT_EQ(d.buttonState(i), "off");
    // keyClick sends both press and release, so the button still being on afterwards shows that
    // the release was ignored.
    QTest::keyClick(&d, Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(d.buttonState(i), "on") << "key-down of a latch key presses";
    EXPECT_EQ(runUntil(3, 200), 200);
    EXPECT_TRUE(d.shortcutCollection.contains("Wash")) << "its key-up does nothing";
    QTest::keyClick(&d, Qt::Key_1, Qt::KeypadModifier);
    EXPECT_FALSE(d.shortcutCollection.contains("Wash")) << "the next key-down releases";
    EXPECT_EQ(runUntil(3, 0), 0);
}

TEST_F(ShortcutAssignmentTest, AKeyTakenFromAnotherButtonChangesNothingUntilSave)
{
    writeSequence("Page 1", "Wash", 3, 200);
    writeSequence("Page 1", "Spot", 4, 100);
    // G is bound to Wash on both pages, written from both sides as Save would do it. The single
    // TriggerWash entry serves both pages.
    IniFile::writeString(keysFile(), "G", "Page 1", "Wash");
    IniFile::writeString(keysFile(), "G", "TriggerWash", "1");
    IniFile::writeString(keysFile(), "Wash", "Page 1", "G");
    IniFile::writeString(keysFile(), "G", "Page 2", "Wash");
    IniFile::writeString(keysFile(), "Wash", "Page 2", "G");
    // The whole file is kept as bytes, so even a rewrite with the same entries in another order
    // would be noticed.
    const QByteArray before = readFile(keysFile());
    frmSequenceShortcuts &d = openDesk();

    frmAssignKeyboardShortcut *dialog = assignThroughMenu(d, "Spot", d.buttonMenu->clkKeyboardShortcuts);
    ASSERT_TRUE(dialog);
    // The answer is set before the key is typed, because the question comes up while keyClick is
    // still running.
    dialogs().answer(DialogAnswer::No);
    QTest::keyClick(dialog, Qt::Key_G);
    EXPECT_EQ(
        dialogs().messages(), std::vector<QString> {" Would you like to overwrite, G is assigned to Wash"});
    EXPECT_EQ(dialog->lblKey->text(), "") << "No keeps the key off the dialog";
    dialog->close();
    settle();
    EXPECT_EQ(readFile(keysFile()), before) << "a question answered and a dialog closed change nothing";

    dialog = assignThroughMenu(d, "Spot", d.buttonMenu->clkKeyboardShortcuts);
    ASSERT_TRUE(dialog);
    dialogs().answer(DialogAnswer::Yes);
    QTest::keyClick(dialog, Qt::Key_G);
    EXPECT_EQ(readFile(keysFile()), before) << "the answer alone changes nothing";
    click(dialog->cmdSaveShortcut);
    EXPECT_EQ(ini(keysFile(), "G", "Page 1"), "Spot");
    EXPECT_EQ(ini(keysFile(), "Spot", "Page 1"), "G");
    EXPECT_EQ(ini(keysFile(), "Wash", "Page 1"), "<none>");
    // The trigger is stored per key and button name: page 2's binding of G to Wash still
    // holds it, so it stays with that binding.
    EXPECT_EQ(ini(keysFile(), "G", "TriggerWash"), "1");
    EXPECT_EQ(ini(keysFile(), "G", "Page 2"), "Wash") << "other pages keep their bindings";
    EXPECT_EQ(ini(keysFile(), "Wash", "Page 2"), "G");

    // Delete takes this page's pair and leaves page 2's.
    dialog = assignThroughMenu(d, "Spot", d.buttonMenu->clkKeyboardShortcuts);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->lblKey->text(), "G");
    click(dialog->cmdDeleteShortcut);
    EXPECT_EQ(ini(keysFile(), "G", "Page 1"), "<none>");
    EXPECT_EQ(ini(keysFile(), "Spot", "Page 1"), "<none>");
    // No other page binds G to Spot, so this trigger goes with the pair, unlike TriggerWash above,
    // which page 2 still needed.
    EXPECT_EQ(ini(keysFile(), "G", "TriggerSpot"), "<none>");
    EXPECT_EQ(ini(keysFile(), "G", "Page 2"), "Wash");
}

TEST_F(ShortcutAssignmentTest, APageKeyFromThePageMenuSelectsThePage)
{
    writeSequence("Page 1", "Wash", 3, 200);
    writeSequence("Page 2", "Spot", 4, 100);
    frmSequenceShortcuts &d = openDesk();
    // Tabs are indexed by page number, with Page 1 at 1 and Page 2 at 2, so reaching Page 2 takes
    // at least three entries.
    ASSERT_GE(d.pageTabs->cmdPages.size(), 3u);
    QTest::mouseClick(
        d.pageTabs->cmdPages[2], Qt::RightButton, Qt::NoModifier, d.pageTabs->cmdPages[2]->rect().center());
    settle();
    ASSERT_TRUE(d.pageTabs->clkPageMenu->isVisible());
    QTest::mouseClick(d.pageTabs->clkPageMenu, Qt::LeftButton, Qt::NoModifier,
        d.pageTabs->clkPageMenu->actionGeometry(d.pageTabs->clkAssignKeyboardShortcutPage).center());
    settle();
    frmAssignKeyboardShortcut *dialog = frmAssignKeyboardShortcut::loaded();
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_EQ(dialog->lblSequenceName->text(), "Page 2");
    QTest::keyClick(dialog, Qt::Key_F2);
    click(dialog->cmdSaveShortcut);
    // A page key is stored under PageName instead of under a page's entry, and the page's own
    // section holds the key under the page's own name.
    EXPECT_EQ(ini(keysFile(), "Key:F2", "PageName"), "Page 2");
    EXPECT_EQ(ini(keysFile(), "Page 2", "Page 2"), "Key:F2");

    // The desk is put on Page 1 first, so that ending on Page 2 can only be the work of the key.
    d.pageTabs->cmdPages_Click(1);
    settle();
    ASSERT_EQ(d.currentPage, "Page 1");
    QTest::keyClick(&d, Qt::Key_F2);
    EXPECT_EQ(d.currentPage, "Page 2");
    EXPECT_EQ(d.buttonName(1), "Spot");
}

TEST_F(ShortcutAssignmentTest, AMidiNoteLearnedInTheDialogPressesAndReleasesTheButton)
{
    writeSequence("Page 1", "Wash", 3, 200);
    frmSequenceShortcuts &d = openDesk();
    const int i = buttonIndex(d, "Wash");
    frmAssignKeyboardShortcut *dialog = assignThroughMenu(d, "Wash", d.buttonMenu->clkAssignMidiNote);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Press The MIDI Note");
    EXPECT_EQ(dialog->cmdSaveShortcut->text(), "Save MIDI Shortcut");
    EXPECT_EQ(dialog->cmdDeleteShortcut->text(), "Delete MIDI Shortcut");
    EXPECT_FALSE(dialog->lblKey->isVisible());
    EXPECT_FALSE(dialog->chkBumpLatch[0]->isVisible());

    EXPECT_EQ(d.buttonState(i), "off");
    QTest::keyClick(dialog, Qt::Key_A);
    EXPECT_EQ(dialog->lblKey->text(), "") << "in MIDI mode keys are not learned";
    EXPECT_EQ(d.buttonState(i), "off");
    play(d, 0x94, 36, 100); // Note On, MIDI channel 5
    EXPECT_EQ(dialog->lblNote->text(), "36");
    // The note was learned on channel 5 but is stored under "36,1", which is why the notes sent on
    // channel 1 below find it.
    EXPECT_EQ(dialog->lblChannel->text(), "1") << "every channel but 33 is stored as 1";
    EXPECT_EQ(d.buttonState(i), "off") << "an unbound note does nothing on the desk";
    saveWindowShot(dialog, QStringLiteral("frmAssignKeyboardShortcut-midi"));
    click(dialog->cmdSaveShortcut);
    EXPECT_FALSE(frmAssignKeyboardShortcut::loaded());
    EXPECT_EQ(ini(midiFile(), "36,1", "Page 1"), "Wash");
    EXPECT_EQ(ini(midiFile(), "36,1", "Channel"), "1");
    // The stored 1 does not make the note latch: the Note Off further down releases the button.
    EXPECT_EQ(ini(midiFile(), "36,1", "TriggerWash"), "1");
    EXPECT_EQ(ini(midiFile(), "Wash", "Page 1"), "36,1");

    play(d, 0x90, 36, 127);
    EXPECT_EQ(d.buttonState(i), "on");
    EXPECT_EQ(runUntil(3, 200), 200);
    play(d, 0x90, 36, 1);
    EXPECT_TRUE(d.shortcutCollection.contains("Wash")) << "velocity 1 neither presses nor releases";
    // This arrives as channel -15 and must still be matched to the section "36,1", or the button
    // would stay pressed.
    play(d, 0x80, 36, 0); // Note Off
    EXPECT_FALSE(d.shortcutCollection.contains("Wash"));
    EXPECT_EQ(runUntil(3, 0), 0);

    // A note bound on another page does nothing here.
    IniFile::writeString(midiFile(), "40,1", "Page 2", "Wash");
    IniFile::writeString(midiFile(), "40,1", "Channel", "1");
    EXPECT_FALSE(d.recieveMidiNote("40", "1", "127"));
    // Waiting for 200 and getting 0 means that the level never came.
    EXPECT_EQ(runUntil(3, 200), 0) << "nothing plays";
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(ShortcutAssignmentTest, GroupCommandsBoundToNotesMoveTheFadersAndReArmOnAFallingValue)
{
    writeSequence("Page 1", "Wash", 3, 200);
    frmSequenceShortcuts &d = openDesk();
    frmPageSubmasters &subs = frmPageSubmasters::instance();
    // The bindings are written after the desk has opened, so it has to find them in the file
    // without being reopened. section(',', 1) takes the part after the comma, "1" for "60,1", for
    // the Channel entry a binding needs in order to be used.
    const auto bind = [&](const QString &key, const QString &command) {
        IniFile::writeString(midiFile(), key, "Page 1", command);
        IniFile::writeString(midiFile(), key, "Channel", key.section(',', 1));
    };
    bind("60,1", "GrandMMAASSTTEERR,0");
    bind("61,1", "Sub,2");
    bind("62,1", "BumpP,2");
    bind("63,1", "Fwd,3");
    // A -1 leaves that fader unchecked in the step. By the formula below, velocity 127 gives 101 -
    // 1 = 100 and velocity 0 gives 1 - 1 = 0, so both ends of the fader are reached.
    const struct {
        const char *note;
        const char *velocity;
        bool taken;
        int grandMaster;
        int sub2;
    } steps[] {
        {"60", "127", true, 100, -1}, {"60", "0", true, 0, -1},
        {"60", "64", true, 50, -1}, // ((64 + 1) x 100 / 127 rounded) - 1
        {"61", "127", true, -1, 100}, {"61", "0", true, -1, 0},
        {"62", "127", true, -1, 100}, // a bump sets the group on the rise
        {"62", "0", false, -1, 100}, // and leaves it there on the release
        {"63", "100", true, -1, -1}, // next fires and raises the level to 100
        {"63", "102", false, -1, -1}, // not more than 3 above it
        {"63", "50", false, -1, -1}, // falling more than 3 below re-arms at 50
        {"63", "54", true, -1, -1}, // and the next rise fires again
    };
    // The steps run in order on one desk and build on each other: for note 63, 102 is within 100 +
    // 3, 50 is below 100 - 3 and becomes the new level, and 54 is above 50 + 3.
    for (const auto &s : steps) {
        SCOPED_TRACE(std::string(s.note) + " " + s.velocity);
        EXPECT_EQ(d.recieveMidiNote(s.note, "1", s.velocity), s.taken);
        if (s.grandMaster >= 0) {
            EXPECT_EQ(subs.grandMasterValue(), s.grandMaster);
        }
        if (s.sub2 >= 0) {
            EXPECT_EQ(subs.sldrGroupSubMaster[2]->Value(), s.sub2);
        }
    }
    EXPECT_TRUE(dialogs().messages().empty()) << "next on a page without groups steps nothing, quietly";
}

TEST_F(ShortcutAssignmentTest, MalformedBindingFilesLeaveKeysAndNotesUnbound)
{
    writeSequence("Page 1", "Wash", 3, 200);
    // Each section is broken in its own way: Key:F1 lacks its closing bracket, A has a page line
    // without "=", 36,1 has a button but a Channel line without a value, and F is whole except for
    // its trigger of 7.
    const QByteArray junk
        = "[Key:F1\r\n[A]\r\nPage 1\r\nTriggerWash=x\r\n=\r\n[36,1]\r\n"
          "Page 1=Wash\r\nChannel\r\n\xff\xfe\x01\r\n[F]\r\nPage 1=Wash\r\nTriggerWash=7\r\n";
    writeFile(keysFile(), junk);
    writeFile(midiFile(), junk);
    frmSequenceShortcuts &d = openDesk();
    const int i = buttonIndex(d, "Wash");
    for (int key : {Qt::Key_F1, Qt::Key_A, Qt::Key_F, Qt::Key_Space})
        QTest::keyClick(&d, Qt::Key(key));
    EXPECT_EQ(d.buttonState(i), "off") << "a trigger other than 0 and 1 does nothing";
    // Besides the half-bound 36, these are an empty note, one that is no number and one too large
    // for a 32-bit integer.
    for (const char *note : {"36", "", "x", "99999999999999"})
        EXPECT_FALSE(d.recieveMidiNote(note, "1", "127"));
    EXPECT_EQ(d.buttonState(i), "off") << "a binding without its channel entry is not used";
    EXPECT_TRUE(dialogs().messages().empty());
}

} // namespace
} // namespace quill::test
