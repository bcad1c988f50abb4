/*
 * Builds and drops the cached plans the level mirror reads for each fixture. beginPass drops them
 * all when the table sizes, the number of profile slots or the program folder changed, and fixture
 * calls make where a plan is absent or out of date. make records the inputs that current compares,
 * sorts the fixture into a kind and, for an icon, has its profile's channels worked out. beginPass
 * must run first, because make measures against the limits it sets.
 */
#include "layout/model/MirrorPlan.h"

#include <algorithm>
#include <utility>

namespace quill::layout {

void MirrorPlan::beginPass(DeskState &d)
{
    profiles_.beginPass();
    // The shortest table sets the limit, so channels 1..channels_ lie inside both level tables.
    const int32_t channels = std::min({d.channelCount, d.dmxLevels.upper(), d.layoutDrawnLevels.upper()});
    const int32_t colourTexts = std::min(channels, d.channelColorText.upper());
    const size_t slotCount = d.fixtureProfiles.size();
    if (channels != channels_ || colourTexts != colourTexts_ || slotCount != profileSlots_
        || profiles_.generation() != profilesGeneration_) {
        channels_ = channels;
        colourTexts_ = colourTexts;
        profileSlots_ = slotCount;
        profilesGeneration_ = profiles_.generation();
        fixtures_.clear();
    }
}

void MirrorPlan::make(DeskState &d, int32_t i, Fixture &f)
{
    ++plansMade_;
    f = Fixture {};
    f.planned = true;
    f.slot = d.fixtureProfileSlot.data()[i];
    f.start = d.fixtureStartChannel.data()[i];
    f.shutterChannel = d.fixtureShutterChannel.data()[i];
    f.colourMixer = d.colorMixChannel.data()[i];
    f.matrix = isMatrixFlag(std::as_const(d).fixtureMatrixFlag[i]);
    // The kind stays Unpatched, for which current compares no profile.
    if (f.slot == 0 || f.start == 0)
        return;
    if (f.slot < 0 || f.slot > d.profileSlotCount()) {
        f.kind = Kind::BadSlot;
        return;
    }
    ClsFixture &profile = d.profile(f.slot);
    // Recorded before the start channel is tested: current compares the profile of a BadStart plan
    // too, and a null here would have that plan made again on each call.
    f.profile = &profile;
    f.revision = profile.revision();
    f.channelsUsed = profile.ChannelsUsed;
    if (f.start < 0 || f.start > channels_) {
        f.kind = Kind::BadStart;
        return;
    }

    // The colour text of a matrix cell and of a colour mixer's icon: the entry of the role
    // channel (RGB red, CMY cyan), which lies at the channel's own number.
    int32_t position = 0;
    if (f.matrix)
        position = profile.redChannel();
    else if (f.colourMixer)
        position = profile.rgbFixture() ? profile.redChannel()
                                        : (profile.cmyFixture() ? profile.cyanChannel() : 0);
    // Start 101 with red at position 2 gives colour text 102; position 0 leaves colourText at 0,
    // meaning none.
    if (position >= 1) {
        f.colourText = f.start + position - 1;
        f.colourPast = f.colourText > colourTexts_;
    }
    if (f.matrix) {
        f.kind = Kind::Matrix;
        return;
    }

    f.kind = Kind::Icon;
    const int32_t used = std::max<int32_t>(f.channelsUsed, 0);
    // With 512 channels, start 510 and 6 channels used, inside is 3 and runsPast is true.
    f.inside = std::clamp<int32_t>(channels_ - f.start + 1, 0, used);
    f.runsPast = f.inside < used;
    // channel() looks entries up through profiles_.known, so they are worked out whenever an
    // icon's plan is made.
    profiles_.workOutSlot(f.slot, profile, std::min<int32_t>(f.inside, ClsFixture::kNameSlots));
}

void MirrorPlan::prepare(DeskState &d)
{
    beginPass(d);
    for (int slot = 1; slot <= d.profileSlotCount(); ++slot) {
        const ClsFixture &profile = d.profile(slot);
        profiles_.workOutSlot(slot, profile, std::min<int>(profile.ChannelsUsed, ClsFixture::kNameSlots));
    }
    // fixture reads these tables by raw index, so the shortest of them bounds the loop.
    const int32_t fixtures
        = std::min<int32_t>({d.fixtureCount, d.fixtureProfileSlot.upper(), d.fixtureStartChannel.upper(),
            d.fixtureMatrixFlag.upper(), d.fixtureShutterChannel.upper(), d.colorMixChannel.upper()});
    sizeFor(fixtures);
    for (int32_t i = 1; i <= fixtures; ++i)
        fixture(d, i);
}

} // namespace quill::layout
