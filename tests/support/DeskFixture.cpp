#include "support/DeskFixture.h"

#include "platform/DeskStyle.h"
#include "platform/MediaModule.h"
#include "platform/TopLevelPlacement.h"
#include "show/DeskComposition.h"
#include "show/WindowRegistry.h"

namespace quill::test {

void DeskFixture::startDeskOver()
{
    resetDesk();
    // The desk's ports, as the program binds them at start-up; the tick engines come on
    // first use, on the fakes this case installs.
    bindDeskPorts();
    // The windows are shown as the program shows them: inside the screen's work area.
    keepTopLevelWindowsOnScreen();
    // And drawn with the program's style.
    useDeskStyle();
    // The test executables live apart from the program; the module is the build's.
    setMediaModuleFolder(QStringLiteral(QUILL_MEDIA_MODULE_DIR));
}

} // namespace quill::test
