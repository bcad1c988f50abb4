// The patch list and the fixture details as the operator reaches them: the panel's
// "Patch List" and a click on a row; a double click on an icon and the DIP switches; the
// start address button into the patch dialog.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "fixtures/NewWhat.h"
#include "fixtures/frmFixtureProperties.h"
#include "fixtures/frmPatchList.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace quill::test {
namespace {

class ROAD_SUITE(PatchRoadTest)
    : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        openDesk();
        patchWashes(1, 4);
    }
    static QPoint iconCentre(int n)
    {
        return fixture::pixelRect(fixture::instance().Flable[static_cast<size_t>(n)]).center();
    }
    static std::vector<int> selectedFixtures()
    {
        std::vector<int> out;
        const fixture &w = fixture::instance();
        for (int i = 1; i <= desk().fixtureCount; ++i)
            if (w.Flable[static_cast<size_t>(i)].isSelected())
                out.push_back(i);
        return out;
    }
};

TEST_F(ROAD_SUITE(PatchRoadTest), ARowClickInThePatchListSelectsThatFixture)
{
    Main::instance().menus().clkPatchList->trigger();
    frmPatchDetails &patchList = frmPatchDetails::instance();
    ASSERT_TRUE(patchList.isVisible());
    QTableWidget *grid = patchList.msflexgrindPatchList;
    for (int row : {3, 1}) {
        SCOPED_TRACE(row);
        const QRect cell = grid->visualItemRect(grid->item(row, 1));
        clickAt(grid->viewport(), cell.center());
        EXPECT_EQ(selectedFixtures(), std::vector<int> {row});
        EXPECT_EQ(desk().currentFixtureNumber, row);
        EXPECT_TRUE(FixtureList::instance().rowSelected(row - 1));
        EXPECT_EQ(FixtureList::instance().selectedRowCount(), 1);
    }
    expectReachable(&patchList, QStringLiteral("frmPatchDetails"));
    saveWindowShot(&patchList, roadShotName(QStringLiteral("frmPatchDetails-selected")));
}

TEST_F(ROAD_SUITE(PatchRoadTest), ADoubleClickOnAnIconShowsItsStartAddressOnTheDipSwitches)
{
    // Wash 3 starts at channel 13: switches 1, 3 and 4 on (1 + 4 + 8).
    fixture &layoutWindow = fixture::instance();
    QTest::mouseDClick(&layoutWindow, Qt::LeftButton, Qt::NoModifier, iconCentre(3));
    frmFixtureProperties &details = frmFixtureProperties::instance();
    ASSERT_TRUE(details.isVisible());
    EXPECT_EQ(details.lblStartChannel->text(), QStringLiteral("Start Channel: 13   Universe: 1"));
    EXPECT_EQ(details.cmdStartChannel->text(), details.lblStartChannel->text());
    EXPECT_EQ(details.lblFixturealias->text(), QStringLiteral("Fixture Name: Wash 3"));
    std::vector<int> on;
    for (int i = 1; i <= frmFixtureProperties::kSwitches; ++i)
        if (details.switchOn(i))
            on.push_back(i);
    EXPECT_EQ(on, (std::vector<int> {1, 3, 4}));
    expectReachable(&details, QStringLiteral("frmFixtureProperties"));
    saveWindowShot(&details, roadShotName(QStringLiteral("frmFixtureProperties-13")));

    // Its right edge at the layout's left edge, on the screen.
    const QPoint layoutCorner = layoutWindow.mapToGlobal(QPoint(0, 0));
    EXPECT_LE(details.frameGeometry().right(), layoutCorner.x());
    EXPECT_GE(details.frameGeometry().left(), 0);
}

TEST_F(ROAD_SUITE(PatchRoadTest), TheStartAddressButtonOpensThePatchDialogOnTheFixturesChannels)
{
    QTest::mouseDClick(&fixture::instance(), Qt::LeftButton, Qt::NoModifier, iconCentre(2));
    frmFixtureProperties &details = frmFixtureProperties::instance();
    ASSERT_TRUE(details.isVisible());
    click(details.cmdStartChannel);
    EXPECT_FALSE(details.isVisible());
    NewWhat &dialog = NewWhat::instance();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.myState, 1);
    expectReachable(&dialog, QStringLiteral("NewWhat"));
    saveWindowShot(&dialog, roadShotName(QStringLiteral("NewWhat-fixture2")));
}

} // namespace
} // namespace quill::test
