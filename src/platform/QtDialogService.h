#pragma once

#include "platform/DialogService.h"

#include <memory>

namespace quill {

// The real dialogs: Qt's message boxes, input dialogs, file and colour dialogs, each
// parented to the active window. The program installs it at start.
std::unique_ptr<DialogService> makeQtDialogService();

} // namespace quill
