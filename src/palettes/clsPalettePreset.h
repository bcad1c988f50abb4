#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace quill {

// A preset event of a cuelist: a palette preset applied to some fixtures in one step.
struct clsEvent {
    QString eventType;
    QString eventFixtureNumbers; // fixture numbers, each followed by a comma
    QString eventName; // the preset's (shape's, profile's) name
    int32_t eventStepNumber = 0;
    // Shape parameters, kept in the companion file's shape text.
    int32_t xCenter = 0;
    int32_t yCenter = 0;
    int32_t shapeOffset = 0;
    int32_t shapeDirection = 0;
    int32_t shapeSpeed = 0;
    int32_t theXSize = 0;
    int32_t theYSize = 0;
    // Carried with the event and written back unchanged; nothing sets them.
    float shortcutLeft = 0;
    float shortcutTop = 0;
    // Not stored in the companion file.
    int32_t fixtureOffset = 0;
    QString eventChannelName;
    bool justDelete = false; // only removes matching events, is not stored
};

using EventCollection = std::vector<std::shared_ptr<clsEvent>>;

// The preset engine a playback owns: the cuelist's preset events. Reading and applying
// them comes with the palette presets.
// The collection is shared: the programming panel edits the same one it is handed.
class clsPalettePreset {
public:
    std::shared_ptr<EventCollection> myEventCollection = std::make_shared<EventCollection>();
    int32_t myPlayback = 0;

    // Goes through events from the last to the first and removes each one when override
    // is set, or when it lies on step and its type (blanks trimmed) is the control
    // palette's active category (blanks trimmed).
    static void removeEventIfInCurrentStep(EventCollection &events, int32_t step, bool override);
    // Every event of events on step fromStep moves to toStep (its scene moved).
    static void changeMyStepNumber(EventCollection &events, int32_t fromStep, int32_t toStep);
};

// The palette category whose page the control palette shows ("Color", "Gobo", ...): the
// preset events that recording and scene removal replace are those of this category.
// Empty while no palette page was opened.
QString activePaletteCategory();
void setActivePaletteCategory(const QString &category);

} // namespace quill
