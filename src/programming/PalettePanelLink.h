#pragma once

namespace quill {

class PalettePanel;

// The programming panel and its tools as the control palette asks after them
// (palettes/model/PalettePanel.h); the desk binds it when it is put together.
PalettePanel &deskPalettePanel();

} // namespace quill
