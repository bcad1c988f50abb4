// BEGIN panel recording members
#include "programming/Main.h"

#include "core/DeskState.h"
#include "desk/sequenceProperties.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "palettes/model/PresetEventFile.h"

#include <QCheckBox>

namespace quill {

void Main::SaveSeq_Click()
{
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    if (chkUseFadetime)
        chkUseFadetime->setChecked(false);
    const auto current = static_cast<int16_t>(d.currentPlayback);
    if (manager.getMaxSteps(current) == 0)
        manager.pressRecord(current, true);
    // The save dialog names the button and writes the sequence with its preset events;
    // pressRecord may have made the current playback, so it is read again.
    sequenceProperties::openForPlayback(d.currentPlayback);
    frmTop &top = frmTop::instance();
    if (top.getDualMode())
        top.cmdProgramingMode_Click();
}

void Main::saveAsFixtureData(const QString &path)
{
    const int32_t steps = frmPlayBackManager::instance().getMaxSteps(desk().currentPlayback);
    // The events stay with the panel after the save: the preset-data window saves the same
    // list again when it closes, and a second save must not write an empty file over them.
    if (!eventCollection)
        eventCollection = std::make_shared<EventCollection>();
    saveAsFixtureData(path, *eventCollection, steps);
}

void Main::saveAsFixtureData(const QString &path, const EventCollection &events, int32_t stepCount)
{
    auto &manager = frmPlayBackManager::instance();
    const QString failed = QStringLiteral("Error Saving File ");
    if (path.trimmed().isEmpty()) {
        manager.reportToOperator(
            failed + QStringLiteral("The preset events have no file name to be saved under"));
        return;
    }
    QString error;
    std::vector<QString> shortened;
    if (!presetevents::writeFile(path, events, stepCount, &error, &shortened)) {
        manager.reportToOperator(failed + error);
        return;
    }
    for (const QString &name : shortened)
        manager.reportToOperator(presetevents::shortenedEventNotice(name, path));
}

} // namespace quill
// END panel recording members
