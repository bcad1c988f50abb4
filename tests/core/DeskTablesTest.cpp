/*
 * These tests check how the desk's channel, fixture and show tables are resized, cleared and read
 * back. Most of them size the shared DeskState from desk() first, write markers into a few
 * entries, run one table operation and then see which markers survive. Channel numbers run from 1
 * to channelCount, so upper() of a per-channel table equals the count. The last test stands apart
 * and covers file lookup through Main.
 */
#include "core/DeskTables.h"
#include "core/DeskState.h"
#include "programming/Main.h"
#include "support/DeskFixture.h"

#include <QFile>

using namespace quill;

class DeskTablesTest : public test::DeskFixture { };

TEST_F(DeskTablesTest, GrowingGivesEveryNewChannelItsDefaults)
{
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, 512);
    d.setChannelAttribute(10, QStringLiteral("pan"));
    d.masterPercent[10] = 40;
    d.dmxLevels[10] = 200;

    // Straight from one universe to four, as a show load does.
    tables::redimForMoreUniverses(d, 2048);
    EXPECT_EQ(d.channelCount, 2048);
    EXPECT_EQ(d.channelAttribute[10], QStringLiteral("pan"));
    EXPECT_EQ(d.masterPercent[10], 40);
    EXPECT_EQ(d.dmxLevels[10], 200);
    // The samples sit on the universe borders: 513 opens the second universe, 1024 and 1025
    // straddle the second and third, 1536 and 1537 the third and fourth. Filling only the last
    // universe added would already fail at 513.
    for (int c : {513, 1000, 1024, 1025, 1536, 1537, 2048}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(d.channelAttribute[c], QStringLiteral("none"));
        EXPECT_EQ(d.masterPercent[c], 100);
        EXPECT_EQ(d.submasterPercent[c], 100);
        EXPECT_EQ(d.dmxLevels[c], 0);
        EXPECT_FALSE(d.channelInvert[c]);
        EXPECT_TRUE(d.channelFixtureLabel[c].isEmpty());
    }
    EXPECT_EQ(d.fixtureAlias.upper(), 2048);
    EXPECT_EQ(d.spotlightChannel.upper(), 2048);
    EXPECT_EQ(d.deskFadeUpStep.rows(), 2048);
    EXPECT_EQ(d.deskFadeUpStep.cols(), 8);
}

TEST_F(DeskTablesTest, ShrinkingDropsTheUpperUniverses)
{
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, 1024);
    d.setChannelAttribute(5, QStringLiteral("dimmer"));
    d.masterPercent[5] = 10;
    // Channel 5 lies inside the universe that remains, yet loses its values. Growing keeps what
    // was set, shrinking to one universe does not.
    tables::redimForMoreUniverses(d, 512);
    EXPECT_EQ(d.dmxLevels.upper(), 512);
    // The last universe is set back to its defaults, as callers that clear next expect.
    EXPECT_EQ(d.channelAttribute[5], QStringLiteral("none"));
    EXPECT_EQ(d.masterPercent[5], 100);
}

TEST_F(DeskTablesTest, ChannelCountsOutsideTheDeskAreRefused)
{
    // 500 and 513 are not whole universes of 512, 0 and -512 are multiples but not positive, and
    // 512 * 65 = 33280 is a whole number of universes but too many.
    for (int bad : {0, -512, 500, 513, 512 * 65})
        EXPECT_THROW(tables::redimForMoreUniverses(desk(), bad), DeskError) << bad;
}

TEST_F(DeskTablesTest, ClearEmptiesTheShowAndKeepsRunTimeState)
{
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, 1024);
    d.fixtureCount = 3;
    d.profileCount = 2;
    d.fixturePanChannel[2] = 7;
    d.fixtureAreaMaxX[2] = 10;
    d.fixtureAlias[2] = QStringLiteral("Spot 2");
    d.setChannelAttribute(700, QStringLiteral("pan"));
    d.channelSyncSource[700] = 9;
    d.channelColorText[700] = QStringLiteral("255");
    d.dmxLevels[700] = 99;
    d.groupNames[256] = QStringLiteral("last");
    d.groupMembers[256] = QStringLiteral("1,2,");
    d.shortcutSequencePath[3] = QStringLiteral("a.QSQ");
    // Thirty slots make room for a profile at 28, above the 25 slots that the clear goes back to.
    d.setProfileSlotCount(30);
    d.profile(28).Name = QStringLiteral("Extra");
    d.objectList.push_back({});
    d.wallImages().ceiling = QStringLiteral("sky.bmp");

    // The range 1 to 1024 takes in channel 700. The final false says that no playback is running,
    // so the sequence paths are emptied as well.
    tables::clearShowTables(d, 1, 1024, false);

    EXPECT_EQ(d.fixtureCount, 0);
    EXPECT_EQ(d.profileCount, 0);
    EXPECT_EQ(d.profileSlotCount(), 25);
    EXPECT_EQ(d.fixturePanChannel[2], 0);
    // An area's upper limit goes back to 255, not to 0 like the pan channel above.
    EXPECT_EQ(d.fixtureAreaMaxX[2], 255);
    EXPECT_EQ(d.fixtureAlias[2], QStringLiteral("Spot 2")); // not the clear's to touch
    EXPECT_EQ(d.channelAttribute[700], QStringLiteral("none"));
    EXPECT_EQ(d.channelFixtureType[700], QStringLiteral("none"));
    EXPECT_EQ(d.channelSyncSource[700], 1);
    EXPECT_EQ(d.channelColorText[700], QStringLiteral("0"));
    // Channel 700 is inside the cleared range, but its live level is run-time state and stays.
    EXPECT_EQ(d.dmxLevels[700], 99);
    EXPECT_TRUE(d.groupNames[256].isEmpty());
    EXPECT_TRUE(d.groupMembers[256].isEmpty());
    EXPECT_TRUE(d.shortcutSequencePath[3].isEmpty());
    EXPECT_TRUE(d.objectList.empty());
    EXPECT_FALSE(d.myClsWallImages.has_value());
}

TEST_F(DeskTablesTest, TheFreeFlagFollowsEveryAttributeWrite)
{
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, 512);
    for (int c : {1, 300, 512})
        EXPECT_TRUE(d.channelFree[c]) << c;

    struct Case {
        const char *attribute;
        bool free;
    };
    // A channel is free only when its attribute is exactly "none". Another case, a trailing space
    // or an empty string all count as taken.
    for (const Case k : {Case {"dimmer", false}, Case {"none", true}, Case {"None", false},
             Case {"none ", false}, Case {"", false}, Case {"pan", false}}) {
        SCOPED_TRACE(k.attribute);
        d.setChannelAttribute(300, QString::fromLatin1(k.attribute));
        EXPECT_EQ(d.channelFree[300], k.free);
    }

    d.setChannelAttribute(300, QStringLiteral("pan"));
    tables::redimForMoreUniverses(d, 1536);
    EXPECT_FALSE(d.channelFree[300]) << "a kept channel keeps its flag";
    EXPECT_TRUE(d.channelFree[1000]);
    EXPECT_TRUE(d.channelFree[1536]);

    d.setChannelAttribute(1000, QStringLiteral("red"));
    tables::clearShowTables(d, 1, 1536, false);
    EXPECT_TRUE(d.channelFree[300]);
    EXPECT_TRUE(d.channelFree[1000]);

    // A whole column written at once (a show load) is followed by a refresh.
    d.channelAttribute[5] = QStringLiteral("tilt");
    // The line above writes the table directly and so goes around setChannelAttribute, which keeps
    // the flag in step. The refresh brings the flags back in line with the attributes.
    d.refreshChannelFree();
    EXPECT_FALSE(d.channelFree[5]);
    EXPECT_TRUE(d.channelFree[6]);
}

TEST_F(DeskTablesTest, ClearWithARunningPlaybackKeepsItsLists)
{
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, 512);
    d.shortcutSequencePath[3] = QStringLiteral("a.QSQ");
    d.pilotConfigPath[2] = QStringLiteral("cfg");
    d.wallImages().floor = QStringLiteral("wood.bmp");
    // With true as the last argument the same shortcut path that the plain clear empties has to
    // survive, along with the pilot configuration and the wall images.
    tables::clearShowTables(d, 1, 512, true);
    EXPECT_EQ(d.shortcutSequencePath[3], QStringLiteral("a.QSQ"));
    EXPECT_EQ(d.pilotConfigPath[2], QStringLiteral("cfg"));
    EXPECT_EQ(d.wallImages().floor, QStringLiteral("wood.bmp"));
}

TEST_F(DeskTablesTest, ClearNeverWalksPastTheTables)
{
    // A smaller show loaded after one with more fixtures than the new tables hold.
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, 512);
    // Both the count of 900 and the range up to 4096 go beyond tables of 512 entries, so the clear
    // must limit its loops by the table sizes and not by these numbers.
    d.fixtureCount = 900;
    EXPECT_NO_THROW(tables::clearShowTables(d, 1, 4096, false));
    EXPECT_EQ(d.fixtureCount, 0);
}

TEST_F(DeskTablesTest, MainClearWithReDimGoesBackToOneUniverse)
{
    DeskState &d = desk();
    int32_t channels = 1536;
    Main::instance().redimForMoreUniverses(channels);
    d.setChannelAttribute(1500, QStringLiteral("red"));
    // The third argument asks for the resize: the 1536 channels are cleared and the tables then
    // end at 512.
    Main::instance().clear(1, d.channelCount, true);
    EXPECT_EQ(d.channelCount, 512);
    EXPECT_EQ(d.dmxLevels.upper(), 512);
    EXPECT_EQ(d.channelAttribute[512], QStringLiteral("none"));
}

TEST_F(DeskTablesTest, OriginalPositionsComeFromTheLiveLevels)
{
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, 512);
    d.fixtureCount = 2;
    d.fixturePanChannel[1] = 3;
    d.fixtureTiltChannel[1] = 4;
    d.fixturePanChannel[2] = 0;
    d.fixtureTiltChannel[2] = 30000; // damaged: beyond the tables
    d.dmxLevels[3] = 128;
    d.dmxLevels[4] = 64;
    d.originalPanPosition[2] = 77;
    // Fixture 1 reads channels 3 and 4 and gets 128 and 64. Fixture 2 has pan channel 0, meaning
    // none, so its stored 77 stays, and its tilt channel 30000 is skipped without reading past the
    // 512 levels.
    tables::setOriginalPostionForAllFixtures(d);
    EXPECT_EQ(d.originalPanPosition[1], 128);
    EXPECT_EQ(d.originalTiltPosition[1], 64);
    EXPECT_EQ(d.originalPanPosition[2], 77);
    EXPECT_EQ(d.originalTiltPosition[2], 0);
}

TEST_F(DeskTablesTest, FileExistsIsTrueForFilesEvenEmptyOnes)
{
    const QString empty = programPath(QStringLiteral("Configurations/empty.QCF"));
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(Main::FileExists(empty));
    // Backslashes and a different letter case must still find the file, whatever the file system
    // itself does.
    EXPECT_TRUE(Main::FileExists(programPath(QStringLiteral("configurations\\EMPTY.qcf"))));
    EXPECT_FALSE(Main::FileExists(QString()));
    // The folder exists, but a folder does not count as a file.
    EXPECT_FALSE(Main::FileExists(programPath(QStringLiteral("Configurations"))));
    EXPECT_FALSE(Main::FileExists(programPath(QStringLiteral("missing.QCF"))));
}
