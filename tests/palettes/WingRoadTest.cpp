// The control wing on the control palette as the operator meets it in the running desk:
// two washes and a spot patched and selected on the layout, four Color presets in the
// show's folder (one for fixtures nobody selected), the wing's notes arriving on the MIDI
// input from the driver's thread through the hand-off to the dispatcher, which asks the
// palette first. Page keys open pages, preset keys press the presets, the encoders turn
// the wheels, the strips move the Faders page's faders in the bank chosen, the cursor keys
// walk the shown presets, and the wing's lights follow. The Matrix tab opens the
// pixel-matrix window on the layout's matrix.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/Cuelist.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/PatchFixtures.h"
#include "layout/Wheel.h"
#include "layout/fixture.h"
#include "masters/frmTop.h"
#include "palettes/JoystickPage.h"
#include "palettes/PaletteFadersPage.h"
#include "palettes/PalettePresetButtons.h"
#include "palettes/PaletteWheelStrip.h"
#include "palettes/PaletteWing.h"
#include "palettes/PictureBox.h"
#include "palettes/frmPalettes.h"
#include "palettes/model/PresetFile.h"
#include "platform/ButtonPlus.h"
#include "platform/model/MidiDevices.h"
#include "programming/Main.h"
#include "support/FakeMidiDevices.h"
#include "support/PaletteHands.h"
#include "support/PatchHelpers.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace quill::test {
namespace {

using Bytes = std::vector<std::array<uint8_t, 3>>;

// Washes: dimmer, pan, tilt, red, green, blue at 1-6 and 7-12; the spot's six channels at
// 13-18.
constexpr int32_t kRed1 = 4;
constexpr int32_t kGreen1 = 5;
constexpr int32_t kBlue1 = 6;
constexpr int32_t kPan1 = 2;

class WingRoadTest : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        midi_ = installFakeMidiDevice(frmTop::kControlWing);
        desk().showFileName = QStringLiteral("Road.QCF");
        clsPalettePreset::makePalleteDirectories();
        writePreset(QStringLiteral("Blue"), kBlue1, 150, QStringLiteral(" 1, 2, 3,"));
        writePreset(QStringLiteral("Amber"), kRed1, 99, QStringLiteral(" 9,"));
        writePreset(QStringLiteral("Green"), kGreen1, 200, QStringLiteral(" 1, 2, 3,"));
        writePreset(QStringLiteral("Red"), kRed1, 255, QStringLiteral(" 1, 2, 3,"));
        openDesk();
        frmTop::instance().initMidi();
        ASSERT_TRUE(frmTop::instance().QuillmoraControlWing);
        patchWashes(1, 2);
        patchFixturesOf(dialogs(), QStringLiteral("Spot"),
            {"dimmer", "pan", "tilt", "gobo", "color", "shutter"}, 13, 1, patch::deskPatchHooks());
        QApplication::processEvents();
        frmTop::instance().cmdProgramingMode_Click();
        selectOnLayout({1, 2, 3});
        dialogs().clearRecord();
        click(palette().cmdColor);
        ASSERT_EQ(palette().cmdColor->themeColor(), frmPalettes::kActiveTab);
    }
    void TearDown() override
    {
        DeskRoadFixture::TearDown();
        installMidiDevices(nullptr);
    }

    void writePreset(const QString &name, int32_t washChannel, int32_t value, const QString &fixtures)
    {
        presetfile::PresetFile preset;
        static const char *const names[] = {"dimmer", "pan", "tilt", "red", "green", "blue"};
        for (int32_t f = 1; f <= 2; ++f)
            preset.records.push_back({QStringLiteral("Wash"), f, value, 0, QStringLiteral("none"),
                QLatin1String(names[washChannel - 1])});
        preset.trailer.presetName = name;
        preset.trailer.fixtureList = fixtures;
        preset.trailer.presetVisual = name;
        writeFile(programPath(QStringLiteral("Palettes/Road/Color/") + name + QStringLiteral(".USF")),
            presetfile::encode(preset));
    }
    static void selectOnLayout(std::initializer_list<int> fixtures)
    {
        fixture &layout = fixture::instance();
        bool first = true;
        for (int f : fixtures) {
            const QPoint at = fixture::pixelRect(layout.Flable[static_cast<size_t>(f)]).center();
            QTest::mouseClick(&layout, Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier, at);
            first = false;
        }
        QApplication::processEvents();
    }
    static frmPalettes &palette() { return frmPalettes::instance(); }
    static int32_t level(int32_t c) { return desk().dmxLevels[c]; }

    // A wing key's press (velocity above 0) or release (0), from the driver's thread.
    void wing(uint8_t note, uint8_t velocity, uint8_t status = 0x90)
    {
        midi_->sendFromDriver(frmTop::kControlWing, {{status, note, velocity}});
    }
    void press(uint8_t note)
    {
        wing(note, 127);
        wing(note, 0);
    }
    // An encoder turned three notches: the repeat filter lets one act.
    void turn(uint8_t note, uint8_t velocity = 0)
    {
        midi_->sendFromDriver(
            frmTop::kControlWing, {{0x90, note, velocity}, {0x90, note, velocity}, {0x90, note, velocity}});
    }
    Bytes &sent() { return midi_->openOutputPort->messages; }
    static bool contains(const Bytes &all, const Bytes &part)
    {
        return std::search(all.begin(), all.end(), part.begin(), part.end()) != all.end();
    }

    FakeMidiDevices *midi_ = nullptr;
};

TEST_F(WingRoadTest, PageKeysOpenPagesAndPresetKeysPressTheShownPresets)
{
    frmPalettes &pal = palette();
    // Amber (not for the selection), Blue, Green, Red: three shown.
    ASSERT_EQ(pal.presetButtons->presetButtonUpper(), 4);
    ASSERT_EQ(pal.presetButtons->shapeHighLight[1]->FillStyle(), 0) << "Amber applies to nobody selected";

    // A page key opens its page when it is let go; the press alone only counts as taken.
    wing(20, 127);
    EXPECT_EQ(pal.cmdColor->themeColor(), frmPalettes::kActiveTab);
    wing(20, 0);
    EXPECT_EQ(pal.cmdFunction->themeColor(), frmPalettes::kActiveTab);
    EXPECT_EQ(pal.getpaletteCurrentlyActive(), QStringLiteral("Function"));
    press(16);
    ASSERT_EQ(pal.cmdColor->themeColor(), frmPalettes::kActiveTab);

    // Preset key 1 is the second shown button, Green; key 0 the first shown, Blue, not
    // button 1.
    wing(1, 127);
    EXPECT_EQ(level(kGreen1), 200);
    EXPECT_EQ(level(kGreen1 + 6), 200);
    EXPECT_EQ(level(kRed1), 0) << "Amber was not pressed";
    wing(1, 0);
    // Key 2 is Red, key 0 Blue.
    press(2);
    EXPECT_EQ(level(kRed1), 255);
    press(0);
    EXPECT_EQ(level(kBlue1 + 6), 150);
    // Key 3 has no shown preset: nothing happens.
    desk().dmxLevels[kRed1] = 0;
    press(3);
    EXPECT_EQ(level(kRed1), 0);
    // With shift held the keys reach the seventeenth shown preset and on: none here.
    wing(47, 127);
    EXPECT_TRUE(pal.wing->wingShift());
    press(2);
    EXPECT_EQ(level(kRed1), 0);
    wing(47, 0);
    EXPECT_FALSE(pal.wing->wingShift());
    EXPECT_TRUE(dialogs().messages().empty());
    saveWindowShot(frameOf(&pal), roadShotName(QStringLiteral("frmPalettes-wing-Color")));
}

TEST_F(WingRoadTest, TheCursorWalksTheShownPresetsAndItsKeyPressesThem)
{
    frmPalettes &pal = palette();
    const int32_t blue = buttonOf(QStringLiteral("Blue"));
    const int32_t green = buttonOf(QStringLiteral("Green"));
    const int32_t red = buttonOf(QStringLiteral("Red"));
    EXPECT_EQ(pal.wing->getHighlightedPreset(), 0);
    // The cursor keys act on their release, one in three of an encoder's notches.
    turn(89);
    EXPECT_EQ(pal.wing->getHighlightedPreset(), blue);
    EXPECT_EQ(pal.presetButtons->shapeHighLight[size_t(blue)]->BorderWidth(), 4);
    turn(89);
    EXPECT_EQ(pal.wing->getHighlightedPreset(), green);
    EXPECT_EQ(pal.presetButtons->shapeHighLight[size_t(blue)]->BorderColor(), PresetFrame::kRest);
    turn(89);
    turn(89);
    EXPECT_EQ(pal.wing->getHighlightedPreset(), blue)
        << "past the last shown, back to the first shown, not Amber";
    turn(88);
    EXPECT_EQ(pal.wing->getHighlightedPreset(), red) << "before the first, the last";
    // A press of the cursor is no move.
    turn(88, 127);
    EXPECT_EQ(pal.wing->getHighlightedPreset(), red);

    // Key 90 presses the preset under the cursor.
    turn(88);
    ASSERT_EQ(pal.wing->getHighlightedPreset(), green);
    wing(90, 127);
    EXPECT_EQ(level(kGreen1), 200);
    wing(90, 0);
    saveWindowShot(frameOf(&pal), roadShotName(QStringLiteral("frmPalettes-wing-cursor")));
}

TEST_F(WingRoadTest, EncodersTurnTheWheelsAndStripsMoveTheFadersOfTheBank)
{
    frmPalettes &pal = palette();
    // Wheel 0 of the Color page, its value from the first selected fixture.
    PictureBox *wheel = pal.wheelStrip->oneWheel[0];
    ASSERT_FALSE(wheel->tag.isEmpty());
    const int32_t before = wheel->tag.toInt();
    wing(51, 64);
    wing(51, 64);
    EXPECT_EQ(wheel->tag.toInt(), before + 2) << "every notch of a wheel acts";
    wing(50, 64);
    EXPECT_EQ(wheel->tag.toInt(), before + 1);
    // The wheel wrote its level to the channels of its type on the selection.
    const QString type = pal.wheelStrip->wheelNames.wheelChannelName[0];
    int32_t written = 0;
    for (int32_t c = 1; c <= 12; ++c)
        if (desk().channelAttribute[c] == type && level(c) == before + 1)
            ++written;
    EXPECT_EQ(written, 2) << qPrintable(type) << " of both washes";

    // The Faders page: one set per profile, six of the wash and six of the spot.
    press(27);
    ASSERT_EQ(pal.cmdUser->themeColor(), frmPalettes::kActiveTab);
    ASSERT_EQ(pal.fadersPage->faderCount(), 12);
    EXPECT_EQ(pal.wing->wingFaderBank(), 1);
    // Strip 0's key: half, full, off.
    for (int32_t expected : {127, 255, 0}) {
        wing(52, 127);
        wing(52, 0);
        EXPECT_EQ(pal.fadersPage->fader(1)->myValue(), expected);
    }
    // The bank keys choose as they are let go (the press of 114 and 116 is the panel's,
    // which steps the current playback). Bank 2: strip 2's up key is fader 11, the spot's
    // fifth channel.
    wing(115, 0);
    EXPECT_EQ(pal.wing->wingFaderBank(), 2);
    EXPECT_FALSE(Main::instance().wingFadeTimeAdjust) << "the palette took key 115";
    const int32_t spot = pal.fadersPage->fader(11)->myValue();
    wing(61, 127);
    EXPECT_EQ(pal.fadersPage->fader(11)->myValue(), spot + 1);
    // Bank 3 has no fader 17: the note is no palette's.
    wing(116, 0);
    EXPECT_EQ(pal.wing->wingFaderBank(), 3);
    EXPECT_FALSE(pal.recieveMidiNote(QStringLiteral("1"), QStringLiteral("51"), QStringLiteral("127")));
    // The numbers under the faders of bank 2: 1 to 4 under faders 9 to 12.
    wing(115, 0);
    std::vector<QString> numbers;
    for (const PalettePresetButtons::PrintedText &t : pal.presetButtons->printedText)
        numbers.push_back(t.text);
    EXPECT_EQ(numbers, (std::vector<QString> {"1", "2", "3", "4"}));
    saveWindowShot(frameOf(&pal), roadShotName(QStringLiteral("frmPalettes-wing-Faders")));
}

TEST_F(WingRoadTest, OnThePadPageTheWingNudgesAndStepsTheFineStep)
{
    frmPalettes &pal = palette();
    press(28);
    ASSERT_EQ(pal.cmdMisc1->themeColor(), frmPalettes::kActiveTab);
    JoystickPage *page = pal.joystickPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    // The pan of the washes moves one step left (up the pan range) and no arrow stays
    // held.
    const int32_t pan = level(kPan1);
    ASSERT_LT(pan, 255);
    wing(60, 127);
    EXPECT_GT(level(kPan1), pan);
    EXPECT_EQ(page->cLeft->themeColor(), JoystickPage::kArrowRest);
    EXPECT_FALSE(page->moveTimer.isActive());
    // Key 93 steps the fine step: 255, then 32.
    ASSERT_EQ(page->c255->themeColor(), JoystickPage::kChosen);
    wing(93, 127);
    EXPECT_EQ(page->c1->themeColor(), JoystickPage::kChosen);
    // Step shift 1 steps down to 0 on the third notch, and no further.
    turn(75, 100);
    EXPECT_EQ(page->txtStepShift->text(), QStringLiteral("0"));
    // Key 76 raises it again, never past the shape's total steps.
    turn(76, 100);
    EXPECT_EQ(page->txtStepShift->text(), QStringLiteral("1"));
    page->txtTotalSteps->setText(QStringLiteral("2"));
    turn(76, 100);
    turn(76, 100);
    EXPECT_EQ(page->txtStepShift->text(), QStringLiteral("2"));
    page->txtTotalSteps->setText(QStringLiteral("20"));
    // The fixture offset goes down to -1 and no further, and up again with 81.
    for (int i = 0; i < 3; ++i)
        turn(80, 100);
    EXPECT_EQ(page->txtFixtureOffset->text(), QStringLiteral("-1"));
    turn(81, 100);
    EXPECT_EQ(page->txtFixtureOffset->text(), QStringLiteral("0"));
    saveWindowShot(frameOf(&pal), roadShotName(QStringLiteral("frmPalettes-wing-Joystick")));
}

TEST_F(WingRoadTest, TheWingsLightsFollowThePagesAndNeverCarryADataByteAbove127)
{
    frmPalettes &pal = palette();
    sent().clear();
    press(16);
    // The Color key lit, the other page keys and the bank keys dark.
    Bytes pageKeys;
    for (uint8_t k = 17; k <= 31; ++k)
        pageKeys.push_back({0x80, k, 0});
    for (uint8_t k = 114; k <= 116; ++k)
        pageKeys.push_back({0x81, k, 0});
    pageKeys.push_back({0x90, 16, 127});
    EXPECT_TRUE(contains(sent(), pageKeys));
    // The palette wheel's light, and the keys of the three shown presets.
    EXPECT_TRUE(contains(sent(), Bytes {{0x91, 90, 127}}));
    Bytes presetKeys {{0x91, 0, 127}, {0x91, 1, 127}, {0x91, 2, 127}};
    for (uint8_t k = 3; k < 16; ++k)
        presetKeys.push_back({0x81, k, 0});
    EXPECT_TRUE(contains(sent(), presetKeys));

    // The Faders page: its key, bank 1 half lit; bank 3's key lit when chosen.
    sent().clear();
    click(pal.cmdUser);
    EXPECT_TRUE(contains(sent(), Bytes {{0x90, 27, 127}, {0x91, 114, 64}}));
    sent().clear();
    wing(116, 0);
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent().back(), (std::array<uint8_t, 3> {0x91, 116, 127}));

    // The pad page lights the pad's keys.
    sent().clear();
    click(pal.cmdMisc1);
    EXPECT_TRUE(contains(sent(), Bytes {{0x91, 93, 127}, {0x91, 96, 127}, {0x91, 52, 127}}));

    // Whatever a caller passes, a data byte keeps its top bit clear.
    sent().clear();
    MIDIEngine::sendWingNoteOn(1, 5, 200);
    MIDIEngine::sendWingNoteOn(1, 300, 127);
    EXPECT_EQ(sent(), (Bytes {{0x91, 5, 127}}));

    // Without the wing nothing is sent.
    frmTop::instance().QuillmoraControlWing = false;
    sent().clear();
    click(pal.cmdColor);
    EXPECT_TRUE(sent().empty());
}

TEST_F(WingRoadTest, WithoutACursorTheFirstStepBackOnlyMarksTheFirstFrame)
{
    frmPalettes &pal = palette();
    // Button 1 is the hidden Amber: marked all the same, at its rest width.
    pal.wing->movePreviousHighLight();
    EXPECT_EQ(pal.wing->getHighlightedPreset(), 1);
    EXPECT_EQ(pal.presetButtons->shapeHighLight[1]->BorderWidth(), 3);
    pal.wing->moveNextHighLight();
    EXPECT_EQ(pal.wing->getHighlightedPreset(), buttonOf(QStringLiteral("Blue")));
    EXPECT_EQ(pal.presetButtons->shapeHighLight[1]->BorderColor(), PresetFrame::kRest);
    // Two yellow frames: the lower is the cursor, and a move clears both.
    pal.presetButtons->shapeHighLight[4]->setBorder(PresetFrame::kChosen, 4);
    EXPECT_EQ(pal.wing->getHighlightedPreset(), 2);
    pal.wing->moveNextHighLight();
    EXPECT_EQ(pal.wing->getHighlightedPreset(), 3);
    EXPECT_EQ(pal.presetButtons->shapeHighLight[4]->BorderColor(), PresetFrame::kRest);
    // The cursor's delete takes the preset file to the trash without applying it.
    const QString red = programPath(QStringLiteral("Palettes/Road/Color/Red.USF"));
    ASSERT_TRUE(QFile::exists(red));
    turn(89);
    ASSERT_EQ(pal.wing->getHighlightedPreset(), buttonOf(QStringLiteral("Red")));
    wing(47, 127);
    wing(113, 127);
    wing(47, 0);
    EXPECT_FALSE(QFile::exists(red));
    EXPECT_EQ(level(kRed1), 0) << "the deleted preset was not applied";
    EXPECT_EQ(buttonOf(QStringLiteral("Red")), 0);
    EXPECT_EQ(pal.wing->getHighlightedPreset(), 0) << "the rebuilt page has no cursor";
}

// What the palette takes and what it leaves to the desk's other receivers.
TEST_F(WingRoadTest, ThePaletteTakesItsNotesAndLeavesTheRest)
{
    frmPalettes &pal = palette();
    struct Case {
        ButtonPlus *page;
        const char *channel;
        const char *note;
        const char *velocity;
        bool consumed;
        const char *why;
    };
    const Case cases[] = {
        {pal.cmdColor, "2", "0", "127", false, "channel 2 is no wing key"},
        {pal.cmdColor, "1", "47", "64", false, "shift is never taken"},
        {pal.cmdColor, "1", "88", "127", false, "the cursor acts on its release"},
        {pal.cmdColor, "1", "16", "127", true, "a page key's press counts as taken"},
        {pal.cmdColor, "1", "0", "127", true, "a preset key of a shown preset"},
        {pal.cmdColor, "1", "5", "127", false, "a preset key without a preset"},
        {pal.cmdColor, "1", "115", "0", false, "the bank keys only on the Faders page"},
        {pal.cmdColor, "1", "34", "127", false, "the panel's Play key"},
        {pal.cmdColor, "1", "046", "127", false, "a key goes by its number's text"},
        {pal.cmdColor, "1", "46", "127", true, "release"},
        {pal.cmdUser, "1", "115", "0", true, "bank 2"},
        {pal.cmdUser, "1", "90", "127", false, "the preset key is no Faders page key"},
        {pal.cmdMisc1, "1", "93", "127", true, "the fine step"},
        {pal.cmdMisc1, "1", "92", "1", true, "a slow turn of the pad's key is the wheel's"},
    };
    for (const Case &c : cases) {
        click(c.page);
        EXPECT_EQ(
            pal.recieveMidiNote(QLatin1String(c.channel), QLatin1String(c.note), QLatin1String(c.velocity)),
            c.consumed)
            << c.why;
        if (QLatin1String(c.velocity) != QLatin1String("0"))
            pal.recieveMidiNote(QLatin1String(c.channel), QLatin1String(c.note), QStringLiteral("0"));
    }
    frmTop::instance().QuillmoraControlWing = false;
    EXPECT_FALSE(pal.recieveMidiNote(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("127")));
    EXPECT_TRUE(dialogs().messages().empty());

    // Left by the palette, key 115 goes on to the panel, which toggles its fade-time wheels.
    frmTop::instance().QuillmoraControlWing = true;
    click(pal.cmdColor);
    ASSERT_FALSE(Main::instance().wingFadeTimeAdjust);
    press(115);
    EXPECT_TRUE(Main::instance().wingFadeTimeAdjust);
}

TEST_F(WingRoadTest, OutsideProgrammingModeAPageKeySwitchesTheModeFirst)
{
    frmTop &top = frmTop::instance();
    top.cmdPlaybackMode_Click();
    ASSERT_FALSE(top.programingMode);
    wing(20, 127);
    EXPECT_TRUE(top.programingMode);
    EXPECT_EQ(palette().cmdColor->themeColor(), frmPalettes::kActiveTab) << "the press opens nothing";
    wing(20, 0);
    EXPECT_EQ(palette().cmdFunction->themeColor(), frmPalettes::kActiveTab);
}

// ---- the Matrix page ----

TEST_F(WingRoadTest, TheMatrixTabOpensThePixelMatrixWindowOnTheLayoutsMatrix)
{
    DeskState &d = desk();
    // The washes are the cells of a 2 x 1 matrix "Wall"; the spot is a matrix of its own.
    for (int32_t f = 1; f <= 2; ++f) {
        d.fixtureMatrixFlag[f] = QStringLiteral("YesMatrix");
        d.fixtureLayer[f] = QStringLiteral("Wall");
        d.fixtureMatrixX[f] = f;
        d.fixtureMatrixY[f] = 1;
    }
    d.fixtureMatrixFlag[3] = QStringLiteral("YesMatrix");
    d.fixtureLayer[3] = QStringLiteral("Floor");
    d.fixtureMatrixX[3] = 1;
    d.fixtureMatrixY[3] = 1;
    // The current playback's two steps: wash 1 red, then wash 2 blue.
    frmPlayBackControl &p = makePlayback(1, 2);
    d.currentPlayback = 1;
    p.cuelist().setLevel(kRed1, 1, 255);
    p.cuelist().setLevel(kBlue1 + 6, 2, 100);
    p.cuelist().setLevel(kGreen1 + 6, 2, 1);

    frmPalettes &pal = palette();
    fixture::instance().currentFixtureLayer = QStringLiteral("View 1");
    click(pal.cmdMisc2);
    EXPECT_EQ(pal.cmdMisc2->themeColor(), frmPalettes::kActiveTab);
    EXPECT_EQ(pal.getpaletteCurrentlyActive(), QStringLiteral("Matrix"));
    EXPECT_FALSE(pal.wheelStrip->wheelStripShown());
    EXPECT_EQ(pal.myPaletteCls().currentTypeName, QStringLiteral("Color"))
        << "the category stays the page's before";
    EXPECT_TRUE(dialogs().messages().empty());
    frmVeskoMatrix *matrix = frmVeskoMatrix::loaded();
    ASSERT_NE(matrix, nullptr);
    EXPECT_TRUE(matrix->isVisible());
    // No matrix is named after the layout's view: the first listed is chosen.
    EXPECT_EQ(matrix->cmboMatrixList->itemCount(), 2);
    EXPECT_EQ(matrix->cmboMatrixList->text(), QStringLiteral("Wall"));
    EXPECT_EQ(matrix->myMatrixName, QStringLiteral("Wall"));
    EXPECT_EQ(matrix->txtX->text(), QStringLiteral("2"));
    EXPECT_EQ(matrix->txtY->text(), QStringLiteral("1"));
    // One frame per step, each cell its fixture's colour in that step.
    ASSERT_TRUE(matrix->pictureFrames);
    EXPECT_EQ(matrix->pictureFrames, matrix->textFrames);
    ASSERT_EQ(matrix->pictureFrames->Count(), 2);
    EXPECT_EQ(matrix->pictureFrames->GetFrame(0)->GetColor(0), 255);
    EXPECT_EQ(matrix->pictureFrames->GetFrame(0)->GetColor(1), 0);
    EXPECT_EQ(matrix->pictureFrames->GetFrame(1)->GetColor(1), 100 * 65536 + 256);
    saveWindowShot(matrix, roadShotName(QStringLiteral("frmVeskoMatrix")));
    saveWindowShot(frameOf(&pal), roadShotName(QStringLiteral("frmPalettes-Matrix")));

    // The layout showing "Floor": that matrix, 1 x 1.
    fixture::instance().currentFixtureLayer = QStringLiteral("Floor");
    click(pal.cmdMisc2);
    EXPECT_EQ(matrix->cmboMatrixList->text(), QStringLiteral("Floor"));
    EXPECT_EQ(matrix->txtX->text(), QStringLiteral("1"));

    // Another page puts the window away.
    click(pal.cmdColor);
    EXPECT_FALSE(matrix->isVisible());
}

} // namespace
} // namespace quill::test
