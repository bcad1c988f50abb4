#pragma once

#include "core/DeskState.h"

#include <QString>
#include <cstdint>
#include <vector>

// Locating a fixture: the fixture picked while "Locate Fixture" is on is driven visible
// (shutter open, dimmer full, colour and gobo wheels open, pan and tilt centred) and held
// against the playbacks, until the next one is located or the locate is switched off.
namespace quill::layout {

// What the programming panel remembers of the fixture located last.
struct LocatedFixture {
    // The fixture located and not yet given back; 0: none.
    int32_t highlightedFixture = 0;
    // Its channels as they were when it was located. The channels are given back, not the
    // fixture number: a removal renumbers the fixtures meanwhile, and the number would
    // then name another fixture while the located one stayed held for good.
    int32_t firstChannel = 0;
    int32_t channelCount = 0;
    // dmxLevels of every channel when it was located (entry 0 unused).
    std::vector<int32_t> highlightSavedLevels;
};

// The fixture located last gets back the levels its channels had and loses its hold; then,
// unless releaseOnly, fixture f is located. A fixture is given back once: a second restore
// from the same copy would overwrite what the playbacks set on those channels since.
void highLightFixture(DeskState &d, LocatedFixture &located, int32_t f, bool releaseOnly);

// The upper end of the first range named rangeName on the profile's first channel named
// channelName (both without regard to case and outer blanks); -9999999 when none.
int32_t valueForPropertyName(const ClsFixture &profile, const QString &rangeName, const QString &channelName);

} // namespace quill::layout
