// BEGIN panel recording members
#include "programming/Main.h"

#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "palettes/model/PresetEventFile.h"

namespace quill {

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
