#pragma once

#include "platform/model/DialogService.h"

#include <memory>

namespace quill {

// The real dialogs: Qt's message boxes, input dialogs, file and colour dialogs. Each belongs
// to the window that raised it (the modal dialog waiting, else the window the operator works
// in, else the main window) and opens over every window the desk keeps on top. The program
// installs it at start.
std::unique_ptr<DialogService> makeQtDialogService();

} // namespace quill
