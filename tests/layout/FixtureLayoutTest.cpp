#include "layout/FixtureLayout.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "layout/FixtureTypeDetection.h"
#include "layout/fixture.h"
#include "programming/Main.h"
#include "support/DeskFixture.h"

namespace quill::test {
namespace {

class FixtureLayoutTest : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        tables::redimForMoreUniverses(desk(), 512);
    }
    void slot(int s, const QString &name, int channels)
    {
        ClsFixture &p = desk().profile(s);
        p.Name = name;
        p.ChannelsUsed = static_cast<int16_t>(channels);
        p.taken = true;
    }
};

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
        resetDeskState();
        DeskState &d = desk();
        tables::redimForMoreUniverses(d, 512);
        for (size_t s = 0; s < c.slotNames.size(); ++s)
            slot(static_cast<int>(s) + 1, c.slotNames[s], 1);
        d.profileCount = c.profileCount;
        for (const auto &[ch, label] : c.labels) {
            d.channelFixtureLabel[ch] = label;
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
        if (c.corrupt)
            EXPECT_EQ(dialogs().messages(),
                std::vector<QString> {QStringLiteral("Show File May Be Corrupt! Fixture:") + c.alias});
        else
            EXPECT_TRUE(dialogs().messages().empty());
    }
}

TEST_F(FixtureLayoutTest, BuildingIconsNamesAndClassifiesTheFixtures)
{
    DeskState &d = desk();
    slot(1, "Wash", 4);
    d.profileCount = 1;
    const QStringList names = {"dimmer", "pan", "tilt", "red"};
    for (int i = 0; i < 4; ++i) {
        d.setChannelAttribute(20 + i, names[i]);
        d.channelFixtureType[20 + i] = QStringLiteral("Wash");
    }
    d.channelFixtureLabel[20] = QStringLiteral("Wash 1");
    d.fixtureAlias[1] = QStringLiteral(" Wash 1");
    d.fixtureAlias[2] = QStringLiteral("Cell");
    d.fixtureMatrixFlag[2] = QStringLiteral("YesMatrix");
    d.channelFixtureLabel[30] = QStringLiteral("Cell");
    d.channelFixtureType[30] = QStringLiteral("Wash");
    d.fixtureCount = 2;
    Main &panel = Main::instance();
    panel.layoutIconCount = 2;
    panel.fixture_layout(1, false);

    const fixture &layout = fixture::instance();
    ASSERT_EQ(layout.iconCount(), 3);
    EXPECT_EQ(layout.Flable[1].myFixtureName, "Wash 1");
    EXPECT_TRUE(layout.Flable[1].Visible);
    EXPECT_TRUE(layout.Flable[1].hasDimmer == (d.profile(1).dimmmerChannel() > 0));
    EXPECT_FALSE(layout.Flable[2].Visible);
    EXPECT_TRUE(layout.Flable[2].matrixForm);
    EXPECT_EQ(d.fixtureStartChannel[1], 20);
    EXPECT_EQ(d.fixturePanChannel[1], 21);
    EXPECT_EQ(d.fixtureTiltChannel[1], 22);
    EXPECT_EQ(d.fixtureStartChannel[2], 30);

    panel.fixture_layout(1, true);
    EXPECT_FALSE(fixture::instance().Flable[1].Visible);
}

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

TEST_F(FixtureLayoutTest, PanAndTiltNamesAreMatchedExactly)
{
    DeskState &d = desk();
    slot(1, "Head", 4);
    d.fixtureProfileSlot[1] = 1;
    d.fixtureStartChannel[1] = 1;
    d.fixtureCount = 1;
    const std::vector<std::pair<QStringList, std::array<int, 4>>> cases = {
        {{"tiltfine", "pan", "panfine", "tilt"}, {2, 3, 4, 1}},
        {{"Pan", "TILT", "pan ", "tiltfine"}, {0, 0, 0, 4}},
    };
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
