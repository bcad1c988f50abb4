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
    int32_t eventStepNumber = 0;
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
};

} // namespace quill
