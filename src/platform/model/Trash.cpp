#include "platform/model/Trash.h"

#include "core/miscGlobalFunctions.h"
#include "platform/model/ServiceSlot.h"

namespace quill {
namespace {

class DesktopTrash final : public Trash {
public:
    // One place decides what a move to the trash means (the trash folder proper, not a
    // stray "files" folder): the desk's recycle routine.
    bool moveToTrash(const QString &path) override { return miscGlobalFunctions::recycleFile(path); }
};

ServiceSlot<Trash> &trashSlot()
{
    static ServiceSlot<Trash> s(&makeDesktopTrash);
    return s;
}

} // namespace

std::unique_ptr<Trash> makeDesktopTrash()
{
    return std::make_unique<DesktopTrash>();
}

Trash &trash()
{
    return trashSlot().get();
}

void installTrash(std::unique_ptr<Trash> service)
{
    trashSlot().install(std::move(service));
}

} // namespace quill
