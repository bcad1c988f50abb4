#pragma once

#include "core/Table.h"

#include <QString>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace quill {

struct DeskState;

// A playback's sound-to-matrix effect without a window: the matrix's RGB fixtures, one
// smoothed level per column taken from each block of the spectrum, and the eight ways of
// drawing them into the live levels. Modes 9 to 16; any other updates the bands and draws
// nothing. The members are read from the patch when the matrix is named: fixtures of that
// layer marked as matrix cells, with a profile that has all three colour channels (a cell
// without one is left out, so no level lands on a neighbour or on channel 0).
class SoundToMatrixEngine {
public:
    enum Mode : int32_t {
        MultiColorEq = 9,
        NormalEq = 10,
        UpsideDownEq = 11,
        RandomFrequency = 12,
        ColorFrequency = 13,
        ColorFlash = 14,
        RandomColorFlash = 15,
        LevelMeter = 16,
    };
    // The matrix cells: column and row (1-based, row 1 at the top) and the absolute red,
    // green and blue channels.
    struct Cell {
        int32_t column = 0;
        int32_t row = 0;
        int32_t red = 0;
        int32_t green = 0;
        int32_t blue = 0;
    };
    // A random colour is picked on the 17th block after the last pick.
    static constexpr int32_t kPickAfterBlocks = 15;
    // Colours as the desk packs them: red + 256 green + 65,536 blue.
    static constexpr std::array<int32_t, 8> kRandomColours {
        0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0xFFFFFF, 0x00FFFF};

    // The matrix drawn on: its members and size from the patch, the bands back to 0.
    void setMatrix(const QString &name, const DeskState &desk);
    const QString &matrixName() const { return name_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const std::vector<Cell> &cells() const { return cells_; }

    void setMode(int32_t mode) { mode_ = mode; }
    int32_t mode() const { return mode_; }
    // Ignored while the mode picks its own colours (12 and 15).
    void setFrontColor(int32_t colour);
    void setBackColor(int32_t colour) { back_ = colour; }
    int32_t frontColor() const { return front_; }
    int32_t backColor() const { return back_; }
    // The random generator of the sparkle and the colour picks.
    void seed(uint32_t seed) { random_.seed(seed); }

    // The divisor of the bands from the audio window's sensitivity slider: its distance
    // from the slider's maximum x 0.019, rounded; at least 1.
    static int32_t divisor(int32_t sensitivity, int32_t maximum);
    // The spectrum slots each column's band adds up, for a matrix of that width (index 0
    // is column 1): the lowest tenth of the columns the even slots 2..20, the others every
    // 255 / width-th even slot from 30 on, never past the spectrum.
    static std::vector<std::vector<int32_t>> bandSlots(int32_t width);

    // One block of the spectrum (1025 slots as the sound input hands them): the bands
    // move, and the mode draws into levels (1-based channels). Allocates nothing.
    void receive(const std::vector<float> &spectrum, int32_t divisor, Table<int32_t> &levels);
    const std::vector<int32_t> &bands() const { return bands_; }

    // The effect going off: the matrix's red, green and blue channels that no playback
    // owns go dark (levels 0, colour texts "0"), once.
    void clear(DeskState &desk) const;

private:
    void updateBands(const std::vector<float> &spectrum, int32_t divisor);
    void pickColour();
    double random();
    static void write(Table<int32_t> &levels, const Cell &c, int32_t colour);
    static void write(Table<int32_t> &levels, const Cell &c, int32_t r, int32_t g, int32_t b);

    QString name_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<Cell> cells_;
    std::vector<int32_t> bands_; // index 0 = column 1
    std::vector<std::vector<int32_t>> slots_; // the spectrum slots each band reads
    int32_t mode_ = 0;
    int32_t front_ = 0;
    int32_t back_ = 0;
    int32_t colorPickCounter_ = 0;
    std::mt19937 random_ {45};
};

} // namespace quill
