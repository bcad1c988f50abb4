/*
 * Checks that the selection the desk hands out is the layout's own icons, and that a stand bound
 * over it gives way again when it is destroyed. The setup makes four fixtures with icons. The
 * tests set the flags straight on those icons and ask through deskSelection(), so no mouse
 * handling takes part.
 */
#include "layout/LayoutIconSelection.h"

#include "core/DeskSelection.h"
#include "core/DeskState.h"
#include "layout/fixture.h"
#include "support/DeskFixture.h"
#include "support/DeskPortStands.h"

#include <vector>

namespace quill::test {
namespace {

class LayoutIconSelectionTest : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        desk().fixtureCount = 4;
        for (int32_t f = 1; f <= 4; ++f)
            fixture::instance().ensureIcon(f);
    }
};

// Every generator and window asks the one selection the desk binds: the layout's icons.
TEST_F(LayoutIconSelectionTest, TheDesksSelectionIsTheLayoutsIcons)
{
    fixture &layout = fixture::instance();
    layout.Flable[3].isSelected(true);
    layout.Flable[1].isSelected(true);
    const DeskSelection &selection = deskSelection();
    EXPECT_EQ(&selection, &layout::layoutIconSelection());
    EXPECT_TRUE(selection.isSelected(1));
    EXPECT_FALSE(selection.isSelected(2));
    EXPECT_TRUE(selection.isSelected(3));
    // Zero, a negative number, the first number past the icons and one far beyond must all answer
    // false instead of reaching into the icon table.
    for (const int32_t none : {0, -1, layout.iconCount(), 40000})
        EXPECT_FALSE(selection.isSelected(none)) << "fixture " << none << " has no icon";
    EXPECT_EQ(selection.selectedFixtures(desk().fixtureCount), (std::vector<int32_t> {1, 3}));

    layout.Flable[1].isSelected(false);
    EXPECT_EQ(selection.selectedFixtures(desk().fixtureCount), (std::vector<int32_t> {3}))
        << "asked afresh each time";
}

TEST_F(LayoutIconSelectionTest, ASelectionBoundOverTheDesksGivesItBack)
{
    fixture::instance().Flable[2].isSelected(true);
    {
        SelectionStand stand;
        stand.selected = {4};
        EXPECT_EQ(deskSelection().selectedFixtures(4), (std::vector<int32_t> {4}));
        {
            // Copying a stand binds the copy too, so the bindings nest: copy over stand over
            // layout. The scopes end them innermost first.
            const SelectionStand copy = stand;
            EXPECT_EQ(&deskSelection(), &copy);
        }
        EXPECT_EQ(&deskSelection(), &stand) << "the copy gives the binding back as it goes";
    }
    EXPECT_EQ(deskSelection().selectedFixtures(4), (std::vector<int32_t> {2}));
    bindDeskSelection(nullptr);
    EXPECT_TRUE(deskSelection().selectedFixtures(4).empty()) << "nothing bound: nothing selected";
}

} // namespace
} // namespace quill::test
