#pragma once

#include <QString>
#include <cstdint>

// The rules of the sequence wizard that hold without its window: which page Next and Back
// lead to, what each page says, the step command a media file becomes and the fader's
// labels. The window (frmSequenceWizard) shows the pages and calls the desk; these only
// answer.
namespace quill::seqwizard {

// The pages, as the wizard numbers them. Page 1 is never left on screen: it takes a free
// playback and moves on to the group page.
enum Page : int32_t {
    kWelcome = 0,
    kStartOver = 1,
    kGroup = 2,
    kShutter = 3,
    kColour = 4,
    kGobo = 5,
    kFadeTime = 6,
    kShapeOrRgb = 7,
    kPlaying = 8,
    kSave = 9,
};

// The page Back asks for from page: one less, except that the group and shutter pages go
// back to the start-over (page 1, which shows the group page again) and the colour page
// skips the shutter page; the welcome page stays.
int32_t pageAfterBack(int32_t page);

// The window's texts.
extern const QString kCaption; // "Sequence Wizard"
extern const QString kTitle; // "~Sequence Wizard~"
QString welcomeText();
// The instruction of a page (2 to 8); for page 7 the shape text, or the RGB one with rgb.
// Empty for a page without one of its own.
QString instructionFor(int32_t page, bool rgb = false);

// The command of step 1 that starts a media file with the sequence: "8" (Start & Load
// Media), the file, "100" and the wizard's note, joined by commas.
QString mediaCommand(const QString &path);
// Why a chosen media file cannot become that command, or empty when it can: the command's
// fields are separated by commas, so a comma in the name would cut the file's name short;
// and the step command plays files of the program folder only.
QString mediaFileRefusal(const QString &path, const QString &programFolder);
// The shortest path the wizard accepts as a media file; a shorter one is taken as none.
inline constexpr int kShortestMediaPath = 5;

// "0.60 Seconds" and "100BPM" for a fader value (the engine's fade-time scale).
QString fadeSecondsText(int32_t value);
QString fadeBpmText(int32_t value);
// The control palette's shape speed (0..100) that goes with a fade-time fader value: the
// slow end of the fader (5000) is speed 0, the fast end speed 100.
int32_t shapeSpeedFor(int32_t value);

// The fader of the fade-time page.
inline constexpr int32_t kFaderSlowEnd = 5000; // its minimum property: the fader runs from slow...
inline constexpr int32_t kFaderFastEnd = 1; // ...to fast
inline constexpr int32_t kFaderStart = 1000;

// "Fade Scenes" shows the playback's scene fading: red while it is on, grey when off.
inline constexpr int32_t kFadeScenesOn = 255;
inline constexpr int32_t kFadeScenesOff = 0x808080;

} // namespace quill::seqwizard
