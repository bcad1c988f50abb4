#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quill {

// The movement-shape generator ("Advanced FX Tool"). While the operator drags its centre or
// sizes a shape, a playback's fade from the current output captures nothing (the generator
// is writing the output itself). Of its window it shows so far the step range and the
// movement step shift (Step Offset, Fixture Offset, Pan / Tilt / Both and "Movement
// StepShift"); its menus, rotation, channel waves and shape saving come with the rest of the
// movement effects.
class ShapeGeneratorWin : public QWidget {
    Q_OBJECT
public:
    static ShapeGeneratorWin &instance();
    ShapeGeneratorWin();

    bool movingCenter = false;
    bool sizingShape = false;

    // The steps of the current playback the generator writes into, first and last; the
    // panel sets them when the playback starts.
    int32_t stepStart = 1;
    int32_t stepEnd = 0;
    // Shows stepStart and stepEnd in the From and To boxes.
    void updateMyStepRange();
    QLineEdit *txtFrom = nullptr;
    QLineEdit *txtTo = nullptr;
    // The pan and tilt channels of the fixtures selected in the fixture list, in row order;
    // a fixture without pan or tilt gives 0 there.
    void getCHannelsForSelectedFixtures();
    std::vector<int32_t> selectedPanChannels;
    std::vector<int32_t> selectedTiltChannels;
    // The step range becomes 1 .. the current playback's steps, shown in the From and To
    // boxes: whenever the window is activated, and before the control palette shifts a
    // movement.
    void activateForm();

    // ---- the movement step shift ----
    // "Step Offset": how many steps further each group of fixtures is shifted (may be
    // negative); "Fixture Offset": how many fixtures form one group.
    QLineEdit *ShiftTxt = nullptr;
    QLineEdit *Offsettxt = nullptr;
    // "Pan", "Tilt", "Both": what the shift writes ("Both" at start).
    QRadioButton *Option1[3] = {nullptr, nullptr, nullptr};
    QPushButton *ShiftShape = nullptr;
    // Shifts the movement of the selected fixtures across the steps stepStart..stepEnd of
    // the current playback for the kind chosen in Option1 (none chosen: nothing).
    void ShiftShape_Click();

    // ---- the centres the shapes are built around, per fixture ----
    // Each selected fixture's present movement centre in the current playback; the other
    // fixtures' entries are 0.
    void setCenterForAllSelected();
    int32_t getLocalX(int32_t k) const;
    int32_t getLocalY(int32_t k) const;

    // "Refresh Shape": the preview shows where the collected fixtures point now (pan, tilt
    // levels). Drawing the shape from the cuelist's steps comes with the movement effects.
    void RefreshShape();
    std::vector<std::pair<int32_t, int32_t>> previewPoints;

    // ---- movement shapes written into the current playback ----
    // The centre the next shape is built around (pan, tilt 0..255).
    int32_t shapeCenterX = 127;
    int32_t shapeCenterY = 127;
    // The pan follows a sine (true) or a cosine (false); a shape that does not say keeps it.
    bool sineMode = false;
    // The shape dialog's step count and size boxes (0..255, the whole swing of the shape).
    int32_t shapeSteps = 20;
    int32_t shapeSizeX = 255;
    int32_t shapeSizeY = 255;

    void setCenter(int32_t x, int32_t y);
    // Writes the shape of the multipliers, sizeX and sizeY being its amplitudes, into the
    // current playback's steps for every fixture selected on the layout, each around its own
    // position (the live levels of a stopped playback, the middle of its movement in a
    // running one; the centre set with useSetCenter while the centre is dragged). A shape of
    // fewer points than the playback has steps shortens the playback to them.
    void drawCircle(
        int32_t sizeX, int32_t sizeY, int32_t panMultiplier, int32_t tiltMultiplier, bool useSetCenter);
    // Fixture k, when not selected, keeps its lit channels of the current playback in every
    // step that holds 0 for them.
    void fillInOtherActiveFixturesOnCurrentPlayback(int32_t k);
    // Gives the current playback shapeSteps steps, draws the shape into them at half the
    // sizes and starts the playback when it is stopped.
    void createShape(int32_t panMultiplier, int32_t tiltMultiplier);
    // The precalculated shape of the control palette's menu name ("Circle", "Ballyhoo",
    // ...); false, and nothing written, for a name that is none of them.
    bool makePrecalculatedShape(const QString &paletteName);

protected:
    void changeEvent(QEvent *event) override;

private:
    std::vector<int32_t> localCenterX_;
    std::vector<int32_t> localCenterY_;
};

} // namespace quill
