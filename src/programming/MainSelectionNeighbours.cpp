// What the layout's selection and the fixture list call on the programming panel.
#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutSelection.h"
#include "programming/Main.h"

#include <QAction>

namespace quill {

void Main::checkGroupSelected(int32_t index)
{
    for (size_t g = 1; g < selectgroup.size(); ++g) {
        QAction *item = selectgroup[g];
        item->setCheckable(true);
        item->setChecked(static_cast<int32_t>(g) == index);
    }
}

void Main::highLightFixture(int32_t f, bool releaseOnly)
{
    layout::highLightFixture(desk(), highlightedFixture, highlightSavedLevels, f, releaseOnly);
}

void Main::listselect(bool fromListMouse, int32_t listIndex)
{
    layout::listselect(fromListMouse, listIndex);
}

void Main::Keyshortcuts(int32_t keyCode, int32_t shift)
{
    constexpr int32_t kPause = 19;
    if (shift != 0)
        return;
    // Pause: every playback pauses or resumes, as the top bar's master pause does. The
    // other desk keys (strobe, BPM, blackout, fog) come with the windows they press.
    if (keyCode == kPause)
        frmPlayBackManager::instance().setPause(desk().currentPlayback, true);
}

} // namespace quill
