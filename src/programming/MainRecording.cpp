// BEGIN panel recording members
// The panel's share of recording that other windows call: the priority check of a hand
// change and the live recording into the current scene.
#include "programming/Main.h"

#include "core/ChannelClaims.h"
#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "programming/PanelTransport.h"
#include "programming/model/PanelRecording.h"

#include <QPushButton>

namespace quill {

bool Main::checkPriorities(int32_t &theChannel)
{
    return channelClaims().claim(desk(), theChannel);
}

void Main::autoRecord()
{
    if (!transport_->mayEditCurrentPlayback())
        return;
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    const int32_t current = d.currentPlayback;
    int32_t steps = 0;
    manager.giveMeMaxStepsInDoc(current, steps);
    if (!panelrecording::mayRecordLive(manager.getChaserFlag(current), steps))
        return;
    d.sequenceCreated = true;
    const int32_t step = panelrecording::stepOfReplacedEvents(
        manager.thecurrentStep(current), steps, manager.getRecordPlusLast(current));
    if (eventCollection)
        clsPalettePreset::removeEventIfInCurrentStep(*eventCollection, step, false);
    manager.updateSceneValues(current);
    cmdSaveChanges->setText(QStringLiteral("Save Changes as Button"));
}

} // namespace quill
// END panel recording members
