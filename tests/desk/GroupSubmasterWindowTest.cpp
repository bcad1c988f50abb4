// The group submaster window as the operator works it, below the button desk the top bar
// brings up: a page whose button group has three looks; the group strip's GO, next and
// previous buttons, its manual crossfader, the crossfade time typed on the keypad, the group
// submaster with its bump, the grand master and the blackout, and the MIDI menu, each
// clicked or dragged where it stands; the levels are read at the fake USB-DMX interface.
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/frmKeyPad.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskButton.h"
#include "desk/frmAssignKeyboardShortcut.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "palettes/PictureBox.h"
#include "platform/Slider.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "support/DeskShowFixture.h"
#include "support/PlaybackFixture.h"
#include "support/SliderHands.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <cmath>

using namespace quill;
namespace dp = quill::deskPages;

namespace {

class GroupSubmasterWindowTest : public test::DeskShowFixture {
protected:
    QString pageFile() const
    {
        return QDir(dp::pageFolder(show, QStringLiteral("Page 1")))
            .filePath(QStringLiteral("pageSetting.ini"));
    }
    // Page 1: group 1 "Front" holding Red, Blue and Green in a row (the desk's spacing), each a
    // look on its own channel; Spare stands outside the group. (The playbacks' crossfade by
    // name takes names of two letters or more.)
    void writePage(const QString &groupName = QStringLiteral("Front"), int groups = 1)
    {
        int channel = 3;
        for (const char *name : {"Red", "Blue", "Green", "Spare"})
            ASSERT_TRUE(
                writeOneLookSequence(show, QStringLiteral("Page 1"), QLatin1String(name), channel++, 200));
        const QString file = pageFile();
        for (int g = 1; g <= groups; ++g) {
            const QString section = QString::number(g);
            ASSERT_TRUE(IniFile::writeString(file, section, "top", QString::number(300 + (g - 1) * 2400)));
            ASSERT_TRUE(IniFile::writeString(file, section, "left", "300"));
            ASSERT_TRUE(IniFile::writeString(file, section, "width", "4000"));
            ASSERT_TRUE(IniFile::writeString(file, section, "height", "1650"));
            ASSERT_TRUE(IniFile::writeString(file, section, "color", QString::number(0x00C0FF)));
            ASSERT_TRUE(IniFile::writeString(
                file, section, "name", g == 1 ? groupName : QStringLiteral("Group %1").arg(g)));
        }
        const struct {
            const char *name;
            int top, left, group;
        } buttons[] {
            {"Red", 600, 600, 1}, {"Blue", 600, 1755, 1}, {"Green", 600, 2910, 1}, {"Spare", 6000, 9000, 0}};
        for (const auto &b : buttons) {
            // The desk stores a button's top as "x" and its left as "y".
            ASSERT_TRUE(IniFile::writeString(file, b.name, "x", QString::number(b.top)));
            ASSERT_TRUE(IniFile::writeString(file, b.name, "y", QString::number(b.left)));
            if (b.group > 0) {
                ASSERT_TRUE(IniFile::writeString(file, b.name, "group", QString::number(b.group)));
            }
        }
    }
    // A look that fades in and out over the seconds given, for the crossfader to scrub.
    void writeFadingLook(const QString &name, int channel, int level, float seconds)
    {
        SequenceFile f;
        f.homePlayback = QStringLiteral("0");
        f.triggerText = QStringLiteral("1");
        f.useSequenceFadeTime = true;
        f.ownedChannels = QByteArray(512, '\0');
        f.ownedChannels[channel - 1] = 1;
        SequenceStep st;
        st.levels = QByteArray(512, '\0');
        st.levels[channel - 1] = char(level);
        st.fadeUpTime = seconds;
        st.fadeDownTime = seconds;
        f.steps.push_back(st);
        const QString folder = dp::pageFolder(show, QStringLiteral("Page 1"));
        ASSERT_TRUE(writeSequenceFile(QDir(folder).filePath(name + QStringLiteral(".QSQ")), f));
    }
    // The top bar, and under it the desk with the group submasters below it, as Playback
    // Mode shows them.
    frmSequenceShortcuts &openDesk()
    {
        frmTop &top = frmTop::instance();
        top.show();
        settle();
        top.cmdPlaybackMode_Click();
        settle();
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        d.loadPageButtons();
        settle();
        if (d.pageTabs->cmdPages.size() > 1)
            QTest::mouseClick(d.pageTabs->cmdPages[1], Qt::LeftButton);
        settle();
        dialogs().clearRecord();
        return d;
    }
    static frmPageSubmasters &subs() { return frmPageSubmasters::instance(); }
    static void click(QWidget *w, Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString() << " is not on the screen";
        QTest::mouseClick(w, button, Qt::NoModifier, w->rect().center());
        settle();
    }
    static void dragFader(Slider *fader, int value, bool release = true, bool press = true)
    {
        ASSERT_TRUE(fader->isVisible()) << fader->objectName().toStdString() << " is not on the screen";
        test::dragSliderTo(fader, value, release, press);
        settle();
    }
    static void expectInside(const QWidget *w, const QWidget *window)
    {
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        EXPECT_TRUE(window->rect().contains(r))
            << w->objectName().toStdString() << " stands outside its window";
    }
};

TEST_F(GroupSubmasterWindowTest, TheStripsStandBelowTheDeskSideBySideAndEveryControlIsOnTheScreen)
{
    writePage(QStringLiteral("Front"), 2);
    frmSequenceShortcuts &d = openDesk();
    frmPageSubmasters &w = subs();
    ASSERT_EQ(d.groupsPane->pageGroupCount, 2);
    ASSERT_EQ(w.pageSubmasterCount, 2);
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Group Submaster"));
    EXPECT_TRUE(test::frameOf(&w)->frameGeometry().intersected(test::frameOf(&d)->frameGeometry()).isEmpty())
        << "the submasters do not cover the desk";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(screen.contains(QRect(w.mapToGlobal(QPoint(0, 0)), w.size())));
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        for (QWidget *c : std::initializer_list<QWidget *> {w.sldrGroupSubMaster[i], w.cmdGo[i],
                 w.CmdPreviousSequence[i], w.cmdNextSequence[i], w.pctGroupName[i], w.txtSequence[i],
                 w.crossFader[i], w.txtCurrentSequence[i]}) {
            EXPECT_TRUE(c->isVisible()) << c->objectName().toStdString();
            expectInside(c, &w);
        }
        // Within the strip nothing lies over anything else.
        const std::vector<QWidget *> parts {w.sldrGroupSubMaster[i], w.cmdGo[i], w.CmdPreviousSequence[i],
            w.cmdNextSequence[i], w.pctGroupName[i], w.txtSequence[i], w.crossFader[i],
            w.txtCurrentSequence[i]};
        for (size_t a = 0; a < parts.size(); ++a)
            for (size_t b = a + 1; b < parts.size(); ++b)
                EXPECT_FALSE(parts[a]->geometry().intersects(parts[b]->geometry()))
                    << parts[a]->objectName().toStdString() << " and "
                    << parts[b]->objectName().toStdString();
    }
    EXPECT_GT(w.sldrGroupSubMaster[2]->x(), w.crossFader[1]->x() + w.crossFader[1]->width())
        << "strip 2 stands right of strip 1";
    EXPECT_LT(w.cmdGo[2]->x(), w.sldrGroupSubMaster[2]->x()) << "GO starts a little left of its fader";
    EXPECT_EQ(w.cmdNextSequence[2]->x(), w.CmdPreviousSequence[2]->x() + w.CmdPreviousSequence[2]->width());
    EXPECT_FALSE(w.cmdGo[3]->isVisible()) << "no third group on this page";
    for (QWidget *c : std::initializer_list<QWidget *> {w.sldrGrandMaster, w.cmdBlackOut}) {
        EXPECT_TRUE(c->isVisible());
        expectInside(c, &w);
    }
    EXPECT_EQ(w.txtSequence[1]->text(), "Red") << "the group's first button is its cue";
    EXPECT_EQ(w.txtCurrentSequence[1]->text(), "Current\r\n");
    EXPECT_EQ(w.groupName(1), "Front");
    test::saveWindowShot(&w, QStringLiteral("frmPageSubmasters-two-groups"));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(GroupSubmasterWindowTest, TenGroupsCloseUpSoThatEveryStripStaysInTheWindow)
{
    writePage(QStringLiteral("Front"), 10);
    openDesk();
    frmPageSubmasters &w = subs();
    ASSERT_EQ(w.pageSubmasterCount, 10);
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        expectInside(w.txtCurrentSequence[i], &w);
        expectInside(w.crossFader[i], &w);
        if (i > 1) {
            EXPECT_GT(w.sldrGroupSubMaster[i]->x(), w.crossFader[i - 1]->x() + w.crossFader[i - 1]->width());
        }
    }
    test::saveWindowShot(&w, QStringLiteral("frmPageSubmasters-ten-groups"));
}

TEST_F(GroupSubmasterWindowTest, GoPlaysTheCueAndTheNextGoStepsOnToTheFollowingButton)
{
    writePage();
    frmSequenceShortcuts &d = openDesk();
    frmPageSubmasters &w = subs();
    ASSERT_EQ(w.txtSequence[1]->text(), "Red");
    click(w.cmdGo[1]);
    EXPECT_EQ(runUntil(3, 200), 200) << "A plays";
    EXPECT_EQ(w.txtCurrentSequence[1]->text(), "Red");
    int red = 0;
    for (int i = 1; i <= d.currentPageButtonCount; ++i)
        if (d.buttonName(i) == "Red")
            red = i;
    ASSERT_GT(red, 0);
    EXPECT_EQ(d.buttonState(red), "on");
    // The current and the next are the same now: GO steps the cue list first.
    click(w.cmdGo[1]);
    EXPECT_EQ(w.txtSequence[1]->text(), "Blue");
    EXPECT_EQ(w.txtCurrentSequence[1]->text(), "Blue");
    EXPECT_EQ(runUntil(4, 200), 200) << "B plays";
    EXPECT_EQ(runUntil(3, 0), 0) << "and A, of the same group, goes";
    EXPECT_EQ(w.crossFaderTag[1], "Red") << "the crossfader knows what went out";
    // Next and previous step the cue without playing it.
    click(w.cmdNextSequence[1]);
    EXPECT_EQ(w.txtSequence[1]->text(), "Green");
    click(w.CmdPreviousSequence[1]);
    EXPECT_EQ(w.txtSequence[1]->text(), "Blue");
    click(w.CmdPreviousSequence[1]);
    EXPECT_EQ(w.txtSequence[1]->text(), "Red");
    EXPECT_EQ(runUntil(4, 200), 200) << "stepping plays nothing";
    // The pause holds the current sequence.
    w.pressPause(1);
    EXPECT_EQ(runUntil(4, 200), 200);
    w.pressPause(1);
    test::saveWindowShot(&w, QStringLiteral("frmPageSubmasters-go"));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(GroupSubmasterWindowTest, TheCrossfaderTakesTheNextLookInUnderTheHand)
{
    writePage();
    writeFadingLook(QStringLiteral("Red"), 3, 200, 2);
    writeFadingLook(QStringLiteral("Blue"), 4, 200, 2);
    openDesk();
    frmPageSubmasters &w = subs();
    click(w.cmdGo[1]);
    ASSERT_EQ(runUntil(3, 200), 200);
    click(w.cmdNextSequence[1]);
    ASSERT_EQ(w.txtSequence[1]->text(), "Blue");
    // Grabbed, B comes in and A goes out as the fader rises.
    dragFader(w.crossFader[1], 50, false);
    EXPECT_TRUE(w.crossFaderHeld);
    EXPECT_EQ(w.crossFaderTag[1], "Red");
    for (int t = 0; t < 10; ++t)
        tickAndRead(8);
    const std::vector<int> half = tickAndRead(8);
    ASSERT_EQ(half.size(), 8u);
    EXPECT_NEAR(half[3], 100, 6) << "B half in";
    EXPECT_NEAR(half[2], 100, 6) << "A half out";
    dragFader(w.crossFader[1], 100, false, false);
    EXPECT_TRUE(w.crossFaderHeld) << "the top does not end the crossfade";
    test::releaseSlider(w.crossFader[1]);
    EXPECT_FALSE(w.crossFaderHeld);
    EXPECT_EQ(w.crossFader[1]->value(), 0) << "the fader drops back";
    EXPECT_EQ(w.txtCurrentSequence[1]->text(), "Blue");
    EXPECT_EQ(runUntil(4, 200), 200);
    EXPECT_EQ(runUntil(3, 0), 0);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(GroupSubmasterWindowTest, TheCrossfadeTimeIsTypedOnTheKeypadAndAGroupNameMayHoldACommma)
{
    writePage(QStringLiteral("Front, left"));
    openDesk();
    frmPageSubmasters &w = subs();
    click(w.pctGroupName[1]);
    frmKeyPad &pad = frmKeyPad::instance();
    ASSERT_TRUE(pad.isVisible()) << "a click on the name strip opens the keypad";
    click(pad.cmdButton[1]); // 2
    click(pad.cmdButton[10]); // .
    click(pad.cmdButton[4]); // 5
    click(pad.cmdEnter);
    EXPECT_FLOAT_EQ(w.crossFadeTime(1), 2.5f);
    EXPECT_EQ(w.crossFadeTimeText(1), "02.50");
    EXPECT_EQ(w.groupName(1), "Front, left") << "the comma in the name moves nothing";
    w.updateCrossFadeTime(1, 12.25f);
    EXPECT_EQ(w.crossFadeTimeText(1), "12.25");
    // GO with a crossfade time hands it to the playback that takes the cue.
    click(w.cmdGo[1]);
    EXPECT_EQ(runUntil(3, 200), 200);
    test::saveWindowShot(&w, QStringLiteral("frmPageSubmasters-crossfade-time"));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(GroupSubmasterWindowTest, TheGroupSubmasterItsBumpTheGrandMasterAndTheBlackoutReachThePort)
{
    writePage();
    frmSequenceShortcuts &d = openDesk();
    frmPageSubmasters &w = subs();
    click(w.cmdGo[1]);
    ASSERT_EQ(runUntil(3, 200), 200);
    // A pixel of the fader may be more than one step: the test follows where the hand stopped.
    dragFader(w.sldrGroupSubMaster[1], 50);
    const int level = w.sldrGroupSubMaster[1]->value();
    ASSERT_NEAR(level, 50, 2);
    EXPECT_EQ(d.groupsPane->sldrDimmer[1]->Value(), level) << "the desk's group dimmer follows";
    EXPECT_EQ(runUntil(3, 2 * level), 2 * level);
    EXPECT_EQ(IniFile::readString(pageFile(), "1", "SubMaster", ""), QString::number(level));
    const int grey = int(std::nearbyint(level * 2.5));
    EXPECT_EQ(w.sldrGroupSubMaster[1]->palette().color(QPalette::Window), QColor(grey, grey, grey));
    // The current-sequence box is the bump: full while held.
    QTest::mousePress(
        w.txtCurrentSequence[1], Qt::LeftButton, Qt::NoModifier, w.txtCurrentSequence[1]->rect().center());
    EXPECT_EQ(w.sldrGroupSubMaster[1]->Value(), 100);
    EXPECT_EQ(runUntil(3, 200), 200);
    QTest::mouseRelease(
        w.txtCurrentSequence[1], Qt::LeftButton, Qt::NoModifier, w.txtCurrentSequence[1]->rect().center());
    EXPECT_EQ(w.sldrGroupSubMaster[1]->Value(), level);
    EXPECT_EQ(runUntil(3, 2 * level), 2 * level);
    // The grand master scales everything.
    dragFader(w.sldrGrandMaster, 50);
    const int grand = w.sldrGrandMaster->value();
    ASSERT_NEAR(grand, 50, 2);
    const int scaled = 2 * level * grand / 100;
    EXPECT_NEAR(runUntil(3, scaled), scaled, 1);
    dragFader(w.sldrGrandMaster, 100);
    EXPECT_EQ(runUntil(3, 2 * level), 2 * level);
    // Blackout: the desk's one grand blackout, shown here and on the top bar; a second click
    // ends it.
    click(w.cmdBlackOut);
    EXPECT_TRUE(Main::instance().returnGrandBlackoutState());
    EXPECT_EQ(w.cmdBlackOut->themeColor(), 0);
    EXPECT_TRUE(frmTop::instance().blackOutShown());
    click(w.cmdBlackOut);
    EXPECT_FALSE(Main::instance().returnGrandBlackoutState());
    EXPECT_EQ(w.cmdBlackOut->themeColor(), 0xFFFFFF);
    EXPECT_FALSE(frmTop::instance().blackOutShown());
    // The top bar's blackout button shows here too.
    frmTop::instance().cmdBlackOut_Click();
    EXPECT_EQ(w.cmdBlackOut->themeColor(), 0);
    frmTop::instance().cmdBlackOut_Click();
    EXPECT_EQ(w.cmdBlackOut->themeColor(), 0xFFFFFF);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(GroupSubmasterWindowTest, AButtonReleasedWhileThePageReloadsIsDimmedWithItsGroupWhenPressedAgain)
{
    writePage();
    writeFadingLook(QStringLiteral("Red"), 3, 200, 1);
    frmSequenceShortcuts &d = openDesk();
    const int red = buttonIndex(d, QStringLiteral("Red"));
    clickAt(d, red, 562, 562);
    ASSERT_EQ(runUntil(3, 200), 200);
    // Released, and the page shown again while it still fades out: the fading button is
    // registered once more, and its fade then ends.
    clickAt(d, red, 562, 562);
    QTest::mouseClick(d.pageTabs->cmdPages[1], Qt::LeftButton);
    settle();
    ASSERT_EQ(runUntil(3, 0), 0);
    ASSERT_EQ(d.buttonState(red), "off");
    // Pressed again, it is a button of Front like any other.
    clickAt(d, red, 562, 562);
    ASSERT_EQ(runUntil(3, 200), 200);
    dragFader(subs().sldrGroupSubMaster[1], 50);
    const int level = subs().sldrGroupSubMaster[1]->value();
    ASSERT_NEAR(level, 50, 2);
    EXPECT_EQ(d.groupsPane->sldrDimmer[1]->Value(), level);
    EXPECT_EQ(runUntil(3, 2 * level), 2 * level) << "Front's level reaches Red's new playback";
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(GroupSubmasterWindowTest, MidiBindingsToStripsOutsideTheTenTouchNoStrip)
{
    writePage();
    frmSequenceShortcuts &d = openDesk();
    frmPageSubmasters &w = subs();
    click(w.cmdGo[1]);
    ASSERT_EQ(runUntil(3, 200), 200);
    // A bindings file written by hand, or by another version, may name any strip.
    const QString midi = dp::midiShortcutsFile(show);
    int note = 40;
    for (const char *command : {"GO,0", "GO,11", "GO,-1", "GO,99999999999", "Fwd,11", "Bwd,0", "Sub,11",
             "Sub,0", "BumpP,12", "BumpP,-3", "GO,x", "Sub,", "Fwd,1e9"}) {
        SCOPED_TRACE(command);
        const QString key = QStringLiteral("%1,1").arg(note);
        ASSERT_TRUE(IniFile::writeString(midi, key, "Page 1", QLatin1String(command)));
        ASSERT_TRUE(IniFile::writeString(midi, key, "Channel", "1"));
        d.recieveMidiNote(QString::number(note), QStringLiteral("1"), QStringLiteral("127"));
        d.recieveMidiNote(QString::number(note), QStringLiteral("1"), QStringLiteral("0"));
        ++note;
        EXPECT_EQ(w.sldrGroupSubMaster[1]->Value(), 100);
        EXPECT_EQ(w.txtCurrentSequence[1]->text(), "Red");
        EXPECT_EQ(w.txtSequence[1]->text(), "Red");
    }
    EXPECT_EQ(runUntil(3, 200), 200);
    EXPECT_EQ(runUntil(4, 0), 0);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(GroupSubmasterWindowTest, ARightClickOpensTheMidiMenuForTheControl)
{
    writePage();
    openDesk();
    frmPageSubmasters &w = subs();
    const struct {
        QWidget *control;
        const char *command;
    } cases[] {{w.cmdGo[1], "GO,1"}, {w.cmdNextSequence[1], "Fwd,1"}, {w.CmdPreviousSequence[1], "Bwd,1"},
        {w.sldrGroupSubMaster[1], "Sub,1"}, {w.sldrGrandMaster, "GrandMMAASSTTEERR,0"},
        {w.cmdBlackOut, "BlackOOUUTT,0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        QTest::mousePress(c.control, Qt::RightButton, Qt::NoModifier, c.control->rect().center());
        QTest::mouseRelease(c.control, Qt::RightButton, Qt::NoModifier, c.control->rect().center());
        settle();
        EXPECT_EQ(w.midiAssignTarget, c.command);
        ASSERT_TRUE(w.clkMenu->isVisible());
        EXPECT_EQ(w.clkMenu->actions().value(0)->text(), "Assign/Delete Midi Note");
        w.clkMenu->close();
        settle();
    }
    // A right press on the bump box bumps too, until the menu closes.
    w.sldrGroupSubMaster[1]->setValueTo(40);
    QTest::mousePress(
        w.txtCurrentSequence[1], Qt::RightButton, Qt::NoModifier, w.txtCurrentSequence[1]->rect().center());
    settle();
    EXPECT_EQ(w.sldrGroupSubMaster[1]->Value(), 100);
    ASSERT_TRUE(w.clkMenu->isVisible());
    w.clkMenu->close();
    settle();
    EXPECT_EQ(w.sldrGroupSubMaster[1]->Value(), 40);
    // Choosing the item opens the MIDI assignment for the GO.
    QTest::mousePress(w.cmdGo[1], Qt::RightButton, Qt::NoModifier, w.cmdGo[1]->rect().center());
    settle();
    ASSERT_TRUE(w.clkMenu->isVisible());
    QTest::mouseClick(
        w.clkMenu, Qt::LeftButton, Qt::NoModifier, w.clkMenu->actionGeometry(w.clkAssignMidiNote).center());
    settle();
    frmAssignKeyboardShortcut *dialog = frmAssignKeyboardShortcut::loaded();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->myShortcutName, "GO,1");
    EXPECT_EQ(dialog->myMode, "midi");
    EXPECT_EQ(w.midiAssignPage, "Page 1");
    dialog->close();
}

} // namespace
