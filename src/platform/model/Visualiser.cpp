/*
 * Keeps the desk's one scene, a KeptScene unless another is installed.
 */
#include "platform/model/Visualiser.h"
#include "platform/model/ServiceSlot.h"
#include "visualiser/model/KeptScene.h"

namespace quill {
namespace {

ServiceSlot<Visualiser> &slot()
{
    // The lambda names its return type because make_unique alone would give a pointer to
    // KeptScene.
    static ServiceSlot<Visualiser> s(
        []() -> std::unique_ptr<Visualiser> { return std::make_unique<KeptScene>(); });
    return s;
}

} // namespace

Visualiser &visualiser()
{
    return slot().get();
}
void installVisualiser(std::unique_ptr<Visualiser> scene)
{
    slot().install(std::move(scene));
}

} // namespace quill
