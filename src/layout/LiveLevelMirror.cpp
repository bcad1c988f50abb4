// The live level mirror of the fixture layout: every 65 ms the icons follow the live
// output. Cheap by construction: a channel whose level equals the level drawn last time
// costs one comparison, the snapshot is one block copy, and nothing is allocated unless
// something changed. Where each fixture's channels lie and what their names and ranges
// mean was worked out beforehand (MirrorPlan): a tick compares numbers, works out each
// moved fixture's intensity, colour, gobo and shutter, and hands them to the icon once,
// which repaints only what differs from what it shows.
#include "core/DeskState.h"
#include "layout/fixture.h"
#include "platform/model/DialogService.h"

#include <QMetaObject>

#include <algorithm>
#include <optional>
#include <utility>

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
        , plan_(window.mirrorPlan)
        , failure_(failure)
    {
        plan_.beginPass(d);
        channels_ = plan_.channels();
        levels_ = d.dmxLevels.data();
        drawn_ = d.layoutDrawnLevels.data();
    }

    void run()
    {
        const int32_t fixtures = std::min<int32_t>(
            {d_.fixtureCount, d_.fixtureProfileSlot.upper(), d_.fixtureStartChannel.upper(),
                d_.fixtureMatrixFlag.upper(), d_.fixtureLayer.upper(), d_.fixtureMatrixX.upper(),
                d_.fixtureMatrixY.upper(), d_.fixtureShutterChannel.upper(), d_.colorMixChannel.upper()});
        if (static_cast<int32_t>(window_.shutterShown.size()) <= fixtures)
            window_.shutterShown.resize(static_cast<size_t>(fixtures) + 1, false);
        icons_ = std::min<int32_t>(fixtures + 1, window_.iconCount());
        plan_.sizeFor(fixtures);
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
    using Plan = layout::MirrorPlan::Fixture;
    using Channel = layout::MirrorProfiles::Channel;
    using Role = layout::MirrorProfiles::Role;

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

    // The colour text the plan names for a matrix cell or a colour mixer. Nothing when there
    // is none, no colour was written yet or the text is no colour; ends is set when that
    // failure ends the fixture's work.
    std::optional<uint32_t> planColour(const Plan &plan, bool &ends)
    {
        ends = false;
        if (plan.colourText < 1)
            return std::nullopt;
        if (plan.colourPast) {
            ends = outOfRange("colour channel", plan.colourText);
            return std::nullopt;
        }
        const QString &text = std::as_const(d_).channelColorText[plan.colourText];
        // Channels added to the tables carry no colour text until a playback mixes one.
        if (text.isEmpty())
            return std::nullopt;
        const std::optional<uint32_t> colour = layout::MirrorProfiles::colourNumber(text);
        if (!colour)
            ends = failed(QStringLiteral("Type mismatch (colour text \"%1\" of channel %2)")
                              .arg(text)
                              .arg(plan.colourText));
        return colour;
    }

    void fixtureTick(int32_t i)
    {
        const Plan &plan = plan_.fixture(d_, i);
        switch (plan.kind) {
        case layout::MirrorPlan::Kind::Unpatched:
            return;
        case layout::MirrorPlan::Kind::BadSlot:
            outOfRange("profile slot", plan.slot);
            return;
        case layout::MirrorPlan::Kind::BadStart:
            outOfRange("channel", plan.start);
            return;
        case layout::MirrorPlan::Kind::Matrix:
            // Cells are painted every tick, changed or not, but only those of the shown matrix.
            if (std::as_const(d_).fixtureLayer[i] == window_.currentFixtureLayer) {
                bool ends = false;
                if (const std::optional<uint32_t> colour = planColour(plan, ends))
                    window_.drawMatrixCell(
                        d_.fixtureMatrixX.data()[i] - 1, d_.fixtureMatrixY.data()[i] - 1, *colour);
            }
            return;
        case layout::MirrorPlan::Kind::Icon:
            break;
        }
        if (i >= icons_)
            return;
        FixtureIcon &icon = window_.Flable[static_cast<size_t>(i)];

        if (plan.colourMixer) {
            // The mixed colour is refreshed every tick; the icon repaints only on a change.
            bool ends = false;
            const std::optional<uint32_t> colour = planColour(plan, ends);
            if (ends)
                return;
            if (colour)
                icon.changeColor(*colour);
        }

        const int32_t start = plan.start;
        const int32_t *levels = levels_ + start;
        const int32_t *drawn = drawn_ + start;
        Look look;
        for (int32_t k = 0; k < plan.inside; ++k) {
            if (levels[k] == drawn[k])
                continue;
            if (!look.moved) {
                look.moved = true;
                if (!shutterOf(i, plan, look))
                    return;
            }
            if (k >= ClsFixture::kNameSlots) {
                outOfRange("channel name", k + 1);
                show(icon, look);
                return; // and so are the fixture's further channels
            }
            channelMoved(i, look, plan, plan_.channel(plan, k), levels[k]);
        }
        if (look.moved)
            show(icon, look);
        if (plan.runsPast)
            outOfRange("channel", start + plan.inside); // and so are the fixture's further channels
    }

    // What the fixture's moved channels give its icon in this tick. Of several channels that
    // set the same thing the last one wins, as the channels are read in their order.
    struct Look {
        bool moved = false;
        bool shutterKnown = false; // false: a shutter channel past the tables, left out
        bool open = true;
        int32_t dimmer = -1; // the level the percentage shows, -1: none moved
        std::optional<uint32_t> colour;
        const layout::MirrorProfiles::Range *gobo = nullptr;
        bool closedAgain = false; // a colour range met the closed shutter
    };

    // The shutter, the same for every moved channel of the tick. False when its failure
    // ends the fixture's work.
    bool shutterOf(int32_t i, const Plan &plan, Look &look)
    {
        const int32_t s = plan.shutterChannel;
        if (s > channels_)
            return !outOfRange("shutter channel", s);
        look.shutterKnown = true;
        look.open = s > 0 ? levels_[s] > 0 : true;
        window_.shutterShown[static_cast<size_t>(i)] = look.open;
        return true;
    }

    void channelMoved(int32_t i, Look &look, const Plan &plan, const Channel &channel, int32_t level)
    {
        if (channel.dimmer)
            look.dimmer = level;
        if (!channel.hasRanges)
            return;
        if (channel.role == Role::Other) {
            // A named first range ends the reported part of the tick, as for every other
            // channel.
            if (channel.firstRangeNamed)
                rangesSeen_ = true;
            return;
        }
        const int32_t s = plan.shutterChannel;
        for (const layout::MirrorProfiles::Range &range : channel.ranges) {
            rangesSeen_ = true;
            if (level < range.from || level > range.too)
                continue;
            if (channel.role == Role::Colour) {
                // The first matching range wins; with the shutter closed the icon stays
                // closed instead of taking the colour.
                if (s > 0 && !window_.shutterShown[static_cast<size_t>(i)])
                    look.closedAgain = true;
                else if (s >= 0 && range.colour)
                    look.colour = range.colour;
                break;
            }
            // Gobo: the walk goes on, so of overlapping ranges the last one wins.
            if (s < 0)
                continue;
            look.gobo = &range;
            if (s == 0 && range.goboFileColour)
                look.colour = range.goboFileColour;
        }
    }

    static void show(FixtureIcon &icon, const Look &look)
    {
        if (look.shutterKnown)
            icon.setShutterState(look.open);
        if (look.dimmer >= 0)
            icon.changeDimmerValue(look.dimmer);
        // A file that is there but is no picture is left out.
        if (look.gobo)
            icon.changeGobo(look.gobo->goboPath);
        if (look.closedAgain)
            icon.setShutterState(false);
        if (look.colour)
            icon.changeColor(*look.colour);
    }

    DeskState &d_;
    fixture &window_;
    layout::MirrorPlan &plan_;
    QString &failure_;
    int32_t channels_ = 0;
    int32_t icons_ = 0;
    const int32_t *levels_ = nullptr;
    int32_t *drawn_ = nullptr;
    bool rangesSeen_ = false;
};

} // namespace

void fixture::Simulation_timer_Timer()
{
    mirrorReport_.failure.clear();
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
