#pragma once

#include <QFrame>
#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>

namespace quill {

class ButtonPlus;
class Wheel;

// A label that tells its host of presses and clicks: the fader's "Full", "Off", value and
// channel labels, which act like buttons.
class WheelLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void pressed(Qt::MouseButton button);
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The jog area of the fader: held on its upper half it raises the level, on its lower half
// it lowers it. It draws the wheel lines that scroll with every step.
class WheelJogArea : public QFrame {
    Q_OBJECT
public:
    explicit WheelJogArea(Wheel &owner);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Wheel &owner_;
};

// The hand control of one DMX channel. It shows the channel's name (or the name, colour or
// picture of the value range the level lies in), the level as a number and a percentage,
// the playback that owns the channel, a jog area, "Full" and "Off", and a property button.
// Every hand change it makes writes the live level itself, behind the priority check, and
// makes the current playback the channel's owner; what else a change means (the other
// selected fixtures, the step, the look) is its host's answer to its signals.
//
// Positions and sizes are the design's, in twips relative to the control.
class Wheel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 705;
    static constexpr int kHeightTwips = 3390;
    // The jog area's height: its upper half raises the level, its lower half lowers it.
    static constexpr int kJogHeightTwips = 1300;

    explicit Wheel(QWidget *parent = nullptr);

    // ---- public fields, set by the host before it shows the control ----
    bool mouseDownFlag = false;
    QString channelName;
    int32_t myChannelNumber = 0; // absolute DMX channel, 1..channelCount
    int32_t channelLightClass = 0; // profile slot of the fixture's profile
    int32_t myChannelNumberLightClass = 0; // 1-based channel within that profile
    bool colorMixChannel = false; // set by changeChannelName, never cleared by the control
    int32_t minValue = 0;
    int32_t maxValue = 255;
    int32_t myFixtureNumber = 0;
    int32_t myFixtureStartChannel = 0;
    // The host's live-mode flag, read at every write (none: not live). In live mode a jog
    // on a running playback does not hold the channel by hand.
    const bool *hostLiveMode = nullptr;

    // The fader's value. Setting it refreshes the display (which sends ValueChanged) and
    // writes nothing into the channel tables.
    int32_t myValue() const { return myValue_; }
    void setMyValue(int32_t value);

    // ---- operations ----
    // One jog step: +5 lowers the value by one, -5 raises it, within minValue..maxValue
    // (a value already below minValue still goes down), written behind the priority check.
    void moveLines(int32_t step);
    void changeChannelName(const QString &name);
    // Limits the jog to min..max (the label turns yellow); ignored unless 0 <= min and
    // max < 256.
    void updateMinMax(int32_t min, int32_t max);
    void changeActiveColor(int32_t colour);
    int32_t activeColor() const { return activeColour_; }
    void resetColor();
    int32_t propertyButtonColor() const;
    void updatePlayback(int32_t playback);
    // Shows a range text: a colour number as a swatch, a picture file of the images folder
    // as the picture, anything else as text.
    void updateProperty(const QString &text);
    void refreshMe();
    void updateValue(int32_t value);
    void releaseValue();
    void increaseValue();
    void decreaseValue();

    // ---- the direct operations, as the visible controls run them ----
    void LBL255_Click(); // "Full"
    void LBL0_MouseDown(Qt::MouseButton button); // "Off"
    void lblValue_Click(); // the direct value dialog
    // The jog area, y in twips from its top.
    void frmFader_MouseDown(int32_t yTwips);
    void frmFader_MouseMove(Qt::MouseButtons buttons, int32_t xTwips, int32_t yTwips);
    void frmFader_MouseUp();
    // The jog area's repeat timer: one step per tick, faster the longer it is held.
    void tmrScroll_Timer();

    // What kind of range text a text is: 0 empty, 1 a picture file, 2 plain text, 3 a
    // colour number.
    static int classifyRangeText(const QString &text);

    // Controls of the design.
    WheelLabel *imgGobo = nullptr;
    WheelLabel *lblChannel = nullptr;
    WheelLabel *lblValue = nullptr;
    WheelLabel *LBL255 = nullptr;
    WheelJogArea *frmFader = nullptr;
    WheelLabel *LBL0 = nullptr;
    ButtonPlus *ButtonPlus1 = nullptr;
    std::array<QLabel *, 2> lblPlaybackNumber {};
    QLabel *lblPercentage = nullptr;
    QTimer tmrScroll;

    // The wheel lines' heights in the jog area, in twips.
    const std::array<int32_t, 6> &lineTops() const { return lineY_; }
    int32_t scrollStep() const { return scrollStep_; }

signals:
    void ValueChanged();
    void FaderMouseMove(float x, float y);
    void ChangeStart();
    void ChangeEnd();
    void PropertyButtonClick(float x, float y);
    void ChannelLabelClick();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class WheelJogArea;
    void refreshValueDisplay();
    // The level written to the channel, its owner and the owner labels; false (nothing
    // written) when the priority check refuses.
    bool writeLevel(int32_t level, bool ownerToCurrent);
    void closingEvents();
    void resetLimits();
    void setLabelTextColour(int32_t colour);
    void showPicture(const QString &file);

    QString shownRangeText_;
    int32_t myValue_ = 0;
    int32_t scrollStep_ = 0;
    int64_t pressTimeMs_ = 0;
    int32_t activeColour_ = 0x808080;
    std::array<int32_t, 6> lineY_ {1080, 915, 723, 537, 366, 180};
};

} // namespace quill
