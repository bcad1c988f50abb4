// The sound-to-matrix effect's engine on a desk of RGB cells: the spectrum slots each
// column's band reads, the members a matrix takes, each of the eight renderers on a 4 x 4
// matrix, the random colour picks, Color Flash bounded to 0..255, and the switch-off
// that darkens the matrix's own colour channels once; the scene string of its step.
#include "effects/audio/model/SoundToMatrixEngine.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "effects/audio/model/SoundToMatrixSceneString.h"
#include "fixtures/model/ClsFixture.h"
#include "support/CoreDeskFixture.h"

#include <gtest/gtest.h>

namespace quill::test {
namespace {

// Feeds the engine handmade spectra and reads the result back from the desk's live levels. The
// fixture patches a square matrix, setMatrix collects its cells from the desk, and receive turns a
// spectrum into one band per column and draws the chosen mode into the levels. spectrumFor works
// backwards from the wanted bands, and picture turns the drawn levels into text that can be
// compared. The mode is set before the colours, because a random mode does not take a front
// colour. The scene string tests at the end need no desk.
class SoundToMatrixEngineTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        DeskState &d = desk();
        tables::redimForMoreUniverses(d, 512);
        // Profile 1: dimmer, red, green, blue; profile 2 has no blue.
        d.setProfileSlotCount(2);
        ClsFixture &rgb = d.profile(1);
        // Colour channels count from 1 within the fixture: a cell starting at channel 5 has its
        // red, number 2, on desk channel 6.
        rgb.set_redChannel(2);
        rgb.set_greenChannel(3);
        rgb.set_blueChannel(4);
        ClsFixture &rg = d.profile(2);
        rg.set_redChannel(2);
        rg.set_greenChannel(3);
    }

    // A side x side matrix "Wall" of 4-channel cells from channel 1, in row order.
    void patchMatrix(int side, const QString &name = QStringLiteral("Wall"))
    {
        DeskState &d = desk();
        for (int row = 1; row <= side; ++row)
            for (int col = 1; col <= side; ++col) {
                // Fixtures count from 1, and a second call would add to those already patched. The
                // start channels follow from the number: fixture 1 starts at 1, fixture 2 at 5,
                // fixture 16 at 61.
                const int f = ++d.fixtureCount;
                d.fixtureProfileSlot[f] = 1;
                d.fixtureStartChannel[f] = int16_t(4 * (f - 1) + 1);
                d.fixtureLayer[f] = name;
                d.fixtureMatrixFlag[f] = QStringLiteral("YesMatrix");
                d.fixtureMatrixX[f] = col;
                d.fixtureMatrixY[f] = row;
            }
    }

    // The colour of the cell at column, row as the live levels hold it.
    int32_t colourAt(const SoundToMatrixEngine &e, int col, int row) const
    {
        // Red is the low byte, then green, then blue: red 200 with green 100 gives 200 + 25600 =
        // 25800.
        for (const auto &c : e.cells())
            if (c.column == col && c.row == row)
                return desk().dmxLevels[c.red] + 256 * desk().dmxLevels[c.green]
                    + 65536 * desk().dmxLevels[c.blue];
        // No cell here. The value differs from every colour of three bytes, so picture shows the
        // gap as a dot.
        return -1;
    }

    // A 4-row picture of the matrix, top row first: F front, B back, . other.
    QStringList picture(const SoundToMatrixEngine &e) const
    {
        QStringList rows;
        for (int row = 1; row <= e.height(); ++row) {
            QString line;
            for (int col = 1; col <= e.width(); ++col) {
                const int32_t c = colourAt(e, col, row);
                // The front colour is tested first, so a test that gives both colours the same
                // value would see only F.
                line += c == e.frontColor() ? QLatin1Char('F')
                    : c == e.backColor()    ? QLatin1Char('B')
                                            : QLatin1Char('.');
            }
            rows << line;
        }
        return rows;
    }

    // A spectrum that gives each band of a 4-wide matrix (slotList 30, 158, 286, 414) the
    // value wanted with a divisor of 1: the square root of |slot| \ 40.
    static std::vector<float> spectrumFor(std::array<int, 4> bands)
    {
        std::vector<float> x(1025, 0.0f);
        const int slotList[] = {30, 158, 286, 414};
        for (size_t i = 0; i < 4; ++i)
            x[size_t(slotList[i])] = float(bands[i] * bands[i] * 40);
        return x;
    }
};

TEST_F(SoundToMatrixEngineTest, EachColumnsBandReadsItsSpectrumSlots)
{
    const auto w16 = SoundToMatrixEngine::bandSlots(16);
    ASSERT_EQ(w16.size(), 16u);
    EXPECT_EQ(w16[0], (std::vector<int32_t> {2, 4, 6, 8, 10, 12, 14, 16, 18, 20})) << "a low column";
    EXPECT_EQ(w16[1], w16[0]);
    // Neighbouring bands overlap: this column reads 30, 62 and 94, and the next one already starts
    // at 62.
    EXPECT_EQ(w16[2], (std::vector<int32_t> {30, 62, 94}));
    EXPECT_EQ(w16[15], (std::vector<int32_t> {446, 478, 510}));
    std::vector<int32_t> firsts;
    for (size_t j = 2; j < 16; ++j)
        firsts.push_back(w16[j].front());
    EXPECT_EQ(
        firsts, (std::vector<int32_t> {30, 62, 94, 126, 158, 190, 222, 254, 286, 318, 350, 382, 414, 446}));
    const auto w4 = SoundToMatrixEngine::bandSlots(4);
    // The columns lie 128 slots apart here and 32 apart at width 16, which is 512 divided by the
    // width. In whole numbers that would reach 0 above 512, hence the widths 600 and 2000 below.
    EXPECT_EQ(w4, (std::vector<std::vector<int32_t>> {{30}, {158}, {286}, {414}})) << "no low columns at 4";
    // Wide matrices stay inside the spectrum and never step by 0.
    for (int w : {300, 600, 2000})
        for (const auto &slotList : SoundToMatrixEngine::bandSlots(w))
            for (int32_t s : slotList)
                ASSERT_LE(s, 1023) << w;
    EXPECT_EQ(SoundToMatrixEngine::divisor(200, 1000), 15);
    EXPECT_EQ(SoundToMatrixEngine::divisor(1000, 1000), 1) << "never 0";
}

TEST_F(SoundToMatrixEngineTest, AMatrixTakesOnlyCellsWithAProfileAndAllThreeColours)
{
    patchMatrix(4);
    DeskState &d = desk();
    // The desk is changed before setMatrix, which picks the cells. Fixtures 2, 3 and 4 drop out,
    // leaving 16 - 3 = 13. All three are in the top row, so the other rows still give a width and
    // height of 4.
    d.fixtureProfileSlot[2] = 2; // no blue
    d.fixtureMatrixFlag[3] = QString(); // not a matrix cell
    d.fixtureProfileSlot[4] = 0; // no profile
    SoundToMatrixEngine e;
    e.setMatrix(QStringLiteral("Wall"), d);
    EXPECT_EQ(e.cells().size(), 13u);
    EXPECT_EQ(e.width(), 4);
    EXPECT_EQ(e.height(), 4);
    EXPECT_EQ(e.cells().front().red, 2);
    EXPECT_EQ(e.cells().front().blue, 4);
    SoundToMatrixEngine none;
    none.setMatrix(QStringLiteral("Ceiling"), d);
    EXPECT_EQ(none.width(), 0);
    none.setMode(SoundToMatrixEngine::NormalEq);
    none.receive(spectrumFor({9, 9, 9, 9}), 1, d.dmxLevels);
    EXPECT_EQ(d.dmxLevels[2], 0) << "a matrix nobody carries draws nothing";
}

TEST_F(SoundToMatrixEngineTest, TheRenderersOnAFourByFourMatrix)
{
    patchMatrix(4);
    struct Case {
        const char *name;
        int32_t mode;
        std::array<int, 4> bands;
        QStringList picture;
    };
    // A bar is one row shorter than its band and stops at the matrix height: bands 1, 2, 4 and 9
    // light 0, 1, 3 and 4 rows. The level meter follows the same rule, so level 3 lights two rows.
    const std::vector<Case> cases {
        {"Normal EQ: bars from the bottom", SoundToMatrixEngine::NormalEq, {1, 2, 4, 9},
            {"BBBF", "BBFF", "BBFF", "BFFF"}},
        {"Upside Down EQ: bars from the top", SoundToMatrixEngine::UpsideDownEq, {1, 2, 4, 9},
            {"BFFF", "BBFF", "BBFF", "BBBF"}},
        {"Level Meter: twice the mean", SoundToMatrixEngine::LevelMeter, {1, 1, 2, 2}, // mean 1.5 -> level 3
            {"BBBB", "BBBB", "FFFF", "FFFF"}},
        {"Level Meter: quiet", SoundToMatrixEngine::LevelMeter, {0, 0, 0, 1},
            {"BBBB", "BBBB", "BBBB", "BBBB"}},
        {"a mode that draws nothing", 8, {9, 9, 9, 9}, {"....", "....", "....", "...."}},
    };
    for (const Case &c : cases) {
        // Level 7 on all channels is neither the front nor the back colour, so a cell that was not
        // drawn shows as a dot.
        desk().dmxLevels.fill(7);
        SoundToMatrixEngine e;
        e.setMatrix(QStringLiteral("Wall"), desk());
        e.setMode(c.mode);
        e.setFrontColor(0x00FF00);
        e.setBackColor(0x000040);
        e.receive(spectrumFor(c.bands), 1, desk().dmxLevels);
        // The bands are worked out even in the mode that draws nothing.
        EXPECT_EQ(e.bands(), (std::vector<int32_t> {c.bands.begin(), c.bands.end()})) << c.name;
        EXPECT_EQ(picture(e), c.picture) << c.name;
    }
}

TEST_F(SoundToMatrixEngineTest, MultiColorEqColoursTheBarsByHeight)
{
    patchMatrix(4);
    SoundToMatrixEngine e;
    e.setMatrix(QStringLiteral("Wall"), desk());
    e.setMode(SoundToMatrixEngine::MultiColorEq);
    e.setBackColor(0);
    // Band 9 fills a column to the top, so the colour of each row can be read from column 1.
    e.receive(spectrumFor({9, 9, 9, 2}), 1, desk().dmxLevels);
    // Height 4: row 1 from the bottom (<= 1.32) green, row 2 (<= 2.64) yellow, 3 and 4 red.
    EXPECT_EQ(colourAt(e, 1, 4), 0x00FF00);
    // With red in the low byte, 0x00FFFF is red plus green, which is yellow, and 0x0000FF is red.
    EXPECT_EQ(colourAt(e, 1, 3), 0x00FFFF);
    EXPECT_EQ(colourAt(e, 1, 2), 0x0000FF);
    EXPECT_EQ(colourAt(e, 1, 1), 0x0000FF);
    EXPECT_EQ(colourAt(e, 4, 4), 0x00FF00) << "band 2 lights the bottom row only";
    EXPECT_EQ(colourAt(e, 4, 3), 0);
}

TEST_F(SoundToMatrixEngineTest, ColorFlashScalesTheFrontColourAndStaysWithin255)
{
    patchMatrix(4);
    struct Case {
        std::array<int, 4> bands;
        int32_t red; // of the front colour 200 red, 100 green
        int32_t green;
    };
    // Band 5 halves the colour, 200 and 100 becoming 100 and 50. Band 1 draws nothing, so the 7
    // filled in beforehand remains. At band 40 the same scale would give 800 and 400, and both are
    // held at 255.
    for (const Case c :
        {Case {{5, 5, 5, 5}, 100, 50}, Case {{1, 1, 1, 1}, 7, 7}, Case {{40, 40, 40, 40}, 255, 255}}) {
        desk().dmxLevels.fill(7);
        SoundToMatrixEngine e;
        e.setMatrix(QStringLiteral("Wall"), desk());
        e.setMode(SoundToMatrixEngine::ColorFlash);
        e.setFrontColor(200 + 100 * 256);
        e.receive(spectrumFor(c.bands), 1, desk().dmxLevels);
        EXPECT_EQ(desk().dmxLevels[2], c.red) << c.bands[0];
        EXPECT_EQ(desk().dmxLevels[3], c.green) << c.bands[0];
    }
}

TEST_F(SoundToMatrixEngineTest, TheRandomModesPickTheirOwnColourEvery17thBlockAndSparkleByBand)
{
    patchMatrix(4);
    SoundToMatrixEngine e;
    e.setMatrix(QStringLiteral("Wall"), desk());
    e.setMode(SoundToMatrixEngine::RandomColorFlash);
    e.setFrontColor(0x123456);
    EXPECT_EQ(e.frontColor(), 0) << "the mode's own colours: the front colour is not taken";
    // The colour of each block: the first pick on block 17, the next on block 34.
    std::vector<int32_t> colours;
    for (int block = 1; block <= 40; ++block) {
        // The spectrum is silent throughout: the count towards the next pick goes by blocks
        // received, not by loudness.
        e.receive(spectrumFor({0, 0, 0, 0}), 15, desk().dmxLevels);
        colours.push_back(e.frontColor());
    }
    for (int block = 1; block <= 16; ++block)
        EXPECT_EQ(colours[size_t(block - 1)], 0) << block;
    for (int block = 18; block <= 33; ++block)
        EXPECT_EQ(colours[size_t(block - 1)], colours[16]) << block;
    const auto &table = SoundToMatrixEngine::kRandomColours;
    // The pick is random, so only its place in the table can be checked. The two picks are not
    // compared, since both may be the same colour.
    EXPECT_NE(std::find(table.begin(), table.end(), colours[16]), table.end());
    EXPECT_NE(std::find(table.begin(), table.end(), colours[33]), table.end());

    // Color Frequency: a column far louder than the height always sparkles, a silent one
    // never.
    SoundToMatrixEngine sparkle;
    sparkle.setMatrix(QStringLiteral("Wall"), desk());
    sparkle.setMode(SoundToMatrixEngine::ColorFrequency);
    sparkle.setFrontColor(0xFFFFFF);
    sparkle.setBackColor(0);
    sparkle.receive(spectrumFor({0, 9, 0, 9}), 1, desk().dmxLevels);
    EXPECT_EQ(picture(sparkle), (QStringList {"BFBF", "BFBF", "BFBF", "BFBF"}));
}

TEST_F(SoundToMatrixEngineTest, SwitchingOffDarkensOnlyTheMatrixsOwnColourChannelsTheDeskHolds)
{
    patchMatrix(2);
    DeskState &d = desk();
    d.dmxLevels.fill(99);
    // Ownership counts per channel, not per cell: red on 6 keeps its level while green on 7, in
    // the same cell, goes dark.
    d.channelOwnerPlayback[6] = 3; // cell 2's red is a playback's
    SoundToMatrixEngine e;
    e.setMatrix(QStringLiteral("Wall"), d);
    e.clear(d);
    EXPECT_EQ(d.dmxLevels[1], 99) << "a dimmer channel is no colour of the matrix";
    EXPECT_EQ(d.dmxLevels[2], 0);
    EXPECT_EQ(d.channelColorText[2], QStringLiteral("0"));
    EXPECT_EQ(d.dmxLevels[6], 99) << "owned by a playback";
    EXPECT_EQ(d.dmxLevels[7], 0);
    // Four cells of four channels take up channels 1 to 16, so 17 is the first one outside.
    EXPECT_EQ(d.dmxLevels[17], 99) << "beyond the matrix";
}

} // namespace
} // namespace quill::test

namespace quill {
namespace {

TEST(SoundToMatrixSceneStringTest, TheStepStringIsByteExactAndRefusesWhatTheReaderWouldMisread)
{
    using S = SoundToMatrixSceneString;
    // The string is a space, then mode, matrix name, front and back colour, parted by commas. A
    // comma in the name would shift the fields after it, so build returns nothing for such a name.
    // Modes 9 and 16 pass here, while 8 and 17 on either side are refused.
    EXPECT_EQ(S::build(9, QStringLiteral("Ceiling"), 65280, 0), QStringLiteral(" 9,Ceiling,65280,0"));
    EXPECT_EQ(S::build(14, QStringLiteral("A"), 255, 0), QStringLiteral(" 14,A,255,0"));
    EXPECT_EQ(S::build(9, QString(), 65280, 0), QStringLiteral(" 9,,65280,0")) << "no matrix chosen";
    EXPECT_EQ(S::build(16, QStringLiteral("Wall"), -1, 0), QStringLiteral(" 16,Wall,-1,0"));
    EXPECT_EQ(S::build(9, QStringLiteral("Left,Right"), 255, 0), std::nullopt) << "a comma in the name";
    EXPECT_EQ(S::build(8, QStringLiteral("A"), 255, 0), std::nullopt) << "8 is a media command";
    EXPECT_EQ(S::build(17, QStringLiteral("A"), 255, 0), std::nullopt);

    EXPECT_EQ(S::modeOf(QStringLiteral("Multi Color EQ")), 9);
    // The effect is found with a small or a capital first letter, and both spellings give mode 15.
    EXPECT_EQ(S::modeOf(QStringLiteral("random Color Flash")), 15);
    EXPECT_EQ(S::modeOf(QStringLiteral("Random Color Flash")), 15) << "by its key too";
    EXPECT_EQ(S::modeOf(QStringLiteral("Level Meter")), 16);
    EXPECT_EQ(S::modeOf(QStringLiteral("Pick Audio Mode")), std::nullopt)
        << "Preview before a choice writes nothing";
}

} // namespace
} // namespace quill
