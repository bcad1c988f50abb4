#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

namespace quill {

class frmPalettes;

// The control wing on the palette: its notes on the palette's controls, the wing cursor
// through the page buttons, and the wing's lights. The wing has no screen: the cursor is
// the yellow frame (PresetFrame::kChosen) of the lowest such button, and the lights are
// sent, never stored.
//
// A controller parented to the palette; the controls it moves stay the palette's.
class PaletteWing : public QObject {
    Q_OBJECT
public:
    explicit PaletteWing(frmPalettes &palette);

    // A Note On of the first MIDI channel (channel "1"; a release is velocity 0) from the
    // dispatcher; true when the palette consumed it and the desk's other receivers must not
    // see it.
    bool recieveMidiNote(const QString &channel, const QString &note, const QString &velocity);
    // The wing's shift key (note 47) is held; the Faders page bank (1..3) its eight strips
    // move: strip k is fader k + 1 + 8 x (bank - 1).
    bool wingShift() const { return wingShift_; }
    int32_t wingFaderBank() const { return wingFaderBank_; }
    // The Faders page opens on the first bank.
    void resetFaderBank();
    // The wing cursor (0: none) and its moves, with wrap-around over the shown buttons.
    int32_t getHighlightedPreset() const;
    int32_t getNextPreset();
    int32_t returnFirst();
    int32_t returnLast();
    int32_t getLast();
    void moveNextHighLight();
    void movePreviousHighLight();
    void clearPresetHighlights();
    void pressHighlightedPreset();
    void deleteHighlightedPreset();
    void refreshAfterPresetKey();
    // The lights: the page key exceptFor (16..31) lit and the other page keys dark, the
    // fader-bank keys dark; the wheels' lights for "palettes", "joystick" or, empty, what
    // the fade-time mode on the XY pad page makes it.
    void turnMidiDisplay(int32_t exceptFor);
    void showActiveWheels(QString turnOn);
    // The wheels' lights for a text already resolved: all dark, then those of turnOn lit.
    static void sendWheelLights(const QString &turnOn);
    // The keys of the first 16 shown page buttons lit, the others of the 16 dark.
    void sendWingPresetKeys(int32_t shownCount);
    // The numbers 1..8 printed under the faders of the wing's bank (with the wing only).
    void drawFaderBankNumbers(bool always = true);
    // The XY pad page's nudge: one step of the arrow just marked held, then none held.
    void nudgeOnce();

private:
    bool wingNote(int32_t n, const QString &noteText, int32_t velocity, bool &result);
    bool wingPadNote(int32_t n, int32_t velocity, bool &result);
    bool wingWheelNote(int32_t n, int32_t velocity, bool &result);
    bool wingFaderNote(int32_t n, int32_t velocity, bool &result);
    bool wingKey(int32_t n, bool keyText, int32_t velocity, bool &result);
    void wingPresetKey(int32_t n, int32_t velocity, bool &result);
    bool stepWheelFromWing(int32_t wheel, bool up);
    bool shownButton(int32_t i) const;
    void highlightButton(int32_t i, int width);

    frmPalettes &w_;
    bool wingShift_ = false;
    int32_t wingFaderBank_ = 1;
};

} // namespace quill
