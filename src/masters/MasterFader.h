#pragma once

#include "masters/model/GrandMaster.h"

#include <QTimer>
#include <QWidget>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace quill {

class Slider;

// The "Grand Master" window: a top-level tool window with one fader over the dimmer
// channel of every patched fixture, the timed fade to 0 or back to 100 ("Fade Out",
// "Cancel", "Fade Up") over the fade time (seconds and hundredths, kept in quillmora.ini
// [MasterTime]), and the channel function it drives (always "dimmer"). The programming
// panel's "Master" label opens it. The logic is GrandMaster's; the window shows it.
//
// It exists once for the whole run, created on first use and kept when it closes: the
// playbacks give it their base levels whether or not it is open. Every opening starts its
// controls afresh (fader 100, "Fade Out", timer off).
class MasterFader : public QWidget, private GrandMaster::Playbacks {
    Q_OBJECT
public:
    static MasterFader &instance();
    // Whether the window has been made yet; nothing is created.
    static bool isLoaded();
    // The fader's position as the playbacks apply it to the fixtures' dimmer channels:
    // 100 until the window is made, and after it closed. Nothing is created.
    static int32_t masterDimmerValue();
    MasterFader();
    ~MasterFader() override;

    inline static const QString kCloseQuestion = QStringLiteral(
        "Are you sure you want Close The Grand Master and Set all Dimmer channels to there previous State");

    // ---- base levels ----
    void setMyValuemem(int16_t value, int32_t channel);
    int16_t myValuemem(int32_t channel) const;
    // A playback stepped: the step's levels of the channels it owns become their base
    // levels (levels is the step's row, 1-based over the desk's channels).
    void takeStepLevels(int32_t playback, const int32_t *levels);
    // A channel the operator set by hand, its level in the output: held under the fader
    // when the window has been made. Nothing is created.
    static void holdHandLevel(int32_t channel);
    // The output of a channel about to be recorded, back from the fader's own dimming.
    static void undimOwnOutput(int32_t channel);

    // ---- controls ----
    Slider *sldrDimmer = nullptr;
    QPushButton *cmdFadeOut = nullptr;
    // The fade time's two parts, seconds (0..59) and hundredths (0..99).
    QSpinBox *dtSeconds = nullptr;
    QSpinBox *dtHundredths = nullptr;
    QComboBox *Combo1 = nullptr;
    QTimer FadeOutTimer;

    // The programming panel's "Master": shows the window, top-most.
    void openWindow();
    void cmdFadeOut_Click();
    void FadeOutTimer_Timer();
    void sldrDimmer_Change(int32_t position);
    void dtTimepicker_Change();
    void Form_Activate();

    const GrandMaster &engine() const { return engine_; }
    GrandMaster &engine() { return engine_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::optional<double> levelFactor(int32_t playback) const override;
    void Form_Load();
    void show(const GrandMaster::Outcome &outcome);
    void showEngine();
    void switchBlackout(bool on);
    // The playbacks learn where the fader stands, once per move.
    void passFaderToPlaybacks();

    GrandMaster engine_;
    bool loaded_ = false;
    bool showing_ = false; // the controls are being set from the engine
    int32_t passedPosition_ = GrandMaster::kFull; // what the playbacks were last given
};

} // namespace quill
