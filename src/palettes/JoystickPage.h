#pragma once

#include "palettes/PaletteMotion.h"

#include <QFrame>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;

namespace quill {

class ButtonPlus;
class OffsetUpDown;
class Slider;
template<class Owner> class ClockChore;

// Where the XY pad page puts its controls, all in twips of the page. The pad is a square
// centred in the control palette window (w x h twips), its side a multiple of 256 less the
// two slider widths, limited by the window's height less 2,048 (the tabs above and the
// bottom row below) and by the width the nudge frame on its left and the shape frame on its
// right need, and by the page's height (pageHeight; 0 for the window's below pageTop), so
// that the read-outs and locks under the pad stay in the page. The page itself starts
// pageTop twips below the window's top.
struct JoystickPageLayout {
    int32_t padSide = 0;
    QRect pad, sizeX, sizeY, lblPan, lblTilt, cLockPan, cLockTilt, lblFixtureName, frmShapeGenrator, frmMove;
};
// The pad's side before the width of the side frames is looked at (a window 9,504 wide
// and 7,680 high, with sliders 300 high, gives 5,032).
int32_t joystickPadSide(int32_t w, int32_t h, int32_t sliderHeight);
// labelWidth and labelHeight: the read-outs' size (they are sized to their widest text);
// nameWidth: the fixture-name label's.
JoystickPageLayout layoutJoystickPage(int32_t w, int32_t h, int32_t labelWidth, int32_t labelHeight,
    int32_t nameWidth, int32_t pageTop = 0, int32_t pageHeight = 0);
// The least page, in twips, that holds every control of the page without overlap: a
// palette smaller than that scrolls the page.
QSize joystickPageMinimum(int32_t labelHeight);

class JoystickPage;

// The pad itself (frmJoystick): black, drawn with the markers of the selected fixtures and
// the centre cross of the movement. Its mouse events go to the page in twips of the pad.
class JoystickPad : public QFrame {
    Q_OBJECT
public:
    explicit JoystickPad(JoystickPage &page, QWidget *parent);

protected:
    // The tool tip of what lies under the pointer: a marker, the centre cross or the pad.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    JoystickPage &page_;
};

// The "Joystick" page of the control palette: the XY pad that aims the selected fixtures
// (16-bit pan and tilt), one marker per selected fixture following the output, the pan and
// tilt read-outs and locks, and the nudge frame (arrows held to nudge, the fine step, the
// fan) with the 360 flip. The control palette shows it on its Joystick tab and calls:
//   showForSelection()   when the tab opens (layout, markers, centre cross);
//   loadAllSelectedFixturePositions(true)  whenever the selection changed while it shows;
//   refreshFromOutput()  on every output tick (the page registers itself with the output
//                        clock; it returns at once while the page is hidden);
//   joystickMove(), cycleNudgeStep(), FanButton_Click(), moveTimer_Tick() for the control
//                        wing's joystick, step and fan keys.
// Sizes and places are in twips; the page lays itself out for its own size.
class JoystickPage : public QWidget {
    Q_OBJECT
public:
    explicit JoystickPage(DeskState &d, palettemotion::MotionDesk &motion = palettemotion::deskMotion(),
        QWidget *parent = nullptr);
    ~JoystickPage() override;

    // Colours of the page's buttons, which are also their state.
    static constexpr int32_t kChosen = 65280; // the chosen fine step
    static constexpr int32_t kNotChosen = 255;
    static constexpr int32_t kArrowRest = 16576;
    static constexpr int32_t kArrowHeld = 255;
    static constexpr int32_t kFanOff = 0;
    static constexpr int32_t kFanOn = 16576;
    static constexpr int32_t kUnlocked = 0x808080;
    static constexpr int32_t kLocked = 255;
    static constexpr int32_t kCentreButton = 49344;

    // ---- the controls ----
    JoystickPad *frmJoystick = nullptr;
    // The movement shape's width and height (0..255, 255 at start), along the pad's bottom
    // and right edges.
    Slider *sizeX = nullptr;
    Slider *sizeY = nullptr;
    QLabel *lblPan = nullptr;
    QLabel *lblTilt = nullptr;
    ButtonPlus *cLockPan = nullptr;
    ButtonPlus *cLockTilt = nullptr;
    QLabel *lblFixtureName = nullptr;
    QFrame *frmMove = nullptr;
    ButtonPlus *cUp = nullptr;
    ButtonPlus *cLeft = nullptr;
    ButtonPlus *cRight = nullptr;
    ButtonPlus *cDown = nullptr;
    ButtonPlus *lstCenter = nullptr;
    ButtonPlus *c1 = nullptr; // "32"
    ButtonPlus *c128 = nullptr; // "128", a step of 127
    ButtonPlus *c255 = nullptr;
    ButtonPlus *FanButton = nullptr;
    QFrame *frmShapeGenrator = nullptr;
    QPushButton *command360Flip = nullptr;
    // The shape frame's menu of ready-made movement shapes (caption "Select Shapes" until
    // a shape is in use, then that shape's name; "@" and a name for a saved shape), the
    // number of steps a shape is built with ("20" at start), the step shift it travels
    // across the fixtures with ("1") and how many fixtures share one shift ("1"), each box
    // with its up-down beside it. The palette fills the menu and answers the boxes.
    ButtonPlus *lstPrecaluculatedShapes = nullptr;
    QLabel *lblTotalSteps = nullptr;
    QLineEdit *txtTotalSteps = nullptr;
    OffsetUpDown *udTotalSteps = nullptr;
    QLabel *lblStepShift = nullptr;
    QLineEdit *txtStepShift = nullptr;
    OffsetUpDown *udStepShift = nullptr;
    QLabel *lblFixtureOffset = nullptr;
    QLineEdit *txtFixtureOffset = nullptr;
    OffsetUpDown *udFixtureOffset = nullptr;
    // The pictures of the first five shapes of the menu ("Circle" to "Horizontal Line"),
    // each drawn from the points the shape is built of: a click on picture n picks entry
    // n + 1 of the menu.
    std::array<QPushButton *, 5> imgShape {};
    // "Apply Offset": the step shift again across the fixtures; "Apply Rotation": the
    // movement turned fixture by fixture. The palette answers both.
    ButtonPlus *lstApplyOffset = nullptr;
    ButtonPlus *lstApplyRotation = nullptr;
    // The step shift shown in its box and up-down without the box's change handling.
    void showStepShiftQuietly(const QString &text);
    // The nudge timer: ticks every 50 ms while an arrow is held.
    QTimer moveTimer;

    // A marker of a selected fixture on the pad (twips of the pad). Element 0 is the
    // template and never drawn; elements 1 up stand for the fixtures.
    enum class MarkerPicture { Normal, Solo, Held };
    struct Marker {
        int32_t fixture = 0;
        int32_t tag = 0; // its own index
        int32_t left = 0;
        int32_t top = 0;
        MarkerPicture picture = MarkerPicture::Normal;
        bool visible = false;
    };
    std::vector<Marker> pctPosition;
    // The centre cross of the movement shape, in twips of the pad.
    QRect centerImage;

    // What the movement shape's centre asks of the control palette, which builds the
    // shape: a press on the pad (moving: it starts a centre move), each step of a centre
    // drag on a running playback with the centre it gives (pan, tilt 0..255), the end of
    // a centre move, and the "+" button's reset to the middle.
    struct ShapeCentreHooks {
        std::function<void(bool moving)> pressed;
        std::function<void(int32_t x, int32_t y)> moved;
        std::function<void()> released;
        std::function<void()> reset;
    };
    ShapeCentreHooks shapeCentre;

    // ---- state the pad and the arrows keep ----
    int32_t draggedFixture = 0; // the fixture of the marker grabbed at the press
    int32_t draggedMarker = 0;
    bool panLocked = false;
    bool tiltLocked = false;
    bool movingCenter = false;
    palettemotion::Nudge heldArrow = palettemotion::Nudge::None;
    palettemotion::FanAnchors fan;

    // ---- what the control palette calls ----
    // The palette window the page is laid out in (twips): its size and where the page
    // starts below its top. Until it is given, the page lays out in its own size.
    void setWindowFrame(int32_t widthTwips, int32_t heightTwips, int32_t pageTopTwips);
    void showForSelection();
    void refreshFromOutput();
    // True rebuilds the markers for the selection; false only moves them.
    void loadAllSelectedFixturePositions(bool loadTheIcons);
    // The centre cross to that fixture's movement centre in the current playback.
    void showMovementCenter(int32_t fixture);
    // The control wing: one nudge step (vertical 1 down, -1 up; horizontal 1 right, -1
    // left), the next fine step (32, 128, 255, 32 ...).
    void joystickMove(int32_t vertical, int32_t horizontal);
    void cycleNudgeStep();
    // 32, 127 or 255 by the green step button; 0 when none is green.
    int32_t nudgeStep() const;
    void resetStepButtons();

    // ---- the handlers of the controls ----
    void stepButton_Click(ButtonPlus *button);
    void arrow_MouseDown(ButtonPlus *arrow);
    void arrow_MouseUp(ButtonPlus *arrow);
    void moveTimer_Tick();
    void FanButton_Click();
    void lstCenter_Click();
    void command360Flip_Click();
    void cLockPan_Click();
    void cLockTilt_Click();
    // The pad's mouse events: button 1 left, 2 right; x, y in twips of the pad.
    void frmJoystick_MouseDown(int button, double x, double y);
    void frmJoystick_MouseMove(int buttons, double x, double y);
    void frmJoystick_MouseUp(int button, double x, double y);
    bool isOverCenterCross(double x, double y) const;
    // The marker whose top left 250 twips hold the point (its index), 0 for none.
    int32_t markerUnder(double x, double y) const;
    // What the pad says of the point under the pointer.
    QString toolTipAt(double x, double y) const;

    // The places of the last layout, in twips of the page.
    const JoystickPageLayout &pageLayout() const { return layout_; }
    // How often the markers were redrawn (the tick asks for a redraw only when one moved).
    uint64_t markerRedraws() const { return markerRedraws_; }
    // The pointer is hidden while the left button aims the fixtures on the pad.
    bool pointerHidden() const { return pointerHidden_; }
    // The least size of the page, pixels, at which nothing of it is cut off or covered.
    QSize minimumPageSize() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend class JoystickPad;
    void layoutPage();
    void place(QWidget *w, const QRect &twipsRect);
    int32_t padWidth() const;
    int32_t padHeight() const;
    void dragTo(double x, double y);
    // A step of a right drag on a running playback: the cross and the shape's centre follow.
    void dragCentreTo(double x, double y);
    palettemotion::NudgeRequest nudgeRequest(palettemotion::Nudge held) const;
    void toggleLock(ButtonPlus *button, bool &lock);
    void paintPad(QPainter &p) const;
    void createShapePictures();
    // Puts the pointer back, shown, over the marker the drag moved (the first marker when
    // the press grabbed none); it stays where it is when there is no marker.
    void returnPointerToMarker();
    void showPointer();

    DeskState &d_;
    palettemotion::MotionDesk &motion_;
    JoystickPageLayout layout_;
    uint64_t markerRedraws_ = 0;
    bool pointerHidden_ = false;
    QSize windowTwips_;
    int32_t pageTopTwips_ = 0;
    std::unique_ptr<ClockChore<JoystickPage>> outputFollow_;
};

} // namespace quill
