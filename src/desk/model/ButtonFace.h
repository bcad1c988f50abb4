#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace quill::buttonFace {

// What a desk button's face carries besides its state picture, worked out from the
// button's name, state text, bindings and timer, in twips from the button's top-left
// corner. The button widget only paints what this says, so the layout is tested without a
// window. Colours are colour numbers (red + 256 x green + 65536 x blue).

constexpr int32_t kNameColour = 0; // black
constexpr int32_t kFadingColour = 4210752; // &H404040, dark grey
constexpr int32_t kLabelColour = 4194304; // &H400000, dark blue
constexpr double kButtonSide = 1125;
constexpr double kTimerMarkSide = 255;
constexpr double kLabelTop = 775;
inline const QString kFadingText = QStringLiteral("FADING OUT");

struct Inputs {
    QString name; // the button's name (its tool tip)
    QString state; // "off", "on", "multi on", ...
    bool fading = false;
    QString assignment; // the key or MIDI binding on the current page (empty none)
    QString wingLabel; // the assignment as a wing key ("A::3", "F::2"), empty when none
    bool timerActive = false;
    // How wide the whole name prints in the button's font, and how tall one text line is
    // (twips): measuring text is the painter's; the decision is made here.
    double nameWidth = 0;
    double lineHeight = 195;
    double scaleWidth = kButtonSide;
    double height = kButtonSide;
    double width = kButtonSide;
};

struct Text {
    QString text;
    int32_t colour = 0;
    double size = 8; // points
    double x = 0; // left of the text
    double y = 0; // top of the text
};

struct Layout {
    std::vector<Text> name; // one line, or two when the name does not fit
    std::optional<Text> fading;
    std::optional<Text> label; // nothing when the button has no binding
    bool timerMark = false;
    double timerLeft = 0;
    double timerTop = 0;
};

Layout layOut(const Inputs &in);

// The name without anything from its last "." on (a "." in first place does not count).
QString basePart(const QString &name);
// How many characters the first of two lines takes: half the name's length, halves to the
// even neighbour (7 -> 4, 9 -> 4, 11 -> 6).
int32_t firstLineLength(int32_t length);

// The wing key a binding key names ("48,33" -> "F::1", "0,1" -> "A::1", "15,2" -> "A::32");
// empty for any other key.
QString wingKeyLabel(const QString &bindingKey);

// The control-wing light that follows a button's face: the note of its MIDI binding, lit
// (Note On, velocity 64) while the button is in an "on" state, dark (Note Off, 0) otherwise.
// Only the wing's button keys (notes 0 to 15) and the keys above its faders (bindings 48 to
// 84, whose light is the next note) have a light; a key binding has none.
struct WingLight {
    int32_t note = 0;
    bool on = false;
    int32_t velocity = 0;
};
std::optional<WingLight> wingLight(const QString &midiAssignment, const QString &state);

// The scene list of a playing button: one item per step, its name trimmed or "Scene n",
// the current step checked, and "GO/PAUSE" last.
struct SceneList {
    QStringList captions;
    int32_t checked = 0; // 1-based position of the checked item, 0 none
};
inline const QString kGoPause = QStringLiteral("GO/PAUSE");
SceneList sceneList(const QStringList &stepNames, int32_t currentStep);

} // namespace quill::buttonFace
