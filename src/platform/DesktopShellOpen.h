#pragma once

#include "platform/model/ShellOpen.h"

#include <memory>

namespace quill {

// The one the program installs: QDesktopServices, which on Linux hands the address to
// xdg-open and so to the browser the operator's desktop names.
std::unique_ptr<ShellOpen> makeDesktopShellOpen();

} // namespace quill
