/*
 * Builds lists and counts of selected fixtures by asking isSelected for each number from 1 up, so
 * an implementation supplies only that test. Which selection deskSelection returns depends on one
 * shared pointer that bindDeskSelection swaps.
 */
#include "core/DeskSelection.h"

namespace quill {
namespace {

struct NothingSelected final : DeskSelection {
    bool isSelected(int32_t) const override { return false; }
};

// Returns a reference to the pointer itself, so that bindDeskSelection can assign through it. The
// selection is not owned and must outlive its binding.
const DeskSelection *&bound()
{
    static const DeskSelection *selection = nullptr;
    return selection;
}

} // namespace

std::vector<int32_t> DeskSelection::selectedFixtures(int32_t fixtureCount) const
{
    std::vector<int32_t> selected;
    for (int32_t f = 1; f <= fixtureCount; ++f)
        if (isSelected(f))
            selected.push_back(f);
    return selected;
}

int32_t DeskSelection::selectedCount(int32_t fixtureCount) const
{
    int32_t n = 0;
    for (int32_t f = 1; f <= fixtureCount; ++f)
        n += isSelected(f) ? 1 : 0;
    return n;
}

int32_t DeskSelection::firstSelected(int32_t fixtureCount) const
{
    for (int32_t f = 1; f <= fixtureCount; ++f)
        if (isSelected(f))
            return f;
    return 0;
}

const DeskSelection &deskSelection()
{
    static const NothingSelected none;
    return bound() ? *bound() : none;
}

const DeskSelection *bindDeskSelection(const DeskSelection *selection)
{
    const DeskSelection *before = bound();
    bound() = selection;
    return before;
}

} // namespace quill
