// The live level mirror of the fixture layout: every 65 ms the icons follow the live
// output. Cheap by construction: a channel whose level equals the level drawn last time
// costs one comparison, the snapshot is one block copy, and nothing is allocated unless
// something changed. What a changed channel's name and ranges mean was worked out from
// their texts beforehand (MirrorProfiles): a tick compares levels with range bounds.
#include "core/DeskState.h"
#include "layout/fixture.h"
#include "platform/DialogService.h"

#include <QMetaObject>

#include <algorithm>
#include <optional>

namespace quill {

namespace {

const QString kMirrorFailureText = QStringLiteral(
    "Error in Fixture Timer, We are trying to resolve the issue press retry to continue or cancel: ");

// One tick over the patch. A failure of one fixture ends that fixture's work only: the
// rest of the rig is still drawn, the snapshot is still taken and the drag still counts
// the tick.
class MirrorPass {
public:
    MirrorPass(DeskState &d, fixture &window, QString &failure)
        : d_(d)
        , window_(window)
        , failure_(failure)
    {
        channels_ = std::min({d.channelCount, d.dmxLevels.upper(), d.layoutDrawnLevels.upper()});
        levels_ = d.dmxLevels.data();
        drawn_ = d.layoutDrawnLevels.data();
        colourTexts_ = std::min(channels_, d.channelColorText.upper());
    }

    void run()
    {
        const int32_t fixtures = std::min<int32_t>(
            {d_.fixtureCount, d_.fixtureProfileSlot.upper(), d_.fixtureStartChannel.upper(),
                d_.fixtureMatrixFlag.upper(), d_.fixtureLayer.upper(), d_.fixtureMatrixX.upper(),
                d_.fixtureMatrixY.upper(), d_.fixtureShutterChannel.upper(), d_.colorMixChannel.upper()});
        if (static_cast<int32_t>(window_.shutterShown.size()) <= fixtures)
            window_.shutterShown.resize(static_cast<size_t>(fixtures) + 1, false);
        for (int32_t i = 1; i <= fixtures; ++i)
            fixtureTick(i);
    }

    // After the last fixture: what was drawn is what the output holds now.
    void snapshot()
    {
        if (channels_ > 0)
            std::copy_n(levels_ + 1, channels_, drawn_ + 1);
    }

private:
    // A failure before the first named value range of the tick is reported and ends the
    // fixture's work (true); from that range on, failures of the tick are left out
    // silently and the work goes on with the next step (false): a range name that is no
    // colour number is how a profile says "no colour here".
    bool failed(const QString &description)
    {
        if (rangesSeen_)
            return false;
        if (failure_.isEmpty())
            failure_ = description;
        return true;
    }
    bool outOfRange(const char *what, int32_t index)
    {
        if (rangesSeen_)
            return false;
        return failed(QStringLiteral("Subscript out of range (%1 %2)").arg(QLatin1String(what)).arg(index));
    }

    // The colour text of the fixture's role channel at position (1-based, as the profile
    // counts it): it lies at the channel's own number, start + position - 1. Nothing when
    // the profile has no such channel, no colour was written yet or the text is no colour;
    // ends is set when that failure ends the fixture's work.
    std::optional<uint32_t> roleColour(int32_t start, int32_t position, bool &ends)
    {
        ends = false;
        if (position < 1)
            return std::nullopt;
        const int32_t c = start + position - 1;
        if (c > colourTexts_) {
            ends = outOfRange("colour channel", c);
            return std::nullopt;
        }
        const QString &text = d_.channelColorText.data()[c];
        // Channels added to the tables carry no colour text until a playback mixes one.
        if (text.isEmpty())
            return std::nullopt;
        const std::optional<uint32_t> colour = layout::MirrorProfiles::colourNumber(text);
        if (!colour)
            ends
                = failed(QStringLiteral("Type mismatch (colour text \"%1\" of channel %2)").arg(text).arg(c));
        return colour;
    }

    void fixtureTick(int32_t i)
    {
        const int32_t slot = d_.fixtureProfileSlot.data()[i];
        const int32_t start = d_.fixtureStartChannel.data()[i];
        // A fixture not (or no longer) patched: nothing to show for it.
        if (slot == 0 || start == 0)
            return;
        if (slot < 0 || slot > d_.profileSlotCount()) {
            outOfRange("profile slot", slot);
            return;
        }
        if (start < 0 || start > channels_) {
            outOfRange("channel", start);
            return;
        }
        const ClsFixture &profile = d_.profile(slot);

        if (d_.fixtureMatrixFlag.data()[i] == u"YesMatrix") {
            // Cells are painted every tick, changed or not, but only those of the shown matrix.
            if (d_.fixtureLayer.data()[i] == window_.currentFixtureLayer) {
                bool ends = false;
                const std::optional<uint32_t> colour = roleColour(start, profile.redChannel(), ends);
                if (colour)
                    window_.drawMatrixCell(
                        d_.fixtureMatrixX.data()[i] - 1, d_.fixtureMatrixY.data()[i] - 1, *colour);
            }
            return;
        }

        FixtureIcon *icon = i < window_.iconCount() ? &window_.Flable[static_cast<size_t>(i)] : nullptr;
        if (!icon)
            return;

        if (d_.colorMixChannel.data()[i]) {
            // The mixed colour is refreshed every tick; the icon repaints only on a change.
            bool ends = false;
            std::optional<uint32_t> colour;
            if (profile.rgbFixture())
                colour = roleColour(start, profile.redChannel(), ends);
            else if (profile.cmyFixture())
                colour = roleColour(start, profile.cyanChannel(), ends);
            if (ends)
                return;
            if (colour)
                icon->changeColor(*colour);
        }

        const int32_t used = profile.ChannelsUsed;
        for (int32_t k = 0; k < used; ++k) {
            const int32_t c = start + k;
            if (c > channels_) {
                outOfRange("channel", c);
                return; // and so are the fixture's further channels
            }
            const int32_t level = levels_[c];
            if (level == drawn_[c])
                continue;
            if (!channelChanged(i, *icon, slot, profile, k, level))
                return;
        }
    }

    // One channel of fixture i whose level moved. False when the fixture's work ends.
    bool channelChanged(
        int32_t i, FixtureIcon &icon, int32_t slot, const ClsFixture &profile, int32_t k, int32_t level)
    {
        const int32_t s = d_.fixtureShutterChannel.data()[i];
        if (s > channels_) {
            if (outOfRange("shutter channel", s))
                return false;
        } else if (s > 0) {
            const bool open = levels_[s] > 0;
            window_.shutterShown[static_cast<size_t>(i)] = open;
            icon.setShutterState(open);
        } else {
            window_.shutterShown[static_cast<size_t>(i)] = true;
            icon.setShutterState(true);
        }

        if (k + 1 > ClsFixture::kNameSlots) {
            outOfRange("channel name", k + 1);
            return false; // and so are the fixture's further channels
        }
        const layout::MirrorProfiles::Channel &channel = window_.mirrorProfiles.channel(slot, profile, k);
        if (channel.dimmer)
            icon.changeDimmerValue(level);
        if (!channel.hasRanges)
            return true;
        if (channel.role == layout::MirrorProfiles::Role::Other) {
            // A named first range ends the reported part of the tick, as for every other
            // channel.
            if (channel.firstRangeNamed)
                rangesSeen_ = true;
            return true;
        }

        for (const layout::MirrorProfiles::Range &range : channel.ranges) {
            rangesSeen_ = true;
            if (level < range.from || level > range.too)
                continue;
            if (channel.role == layout::MirrorProfiles::Role::Colour) {
                // The first matching range wins.
                if (s > 0 && !window_.shutterShown[static_cast<size_t>(i)])
                    icon.setShutterState(false);
                else if (s >= 0 && range.colour)
                    icon.changeColor(*range.colour);
                break;
            }
            // Gobo: the walk goes on, so of overlapping ranges the last one wins.
            if (s < 0)
                continue;
            // A file that is there but is no picture is left out.
            icon.changeGobo(range.goboPath);
            if (s == 0 && range.goboFileColour)
                icon.changeColor(*range.goboFileColour);
        }
        return true;
    }

    DeskState &d_;
    fixture &window_;
    QString &failure_;
    int32_t channels_ = 0;
    int32_t colourTexts_ = 0;
    const int32_t *levels_ = nullptr;
    int32_t *drawn_ = nullptr;
    bool rangesSeen_ = false;
};

} // namespace

void fixture::Simulation_timer_Timer()
{
    mirrorReport_.failure.clear();
    mirrorProfiles.beginPass();
    {
        // What the tick changes is drawn in one paint event after it.
        const PaintBatch batch(*this);
        MirrorPass pass(desk(), *this, mirrorReport_.failure);
        pass.run();
        pass.snapshot();
    }
    if (mouseHeld)
        ++holdTicks;

    const bool failed = !mirrorReport_.failure.isEmpty();
    if (failed && !mirrorReport_.failedLastTick && !mirrorReport_.posted) {
        // A box from inside the tick would stack one per tick under a failure that stays.
        mirrorReport_.posted = true;
        mirrorReport_.shown = kMirrorFailureText + mirrorReport_.failure;
        QMetaObject::invokeMethod(this, &fixture::showMirrorFailure, Qt::QueuedConnection);
    }
    mirrorReport_.failedLastTick = failed;
}

void fixture::showMirrorFailure()
{
    // The mirror keeps running while the box is open; what it meets meanwhile is not boxed.
    const DialogAnswer answer = dialogs().messageBox(mirrorReport_.shown, MsgButtons::RetryCancel);
    mirrorReport_.posted = false;
    // Cancel freezes the icons until the layout switches the mirror on again.
    if (answer == DialogAnswer::Cancel)
        Simulation_timer.stop();
}

} // namespace quill
