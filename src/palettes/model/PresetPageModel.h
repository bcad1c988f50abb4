#pragma once

#include "palettes/model/clsPalettePreset.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The rules of the control palette's button pages that need no window: where a button goes
// in the rows, how its face follows from its caption, which presets apply to the selected
// fixtures, the stored button places (presetPageSetting.ini) and tab names (presets.ini),
// the drag grid, the adjust slider's percentage, and what a press does on each page.
// Places are twips of the palette window.
namespace quill::presetpage {

// ---- rows of buttons ----
inline constexpr int kButtonGap = 150; // between a button and the next in a row
inline constexpr int kRowPitch = 1050; // from one row's Top to the next
inline constexpr int kRowLeft = 200; // where a new row starts
inline constexpr int kRowEndMargin = 1050; // a Left beyond window width less this wraps
inline constexpr int kFrameInset = 25; // the frame stands this far up and left of the label
inline constexpr int kStoredFrameInset = 30; // the same after a stored place
inline constexpr int kLabelSide = 750;
inline constexpr int kFrameSide = 795;
// Button 0 (the create-new button) at design.
inline constexpr int kFirstLabelLeft = 203;
inline constexpr int kFirstLabelTop = 1065;
inline constexpr int kFirstFrameLeft = 180;
inline constexpr int kFirstFrameTop = 1035;

struct Place {
    int left = 0;
    int top = 0;
    friend bool operator==(const Place &, const Place &) = default;
};

// The place of the button after one at `previous` that is previousWidth wide, in a window
// windowWidth wide: beside it, or at the start of the next row when its Left would pass
// windowWidth - 1050.
Place nextInRow(Place previous, int previousWidth, int windowWidth);
// The Color page puts its first preset one row below the create-new button, at the row's
// start (the colour picker stands beside that button); other pages beside it.
Place firstPresetPlace(Place createButton, int createWidth, int windowWidth, bool colorPage);

// ---- the face of a button ----
enum class FaceKind {
    Unchanged, // an empty caption, or a colour text that is no colour: the face stays
    Colour, // a plain field of the colour number
    Picture, // the picture file (a .bmp or .ico) from the images folder
    MissingPicture, // a picture caption whose file is not there: the picture is hidden
    Text, // white text on black
};
struct Face {
    FaceKind kind = FaceKind::Unchanged;
    int32_t colour = 0;
    QString pictureFile; // native path of the picture, for Picture
    bool icon = false; // an .ico: the label turns white behind it
};
// The face a caption gives, with the pictures looked up in imagesFolder (native path)
// without regard to case: the caption's folders below imagesFolder, else its file name
// alone there. A caption from another show's file never reaches outside the folder.
Face faceOf(const QString &caption, const QString &imagesFolder);

// ---- which presets apply to the selection ----
struct Selection {
    int32_t fixtureCount = 0;
    std::function<bool(int32_t)> isSelected;
    std::function<bool(int32_t)> mixesColour; // colorMixChannel of the fixture
};
// A preset applies when a selected fixture is in its fixture list and no selected fixture
// is outside it; a preset named by a colour number (not black) also applies to every
// selected colour mixer. The lowest-numbered selected fixture outside the list or mixing
// colour decides last, so a mixer below an outsider lets the colour show.
bool presetApplies(const QString &fixtureList, const QString &presetName, const Selection &selection);
// Whether the text, trimmed, is a whole number written as the number itself ("255", not
// "0255" or "255 "), and its value.
std::optional<int64_t> plainNumber(const QString &text);

// ---- stored places (presetPageSetting.ini in the page's folder) ----
// Palettes\<show>\<page>\presetPageSetting.ini under the program folder, native path.
QString pageSettingsFile(const QString &programFolder, const QString &showFileName, const QString &page);
// The stored Top and Left of a preset's button: true only when both are stored and not 0.
// A value that is not a number counts as not stored. Key "x" holds the Top, "y" the Left.
bool readPresetPosition(const QString &file, const QString &presetName, float &top, float &left);
// Writes the button's Top and Left, each as a single prints (at most seven significant
// digits, never an exponent); a name that cannot be an INI section (one with "]" or a
// line break) is not stored. Written behind (core/IniWriteBehind.h), within its delay.
void savePresetPosition(const QString &file, const QString &presetName, float top, float left);

// ---- tab names (presets.ini of the show) ----
QString tabNamesFile(const QString &programFolder, const QString &showFileName);

// ---- the drag grid ----
// c snapped to a grid of step inches (72 twips for 0.05): down to a multiple, up when the
// remainder is at least half the grid.
int snapToGrid(double c, double step);

// ---- the adjust slider ----
// (value - minimum) / (maximum - minimum) x 100 to the nearest whole, halves to even, and
// "%"; "100%" when the range is a single value.
QString percentText(int value, int minimum, int maximum);

// The value range a preset names on the selected fixtures (the adjust slider's range): read
// from the engine's category folder of the show, each record of a selected fixture whose
// fixture's profile has the named range on that channel overwrites it, so the last one
// found decides. None when the file is missing or names no selected fixture; a record of
// fixture 0 or less ends the reading. theFilename becomes the preset's base name made safe
// for a file name.
std::optional<clsMinMax> mouseWheelProperties(
    clsPalettePreset &engine, QString &theFilename, const std::function<bool(int32_t)> &isSelected);

// ---- the preset files of a page ----
// The files of a folder (native path) that match a pattern of the form "*.EXT" (the
// extension without regard to case), by name as the file list sorts them (letter case
// aside); none when the folder is missing.
QStringList presetFiles(const QString &folder, const QString &pattern = QStringLiteral("*.USF"));

// ---- a press on a page button ----
enum class Page { Preset, Groups, MovementFx, RgbFx, Live };
// What a press does, step by step, in the order the window runs them.
enum class Step {
    // on every page
    AddPreset, // "Add Preset on Current Palette From CURRENT Look"
    CreateGroup, // "Create Group From Selected Fixtures"
    EditRgbProfile, // "Edit RGB Profile" for the button
    ShowShapeGenerator, // the movement effect generator window
    SwitchLiveMode, // live mode off (and the live playbacks cleared) or on
    // Groups
    GroupsMenu,
    SelectGroup, // frame white, the group chosen (Shift adds), frame yellow
    // M FX
    ShapesMenu,
    ApplyShape, // frame white, wizard told, offsets, playback named, shape applied
    // RGB FX
    RgbMenu,
    ApplyRgbProfile, // frame white, wizard told, playback named, profile run
    // LIVE!
    ClearLivePlayback,
    // preset pages
    ReleaseHighlights, // wing and hover highlights end
    ShowAdjustSlider,
    ApplyPreset, // frame white, playback named, preset applied, live record
    PresetMenu, // "Preset Menu Button"
};
inline constexpr int kLeftButton = 1;
// A press on the caption label of button index with the desk's mouse button code.
std::vector<Step> labelPressSteps(Page page, int index, int button);
// A press on the picture of button index: the buttons above 0 first, then the menus
// (right button only), then the create-new action of button 0.
std::vector<Step> picturePressSteps(Page page, int index, int button);

} // namespace quill::presetpage
