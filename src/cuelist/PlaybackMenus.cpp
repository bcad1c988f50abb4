// The playback window's pop-up menus and their commands.
#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "cuelist/SequenceFile.h"
#include "effects/SoundToLight.h"
#include "engine/frmPlayBackManager.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"
#include "programming/Main.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

namespace quill {
void frmPlayBackControl::showMenu()
{
    // The window's remote menu (clkRemoteMenu) pops up here once the window's menus exist;
    // nothing is shown until then.
}

} // namespace quill
