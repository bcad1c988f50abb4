#pragma once

#include <QRect>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>

class QLabel;
class QScrollBar;

namespace quill {

// The output monitor ("DMX Output"): the live level of 100 consecutive channels, read
// from dmxLevels every 50 ms; the scroll bar chooses the first channel shown. It changes
// nothing. Geometry is kept in twips, as the desk lays out its windows, and converted to
// pixels for the labels.
class frmDmxOutDisplay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPairs = 100;
    static constexpr int kWidthTwips = 8550;

    static frmDmxOutDisplay &instance();
    frmDmxOutDisplay();
    ~frmDmxOutDisplay() override;

    // Element 0 of each array is the hidden template; 1..100 are the pairs.
    std::array<QLabel *, kPairs + 1> lblDMXValue {};
    std::array<QLabel *, kPairs + 1> lblChannelNumber {};
    QScrollBar *vscrDmxChannels = nullptr;
    QTimer HiResTimer1;

    // Both labels of every pair show their channel number until the next tick.
    void layoutChannelLabels();
    // Every level label shows the level of its channel.
    void HiResTimer1_Timer();

    // Where label k lies, in twips.
    QRect levelLabelTwips(int k) const { return levelTwips_[size_t(k)]; }
    QRect channelLabelTwips(int k) const { return channelTwips_[size_t(k)]; }
    int heightTwips() const { return heightTwips_; }

private:
    void place(QLabel *label, const QRect &twips);

    // What each level label shows, so that a refresh makes text only for a level that
    // changed: a level, or one of these.
    static constexpr int32_t kShowsNumber = INT32_MIN;
    static constexpr int32_t kShowsNothing = INT32_MIN + 1;
    std::array<int32_t, kPairs + 1> shownLevel_ {};

    std::array<QRect, kPairs + 1> levelTwips_ {};
    std::array<QRect, kPairs + 1> channelTwips_ {};
    int heightTwips_ = 0;
};

} // namespace quill
