#pragma once

#include <QObject>
#include <cstdint>
#include <memory>

namespace quill {

namespace layout {
class FixtureClipboard;
}

class Main;

// The programming panel's commands on the picked fixture and the selection: the Groups
// menu, the fixture pop-up ("Edit Current Fixture") with copy and paste, and the removal
// of a master shortcut. Each is a thin call into the layout's or the button desk's own
// module. A controller parented to the panel.
class PanelFixtureCommands : public QObject {
public:
    explicit PanelFixtureCommands(Main &panel);
    ~PanelFixtureCommands() override;

    // ---- the groups ----
    // Groups menu item index: its group is chosen on the layout; 0 deselects all. The
    // panel's shiftButton makes the group join the selection instead of replacing it.
    void selectgroup_Click(int32_t index);
    // Items 1 and up of the Groups menu again, one per group that has members.
    void loadsyncmem();
    // After its question; the later groups move down and the menu is built again.
    void deleteAGroup(int32_t slot);
    void renameAGroup(int32_t slot);

    // ---- the fixture pop-up ("Edit Current Fixture") ----
    // Runs as the pop-up opens: the solo check mark and the view items of now.
    void editfixture_Click();
    // The picked fixture's channels into stand-alone mode, or all of them back out of it.
    void spotlightModeClick_Click();
    void clkeditFixtureproperties_Click();
    void clkEditFixtureDefinition_Click();
    void renamefixture_Click();
    // Copy and paste of the picked fixture's scene or sequence (the panel's clipboards).
    void copyfixturescene_Click();
    void copyfixturesequence_Click();
    void pastefixturescene_Click();
    void pastefixscenewopanandtilt_Click();
    void pastefixturesequence_Click();
    void pastefixseqwopanandtilt_Click();
    layout::FixtureClipboard &fixtureClipboard() { return *fixtureClipboard_; }

    // ---- master shortcuts ----
    // Removes master shortcut editedShortcutIndex and, if wanted, its sequence file.
    void removepath_Click();

private:
    Main &panel_;
    std::unique_ptr<layout::FixtureClipboard> fixtureClipboard_;
};

} // namespace quill
