#pragma once

#include "masters/model/StrobeAll.h"

#include <QPushButton>
#include <QWidget>
#include <array>

class QLabel;

namespace quill {

class Slider;

// The "Strobe Controller": the desk's two strobe levels (the intensity fader, 0..255, and
// the rate fader, 1..100 percent of each channel's strobe range, both kept in quillmora.ini
// [Strobe]) and the Strobe All button. The look of the desk keeps the window hidden: Strobe
// All is held by the Space key, which presses and releases the button. The fixture
// layout retitles the buttons for a selection. A borderless child window of the main
// window, made once. The strobing itself is StrobeAll's.
class frmStrobe : public QWidget, private StrobeAll::Neighbours {
    Q_OBJECT
public:
    static frmStrobe &instance();
    static bool isLoaded();
    frmStrobe();
    ~frmStrobe() override;

    static constexpr int kDesignWidth = 3900; // twips
    static constexpr int kDesignHeight = 3660;

    Slider *intensity = nullptr;
    Slider *rate = nullptr;
    // 0: "Chase", 1: "Strobe  ALL".
    std::array<QPushButton *, 2> StrobeButton {};
    // The captions for a selection (true) or for none.
    void showSelectionCaptions(bool anySelected);

    // index 1 with value 1: Strobe All on; with value 0: off; anything else only takes the
    // pan and tilt levels.
    void strobeFunction(int32_t index, int32_t value);
    // The press and release of a strobe button (Button 1 is the left button).
    void StrobeButton_MouseDown(int32_t index, int32_t button, int32_t shift, float x, float y);
    void StrobeButton_MouseUp(int32_t index, int32_t button, int32_t shift, float x, float y);
    bool strobeLatched() const { return latched_; }

    // Writes the two fader values to quillmora.ini [Strobe], as the window's unload at
    // shutdown does.
    void Form_Unload();

    const StrobeAll &engine() const { return engine_; }

private:
    int32_t priorityOf(int32_t playback) const override;
    void recordEvent(const QString &event) override;
    void placeOnLoad();

    StrobeAll engine_;
    bool latched_ = false;
};

} // namespace quill
