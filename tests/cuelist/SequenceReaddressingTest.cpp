/*
 * Checks that when a fixture's address changes, the levels stored for its channels move along in
 * the sequence files of the current show. The tests write encoded sequences below Sequences, call
 * the move through patch::moveSequenceData or cuelist::readdressShowSequences, and read the files
 * back as raw bytes or decoded. The raw comparison shows which bytes changed, the decoded one
 * where a level ended up. The refusal tests compare bytes from before and after, so a half-done
 * move would show.
 */
#include "cuelist/model/SequenceReaddressing.h"
#include "core/DeskState.h"
#include "cuelist/model/SequenceFile.h"
#include "fixtures/PatchMove.h"
#include "support/DeskFixture.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace quill::test {
namespace {

// Length of one record in bytes: 512 level bytes, then 96 bytes that a move must leave as they
// are.
constexpr int kRec = 608;

// Channel c (1-based within universe u, 1-based) of every step and of the mask holds a
// level that names it, so a move shows where each level went.
SequenceFile levelsNamingTheirChannels(int universes, int steps)
{
    SequenceFile f;
    f.universeCount = universes;
    f.ownedChannels = QByteArray(universes * 512, '\0');
    f.homePlayback = QStringLiteral("1");
    f.triggerText = QStringLiteral("0");
    for (int u = 0; u < universes; ++u)
        for (int c = 1; c <= 4; ++c)
            f.ownedChannels[u * 512 + c - 1] = char(255);
    for (int j = 0; j < steps; ++j) {
        SequenceStep s;
        s.levels = QByteArray(universes * 512, '\0');
        // Here u and j count from 0: channel 4 of universe 2 in the third step holds 100 + 20 + 4
        // = 124. With at most two universes and three steps the levels differ, fit in a byte and
        // are not 0, so a 0 read after a move means the channel was cleared.
        for (int u = 0; u < universes; ++u)
            for (int c = 1; c <= 4; ++c)
                s.levels[u * 512 + c - 1] = static_cast<char>(100 * u + 10 * j + c);
        s.sceneName = QStringLiteral("Scene").leftJustified(50, u' ');
        s.fadeUpTime = 2.5f;
        s.command = QStringLiteral("4,2");
        f.steps.push_back(s);
    }
    return f;
}

// Record and channel count from 1: record 5, channel 101 is byte 4 * 608 + 100 = 2532. The cast
// keeps levels above 127 from reading as negative where char is signed.
uint8_t level(const QByteArray &file, int record, int channel)
{
    return static_cast<uint8_t>(file[(record - 1) * kRec + channel - 1]);
}

class SequenceReaddressingTest : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        desk().currentShowName = QStringLiteral("Gig");
    }
    QString sequencePath(const QString &page, const QString &name) const
    {
        return programPath(QStringLiteral("Sequences/Gig/%1/%2").arg(page, name));
    }
};

TEST_F(SequenceReaddressingTest, AMovedFixturesLevelsFollowInEveryFileOfEveryPage)
{
    const QString a = sequencePath("Page 1", "Intro.QSQ");
    const QString b = sequencePath("Page 2", "Chase.qsq");
    const QString empty = sequencePath("Page 2", "Empty.QSQ");
    const QString oneUniverse = sequencePath("Page 2", "Small.QSQ");
    writeFile(a, encodeSequence(levelsNamingTheirChannels(2, 3)));
    writeFile(b, encodeSequence(levelsNamingTheirChannels(2, 1)));
    writeFile(empty, encodeSequence(levelsNamingTheirChannels(2, 0)));
    writeFile(oneUniverse, encodeSequence(levelsNamingTheirChannels(1, 2)));
    const QByteArray beforeA = readFile(a);
    const QByteArray beforeSmall = readFile(oneUniverse);

    // A fixture of 4 channels from 1 to 101 in universe 2.
    patch::moveSequenceData(1, 101, 5, 104, 2);
    EXPECT_TRUE(dialogs().messages().empty());

    const QByteArray afterA = readFile(a);
    ASSERT_EQ(afterA.size(), beforeA.size());
    // Block 2 of a 3-step file: records 5-7 steps, 8 the mask.
    for (int record = 5; record <= 8; ++record) {
        SCOPED_TRACE(record);
        for (int c = 1; c <= 4; ++c) {
            // The second universe's steps held 101 to 104, 111 to 114 and 121 to 124, so record 7
            // must now show 124 at channel 104. Record 8, the mask, must show 255 there.
            EXPECT_EQ(level(afterA, record, 100 + c), level(beforeA, record, c));
            EXPECT_EQ(level(afterA, record, c), 0);
        }
    }
    // Block 1, the extended records and the final record keep every byte.
    EXPECT_EQ(afterA.left(4 * kRec), beforeA.left(4 * kRec));
    EXPECT_EQ(afterA.mid(8 * kRec), beforeA.mid(8 * kRec));
    // Only the level bytes of block 2 changed.
    for (int record = 5; record <= 8; ++record)
        EXPECT_EQ(afterA.mid((record - 1) * kRec + 512, kRec - 512),
            beforeA.mid((record - 1) * kRec + 512, kRec - 512));

    const auto chase = decodeSequence(readFile(b));
    ASSERT_TRUE(chase);
    // In the decoded arrays universe 2 starts at index 512, so 512 + 100 is its channel 101. The
    // expected 101 is the level 100 + 0 + 1 from channel 1, not the channel number.
    EXPECT_EQ(static_cast<uint8_t>(chase.value->steps[0].levels[512 + 100]), 101);
    EXPECT_EQ(static_cast<uint8_t>(chase.value->steps[0].levels[512]), 0);
    EXPECT_EQ(static_cast<uint8_t>(chase.value->ownedChannels[512 + 103]), 255);
    EXPECT_EQ(static_cast<uint8_t>(chase.value->ownedChannels[512 + 3]), 0);
    EXPECT_EQ(static_cast<uint8_t>(chase.value->steps[0].levels[0]), 1); // block 1 stays

    // Without steps only the masks move.
    const auto none = decodeSequence(readFile(empty));
    ASSERT_TRUE(none);
    EXPECT_EQ(static_cast<uint8_t>(none.value->ownedChannels[512 + 100]), 255);
    EXPECT_EQ(static_cast<uint8_t>(none.value->ownedChannels[512]), 0);
    EXPECT_EQ(static_cast<uint8_t>(none.value->ownedChannels[0]), 255);

    // A file without a second universe is not touched.
    EXPECT_EQ(readFile(oneUniverse), beforeSmall);
}

TEST_F(SequenceReaddressingTest, EverySequenceOfTheShowFollowsWhereverItLies)
{
    // An older show's buttons and the hidden members of multi buttons lie in the show
    // folder itself; an operator may keep sequences in a folder of his own below a page.
    const QString root = programPath(QStringLiteral("Sequences/Gig/Old Button.QSQ"));
    const QString member = programPath(QStringLiteral("Sequences/Gig/Multi member.qsq"));
    const QString paged = sequencePath("Page 2", "Chase.QSQ");
    const QString deeper = sequencePath("Page 2/Spare", "Copy.QSQ");
    for (const QString &path : {root, member, paged, deeper})
        writeFile(path, encodeSequence(levelsNamingTheirChannels(1, 2)));

    // The move takes the first source channel, the first and last target channels and the
    // universe; the length follows from the target, here 304 - 301 + 1 = 4. The result counts the
    // four files.
    EXPECT_EQ(cuelist::readdressShowSequences({1, 301, 304, 1}), 4);
    for (const QString &path : {root, member, paged, deeper}) {
        SCOPED_TRACE(path.toStdString());
        const auto f = decodeSequence(readFile(path));
        ASSERT_TRUE(f) << f.error.toStdString();
        for (int c = 1; c <= 4; ++c) {
            EXPECT_EQ(static_cast<uint8_t>(f.value->steps[1].levels[300 + c - 1]), 10 + c);
            EXPECT_EQ(static_cast<uint8_t>(f.value->steps[1].levels[c - 1]), 0);
            EXPECT_EQ(static_cast<uint8_t>(f.value->ownedChannels[300 + c - 1]), 255);
        }
    }
}

TEST_F(SequenceReaddressingTest, ADamagedFileRefusesTheWholeMoveAndNoFileChanges)
{
    const QString a = sequencePath("Page 1", "Intro.QSQ");
    const QString b = sequencePath("Page 2", "Chase.QSQ");
    const QString c = sequencePath("Page 3", "Zed.QSQ");
    writeFile(a, encodeSequence(levelsNamingTheirChannels(1, 2)));
    QByteArray damaged = encodeSequence(levelsNamingTheirChannels(1, 2));
    // One record is cut off the end. The file sorts between Intro and Zed, so writing each file as
    // soon as it is read would change a neighbour before the damage is met, from whichever end the
    // walk starts.
    damaged.chop(kRec);
    writeFile(b, damaged);
    writeFile(c, encodeSequence(levelsNamingTheirChannels(1, 1)));
    const QByteArray beforeA = readFile(a);
    const QByteArray beforeC = readFile(c);

    try {
        patch::moveSequenceData(1, 201, 5, 204, 1);
        ADD_FAILURE() << "the move was not refused";
    } catch (const DeskError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("Chase.QSQ"))) << e.description().toStdString();
    }
    EXPECT_EQ(readFile(a), beforeA);
    EXPECT_EQ(readFile(b), damaged);
    EXPECT_EQ(readFile(c), beforeC);
}

TEST_F(SequenceReaddressingTest, AMoveReachingOutsideOneUniverseIsRefused)
{
    const QString a = sequencePath("Page 1", "Intro.QSQ");
    writeFile(a, encodeSequence(levelsNamingTheirChannels(2, 1)));
    const QByteArray before = readFile(a);
    // The range 510 to 513 ends one past the universe, as target and as source; 10 to 9 holds no
    // channel; universes count from 1. The file has two universes, so a spill out of universe 1
    // would land on channel 1 of universe 2.
    const struct {
        const char *what;
        cuelist::ChannelMove move;
    } cases[] = {
        {"target past channel 512", {1, 510, 513, 1}},
        {"source past channel 512", {510, 1, 4, 1}},
        {"target before channel 1", {5, 0, 3, 1}},
        {"empty range", {5, 10, 9, 1}},
        {"universe 0", {1, 101, 104, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(cuelist::readdressShowSequences(c.move), DeskError);
        EXPECT_EQ(readFile(a), before);
    }
}

TEST_F(SequenceReaddressingTest, AShowWithoutANameTouchesNoOtherShow)
{
    // With an empty name the show's folder would be the Sequences folder itself, and a search
    // through its subfolders would reach the other shows. The call must return 0 and not throw.
    desk().currentShowName.clear();
    const QString other = programPath(QStringLiteral("Sequences/Other/Page 1/Intro.QSQ"));
    writeFile(other, encodeSequence(levelsNamingTheirChannels(1, 1)));
    const QByteArray before = readFile(other);
    EXPECT_EQ(cuelist::readdressShowSequences({1, 101, 104, 1}), 0);
    EXPECT_EQ(readFile(other), before);
}

} // namespace
} // namespace quill::test
