#pragma once

#include <QFrame>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class QLabel;

namespace quill {

class WheelLabel;

// The property picker: one cell per named value range of one channel of a fixture profile
// (a picture, a colour swatch or the name), and a last cell "FX - CREATOR.bmp". A click
// applies the range to the channel fader it was opened from, and through the fader to
// every selected fixture, then the picker closes. The profile is the desk's current
// fixture profile slot, which the fader's host sets before it opens the picker.
class frmProperties : public QWidget {
    Q_OBJECT
public:
    // The design's size, in twips.
    static constexpr int kDesignWidthTwips = 7590;
    static constexpr int kDesignHeightTwips = 4830;
    static inline const QString kFxCreator = QStringLiteral("FX - CREATOR.bmp");

    static frmProperties &instance();
    // The picker while a pick is pending, else none; none is created.
    static frmProperties *loaded();
    frmProperties();

    // The fader's channel within its profile (1-based): the ranges are read at range-table
    // channel index myRealChannelNumber + 1.
    int32_t myRealChannelNumber = 0;
    // The fader of the control palette the picker belongs to.
    int32_t myChannelIndexNumber = 0;

    void loadControls();
    void unLoadControls();
    // A click on cell i's label or picture.
    void imgProperty_Click(int index);
    // The host's road: the picker for fader index at (leftTwips, topTwips) of the screen,
    // captioned with the channel's name, rebuilt and shown on top.
    void openFor(
        int32_t channelIndexInProfile, int32_t faderIndex, const QString &caption, QPoint topLeftPixels);

    struct Cell {
        WheelLabel *label = nullptr;
        WheelLabel *picture = nullptr;
        QFrame *highlight = nullptr;
        QString tag; // "from,too", or the FX creator's name
        int kind = 0; // as Wheel::classifyRangeText
    };
    // Cells 1.. (index 0 is unused, as the design's template).
    const std::vector<Cell> &cells() const { return cells_; }
    int cellCount() const { return static_cast<int>(cells_.size()) - 1; }

private:
    void buildCell(int index, const QString &caption, const QString &tag);
    void placeCell(int index);
    void captionChanged(int index);
    void fitHeight();
    std::vector<Cell> cells_ {1};
    // Places in twips of each cell's label.
    std::vector<QPoint> placeTwips_ {1};
};

} // namespace quill
