// The per-channel table that takes memory on demand: it reads as a table of defaults until
// something else is stored, keeps its entries through a resize like Table, and gives its
// memory back only when nothing would read differently.
#include "cuelist/model/OnDemandTable.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "support/Sanitizers.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <malloc.h>
#include <vector>

namespace quill::test {
namespace {

TEST(OnDemandTableTest, ReadsDefaultsWithoutMemoryUntilAnOtherValueIsStored)
{
    OnDemandTable<float> t;
    EXPECT_EQ(t.upper(), -1);
    t.resize(16 * 512);
    EXPECT_EQ(t.upper(), 16 * 512);
    EXPECT_EQ(t.bytesHeld(), 0u);
    EXPECT_EQ(t.heldData(), nullptr);
    EXPECT_EQ(t[1], 0.0f);
    EXPECT_EQ(t[16 * 512], 0.0f);
    t.set(7, 0.0f);
    EXPECT_FALSE(t.held()) << "a stored 0 needs no memory";
    t.set(7, 2.5f);
    ASSERT_TRUE(t.held());
    EXPECT_EQ(t.bytesHeld(), (16 * 512 + 1) * sizeof(float));
    EXPECT_EQ(t[7], 2.5f);
    EXPECT_EQ(t[6], 0.0f);
    EXPECT_EQ(t[8], 0.0f);
}

// Whatever is stored reads back to the bit: a -0 or a NaN is not taken for a default.
TEST(OnDemandTableTest, OnlyTheAllZeroBitsAreTheDefault)
{
    struct Case {
        const char *name;
        float value;
        bool takesMemory;
    };
    const Case cases[] = {
        {"zero", 0.0f, false},
        {"minus zero", -0.0f, true},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), true},
        {"smallest", std::numeric_limits<float>::denorm_min(), true},
        {"negative", -1.0f, true},
    };
    for (const Case &c : cases) {
        OnDemandTable<float> t;
        t.resize(4);
        t.set(2, c.value);
        EXPECT_EQ(t.held(), c.takesMemory) << c.name;
        const float back = t[2];
        EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << c.name;
    }
}

TEST(OnDemandTableTest, AResizeKeepsTheEntriesAndTakesNoMemoryForATableWithout)
{
    OnDemandTable<int32_t> t;
    t.resize(512);
    t.resize(16 * 512);
    EXPECT_FALSE(t.held());
    t.set(512, 9);
    t.set(4000, 11);
    t.resize(1024);
    EXPECT_EQ(t.upper(), 1024);
    EXPECT_EQ(t.bytesHeld(), 1025 * sizeof(int32_t));
    EXPECT_EQ(t[512], 9);
    t.resize(16 * 512);
    EXPECT_EQ(t[512], 9);
    EXPECT_EQ(t[4000], 0) << "the entry above the smaller bound went with it";
    EXPECT_EQ(t[16 * 512], 0);
}

TEST(OnDemandTableTest, MemoryGoesBackOnlyWhenEveryEntryIsTheDefault)
{
    OnDemandTable<bool> t;
    t.resize(100);
    t.set(100, true);
    t.releaseIfDefault();
    EXPECT_TRUE(t.held());
    EXPECT_TRUE(t[100]);
    t.set(100, false);
    EXPECT_TRUE(t.held()) << "a default stored into memory leaves it held";
    t.releaseIfDefault();
    EXPECT_FALSE(t.held());
    EXPECT_EQ(t.upper(), 100) << "the bounds stay";
    EXPECT_FALSE(t[100]);
    t.set(3, true);
    t.clear();
    EXPECT_FALSE(t.held());
    EXPECT_FALSE(t[3]);
}

TEST(OnDemandTableTest, TheWritableEntriesTakeTheMemoryAtOnce)
{
    OnDemandTable<float> t;
    t.resize(32);
    float *cells = t.data();
    ASSERT_NE(cells, nullptr);
    EXPECT_TRUE(t.held());
    EXPECT_EQ(t.heldData(), cells);
    for (int i = 0; i <= 32; ++i)
        EXPECT_EQ(cells[i], 0.0f);
    cells[32] = 4.0f;
    EXPECT_EQ(t[32], 4.0f);
}

TEST(OnDemandTableTest, TheCheckedAccessRefusesAnIndexOutsideInEveryBuild)
{
    OnDemandTable<float> t;
    t.resize(10);
    EXPECT_THROW(t.checkedGet(11), RangeError);
    EXPECT_THROW(t.checkedGet(-1), RangeError);
    EXPECT_THROW(t.checkedSet(11, 1.0f), RangeError);
    EXPECT_THROW(t.checkedSet(11, 0.0f), RangeError) << "also a default, which would need no memory";
    EXPECT_FALSE(t.held());
    t.checkedSet(10, 1.0f);
    EXPECT_EQ(t.checkedGet(10), 1.0f);
}

// The channel x playback table reads as Table2D did, whatever the order of stores and resizes,
// and takes memory only at the first store of a value other than 0.
TEST(OnDemandTableTest, TheTwoDimensionalTableReadsAsATableOfZerosUntilAStore)
{
    struct Store {
        int row, col;
        float value;
    };
    struct Case {
        const char *name;
        std::vector<Store> stores;
        int rows, cols; // the resize after the stores
        bool held;
        std::vector<Store> reads; // what reads back afterwards
    };
    const std::vector<Case> cases {
        {"nothing stored", {}, 8192, 8, false, {{1, 1, 0}, {8192, 8, 0}, {0, 0, 0}}},
        {"only zeros stored", {{5, 3, 0.0f}, {8192, 8, 0.0f}}, 8192, 8, false, {{5, 3, 0}}},
        {"a step stored", {{5, 3, 0.25f}}, 8192, 8, true, {{5, 3, 0.25f}, {5, 2, 0}, {6, 3, 0}, {3, 5, 0}}},
        {"a store kept through a growth", {{512, 8, -1.5f}, {1, 0, 2}}, 8192, 8, true,
            {{512, 8, -1.5f}, {1, 0, 2}, {8192, 8, 0}, {513, 0, 0}}},
        {"a store outside a shrink goes with it", {{400, 7, 3}, {600, 2, 4}}, 512, 8, true,
            {{400, 7, 3}, {512, 8, 0}}},
        {"fewer playbacks keep the rows' first ones", {{9, 2, 1}, {9, 6, 5}}, 512, 4, true,
            {{9, 2, 1}, {9, 4, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OnDemandTable2D<float> t;
        Table2D<float> before; // the table it stands in for
        t.resize(8192, 8);
        before.resize(8192, 8);
        EXPECT_EQ(t.bytesHeld(), 0u);
        for (const Store &s : c.stores) {
            t.set(s.row, s.col, s.value);
            before.at(s.row, s.col) = s.value;
        }
        t.resize(c.rows, c.cols);
        before.resize(c.rows, c.cols);
        EXPECT_EQ(t.rows(), c.rows);
        EXPECT_EQ(t.cols(), c.cols);
        EXPECT_EQ(t.held(), c.held);
        for (const Store &r : c.reads)
            EXPECT_EQ(t.at(r.row, r.col), r.value) << r.row << "," << r.col;
        for (int row = 0; row <= c.rows; ++row)
            for (int col = 0; col <= c.cols; ++col)
                ASSERT_EQ(t.at(row, col), before.at(row, col)) << row << "," << col;
    }
}

TEST(OnDemandTableTest, AFillOfTheDefaultTakesNoMemoryAndAnyOtherFillsEveryEntry)
{
    OnDemandTable<int32_t> t;
    t.resize(64);
    t.fill(0);
    EXPECT_FALSE(t.held());
    t.fill(7);
    ASSERT_TRUE(t.held());
    for (int i = 0; i <= 64; ++i)
        EXPECT_EQ(t[i], 7) << i;
    t.fill(0);
    for (int i = 0; i <= 64; ++i)
        EXPECT_EQ(t[i], 0) << i;
}

// Written entry by entry as a Table is, the desk's on-demand table reads back every store and
// takes memory only at the first value other than the default.
TEST(OnDemandTableTest, TheDeskTableIsWrittenAndReadEntryByEntry)
{
    struct Case {
        const char *name;
        std::vector<std::pair<int, int32_t>> stores;
        bool held;
    };
    const std::vector<Case> cases {
        {"nothing", {}, false},
        {"zeros", {{1, 0}, {100, 0}}, false},
        {"one level", {{100, 128}}, true},
        {"a level stored and taken back to 0", {{3, 9}, {3, 0}}, true},
        {"negative", {{0, -5}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OnDemandDeskTable<int32_t> t;
        Table<int32_t> before(100);
        t.resize(100);
        for (const auto &[i, v] : c.stores) {
            t[i] = v;
            before[i] = v;
        }
        EXPECT_EQ(t.held(), c.held);
        for (int i = 0; i <= 100; ++i)
            ASSERT_EQ(int32_t(t[i]), before[i]) << i;
        const OnDemandDeskTable<int32_t> &readOnly = t;
        EXPECT_EQ(readOnly[100], before[100]);
    }
    OnDemandDeskTable<float> angles;
    angles.resize(8);
    angles[2] = 1.5f;
    angles[5] = angles[2]; // one entry into another, as a fixture move copies them
    EXPECT_EQ(angles[5], 1.5f);
    angles[2] = -0.0f;
    const float back = angles[2];
    EXPECT_TRUE(std::signbit(back)) << "a -0 reads back as stored";
}

// A dimmer show at 16 universes: the tables only a desk fade or Strobe All writes hold no
// memory until then, and read 0 as the tables held from the start did.
TEST(OnDemandTableTest, TheDesksFadeAndStrobeTablesHoldNothingUntilWritten)
{
    DeskState d;
    int32_t channels = 16 * DeskState::kUniverseSize;
    tables::redimForMoreUniverses(d, channels);
    EXPECT_EQ(d.deskFadeUpStep.rows(), channels);
    EXPECT_EQ(d.deskFadeDownStep.cols(), DeskState::kDeskFadePlaybacks);
    EXPECT_EQ(d.deskFadeValue.upper(), channels);
    EXPECT_EQ(d.strobeChannelLevel.upper(), channels);
    EXPECT_EQ(d.strobePanTiltLevels.upper(), channels);
    // A dimmer show has no pan or tilt channel to keep a position of.
    for (int f = 1; f <= channels; ++f)
        d.dmxLevels[f] = 255;
    d.fixtureCount = int16_t(channels);
    tables::setOriginalPostionForAllFixtures(d);
    const size_t held = d.deskFadeUpStep.bytesHeld() + d.deskFadeDownStep.bytesHeld()
        + d.deskFadeValue.bytesHeld() + d.strobeChannelLevel.bytesHeld() + d.strobePanTiltLevels.bytesHeld()
        + d.sceneClipboard.bytesHeld() + d.fixtureGoboAngle.bytesHeld() + d.originalPanPosition.bytesHeld()
        + d.originalTiltPosition.bytesHeld();
    EXPECT_EQ(held, 0u);
    for (const int ch : {1, 512, channels}) {
        EXPECT_EQ(d.deskFadeUpStep.at(ch, DeskState::kDeskFadePlaybacks), 0.0f);
        EXPECT_EQ(d.deskFadeDownStep.at(ch, 1), 0.0f);
        EXPECT_EQ(d.deskFadeValue[ch], 0.0f);
        EXPECT_EQ(d.strobeChannelLevel[ch], 0);
        EXPECT_EQ(d.strobePanTiltLevels[ch], 0);
        EXPECT_EQ(d.sceneClipboard[ch], 0);
        EXPECT_EQ(d.fixtureGoboAngle[ch], 0.0f);
        EXPECT_EQ(d.originalPanPosition[ch], 0);
    }
    d.deskFadeUpStep.set(channels, 3, 1.5f);
    EXPECT_EQ(d.deskFadeUpStep.bytesHeld(),
        size_t(channels + 1) * (DeskState::kDeskFadePlaybacks + 1) * sizeof(float));
    EXPECT_FALSE(d.deskFadeDownStep.held());
    // A moving head's pan channel keeps its position.
    d.fixturePanChannel[7] = 12;
    d.dmxLevels[12] = 90;
    tables::setOriginalPostionForAllFixtures(d);
    EXPECT_EQ(d.originalPanPosition[7], 90);
    EXPECT_TRUE(d.originalPanPosition.held());
    EXPECT_FALSE(d.originalTiltPosition.held());
}

// The same on the heap: the nine tables, taken at their first store after the sizing, add
// what they would otherwise have held from the start (0.8 MB at 16 universes).
TEST(OnDemandTableTest, TheFirstStoresTakeTheHeapTheSizingNoLongerTakes)
{
    QUILL_SKIP_MEMORY_FIGURES_UNDER_SANITIZER();
    const auto heap = [] {
        const struct mallinfo2 m = mallinfo2();
        return static_cast<double>(m.uordblks + m.hblkhd);
    };
    DeskState d;
    int32_t channels = 16 * DeskState::kUniverseSize;
    tables::redimForMoreUniverses(d, channels);
    const double sized = heap();
    d.deskFadeUpStep.set(1, 1, 1.0f);
    d.deskFadeDownStep.set(1, 1, 1.0f);
    d.deskFadeValue.set(1, 1.0f);
    d.strobeChannelLevel.set(1, 1);
    d.strobePanTiltLevels.set(1, 1);
    d.sceneClipboard[1] = 1;
    d.fixtureGoboAngle[1] = 1.0f;
    d.originalPanPosition[1] = 1;
    d.originalTiltPosition[1] = 1;
    const double entries = channels + 1;
    const double expected
        = 2 * entries * (DeskState::kDeskFadePlaybacks + 1) * sizeof(float) + 7 * entries * 4;
    EXPECT_GE(heap() - sized, expected * 0.99);
}

} // namespace
} // namespace quill::test
