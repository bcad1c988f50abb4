#include "cuelist/model/FixtureRolePasses.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "cuelist/model/CheckedAccess.h"
#include "cuelist/model/FixtureRoleLists.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <utility>

namespace quill::engine {

namespace {

// Writes the colour as decimal text into a channel's colour text. The text is written
// into the cell's own buffer, and only when it changes, so that the colours of a fade
// cost no allocation tick after tick.
// The text is compared through the const table, so that a colour text that stays as it is
// never makes its block of the table take memory.
void storeColourText(Table<QString> &texts, int32_t ch, int32_t colour)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, colour);
    const auto length = static_cast<qsizetype>(result.ptr - buffer);
    const QString &now = at(std::as_const(texts), ch);
    // Compared by hand: a handful of digits, far below the cost of a general compare.
    if (now.size() == length) {
        const QChar *chars = now.constData();
        qsizetype i = 0;
        while (i < length && chars[i].unicode() == char16_t(buffer[i]))
            ++i;
        if (i == length)
            return;
    }
    QString &cell = at(texts, ch);
    cell.resize(length);
    QChar *out = cell.data();
    for (qsizetype i = 0; i < length; ++i)
        out[i] = QLatin1Char(buffer[i]);
}

// A colour as the desk stores it: red in the low byte, then green, then blue.
constexpr int32_t rgbNumber(int32_t r, int32_t g, int32_t b)
{
    return r + 256 * g + 65536 * b;
}

int32_t colourComponent(int32_t level)
{
    return std::clamp(level, 0, 255);
}

} // namespace

void followFineChannels(DeskState &d, int32_t me, const OnDemandTable<float> &runningLevels)
{
    const int32_t fixtures = d.fixtureCount;
    if (fixtures <= 0)
        return;
    if (fixtures > d.fixturePanFineChannel.upper() || fixtures > d.fixtureTiltFineChannel.upper()
        || fixtures > d.fixturePanChannel.upper() || fixtures > d.fixtureTiltChannel.upper())
        subscriptOutOfRange();

    // The fine channel carries the fraction of the coarse running level; a whole
    // coarse level (0) leaves the fine channel as it is.
    auto follow = [&](int32_t coarse, int32_t fine) {
        if (at(d.channelOwnerPlayback, coarse) != me || at(d.loneChannel, fine))
            return;
        at(d.channelOwnerPlayback, fine) = static_cast<int16_t>(me);
        const int32_t v = basic::clng(double(runningLevels.checkedGet(coarse) * 255.0f)) % 255;
        if (v > 0)
            at(d.dmxLevels, fine) = v;
    };

    // Only the fixtures that have both fine channels, listed once from the patch.
    for (const FixtureRoleLists::Fine &f : fixtureRoleLists().fines(d)) {
        if (at(d.spotlightChannel, f.panFine))
            continue;
        follow(d.fixturePanChannel[f.fixture], f.panFine);
        follow(d.fixtureTiltChannel[f.fixture], f.tiltFine);
    }
}

void updateColourMixerTexts(DeskState &d, int32_t me)
{
    // A role channel outside the tables ends the pass; the fixtures not reached keep
    // their colour text until the next call.
    try {
        auto owned = [&](int32_t ch) { return at(d.channelOwnerPlayback, ch) == me; };
        auto level = [&](int32_t ch) { return at(d.dmxLevels, ch); };
        auto store = [&](int32_t colour, int32_t a, int32_t b, int32_t c) {
            storeColourText(d.channelColorText, a, colour);
            storeColourText(d.channelColorText, b, colour);
            storeColourText(d.channelColorText, c, colour);
        };
        // dmxLevels already carry the dimmer factor of intensity and colour channels.
        auto rgbOf = [&](int32_t r, int32_t g, int32_t b) {
            return rgbNumber(colourComponent(level(r)), colourComponent(level(g)), colourComponent(level(b)));
        };

        // Only the colour mixers' channel sets, listed once from the patch and the profiles.
        for (const FixtureRoleLists::Mixer &m : fixtureRoleLists().mixers(d)) {
            switch (m.kind) {
            case FixtureRoleLists::Mixer::Kind::End:
                return;
            case FixtureRoleLists::Mixer::Kind::Rgb:
                // A red channel that nobody holds follows whichever playback runs this.
                if (at(d.channelOwnerPlayback, m.a) == 0 || owned(m.a) || owned(m.b) || owned(m.c))
                    store(rgbOf(m.a, m.b, m.c), m.c, m.a, m.b);
                break;
            case FixtureRoleLists::Mixer::Kind::RgbMulti:
                if (owned(m.a) || owned(m.b) || owned(m.c))
                    store(rgbOf(m.a, m.b, m.c), m.c, m.a, m.b);
                break;
            case FixtureRoleLists::Mixer::Kind::Cmy:
                if (owned(m.a) || owned(m.b) || owned(m.c)) {
                    const int32_t colour = rgbNumber(colourComponent(std::abs(255 - level(m.a))),
                        colourComponent(std::abs(255 - level(m.b))),
                        colourComponent(std::abs(255 - level(m.c))));
                    store(colour, m.a, m.b, m.c);
                }
                break;
            }
        }
    } catch (const std::exception &) {
        // Silently: the display colours catch up on the next call.
    }
}

} // namespace quill::engine
