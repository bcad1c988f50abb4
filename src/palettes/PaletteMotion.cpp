/*
 * Turns pad positions, nudges, joystick deflections and panel commands into pan, tilt and other
 * channel levels. The operations walk the selected fixtures up to fixtures(d) and write straight
 * into the DeskState they are given; playbacks, color mixers and recording are reached through a
 * MotionDesk, which deskMotion() supplies for the running program. Pad writes, named ranges and
 * the shutter and dimmer levels of turnOnLights ask channelClaims() first, while nudge, flip and
 * release do not ask it here. The pad's axes are mirrored: the left or top edge is the highest
 * level, so Right and Down step towards 0.
 */
#include "palettes/PaletteMotion.h"

#include "core/BasicNumbers.h"
#include "core/ChannelClaims.h"
#include "core/DeskError.h"
#include "core/DeskSelection.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutSelection.h"
#include "layout/fixture.h"
#include "layout/model/Locate.h"
#include "palettes/frmPalettes.h"
#include "palettes/model/PalettePanel.h"
#include "platform/model/DialogService.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quill::palettemotion {

namespace {

// Kept in a function so that it exists from the first call, whichever side comes first:
// setColorMixerRefresh stores into it and DeskMotion calls it. Until something is stored it is
// empty, and updateColorMixerChannels does nothing.
std::function<void()> &colorMixerRefresh()
{
    static std::function<void()> refresh;
    return refresh;
}

// The MotionDesk of the running program. It holds no state and looks up the singletons at the
// moment of each call, so making the object touches no window.
class DeskMotion final : public MotionDesk {
public:
    void adjustPlayBackValuesInRealTime(int32_t playback, int32_t channel, int32_t value) override
    {
        frmPlayBackManager::instance().adjustPlayBackValuesInRealTime(playback, channel, value);
    }
    bool getChaserFlag(int32_t playback) const override
    {
        return frmPlayBackManager::instance().getChaserFlag(playback);
    }
    void movePanAndTilt(int32_t increment, int32_t channel) override
    {
        frmPlayBackManager::instance().movePanAndTilt(increment, channel);
    }
    void returnXYCenter(int32_t playback, int32_t f, int32_t &x, int32_t &y) const override
    {
        frmPlayBackManager::instance().returnXYCenter(playback, f, x, y);
    }
    void setPlaybackAlias(const QString &name, int32_t &playback, const QString &source) override
    {
        frmPlayBackManager::instance().setPlaybackAlias(name, playback, source);
    }
    void updatePlaybacksColorMixers(int32_t playback) override
    {
        frmPlayBackManager::instance().updatePlaybacksColorMixers(playback);
    }
    void updateColorMixerChannels() override
    {
        if (colorMixerRefresh())
            colorMixerRefresh()();
    }
    void autoRecord() override { palettePanel().autoRecord(); }
    // except is spared by the release and is also the one fixture to light. Old highlights go
    // first; a number below 1 or not below iconCount() then lights nothing, as does highlight =
    // false.
    void highlightOnly(int32_t except, bool highlight) override
    {
        frmPalettes::instance().releaseAllHighlight(except);
        fixture &layout = fixture::instance();
        if (highlight && except >= 1 && except < layout.iconCount())
            layout.Flable[static_cast<size_t>(except)].setHighlightMode(true);
    }
};

bool inDesk(const DeskState &d, int32_t channel)
{
    return channel >= 1 && channel <= d.channelCount;
}

// The fixture's profile, or none when its slot holds none (it then has no channels).
const ClsFixture *profileOf(const DeskState &d, int32_t f)
{
    // Slots count from 1. The pointer still belongs to the desk state, and a slot in range may
    // hold none, so callers test for null.
    const int slot = d.fixtureProfileSlot[f];
    if (slot < 1 || slot > d.profileSlotCount())
        return nullptr;
    return d.fixtureProfiles[static_cast<size_t>(slot)].get();
}

// The absolute channels of the fixture's profile that lie in the desk.
std::pair<int32_t, int32_t> channelsOf(const DeskState &d, int32_t f)
{
    const ClsFixture *p = profileOf(d, f);
    const int32_t first = d.fixtureStartChannel[f];
    // The pair 1, 0 is an empty range: a loop from first to last runs zero times, so callers need
    // no test of their own.
    if (!p || p->ChannelsUsed < 1 || first < 1)
        return {1, 0};
    // Cut off at the desk's end: 8 channels from 510 on a desk of 512 give 510 to 512.
    return {first, std::min<int32_t>(first + p->ChannelsUsed - 1, d.channelCount)};
}

// The fixture loops of this file end at this number, so that no per-fixture table is read past its
// upper index even if fixtureCount is larger.
int32_t fixtures(const DeskState &d)
{
    // The per-fixture tables are sized by the channel count.
    return std::min<int32_t>(d.fixtureCount, d.fixtureStartChannel.upper());
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t nearest(double v)
{
    return static_cast<int32_t>(basic::roundHalfEven(v));
}

// A hand write of the pad: live level, owner, current step, and the hold while the
// current playback runs.
void writeByHand(DeskState &d, MotionDesk &m, int32_t channel, int32_t level, bool running)
{
    d.dmxLevels[channel] = level;
    d.channelOwnerPlayback[channel] = static_cast<int16_t>(d.currentPlayback);
    m.adjustPlayBackValuesInRealTime(d.currentPlayback, channel, level);
    if (running)
        d.loneChannel[channel] = true;
}

// Writes one axis of the pad to a coarse channel and its fine channel; the fine channel
// follows the coarse one's priority check.
void writeAxis(DeskState &d, MotionDesk &m, int32_t coarse, int32_t fine, const PadAxis &a, bool running)
{
    if (!inDesk(d, coarse))
        return;
    // Asked once, for the coarse channel. If it is refused neither byte is written, so a new fine
    // byte cannot end up under an old coarse one.
    if (!channelClaims().claim(d, coarse))
        return;
    writeByHand(d, m, coarse, a.coarse, running);
    if (inDesk(d, fine))
        writeByHand(d, m, fine, a.fine, running);
}

// One step of a coarse channel with an optional fine channel, by the spread's rule.
// down: towards 0. step: the fine step; move: 1 + the fan offset.
void stepLevel(DeskState &d, int32_t coarse, int32_t fine, bool down, int32_t fineStep, float move)
{
    // With a fine channel the step goes to the fine byte, and move acts only when that byte runs
    // over. Down from 100/10 by 20 with a move of 1: 10 - 20 is below 1, so the result is 99/255.
    // Up from 100/250 by 20 passes 255 and gives 101/0. Past the ends both bytes stop at 0/0 or
    // 255/255.
    int32_t &c = d.dmxLevels[coarse];
    if (inDesk(d, fine)) {
        int32_t &f = d.dmxLevels[fine];
        if (down) {
            if (f - fineStep < 1) {
                const float t = static_cast<float>(c) - move;
                if (t < 0) {
                    c = 0;
                    f = 0;
                } else if (t < 256) {
                    // move can be negative in a fan, so a step down can raise the level. 255.6
                    // would round to 256, hence the min; from 256 on both bytes stay as they are.
                    c = std::min(nearest(t), 255);
                    f = 255;
                }
            } else {
                f -= fineStep;
            }
        } else {
            if (f + fineStep > 255) {
                const float t = static_cast<float>(c) + move;
                if (t > 255) {
                    c = 255;
                    f = 255;
                } else if (t < 0) {
                    c = 0;
                    f = 0;
                } else {
                    c = nearest(t);
                    f = 0;
                }
            } else {
                f += fineStep;
            }
        }
        return;
    }
    // Without a fine channel a step that would leave 0..255 keeps the level.
    const float t = down ? static_cast<float>(c) - move : static_cast<float>(c) + move;
    if (t >= 0 && t <= 255)
        c = std::min(nearest(t), 255);
}

} // namespace

MotionDesk &deskMotion()
{
    static DeskMotion desk;
    return desk;
}

void setColorMixerRefresh(std::function<void()> refresh)
{
    colorMixerRefresh() = std::move(refresh);
}

std::vector<int32_t> selectedFixtures(const DeskState &d, const MotionDesk &)
{
    return deskSelection().selectedFixtures(fixtures(d));
}

// ---- the XY pad ----

double clampPadPointer(double position, double side)
{
    // The usable length is the side less the marker, so that the marker stays on the pad. The
    // lower test comes last: a position of 0 or less becomes 20, and so does any position on a pad
    // no longer than the marker.
    const double usable = side - kMarkerTwips;
    if (position > usable)
        position = usable;
    if (position <= 0)
        position = 20;
    return position;
}

// The axis is mirrored. With 1000 usable, position 250 gives |16384 - 65536| = 49152, so coarse
// 192 and fine 0; position 0 gives 65536, which the clamp takes to 65535, so 255 and 255; position
// 1000 gives 0. Without usable length a default PadAxis comes back.
PadAxis padAxis(double position, double side)
{
    PadAxis a;
    const double usable = side - kMarkerTwips;
    if (!(usable > 0))
        return a;
    // One 16-bit value, then its two bytes: coarse and fine can never disagree by a
    // coarse step at a boundary.
    const double v = std::fabs(position * 65536.0 / usable - 65536.0);
    a.value16 = std::clamp(nearest(v), 0, 65535);
    a.coarse = a.value16 >> 8;
    a.fine = a.value16 & 0xFF;
    return a;
}

QString panReadout(const PadAxis &a)
{
    return QString::number(a.coarse) + QStringLiteral(" :PAN: ") + QString::number(a.value16);
}

QString tiltReadout(const PadAxis &a)
{
    return QString::number(a.coarse) + QStringLiteral(" :TILT: ") + QString::number(a.value16);
}

// A grabbed fixture moves alone, and only if it is selected; with 0 or less the whole selection
// follows. A grabbed number beyond the count leaves last below first, so nothing is written. A
// fixture needs both pan and tilt even when one axis is locked. Both axes are returned in any
// case.
std::pair<PadAxis, PadAxis> applyJoystickPosition(DeskState &d, MotionDesk &m, int32_t grabbedFixture,
    double x, double y, double w, double h, PadLocks locks)
{
    const PadAxis pan = padAxis(x, w);
    const PadAxis tilt = padAxis(y, h);
    const int32_t count = fixtures(d);
    const int32_t first = grabbedFixture > 0 ? grabbedFixture : 1;
    const int32_t last = grabbedFixture > 0 ? std::min(grabbedFixture, count) : count;
    const bool running = m.getChaserFlag(d.currentPlayback);
    for (int32_t f = first; f <= last; ++f) {
        if (!deskSelection().isSelected(f) || d.fixturePanChannel[f] < 1 || d.fixtureTiltChannel[f] < 1)
            continue;
        if (!locks.pan)
            writeAxis(d, m, d.fixturePanChannel[f], d.fixturePanFineChannel[f], pan, running);
        if (!locks.tilt)
            writeAxis(d, m, d.fixtureTiltChannel[f], d.fixtureTiltFineChannel[f], tilt, running);
    }
    return {pan, tilt};
}

// The way back from a coarse level to the pad, with the same mirrored axis: with 2560 usable,
// level 0 lies at 2560, level 128 at 1280 and level 255 at 10, one 256th short of the edge.
int32_t markerLeft(int32_t panLevel, double w)
{
    return nearest(std::abs(panLevel - 256) * ((w - kMarkerTwips) / 256.0));
}

int32_t markerTop(int32_t tiltLevel, double h)
{
    return nearest(std::abs(tiltLevel - 256) * ((h - kMarkerTwips) / 256.0));
}

int32_t centreLeft(int32_t x, double w)
{
    return nearest(std::fabs((w - kMarkerTwips) * (x - 256) / 256.0));
}

int32_t centreTop(int32_t y, double h)
{
    return nearest(std::fabs((h - kMarkerTwips) * (y - 256) / 256.0));
}

// Gives the cross's place as a coarse level: the middle of the usable length gives 128, the near
// end 256, clamped to 255, and the far end 0.
int32_t centreOfCross(double position, double side)
{
    const double usable = side - kMarkerTwips;
    if (!(usable > 0))
        return 127;
    // Past either end of the pad the cross stands at that end.
    const double at = std::clamp(position, 0.0, usable);
    return std::clamp(nearest(std::fabs(at / (usable / 65536.0) - 65536.0) / 256.0), 0, 255);
}

// ---- nudge and fan ----

FanMode fanModeOfCaption(const QString &caption)
{
    // These texts have to match those of fanCaption and nextFanCaption to the letter. An unknown
    // text counts as Off here, while nextFanCaption returns it unchanged.
    if (caption == u"Fan Center")
        return FanMode::Center;
    if (caption == u"Fan Start")
        return FanMode::Start;
    if (caption == u"Fan End")
        return FanMode::End;
    return FanMode::Off;
}

QString fanCaption(FanMode mode)
{
    switch (mode) {
    case FanMode::Center:
        return QStringLiteral("Fan Center");
    case FanMode::Start:
        return QStringLiteral("Fan Start");
    case FanMode::End:
        return QStringLiteral("Fan End");
    case FanMode::Off:
        break;
    }
    return QStringLiteral("Fan Off");
}

QString nextFanCaption(const QString &caption)
{
    if (caption == u"Fan Off")
        return fanCaption(FanMode::Center);
    if (caption == u"Fan Center")
        return fanCaption(FanMode::Start);
    if (caption == u"Fan Start")
        return fanCaption(FanMode::End);
    if (caption == u"Fan End")
        return fanCaption(FanMode::Off);
    return caption;
}

// With nothing selected the count becomes 0, but the first and last fixture keep what the anchors
// held before.
void initFan(const DeskState &d, FanAnchors &anchors)
{
    const int32_t count = fixtures(d);
    int32_t selected = 0;
    for (int32_t f = 1; f <= count; ++f) {
        if (!deskSelection().isSelected(f))
            continue;
        if (selected == 0)
            anchors.firstFixture = f;
        anchors.lastFixture = f;
        ++selected;
    }
    anchors.selectedCount = selected;
    anchors.centerIndex = static_cast<float>(selected) / 2.0f + 1.3f;
}

// k is the fixture's place in the selection, counted from 1; the caller adds 1 to get the move.
// With fixtures 3 to 6 selected, centerIndex is 3.3 and places 1 to 4 get -2.3 to 0.7 in Center, 1
// to 4 in Start and 2 down to -1 in End. End works from fixture numbers, so gaps in the selection
// raise its offsets.
float fanOffset(FanMode mode, float k, const FanAnchors &anchors)
{
    switch (mode) {
    case FanMode::Center:
        return k - anchors.centerIndex;
    case FanMode::Start:
        return k;
    case FanMode::End:
        return static_cast<float>(anchors.lastFixture - anchors.firstFixture) - k;
    case FanMode::Off:
        break;
    }
    return 0;
}

void applyFanSpread(DeskState &d, const NudgeRequest &request)
{
    const int32_t count = fixtures(d);
    float k = 0;
    for (int32_t f = 1; f <= count; ++f) {
        if (!deskSelection().isSelected(f))
            continue;
        k += 1; // every selected fixture counts, with or without pan and tilt
        const int32_t pan = d.fixturePanChannel[f];
        const int32_t panFine = d.fixturePanFineChannel[f];
        const int32_t tilt = d.fixtureTiltChannel[f];
        const int32_t tiltFine = d.fixtureTiltFineChannel[f];
        if (inDesk(d, pan) && inDesk(d, tilt)) {
            // A pan channel that already has an owner makes that playback the current one, and
            // this outlasts the call: later fixtures with a free pan channel are given to it as
            // well.
            if (d.channelOwnerPlayback[pan] != 0)
                d.currentPlayback = d.channelOwnerPlayback[pan];
            d.channelOwnerPlayback[pan] = static_cast<int16_t>(d.currentPlayback);
            d.channelOwnerPlayback[tilt] = static_cast<int16_t>(d.currentPlayback);
        }
        const float move = 1 + fanOffset(request.fan, k, request.anchors);
        if (request.held != Nudge::None) {
            // Right and Left move pan, Down and Up tilt; Right and Down step towards 0.
            const bool onPan = request.held == Nudge::Right || request.held == Nudge::Left;
            const bool down = request.held == Nudge::Right || request.held == Nudge::Down;
            const int32_t coarse = onPan ? pan : tilt;
            if (inDesk(d, coarse))
                stepLevel(d, coarse, onPan ? panFine : tiltFine, down, request.fineStep, move);
        }
    }
}

// Each tick passes the plain step to movePanAndTilt for each selected fixture with pan and tilt,
// then applies the spread, then records. The spread stays outside the loop because it walks the
// whole selection itself; inside, it would step each fixture once per selected fixture.
void nudgeTick(
    DeskState &d, MotionDesk &m, const NudgeRequest &request, const std::function<void(int32_t)> &moveCentre)
{
    try {
        const int32_t count = fixtures(d);
        bool centreMoved = false;
        for (int32_t f = 1; f <= count; ++f) {
            if (!deskSelection().isSelected(f))
                continue;
            const int32_t pan = d.fixturePanChannel[f];
            const int32_t tilt = d.fixtureTiltChannel[f];
            if (pan > 0 && tilt > 0) {
                switch (request.held) {
                case Nudge::Right:
                    m.movePanAndTilt(-1, pan);
                    m.movePanAndTilt(0, tilt);
                    break;
                case Nudge::Left:
                    m.movePanAndTilt(1, pan);
                    m.movePanAndTilt(0, tilt);
                    break;
                case Nudge::Up:
                    m.movePanAndTilt(1, tilt);
                    m.movePanAndTilt(0, pan);
                    break;
                case Nudge::Down:
                    m.movePanAndTilt(-1, tilt);
                    m.movePanAndTilt(0, pan);
                    break;
                case Nudge::None:
                    break;
                }
            }
            if (!centreMoved) {
                // Set at the first selected fixture, with or without pan and tilt, so the centre
                // follows that one alone. Calling an empty std::function would throw, hence the
                // test below.
                centreMoved = true;
                if (moveCentre)
                    moveCentre(f);
            }
        }
        applyFanSpread(d, request);
        m.autoRecord();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error In Move Function: ") + describeError(e));
    }
}

// Finds the first selected fixture with pan and tilt, steps the whole selection once through
// applyFanSpread and returns; going on with the loop would step all of them again. Horizontal is
// looked at before vertical, so a diagonal moves pan alone. Without a deflection only autoRecord
// runs.
void joystickMove(DeskState &d, MotionDesk &m, int32_t vertical, int32_t horizontal, FanMode fan,
    int32_t fineStep, FanAnchors &anchors)
{
    const bool running = m.getChaserFlag(d.currentPlayback);
    const int32_t count = fixtures(d);
    for (int32_t f = 1; f <= count; ++f) {
        if (!deskSelection().isSelected(f) || d.fixturePanChannel[f] < 1 || d.fixtureTiltChannel[f] < 1)
            continue;
        int32_t channel = 0;
        Nudge held = Nudge::None;
        if (horizontal == 1) {
            channel = d.fixturePanChannel[f];
            held = Nudge::Right;
        } else if (horizontal == -1) {
            channel = d.fixturePanChannel[f];
            held = Nudge::Left;
        } else if (vertical == 1) {
            channel = d.fixtureTiltChannel[f];
            held = Nudge::Down;
        } else if (vertical == -1) {
            channel = d.fixtureTiltChannel[f];
            held = Nudge::Up;
        } else {
            continue;
        }
        if (!inDesk(d, channel))
            continue;
        if (running)
            d.loneChannel[channel] = true;
        initFan(d, anchors);
        applyFanSpread(d, NudgeRequest {held, fan, fineStep, anchors});
        if (running)
            m.adjustPlayBackValuesInRealTime(d.currentPlayback, channel, d.dmxLevels[channel]);
        m.autoRecord();
        return;
    }
    m.autoRecord();
}

// ---- 360 flip ----

bool flippedPan(
    int32_t coarse, int32_t fine, bool hasFine, int32_t panRange, int32_t &newCoarse, int32_t &newFine)
{
    // With a range of 360 degrees or less there is no full turn to give or take.
    if (panRange <= 360)
        return false;
    // On a 540 degree head one turn is 43690. Pan 200/0 is 51200, past 360 degrees, and becomes
    // 7510, that is 29/86; flipping again adds 43690 and returns to 51200. Positions between 180
    // and 360 degrees have no partner in range and give false.
    const int64_t v = int64_t(std::clamp(coarse, 0, 255)) * 256 + (hasFine ? std::clamp(fine, 0, 255) : 0);
    const int64_t full = 65535;
    // One turn in 16-bit units; exact for the usual 540 and 720 degrees.
    const int64_t turn = nearest(360.0 * double(full) / double(panRange));
    int64_t n = 0;
    // The ends are taken in: exactly 360 degrees goes to 0 and exactly range - 360 up to
    // the range, so that every flipped position flips back.
    if (v * panRange >= 360 * full)
        n = v - turn; // 360 degrees or more: one turn lower
    else if (v * panRange <= int64_t(panRange - 360) * full)
        n = v + turn; // range - 360 or less: one turn higher
    else
        return false;
    n = std::clamp<int64_t>(n, 0, full);
    if (hasFine) {
        newCoarse = static_cast<int32_t>(n >> 8);
        newFine = static_cast<int32_t>(n & 0xFF);
    } else {
        // Without a fine byte the result is rounded to a coarse step: 200 goes to 29.3, written as
        // 29, and 29 flips back to 200.
        newCoarse = std::clamp(nearest(double(n) / 256.0), 0, 255);
        newFine = 0;
    }
    return true;
}

void flipPan360(DeskState &d)
{
    try {
        const int32_t count = fixtures(d);
        for (int32_t f = 1; f <= count; ++f) {
            if (!deskSelection().isSelected(f))
                continue;
            const ClsFixture *p = profileOf(d, f);
            const int32_t pan = d.fixturePanChannel[f];
            // The pan range comes from the profile, so a fixture without one is left alone. The
            // new levels go straight into the desk; owner and playback step are not touched.
            if (!p || !inDesk(d, pan))
                continue;
            const int32_t fine = d.fixturePanFineChannel[f];
            const bool hasFine = inDesk(d, fine);
            int32_t coarse = 0;
            int32_t newFine = 0;
            if (!flippedPan(d.dmxLevels[pan], hasFine ? d.dmxLevels[fine] : 0, hasFine, p->panRange(), coarse,
                    newFine))
                continue;
            d.dmxLevels[pan] = coarse;
            if (hasFine)
                d.dmxLevels[fine] = newFine;
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in Flip Fixture:") + describeError(e));
    }
}

// ---- release, lamp and init ----

void releaseSelectedChannels(DeskState &d, MotionDesk &m)
{
    const int32_t count = fixtures(d);
    for (int32_t f = 1; f <= count; ++f) {
        if (!deskSelection().isSelected(f))
            continue;
        const auto [first, last] = channelsOf(d, f);
        for (int32_t c = first; c <= last; ++c) {
            if (d.spotlightChannel[c])
                continue;
            const QString &a = std::as_const(d).channelAttribute[c];
            // Pan and tilt rest at the middle; a channel with any other attribute goes to 0.
            // Spotlight channels keep level, hold and owner through both passes.
            d.dmxLevels[c] = a == u"pan" || a == u"tilt" ? 128 : 0;
            d.loneChannel[c] = false;
        }
    }
    // The mixers are refreshed between the two passes, so they meet the released levels while the
    // owners are still entered. Clearing the owners in the first loop would change what these
    // calls find.
    m.updatePlaybacksColorMixers(d.currentPlayback);
    m.updateColorMixerChannels();
    for (int32_t f = 1; f <= count; ++f) {
        if (!deskSelection().isSelected(f))
            continue;
        const auto [first, last] = channelsOf(d, f);
        for (int32_t c = first; c <= last; ++c) {
            if (!d.spotlightChannel[c])
                d.channelOwnerPlayback[c] = 0;
        }
    }
}

namespace {

// A hand write that the current playback takes: live level, owner and current step.
void writeForCurrent(DeskState &d, MotionDesk &m, int32_t channel, int32_t level)
{
    d.dmxLevels[channel] = level;
    d.channelOwnerPlayback[channel] = static_cast<int16_t>(d.currentPlayback);
    m.adjustPlayBackValuesInRealTime(d.currentPlayback, channel, level);
}

// Every channel of fixture f's profile p with a value range whose lower-case name matches
// takes the range's lowest value, where the channel is free or the current playback's and
// the priority check allows. Only the first 36 ranges of a channel are looked at; the scan
// goes on after a match, so the last matching range wins.
template<class Matches>
void setNamedRanges(DeskState &d, MotionDesk &m, int32_t f, const ClsFixture &p, Matches matches)
{
    constexpr int kNamedRanges = 36;
    const int32_t start = d.fixtureStartChannel[f];
    // The ranges of channel c stand one slot up in the range tables.
    const int channels = std::min<int>(p.ChannelsUsed, ClsFixture::kNameSlots - 1);
    for (int c = 1; c <= channels; ++c) {
        const int32_t ch = start + c - 1;
        if (!inDesk(d, ch))
            continue;
        for (int k = 1; k <= kNamedRanges; ++k) {
            const QString range = p.properties(k, c + 1);
            if (range.isEmpty())
                continue;
            // Read anew for each range: an earlier match has made the current playback the owner,
            // which passes the test. The claim comes last, so it is asked only for a range that
            // matches.
            const int16_t owner = d.channelOwnerPlayback[ch];
            if (owner != 0 && owner != d.currentPlayback)
                continue;
            if (!matches(range.toLower()))
                continue;
            if (!channelClaims().claim(d, ch))
                continue;
            writeForCurrent(d, m, ch, p.from(k, c + 1));
        }
    }
}

} // namespace

void setLampProperty(DeskState &d, MotionDesk &m, const QString &name)
{
    const int32_t count = fixtures(d);
    for (int32_t f = 1; f <= count; ++f) {
        if (!deskSelection().isSelected(f))
            continue;
        // Range names arrive in lower case, so name has to be lower case as well or nothing
        // matches.
        if (const ClsFixture *p = profileOf(d, f))
            setNamedRanges(d, m, f, *p, [&name](const QString &range) { return range == name; });
    }
}

void lampOffClick(DeskState &d, MotionDesk &m)
{
    if (dialogs().messageBox(kLampOffQuestion, MsgButtons::YesNo) == DialogAnswer::Yes)
        setLampProperty(d, m, kLampOff);
}

// Works per fixture in a fixed order: shutter, dimmer, pan and tilt, then the profile's init and
// allon ranges. The ranges come last and so win over a level written before on the same channel.
void turnOnLights(DeskState &d, MotionDesk &m, bool forceCenter)
{
    const auto write = [&](int32_t channel, int32_t level) { writeForCurrent(d, m, channel, level); };
    const auto allowed
        = [&](int32_t channel) { return inDesk(d, channel) && channelClaims().claim(d, channel); };
    try {
        const int32_t count = fixtures(d);
        for (int32_t f = 1; f <= count; ++f) {
            if (!deskSelection().isSelected(f))
                continue;
            const ClsFixture *p = profileOf(d, f);
            // Without a profile the lookup gives a large negative number, which shutter and dimmer
            // both turn into 255.
            const auto valueOf = [p](const char *range, const char *channel) {
                return p ? layout::valueForPropertyName(
                           *p, QString::fromLatin1(range), QString::fromLatin1(channel))
                         : -9999999;
            };
            const int32_t shutter = d.fixtureShutterChannel[f];
            if (shutter > 0 && allowed(shutter)) {
                int32_t v = valueOf("Open Shutter", "Shutter");
                if (v < 1)
                    v = valueOf("Open", "Shutter");
                write(shutter, v < 1 ? 255 : v);
            }
            const int32_t dimmer = d.fixtureDimmerChannel[f];
            if (dimmer > 0 && allowed(dimmer)) {
                int32_t v = valueOf("full on", "dimmer");
                if (v == 0) {
                    v = valueOf("100%", "dimmer");
                    if (v == 0)
                        v = valueOf("100", "dimmer");
                }
                write(dimmer, v > 0 ? v : 255);
            }
            const int32_t pan = d.fixturePanChannel[f];
            const int32_t tilt = d.fixtureTiltChannel[f];
            // Pan and tilt are centred as a pair: without forceCenter, one owned channel of the
            // two leaves both alone. With it, ownership is ignored and the centre also goes to the
            // current playback's step.
            if (inDesk(d, pan) && inDesk(d, tilt)
                && (forceCenter || (d.channelOwnerPlayback[pan] == 0 && d.channelOwnerPlayback[tilt] == 0))) {
                d.dmxLevels[pan] = 128;
                d.dmxLevels[tilt] = 128;
                if (forceCenter) {
                    m.adjustPlayBackValuesInRealTime(d.currentPlayback, pan, 128);
                    m.adjustPlayBackValuesInRealTime(d.currentPlayback, tilt, 128);
                }
                d.channelOwnerPlayback[pan] = static_cast<int16_t>(d.currentPlayback);
                d.channelOwnerPlayback[tilt] = static_cast<int16_t>(d.currentPlayback);
            }
            if (p)
                setNamedRanges(
                    d, m, f, *p, [](const QString &range) { return range == u"init" || range == u"allon"; });
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in turnOnLights: ") + describeError(e));
    }
}

void initClick(DeskState &d, MotionDesk &m)
{
    // setPlaybackAlias takes the number by reference, and what it leaves there becomes the current
    // playback. That has to happen before turnOnLights, which enters the current playback as
    // owner.
    int32_t playback = d.currentPlayback;
    m.setPlaybackAlias(QStringLiteral("Init"), playback, QStringLiteral("Init"));
    d.currentPlayback = playback;
    turnOnLights(d, m, false);
}

void releaseToInit(DeskState &d, MotionDesk &m)
{
    // Releasing first clears the owners, so the init ranges pass the owner test in setNamedRanges
    // even on channels another playback held. Spotlight channels are the exception, since they
    // keep their owner.
    releaseSelectedChannels(d, m);
    turnOnLights(d, m, true);
}

} // namespace quill::palettemotion
