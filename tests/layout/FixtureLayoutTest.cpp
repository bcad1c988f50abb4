/*
 * Feeds hand-filled label, type and profile tables to the layout code and checks what it derives
 * from them: start channel, profile slot, role channels, channel owners and icons. The tests share
 * one DeskState, so a test writes its tables and counts first, then runs a lookup, an icon build
 * or the full detection, and reads the results back from the same tables or from the layout
 * window. A message box comes up in the middle of a call, so its answer has to be queued
 * beforehand, and the recorded texts are compared afterwards.
 */
#include "layout/FixtureLayout.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "layout/fixture.h"
#include "layout/model/FixtureTypeDetection.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "programming/PanelFixtureLayout.h"
#include "support/DeskFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <tuple>

namespace quill::test {
namespace {

class FixtureLayoutTest : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        tables::redimForMoreUniverses(desk(), 512);
    }
    // Fills profile slot s, counted from 1, and marks it taken. It leaves profileCount alone, so a
    // test can fill slots that lie beyond the searched range.
    void slot(int s, const QString &name, int channels)
    {
        ClsFixture &p = desk().profile(s);
        p.Name = name;
        p.ChannelsUsed = static_cast<int16_t>(channels);
        p.taken = true;
    }
};

// The start is the last channel whose trimmed label equals the trimmed alias. The slot is the last
// one within profileCount whose trimmed name equals that channel's type. Without a match the slot
// falls back to 1 and the corrupt-show message appears; with no profiles at all the slot stays 0
// and nothing is said.
TEST_F(FixtureLayoutTest, StartChannelAndProfileSlotFromTheLabel)
{
    struct Case {
        const char *what;
        QString alias;
        std::vector<std::pair<int, QString>> labels; // channel, label (type "Spot")
        std::vector<QString> slotNames; // slots 1..
        int profileCount;
        int expectedStart, expectedSlot;
        bool corrupt;
    };
    // In the second row channels 5 and 40 both carry "Spot 1", so the start is 40. In the fourth
    // row slots 1 and 3 both trim to "Spot", so 3 is expected; with profileCount 2 the search ends
    // before slot 3 and gives 1.
    const std::vector<Case> cases = {
        {"one labelled channel", "Spot 1", {{5, "Spot 1"}}, {"Par", "Spot"}, 2, 5, 2, false},
        {"the last labelled channel wins", "Spot 1", {{5, "Spot 1"}, {40, "Spot 1"}}, {"Spot"}, 1, 40, 1,
            false},
        {"blanks around label and alias", " Spot 1 ", {{7, "Spot 1  "}}, {"Spot"}, 1, 7, 1, false},
        {"the last slot of the name wins", "Spot 1", {{3, "Spot 1"}}, {"Spot", "Par", " Spot"}, 3, 3, 3,
            false},
        {"slots past profileCount are not searched", "Spot 1", {{3, "Spot 1"}}, {"Spot", "Par", "Spot"}, 2, 3,
            1, false},
        {"no slot of the type", "Spot 1", {{3, "Spot 1"}}, {"Par"}, 1, 3, 1, true},
        {"an empty alias matches no free channel", "", {}, {"Par"}, 1, 0, 1, true},
        {"no profiles loaded", "Spot 1", {{9, "Spot 1"}}, {}, 0, 9, 0, false},
        {"label that matches nothing keeps the old start", "Spot 2", {{9, "Spot 1"}}, {"Spot"}, 1, 0, 1,
            true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The rows that expect a start or slot of 0 rely on a cleared desk, so the state is reset
        // for each row and the tables are then sized again.
        resetDeskState();
        DeskState &d = desk();
        tables::redimForMoreUniverses(d, 512);
        for (size_t s = 0; s < c.slotNames.size(); ++s)
            slot(static_cast<int>(s) + 1, c.slotNames[s], 1);
        d.profileCount = c.profileCount;
        for (const auto &[ch, label] : c.labels) {
            d.channelFixtureLabel[ch] = label;
            // The type is the same for all labels, so a row is decided by its labels and slot
            // names alone.
            d.channelFixtureType[ch] = QStringLiteral("Spot");
        }
        d.fixtureAlias[1] = c.alias;
        d.fixtureCount = 1;
        dialogs().clearRecord();
        if (c.corrupt)
            dialogs().ok();
        layout::findlightclass(d, 1, layout::aliasIconName(d, 1));
        EXPECT_EQ(d.fixtureStartChannel[1], c.expectedStart);
        EXPECT_EQ(d.fixtureProfileSlot[1], c.expectedSlot);
        // The alias is appended as it is, so for the empty alias the expected text ends right
        // after the colon.
        if (c.corrupt)
            EXPECT_EQ(dialogs().messages(),
                std::vector<QString> {QStringLiteral("Show File May Be Corrupt! Fixture:") + c.alias});
        else
            EXPECT_TRUE(dialogs().messages().empty());
    }
}

// Runs a whole build over one ordinary fixture and one matrix cell. The matrix cell still gets its
// start channel, 30, but its icon stays hidden.
TEST_F(FixtureLayoutTest, BuildingIconsNamesAndClassifiesTheFixtures)
{
    DeskState &d = desk();
    slot(1, "Wash", 4);
    d.profileCount = 1;
    const QStringList names = {"dimmer", "pan", "tilt", "red"};
    // Channels 20 to 23 take the attributes in list order. With the start at 20, pan is therefore
    // expected on 21 and tilt on 22.
    for (int i = 0; i < 4; ++i) {
        d.setChannelAttribute(20 + i, names[i]);
        d.channelFixtureType[20 + i] = QStringLiteral("Wash");
    }
    // One label on the first channel is enough to find the fixture; the three channels after it
    // carry just the type. The alias has a leading blank that the label lacks.
    d.channelFixtureLabel[20] = QStringLiteral("Wash 1");
    d.fixtureAlias[1] = QStringLiteral(" Wash 1");
    d.fixtureAlias[2] = QStringLiteral("Cell");
    d.fixtureMatrixFlag[2] = QStringLiteral("YesMatrix");
    d.channelFixtureLabel[30] = QStringLiteral("Cell");
    d.channelFixtureType[30] = QStringLiteral("Wash");
    d.fixtureCount = 2;
    Main &panel = Main::instance();
    // Together with the first argument 1 below, this makes the build cover fixtures 1 and 2, so it
    // has to be set before the call.
    panel.fixtureLayout->layoutIconCount = 2;
    panel.fixture_layout(1, false);

    const fixture &layout = fixture::instance();
    // Icons are indexed by fixture number from 1, and entry 0 is counted too, so two fixtures give
    // 3.
    ASSERT_EQ(layout.iconCount(), 3);
    EXPECT_EQ(layout.Flable[1].myFixtureName, "Wash 1");
    EXPECT_TRUE(layout.Flable[1].Visible);
    // Compared with the profile's own answer and not with a fixed value, so icon and profile have
    // to agree whatever the profile reports.
    EXPECT_TRUE(layout.Flable[1].hasDimmer == (d.profile(1).dimmmerChannel() > 0));
    EXPECT_FALSE(layout.Flable[2].Visible);
    EXPECT_TRUE(layout.Flable[2].matrixForm);
    EXPECT_EQ(d.fixtureStartChannel[1], 20);
    EXPECT_EQ(d.fixturePanChannel[1], 21);
    EXPECT_EQ(d.fixtureTiltChannel[1], 22);
    EXPECT_EQ(d.fixtureStartChannel[2], 30);

    // With true as second argument the same build hides the icon that was visible a moment ago.
    panel.fixture_layout(1, true);
    EXPECT_FALSE(fixture::instance().Flable[1].Visible);
}

// A rig of many copies of one small mixed block: every copy must come out as the block
// does on its own, whichever channel its labels sit on and however many labels the rig has.
TEST_F(FixtureLayoutTest, EveryCopyOfAMixedBlockGetsTheBlocksClassesAndPictures)
{
    DeskState &d = desk();
    constexpr int kBlockChannels = 16;
    // 128 blocks of 16 channels make 2048 channels. The highest offset used in a block is 12, so
    // neighbouring copies do not share a channel.
    constexpr int kBlocks = 128;
    tables::redimForMoreUniverses(d, kBlocks * kBlockChannels);
    const QDir images(QDir(programFolder()).filePath(QStringLiteral("images")));
    ASSERT_TRUE(images.mkpath(QStringLiteral(".")));
    // The pictures only have to load; later checks look at the file name and at whether a picture
    // is there.
    for (const char *file : {"spot.png", "par.png", "spot2.png"}) {
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(images.filePath(QLatin1String(file))));
    }
    const auto profile = [&](int s, const QString &name, const QString &icon) {
        slot(s, name, 1);
        d.profile(s).iconpath = icon;
    };
    profile(1, "Spot", "spot.png");
    profile(2, "Par", "par.png");
    profile(3, " Spot", "spot2.png"); // the same name once trimmed
    profile(4, "Fog", "fog.png"); // no such file: the picture stays as it was
    profile(5, "Ghost", "spot.png"); // past profileCount
    d.profileCount = 4;

    struct Fixture {
        const char *what;
        QString alias;
        std::vector<std::tuple<int, QString, QString>> channels; // offset in the block, label, type
        bool matrixCell;
        int expectedStart; // offset in the block
        int expectedSlot;
        // A null pointer means that the icon's picture path must stay empty.
        const char *expectedPicture; // in images, or none
    };
    // Class and picture follow different rules. "Twin C" has type "Par" on offset 4 and "Fog" on
    // offset 6: the last channel gives start 6 and slot 4, the first gives par.png. In copy 2 it
    // is fixture 2 * 6 + 2 + 1 = 15, on channels 36 and 38, so its start is 38.
    const std::vector<Fixture> block = {
        {"the class from the last slot of the name, the picture from the first", "Spot A",
            {{1, "Spot A", "Spot"}, {2, "", "Spot"}}, false, 1, 3, "spot.png"},
        {"blanks around alias and label", " Par B ", {{3, "Par B  ", "Par"}}, false, 3, 2, "par.png"},
        {"two labelled channels: the last gives the class, the first typed one the picture", "Twin C",
            {{4, "Twin C", "Par"}, {6, "Twin C", "Fog"}}, false, 6, 4, "par.png"},
        {"a last channel without a type keeps the class of the one before", "Dimmer E",
            {{8, "Dimmer E", "Par"}, {9, "Dimmer E", ""}}, false, 9, 2, "par.png"},
        {"a type past profileCount: slot 1 and the corrupt-show message", "Stray D",
            {{10, "Stray D", "Ghost"}}, false, 10, 1, nullptr},
        {"a matrix cell has no picture", "Cell F", {{12, "Cell F", "Par"}}, true, 12, 2, nullptr},
    };
    const int perBlock = static_cast<int>(block.size());
    // The copy number makes a name unique, so an alias matches the labels of its own copy and no
    // other. An empty name stays empty, because the second channel of "Spot A" has to remain
    // unlabelled.
    const auto numbered = [](const QString &name, int b) {
        return name.isEmpty() ? name : name + QStringLiteral(" #%1").arg(b);
    };
    for (int b = 0; b < kBlocks; ++b) {
        for (int i = 0; i < perBlock; ++i) {
            const Fixture &f = block[static_cast<size_t>(i)];
            const int n = b * perBlock + i + 1;
            // The number goes inside any blanks, so that they stay around the name.
            const QString trimmed = f.alias.trimmed();
            // The replacement works on a copy of the alias, as the block is reused for the next
            // one. In copy 3 " Par B " becomes " Par B #3 ".
            d.fixtureAlias[n] = QString(f.alias).replace(trimmed, numbered(trimmed, b));
            if (f.matrixCell)
                d.fixtureMatrixFlag[n] = QStringLiteral("YesMatrix");
            for (const auto &[offset, label, type] : f.channels) {
                const int c = b * kBlockChannels + offset;
                const QString trimmedLabel = label.trimmed();
                d.channelFixtureLabel[c] = QString(label).replace(trimmedLabel, numbered(trimmedLabel, b));
                d.channelFixtureType[c] = type;
            }
        }
    }
    // 128 blocks of 6 give 768 fixtures, which fits the 16-bit count.
    d.fixtureCount = static_cast<int16_t>(kBlocks * perBlock);

    // Used twice, after the icon build and after the full detection, so both ways must end in the
    // same tables.
    const auto expectTables = [&] {
        for (int b = 0; b < kBlocks; ++b) {
            for (int i = 0; i < perBlock; ++i) {
                const Fixture &f = block[static_cast<size_t>(i)];
                SCOPED_TRACE(testing::Message() << f.what << ", copy " << b);
                const int n = b * perBlock + i + 1;
                EXPECT_EQ(d.fixtureStartChannel[n], b * kBlockChannels + f.expectedStart);
                EXPECT_EQ(d.fixtureProfileSlot[n], f.expectedSlot);
            }
        }
    };
    // One text per copy of "Stray D" in rising order. The comparison includes the order, so
    // fixtures have to be worked through from low to high numbers.
    const std::vector<QString> corrupt = [&] {
        std::vector<QString> texts;
        for (int b = 0; b < kBlocks; ++b)
            texts.push_back(QStringLiteral("Show File May Be Corrupt! Fixture:Stray D #%1").arg(b));
        return texts;
    }();

    for (int b = 0; b < kBlocks; ++b)
        dialogs().ok();
    Main &panel = Main::instance();
    panel.fixtureLayout->layoutIconCount = d.fixtureCount;
    panel.fixture_layout(1, false);
    expectTables();
    EXPECT_EQ(dialogs().messages(), corrupt);
    const fixture &layout = fixture::instance();
    // Stops the test here if icons are absent, since the loop below indexes the array up to the
    // last fixture.
    ASSERT_EQ(layout.iconCount(), d.fixtureCount + 1);
    for (int b = 0; b < kBlocks; ++b) {
        for (int i = 0; i < perBlock; ++i) {
            const Fixture &f = block[static_cast<size_t>(i)];
            SCOPED_TRACE(testing::Message() << f.what << ", copy " << b);
            const FixtureIcon &icon = layout.Flable[static_cast<size_t>(b * perBlock + i + 1)];
            EXPECT_EQ(icon.myFixtureName, numbered(f.alias.trimmed(), b));
            if (f.expectedPicture) {
                EXPECT_EQ(QFileInfo(icon.picturePath).fileName(), QLatin1String(f.expectedPicture));
                EXPECT_FALSE(icon.fixturePicture().isNull());
            } else {
                EXPECT_TRUE(icon.picturePath.isEmpty());
            }
        }
    }

    // The full detection finds the same classes again from nothing.
    for (int n = 1; n <= d.fixtureCount; ++n) {
        d.fixtureStartChannel[n] = 0;
        d.fixtureProfileSlot[n] = 0;
    }
    // Without this the first 128 messages would still be in the record, and the comparison would
    // see 256.
    dialogs().clearRecord();
    for (int b = 0; b < kBlocks; ++b)
        dialogs().ok();
    panel.refreshLoadedFixtureTypes();
    expectTables();
    EXPECT_EQ(dialogs().messages(), corrupt);
}

// The attribute names decide the roles: "fog" on 100, "haze fan" on 101, and "strobe intensity"
// counts as the dimmer on 102. Channel 101 belongs to fixture 1 although it has no label, while
// 103, past the profile's three channels, has no owner.
TEST_F(FixtureLayoutTest, RefreshFindsRolesDimmersAndOwners)
{
    DeskState &d = desk();
    slot(1, "Fog", 3);
    d.profileCount = 1;
    const QStringList names = {"fog", "haze fan", "strobe intensity"};
    for (int i = 0; i < 3; ++i) {
        d.setChannelAttribute(100 + i, names[i]);
        d.channelFixtureType[100 + i] = QStringLiteral("Fog");
    }
    d.channelFixtureLabel[100] = QStringLiteral("Fog 1");
    d.fixtureAlias[1] = QStringLiteral("Fog 1");
    d.fixtureCount = 1;
    Main::instance().refreshLoadedFixtureTypes();
    EXPECT_EQ(d.fixtureStartChannel[1], 100);
    EXPECT_EQ(d.fixtureFogChannel[1], 100);
    EXPECT_EQ(d.fixtureHazeFanChannel[1], 101);
    EXPECT_EQ(d.fixtureDimmerChannel[1], 102);
    EXPECT_EQ(d.channelFixtureNumber[101], 1);
    EXPECT_EQ(d.channelFixtureNumber[103], 0);
}

// Case and blanks count here, unlike the blanks in labels and profile names.
TEST_F(FixtureLayoutTest, PanAndTiltNamesAreMatchedExactly)
{
    DeskState &d = desk();
    slot(1, "Head", 4);
    // Slot and start are written by hand, because findPanandTilt is called directly and no lookup
    // has run before it.
    d.fixtureProfileSlot[1] = 1;
    d.fixtureStartChannel[1] = 1;
    d.fixtureCount = 1;
    // Expected channels stand in the order pan, pan fine, tilt, tilt fine. In the second row
    // "Pan", "TILT" and "pan " match nothing, which leaves only "tiltfine" on channel 4.
    const std::vector<std::pair<QStringList, std::array<int, 4>>> cases = {
        {{"tiltfine", "pan", "panfine", "tilt"}, {2, 3, 4, 1}},
        {{"Pan", "TILT", "pan ", "tiltfine"}, {0, 0, 0, 4}},
    };
    // The desk is not reset between the rows, so the zeros of the second row also show that the
    // old channels 2, 3 and 4 are cleared.
    for (const auto &[names, expected] : cases) {
        for (int i = 0; i < 4; ++i)
            d.setChannelAttribute(1 + i, names[i]);
        layout::findPanandTilt(d, 1);
        EXPECT_EQ(d.fixturePanChannel[1], expected[0]) << names.join(',').toStdString();
        EXPECT_EQ(d.fixturePanFineChannel[1], expected[1]);
        EXPECT_EQ(d.fixtureTiltChannel[1], expected[2]);
        EXPECT_EQ(d.fixtureTiltFineChannel[1], expected[3]);
    }
}

} // namespace
} // namespace quill::test
