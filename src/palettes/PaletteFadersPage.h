#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <cstdint>
#include <vector>

namespace quill {

class Wheel;
class frmPalettes;

// The Faders page (the "Faders" tab): one channel fader per channel of each fixture type
// among the selected fixtures, their events, and their following of the live levels.
//
// A controller of the faders on the palette's page plane, parented to the palette.
class PaletteFadersPage : public QObject {
    Q_OBJECT
public:
    explicit PaletteFadersPage(frmPalettes &palette);

    // The channel faders: element 0 is the hidden template, 1..n the page's faders.
    std::vector<Wheel *> Wheel1;
    Wheel *fader(int32_t index) const;
    int32_t faderCount() const { return static_cast<int32_t>(Wheel1.size()) - 1; }
    // Design places of the faders in twips, relative to the window (index as Wheel1).
    QPoint faderPlaceTwips(int32_t index) const;
    // The lowest edge the page's faders take, twips of the window (0 without faders).
    int pageBottomTwips() const;
    // Every fader but the template goes, as the page is cleared.
    void clearFaders();

    void showFadersPage();
    // The handlers of fader k's events.
    void Wheel1_ValueChanged(int32_t k);
    void Wheel1_ChangeStart(int32_t k);
    void Wheel1_ChangeEnd(int32_t k);
    void Wheel1_FaderMouseMove(int32_t k);
    void Wheel1_PropertyButtonClick(int32_t k);
    void Wheel1_ChannelLabelClick(int32_t k);
    // The fader-changed handling of fader index, as an operator's change of it.
    void wheelChange(int32_t index);
    void updateAllWheelProperties(int32_t k);
    // The colour channels of RGB fixtures show the channel's colour; true when a fader
    // belongs to an RGB fixture.
    bool updateColorMixerChannels();
    // The faders follow the live levels. From the output tick (firstTime False) only the
    // faders whose level changed are marked, and they show the new level once the tick is
    // over; firstTime True sets every fader at once.
    void updateDMXValueDisplay(bool firstTime);
    int32_t lastTouchedFader() const { return lastTouchedFader_; }
    // The mouse wheel moves the fader touched last by five lines a notch.
    void stepHoveredFader(int32_t rotation);
    void recordFaderIntoStep();

private:
    // The faders the last tick found behind the output show its levels.
    void showChangedFaderLevels();
    // Many faders shown at once: the colour mixers and the colour faders follow once, when
    // the last one is shown.
    class BatchedLook {
    public:
        BatchedLook(PaletteFadersPage &page, bool on);
        ~BatchedLook();
        BatchedLook(const BatchedLook &) = delete;
        BatchedLook &operator=(const BatchedLook &) = delete;

    private:
        PaletteFadersPage &page_;
        bool on_;
    };

    frmPalettes &w_;
    bool batchingLook_ = false;
    std::vector<QPoint> faderPlaces_;
    // Marked by the output tick; shown in the event loop, once however many ticks came.
    std::vector<char> faderBehindOutput_;
    QTimer faderDisplay_;
    bool faderInHand_ = false;
    int32_t faderInHandIndex_ = 0;
    int32_t lastTouchedFader_ = 0;
};

} // namespace quill
