// The desk's text tables (Table<QString>): they read and write as a table of QStrings, and
// take memory only for blocks of entries that hold texts of their own.
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/Table.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <utility>
#include <vector>

namespace quill::test {
namespace {

using TextTable = Table<QString>;
// Entry 0 lies outside the blocks, so an upper bound of kBlock means one full block, and kBlock +
// 1 is the first entry of the next.
constexpr int kBlock = TextTable::kBlockSize;
constexpr int kSixteenUniverses = 16 * DeskState::kUniverseSize;

// Every entry of the table against a plain vector of what it should read, through the
// const table and then through the writers' access, null and empty kept apart.
void expectReads(const TextTable &t, const std::vector<QString> &model, const char *name)
{
    // upper() is the last index, not a count, so a table with upper 512 needs a model of 513
    // texts. ASSERT leaves this helper at a mismatch, before the loops could index past the model;
    // the calling test goes on.
    ASSERT_EQ(t.upper() + 1, static_cast<int>(model.size())) << name;
    for (int i = 0; i <= t.upper(); ++i) {
        ASSERT_EQ(t[i], model[static_cast<size_t>(i)]) << name << " entry " << i;
        // QString's == holds a null and an empty text equal, so nullness needs a check of its own.
        ASSERT_EQ(t[i].isNull(), model[static_cast<size_t>(i)].isNull()) << name << " entry " << i;
    }
    // Access through a non-const table may take a block even for a plain read, so it runs on a
    // copy and the caller's ownedBlocks() count stays as it was.
    TextTable written = t;
    for (int i = 0; i <= written.upper(); ++i)
        ASSERT_EQ(written[i], model[static_cast<size_t>(i)]) << name << " written entry " << i;
}

size_t heapInUse()
{
    // uordblks counts bytes handed out from the heap arenas and hblkhd those in separately mapped
    // regions; without the second, a large allocation could go unnoticed.
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

TEST(TextTableTest, EntriesNeverWrittenReadAsTheFillAndTakeNoBlocks)
{
    struct Case {
        const char *name;
        int upper;
        QString fill;
    };
    // The bounds sit around the block edges: 0 needs no block at all, 512 ends the first, 513
    // opens the second, and 3 * 512 - 7 = 1529 stops inside the third. The fills that are not null
    // show that one shared text is enough for them too.
    const Case cases[] = {
        {"one entry", 0, QString()},
        {"one block", kBlock, QString()},
        {"one block and one", kBlock + 1, QString()},
        {"sixteen universes", kSixteenUniverses, QString()},
        {"sixteen universes of none", kSixteenUniverses, QStringLiteral("none")},
        {"an empty text, not a null one", 3 * kBlock - 7, QStringLiteral("")},
    };
    for (const Case &c : cases) {
        const TextTable t(c.upper, c.fill);
        EXPECT_EQ(t.upper(), c.upper) << c.name;
        EXPECT_EQ(t.ownedBlocks(), 0) << c.name;
        expectReads(t, std::vector<QString>(static_cast<size_t>(c.upper) + 1, c.fill), c.name);
        EXPECT_EQ(t.ownedBlocks(), 0) << c.name << ": const reads took memory";
    }
    const TextTable none;
    EXPECT_EQ(none.upper(), -1);
}

TEST(TextTableTest, WritesTakeOnlyTheBlockTheyWriteInto)
{
    struct Case {
        const char *name;
        int index;
        QString text;
        bool viaSet;
        int ownedBlocks;
    };
    // Entry 0 lies apart; entries 1..512 are the first block, 513.. the second.
    const Case cases[] = {
        {"entry 0", 0, QStringLiteral("zero"), false, 0},
        {"first channel", 1, QStringLiteral("dimmer"), false, 1},
        {"last of the first block", kBlock, QStringLiteral("dimmer"), false, 1},
        {"first of the second block", kBlock + 1, QStringLiteral("dimmer"), false, 1},
        {"last channel", kSixteenUniverses, QStringLiteral("dimmer"), false, 1},
        {"the same null text through set", 700, QString(), true, 0},
        {"another text through set", 700, QStringLiteral("pan"), true, 1},
        {"an empty text over a null one through set", 700, QStringLiteral(""), true, 1},
    };
    // A fresh table for each case keeps the counts apart. Index 700 lies in the second block (513
    // to 1024), and set() leaves that block shared when the entry already reads the same null
    // text. An empty text is not the same as null here and takes the block.
    for (const Case &c : cases) {
        TextTable t(kSixteenUniverses);
        std::vector<QString> model(kSixteenUniverses + 1);
        if (c.viaSet)
            t.set(c.index, c.text);
        else
            t[c.index] = c.text;
        model[static_cast<size_t>(c.index)] = c.text;
        EXPECT_EQ(t.ownedBlocks(), c.ownedBlocks) << c.name;
        expectReads(t, model, c.name);
    }
}

TEST(TextTableTest, AReferenceToAnEntryStaysValidWhileItsBlockTakesMemory)
{
    TextTable t(2 * kBlock, QStringLiteral("none"));
    // Taken while the block is still shared, so this refers to the common fill text. The write
    // access in the next step gives the block storage of its own, and the earlier reference must
    // outlive that change.
    const QString &read = std::as_const(t)[5];
    QString &written = t[6];
    written = QStringLiteral("dimmer");
    EXPECT_EQ(read, QStringLiteral("none"));
    t[7] = read;
    EXPECT_EQ(std::as_const(t)[7], QStringLiteral("none"));
    EXPECT_EQ(std::as_const(t)[6], QStringLiteral("dimmer"));
}

TEST(TextTableTest, AResizeKeepsTheEntriesAndFillsOnlyTheNewOnes)
{
    struct Case {
        const char *name;
        int from;
        std::vector<int> written; // entries that get a text of their own before the resize
        int to;
        QString fill;
    };
    // Growing from 100 to 1536 leaves entries 101 to 512 in a block that already has texts, so
    // those need the new fill while 0 to 100 keep theirs. Shrinking to kBlock + 10 = 522 keeps the
    // written entry 522 and drops 523 and 1536.
    const Case cases[] = {
        {"grow from nothing", -1, {}, kBlock + 3, QStringLiteral("none")},
        {"grow an untouched table", 100, {}, kSixteenUniverses, QStringLiteral("none")},
        {"grow a partly written last block", 100, {1, 99, 100}, 3 * kBlock, QString()},
        {"grow a partly written last block with a fill", 100, {0, 100}, 3 * kBlock, QStringLiteral("0")},
        {"grow a whole block", kBlock, {kBlock}, kBlock + 1, QStringLiteral("x")},
        {"shrink into a written block", 3 * kBlock, {2, kBlock + 10, kBlock + 11, 3 * kBlock}, kBlock + 10,
            QString()},
        {"shrink to entry 0", 2 * kBlock, {0, 1}, 0, QString()},
        {"shrink then grow past the old end", kBlock, {kBlock}, 10, QStringLiteral("none")},
        {"same size", kBlock, {3}, kBlock, QStringLiteral("none")},
    };
    for (const Case &c : cases) {
        TextTable t;
        std::vector<QString> model;
        if (c.from >= 0) {
            t.resize(c.from, QStringLiteral("old"));
            model.assign(static_cast<size_t>(c.from) + 1, QStringLiteral("old"));
        }
        for (int i : c.written) {
            t[i] = QStringLiteral("text %1").arg(i);
            model[static_cast<size_t>(i)] = t[i];
        }
        t.resize(c.to, c.fill);
        // std::vector's resize has the wanted meaning, keeping what stays and using the fill just
        // for appended elements, so it serves as the reference.
        model.resize(static_cast<size_t>(c.to) + 1, c.fill);
        expectReads(t, model, c.name);
        // name is a char pointer, so it is wrapped in std::string to compare characters and not
        // addresses. Entry 512 held "text 512" before the shrink to 10; after growing back to 512
        // it must read "none".
        if (std::string(c.name) == "shrink then grow past the old end") {
            t.resize(kBlock, c.fill);
            model.resize(kBlock + 1, c.fill);
            expectReads(t, model, "grown again: no text of before comes back");
        }
    }
}

TEST(TextTableTest, CopiesAreEqualAndIndependentAndEqualityLooksAtTheTexts)
{
    TextTable a(3 * kBlock, QStringLiteral("none"));
    a[kBlock + 2] = QStringLiteral("dimmer");
    TextTable b = a;
    EXPECT_EQ(b, a);
    EXPECT_EQ(b.ownedBlocks(), 1);
    b[kBlock + 2] = QStringLiteral("pan");
    EXPECT_EQ(std::as_const(a)[kBlock + 2], QStringLiteral("dimmer"));
    EXPECT_FALSE(b == a);

    struct Case {
        const char *name;
        bool equal;
        void (*change)(TextTable &);
    };
    // Each changes the second of two tables of "none"; a block that took memory but reads the
    // same as the other's shared text is still equal.
    const Case cases[] = {
        {"nothing", true, [](TextTable &) {}},
        {"a block taken, nothing changed", true, [](TextTable &t) { (void)t[5]; }},
        {"the same text written", true, [](TextTable &t) { t[5] = QStringLiteral("none"); }},
        {"another text", false, [](TextTable &t) { t[kBlock * 2] = QStringLiteral("pan"); }},
        {"entry 0", false, [](TextTable &t) { t[0] = QStringLiteral("pan"); }},
        {"one entry longer", false, [](TextTable &t) { t.resize(3 * kBlock + 1, QStringLiteral("none")); }},
        {"one entry shorter", false, [](TextTable &t) { t.resize(3 * kBlock - 1, QStringLiteral("none")); }},
    };
    for (const Case &c : cases) {
        const TextTable x(3 * kBlock, QStringLiteral("none"));
        TextTable y(3 * kBlock, QStringLiteral("none"));
        c.change(y);
        // Both directions are compared because the table with a block of its own may stand on
        // either side of the ==.
        EXPECT_EQ(x == y, c.equal) << c.name;
        EXPECT_EQ(y == x, c.equal) << c.name;
    }

    TextTable moved = std::move(b);
    EXPECT_EQ(std::as_const(moved)[kBlock + 2], QStringLiteral("pan"));
    TextTable assigned;
    assigned = moved;
    EXPECT_EQ(assigned, moved);
}

TEST(TextTableTest, CompactGivesBackBlocksThatReadAsOneTextAgain)
{
    TextTable t(kSixteenUniverses, QStringLiteral("none"));
    for (int c = 1; c <= kSixteenUniverses; ++c)
        t[c] = QStringLiteral("dimmer");
    // 3 * 512 + 5 = 1541 falls in the fourth block, and the null text below in the sixteenth.
    // These two blocks stay mixed, so compact() can give back the other fourteen.
    t[3 * kBlock + 5] = QStringLiteral("Dimmer 5");
    t[kSixteenUniverses] = QString(); // null, unlike its neighbours
    t[0] = QStringLiteral("unused");
    std::vector<QString> model(kSixteenUniverses + 1, QStringLiteral("dimmer"));
    model[3 * kBlock + 5] = QStringLiteral("Dimmer 5");
    model[kSixteenUniverses] = QString();
    model[0] = QStringLiteral("unused");
    EXPECT_EQ(t.ownedBlocks(), 16);
    t.compact();
    EXPECT_EQ(t.ownedBlocks(), 2) << "the block with a fixture's own text and the one with a null text";
    expectReads(t, model, "compacted");
    // Filling resets entry 0 as well: the model afterwards is null throughout.
    t.fill(QString());
    EXPECT_EQ(t.ownedBlocks(), 0);
    expectReads(t, std::vector<QString>(kSixteenUniverses + 1), "filled");
}

#ifdef QUILL_CHECKED_TABLES
TEST(TextTableTest, EveryAccessIsCheckedInDebugBuilds)
{
    TextTable t(kBlock);
    const TextTable &read = t;
    // One below the range, one just past it and one far out: upper is inclusive, so 512 is the
    // last valid index.
    for (int i : {-1, kBlock + 1, 100000}) {
        EXPECT_THROW((void)read[i], RangeError) << i;
        EXPECT_THROW((void)t[i], RangeError) << i;
        EXPECT_THROW(t.set(i, QStringLiteral("x")), RangeError) << i;
    }
    const TextTable empty;
    EXPECT_THROW((void)empty[0], RangeError);
    EXPECT_NO_THROW((void)read[kBlock]);
    EXPECT_NO_THROW((void)read[0]);
}
#endif

// An empty table of sixteen universes takes its block list and nothing else; the figure
// was 24 bytes an entry (196 kB) before.
TEST(TextTableTest, AnEmptyTableOfSixteenUniversesTakesUnderOneKilobyte)
{
    // Taken before the table exists, so the difference includes the table object itself, which
    // make_unique puts on the heap, and its block list.
    const size_t before = heapInUse();
    auto t = std::make_unique<TextTable>(kSixteenUniverses);
    // Writing null over null must take nothing. A single block of 512 entries at 24 bytes would be
    // 12288 bytes and break the limit by itself.
    for (int c = 1; c <= kSixteenUniverses; ++c)
        t->set(c, QString());
    for (int c = 1; c <= kSixteenUniverses; ++c)
        ASSERT_TRUE(std::as_const(*t)[c].isNull());
    const size_t held = heapInUse() - before;
    EXPECT_LT(held, 1024u);
    t.reset();
}

// The desk as a cleared show of sixteen universes leaves it: all twelve per-channel and
// per-fixture text tables read as before and take no block of entries.
TEST(TextTableTest, AClearedDeskOfSixteenUniversesHoldsNoBlockOfTexts)
{
    // desk() is shared state, so it is reset before this test and again at its end, to keep
    // sixteen universes from leaking into others.
    resetDeskState();
    DeskState &d = desk();
    // Sized and cleared for one universe first, then grown and cleared again, so the tables go
    // through a resize after a clear before their blocks are counted.
    tables::redimForMoreUniverses(d, DeskState::kUniverseSize);
    tables::clearShowTables(d, 1, DeskState::kUniverseSize, false);
    tables::redimForMoreUniverses(d, kSixteenUniverses);
    tables::clearShowTables(d, 1, kSixteenUniverses, false);
    // Reading through a const reference keeps operator[] from taking blocks.
    const DeskState &cd = d;
    const std::pair<const char *, const TextTable *> texts[] = {
        {"channelAttribute", &cd.channelAttribute},
        {"channelColorText", &cd.channelColorText},
        {"channelFixtureLabel", &cd.channelFixtureLabel},
        {"channelFixtureType", &cd.channelFixtureType},
        {"channelReservedText", &cd.channelReservedText},
        {"shortcutSequencePath", &cd.shortcutSequencePath},
        {"pilotConfigPath", &cd.pilotConfigPath},
        {"fixtureAlias", &cd.fixtureAlias},
        {"fixtureSlotName", &cd.fixtureSlotName},
        {"fixtureView", &cd.fixtureView},
        {"fixtureLayer", &cd.fixtureLayer},
        {"fixtureMatrixFlag", &cd.fixtureMatrixFlag},
    };
    for (const auto &[name, table] : texts) {
        EXPECT_EQ(table->upper(), kSixteenUniverses) << name;
        EXPECT_EQ(table->ownedBlocks(), 0) << name;
    }
    // The clear was asked to start at 1, and entry 0 is expected to differ from the channels: null
    // instead of "none", and not free.
    EXPECT_TRUE(cd.channelAttribute[0].isNull());
    EXPECT_FALSE(cd.channelFree[0]);
    for (int c = 1; c <= kSixteenUniverses; ++c) {
        ASSERT_EQ(cd.channelAttribute[c], QStringLiteral("none")) << c;
        ASSERT_TRUE(cd.channelFree[c]) << c;
        ASSERT_EQ(cd.channelFixtureType[c], QStringLiteral("none")) << c;
        ASSERT_EQ(cd.channelColorText[c], QStringLiteral("0")) << c;
        ASSERT_TRUE(cd.channelFixtureLabel[c].isEmpty()) << c;
    }
    resetDeskState();
}

} // namespace
} // namespace quill::test
