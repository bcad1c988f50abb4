/*
 * Follows the desk's channel levels and sends the visualiser what differs from the last send. The
 * constructor resolves channels, wheel ranges and pixels once into flat lists, so that a tick need
 * not read the fixture profiles. tick then goes through each fixture's movement, colour mix,
 * wheels and gobo rotation, and after them the pixels and the turning camera. levels_ holds the
 * levels in use and lastSentLevels_ what was last handled; the setters for fog and beam quality
 * force a resend by altering the latter.
 */
#include "visualiser/model/LivePushEngine.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "platform/model/Visualiser.h"

#include <algorithm>

namespace quill {
namespace {

// Spaces around the name are ignored but case counts: " red " matches and "Red" does not. The
// pixel channels below are compared in lower case instead.
bool isMixerChannelName(const QString &name)
{
    static const std::array<QString, 6> kNames {QStringLiteral("red"), QStringLiteral("green"),
        QStringLiteral("blue"), QStringLiteral("cyan"), QStringLiteral("magenta"), QStringLiteral("yellow")};
    const QString n = name.trimmed();
    return std::find(kNames.begin(), kNames.end(), n) != kNames.end();
}

} // namespace

// The lists have one entry more than there are channels, since channels count from 1 and 0 stands
// for no channel. With lastSentLevels_ at 0, a channel that is at 0 on the first tick is not sent.
LivePushEngine::LivePushEngine(DeskState &desk, const SceneBuild &built, OutputClock &clock)
    : lastSentLevels_(static_cast<size_t>(desk.channelCount) + 1, 0)
    , lastSentColours_(static_cast<size_t>(desk.channelCount) + 1, 255)
    , levels_(static_cast<size_t>(desk.channelCount) + 1, 0)
    , desk_(desk)
    , copyOnTick_(clock, OutputClock::Stage::FollowOutput, *this, &LivePushEngine::copyOutputLevels)
{
    const int32_t channels = desk.channelCount;
    // A channel outside 1 to channels becomes 0. Later code tests for 0 and then indexes the level
    // lists without another range check.
    const auto channel = [channels](int32_t c) { return c >= 1 && c <= channels ? c : 0; };
    // Appends exactly kRanges entries, even for a fixture without this wheel, and returns the
    // index of the first. pushWheels relies on that when it reads first + n.
    const auto wheel = [&](const ClsFixture &p, int32_t within, bool colour) {
        const auto first = static_cast<uint32_t>(ranges_.size());
        for (int r = 1; r <= ClsFixture::kRanges; ++r) {
            Range range;
            if (within >= 1 && within + 1 <= ClsFixture::kNameSlots) {
                const QString name = p.properties(r, within + 1);
                // The slot is one past the channel's place in the fixture: a wheel on its channel
                // 3 is read from slot 4.
                range.from = p.from(r, within + 1);
                range.too = p.too(r, within + 1);
                range.blank = name.trimmed().isEmpty();
                if (colour) {
                    bool ok = false;
                    // A colour range's name is its packed colour written as a number; any other
                    // text leaves hasColour false.
                    range.colour = name.trimmed().toInt(&ok);
                    range.hasColour = ok;
                } else if (!range.blank) {
                    // indexOf gives -1 for a texture not in the list, so the number becomes 0,
                    // which pushWheels passes over.
                    range.texture
                        = static_cast<int32_t>(built.textures.indexOf(scene::goboTexture(name))) + 1;
                }
            }
            ranges_.push_back(range);
        }
        return first;
    };
    for (const int16_t i : built.added) {
        const ClsFixture &p = desk.profile(desk.fixtureProfileSlot[i]);
        const int32_t s = desk.fixtureStartChannel[i];
        Fixture f;
        f.id = i;
        // Pan and tilt count only as a pair; with one of them missing neither is followed.
        if (desk.fixturePanChannel[i] > 0 && desk.fixtureTiltChannel[i] > 0) {
            f.pan = channel(desk.fixturePanChannel[i]);
            f.tilt = channel(desk.fixtureTiltChannel[i]);
        }
        f.dimmer = channel(desk.fixtureDimmerChannel[i]);
        f.shutter = channel(desk.fixtureShutterChannel[i]);
        f.goboRot = channel(desk.fixtureGoboRotChannel[i]);
        const int32_t c = p.role(ClsFixture::Role::colorChannel);
        const int32_t g = p.role(ClsFixture::Role::goboChannel);
        if (c >= 1)
            f.colourWheel = channel(s + c - 1);
        if (g >= 1)
            f.goboWheel = channel(s + g - 1);
        f.colourRanges = wheel(p, c, true);
        f.goboRanges = wheel(p, g, false);
        if (desk.colorMixChannel[i]) {
            for (int k = 1; k <= std::min<int>(p.ChannelsUsed, ClsFixture::kNameSlots) && f.mixCount < 6; ++k)
                if (isMixerChannelName(p.Channel_prop(k)) && channel(s + k - 1))
                    f.mixChannels[static_cast<size_t>(f.mixCount++)] = s + k - 1;
        }
        fixtures_.push_back(f);
    }
    for (const int16_t i : built.pixels) {
        // A slot outside the desk's profiles is skipped before it is used to look one up.
        const int slot = desk.fixtureProfileSlot[i];
        if (slot <= 0 || slot > desk.profileSlotCount())
            continue;
        const ClsFixture &p = desk.profile(slot);
        const int32_t s = desk.fixtureStartChannel[i];
        Pixel px;
        px.id = i;
        for (int k = 1; k <= std::min<int>(p.ChannelsUsed, ClsFixture::kNameSlots); ++k) {
            const QString name = p.Channel_prop(k).trimmed().toLower();
            int32_t *part = name == QStringLiteral("red") ? &px.red
                : name == QStringLiteral("green")         ? &px.green
                : name == QStringLiteral("blue")          ? &px.blue
                                                          : nullptr;
            // The first channel of each colour wins; a second "red" is ignored.
            if (part && !*part)
                *part = channel(s + k - 1);
        }
        px.dimmer = channel(desk.fixtureDimmerChannel[i]);
        px.shutter = channel(desk.fixtureShutterChannel[i]);
        if (px.shutter)
            px.opening = scene::shutterOpening(p, px.shutter - s + 1);
        pixels_.push_back(px);
    }
    // Fills levels_ at once, so that a tick before the first clock copy does not work from zeros.
    copyLevels(desk);
}

// Works out each pixel's colour in full every tick and compares the result with the colour last
// sent, not the single levels, because dimmer, shutter and colour channels all feed into it.
void LivePushEngine::pushPixels(Visualiser &v, TickResult &r)
{
    for (Pixel &px : pixels_) {
        int32_t light = px.dimmer ? level(px.dimmer) : 255;
        if (px.shutter)
            light = light * px.opening[static_cast<size_t>(std::clamp(level(px.shutter), 0, 255))] / 255;
        const auto part = [&](int32_t c) { return c ? std::clamp(level(c), 0, 255) * light / 255 : 0; };
        // Red is the lowest byte. With the dimmer at 128 and no shutter, red 255 gives 128 and
        // green 128 gives 64 (16384 / 255, cut off), so the colour is 128 + 256 * 64 = 16512.
        const int32_t colour = part(px.red) + 256 * part(px.green) + 65536 * part(px.blue);
        if (colour == px.sent)
            continue;
        v.setPixelColour(px.id, colour);
        px.sent = colour;
        ++r.sent;
    }
}

bool LivePushEngine::changed(int32_t channel) const
{
    return level(channel) != lastSentLevels_[static_cast<size_t>(channel)];
}

void LivePushEngine::pushMovement(const DeskState &desk, Visualiser &v, const Fixture &f, TickResult &r)
{
    const auto send = [&](int32_t c, void (Visualiser::*op)(int16_t, int32_t)) {
        if (!changed(c))
            return;
        // Levels 0 to 255 are spread over 0 to 65025. Level 200 sends 51000, or 55 * 255 = 14025
        // when the channel is inverted.
        const int32_t value = level(c);
        (v.*op)(f.id, desk.channelInvert[c] ? std::abs(value - 255) * 255 : value * 255);
        lastSentLevels_[static_cast<size_t>(c)] = value;
        ++r.sent;
    };
    if (f.pan && f.tilt) {
        send(f.pan, &Visualiser::setPan);
        send(f.tilt, &Visualiser::setTilt);
    }
    if (f.dimmer) {
        if (changed(f.dimmer)) {
            // The fog density scales the intensity: at 0.5 a level of 200 sends 100.
            v.setIntensity(f.id, basic::cint(fogDensity_ * level(f.dimmer)));
            lastSentLevels_[static_cast<size_t>(f.dimmer)] = level(f.dimmer);
            ++r.sent;
        }
    } else if (!fullIntensitySent_) {
        // fullIntensitySent_ is not set here but at the end of tick, as setting it now would leave
        // out the fixtures still to come.
        v.setIntensity(f.id, basic::cint(fogDensity_ * 255));
        ++r.sent;
    }
    if (f.shutter && changed(f.shutter)) {
        v.setShutter(f.id, static_cast<int16_t>(level(f.shutter)));
        lastSentLevels_[static_cast<size_t>(f.shutter)] = level(f.shutter);
        ++r.sent;
    }
}

// Sends at most one colour per fixture and tick: the first mix channel whose colour differs from
// its last sent one. The other channels keep their own entries and are reached on later ticks.
void LivePushEngine::pushColourMix(const DeskState &desk, Visualiser &v, const Fixture &f, TickResult &r)
{
    for (int k = 0; k < f.mixCount; ++k) {
        const auto c = static_cast<size_t>(f.mixChannels[static_cast<size_t>(k)]);
        const int32_t colour = desk.channelColorText[static_cast<int>(c)].toInt();
        if (colour == lastSentColours_[c])
            continue;
        v.setFixtureColour(f.id, colour);
        lastSentColours_[c] = colour;
        ++r.sent;
        return;
    }
}

// Walks both wheels through their ranges side by side, since a blank range on the colour wheel
// also bears on where the gobo search stops.
void LivePushEngine::pushWheels(Visualiser &v, const Fixture &f, TickResult &r)
{
    // Each wheel is looked at until a range answers for its level: a send records the
    // level, so later ranges of the same tick see it as handled.
    bool colourPending = f.colourWheel && changed(f.colourWheel);
    bool goboPending = f.goboWheel && showGobos_ && changed(f.goboWheel);
    const int32_t colourLevel = colourPending ? level(f.colourWheel) : 0;
    const int32_t goboLevel = goboPending ? level(f.goboWheel) : 0;
    bool colourEnded = false;
    for (uint32_t n = 0; n < static_cast<uint32_t>(ClsFixture::kRanges) && (colourPending || goboPending);
         ++n) {
        // A failing wheel statement is passed over and the next one runs.
        try {
            if (colourPending) {
                const Range &range = ranges_[f.colourRanges + n];
                if (range.blank) {
                    colourEnded = true;
                    colourPending = false;
                } else if (colourLevel < range.from) {
                    v.setFixtureColour(f.id, kGrey);
                    ++r.sent;
                    colourPending = false;
                } else if (colourLevel <= range.too) {
                    // A name that is no number sends nothing, yet the level is handled.
                    if (range.hasColour) {
                        v.setFixtureColour(f.id, range.colour);
                        ++r.sent;
                    }
                    // Cleared only after the send, so a send that throws leaves the wheel pending
                    // for the next range.
                    colourPending = false;
                }
                if (!colourPending && !colourEnded)
                    lastSentLevels_[static_cast<size_t>(f.colourWheel)] = colourLevel;
            }
        } catch (const DeskError &) {
        }
        try {
            if (goboPending) {
                const Range &range = ranges_[f.goboRanges + n];
                if (range.blank) {
                    // A blank gobo range ends the search only if the colour wheel has met a blank
                    // one this tick; otherwise the next range is tried.
                    if (colourEnded)
                        return;
                } else if (range.from <= goboLevel && goboLevel <= range.too && range.texture > 0) {
                    v.setGobo(f.id, range.texture);
                    lastSentLevels_[static_cast<size_t>(f.goboWheel)] = goboLevel;
                    ++r.sent;
                    goboPending = false;
                }
            }
        } catch (const DeskError &) {
        }
    }
}

void LivePushEngine::copyLevels(const DeskState &desk)
{
    // Held to the smaller of the desk's present count and the size fixed at construction, so a
    // count that changes later cannot run past levels_. A negative count copies nothing.
    const auto n = std::min<size_t>(static_cast<size_t>(std::max(desk.channelCount, 0)), levels_.size() - 1);
    std::copy(desk.dmxLevels.data() + 1, desk.dmxLevels.data() + 1 + n, levels_.begin() + 1);
}

// Sends one round of changes. The order matters at the end: the sent levels are brought level with
// the present ones only after fixtures and pixels have compared against them.
LivePushEngine::TickResult LivePushEngine::tick(DeskState &desk, Visualiser &v)
{
    TickResult r;
    for (const Fixture &f : fixtures_) {
        pushMovement(desk, v, f, r);
        try {
            pushColourMix(desk, v, f, r);
        } catch (const DeskError &e) {
            r.failed = true;
            r.message = QStringLiteral("Error in 3D visualizer:") + e.description()
                + QStringLiteral(" ,try Restarting Application to resolve");
            // Leaves before the closing copy, so levels not yet sent still differ and are taken up
            // by the next tick.
            return r;
        }
        pushWheels(v, f, r);
        if (f.goboRot) {
            const int32_t value = level(f.goboRot);
            // Level 0 leaves the gobo standing at the angle it has reached.
            if (value > 0) {
                const float before = desk.fixtureGoboAngle[f.id];
                // Level 100 turns the gobo 5 degrees a tick. An angle may pass 360 once, as 358
                // goes to 363, and the tick after starts again from 0.
                const float angle = before < 360 ? before + static_cast<float>(value * 0.05) : 0;
                desk.fixtureGoboAngle[f.id] = angle;
                v.setGoboRotation(f.id, angle);
                ++r.sent;
            }
        }
    }
    pushPixels(v, r);
    // Fixtures without a dimmer need their full intensity once after the load and once
    // after each change of the fog density.
    fullIntensitySent_ = true;
    if (autoRotateOn_) {
        // One degree a tick: 360 goes on to 361, and from there back to 1.
        autoRotateAngle_ = autoRotateAngle_ > 360 ? 1 : autoRotateAngle_ + 1;
        v.prepareCamera();
        v.setCameraX(10);
        v.setCameraY(autoRotateAngle_);
        v.setCameraZ(0);
    }
    // Marks levels that led to no send as handled too, such as a wheel level outside its ranges,
    // so they are not looked at again until they change.
    std::copy(levels_.begin(), levels_.end(), lastSentLevels_.begin());
    return r;
}

void LivePushEngine::setFogDensity(float density)
{
    fogDensity_ = density;
    fullIntensitySent_ = false;
    for (const Fixture &f : fixtures_)
        if (f.dimmer)
            lastSentLevels_[static_cast<size_t>(f.dimmer)] = 0;
}

void LivePushEngine::setBeamQuality(Visualiser &v, int16_t quality)
{
    for (const Fixture &f : fixtures_)
        v.setBeamQuality(f.id, quality);
    showGobos_ = true;
    // kResend has to be a value that no level takes, so that every channel counts as changed on
    // the next tick. The wheels then put their gobos back over the open beam sent below.
    std::fill(lastSentLevels_.begin() + 1, lastSentLevels_.end(), kResend);
    for (const Fixture &f : fixtures_)
        v.setGobo(f.id, Visualiser::kOpenBeam);
}

void LivePushEngine::hideGobos(Visualiser &v)
{
    // Keeps pushWheels from setting gobos again. tick goes on recording the gobo levels meanwhile,
    // which is why setBeamQuality has to force a resend when it shows them again.
    showGobos_ = false;
    for (const Fixture &f : fixtures_)
        v.setGobo(f.id, Visualiser::kNoGobo);
}

void LivePushEngine::setCameraView(Visualiser &v, float ax, float ay, float az)
{
    // Turned off first, as the next tick would otherwise replace the chosen view with the turning
    // one.
    autoRotateOn_ = false;
    v.prepareCamera();
    v.setCameraX(ax);
    v.setCameraY(ay);
    v.setCameraZ(az);
}

} // namespace quill
