// The sequence wizard as the operator meets it in the running desk, on each screen operators
// work at: opened as the Task window's "Sequence Button" opens it, walked page by page with
// its buttons while the picks happen in the control palette (a fixture group, the fixtures
// turned on, a shape that moves the wizard on), the recorded sequence running on the
// playback and reaching the USB interface, and the save that puts a button on the desk's
// page. Back and Retry by their table, the free playback it takes, the fade fader's labels,
// the media file and scene fading. And the programming panel's per-channel menu, popped up on
// a fixture of the layout, opening the channel properties window for the chosen channel.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "desk/DeskButton.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/sequenceProperties.h"
#include "effects/shapes/model/ShapeFile.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutSelection.h"
#include "layout/fixture.h"
#include "masters/frmTop.h"
#include "palettes/PaletteEffectPages.h"
#include "palettes/PalettePresetButtons.h"
#include "palettes/PresetButtonControls.h"
#include "palettes/frmPalettes.h"
#include "palettes/model/clsPalettePreset.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "programming/PROPTYPE.h"
#include "programming/PanelMenus.h"
#include "programming/frmSequenceWizard.h"
#include "programming/model/SequenceWizardSteps.h"
#include "show/WindowRegistry.h"
#include "support/PaletteHands.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <set>

namespace quill::test {
namespace {

using namespace seqwizard;

shapefile::ShapeFile square()
{
    shapefile::ShapeFile s;
    s.steps = {{87, 87}, {167, 87}, {167, 167}, {87, 167}};
    s.shapeStepOffset = 0;
    s.shapeShiftLast = 1;
    return s;
}

class SequenceWizardRoadTest : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        rig().connectUsb();
        ASSERT_TRUE(QDir().mkpath(programPath(QStringLiteral("Shapes"))));
        ASSERT_TRUE(shapefile::writeShapeFile(programPath(QStringLiteral("Shapes/Square.QSH")), square()));
        desk().showFileName = QStringLiteral("Road.QCF");
        desk().currentShowName = QStringLiteral("Road");
        clsPalettePreset::makePalleteDirectories();
        openDesk();
        frmTop::instance().cmdProgramingMode_Click();
        QApplication::processEvents();
        dialogs().clearRecord();
    }
    void TearDown() override
    {
        layout::setPopupMenuRunner(nullptr);
        if (PROPTYPE *w = findWindow<PROPTYPE>(QStringLiteral("PROPTYPE")))
            w->close();
        DeskRoadFixture::TearDown();
    }

    template<class W> static W *findWindow(const QString &name)
    {
        for (QWidget *w : windowsNamed(name))
            if (auto *found = qobject_cast<W *>(w))
                return found;
        return nullptr;
    }

    static frmPalettes &palette() { return frmPalettes::instance(); }
    static frmSequenceWizard &wizard() { return frmSequenceWizard::instance(); }
    static frmPlayBackManager &manager() { return frmPlayBackManager::instance(); }

    // Two spots of the shipped profile (pan and tilt, no RGB), from channel 1.
    void patchSpots() { patch(QStringLiteral("Quillmora Spot 12.FIX"), 1, 2); }
    // The patch's own messages are not the wizard's.
    void patch(const QString &file, int start, int count)
    {
        rig().patchShipped(file, start, count);
        dialogs().clearRecord();
    }

    // The wizard opened as the Task window's "Sequence Button" opens it.
    static frmSequenceWizard &openWizard()
    {
        frmSequenceWizard::openFromStartWizard();
        QApplication::processEvents();
        return wizard();
    }
    static void next() { click(wizard().cmdNext); }
    static void back() { click(wizard().cmdBack); }
    static QString shownText() { return wizard().lblInstuctions->text(); }
    static bool tabOpen(ButtonPlus *tab) { return tab->themeColor() == frmPalettes::kActiveTab; }
    static void shot(const QString &page)
    {
        saveWindowShot(&wizard(), roadShotName(QStringLiteral("frmSequenceWizard-") + page));
    }
    static bool fadeControlsShown()
    {
        frmSequenceWizard &w = wizard();
        return w.HSlider1->isVisible() && w.Shape1->isVisible() && w.lblFadeTime->isVisible()
            && w.lblBPM->isVisible();
    }
    static int32_t steps() { return manager().getMaxSteps(desk().currentPlayback); }
};

// ---------------------------------------------------------------- the walk

TEST_F(SequenceWizardRoadTest, AWalkFromTheGroupToAShapeRunsTheSequenceAndSavesItAsAButton)
{
    patchSpots();
    DeskState &d = desk();
    frmPalettes &pal = palette();
    frmSequenceWizard &w = openWizard();

    // The window as the operator first sees it.
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Sequence Wizard"));
    EXPECT_EQ(w.lblTitle->text(), QStringLiteral("~Sequence Wizard~"));
    EXPECT_EQ(w.lblTitle->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(w.lblTitle->palette().color(QPalette::Window), QColor(128, 0, 0));
    EXPECT_EQ(w.size(), QSize(302, 358)) << "4530 x 5370 twips";
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(shownText(), welcomeText());
    EXPECT_EQ(w.wizardPage, kWelcome);
    EXPECT_FALSE(w.wizardActive);
    EXPECT_FALSE(fadeControlsShown());
    // Next 1350 twips from the right edge, Back 4500, both 400 twips above the bottom.
    EXPECT_EQ(w.cmdNext->geometry(), QRect(212, 306, 81, 25));
    EXPECT_EQ(w.cmdBack->geometry(), QRect(2, 306, 81, 25));
    // Centred across the screen at 0.45 of its height, on it whole.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w.x(), (screen.width() - w.width()) / 2);
    EXPECT_EQ(w.y(), static_cast<int>(screen.height() * 0.45));
    EXPECT_TRUE(screen.contains(w.frameGeometry())) << "off the screen";
    expectReachable(&w, QStringLiteral("frmSequenceWizard"));
    shot(QStringLiteral("0-welcome"));

    // Next: the first playback that does not run becomes the wizard's, the group page opens.
    desk().currentPlayback = 3;
    next();
    EXPECT_TRUE(w.wizardActive);
    EXPECT_EQ(w.wizardPage, kGroup);
    EXPECT_EQ(d.currentPlayback, 1);
    EXPECT_EQ(shownText(), instructionFor(kGroup));
    EXPECT_TRUE(tabOpen(pal.cmdGroups));
    shot(QStringLiteral("2-group"));

    // The group made of both spots, then chosen from the palette's Groups page.
    RoadRig::selectOnLayout({1, 2});
    dialogs().text(QStringLiteral("Spots"));
    pressOnPage(pal.presetButtons->Image1[0]);
    ASSERT_EQ(d.groupMembers[1], QStringLiteral("1,2,"));
    RoadRig::selectOnLayout({2});
    pressOnPage(pal.presetButtons->imgProperty[1]);
    ASSERT_TRUE(fixture::instance().Flable[1].isSelected());
    ASSERT_TRUE(fixture::instance().Flable[2].isSelected());

    // The shutter page opens the shutters and brings the dimmers up on the playback.
    next();
    EXPECT_EQ(w.wizardPage, kShutter);
    EXPECT_EQ(shownText(), instructionFor(kShutter));
    EXPECT_TRUE(tabOpen(pal.cmdUser)) << "the Faders page";
    for (int f : {1, 2}) {
        const int32_t dimmer = d.fixtureDimmerChannel[f];
        ASSERT_GT(dimmer, 0);
        EXPECT_EQ(d.dmxLevels[dimmer], 255) << "fixture " << f;
        EXPECT_EQ(d.channelOwnerPlayback[dimmer], 1);
        if (const int32_t shutter = d.fixtureShutterChannel[f]; shutter > 0) {
            EXPECT_GT(d.dmxLevels[shutter], 0) << "shutter of fixture " << f;
            EXPECT_EQ(d.channelOwnerPlayback[shutter], 1);
        }
        EXPECT_EQ(d.dmxLevels[d.fixturePanChannel[f]], 128);
        EXPECT_EQ(d.dmxLevels[d.fixtureTiltChannel[f]], 128);
    }
    shot(QStringLiteral("3-shutter"));

    next();
    EXPECT_EQ(w.wizardPage, kColour);
    EXPECT_EQ(shownText(), instructionFor(kColour));
    EXPECT_TRUE(tabOpen(pal.cmdColor));
    shot(QStringLiteral("4-colour"));
    next();
    EXPECT_EQ(w.wizardPage, kGobo);
    EXPECT_EQ(shownText(), instructionFor(kGobo));
    EXPECT_TRUE(tabOpen(pal.cmdGobo));
    shot(QStringLiteral("5-gobo"));

    // The fade page: the fader with its labels, which keep their design texts until moved.
    next();
    EXPECT_EQ(w.wizardPage, kFadeTime);
    EXPECT_EQ(shownText(), instructionFor(kFadeTime));
    EXPECT_TRUE(tabOpen(pal.cmdUser));
    EXPECT_TRUE(fadeControlsShown());
    EXPECT_EQ(w.lblFadeTime->text(), QStringLiteral("1:00 Seconds"));
    EXPECT_EQ(w.lblBPM->text(), QStringLiteral("120 BPM"));
    expectReachable(&w, QStringLiteral("frmSequenceWizard on the fade page"));
    shot(QStringLiteral("6-fade"));

    // The shape page: the spots have pan, so the movement shapes open.
    next();
    EXPECT_EQ(w.wizardPage, kShapeOrRgb);
    EXPECT_EQ(shownText(), instructionFor(kShapeOrRgb, false));
    EXPECT_TRUE(tabOpen(pal.cmdMovements));
    EXPECT_FALSE(fadeControlsShown());
    shot(QStringLiteral("7-shape"));

    // A shape pressed in the palette moves the wizard on to its playing page, and the shape
    // runs on the wizard's playback.
    const int32_t squareButton = buttonOf(QStringLiteral("Square"));
    ASSERT_GT(squareButton, 0);
    pressOnPage(faceOf(squareButton));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    EXPECT_EQ(w.wizardPage, kPlaying);
    EXPECT_EQ(shownText(), instructionFor(kPlaying));
    EXPECT_EQ(w.cmdNext->text(), QStringLiteral("Save"));
    EXPECT_EQ(w.cmdBack->text(), QStringLiteral("Retry"));
    EXPECT_TRUE(w.cmdAddVideoFile->isVisible());
    EXPECT_TRUE(w.cmdFadeScenes->isVisible());
    EXPECT_TRUE(fadeControlsShown());
    EXPECT_EQ(d.currentPlayback, 1);
    EXPECT_GE(steps(), 4) << "the square's four points";
    EXPECT_TRUE(manager().getChaserFlag(1)) << "the sequence plays";
    expectReachable(&w, QStringLiteral("frmSequenceWizard on the playing page"));
    shot(QStringLiteral("8-playing"));

    // The interface carries the spots' movement round the square.
    const int32_t pan = d.fixturePanChannel[1];
    const int32_t tilt = d.fixtureTiltChannel[1];
    const int32_t dimmer = d.fixtureDimmerChannel[1];
    std::set<std::pair<int, int>> points;
    for (int32_t s = 1; s <= steps(); ++s)
        points.insert({manager().sendChaserValueFromPlayback(pan, s, 1),
            manager().sendChaserValueFromPlayback(tilt, s, 1)});
    EXPECT_GE(points.size(), 4u) << "the square's corners in the steps";
    std::set<std::pair<int, int>> seen;
    int onPoints = 0;
    for (int tick = 0; tick < 300; ++tick) {
        const std::vector<int> frame = rig().tickAndRead({pan, tilt, dimmer});
        ASSERT_EQ(frame.size(), 3u);
        seen.insert({frame[0], frame[1]});
        onPoints += points.count({frame[0], frame[1]}) > 0 ? 1 : 0;
    }
    EXPECT_GE(seen.size(), 4u) << "pan and tilt at the interface did not move";
    EXPECT_GT(onPoints, 0) << "the output never stood on a corner of the square";
    EXPECT_EQ(rig().usbLevels({dimmer}), std::vector<int> {255}) << "the dimmer stays up";

    // Save: the wizard goes and the save dialog comes for the wizard's playback; the
    // button's name typed there, its "Save Sequence" writes the file to the desk's page.
    next();
    QApplication::processEvents();
    EXPECT_FALSE(frmSequenceWizard::isLoaded()) << "Save unloads the wizard";
    EXPECT_FALSE(frmSequenceWizard::isActive());
    ASSERT_TRUE(sequenceProperties::isLoaded());
    sequenceProperties &save = sequenceProperties::instance();
    ASSERT_TRUE(save.isVisible());
    EXPECT_EQ(save.playback, 1);
    saveWindowShot(&save, roadShotName(QStringLiteral("frmSequenceWizard-9-save-dialog")));
    click(save.txtButtonName);
    QTest::keyClick(save.txtButtonName, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(save.txtButtonName, QStringLiteral("Moving Spots"));
    click(save.saveButton);
    QApplication::processEvents();
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    const QString page = frmSequenceShortcuts::instance().currentPageFolder();
    ASSERT_FALSE(page.isEmpty());
    const QString file = QDir(page).filePath(QStringLiteral("Moving Spots.QSQ"));
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_EQ(manager().playbackWithNumber(1)->theSequenceFilename, file)
        << "the playback goes on with its file";
    EXPECT_FALSE(d.sequenceCreated);

    // The new button stands on the desk's page.
    frmSequenceShortcuts &deskWindow = frmSequenceShortcuts::instance();
    click(frmTop::instance().cmdPlaybackMode);
    QApplication::processEvents();
    ASSERT_TRUE(deskWindow.isVisible());
    int32_t button = 0;
    for (int32_t i = 1; i <= deskWindow.currentPageButtonCount; ++i)
        if (deskWindow.buttonName(i) == u"Moving Spots")
            button = i;
    ASSERT_GT(button, 0) << deskWindow.currentPageButtons.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(deskWindow.cmdSequence[size_t(button)]->isVisible());
    saveWindowShot(
        &frmPlayBackManager::instance(), roadShotName(QStringLiteral("frmSequenceWizard-9-saved")));
}

// ---------------------------------------------------------------- Back and Retry

TEST_F(SequenceWizardRoadTest, BackAndRetryLeadToThePagesOfTheirTable)
{
    patchSpots();
    RoadRig::selectOnLayout({1, 2});
    frmSequenceWizard &w = openWizard();
    struct Case {
        int32_t from;
        int32_t shown; // the page Back shows
    };
    const Case cases[] = {
        {kWelcome, kWelcome}, {kGroup, kGroup}, // through the start-over
        {kShutter, kGroup}, {kColour, kGroup}, // the shutter page is skipped
        {kGobo, kColour}, {kFadeTime, kGobo}, {kShapeOrRgb, kFadeTime},
        {kPlaying, kGroup}, // Retry starts over
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        w.recieveStateChange(c.from);
        if (c.from == kPlaying) {
            EXPECT_EQ(w.cmdBack->text(), QStringLiteral("Retry"));
            EXPECT_TRUE(w.cmdAddVideoFile->isVisible());
        }
        back();
        EXPECT_EQ(w.wizardPage, c.shown);
        if (c.shown != kWelcome) {
            EXPECT_EQ(shownText(), instructionFor(c.shown));
        }
        EXPECT_EQ(w.cmdBack->text(), QStringLiteral("Back"));
        EXPECT_EQ(w.cmdNext->text(), QStringLiteral("Next"));
        EXPECT_FALSE(w.cmdAddVideoFile->isVisible());
        EXPECT_FALSE(w.cmdFadeScenes->isVisible());
        EXPECT_FALSE(w.lblMediaFileName->isVisible());
        if (c.shown != kGobo && c.shown != kColour) {
            EXPECT_EQ(fadeControlsShown(), c.shown == kFadeTime);
        }
    }
    // The pure rule, page by page.
    const int32_t expected[] = {0, 1, 1, 1, 2, 4, 5, 6, 7, 8};
    for (int32_t p = 0; p <= 9; ++p)
        EXPECT_EQ(pageAfterBack(p), expected[p]) << p;
}

TEST_F(SequenceWizardRoadTest, BackOnTheColourPageClearsTheSequenceAndAPickJumpsToPlaying)
{
    patchSpots();
    RoadRig::selectOnLayout({1, 2});
    frmSequenceWizard &w = openWizard();
    next();
    next();
    next();
    ASSERT_EQ(w.wizardPage, kColour);
    manager().pressRecord(1, true);
    ASSERT_EQ(steps(), 1);
    back();
    EXPECT_EQ(w.wizardPage, kGroup);
    EXPECT_EQ(steps(), 0) << "arriving at the group page starts the sequence afresh";

    // A shape pressed while the colour page is shown jumps to the playing page.
    next();
    next();
    ASSERT_EQ(w.wizardPage, kColour);
    click(palette().cmdMovements);
    const int32_t squareButton = buttonOf(QStringLiteral("Square"));
    ASSERT_GT(squareButton, 0);
    pressOnPage(faceOf(squareButton));
    EXPECT_EQ(w.wizardPage, kPlaying);
    EXPECT_EQ(w.cmdNext->text(), QStringLiteral("Save"));

    // Closed by its window border, the wizard ends; the playback keeps the sequence, and a
    // later shape press no longer reaches a wizard.
    const int32_t recorded = steps();
    ASSERT_GT(recorded, 0);
    w.close();
    QApplication::processEvents();
    EXPECT_FALSE(frmSequenceWizard::isLoaded());
    EXPECT_EQ(steps(), recorded);
    pressOnPage(faceOf(squareButton));
    EXPECT_FALSE(frmSequenceWizard::isLoaded()) << "the palette loaded a wizard nobody opened";
}

// ---------------------------------------------------------------- the free playback

TEST_F(SequenceWizardRoadTest, WithEveryPlaybackRunningTheWizardTakesANewOneUnderAFreeNumber)
{
    patch(QStringLiteral("Quillmora Dimmer.FIX"), 1, 4);
    frmPlayBackManager &m = manager();
    // Playback 10 as well, so that one above the window count (9) names no free playback.
    m.clkAddPlaybackControl(10, false, true, false);
    ASSERT_EQ(m.DocumentCount, 9);
    for (int32_t n : {1, 2, 3, 4, 5, 6, 7, 8, 10}) {
        desk().currentPlayback = n;
        desk().dmxLevels[1] = 100;
        m.pressRecord(static_cast<int16_t>(n), true);
        m.playLoadedSequence(static_cast<int16_t>(n), false, true, false);
        ASSERT_TRUE(m.getChaserFlag(n)) << n;
    }
    frmSequenceWizard &w = openWizard();
    next();
    EXPECT_EQ(w.wizardPage, kGroup);
    EXPECT_EQ(desk().currentPlayback, 11) << "the first number no playback has";
    ASSERT_NE(m.playbackWithNumber(11), nullptr);
    EXPECT_EQ(m.getMaxSteps(11), 0);
    for (int32_t n : {1, 8, 10}) {
        EXPECT_TRUE(m.getChaserFlag(n)) << "running playback " << n << " was taken";
        EXPECT_EQ(m.getMaxSteps(n), 1) << n;
    }
    // Once playback 2 stops it is the first free one again.
    m.stopLoadedSequence(2);
    ASSERT_FALSE(m.getChaserFlag(2));
    back();
    EXPECT_EQ(desk().currentPlayback, 2);
}

// ---------------------------------------------------------------- page 7 by the selection

TEST_F(SequenceWizardRoadTest, ThePageOfShapesOrMacrosFollowsTheSelection)
{
    // Fixtures 1-4 dimmers (channels 1-4), 5 an RGB par, 6 a spot.
    patch(QStringLiteral("Quillmora Dimmer.FIX"), 1, 4);
    const int32_t parStart = 5;
    patch(QStringLiteral("Quillmora RGB Par.FIX"), parStart, 1);
    const int32_t spotStart = desk().fixtureStartChannel[5] + 20;
    patch(QStringLiteral("Quillmora Spot 12.FIX"), spotStart, 1);
    ASSERT_EQ(desk().fixtureCount, 6);
    frmPalettes &pal = palette();

    // Dimmers alone: page 7 records the look and keeps the fade text; Next shows playing.
    RoadRig::selectOnLayout({1, 2});
    frmSequenceWizard &w = openWizard();
    for (int i = 0; i < 6; ++i)
        next();
    ASSERT_EQ(w.wizardPage, kShapeOrRgb);
    EXPECT_EQ(steps(), 1) << "the look recorded as the first step";
    EXPECT_EQ(shownText(), instructionFor(kFadeTime));
    EXPECT_FALSE(fadeControlsShown());
    next();
    EXPECT_EQ(w.wizardPage, kPlaying);
    EXPECT_EQ(steps(), 1) << "no second step";
    EXPECT_EQ(manager().sendChaserValueFromPlayback(1, 1, desk().currentPlayback), 255);

    // The RGB par: the RGB macros open.
    RoadRig::selectOnLayout({5});
    w.recieveStateChange(kShapeOrRgb);
    EXPECT_EQ(shownText(), instructionFor(kShapeOrRgb, true));
    EXPECT_TRUE(tabOpen(pal.cmdRGB));
    shot(QStringLiteral("7-rgb"));

    // Par and spot together: the shapes win.
    RoadRig::selectOnLayout({5, 6});
    w.recieveStateChange(kShapeOrRgb);
    EXPECT_EQ(shownText(), instructionFor(kShapeOrRgb, false));
    EXPECT_TRUE(tabOpen(pal.cmdMovements));
}

// ---------------------------------------------------------------- fader, media, fade scenes

TEST_F(SequenceWizardRoadTest, TheFaderShowsItsTimeAndTempoAndSetsThePlaybacksFadeTime)
{
    patchSpots();
    RoadRig::selectOnLayout({1, 2});
    frmSequenceWizard &w = openWizard();
    for (int i = 0; i < 5; ++i)
        next();
    ASSERT_EQ(w.wizardPage, kFadeTime);
    Slider *fader = w.HSlider1;
    EXPECT_EQ(fader->Min(), 5000);
    EXPECT_EQ(fader->Max(), 1);
    EXPECT_EQ(fader->Value(), 1000);
    struct Case {
        Qt::Key key; // Qt::Key_unknown: a drag to value
        int32_t value;
        const char *seconds;
        const char *bpm;
    };
    const Case cases[] = {
        {Qt::Key_End, 5000, "3.00 Seconds", "20BPM"},
        {Qt::Key_unknown, 1000, "0.60 Seconds", "100BPM"},
        {Qt::Key_Home, 1, "0.00 Seconds", "37500BPM"},
        {Qt::Key_unknown, 2500, "1.50 Seconds", "40BPM"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        if (c.key == Qt::Key_unknown) {
            fader->dragStart();
            EXPECT_TRUE(Main::instance().mouseDownOnFade) << "grabbing the fader holds the fade";
            fader->scrollTo(c.value);
            fader->dragEnd();
            EXPECT_FALSE(Main::instance().mouseDownOnFade);
        } else {
            fader->setFocus();
            QTest::keyClick(fader, c.key);
        }
        EXPECT_EQ(fader->Value(), c.value);
        EXPECT_EQ(w.lblFadeTime->text(), QLatin1String(c.seconds));
        EXPECT_EQ(w.lblBPM->text(), QLatin1String(c.bpm));
        frmPlayBackControl *p = manager().playbackWithNumber(desk().currentPlayback);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->transport->vsliderFadeTime->Value(), c.value) << "the playback's own fader follows";
    }
}

// The fade fader also sets the palette's shape speed, but only while the palette shows the
// movement shapes: a slow fade is a slow shape. A shape pressed afterwards keeps the speed.
TEST_F(SequenceWizardRoadTest, TheFaderSetsTheShapeSpeedWhileThePaletteShowsTheShapes)
{
    patchSpots();
    RoadRig::selectOnLayout({1, 2});
    frmSequenceWizard &w = openWizard();
    frmPalettes &pal = palette();
    for (int i = 0; i < 5; ++i)
        next();
    ASSERT_EQ(w.wizardPage, kFadeTime);
    ASSERT_TRUE(tabOpen(pal.cmdUser));
    const int32_t before = pal.effectPages->sldrSpeed->Value();
    w.HSlider1->setFocus();
    QTest::keyClick(w.HSlider1, Qt::Key_End);
    EXPECT_EQ(pal.effectPages->sldrSpeed->Value(), before) << "the faders page is open, not the shapes";
    EXPECT_FALSE(pal.effectPages->sldrSpeed->isVisible());

    next();
    ASSERT_TRUE(tabOpen(pal.cmdMovements));
    EXPECT_TRUE(pal.effectPages->sldrSpeed->isVisible()) << "the speed fader comes with the shapes";
    const int32_t squareButton = buttonOf(QStringLiteral("Square"));
    ASSERT_GT(squareButton, 0);
    pressOnPage(faceOf(squareButton));
    ASSERT_EQ(w.wizardPage, kPlaying);
    ASSERT_TRUE(fadeControlsShown());
    // Below the shapes, clear of every button, and inside the page.
    const QRect speed = pal.effectPages->sldrSpeed->geometry();
    for (size_t i = 0; i < pal.presetButtons->imgProperty.size(); ++i) {
        if (pal.presetButtons->imgProperty[i] && pal.presetButtons->imgProperty[i]->isVisible()) {
            EXPECT_FALSE(speed.intersects(pal.presetButtons->imgProperty[i]->geometry()))
                << "over button " << i;
        }
    }
    EXPECT_TRUE(pal.effectPages->sldrSpeed->parentWidget()->rect().contains(speed));

    struct Case {
        Qt::Key key; // Qt::Key_unknown: a drag to value
        int32_t value;
        int32_t speed;
    };
    // The fader stands at its slow end since the fade page: Home first.
    for (const Case c : {Case {Qt::Key_Home, 1, 100}, Case {Qt::Key_End, 5000, 0},
             Case {Qt::Key_unknown, 4000, 20}, Case {Qt::Key_unknown, 2525, 50}}) {
        SCOPED_TRACE(c.value);
        if (c.key == Qt::Key_unknown) {
            w.HSlider1->dragStart();
            w.HSlider1->scrollTo(c.value);
            w.HSlider1->dragEnd();
        } else {
            w.HSlider1->setFocus();
            QTest::keyClick(w.HSlider1, c.key);
        }
        ASSERT_EQ(w.HSlider1->Value(), c.value);
        EXPECT_EQ(pal.effectPages->sldrSpeed->Value(), c.speed);
        EXPECT_EQ(pal.effectPages->lblSpeed->text(), QStringLiteral("Shape Speed: %1").arg(c.speed));
    }
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-shapeSpeed")));

    // The shape pressed again is stored with the speed it runs at.
    pressOnPage(faceOf(squareButton));
    frmPlayBackControl *p = manager().playbackWithNumber(desk().currentPlayback);
    ASSERT_NE(p, nullptr);
    const std::shared_ptr<EventCollection> events = playbackentry::presetEvents(p->entry());
    ASSERT_TRUE(events && !events->empty());
    EXPECT_EQ(events->back()->eventType, QStringLiteral("m-fx"));
    EXPECT_EQ(events->back()->shapeSpeed, 50);
}

TEST_F(SequenceWizardRoadTest, AMediaFileBecomesTheFirstStepsCommandAndFadeScenesSwitches)
{
    patchSpots();
    RoadRig::selectOnLayout({1, 2});
    frmSequenceWizard &w = openWizard();
    next();
    w.recieveStateChange(kPlaying);
    frmPlayBackManager &m = manager();
    const int16_t n = static_cast<int16_t>(desk().currentPlayback);
    m.clearSequenceInChaser(n);
    ASSERT_EQ(m.getMaxSteps(n), 0);

    // Cancelled: an empty label and no command.
    dialogs().cancelFile();
    click(w.cmdAddVideoFile);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    const auto &asked = dialogs().shown()[0];
    EXPECT_EQ(asked.kind, ScriptedDialogService::Kind::OpenFile);
    EXPECT_EQ(asked.text, QStringLiteral("Select Media File To Play when Button Is Pressed"));
    EXPECT_EQ(asked.file.folder, programFolder());
    EXPECT_EQ(asked.file.filter,
        QStringLiteral(
            "(*.mp4,*.mp3,*.wav,*.avi,*.mid,*.mpg) Media files|*.mp4;*.mp3;*.mpg;*.avi;*.wav;*.mid|(*.wav) "
            "WAVE files|*.wav|(*.mp3) MP3 Files|*.mp3|(*.*) All Files|*.*"));
    EXPECT_TRUE(w.lblMediaFileName->isVisible());
    EXPECT_EQ(w.lblMediaFileName->text(), QString());
    EXPECT_EQ(m.getMaxSteps(n), 0);

    // A file with a comma, and one outside the program folder, would make a command that
    // never plays: the operator is told, nothing is added.
    QTemporaryDir outside;
    const struct {
        QString path;
        const char *begins;
    } refused[] = {
        {programPath(QStringLiteral("Media/Intro, Part 1.mp3")), "The media file \""},
        {outside.filePath(QStringLiteral("Intro.mp3")), "The media file \""},
    };
    for (const auto &r : refused) {
        dialogs().clearRecord();
        dialogs().file(r.path).ok();
        click(w.cmdAddVideoFile);
        ASSERT_EQ(dialogs().messages().size(), 1u);
        EXPECT_TRUE(dialogs().messages()[0].startsWith(QLatin1String(r.begins)));
        EXPECT_EQ(w.lblMediaFileName->text(), r.path);
        EXPECT_EQ(m.getMaxSteps(n), 0);
    }
    EXPECT_TRUE(dialogs().messages()[0].contains(QStringLiteral("outside the program folder")));

    // A file of the program folder: step 1 gets the command, and the playback its step.
    const QString media = programPath(QStringLiteral("Media/Intro.mp3"));
    dialogs().clearRecord();
    dialogs().file(media);
    click(w.cmdAddVideoFile);
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_EQ(w.lblMediaFileName->text(), media);
    EXPECT_EQ(m.getMaxSteps(n), 1);
    frmPlayBackControl *p = m.playbackWithNumber(n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->cuelist().command(1),
        QStringLiteral("8,") + media + QStringLiteral(",100,Auto Insert From Wizard"));
    shot(QStringLiteral("8-media"));

    // Fade Scenes starts red whatever the playback's setting: the first click switches
    // scene fading off, the second on again.
    EXPECT_EQ(w.cmdFadeScenes->themeColor(), 255);
    m.setUseMotionfade(n, true);
    click(w.cmdFadeScenes);
    EXPECT_EQ(w.cmdFadeScenes->themeColor(), 0x808080);
    EXPECT_FALSE(m.getUseMotionfade(n));
    click(w.cmdFadeScenes);
    EXPECT_EQ(w.cmdFadeScenes->themeColor(), 255);
    EXPECT_TRUE(m.getUseMotionfade(n));
}

// ---------------------------------------------------------------- the per-channel menu

TEST_F(SequenceWizardRoadTest, TheChannelMenuOfAFixtureOpensThePropertiesOfTheChosenChannel)
{
    patchSpots();
    DeskState &d = desk();
    fixture &layoutWindow = fixture::instance();
    Main::PanelMenus &menus = Main::instance().menus();
    const int32_t start = d.fixtureStartChannel[2];
    ASSERT_GT(start, 1);
    const int32_t chosen = start + 2;
    d.channelInvert[chosen] = true;
    d.channelFade[chosen] = false;
    d.channelFadeOut[chosen] = true;
    d.showChanged = false;

    // Opens the fixture's pop-up on its icon and goes through "Set Viv-Evudi Values" to the
    // entry named.
    const auto chooseInChannelMenu = [&](const QString &entryName) {
        bool done = false;
        layout::setPopupMenuRunner([&](QMenu &menu, const QPoint &at) {
            ASSERT_EQ(&menu, menus.editfixture);
            menu.popup(at);
            QMenu *channels = menus.mnuChannel;
            ASSERT_TRUE(menu.actions().contains(channels->menuAction()));
            ASSERT_TRUE(channels->menuAction()->isVisible());
            const QRect entry = menu.actionGeometry(channels->menuAction());
            ASSERT_TRUE(entry.isValid());
            channels->popup(menu.mapToGlobal(entry.topRight()));
            QAction *item = nullptr;
            for (QAction *a : channels->actions())
                if (a->objectName() == entryName)
                    item = a;
            ASSERT_NE(item, nullptr) << entryName.toStdString();
            chooseInOpenMenu(channels, item);
            done = true;
        });
        const auto closePopups = [] {
            for (QWidget *popup = QApplication::activePopupWidget(); popup;
                 popup = QApplication::activePopupWidget())
                popup->close();
        };
        clickAt(&layoutWindow, fixture::pixelRect(layoutWindow.Flable[2]).center());
        clickAt(&layoutWindow, fixture::pixelRect(layoutWindow.Flable[2]).center(), Qt::RightButton);
        QApplication::processEvents();
        closePopups();
        layout::setPopupMenuRunner(nullptr);
        return done;
    };

    // The sub-menu lists the spot's channels; the third is chosen.
    ASSERT_TRUE(chooseInChannelMenu(QStringLiteral("clkChannel3")));
    EXPECT_EQ(d.currentFixtureStartChannel, start);
    EXPECT_EQ(d.currentChannel, 2);
    const QList<QAction *> entries = menus.mnuChannel->actions();
    ASSERT_GE(entries.size(), 3);
    EXPECT_TRUE(entries[2]->text().endsWith(d.channelAttribute[chosen])) << entries[2]->text().toStdString();
    EXPECT_TRUE(entries[2]->isChecked());
    EXPECT_EQ(entries.back(), menus.clkViewProps);
    EXPECT_EQ(menus.clkViewProps->text(), QStringLiteral("View Properties for Current Channel"));

    ASSERT_TRUE(chooseInChannelMenu(QStringLiteral("clkViewProps")));
    PROPTYPE &props = PROPTYPE::instance();
    ASSERT_TRUE(props.isVisible());
    EXPECT_EQ(props.windowModality(), Qt::ApplicationModal) << "shown modal";
    EXPECT_EQ(props.windowTitle(), QString::number(chosen));
    EXPECT_TRUE(props.INVALL->isChecked());
    EXPECT_FALSE(props.fade->isChecked());
    EXPECT_TRUE(props.chkIsFadeOutChannel->isChecked());
    EXPECT_TRUE(d.showChanged) << "opening the window marks the show changed";
    saveWindowShot(&props, roadShotName(QStringLiteral("PROPTYPE-from-channel-menu")));

    click(props.cmdClose);
    EXPECT_FALSE(props.isVisible());

    // With no fixture picked there is no current channel: the operator is told.
    d.currentFixtureStartChannel = 0;
    dialogs().clearRecord();
    dialogs().ok();
    menus.clkViewProps->trigger();
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral(" Error in view Properties: ")));
    EXPECT_FALSE(PROPTYPE::instance().isVisible());
}

} // namespace
} // namespace quill::test
