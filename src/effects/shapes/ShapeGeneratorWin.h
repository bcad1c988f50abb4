#pragma once

#include "effects/shapes/model/ShapeSteps.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSlider;

namespace quill {

class UpDownPair;

// The desk's parameters of the next movement shape or channel wave: the multipliers and the
// kind the menus chose, and the steps and sizes the FX Properties dialog confirmed (the
// control palette's size faders and total steps write the same store).
struct FxParameters {
    int16_t multiplyer = 1; // pan multiplier; the wave's multiplier
    int16_t multplyer1 = 1; // tilt multiplier
    int32_t myLoadMode = 0; // 0 a movement shape, 1 a channel wave
    int32_t steps = 20;
    int32_t sizeX = 255; // the whole swing (a wave: its peak)
    int32_t sizeY = 255; // (a wave: its base)
};

// The JOYSTICK frame of the Advanced FX Tool: the centre marker the operator drags to place
// the next shape, and the path of the first selected fixture through the steps.
class JoystickFrame : public QWidget {
    Q_OBJECT
public:
    explicit JoystickFrame(QWidget *parent);
    // The marker's top-left corner, in twips inside the frame.
    int32_t markerLeft = 1125;
    int32_t markerTop = 1125;
    shapesteps::PathPreview path;

signals:
    // The left button down (or moving while down) at a point, in twips inside the frame.
    void pressedAt(int32_t x, int32_t y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

// The movement effect generator's window ("Advanced FX Tool"): its menus pick a precalculated
// shape or a channel wave and open the FX Properties dialog, whose OK writes it into the
// current playback; its buttons shift the movement or one channel type across the steps and
// fixtures, rotate and resize the movement, build a two-value chase, and apply or save shape
// files. The control palette drives it hidden too: its boxes are the parameters of the
// shifts and the rotation. While the operator drags the centre or sizes a shape, a
// playback's fade from the current output captures nothing (the generator writes the
// output itself). Keys go to the programming panel's desk keys, except while a text box has
// the focus.
class ShapeGeneratorWin : public QWidget {
    Q_OBJECT
public:
    static ShapeGeneratorWin &instance();
    ShapeGeneratorWin();

    bool movingCenter = false;
    bool sizingShape = false;

    // The step range the shifts work on.
    int32_t stepStart = 1;
    int32_t stepEnd = 0;
    // Shows stepStart and stepEnd in the From and To boxes.
    void updateMyStepRange();
    // The step range becomes 1 .. the current playback's steps: at every activation, and
    // before the control palette shifts a movement.
    void activateForm();

    // ---- "Step Shift" ----
    QLineEdit *fromChText = nullptr;
    QLineEdit *toChText = nullptr;
    UpDownPair *UpdnStart = nullptr;
    UpDownPair *UpdnEnd = nullptr;
    QLineEdit *Offset2 = nullptr;
    UpDownPair *UpDown2 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLineEdit *ShiftTxt = nullptr;
    UpDownPair *UpDown5 = nullptr;
    QRadioButton *Option1[3] = {nullptr, nullptr, nullptr};
    QPushButton *Command2 = nullptr;
    QPushButton *cmdFxCreate = nullptr;
    QPushButton *ShiftShape = nullptr;
    QPushButton *cmdGenShape = nullptr;
    // Shifts the movement of the selected fixtures across stepStart..stepEnd for the kind
    // chosen in Option1 (none chosen: nothing).
    void ShiftShape_Click();
    // Shifts the channels of the type in Combo1 ("RGB": red, blue, green; "CMY": cyan,
    // magenta, yellow).
    void Command2_Click();

    // ---- "Channel Chase EFX" ----
    QComboBox *cmbChannelList = nullptr;
    QComboBox *cmbValue1 = nullptr;
    QComboBox *cmbValue2 = nullptr;
    QSlider *sldrLowValue = nullptr;
    QSlider *sldrHighValue = nullptr;
    QLabel *lblPreview1 = nullptr;
    QLabel *pctPreview1 = nullptr;
    QLabel *lblPreview2 = nullptr;
    QLabel *pctPreview2 = nullptr;
    QPushButton *CmdCreateChase = nullptr;
    QString fxChannelName;
    // The chase's channel types: the names every selected fixture has; then the value lists.
    void getCHannelsForSelectedFixtures();
    void fillValueLists();
    // Opens the channel-type lists on a type (the per-channel property popup).
    void setFX(const QString &channelType);
    void CmdCreateChase_Click();

    // ---- "Display" ----
    JoystickFrame *Frame2 = nullptr;
    QPushButton *RefreshShape = nullptr;
    // Draws the path of the first selected fixture through the current playback's steps.
    void RefreshShape_Click();

    // ---- "Rotation" ----
    QLineEdit *Offsettxt = nullptr;
    UpDownPair *UpDown1 = nullptr;
    QLineEdit *RotateTXT = nullptr;
    UpDownPair *UpDown3 = nullptr;
    QLineEdit *RotateYTxt = nullptr;
    UpDownPair *UpDown4 = nullptr;
    QPushButton *Command1 = nullptr;
    void Command1_Click();

    // ---- "Size" ----
    QRadioButton *Option2[3] = {nullptr, nullptr, nullptr};
    QSlider *ShapeSize = nullptr;
    QPushButton *SmallerBtn = nullptr;
    QPushButton *LargerBtn = nullptr;
    void resizeShape();

    // ---- menus ----
    QMenuBar *menuBar = nullptr;
    QMenu *mnuShapes = nullptr;
    QMenu *mnuPreCalculated = nullptr;
    QMenu *fxMenu = nullptr;
    // A "Pre Calculated Shapes" or "fxMenu" entry: its parameters, then the FX Properties
    // dialog; nothing is written before its OK.
    void chooseEffect(const QString &entry);

    // ---- the centres the shapes are built around, per fixture ----
    void setCenterForAllSelected();
    int32_t getLocalX(int32_t k) const;
    int32_t getLocalY(int32_t k) const;

    // ---- movement shapes and waves written into the current playback ----
    int32_t shapeCenterX = 127;
    int32_t shapeCenterY = 127;
    // The pan (and a wave) follows a sine (true) or a cosine (false); a shape that does not
    // say keeps it.
    bool sineMode = false;
    FxParameters fx;
    // The store the control palette writes: the FX Properties' steps and sizes.
    int32_t &shapeSteps = fx.steps;
    int32_t &shapeSizeX = fx.sizeX;
    int32_t &shapeSizeY = fx.sizeY;

    void setCenter(int32_t x, int32_t y);
    void drawCircle(
        int32_t sizeX, int32_t sizeY, int32_t panMultiplier, int32_t tiltMultiplier, bool useSetCenter);
    // The wave between sizeY and sizeX on every channel of the type of the selected fixtures.
    void createFX(int32_t sizeX, int32_t sizeY, int32_t panMultiplier, int32_t tiltMultiplier,
        const QString &channelType);
    void fillInOtherActiveFixturesOnCurrentPlayback(int32_t k);
    // The control palette's shape at once: the current playback gets fx.steps steps, the
    // shape at half the sizes, and starts when it is stopped.
    void createShape(int32_t panMultiplier, int32_t tiltMultiplier);
    // The FX Properties dialog's OK: fx's steps and sizes written with its kind and
    // multipliers, the preview redrawn, and the playback started afresh with its new steps.
    void writeFxProperties();
    bool makePrecalculatedShape(const QString &paletteName);

    // The channel types of the profiles loaded now, the chosen one kept while it is still
    // there: at every show of the window, and after a patch while it is loaded (the control
    // palette's waves read the choice with the window hidden).
    void loadChannelTypes();
    static void refreshChannelTypesIfLoaded();

protected:
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void layOut();
    void makeMenus();
    void connectControls();
    // Writes fx's steps, then the shape or wave of its kind; restart plays the playback
    // even when it runs.
    void writeEffect(bool restart);
    void shiftChannelType(const QString &type);
    void previewValue(QComboBox *box, QLabel *swatch, QLabel *picture);
    static int32_t boxValue(const QLineEdit *box, bool *isNumber = nullptr);

    std::vector<int32_t> localCenterX_;
    std::vector<int32_t> localCenterY_;
};

} // namespace quill
