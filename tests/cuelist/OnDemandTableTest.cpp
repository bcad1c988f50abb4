// The per-channel table that takes memory on demand: it reads as a table of defaults until
// something else is stored, keeps its entries through a resize like Table, and gives its
// memory back only when nothing would read differently.
#include "core/DeskError.h"
#include "cuelist/OnDemandTable.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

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

} // namespace
} // namespace quill::test
