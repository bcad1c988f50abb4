/*
 * Draws sound onto a matrix of RGB fixtures. setMatrix collects the cells from the patch and works
 * out which spectrum slots feed each column. Each receive then moves the column bands, picks a new
 * colour if the mode does so, and writes the cells' channels. Bands carry over from block to
 * block, which smooths the picture. setMatrix must run again after a patch change, because the
 * cells hold absolute channels.
 */
#include "effects/audio/model/SoundToMatrixEngine.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "fixtures/model/ClsFixture.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

constexpr const char *kMatrixCell = "YesMatrix";
// Bands that only grow (a divisor of 1) stop here, far above any matrix's height.
constexpr int32_t kBandCeiling = 1000000;

int32_t part(int32_t colour, int shift)
{
    return (colour >> shift) & 0xFF;
}

} // namespace

void SoundToMatrixEngine::setMatrix(const QString &name, const DeskState &d)
{
    name_ = name;
    cells_.clear();
    width_ = 0;
    height_ = 0;
    for (int32_t f = 1; f <= d.fixtureCount; ++f) {
        if (d.fixtureLayer[f] != name || d.fixtureMatrixFlag[f] != QLatin1String(kMatrixCell))
            continue;
        const int32_t slot = d.fixtureProfileSlot[f];
        // The slot is checked before it is used as an index, and an empty profile slot is passed
        // over.
        if (slot < 1 || slot > d.profileSlotCount() || !d.fixtureProfiles[size_t(slot)])
            continue;
        const ClsFixture &profile = *d.fixtureProfiles[size_t(slot)];
        const int32_t start = d.fixtureStartChannel[f];
        const int32_t r = profile.redChannel();
        const int32_t g = profile.greenChannel();
        const int32_t b = profile.blueChannel();
        // Columns count from 1 because receive reads bands_ at column - 1.
        if (r < 1 || g < 1 || b < 1 || start < 1 || d.fixtureMatrixX[f] < 1 || d.fixtureMatrixY[f] < 1)
            continue;
        // Start channel and role both count from 1: start 101 with role 3 gives channel 103.
        const auto channel = [&](int32_t role) { return start + role - 1; };
        if (channel(r) > d.channelCount || channel(g) > d.channelCount || channel(b) > d.channelCount)
            continue;
        cells_.push_back({d.fixtureMatrixX[f], d.fixtureMatrixY[f], channel(r), channel(g), channel(b)});
        width_ = std::max(width_, d.fixtureMatrixX[f]);
        height_ = std::max(height_, d.fixtureMatrixY[f]);
    }
    // The width is the highest column found, so a column without cells still has a band. bands_
    // and slots_ must keep this same length.
    bands_.assign(size_t(width_), 0);
    slots_ = bandSlots(width_);
}

void SoundToMatrixEngine::setFrontColor(int32_t colour)
{
    // The colour is dropped, not kept for a later mode.
    if (mode_ == RandomFrequency || mode_ == RandomColorFlash)
        return;
    front_ = colour;
}

int32_t SoundToMatrixEngine::divisor(int32_t sensitivity, int32_t maximum)
{
    // With a maximum of 1000, sensitivity 200 gives 800 x 0.019 = 15.2, so 15; sensitivity 1000
    // gives 0, raised to 1.
    return std::max(1, basic::clng(std::abs(double(maximum - sensitivity)) * 0.019));
}

std::vector<std::vector<int32_t>> SoundToMatrixEngine::bandSlots(int32_t width)
{
    std::vector<std::vector<int32_t>> out(size_t(std::max(0, width)));
    if (width <= 0)
        return out;
    const int32_t low = basic::clng(width * 0.1);
    // At least one slot apart, and never past the spectrum.
    const int32_t step = std::max(1, basic::clng(255.0 / width));
    for (int32_t j = 1; j <= low && j <= width; ++j)
        for (int32_t k = 1; k <= 10; ++k)
            out[size_t(j - 1)].push_back(2 * k);
    // At width 20, low is 2 and step 13. Column 3 runs from 15 up to 39 and takes slots 30 and 56;
    // column 4 starts at 28 and takes 56 and 82, so neighbours share a slot. On very wide matrices
    // the last columns can start past the spectrum and get no slots.
    int32_t e0 = 15;
    for (int32_t j = low + 1; j <= width; ++j, e0 += step)
        for (int32_t e = e0; e <= j * step && 2 * e <= 1023; e += step)
            out[size_t(j - 1)].push_back(2 * e);
    return out;
}

void SoundToMatrixEngine::updateBands(const std::vector<float> &x, int32_t s)
{
    const auto slot = [&](int32_t i) -> double {
        return i >= 0 && size_t(i) < x.size() ? std::abs(double(basic::clng(x[size_t(i)]))) : 0.0;
    };
    // The low columns, all ten of the lowest even slots, are scaled down harder.
    const int32_t low = basic::clng(width_ * 0.1);
    for (int32_t j = 1; j <= width_; ++j) {
        const double per = j <= low ? 1900.0 : 40.0;
        int32_t &band = bands_[size_t(j - 1)];
        // The old band stays in the sum and is divided with it, so it fades in silence. In a high
        // column, a band of 10 with slots of 360,000 and 90,000 goes to 105, then 152; a divisor
        // of 15 leaves 10.
        for (int32_t i : slots_[size_t(j - 1)])
            band = basic::clng(band + std::sqrt(std::floor(slot(i) / per)));
        band = std::min(basic::clng(double(band) / s), kBandCeiling);
    }
}

double SoundToMatrixEngine::random()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
}

void SoundToMatrixEngine::pickColour()
{
    if (colorPickCounter_ <= kPickAfterBlocks) {
        ++colorPickCounter_;
        return;
    }
    // Rounding 1.0 to just under 8.0 gives 1 to 8, with the two end colours about half as likely
    // as the others.
    const int32_t r = basic::clng(random() * 7.0 + 1.0);
    front_ = kRandomColours[size_t(std::clamp(r, 1, 8) - 1)];
    colorPickCounter_ = 0;
}

void SoundToMatrixEngine::write(Table<int32_t> &levels, const Cell &c, int32_t r, int32_t g, int32_t b)
{
    levels[c.red] = std::clamp(r, 0, 255);
    levels[c.green] = std::clamp(g, 0, 255);
    levels[c.blue] = std::clamp(b, 0, 255);
}

void SoundToMatrixEngine::write(Table<int32_t> &levels, const Cell &c, int32_t colour)
{
    write(levels, c, part(colour, 0), part(colour, 8), part(colour, 16));
}

void SoundToMatrixEngine::receive(const std::vector<float> &spectrum, int32_t divisor, Table<int32_t> &levels)
{
    // An empty matrix has no bands, and the mean below would divide by 0.
    if (width_ == 0)
        return;
    updateBands(spectrum, std::max(1, divisor));
    if (mode_ == RandomFrequency || mode_ == RandomColorFlash)
        pickColour();
    const auto band = [&](const Cell &c) { return bands_[size_t(c.column - 1)]; };
    // The bottom row counts as 1: at height 8, row 8 gives 1 and row 1 gives 8.
    const auto fromBottom = [&](const Cell &c) { return height_ + 1 - c.row; };
    double meanBand = 0.0;
    for (int32_t b : bands_)
        meanBand += std::abs(double(b));
    meanBand /= double(width_);

    switch (mode_) {
    case LevelMeter: {
        // The comparison is strict: a mean of 2.5 gives level 5 and lights the lowest four rows.
        const int32_t level = basic::clng(2.0 * meanBand);
        for (const Cell &c : cells_)
            write(levels, c, fromBottom(c) < level ? front_ : back_);
        break;
    }
    case NormalEq:
        for (const Cell &c : cells_)
            write(levels, c, fromBottom(c) < band(c) ? front_ : back_);
        break;
    case UpsideDownEq:
        for (const Cell &c : cells_)
            write(levels, c, c.row < band(c) ? front_ : back_);
        break;
    // At height 10, rows 1 to 3 from the bottom are green, 4 to 6 yellow and 7 to 10 red, up to
    // the column's band.
    case MultiColorEq:
        for (const Cell &c : cells_) {
            const int32_t row = fromBottom(c);
            if (row >= band(c))
                write(levels, c, back_);
            else if (row <= 0.33 * height_)
                write(levels, c, 0, 255, 0);
            else if (row <= 0.66 * height_)
                write(levels, c, 255, 255, 0);
            else
                write(levels, c, 255, 0, 0);
        }
        break;
    case RandomFrequency:
    case ColorFrequency:
        for (const Cell &c : cells_) {
            // Each cell draws its own number from 1 to the height on every block, so louder
            // columns sparkle more densely. A band of 2 or less lights nothing; one above twice
            // the height lights the whole column.
            const int32_t r = basic::clng(random() * (height_ - 1) + 1.0);
            write(levels, c, band(c) / 2.0 > r ? front_ : back_);
        }
        break;
    case ColorFlash:
    case RandomColorFlash: {
        const int32_t level = basic::clng(meanBand);
        // Below 2 nothing is written, so the cells keep their last levels.
        if (level < 2)
            break;
        // Level 10 shows the colour as it is and level 5 half of it; write cuts anything brighter
        // at 255. kBandCeiling keeps the product within 32 bits.
        const auto scaled = [&](int shift) { return basic::clng(part(front_, shift) * level / 10.0); };
        for (const Cell &c : cells_)
            write(levels, c, scaled(0), scaled(8), scaled(16));
        break;
    }
    default:
        break;
    }
}

void SoundToMatrixEngine::clear(DeskState &d) const
{
    for (const Cell &c : cells_)
        for (int32_t ch : {c.red, c.green, c.blue})
            if (d.channelOwnerPlayback[ch] == 0) {
                d.dmxLevels[ch] = 0;
                d.channelColorText[ch] = QStringLiteral("0");
            }
}

} // namespace quill
