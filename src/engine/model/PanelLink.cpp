/*
 * Stores one provider function and calls it on each ask, caching no panel itself.
 */
#include "engine/model/PanelLink.h"

namespace quill {
namespace {
PanelProvider provided = nullptr;
} // namespace

void setPanelProvider(PanelProvider provider)
{
    provided = provider;
}

PanelLink *panelLink()
{
    return provided ? &provided() : nullptr;
}

} // namespace quill
