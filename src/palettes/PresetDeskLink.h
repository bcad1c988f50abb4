#pragma once

#include "palettes/model/PresetDesk.h"

namespace quill {

// The desk's own neighbours of the preset engine (the layout window's icons, the
// programming panel, the playback manager, the control palette's live mode). presetDesk()
// answers with these in the program and in every test that links the desk library.
PresetDesk &deskPresets();

} // namespace quill
