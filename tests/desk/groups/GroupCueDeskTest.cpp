// A button group played as a cue list on the desk: next and previous move the group's cue
// frame, GO presses the highlighted button or steps its running sequence and the levels
// reach the USB-DMX interface, the group dimmer dragged with the mouse sets the playbacks
// of the group's pressed buttons on the page shown (a multi button's members follow the
// multi button's group), the fade-out bar on a releasing button, the lookups by name.
#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskButton.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/ColourNumber.h"
#include "platform/model/Twips.h"
#include "support/DeskShowFixture.h"
#include "support/PlaybackFixture.h"
#include "support/SliderHands.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>

using namespace quill;
namespace dp = quill::deskPages;

namespace {

constexpr int kStep = 1125 + 30; // the desk's standard spacing
constexpr int kTop = 1740;
constexpr int kLeft = 1160;

class GroupCueDeskTest : public test::DeskShowFixture {
protected:
    void SetUp() override
    {
        DeskShowFixture::SetUp();
        patchChannels(1, 12);
    }

    QString settingsFile(const QString &page) const
    {
        return QDir(dp::pageFolder(show, page)).filePath(QStringLiteral("pageSetting.ini"));
    }
    QString stored(const QString &page, const QString &section, const QString &key) const
    {
        return IniFile::readString(settingsFile(page), section, key, QStringLiteral("<none>")).trimmed();
    }
    // A sequence of one step per level on one channel, each step held (it waits for GO in
    // all but name: its follow time is the desk's longest).
    void writeSteps(const QString &page, const QString &name, int channel, std::initializer_list<int> levels,
        float fadeDown = 0)
    {
        SequenceFile f;
        f.homePlayback = QStringLiteral("0");
        f.triggerText = QStringLiteral("1");
        f.ownedChannels = QByteArray(512, '\0');
        f.ownedChannels[channel - 1] = 1;
        // A release fades out over the sequence's fade-from-current fade-down time.
        f.fadeFromCurrentScene = fadeDown > 0;
        f.fadeFromCurrentFadeDownText = QString::number(double(fadeDown));
        for (int level : levels) {
            SequenceStep st;
            st.levels = QByteArray(512, '\0');
            st.levels[channel - 1] = char(level);
            st.followTime = 1000;
            f.steps.push_back(st);
        }
        const QString folder = dp::pageFolder(show, page);
        QDir().mkpath(folder);
        QString error;
        ASSERT_TRUE(writeSequenceFile(QDir(folder).filePath(name + QStringLiteral(".QSQ")), f, &error))
            << error.toStdString();
    }
    // The page's settings: each button (name, top, left, group) and the group rectangles.
    struct Place {
        const char *name;
        int top;
        int left;
        int group;
    };
    void writeSettings(const QString &page, std::initializer_list<Place> places, const QByteArray &groups)
    {
        QByteArray text;
        for (const Place &p : places)
            text += QStringLiteral("[%1]\r\nx=%2\r\ny=%3\r\ngroup=%4\r\n")
                        .arg(QLatin1String(p.name))
                        .arg(p.top)
                        .arg(p.left)
                        .arg(p.group)
                        .toLatin1();
        test::writeFile(settingsFile(page), text + groups);
    }
    static QByteArray group(int n, int top, int left, int width, int height, int subMaster = -1)
    {
        QString text = QStringLiteral("[%1]\r\ntop=%2\r\nleft=%3\r\nwidth=%4\r\nheight=%5\r\nname=G%1\r\n")
                           .arg(n)
                           .arg(top)
                           .arg(left)
                           .arg(width)
                           .arg(height);
        if (subMaster >= 0)
            text += QStringLiteral("SubMaster=%1\r\n").arg(subMaster);
        return text.toLatin1();
    }
    // Page 1: A, B and C in one row at the standard spacing inside group 1; group 2 an
    // empty rectangle beside it. B's sequence has two steps.
    void makeRowPage()
    {
        writeSteps("Page 1", "A", 1, {200});
        writeSteps("Page 1", "B", 2, {100, 250});
        writeSteps("Page 1", "C", 3, {150});
        writeSettings("Page 1",
            {{"A", kTop, kLeft, 1}, {"B", kTop, kLeft + kStep, 1}, {"C", kTop, kLeft + 2 * kStep, 1}},
            group(1, 1500, 1000, 4000, 2000) + group(2, 1500, 6000, 2400, 2000));
    }

    frmSequenceShortcuts &openDesk()
    {
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        d.setGeometry(0, 0, 1800, 900);
        d.show();
        settle();
        d.loadPageButtons();
        settle();
        showPage(d, 1);
        dialogs().clearRecord();
        return d;
    }
    void showPage(frmSequenceShortcuts &d, int tab)
    {
        ASSERT_LT(tab, int(d.pageTabs->cmdPages.size()));
        QTest::mouseClick(d.pageTabs->cmdPages[size_t(tab)], Qt::LeftButton);
        settle();
    }
    // Where the group's cue frame should stand: 5 twips in from the button's corner.
    static QRect cueRectOf(const frmSequenceShortcuts &d, int i)
    {
        const QPointF at = d.buttonPlace(i);
        return twips::toPixelsRounded(int(at.x()) + 5, int(at.y()) + 5, 1125, 1125);
    }
    // The operator drags the slider's handle to a fraction of its width and lets go.
    static void dragSlider(Slider *s, double fraction)
    {
        ASSERT_TRUE(s->isVisible());
        const QPoint from = test::sliderHandle(s).center();
        const QPoint to(int(s->width() * fraction), from.y());
        QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, from);
        for (int k = 1; k <= 4; ++k) {
            const QPoint at = from + (to - from) * k / 4;
            QMouseEvent move(QEvent::MouseMove, QPointF(at), s->mapToGlobal(QPointF(at)), Qt::NoButton,
                Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(s, &move);
        }
        QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, to);
        settle();
    }
};

TEST_F(GroupCueDeskTest, NextAndPreviousMoveTheCueFrameAlongTheRowAndNextWrapsOnceStepped)
{
    makeRowPage();
    frmSequenceShortcuts &d = openDesk();
    ASSERT_EQ(d.groupsPane->pageGroupCount, 2);
    const int a = buttonIndex(d, "A"), b = buttonIndex(d, "B"), c = buttonIndex(d, "C");
    QWidget *frame = d.groupsPane->shpHighLightSequence[1];

    // The page load highlights the group's first button.
    EXPECT_EQ(d.cueList->groupHighlightIndex(1), a);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->geometry(), cueRectOf(d, a));

    // Previous at the first button before any step: nothing to answer, nothing moves.
    EXPECT_EQ(d.highlightPreviousButtonInGroup("1"), QString());
    EXPECT_EQ(d.cueList->groupHighlightIndex(1), a);

    EXPECT_EQ(d.highlightNextButtonInGroup("1"), QStringLiteral("B"));
    EXPECT_EQ(d.cueList->groupHighlightIndex(1), b);
    EXPECT_EQ(d.buttonFaces->returnButtonIndexForGroup(1), b);
    EXPECT_EQ(frame->geometry(), cueRectOf(d, b));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(d.highlightNextButtonInGroup("1"), QStringLiteral("C"));
    EXPECT_EQ(frame->geometry(), cueRectOf(d, c));
    test::saveWindowShot(&d, QStringLiteral("desk-group-cue-on-C-1920x1080"));

    // Past the last button: round to the first.
    EXPECT_EQ(d.highlightNextButtonInGroup("1"), QStringLiteral("A"));
    EXPECT_EQ(d.cueList->groupHighlightIndex(1), a);
    EXPECT_EQ(frame->geometry(), cueRectOf(d, a));
    // Previous at the first button answers the button stepped to last and stays.
    EXPECT_EQ(d.highlightPreviousButtonInGroup("1"), QStringLiteral("A"));
    EXPECT_EQ(d.highlightNextButtonInGroup("1"), QStringLiteral("B"));
    EXPECT_EQ(d.highlightPreviousButtonInGroup("1"), QStringLiteral("A"));
    EXPECT_EQ(frame->geometry(), cueRectOf(d, a));

    // Groups the page lacks, and a group without buttons.
    EXPECT_EQ(d.highlightNextButtonInGroup("2"), QString());
    EXPECT_EQ(d.highlightNextButtonInGroup("7"), QString());
    EXPECT_EQ(d.highlightPreviousButtonInGroup("0"), QString());
    EXPECT_EQ(d.cueList->returnLastColumnInGroup("1"), kLeft + 2 * kStep);
    EXPECT_EQ(d.cueList->returnLastColumnInGroup("2"), 0);
    EXPECT_EQ(d.cueList->returnFirstButtonInGroup("1"), kTop);
    EXPECT_EQ(d.cueList->returnNextButtonInGroup("1"), kLeft);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(GroupCueDeskTest, GoPressesTheCueStepsItsRunningSequenceAndDoesNothingWithoutACue)
{
    makeRowPage();
    frmSequenceShortcuts &d = openDesk();
    auto &manager = frmPlayBackManager::instance();
    const int a = buttonIndex(d, "A"), b = buttonIndex(d, "B");

    // A group without buttons has no cue: GO does nothing.
    ASSERT_EQ(d.cueList->groupHighlightIndex(2), 0);
    d.pressGoFromSubmaster(2, 0, 0, 0);
    EXPECT_TRUE(d.shortcutCollection.isEmpty());

    // GO on the cue, A, which is off: it is pressed and plays.
    d.pressGoFromSubmaster(1, 0, 0, 0);
    EXPECT_EQ(d.buttonState(a), QStringLiteral("on"));
    const int pa = d.returnPlaybackForButton("A");
    ASSERT_GT(pa, 0);
    EXPECT_FALSE(d.buttonMoves->buttonTimer->isActive()) << "the made-up click is no hold";
    EXPECT_EQ(frmPageSubmasters::instance().currentSequence(1), QStringLiteral("A"));
    EXPECT_EQ(runUntil(1, 200), 200) << "A's level at the USB-DMX interface";
    EXPECT_FALSE(manager.playbackWithNumber(pa)->engine().overRideCrossFadeTimes());

    // GO on a playing sequence of one step does nothing.
    const int stepBefore = manager.thecurrentStep(pa);
    d.pressGoFromSubmaster(1, 0, 2.0f, 0);
    EXPECT_EQ(manager.thecurrentStep(pa), stepBefore);
    EXPECT_FALSE(manager.playbackWithNumber(pa)->engine().overRideCrossFadeTimes());

    // Next to B, GO with the group's crossfade time: B plays (A of its group is released),
    // with that time as its crossfade.
    ASSERT_EQ(d.highlightNextButtonInGroup("1"), QStringLiteral("B"));
    d.pressGoFromSubmaster(1, 1, 0.5f, 0);
    EXPECT_EQ(d.buttonState(b), QStringLiteral("on"));
    const int pb = d.returnPlaybackForButton("B");
    ASSERT_GT(pb, 0);
    EXPECT_FALSE(d.shortcutCollection.contains("A")) << "the group's playing button is released";
    EXPECT_EQ(frmPageSubmasters::instance().currentSequence(1), QStringLiteral("B"));
    EXPECT_TRUE(manager.playbackWithNumber(pb)->engine().overRideCrossFadeTimes());
    EXPECT_EQ(runUntil(2, 100), 100) << "B's first step";
    EXPECT_EQ(runUntil(1, 0), 0) << "A fades out";
    EXPECT_EQ(manager.thecurrentStep(pb), 1);

    // GO again: B is playing and has two steps, so it goes on to its second.
    d.pressGoFromSubmaster(1, 0, 0, 0);
    EXPECT_EQ(runUntil(2, 250), 250) << "B's second step at the interface";
    EXPECT_EQ(manager.thecurrentStep(pb), 2);
    EXPECT_FALSE(manager.playbackWithNumber(pb)->engine().overRideCrossFadeTimes());
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(GroupCueDeskTest, DraggingAGroupDimmerSetsThePressedButtonsOfItsGroupOnThisPageOnly)
{
    makeRowPage();
    writeSteps("Page 1", "Solo", 4, {90});
    writeSteps("Page 2", "Far", 5, {120});
    writeSettings("Page 2", {{"Far", kTop, kLeft, 1}}, group(1, 1500, 1000, 4000, 2000));
    test::writeFile(settingsFile("Page 1"),
        test::readFile(settingsFile("Page 1"))
            + QByteArrayLiteral("[Solo]\r\nx=5000\r\ny=9000\r\ngroup=0\r\n"));
    frmSequenceShortcuts &d = openDesk();
    auto &manager = frmPlayBackManager::instance();

    // Far plays from page 2's group 1; then on page 1 A (group 1) and Solo (no group).
    showPage(d, 2);
    clickAt(d, buttonIndex(d, "Far"), 562, 100);
    ASSERT_TRUE(d.shortcutCollection.contains("Far"));
    showPage(d, 1);
    clickAt(d, buttonIndex(d, "A"), 562, 100);
    clickAt(d, buttonIndex(d, "Solo"), 562, 600); // stacked
    const int pa = d.returnPlaybackForButton("A");
    const int ps = d.returnPlaybackForButton("Solo");
    const int pf = d.shortcutCollection.item("Far")->myPlayback();
    ASSERT_GT(pa, 0);
    ASSERT_GT(ps, 0);
    ASSERT_GT(pf, 0);
    ASSERT_EQ(manager.getDimmerValue(pa), 100);

    Slider *dimmer = d.groupsPane->sldrDimmer[1];
    dragSlider(dimmer, 0.4);
    const int v = dimmer->Value();
    ASSERT_GT(v, 10);
    ASSERT_LT(v, 90);
    EXPECT_EQ(manager.getDimmerValue(pa), v) << "A of group 1 on this page";
    EXPECT_EQ(manager.getDimmerValue(ps), 100) << "a button in no group";
    EXPECT_EQ(manager.getDimmerValue(pf), 100) << "group 1 of another page";
    EXPECT_EQ(stored("Page 1", "1", "SubMaster"), QString::number(v));
    EXPECT_EQ(stored("Page 2", "1", "SubMaster"), QStringLiteral("<none>"));
    const int k = basic::cint(v * 2.5);
    EXPECT_EQ(backColor(dimmer), rgbNumber(k, k, k));
    EXPECT_EQ(frmPageSubmasters::instance().sldrGroupSubMaster[1]->Value(), v)
        << "letting go puts the level on the group's submaster";
    test::saveWindowShot(&d, QStringLiteral("desk-group-dimmer-dragged-1920x1080"));

    // A level of 40 is the grey 100.
    d.adjustCurrentPageGroup("1", 40);
    EXPECT_EQ(stored("Page 1", "1", "SubMaster"), QStringLiteral("40"));
    EXPECT_EQ(backColor(dimmer), rgbNumber(100, 100, 100));
    EXPECT_EQ(manager.getDimmerValue(pa), 40);

    // Page 2 shown again: its playing button of group 1 is that group's current sequence.
    showPage(d, 2);
    EXPECT_EQ(frmPageSubmasters::instance().currentSequence(1), QStringLiteral("Far"));
    EXPECT_EQ(d.cueList->groupHighlightIndex(1), buttonIndex(d, "Far"));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(GroupCueDeskTest, TheMembersOfARunningMultiButtonFollowTheDimmerOfTheMultiButtonsGroup)
{
    writeSteps("Page 1", "M1", 6, {200});
    writeSteps("Page 1", "M2", 7, {200});
    writeMulti("Page 1", "Both", {{"M1", "Page 1"}, {"M2", "Page 1"}});
    // Group 1 holds the members, group 2 the multi button, its dimmer at 60.
    writeSettings("Page 1", {{"M1", kTop, kLeft, 1}, {"M2", kTop, kLeft + kStep, 1}, {"Both", kTop, 6160, 2}},
        group(1, 1500, 1000, 4000, 2000) + group(2, 1500, 6000, 2400, 2000, 60));
    frmSequenceShortcuts &d = openDesk();
    auto &manager = frmPlayBackManager::instance();
    ASSERT_EQ(d.groupsPane->sldrDimmer[2]->Value(), 60);

    clickAt(d, buttonIndex(d, "Both"), 562, 200);
    ASSERT_EQ(d.buttonState(buttonIndex(d, "Both")), QStringLiteral("multi on"));
    ASSERT_TRUE(d.shortcutCollection.contains("M1"));
    const int p1 = d.shortcutCollection.item("M1")->myPlayback();
    const int p2 = d.shortcutCollection.item("M2")->myPlayback();
    ASSERT_GT(p1, 0);
    ASSERT_GT(p2, 0);
    EXPECT_EQ(manager.getDimmerValue(p1), 60) << "members start at the multi button's group level";
    EXPECT_EQ(frmPageSubmasters::instance().currentSequence(2), QStringLiteral("Both"))
        << "the multi button is its group's current sequence";

    // Someone moved a member's own dimmer; the members' group dimmer brings it back to the
    // multi button's group level, not to its own.
    manager.setDimmerValue(90, p1);
    dragSlider(d.groupsPane->sldrDimmer[1], 0.2);
    const int v1 = d.groupsPane->sldrDimmer[1]->Value();
    ASSERT_NE(v1, 60);
    EXPECT_EQ(manager.getDimmerValue(p1), 60);
    EXPECT_EQ(manager.getDimmerValue(p2), 60);

    // The multi button's own group dimmer sets them to its new level.
    dragSlider(d.groupsPane->sldrDimmer[2], 0.8);
    const int v2 = d.groupsPane->sldrDimmer[2]->Value();
    ASSERT_NE(v2, 60);
    EXPECT_EQ(manager.getDimmerValue(p1), v2);
    EXPECT_EQ(manager.getDimmerValue(p2), v2);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(GroupCueDeskTest, AFadeOutDrawsAGrowingBarAlongTheTopOfTheButtonUntilItEnds)
{
    makeRowPage();
    frmSequenceShortcuts &d = openDesk();
    const int a = buttonIndex(d, "A");
    DeskButton *button = d.cmdSequence[size_t(a)];
    const QString file = QDir(dp::pageFolder(show, "Page 1")).filePath("A.QSQ");
    const QColor bar(0x40, 0x40, 0x40);
    const int w = button->width();
    const int stripRows = qRound(button->height() / 20.0);
    ASSERT_GE(stripRows, 2);
    const auto barPixels = [&](int fromX, int toX) {
        const QImage img = button->grab().toImage();
        int n = 0;
        for (int y = 1; y < stripRows; ++y)
            for (int x = fromX; x < toX; ++x)
                n += img.pixelColor(x, y) == bar ? 1 : 0;
        return n;
    };
    const int half = w / 2;
    EXPECT_EQ(barPixels(2, half - 2), 0) << "no bar before the fade-out";

    d.updateFadeOutText(file, 50);
    EXPECT_EQ(barPixels(0, half - 1), (half - 1) * (stripRows - 1)) << "the left half of the top strip";
    EXPECT_EQ(barPixels(half + 2, w - 8), 0) << "the right half stays the face";
    const QImage below = button->grab().toImage();
    EXPECT_NE(below.pixelColor(10, stripRows + 2), bar) << "only the top twentieth";
    test::saveWindowShot(button, QStringLiteral("desk-button-fade-out-bar-50"));

    d.updateFadeOutText(file, 75);
    EXPECT_EQ(barPixels(half + 2, w * 3 / 4 - 2), (w * 3 / 4 - 4 - half) * (stripRows - 1)) << "it grows";

    d.updateFadeOutText(file, 100);
    EXPECT_EQ(barPixels(2, w - 8), 0) << "the end of the fade-out redraws the face without it";
    EXPECT_EQ(button->fadeOutBar(), -1);

    // Another page's file of that name, or a file of another name, draws nothing here.
    d.updateFadeOutText(QDir(dp::pageFolder(show, "Page 1")).filePath("Z.QSQ"), 50);
    EXPECT_EQ(button->fadeOutBar(), -1);
}

TEST_F(GroupCueDeskTest, AReleasedButtonShowsItsPlaybacksFadeOutOnTheBarUntilTheFadeEnds)
{
    writeSteps("Page 1", "Slow", 8, {200}, 2.0f);
    frmSequenceShortcuts &d = openDesk();
    const int i = buttonIndex(d, "Slow");
    DeskButton *button = d.cmdSequence[size_t(i)];
    clickAt(d, i, 562, 100);
    ASSERT_EQ(runUntil(8, 200), 200);
    EXPECT_EQ(button->fadeOutBar(), -1);

    clickAt(d, i, 562, 100); // released: it fades out over two seconds
    ASSERT_TRUE(button->fading());
    std::vector<int> bars;
    for (int t = 0; t < 200 && d.buttonState(i) != QStringLiteral("off"); ++t) {
        tickAndRead(8);
        showDisplays(); // the playback shows its fade-out between ticks
        settle();
        if (button->fadeOutBar() >= 0 && (bars.empty() || bars.back() != button->fadeOutBar()))
            bars.push_back(button->fadeOutBar());
    }
    ASSERT_GE(bars.size(), 3u) << "the bar grows tick by tick";
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
    EXPECT_GT(bars.front(), 0);
    EXPECT_LT(bars.back(), 100);
    EXPECT_EQ(d.buttonState(i), QStringLiteral("off"));
    EXPECT_EQ(button->fadeOutBar(), -1) << "the face drawn at the end has no bar";
}

TEST_F(GroupCueDeskTest, NameLookupsCountDuplicatesAndFindTheLastButtonOfTheName)
{
    makeRowPage();
    // A sequence and a multi button named alike: two buttons "A" on the page.
    test::writeFile(QDir(dp::pageFolder(show, "Page 1")).filePath("A.MUL"), {});
    frmSequenceShortcuts &d = openDesk();
    int first = 0, last = 0;
    for (int i = 1; i <= d.currentPageButtonCount; ++i) {
        if (d.buttonName(i) == QStringLiteral("A")) {
            first = first ? first : i;
            last = i;
        }
    }
    ASSERT_GT(last, first);
    EXPECT_EQ(d.cueList->returnNameCount("A"), 3);
    EXPECT_EQ(d.cueList->returnButtonIndexForName("A"), last);
    EXPECT_EQ(d.cueList->returnNameCount("B"), 2);
    EXPECT_EQ(d.cueList->returnButtonIndexForName("B"), buttonIndex(d, "B"));
    // Exact names: case and blanks count.
    EXPECT_EQ(d.cueList->returnNameCount("a"), 1);
    EXPECT_EQ(d.cueList->returnButtonIndexForName("a"), 0);
    EXPECT_EQ(d.cueList->returnNameCount(" A"), 1);
    EXPECT_EQ(d.cueList->returnButtonIndexForName("Nothing"), 0);
}

} // namespace
