#pragma once

#include <QWidget>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;

namespace quill {

class ButtonPlus;
class Slider;

// The sequence wizard leads the operator page by page to a new sequence on a free
// playback: a fixture group, the fixtures turned on, a colour, a gobo, a fade time and a
// movement shape or an RGB macro, the scene recorded, optionally a media file and scene
// fading, then the save as a desk button. The picks happen in the control palette, which
// applies them to the current playback and tells the wizard of shape and RGB-macro picks;
// the wizard only steers and records through the playback manager.
//
// A fixed tool window of 4530 x 5370 twips. It is loaded fresh for each run and unloaded by
// Save or by closing it; instance() loads it when it is not loaded.
class frmSequenceWizard : public QWidget {
    Q_OBJECT
public:
    static frmSequenceWizard &instance();
    static bool isLoaded();
    // True while a loaded wizard runs (from its first Next until it unloads): the control
    // palette tells it of shape and RGB-macro picks only then.
    static bool isActive();
    frmSequenceWizard();
    ~frmSequenceWizard() override;

    // The Task window's "Sequence Button": any earlier wizard unloaded, a fresh one shown
    // modeless, centred across the screen at 0.45 of its height, on top.
    static void openFromStartWizard();
    // Closes the window; the playback keeps what was recorded.
    void unload();

    // The page shown, 0 (welcome) to 9 (save).
    int32_t wizardPage = 0;
    bool wizardActive = false;

    // The palette's notice of a pick (8), the wizard's own start-over (1): that page is
    // shown.
    void recieveStateChange(int32_t newPage);
    // The selected fixtures made visible on the current playback: shutter open, dimmer
    // full, pan and tilt centred (always with forceCenter), initial values.
    void turnOnLights(bool forceCenter);

    QLabel *lblTitle = nullptr;
    QLabel *lblInstuctions = nullptr;
    QPushButton *cmdBack = nullptr; // "Back", "Retry" from page 8 on
    QPushButton *cmdNext = nullptr; // "Next", "Save" from page 8 on
    Slider *HSlider1 = nullptr; // the fade time
    QFrame *Shape1 = nullptr;
    QLabel *lblFadeTime = nullptr;
    QLabel *lblBPM = nullptr;
    QPushButton *cmdAddVideoFile = nullptr; // "Add Media File To Sequence"
    ButtonPlus *cmdFadeScenes = nullptr; // "Fade Scenes"
    QLabel *lblMediaFileName = nullptr;

    void cmdNext_Click();
    void cmdBack_Click();
    void cmdFadeScenes_Click();
    void cmdAddVideoFile_Click();
    void HSlider1_Change();
    void HSlider1_Scroll();
    void HSlider1_DragStart();
    void HSlider1_DragEnd();

    // The window's size in twips.
    static constexpr int kWidthTwips = 4530;
    static constexpr int kHeightTwips = 5370;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void showWizardStep();
    void takeFreePlayback();
    void showFadeControls();
    void hideFadeControls();
    bool selectionHasPan() const;
    bool selectionHasRgb() const;
    // Records the current look as the playback's first step when it has none.
    void recordWhenEmpty();
    void setInstruction(const QString &text);
    // The fader's place and labels as the operator left it, handed to the current playback.
    void applyFaderMove(int32_t value);
    void placeBesidePalette();

    bool unloaded_ = false;
};

} // namespace quill
