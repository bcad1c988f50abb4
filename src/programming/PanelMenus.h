#pragma once

#include "programming/Main.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

class QAction;
class QMenu;

namespace quill {

// The programming panel's menus. The panel shows no menu bar: each menu pops up from the
// control of another window that names it (the Advanced menu from the top bar's "Tools",
// the fixture menu from the fixture window, the Edit menu from "Edit Scene"). Commands whose
// window is not built yet are there with their captions and say so in one line when chosen.
class Main::PanelMenus : public QObject {
    Q_OBJECT
public:
    explicit PanelMenus(Main *panel);

    QMenu *fileMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *Prefrences = nullptr; // "Advanced"
    QMenu *editfixture = nullptr;

    QAction *clearall = nullptr;
    QAction *clearsequence = nullptr;
    QAction *STOREall = nullptr;
    QAction *SaveSeq = nullptr; // "Save Sequence"
    QAction *clkBackupConfig = nullptr;
    QAction *Programmende = nullptr;
    QAction *clkShowPresetData = nullptr;
    QAction *ovixVisualizer = nullptr;
    QAction *clkRGBEditor = nullptr;
    QAction *clkTimeLineEditor = nullptr;
    QAction *clkPanelHelp = nullptr; // "Help": the help pages
    QAction *clkViewVeskoPixel = nullptr;
    QAction *clkViewDmxOutWindow = nullptr;
    QAction *shapegenmenu = nullptr;
    QAction *clkChangeTextBackColor = nullptr;
    QAction *clkChangeTextColor = nullptr;
    QAction *removefixture = nullptr;
    QAction *clkDeleteMatrix = nullptr;
    QAction *clkViewStrobeSettings = nullptr;
    // "Set Viv-Evudi Values", the per-channel menu of the fixture picked last: one entry per
    // channel of the fixture, the chosen one the current channel, and "View Properties for
    // Current Channel" (PanelChannelMenu.cpp).
    QMenu *mnuChannel = nullptr;
    QAction *clkViewProps = nullptr;
    void buildChannelMenu();
    void fillChannelMenu();
    // Opens the channel properties window, modal, for the current channel of the fixture.
    void clkViewProps_Click();

    // The Edit menu's scene commands, popped up from "Edit Scene".
    QAction *copyscene = nullptr;
    QAction *pastescene = nullptr;
    QAction *insertscene = nullptr;
    QAction *clkInsertBlackoutScene = nullptr;
    QAction *removescene = nullptr;

    // The Advanced menu's sub-menus and the commands not listed above.
    QMenu *clkshowPlaybacks = nullptr; // "Show Loaded Playbacks", never shown
    QMenu *clkDMXView = nullptr;
    QMenu *clkRGBMatrix = nullptr;
    QMenu *clkAdvancedTools = nullptr;
    // "Live Masters": the hidden tool bar's "Master Dimmer", "Playback Submasters", "Fog
    // Controller" and "Audio Trigger", which no other road of the desk offers.
    QMenu *clkLiveMasters = nullptr;
    QAction *clkMasterDimmer = nullptr;
    QAction *clkPlaybackSubmasters = nullptr;
    QAction *clkFogController = nullptr;
    QAction *clkAudioTrigger = nullptr;
    QAction *dmxChannelConfigurationClick = nullptr;
    QAction *clkPatchList = nullptr;
    // "Fixture List" beside the patch list: Programming Mode puts the list away, and only
    // this brings it back (the tool bar that once carried it is hidden).
    QAction *clkFixtureList = nullptr;
    QAction *schedulerclick = nullptr;
    // Items 1, 2, ... of "Show Loaded Playbacks" (entry 0 unused); an item once made stays,
    // with its last caption, when a later list is shorter.
    std::vector<QAction *> clkShowthePlayback {nullptr};
    // The panel's playback selector, whose list the refresh adds the loaded playbacks to;
    // none while the panel's transport has not put it up.
    ButtonPlus *playbackSelector = nullptr;
    // Where the scheduler goes, in twips: just below the button desk, from the panel's left
    // edge, across the screen less 100, 0.23 of the screen high.
    struct TwipsRect {
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    static TwipsRect schedulerPlacement(
        int32_t deskTop, int32_t deskHeight, int32_t panelLeft, int32_t screenWidth, int32_t screenHeight);
    // The Advanced menu's refresh with the captions of the loaded playbacks, in order.
    void refreshLoadedPlaybacks(const std::vector<QString> &loadedPlaybacks);

    // Commands of the panel's hidden tool bar that record that their window was opened.
    void showAudioTrigger();
    // Shows the playback submaster panel, on top.
    void showSubmasterPanel();
    void showMasterShortcuts();

private:
    void buildSceneCommands();
    void buildAdvancedMenu();
    QAction *add(QMenu *menu, const QString &name, const QString &caption, bool visible = true);
    Main *panel_;
};

} // namespace quill
