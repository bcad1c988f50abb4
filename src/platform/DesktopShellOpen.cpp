/*
 * Hands an address to Qt's desktop services; true means only that the request went out, not that a
 * page opened.
 */
#include "platform/DesktopShellOpen.h"

#include <QDesktopServices>

namespace quill {
namespace {

class DesktopShellOpen final : public ShellOpen {
public:
    bool open(const QUrl &address) override { return QDesktopServices::openUrl(address); }
};

} // namespace

std::unique_ptr<ShellOpen> makeDesktopShellOpen()
{
    return std::make_unique<DesktopShellOpen>();
}

} // namespace quill
