#pragma once

#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "cuelist/model/PlaybackSet.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputClock.h"
#include "engine/model/clsBrevaneDongle.h"
#include "support/CoreDeskFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace quill::test {

// The desk's playback set with no window: one universe, the output clock stopped at a
// 50 ms interval (the case ticks it), and every playback of the set ended afterwards.
class PlaybackSetFixture : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        int32_t channels = 512;
        tables::redimForMoreUniverses(desk(), channels);
        outputClock().timer().stop();
        outputClock().timer().setInterval(50);
    }
    void TearDown() override
    {
        playbackSet().clear();
        DmxOutputs &outputs = dmxOutputs();
        outputs.dmxDongleCollection.clear();
        outputs.DMXDongle = false;
        outputs.artNetEnabled = false;
        CoreDeskFixture::TearDown();
    }

    // Channels 1..8 as dimmers, faded and scaled by the masters, free for a playback.
    static void patchDimmers()
    {
        DeskState &d = desk();
        for (int32_t c = 1; c <= 8; ++c) {
            d.setChannelAttribute(c, QStringLiteral("dimmer"));
            d.channelFade[c] = true;
            d.channelFadeOut[c] = true;
        }
    }

    // One USB-DMX interface on universe 1 and Art-Net, as the interface search and the
    // Art-Net start leave them.
    void connectOutputs()
    {
        DmxOutputs &outputs = dmxOutputs();
        fakePort().addInterface();
        auto iface = std::make_unique<clsBrevaneDongle>();
        ASSERT_EQ(iface->openPort(0), FT_OK);
        iface->myUniverseNumber = 1;
        outputs.dmxDongleCollection.push_back(std::move(iface));
        outputs.DMXDongle = true;
        outputs.artNetEnabled = true;
    }
};

} // namespace quill::test
