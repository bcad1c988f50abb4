// The desk buttons' faces and inputs on the desk as the program opens it: a drawn face's
// colours at their points (state picture, binding label, "FADING OUT", timer mark), the
// wing light that follows a face, the scene list of a playing button opened by a click in
// its corner and a scene chosen from it, GO/PAUSE, bump buttons, arrow keys, the binding
// lookups, and buttons whose sequence file is missing or broken.
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskButton.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/ButtonFace.h"
#include "desk/model/DeskPages.h"
#include "desk/model/PageSettings.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/VbColour.h"
#include "platform/model/MidiOutput.h"
#include "platform/model/Twips.h"
#include "support/DeskShowFixture.h"
#include "support/FakeMidiOutput.h"
#include "support/PlaybackFixture.h"
#include "support/WindowChecks.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <array>

using namespace quill;
namespace dp = quill::deskPages;

namespace {

// Drives a real desk window through simulated clicks and keys, then reads back what a user or the
// hardware would notice: pixels of a grabbed button, the MIDI messages sent, the level on channel
// 3, and the step and trigger kind held by the playback manager. A test first writes its sequence
// files and ini entries and then opens the desk, so the window comes up with that page already in
// place. Channel 3 is the one channel the written sequences own, so its level tells which step is
// playing. The wing is off unless a test calls useWing.
class DeskFacesTest : public test::DeskShowFixture {
protected:
    // The page whose folder writeSequence fills, and the name under which the tests store bindings
    // and timers.
    const QString page = QStringLiteral("Page 1");

    void TearDown() override
    {
        // The wing flag belongs to frmTop::instance() and not to this fixture, so it is cleared by
        // hand to keep it from reaching the next test. A non-null midi_ means that useWing ran.
        if (midi_)
            frmTop::instance().QuillmoraControlWing = false;
        DeskShowFixture::TearDown();
    }
    // Steps with channel 3 at the given levels, named as given (empty: unnamed).
    void writeSequence(const QString &name, const std::vector<std::pair<QString, int>> &steps)
    {
        // The ASSERT at the end returns from this helper only. A failed write marks the test as
        // failed, but the calling test carries on.
        SequenceFile f;
        f.homePlayback = QStringLiteral("0");
        f.triggerText = QStringLiteral("0");
        f.ownedChannels = QByteArray(512, '\0');
        // Channels count from 1 and the arrays from 0, so index 2 is channel 3. Only that byte is
        // set among the owned channels, and the same index carries the level in each step.
        f.ownedChannels[2] = char(255);
        for (const auto &[sceneName, level] : steps) {
            SequenceStep st;
            st.levels = QByteArray(512, '\0');
            // A level from 0 to 255 is stored as one byte; anything above 127 may look negative as
            // a char but keeps its bits.
            st.levels[2] = char(level);
            st.sceneName = sceneName;
            f.steps.push_back(st);
        }
        // Creates missing parent folders too and succeeds when the folder is already there, so a
        // test can write several sequences in a row.
        QDir().mkpath(dp::pageFolder(show, page));
        ASSERT_TRUE(writeSequenceFile(QDir(dp::pageFolder(show, page)).filePath(name + ".QSQ"), f));
    }
    QString showFile(const char *name) const
    {
        return QDir(dp::showFolder(show)).filePath(QLatin1String(name));
    }
    void useWing()
    {
        // The raw pointer is taken before the move, because afterwards the local unique_ptr is
        // empty. Ownership goes to the installed output; midi_ only borrows it to read the
        // recorded messages.
        auto midi = std::make_unique<test::FakeMidiOutput>();
        midi_ = midi.get();
        installMidiOutput(std::move(midi));
        frmTop::instance().QuillmoraControlWing = true;
    }
    // Looks for one exact three-byte message at any place in the record, whatever came before or
    // after it. Needs useWing first, since midi_ is null until then.
    bool sent(uint8_t status, uint8_t note, uint8_t velocity) const
    {
        for (const auto &m : midi_->messages)
            if (m == std::array<uint8_t, 3> {status, note, velocity})
                return true;
        return false;
    }
    static QImage faceImage(frmSequenceShortcuts &d, int i)
    {
        // Renders the widget afresh at each call, so an image taken earlier keeps the old face for
        // comparison. The fixed pixel format gives the colour checks plain RGB values.
        return d.cmdSequence[size_t(i)]->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A pixel within tolerance of the colour inside the rectangle (pixels of the face).
    static bool hasColour(const QImage &img, const QRect &area, const QColor &c, int tolerance)
    {
        // QRect's bottom and right are the last pixels inside it, hence the <= in both loops: a
        // 13-pixel-wide area from x 58 covers 58 to 70. The area has to lie within the image.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor p = img.pixelColor(x, y);
                // The tolerance holds for each of the three channels separately. One matching
                // pixel is enough, so printed text is found without knowing the exact shape of its
                // letters.
                if (std::abs(p.red() - c.red()) <= tolerance && std::abs(p.green() - c.green()) <= tolerance
                    && std::abs(p.blue() - c.blue()) <= tolerance)
                    return true;
            }
        return false;
    }
    // The playback's window, for what the manager does not report.
    static frmPlayBackControl *playback(int pb)
    {
        return frmPlayBackManager::instance().playbackWithNumber(pb);
    }
    // Borrowed, not owned; null in tests without the wing.
    test::FakeMidiOutput *midi_ = nullptr;
};

TEST_F(DeskFacesTest, ADrawnFaceShowsItsStateItsBindingItsFadeAndItsTimerAtTheirPoints)
{
    writeSequence("Wash", {{"", 200}});
    writeSequence("Spot", {{"", 90}});
    IniFile::writeString(showFile("keyboardShortcuts.ini"), "Wash", page, "Q");
    IniFile::writeString(showFile("buttonTimers.ini"), page + ",Wash", "Active", "True");
    // The timer entry joins page and button name. This one is active for a Spot on Page 2, so the
    // Spot on Page 1 must stay without a mark.
    IniFile::writeString(showFile("buttonTimers.ini"), "Page 2,Spot", "Active", "True");
    frmSequenceShortcuts &d = openDesk();
    const int wash = buttonIndex(d, "Wash");
    const int spot = buttonIndex(d, "Spot");
    // Positions are in twips, 15 to the pixel, so 562, 900 is about pixel 37, 60: the lower middle
    // of the 75-pixel button. It is clear of the lower left corner, which opens the scene list on
    // a playing button.
    clickAt(d, wash, 562, 900);
    ASSERT_EQ(d.buttonState(wash), "on");

    // Where the face puts its marks, in pixels of the 75-pixel button.
    const QRect timerMark(58, 3, 13, 13); // 850 + 255 twips wide from the top right corner
    const QRect labelArea(28, 52, 20, 18); // "Q" at 10 points from x 512, y 775 twips
    const QRect fadingArea(10, 7, 56, 10); // "FADING OUT" from y 102 twips
    const QRect faceBody(4, 40, 8, 6); // the picture, clear of any printing
    const QColor labelBlue = fromColourNumber(0x400000);

    QImage on = faceImage(d, wash);
    test::saveWindowShot(d.cmdSequence[size_t(wash)], "frmSequenceShortcuts-face-on");
    EXPECT_TRUE(hasColour(on, faceBody, DeskButton::faceColour(frmSequenceShortcuts::Face::On), 30))
        << "the playing button shows the on picture";
    EXPECT_TRUE(hasColour(on, labelArea, labelBlue, 12)) << "the key Q in dark blue at the bottom";
    EXPECT_TRUE(hasColour(on, timerMark, Qt::white, 10)) << "the clock mark of the active timer";
    EXPECT_TRUE(hasColour(on, timerMark, Qt::black, 40)) << "its hands";
    // The same area and colour are tested again after the release. This negative check shows that
    // the grey found there comes from the printed words and not from the picture.
    EXPECT_FALSE(hasColour(on, fadingArea, QColor(64, 64, 64), 8));
    const buttonFace::Layout &l = d.cmdSequence[size_t(wash)]->faceLayout();
    // Has to stop the test when there is no label, because the next lines dereference the
    // optional.
    ASSERT_TRUE(l.label.has_value());
    EXPECT_EQ(l.label->text, "Q");
    EXPECT_EQ(l.label->size, 10);

    // A button without binding or timer of its page (the timer is another page's).
    const QImage off = faceImage(d, spot);
    EXPECT_TRUE(hasColour(off, faceBody, DeskButton::faceColour(frmSequenceShortcuts::Face::Off), 30));
    EXPECT_FALSE(hasColour(off, labelArea, labelBlue, 12));
    EXPECT_FALSE(hasColour(off, timerMark, Qt::black, 40)) << "no clock mark";

    // Released, it fades: "FADING OUT" in dark grey near the top; a later redraw without
    // fading takes it away again.
    clickAt(d, wash, 562, 900);
    const QImage fading = faceImage(d, wash);
    test::saveWindowShot(d.cmdSequence[size_t(wash)], "frmSequenceShortcuts-face-fading");
    EXPECT_TRUE(hasColour(fading, fadingArea, QColor(64, 64, 64), 8)) << "FADING OUT";
    // Redraws directly with the fading argument false, so the words can be checked as gone without
    // waiting for the fade to end.
    d.buttonFaces->drawButtonFace(wash, false, QString());
    EXPECT_FALSE(hasColour(faceImage(d, wash), fadingArea, QColor(64, 64, 64), 8));
    test::saveWindowShot(&d, "frmSequenceShortcuts-faces");
}

TEST_F(DeskFacesTest, AMidiBindingPrintsSmallAndAWingKeyPrintsItsLabel)
{
    writeSequence("Wash", {{"", 200}});
    writeSequence("Spot", {{"", 90}});
    IniFile::writeString(showFile("MIDIShortcuts.ini"), "Wash", page, "36,1");
    IniFile::writeString(showFile("MIDIShortcuts.ini"), "Spot", page, "11,1");
    frmSequenceShortcuts &d = openDesk();
    // Finds the button and reads its layout at each call, so the same lambda shows the label
    // before and after a refresh. A face without a label gives an empty text and size 0, which
    // matches none of the expected pairs.
    const auto label = [&](const char *name) {
        const auto &l = d.cmdSequence[size_t(buttonIndex(d, QLatin1String(name)))]->faceLayout().label;
        return l ? std::make_pair(l->text, l->size) : std::make_pair(QString(), 0.0);
    };
    EXPECT_EQ(label("Wash"), std::make_pair(QStringLiteral("36,1"), 7.0));
    EXPECT_EQ(label("Spot"), std::make_pair(QStringLiteral("11,1"), 7.0)) << "without the wing, the note";
    // The wing is switched on after the desk has drawn its faces, so the page must be refreshed
    // before the label can change from the note to the wing key.
    useWing();
    d.refreshCurrentPage();
    EXPECT_EQ(label("Spot"), std::make_pair(QStringLiteral("A::12"), 7.0)) << "with the wing, its key";
    // Only the printed label is translated. The lookup still returns the binding as stored, which
    // is the text the ini file holds.
    EXPECT_EQ(d.getMyKeyboardShortcut(buttonIndex(d, "Spot"), QString()), "11,1");
}

TEST_F(DeskFacesTest, TheWingKeyOfAButtonLightsWhileItPlaysAndOnlyWhileTheDeskShows)
{
    writeSequence("Wash", {{"", 200}});
    writeSequence("Spot", {{"", 90}});
    // Wash has a key as well: its wing light still follows its note.
    IniFile::writeString(showFile("keyboardShortcuts.ini"), "Wash", page, "Q");
    IniFile::writeString(showFile("MIDIShortcuts.ini"), "Wash", page, "50,1");
    IniFile::writeString(showFile("MIDIShortcuts.ini"), "Spot", page, "30,1");
    // Installed before the desk opens, so the fake output is in place when the faces are first
    // drawn.
    useWing();
    frmSequenceShortcuts &d = openDesk();
    const int wash = buttonIndex(d, "Wash");
    // Drops whatever opening the desk sent, so that a match below can only come from the click.
    midi_->messages.clear();
    clickAt(d, wash, 562, 900);
    // Status 0x91 is a note-on on MIDI channel 2. The light's number differs from the bound note:
    // binding 50,1 lights note 51.
    EXPECT_TRUE(sent(0x91, 51, 64)) << "the key above wing fader 1 lights";

    midi_->messages.clear();
    clickAt(d, buttonIndex(d, "Spot"), 562, 900);
    // Compares the note byte alone, so neither a note-on nor a note-off for 30 may appear.
    for (const auto &m : midi_->messages)
        EXPECT_NE(m[1], 30) << "note 30 has no light on the wing";

    midi_->messages.clear();
    d.refreshCurrentlyPlaying();
    EXPECT_TRUE(sent(0x91, 47, 127)) << "a running button outside any group lights the ungrouped key";
    // The group key of a running button follows its group: 52 for group 1, 57 for group 2.
    for (const auto &[group, note] : {std::pair {"1", 52}, std::pair {"2", 57}}) {
        // Sets the group straight on the running entry, without page settings. The record is then
        // cleared, so each round sees only the messages of its own refresh.
        d.shortcutCollection.item("Wash")->setMyButtonGroup(QLatin1String(group));
        midi_->messages.clear();
        d.refreshCurrentlyPlaying();
        EXPECT_TRUE(sent(0x91, uint8_t(note), 127)) << "group " << group;
    }

    // The record is cleared after the hide has settled, so messages caused by hiding do not count
    // and only the direct redraw is judged.
    d.hide();
    settle();
    midi_->messages.clear();
    d.buttonFaces->drawButtonFace(wash, false, QString());
    for (const auto &m : midi_->messages)
        EXPECT_NE(m[1], 51) << "a hidden desk sends nothing for its faces";
    d.show();
    settle();
    midi_->messages.clear();
    // The state is changed first because the redraw takes the light from it. Status 0x81 is a
    // note-off on the same channel as the note-on above.
    d.setButtonStatus(wash, "off");
    d.buttonFaces->drawButtonFace(wash, false, QString());
    EXPECT_TRUE(sent(0x81, 51, 0)) << "off, the key goes dark";
}

TEST_F(DeskFacesTest, TheSceneListOfAPlayingButtonTakesItsPlaybackToTheChosenScene)
{
    // The second and third steps are unnamed on purpose, so their captions must be made from their
    // positions: Scene 2 and Scene 3.
    writeSequence("Chase", {{"Intro", 100}, {"", 150}, {"", 220}});
    frmSequenceShortcuts &d = openDesk();
    const int i = buttonIndex(d, "Chase");
    clickAt(d, i, 562, 562);
    const int pb = d.returnPlaybackForButton("Chase");
    // Playback numbers start at 1; 0 means that no playback holds the sequence.
    ASSERT_GT(pb, 0);
    EXPECT_EQ(runUntil(3, 100), 100);
    auto &manager = frmPlayBackManager::instance();
    ASSERT_EQ(manager.returnCurrentStep(int16_t(pb)), 1);

    // The lower-left corner of the playing button opens its scene list below it.
    desk().currentPlayback = 0;
    clickAt(d, i, 200, 900);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "the scene list is open";
    // The popup must be the very menu the faces object holds, not some other menu that happens to
    // be open.
    ASSERT_EQ(menu, d.buttonFaces->cmdSceneList);
    EXPECT_EQ(d.buttonState(i), "on") << "nothing is pressed or released";
    EXPECT_EQ(desk().currentPlayback, pb);
    QStringList captions;
    QAction *checked = nullptr;
    for (QAction *a : menu->actions()) {
        captions << a->text();
        if (a->isChecked())
            checked = a;
    }
    EXPECT_EQ(captions, QStringList({"Intro", "Scene 2", "Scene 3", "GO/PAUSE"}));
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->text(), "Intro") << "the current step is checked";
    // 20 twips come to 1 whole pixel and 750 to 50, measured from the button's top left corner on
    // the screen.
    const QPoint below = d.cmdSequence[size_t(i)]->mapToGlobal(QPoint(0, 0)) + QPoint(1, 50);
    EXPECT_EQ(menu->pos(), below) << "at the button's left + 20 and top + 750 twips";
    test::saveWindowShot(menu, "frmSequenceShortcuts-scene-list");

    // Clicks at the entry's place in the menu as a user would, so closing the popup is tested
    // along with the choice. Actions count from 0 and steps from 1: entry 2 is scene 3, with level
    // 220.
    QTest::mouseClick(
        menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(menu->actions()[2]).center());
    settle();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(runUntil(3, 220), 220) << "the port gets scene 3's level";
    EXPECT_EQ(manager.returnCurrentStep(int16_t(pb)), 3);
    EXPECT_EQ(manager.returnChaseType(pb), 3) << "held there on a Play trigger (reported as 3)";
    // Gives the playback 40 ticks in which it could move on; the step must still be 3 afterwards.
    for (int t = 0; t < 40; ++t)
        tickAndRead(3);
    EXPECT_EQ(manager.returnCurrentStep(int16_t(pb)), 3);

    // Opened again, the list checks the new step; back to the first scene.
    clickAt(d, i, 200, 900);
    // Asks for the active popup again, since the earlier pointer says nothing about whether the
    // second click opened the list.
    menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions()[2]->isChecked());
    QTest::mouseClick(
        menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(menu->actions()[0]).center());
    settle();
    EXPECT_EQ(runUntil(3, 100), 100);
    EXPECT_EQ(manager.returnCurrentStep(int16_t(pb)), 1);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(DeskFacesTest, GoPauseRunsTheButtonsPlaybackAsAChaseAndTogglesItsPause)
{
    writeSequence("Chase", {{"A", 100}, {"B", 150}});
    frmSequenceShortcuts &d = openDesk();
    const int i = buttonIndex(d, "Chase");
    clickAt(d, i, 562, 562);
    const int pb = d.returnPlaybackForButton("Chase");
    ASSERT_GT(pb, 0);
    runUntil(3, 100);
    // Recorded rather than assumed, because the test is about the change and not about the state a
    // fresh playback starts in.
    const bool runningBefore = playback(pb)->getTimerStatus();
    // The first pick must turn the timer status round and the second must bring it back, while the
    // trigger kind stays 1 both times. Two rounds tell a toggle from a command that only starts or
    // only stops.
    for (int pick = 1; pick <= 2; ++pick) {
        SCOPED_TRACE(pick);
        clickAt(d, i, 200, 900);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction *go = menu->actions().back();
        ASSERT_EQ(go->text(), "GO/PAUSE");
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(go).center());
        settle();
        EXPECT_EQ(frmPlayBackManager::instance().returnChaseType(pb), 1) << "Auto Trigger";
        EXPECT_EQ(playback(pb)->getTimerStatus(), pick == 1 ? !runningBefore : runningBefore);
    }
}

TEST_F(DeskFacesTest, ABumpButtonPlaysWhileTheMouseButtonIsHeld)
{
    writeSequence("Flash", {{"", 255}});
    // Stored before the desk opens, so the button is a bump button from the start.
    PageSettings::ofPage(show, page).setBump("Flash", true);
    frmSequenceShortcuts &d = openDesk();
    const int i = buttonIndex(d, "Flash");
    DeskButton *b = d.cmdSequence[size_t(i)];
    const QPoint middle(37, 37);
    // Press and release are sent separately, so the state between them can be checked.
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, middle);
    settle();
    EXPECT_EQ(d.buttonState(i), "on") << "on at mouse-down";
    EXPECT_EQ(runUntil(3, 255), 255);
    // Calls the timer handler by hand in place of waiting for real time to pass. A moving index of
    // 0 means that no button has been lifted.
    for (int t = 0; t < 8; ++t)
        d.buttonMoves->buttonTimer_Timer();
    EXPECT_EQ(d.buttonMoves->movingButtonIndex, 0) << "holding a bump button does not lift it";
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, middle);
    settle();
    EXPECT_FALSE(d.shortcutCollection.contains("Flash")) << "released at mouse-up";
    EXPECT_EQ(runUntil(3, 0), 0);

    // A bump button already on (a key pressed it) does nothing at mouse-down and goes at
    // mouse-up.
    for (int t = 0; t < 50; ++t) {
        tickAndRead(1);
        d.checkDoneWithFadeDelay();
    }
    d.refreshPageOnly();
    ASSERT_EQ(d.buttonState(i), "off");
    // Calls the mouse-up handler alone, without a mouse-down before it, which turns the button on
    // as a key would. The position is in twips and falls on the same middle pixel, 37, as the
    // simulated mouse.
    d.buttonPress->cmdSequence_MouseUp(i, 1, 0, 562, 562);
    ASSERT_EQ(d.buttonState(i), "on");
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, middle);
    settle();
    EXPECT_TRUE(d.shortcutCollection.contains("Flash")) << "still on after the mouse-down";
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, middle);
    settle();
    EXPECT_FALSE(d.shortcutCollection.contains("Flash"));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(DeskFacesTest, ArrowKeysOnAPlayingButtonStepItsPlayback)
{
    writeSequence("Chase", {{"A", 100}, {"B", 150}, {"C", 220}});
    writeSequence("Idle", {{"", 50}});
    frmSequenceShortcuts &d = openDesk();
    const int i = buttonIndex(d, "Chase");
    clickAt(d, i, 562, 562);
    const int pb = d.returnPlaybackForButton("Chase");
    ASSERT_GT(pb, 0);
    runUntil(3, 100);
    auto &manager = frmPlayBackManager::instance();
    // Three steps with levels 100, 150 and 220 make each move visible: Right goes from 100 to 150,
    // Left back to 100, and a step too far would show as 220.
    DeskButton *b = d.cmdSequence[size_t(i)];
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Right);
    settle();
    EXPECT_EQ(runUntil(3, 150), 150);
    EXPECT_EQ(manager.returnCurrentStep(int16_t(pb)), 2);
    QTest::keyClick(b, Qt::Key_Left);
    settle();
    EXPECT_EQ(runUntil(3, 100), 100);
    EXPECT_EQ(manager.returnCurrentStep(int16_t(pb)), 1);
    // Checked on the step alone, which must stay where Left put it.
    QTest::keyClick(b, Qt::Key_Down); // no meaning
    settle();
    EXPECT_EQ(manager.returnCurrentStep(int16_t(pb)), 1);
    QTest::keyClick(b, Qt::Key_Up);
    settle();
    EXPECT_EQ(manager.returnChaseType(pb), 2) << "GO, and the trigger becomes 2";

    // A button whose sequence no playback holds does nothing.
    const int idle = buttonIndex(d, "Idle");
    // Idle has never been pressed, so it has no playback. An unchanged count shows that the arrow
    // key did not create one either.
    const int count = manager.DocumentCount;
    d.cmdSequence[size_t(idle)]->setFocus();
    QTest::keyClick(d.cmdSequence[size_t(idle)], Qt::Key_Right);
    settle();
    EXPECT_EQ(manager.DocumentCount, count);
    EXPECT_EQ(d.returnPlaybackForButton("Idle"), 0);
}

TEST_F(DeskFacesTest, BindingLookupsReadTheCurrentPagesEntries)
{
    writeSequence("Wash", {{"", 200}});
    writeSequence("Spot", {{"", 90}});
    const QString keys = showFile("keyboardShortcuts.ini");
    const QString notes = showFile("MIDIShortcuts.ini");
    IniFile::writeString(keys, "Wash", page, "Q");
    // A decoy: the lookup for the page on show must return Q and not this key.
    IniFile::writeString(keys, "Wash", "Page 2", "W");
    // The blanks around the 1 are deliberate; the latch lookup below must return it trimmed.
    IniFile::writeString(keys, "Q", "TriggerWash", " 1 ");
    // The entry without a button name serves index 0. With the two entries different, 1 for Wash
    // and 0 for the plain one, a mix-up would show.
    IniFile::writeString(keys, "Q", "Trigger", "0");
    IniFile::writeString(notes, "Spot", page, "36,1");
    IniFile::writeString(notes, "36,1", "TriggerSpot", "0");
    IniFile::writeString(keys, page, page, "P");
    frmSequenceShortcuts &d = openDesk();
    const int wash = buttonIndex(d, "Wash");
    const int spot = buttonIndex(d, "Spot");
    EXPECT_EQ(d.getMyKeyboardShortcut(wash, QString()), "Q");
    EXPECT_EQ(d.getMyKeyboardShortcut(spot, QString()), "36,1") << "no key: the MIDI binding";
    // With index 0 the second argument names what to look up, here the page itself; for a button
    // the index is enough and the name stays empty.
    EXPECT_EQ(d.getMyKeyboardShortcut(0, page), "P") << "a page's own binding by name";
    EXPECT_EQ(d.getMyKeyboardShortcut(0, "Nothing"), "");
    EXPECT_EQ(d.keyBindings->getMyKeyboardShortcutLatch("Q", wash), "1");
    EXPECT_EQ(d.keyBindings->getMyKeyboardShortcutLatch("Q", 0), "0");
    // Spot has no trigger entry under Q, and the answer is empty. The lookup does not fall back on
    // the plain entry for a button that lacks its own.
    EXPECT_EQ(d.keyBindings->getMyKeyboardShortcutLatch("Q", spot), "");
    EXPECT_EQ(d.keyBindings->getMyMIDIAssignmentLatch("36,1", spot), "0");
    EXPECT_EQ(d.keyBindings->getMyMIDIAssignmentLatch("37,1", spot), "");
    EXPECT_EQ(d.buttonFaces->returnButtonIndexForGroup(1), 0) << "a page without groups";
    // Numbers such as 11 and -1 must give 0, the answer for no button, just as group 1 does on
    // this page.
    EXPECT_EQ(d.buttonFaces->returnButtonIndexForGroup(11), 0);
    EXPECT_EQ(d.buttonFaces->returnButtonIndexForGroup(-1), 0);
}

TEST_F(DeskFacesTest, ButtonsWhoseSequenceIsMissingOrBrokenLeaveTheDeskWorking)
{
    writeSequence("Chase", {{"A", 100}, {"B", 150}});
    writeSequence("Broken", {{"", 90}});
    const QString broken = QDir(dp::pageFolder(show, page)).filePath("Broken.QSQ");
    {
        // The block ends the QFile's life, which flushes and closes it, so the desk reads the
        // finished text. Truncating removes the valid sequence written just before.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a sequence");
    }
    frmSequenceShortcuts &d = openDesk();
    const int chase = buttonIndex(d, "Chase");
    const int bad = buttonIndex(d, "Broken");
    // The answer is set up before the click, because the failed press brings up a message.
    dialogs().ok();
    clickAt(d, bad, 562, 900);
    EXPECT_EQ(d.buttonState(bad), "off");
    dialogs().clearRecord();
    // Arrows and a click in the scene-list corner of the broken button: it is off and has no
    // playback, so nothing happens but a press attempt, which is reported again.
    dialogs().ok();
    QTest::keyClick(d.cmdSequence[size_t(bad)], Qt::Key_Right);
    // The corner opens the scene list only on a playing button. On this one, which is off, the
    // same click counts as a press and fails like the first.
    clickAt(d, bad, 200, 900);
    EXPECT_EQ(d.buttonState(bad), "off");
    dialogs().clearRecord();

    // A playing button whose file goes away still offers its playback's scenes.
    clickAt(d, chase, 562, 562);
    const int pb = d.returnPlaybackForButton("Chase");
    ASSERT_GT(pb, 0);
    // Removed only after the playback has loaded it. From here the redraw, the refresh and the
    // scene list have to manage without the file.
    ASSERT_TRUE(QFile::remove(QDir(dp::pageFolder(show, page)).filePath("Chase.QSQ")));
    d.buttonFaces->drawButtonFace(chase, false, QString());
    d.refreshCurrentlyPlaying();
    clickAt(d, chase, 200, 900);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // Entry 1 is scene 2, so the level must go from 100 to 150: the choice works on the steps the
    // playback holds.
    QTest::mouseClick(
        menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(menu->actions()[1]).center());
    settle();
    EXPECT_EQ(runUntil(3, 150), 150);
    EXPECT_EQ(frmPlayBackManager::instance().returnCurrentStep(int16_t(pb)), 2);
}

} // namespace
