#pragma once

#include "programming/model/RgbChaseBuilder.h"

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QMenuBar;

namespace quill {

class ButtonPlus;
class Slider;

// The "L.E.D. / RGB Editor": the operator composes a colour chase (an ordered list of
// colours, a number of steps, a phase and a fixture offset), writes it into the current
// playback for the selected fixtures with "Create Chase", and keeps it as an RGB profile
// (RGB\<name>.QCP with its thumbnail images\RGB\<name>.bmp), which the control palette's RGB
// FX page shows as a button and runs through executeRGBProfile without showing the editor.
// One window, created on first use; the colour list lives as long as the window, and
// closing only hides it.
class frmRGBEditor : public QWidget {
    Q_OBJECT
public:
    static frmRGBEditor &instance();
    static bool isLoaded();
    frmRGBEditor();
    ~frmRGBEditor() override;

    static constexpr int kDesignWidth = 4545; // twips, the area under the menu bar
    static constexpr int kDesignHeight = 5250;
    static constexpr int32_t kGreen = 32768;
    static constexpr int32_t kRed = 255;

    // A colour label of the list: clicking it removes its colour.
    class ColourLabel : public QLabel {
    public:
        using QLabel::QLabel;
        std::function<void()> clicked;

    protected:
        void mousePressEvent(QMouseEvent *event) override;
    };

    // ---- the state a chase is built from ----
    std::vector<int32_t> colorList;
    int32_t stepCount = 12;
    int32_t phaseOffset = 0;
    int32_t fixtureOffset = 0;

    // ---- controls ----
    QMenuBar *menuBar = nullptr;
    QAction *clkClearProfile = nullptr;
    QAction *clkLoadProfile = nullptr;
    QAction *clkSaveProfile = nullptr;
    QLabel *lclColors = nullptr;
    QWidget *Frame1 = nullptr;
    std::vector<ColourLabel *> lblColor; // 0 is the hidden template
    Slider *VSlider1 = nullptr;
    QLabel *Picture1 = nullptr;
    QLabel *Picture2 = nullptr;
    QLabel *lblfixoffsetlabel = nullptr;
    QLabel *lblFixtureOffset = nullptr;
    Slider *hsldrFixtureOffset = nullptr;
    QLabel *lblPhaseOffset = nullptr;
    QLabel *lblPahseOffsetNumber = nullptr;
    Slider *hsldrPhaseOffset = nullptr;
    QLabel *lblNumberofSteps = nullptr;
    QLabel *lblSteps = nullptr;
    Slider *hsldrNumberOfSteps = nullptr;
    ButtonPlus *cmdAddColor = nullptr;
    ButtonPlus *cmdCreateChase = nullptr;

    // ---- public operations ----
    // Shown on top of the other windows, as the panel's and the palette's menus show it.
    void showOnTop();
    // Runs a stored profile on the current playback (the window stays as it is); errors
    // reach the caller.
    void executeRGBProfile(const QString &path);
    // Loads a profile; an empty path asks for the file. A cancelled dialog or a file that
    // cannot be read changes nothing (false).
    bool openRGBShortcut(const QString &path);
    // Asks for a name and saves the profile and its thumbnail.
    void saveRGBShortcut();
    // The chase on the playback (the callers pass the current one). False when nothing was
    // built.
    bool buildRgbChase(int32_t playback, const std::vector<int32_t> &colours, int32_t steps);
    // The single stages on the current playback, each written at once (the movement
    // effect generator fills the fixtures it writes with FillInData).
    void FillInData(int32_t fixture, int32_t step);
    void fillInOtherActiveFixturesOnCurrentPlayback(int32_t fixture);
    void rgbShiftShape(const QString &channelName);

    // ---- the window's own operations ----
    void addColorToList(int32_t colour);
    void refreshColorList();
    void applyProfileSettings();
    void clearColorList();
    void updateFaderRanges();
    int32_t countSelectedFixtures() const;
    void saveProfileThumbnail(const QString &name);

    // The colour strip as Picture1 shows it: one stripe per colour, drawn into an image of
    // the given size (pixels); the thumbnail is its top-left 40 x 40 pixels.
    static QImage colourStripImage(const std::vector<int32_t> &colours, QSize size);
    // The stripe width, in pixels, for n colours.
    static int32_t stripeWidth(int32_t n);
    QImage stripImage() const { return strip_; }
    QImage thumbnailImage() const { return thumbnail_; }

    // ---- event handlers ----
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void cmdAddColor_Click();
    void lblColor_Click(int32_t index);
    void cmdCreateChase_Click();
    void hsldrNumberOfSteps_Scroll();
    void hsldrNumberOfSteps_Change();
    void hsldrPhaseOffset_Scroll();
    void hsldrFixtureOffset_Scroll();
    void VSlider1_Scroll();
    void clkClearProfile_Click();
    void clkLoadProfile_Click();
    void clkSaveProfile_Click();

    // The folders the profiles and their thumbnails live in, under the program folder.
    static QString profileFolder();
    static QString thumbnailFolder();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void buildControls();
    void markUnbuilt(bool unbuilt);
    // A fader set by code: no operator handler runs.
    static void setFader(Slider *fader, int32_t value);
    QWidget *body_ = nullptr; // the design's area under the menu bar

    QImage strip_;
    QImage thumbnail_;
};

} // namespace quill
