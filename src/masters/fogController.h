#pragma once

#include "masters/model/FogTimer.h"

#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <vector>

class QLabel;
class QProgressBar;

namespace quill {

class ButtonPlus;
class Slider;

// The fog and haze control: four faders (fog output, fan speed, burst duration, pause
// between timed bursts), the fog button that fogs while it is held, the switch of timed
// fog and a bar that counts down the current phase. It knows no DMX channel: it raises
// hitFog when fog is to start and fogReleased when it is to stop (the releaseFog event;
// its method of that name is the fog button's release), and keeps the levels in
// fogValue() and fanValue(). The timing is FogTimer's. Its children scale with its size
// from the places of its design (3,720 by 3,330 twips).
class fogController : public QWidget {
    Q_OBJECT
public:
    explicit fogController(QWidget *parent = nullptr);
    ~fogController() override;

    static constexpr int kReferenceWidth = 3720; // twips
    static constexpr int kReferenceHeight = 3330;

    Slider *sldrFogIntensity = nullptr;
    QLabel *lblFogOutput = nullptr;
    Slider *sldrFanSpeed = nullptr;
    QLabel *lblFanSpeedValue = nullptr;
    ButtonPlus *cmdEnableFogTimer = nullptr;
    ButtonPlus *cmdFogIt = nullptr;
    QProgressBar *prgNextFogStatus = nullptr;
    Slider *sldrFoggerDuration = nullptr;
    QLabel *lblFogDuration = nullptr;
    Slider *sldrFreQuency = nullptr;
    QLabel *lblFrequency = nullptr;
    QTimer fogTimer;

    // The levels and times the host reads and sets.
    int32_t fogValue() const { return timer_.fogValue; }
    int32_t fanValue() const { return timer_.fanValue; }
    int32_t myDuration() const { return timer_.myDuration; }
    int32_t myFrequency() const { return timer_.myFrequency; }
    void setFogValue(int32_t v) { timer_.fogValue = v; }
    void setMyDuration(int32_t v) { timer_.myDuration = v; }
    void setMyFrequency(int32_t v) { timer_.myFrequency = v; }
    // The three faders from fogValue, myDuration and myFrequency.
    void setIniValues();

    // What a left-button press and release on the fog button do (the Insert key).
    void pressFog();
    void releaseFog();
    void cmdEnableFogTimer_Click();
    void fogTimer_Timer();

    // The control's size in twips; its children follow.
    void changeWindowSize(int x, int y);
    void ResizeControlsOnFixtureIcon();
    void GetLocationFixtureIcon();
    int SetFontSize() const;
    double heightRatio() const { return heightRatio_; }
    double widthRatio() const { return widthRatio_; }

    const FogTimer &timing() const { return timer_; }

signals:
    void hitFog(int32_t intensity, int32_t duration);
    void fogReleased();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SavedLocation {
        QString name;
        int left, top, width, height;
    };
    void raiseEvents(const FogTimer::Events &e);
    void showState();
    void durationChange();
    void intensityChange();
    void frequencyChange();

    FogTimer timer_;
    std::vector<SavedLocation> savedLocations_;
    // The design places of the children, in twips, by child.
    std::vector<std::pair<QWidget *, QRect>> design_;
    int widthTwips_ = kReferenceWidth;
    int heightTwips_ = 2685;
    double heightRatio_ = 1;
    double widthRatio_ = 1;
};

} // namespace quill
