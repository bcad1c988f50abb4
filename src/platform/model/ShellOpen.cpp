/*
 * Keeps the opener that shellOpen() returns in a function-local slot, constructed at the first
 * call with the maker of the opener that refuses every address; installShellOpen hands the slot
 * another.
 */
#include "platform/model/ShellOpen.h"

#include "platform/model/ServiceSlot.h"

namespace quill {
namespace {

class NullShellOpen final : public ShellOpen {
public:
    bool open(const QUrl &) override { return false; }
};

ServiceSlot<ShellOpen> &shellOpenSlot()
{
    static ServiceSlot<ShellOpen> s(&makeNullShellOpen);
    return s;
}

} // namespace

ShellOpen &shellOpen()
{
    return shellOpenSlot().get();
}

void installShellOpen(std::unique_ptr<ShellOpen> service)
{
    shellOpenSlot().install(std::move(service));
}

std::unique_ptr<ShellOpen> makeNullShellOpen()
{
    return std::make_unique<NullShellOpen>();
}

} // namespace quill
