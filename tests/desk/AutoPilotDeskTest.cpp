// The auto-pilot on the desk: a click on a saved auto-pilot button starts its list, the
// steps click the listed sequence buttons in order on the manual clock and on beats (the
// desk's pressed buttons and the USB-DMX interface show it), a second click stops it and a
// stopped list clicks nothing; a failing step says so once on the status line, and the
// restore starts a recorded auto-pilot without switching a running one off.
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskAutoPilotPane.h"
#include "desk/DeskButton.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "desk/model/SequenceListFile.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/VbColour.h"
#include "platform/model/Twips.h"
#include "support/DeskShowFixture.h"
#include "support/PlaybackFixture.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>

using namespace quill;
namespace dp = quill::deskPages;

namespace {

struct Step {
    const char *name;
    bool release;
    bool timed; // minutes, else beats
    float length;
};

class AutoPilotDeskTest : public test::DeskShowFixture {
protected:
    const QString page = QStringLiteral("Page 1");

    void SetUp() override
    {
        DeskShowFixture::SetUp();
        writeSequence("Wash", 3, 200);
        writeSequence("Beam", 4, 150);
    }
    QString folder() const { return dp::pageFolder(show, page); }
    void writeSequence(const QString &name, int channel, int level)
    {
        ASSERT_TRUE(test::writeLookSequence(show, page, name, channel, level));
    }
    // An auto-pilot button as the Auto Pilot wizard saves it.
    void writeAutoPilot(const QString &name, std::initializer_list<Step> steps)
    {
        std::vector<seqlist::SequenceListRecord> records;
        for (const Step &s : steps) {
            seqlist::SequenceListRecord r;
            r.name = QString::fromLatin1(s.name);
            r.page = page;
            r.releaseActive = s.release;
            r.timeBool = s.timed;
            r.theTime = s.timed ? s.length : 0;
            r.beatBool = !s.timed;
            r.theBeat = s.timed ? 0 : s.length;
            records.push_back(r);
        }
        QFile f(QDir(folder()).filePath(name + ".QTO"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(seqlist::encodeSequenceList(records));
    }
    frmSequenceShortcuts &openDesk()
    {
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        d.setGeometry(0, 0, 1400, 700);
        d.show();
        settle();
        return d;
    }
    void click(frmSequenceShortcuts &d, const QString &name)
    {
        DeskButton *b = d.cmdSequence[size_t(buttonIndex(d, name))];
        ASSERT_TRUE(b->isVisible()) << name.toStdString() << " is not on the screen";
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier,
            QPoint(twips::toPixelsRounded(562), twips::toPixelsRounded(200)));
        settle();
    }
    QString state(const frmSequenceShortcuts &d, const QString &name) const
    {
        return d.buttonState(buttonIndex(d, name));
    }
    // The desk's pressed buttons: what a press registered and a release has not let go.
    bool pressed(const frmSequenceShortcuts &d, const QString &name) const
    {
        const QString file = show + '\\' + page + '\\' + name + ".QSQ";
        for (const frmSequenceShortcuts::PressedButton &b : d.pressedButtons)
            if (b.sequenceFile == file)
                return b.playback > 0;
        return false;
    }
    QString recorded(const QString &button) const
    {
        return IniFile::readString(
            QDir(dp::showFolder(show)).filePath("shortcutsStatus.ini"), button, page, QString());
    }
    // Output ticks until the channel of the USB interface shows the level (or a bound).
    // Ticks until the released buttons' fades are through and their faces are off.
    void finishFades(frmSequenceShortcuts &d)
    {
        for (int t = 0; t < 100; ++t) {
            tickAndRead(1);
            d.checkDoneWithFadeDelay();
        }
        d.refreshPageOnly();
    }
    // The check timer's tick after the clock has moved on.
    void tickLapse(frmSequenceShortcuts &d, int64_t ms)
    {
        clock().advanceMs(ms);
        d.frmAutoPilot->tmrLapse_Timer();
        settle();
    }
};

TEST_F(AutoPilotDeskTest, AClickStartsTheListItsStepsPressTheButtonsInOrderAndASecondClickStopsIt)
{
    writeAutoPilot("Show", {{"Wash", true, true, 1}, {"Beam", true, true, 1}});
    frmSequenceShortcuts &d = openDesk();
    ASSERT_EQ(state(d, "Show"), "auto off");

    click(d, "Show");
    EXPECT_EQ(state(d, "Show"), "auto on");
    EXPECT_EQ(d.cmdSequence[size_t(buttonIndex(d, "Show"))]->face(), frmSequenceShortcuts::Face::AutoOn);
    EXPECT_EQ(recorded("Show"), "auto on");
    EXPECT_EQ(d.frmAutoPilot->autoPilotButtonName, "Show");
    EXPECT_EQ(d.frmAutoPilot->cmdStart->text(), "Stop");
    EXPECT_TRUE(d.frmAutoPilot->tmrLapse->isActive());
    EXPECT_EQ(d.frmAutoPilot->tmrLapse->interval(), 250);
    ASSERT_EQ(d.frmAutoPilot->lstSequences->count(), 2);
    EXPECT_EQ(d.frmAutoPilot->lstSequences->item(0)->text(), "Wash  Release: True");
    EXPECT_EQ(d.frmAutoPilot->lstSequences->currentRow(), 0);
    EXPECT_TRUE(d.frmAutoPilot->autoPilot.timeChosen()) << "the item's minutes chose the unit";
    EXPECT_EQ(state(d, "Wash"), "on") << "the first step is clicked at once";
    EXPECT_TRUE(pressed(d, "Wash"));
    EXPECT_EQ(runUntil(3, 200), 200);
    test::saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-autopilot"));

    tickLapse(d, 59000);
    EXPECT_FALSE(pressed(d, "Beam")) << "a minute has not passed yet";
    tickLapse(d, 1000);
    EXPECT_TRUE(pressed(d, "Beam")) << "a minute after the first step the second is clicked";
    EXPECT_FALSE(pressed(d, "Wash")) << "in the release zone: the page's other buttons go";
    EXPECT_EQ(d.frmAutoPilot->lstSequences->currentRow(), 1);
    EXPECT_EQ(runUntil(4, 150), 150);
    EXPECT_EQ(runUntil(3, 0), 0);
    finishFades(d);
    EXPECT_EQ(state(d, "Wash"), "off");

    tickLapse(d, 60000);
    EXPECT_TRUE(pressed(d, "Wash")) << "after the last item the list starts again";
    EXPECT_FALSE(pressed(d, "Beam"));
    EXPECT_EQ(runUntil(3, 200), 200);
    EXPECT_EQ(runUntil(4, 0), 0);
    finishFades(d);
    EXPECT_EQ(state(d, "Beam"), "off");
    EXPECT_FALSE(pressed(d, "Beam"));

    click(d, "Show");
    EXPECT_EQ(state(d, "Show"), "auto off");
    EXPECT_EQ(d.cmdSequence[size_t(buttonIndex(d, "Show"))]->face(), frmSequenceShortcuts::Face::AutoOff);
    EXPECT_EQ(recorded("Show"), "auto off");
    EXPECT_TRUE(d.frmAutoPilot->autoPilotButtonName.isEmpty());
    EXPECT_EQ(d.frmAutoPilot->cmdStart->text(), "Start");
    EXPECT_FALSE(d.frmAutoPilot->tmrLapse->isActive());
    EXPECT_EQ(d.frmAutoPilot->lstSequences->count(), 0);

    // A stopped list clicks nothing, whatever calls the check.
    tickLapse(d, 600000);
    EXPECT_TRUE(pressed(d, "Wash"));
    EXPECT_FALSE(pressed(d, "Beam"));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(AutoPilotDeskTest, BeatsStepTheListAndAStackedStepKeepsWhatPlays)
{
    writeAutoPilot("Groove", {{"Wash", true, false, 4}, {"Beam", false, false, 4}});
    frmSequenceShortcuts &d = openDesk();
    click(d, "Groove");
    ASSERT_TRUE(pressed(d, "Wash"));
    EXPECT_TRUE(d.frmAutoPilot->autoPilot.beatsChosen());

    for (int b = 0; b < 4; ++b)
        d.recieveBeat();
    EXPECT_EQ(d.frmAutoPilot->cmdBeats->text(), "Beats:4");
    EXPECT_FALSE(pressed(d, "Beam")) << "the fourth beat itself does not step";
    d.recieveBeat();
    EXPECT_TRUE(pressed(d, "Beam")) << "the fifth beat does, at once";
    EXPECT_TRUE(pressed(d, "Wash")) << "stacked: Wash plays on";
    EXPECT_EQ(d.frmAutoPilot->cmdBeats->text(), "Beats:0");
    EXPECT_EQ(d.frmAutoPilot->tmrLapse->interval(), 1000) << "the check timer keeps a one-second period";
    EXPECT_EQ(runUntil(4, 150), 150);
    EXPECT_EQ(tickAndRead(3).back(), 200);

    // At the check once the count has reached the box: Wash again. It is on, so the click
    // lets it go and leaves Beam playing.
    for (int b = 0; b < 4; ++b)
        d.recieveBeat();
    tickLapse(d, 1000);
    EXPECT_FALSE(pressed(d, "Wash")) << "Wash was on: the click toggles it off";
    EXPECT_TRUE(pressed(d, "Beam"));

    // Beats keep counting with the auto-pilot stopped, and step nothing.
    click(d, "Groove");
    for (int b = 0; b < 40; ++b)
        d.recieveBeat();
    EXPECT_EQ(d.frmAutoPilot->cmdBeats->text(), "Beats:40");
    EXPECT_FALSE(pressed(d, "Wash"));
    EXPECT_TRUE(pressed(d, "Beam"));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(AutoPilotDeskTest, AStepThatFailsSaysSoOnceOnTheStatusLineAndOpensNoBox)
{
    writeAutoPilot("Show", {{"Wash", true, true, 1}, {"Beam", true, true, 1}});
    frmSequenceShortcuts &d = openDesk();
    click(d, "Show");
    ASSERT_TRUE(pressed(d, "Wash"));
    // The sequence goes while the page is shown: the step finds its button, not its file.
    ASSERT_TRUE(QFile::remove(QDir(folder()).filePath("Beam.QSQ")));

    tickLapse(d, 60000);
    EXPECT_TRUE(dialogs().messages().empty()) << "no box waits for an operator who is not there";
    const QString said = frmPlayBackManager::instance().windowTitle();
    EXPECT_TRUE(said.contains("Beam")) << said.toStdString();
    EXPECT_FALSE(pressed(d, "Beam"));

    // Two minutes later the list is at Beam again: the same failure is not said again.
    frmPlayBackManager::instance().setStatusCaption(QStringLiteral("Playing"));
    tickLapse(d, 60000); // Wash
    tickLapse(d, 60000); // Beam
    EXPECT_EQ(frmPlayBackManager::instance().windowTitle(), "Playing");
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_EQ(d.frmAutoPilot->autoPilotButtonName, "Show") << "the auto-pilot runs on";
}

TEST_F(AutoPilotDeskTest, TheRestoreStartsARecordedAutoPilotAndLeavesARunningOneOn)
{
    writeAutoPilot("Show", {{"Wash", true, true, 1}, {"Beam", true, true, 1}});
    IniFile::writeString(QDir(dp::showFolder(show)).filePath("shortcutsStatus.ini"), "Show", page, "auto on");
    frmSequenceShortcuts &d = openDesk();
    d.startUpSequencesFromIniFile();
    EXPECT_EQ(state(d, "Show"), "auto on");
    EXPECT_EQ(d.frmAutoPilot->autoPilotButtonName, "Show");
    EXPECT_TRUE(pressed(d, "Wash"));

    // The walk again, as when the web remote is switched on: a second click would stop it.
    d.startUpSequencesFromIniFile();
    EXPECT_EQ(state(d, "Show"), "auto on");
    EXPECT_EQ(d.frmAutoPilot->autoPilotButtonName, "Show");
    EXPECT_TRUE(d.frmAutoPilot->tmrLapse->isActive());

    // A page release stops it too, and the status file follows.
    d.releaseAllAndCreateNew(true);
    EXPECT_EQ(state(d, "Show"), "auto off");
    EXPECT_TRUE(d.frmAutoPilot->autoPilotButtonName.isEmpty());
    EXPECT_FALSE(d.frmAutoPilot->tmrLapse->isActive());
    EXPECT_EQ(recorded("Show"), "auto off");
    // With none running, stopping changes nothing.
    d.frmAutoPilot->stopAutoPilot();
    EXPECT_EQ(d.frmAutoPilot->cmdStart->text(), "Start");
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(AutoPilotDeskTest, AnotherAutoPilotButtonTakesOverFromTheRunningOne)
{
    writeAutoPilot("First", {{"Wash", true, true, 1}});
    writeAutoPilot("Second", {{"Beam", true, true, 1}});
    frmSequenceShortcuts &d = openDesk();
    click(d, "First");
    ASSERT_EQ(state(d, "First"), "auto on");
    click(d, "Second");
    EXPECT_EQ(state(d, "First"), "auto off");
    EXPECT_EQ(recorded("First"), "auto off");
    EXPECT_EQ(state(d, "Second"), "auto on");
    EXPECT_EQ(d.frmAutoPilot->autoPilotButtonName, "Second");
    EXPECT_TRUE(pressed(d, "Beam"));
    EXPECT_TRUE(d.frmAutoPilot->tmrLapse->isActive());
}

TEST_F(AutoPilotDeskTest, TheNewButtonAreaFlashesOnTheCheckTimerWithoutStoppingARunningList)
{
    writeAutoPilot("Show", {{"Wash", true, true, 1}, {"Beam", true, true, 1}});
    frmSequenceShortcuts &d = openDesk();
    d.flashButton = true;
    d.frmAutoPilot->updateLapseTimer();
    EXPECT_TRUE(d.frmAutoPilot->tmrLapse->isActive());
    tickLapse(d, 250);
    const int32_t first = backColor(d.deskLayout->lblNewButton);
    tickLapse(d, 250);
    const int32_t second = backColor(d.deskLayout->lblNewButton);
    EXPECT_EQ(std::min(first, second), 0x00FFFF) << "yellow";
    EXPECT_EQ(std::max(first, second), 0x404040) << "and dark grey, in turn";
    EXPECT_FALSE(pressed(d, "Wash")) << "no auto-pilot runs: the ticks click nothing";

    click(d, "Show");
    d.flashButton = false;
    d.frmAutoPilot->updateLapseTimer();
    EXPECT_TRUE(d.frmAutoPilot->tmrLapse->isActive()) << "the flashing ends, the running list goes on";
    tickLapse(d, 60000);
    EXPECT_TRUE(pressed(d, "Beam"));
}

} // namespace
