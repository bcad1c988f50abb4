#include "cuelist/frmPlayBackControl.h"

#include "effects/SoundToLight.h"
#include "show/clsScrolling.h"

#include <QFrame>
#include <QScrollBar>

namespace quill {

void frmPlayBackControl::Form_Load()
{
    // Room for 10 steps; a window whose cuelist is empty records the output as its first
    // scene while its tables are sized.
    int32_t steps = 10;
    reDimForStepCount(0, steps);
    engine_.setAutoAdvance(true);
    setUseSequenceFadetime(true);
    engine_.setUseMotionfade(true);
    cmdClear_Click();
    setPriority(5);
    shortcutScroller().initializeMe(frmShorstcuts, VScroll1, HScroll1, true, 0);
    move(x(), 0);
}

void frmPlayBackControl::stopActiveSoundToMatrix()
{
    soundToMatrix().isActive = false;
}

std::shared_ptr<EventCollection> frmPlayBackControl::returnCollection()
{
    return palettePreset().myEventCollection;
}

} // namespace quill
