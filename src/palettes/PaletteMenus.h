#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

class QAction;
class QMenu;

namespace quill {

class frmPalettes;

// The pop-up menus of the palette's pages: the preset button's menu, the Groups page's
// menu, the Tab Menu of the User 3 tab and the fixture list of the page's background, with
// the commands behind them (a new preset from the current look, regenerating the presets,
// deleting, re-saving and editing a preset, moving and resetting the button places).
//
// The menus are the palette's children, so that they open over it; their commands are
// this controller's.
class PaletteMenus : public QObject {
    Q_OBJECT
public:
    explicit PaletteMenus(frmPalettes &palette);

    QMenu *clkPresetMenuButton = nullptr; // "Preset Menu Button"
    QAction *clkDeletePreset = nullptr;
    QAction *clkPresetCurrentLook = nullptr;
    QAction *clkChangePresetrepresetation = nullptr;
    QAction *clkCreateButtonFromPreset = nullptr;
    QAction *clkMovePresetPosition = nullptr;
    QAction *clkResetPresetPositions = nullptr;
    QAction *clkRegenPresets = nullptr;
    QAction *clkShowPresetDataList = nullptr;
    QAction *updateSequences = nullptr;
    QMenu *clkGroups = nullptr; // "Groups Menu"
    QAction *clkDeleteGroup = nullptr;
    QAction *clkRenameGroup = nullptr;
    QAction *clkCreateGroupFromSelectedFixtures = nullptr;
    QMenu *clkTabMenu = nullptr; // "Tab Menu"
    QAction *clkRenameTab = nullptr;
    QMenu *clkFixtureList = nullptr; // "FixturList"
    void clkAddPreset_Click();
    // The presets of the loaded profiles' value ranges, made anew; false when none were.
    bool generateDefaultPresets();
    void clkCreatePalettesFiles_Click();
    void createPalletes(const QString &answer);
    void clkDeletePreset_Click();
    void clkPresetCurrentLook_Click();
    void clkChangePresetrepresetation_Click();
    void clkCreateButtonFromPreset_Click();
    void clkMovePresetPosition_Click();
    void clkResetPresetPositions_Click();
    void clkShowPresetDataList_Click();
    void updateSequences_Click();
    void clkDeleteGroup_Click();
    void clkRenameGroup_Click();
    void clkCreateGroupFromSelectedFixtures_Click();
    void clkRenameTab_Click();
    void clkFixture_Click(int32_t index);

private:
    frmPalettes &w_;
};

} // namespace quill
