#include "support/DeskFixture.h"

#include "platform/TopLevelPlacement.h"
#include "show/WindowRegistry.h"

namespace quill::test {

void DeskFixture::startDeskOver()
{
    resetDesk();
    // The windows are shown as the program shows them: inside the screen's work area.
    keepTopLevelWindowsOnScreen();
}

} // namespace quill::test
