#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

namespace quill {

// The control palette, as far as the layout's selection drives it: its highlight of the
// selected icons and the rebuild of its page for a new selection. The pages themselves
// (presets, faders, groups, movements) come with the control palette.
class frmPalettes : public QWidget {
    Q_OBJECT
public:
    static frmPalettes &instance();
    frmPalettes();

    // Every selected icon but the one of fixture except (0: all) loses its yellow frame and
    // its wing highlight.
    void releaseAllHighlight(int32_t except);
    // While the palette shows, its page is built again for the fixtures selected now;
    // hidden, it does nothing (it is built when it is shown).
    void refreshButtons();

    // The fixtures the page was last built for, ascending, and how often it was built.
    std::vector<int32_t> pageFixtures;
    int32_t pageBuilds = 0;
};

} // namespace quill
