/*
 * Answers selection queries from the layout window's icons at each call, holding no state of its
 * own.
 */
#include "layout/LayoutIconSelection.h"

#include "layout/fixture.h"

namespace quill::layout {
namespace {

struct IconSelection final : DeskSelection {
    bool isSelected(int32_t f) const override
    {
        const fixture &window = fixture::instance();
        // The range test runs before the index: 0, negatives and iconCount() itself give false.
        return f >= 1 && f < window.iconCount() && window.Flable[static_cast<size_t>(f)].isSelected();
    }
};

} // namespace

const DeskSelection &layoutIconSelection()
{
    static const IconSelection selection;
    return selection;
}

} // namespace quill::layout
