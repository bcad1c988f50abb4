#pragma once

#include "engine/model/OutputClock.h"
#include "palettes/PresetButtonControls.h"
#include "palettes/model/PresetPageModel.h"
#include "palettes/model/clsPalettePreset.h"

#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QSpinBox;

namespace quill {

class ButtonPlus;
class JoystickPage;
class PictureBox;
class OffsetUpDown;
class PaletteAdjustSlider;
class PaletteCategoryPage;
class PaletteColourPicker;
class PaletteEffectPages;
class PaletteFadersPage;
class PaletteGroupsPage;
class PaletteMenus;
class PalettePadShapes;
class PalettePresetButtons;
class PalettePresetPage;
class PaletteWheelStrip;
class PaletteWing;
class Slider;
class Wheel;

// The control palette ("Control Palette"): the window in which the operator programs the
// selected fixtures live. Sixteen category tabs in two rows open its pages; the Faders
// page holds one channel fader per channel of each fixture type among the selected
// fixtures; the Joystick page is the XY pad that aims them; the bottom row releases,
// initialises and lamps the selected fixtures.
//
// A child window of the main window without a frame, under the top bar at the main
// window's left edge. Its keys go to the desk first (key preview), and the mouse wheel
// anywhere over it reaches mouseWheel.
//
// The active page is the tab whose theme colour is 255 (red); every other tab has
// &H404040. Code that must know the page tests that colour.
class frmPalettes : public QWidget {
    Q_OBJECT
public:
    static constexpr int32_t kActiveTab = 255;
    static constexpr int32_t kTabColour = 0x404040;
    // The design's place of the first fader and of the page below the tabs, in twips.
    static constexpr int kFaderTopTwips = 1000;
    static constexpr int kFaderLeftTwips = 100;
    static constexpr int kPageTopTwips = 900;
    static constexpr int kBottomRowHeightTwips = 510;

    static frmPalettes &instance();
    // The palette when it has been created, else none; none is created.
    static frmPalettes *loaded();
    frmPalettes();
    ~frmPalettes() override;

    // In the main window's work area, as a child window without a frame.
    void hostInMainWindow();

    // ---- public fields ----
    // The window's own preset engine, created on first use.
    clsPalettePreset &myPaletteCls();
    // The fader the property picker is applying a value to: the live display leaves it.
    int32_t refreshTimerActive = 0;
    // Written only by setLiveMode.
    bool liveMode = false;
    // Twips place of the control under the mouse, for the wheel's routing.
    int32_t localX = 0;
    int32_t localY = 0;
    // The name of the page shown ("Faders", ...).
    QString paletteCurrentlyActive;
    QString getpaletteCurrentlyActive() const { return paletteCurrentlyActive; }

    // ---- controls ----
    ButtonPlus *cmdColor = nullptr;
    ButtonPlus *cmdGobo = nullptr;
    ButtonPlus *cmdShutter = nullptr;
    ButtonPlus *cmdBeam = nullptr;
    ButtonPlus *cmdFunction = nullptr;
    ButtonPlus *cmdRotation = nullptr;
    ButtonPlus *cmdSpeed = nullptr;
    ButtonPlus *cmdPosition = nullptr;
    ButtonPlus *cmdGroups = nullptr;
    ButtonPlus *cmdMovements = nullptr;
    ButtonPlus *cmdRGB = nullptr;
    ButtonPlus *cmdUser = nullptr; // "Faders"
    ButtonPlus *cmdMisc1 = nullptr; // "Joystick"
    ButtonPlus *cmdMisc2 = nullptr; // "Matrix"
    ButtonPlus *cmdMisc3 = nullptr; // "Misc 3", or the name presets.ini gives it
    ButtonPlus *cmdMisc4 = nullptr; // "LIVE!"
    // The sixteen tabs by TabIndex: row 1 is 0..7, row 2 8..15.
    const std::array<ButtonPlus *, 16> &tabs() const { return tabs_; }

    ButtonPlus *Init = nullptr;
    ButtonPlus *release = nullptr;
    ButtonPlus *btnReleaseToInit = nullptr;
    ButtonPlus *LampOn = nullptr;
    ButtonPlus *LampOff = nullptr;

    // The pages stand in this area below the tabs; it scrolls when a page is taller.
    QScrollArea *pageArea = nullptr;
    QWidget *pagePlane = nullptr;

    // The XY pad page, a page of its own that the Joystick tab shows in the page area. The
    // palette makes the desk's own when it is created; the palette owns the page it is
    // given and drops the one it had.
    void setJoystickPage(JoystickPage *page);
    JoystickPage *joystickPage() const { return joystickPage_; }

    // ---- operations ----
    // The window's load: tab captions, wheel hook, place and size, bottom row, first page.
    void Form_Load();
    void Form_Unload();
    // Every selected icon but the one of fixture except (0: all) loses its yellow frame and
    // its wing highlight.
    void releaseAllHighlight(int32_t except);
    // While the palette shows, its page is built again for the fixtures selected now;
    // hidden, it does nothing (it is built when it is shown).
    void refreshButtons();
    // Under the top bar, with the bottom row laid out for the height the caller gave it.
    void changeTODualView();
    void setLiveMode(bool &mode);
    void updateMacroDisplay() { }

    // The tabs.
    void resetCategoryButtons();
    void layoutCategoryButtons();
    void clearPageControls();
    void cmdUser_Click();
    void cmdMisc1_Click();
    // A tab without a page of its own says so in one line instead of doing nothing.
    void unbuiltTab_Click(ButtonPlus *tab);

    // The Faders page and its channel faders (PaletteFadersPage.h).
    PaletteFadersPage *fadersPage = nullptr;
    // The properties picker and the panel's transport reach the faders through these.
    void wheelChange(int32_t index);
    void updateDMXValueDisplay(bool firstTime);
    // The window's mouse-wheel entry (Rotation: 120 per notch, positive away from the
    // operator).
    void mouseWheel(int32_t &MouseKeys, int32_t &Rotation, int32_t &Xpos, int32_t &Ypos);

    // The bottom row: the selected fixtures' release, init and lamps (the operations
    // themselves are palettemotion's, which the control wing runs as well).
    void release_Click();
    void releaseSelectedChannels();
    void Init_Click();
    void btnReleaseToInit_Click();
    void LampOn_Click();
    void LampOff_Click();

    // ---- the wheel strip, the colour picker and the page's scrolling ----
    // The wheels along the bottom (PaletteWheelStrip.h).
    PaletteWheelStrip *wheelStrip = nullptr;

    // The Color page's colour picker (PaletteColourPicker.h).
    PaletteColourPicker *colourPicker = nullptr;

    // The page area's vertical scroll bar: a change redraws what the page prints (the
    // Faders page's bank numbers, the preset labels) and the wheels; a drag of the thumb
    // only moves the page; taking the scroll bar clears the printed labels until the
    // change.
    void VScroll1_Change();
    void VScroll1_Scroll();
    void VScroll1_GotFocus();
    // ---- end of the wheel strip, the colour picker and the page's scrolling ----

    // BEGIN preset button members
    // The buttons of the pages, their printed labels and their presses
    // (PalettePresetButtons.h).
    PalettePresetButtons *presetButtons = nullptr;
    // END preset button members

    // BEGIN category page members
    // The tabs opening their pages (PaletteCategoryPage.h), and the preset pages' buttons
    // (PalettePresetPage.h).
    PaletteCategoryPage *categoryPage = nullptr;
    PalettePresetPage *presetPage = nullptr;
    // The tabs other windows open.
    void cmdColor_Click();
    void cmdGobo_Click();
    void cmdGroups_Click();
    void cmdMovements_Click();
    void cmdRGB_Click();
    // The playback display marks the presets of the current step.
    void updateCurrentActivePalettePreset();
    // END category page members

    // BEGIN precalculated shape members
    // The XY pad page's ready-made movement shapes (PalettePadShapes.h).
    PalettePadShapes *padShapes = nullptr;
    // END precalculated shape members

    // BEGIN groups page members
    // The Groups page (PaletteGroupsPage.h).
    PaletteGroupsPage *groupsPage = nullptr;
    // END groups page members

    // BEGIN adjust slider members
    // The adjust slider under a pressed preset button and the offset editor
    // (PaletteAdjustSlider.h).
    PaletteAdjustSlider *adjustSlider = nullptr;
    // END adjust slider members

    // BEGIN palette menu members
    // The pages' pop-up menus and their commands (PaletteMenus.h).
    PaletteMenus *menus = nullptr;
    // Shows a pop-up menu of the window at the mouse (modal; tests choose from it).
    void popUpMenu(QMenu *menu);
    // END palette menu members

    // BEGIN movement and RGB effect page members
    // The M FX and RGB FX pages and their menus (PaletteEffectPages.h).
    PaletteEffectPages *effectPages = nullptr;
    // The sequence wizard's fade fader sets the M FX page's shape speed.
    void setShapeSpeed(int32_t speed);
    // END movement and RGB effect page members

    // BEGIN control wing members
    // The control wing's notes, cursor and lights (PaletteWing.h).
    PaletteWing *wing = nullptr;
    // The MIDI dispatcher offers the palette every note first; true when the wing took it.
    bool recieveMidiNote(const QString &channel, const QString &note, const QString &velocity);
    // The desk's keys light the wheels for what the palette shows.
    void showActiveWheels(QString turnOn);
    static void sendWheelLights(const QString &turnOn);
    // END control wing members

    // The fixtures the page was last built for, ascending, and how often it was built.
    std::vector<int32_t> pageFixtures;
    int32_t pageBuilds = 0;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The bare window: the mouse wheel's reference point goes to the page's scroll bar,
    // which takes no wheel.
    void mouseMoveEvent(QMouseEvent *event) override;
    // The page plane's painting (the printed text) and its mouse (the page background).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class PaletteAdjustSlider;
    friend class PaletteCategoryPage;
    friend class PaletteColourPicker;
    friend class PaletteEffectPages;
    friend class PaletteFadersPage;
    friend class PaletteGroupsPage;
    friend class PaletteMenus;
    friend class PalettePadShapes;
    friend class PalettePresetButtons;
    friend class PalettePresetPage;
    friend class PaletteWheelStrip;
    friend class PaletteWing;

    void createTabs();
    void createBottomRow();
    void layOutBottomRow();
    void layOutPageArea();
    // The Joystick page fills the page area, which then has no scroll bar.
    void fitJoystickPage();
    // The page's name, for the palette and for the recording of preset events.
    void setPaletteCurrentlyActive(const QString &name);
    void loadTabCaptions();
    void openTab(ButtonPlus *tab);
    bool tabActive(const ButtonPlus *tab) const;
    void followOutput();
    void fitPagePlane();

    // ---- the wheel strip and the colour picker ----
    void connectPageScrolling();
    // The mouse wheel over the preset adjust slider moves it by one as a drag would; true
    // when it took the turn.
    bool routeMouseWheelToSliders(int32_t rotation);
    // ---- end of the wheel strip and the colour picker ----

    std::array<ButtonPlus *, 16> tabs_ {};
    std::unique_ptr<clsPalettePreset> paletteCls_;
    JoystickPage *joystickPage_ = nullptr;
    bool loaded_ = false;
    // Last member: it stops calling the palette before anything else of it goes.
    ClockChore<frmPalettes> followOutput_ {
        outputClock(), OutputClock::Stage::FollowOutput, *this, &frmPalettes::followOutput};
};

} // namespace quill
