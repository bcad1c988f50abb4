/*
 * Makes playbacks on a test desk, fills their cuelists directly and drives them by ticks the test
 * gives, without waiting for the real timer. The desk is sized in SetUp before channel tables are
 * touched, and makePlayback must come before the helpers that fill levels, times or ownership. The
 * output fixture adds a fake port with one interface, so a tick can be followed through to the
 * bytes of a frame.
 */
#include "support/PlaybackFixture.h"

#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/DisplayRefresh.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/model/DeskPages.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/clsBrevaneDongle.h"
#include "platform/model/DmxPort.h"
#include "programming/Main.h"
#include "support/FakeDmxPort.h"
#include "support/SequenceSamples.h"

#include <QDir>

namespace quill::test {

void PlaybackFixture::SetUp()
{
    DeskFixture::SetUp();
    useChannels(512);
    setTickInterval(50);
}

void PlaybackFixture::useChannels(int32_t channels)
{
    tables::redimForMoreUniverses(desk(), channels);
}

void PlaybackFixture::patchChannels(
    int32_t first, int32_t last, const QString &attribute, bool fade, bool fadeOut)
{
    DeskState &d = desk();
    for (int32_t c = first; c <= last; ++c) {
        d.setChannelAttribute(c, attribute);
        d.channelFade[c] = fade;
        d.channelFadeOut[c] = fadeOut;
    }
}

frmPlayBackControl &PlaybackFixture::makePlayback(int32_t number, int32_t steps)
{
    auto &manager = frmPlayBackManager::instance();
    manager.clkAddPlaybackControl(number, false, false, false);
    frmPlayBackControl *p = manager.playbackWithNumber(number);
    EXPECT_NE(p, nullptr);
    p->cuelist().setStepCount(steps);
    // The slots are sized apart from the step count, with one more for the slot before the first
    // step: 3 steps give n = 4.
    int32_t n = steps + 1;
    p->reDimForStepCount(0, n);
    return *p;
}

void PlaybackFixture::setLevels(
    frmPlayBackControl &p, int32_t step, std::initializer_list<std::pair<int32_t, int32_t>> levels)
{
    for (const auto &[channel, level] : levels)
        p.cuelist().setLevel(channel, step, level);
}

void PlaybackFixture::own(frmPlayBackControl &p, int32_t first, int32_t last)
{
    for (int32_t c = first; c <= last; ++c) {
        // Ownership is held in two places that must agree: the desk's owner table and the
        // cuelist's own flag.
        desk().channelOwnerPlayback[c] = static_cast<int16_t>(p.myPlaybackNumber);
        p.cuelist().setInSequence(c, true);
    }
}

void PlaybackFixture::setFadeTimes(frmPlayBackControl &p, float up, float down)
{
    for (int32_t s = 0; s <= p.cuelist().upperStep(); ++s) {
        p.cuelist().setFadeUpTime(s, up);
        p.cuelist().setStoredFadeUpTime(s, up);
        p.cuelist().setFadeDownTime(s, down);
        p.cuelist().setStoredFadeDownTime(s, down);
    }
}

void PlaybackFixture::setTickInterval(int32_t ms)
{
    frmPlayBackManager::instance().HiResTimer1.setInterval(ms);
}

void PlaybackFixture::tick(frmPlayBackControl &p, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        playbackSet().tick(p.entry());
}

void PlaybackFixture::showDisplays()
{
    displayRefresh().refresh();
}

void OutputFixture::SetUp()
{
    PlaybackFixture::SetUp();
    auto port = std::make_unique<FakeDmxPort>();
    // The port is handed over to installDmxPort on the next line; port_ keeps its bare address,
    // taken before the move empties the unique_ptr.
    port_ = port.get();
    installDmxPort(std::move(port));
    port_->addInterface();
    auto iface = std::make_unique<clsBrevaneDongle>();
    ASSERT_EQ(iface->openPort(0), FT_OK);
    iface->myUniverseNumber = 1;
    Main::instance().dmxDongleCollection().push_back(std::move(iface));
    Main::instance().DMXDongle() = true;
}

void OutputFixture::TearDown()
{
    // The interfaces go while the fake port is still installed; the port itself goes last.
    Main::instance().dmxDongleCollection().clear();
    Main::instance().currentDmxClass() = nullptr;
    PlaybackFixture::TearDown();
    installDmxPort(nullptr);
}

int OutputFixture::runUntil(int channel, int level)
{
    int seen = -1;
    // At 50 ms a tick, 400 ticks stand for 20 seconds of show, which ends the loop for a level
    // that is never reached.
    for (int t = 0; t < 400; ++t) {
        const std::vector<int> out = tickAndRead(channel);
        seen = out.empty() ? -1 : out.back();
        if (seen == level)
            break;
    }
    return seen;
}

bool writeLookSequence(const QString &show, const QString &page, const QString &name, int channel, int level)
{
    const QString folder = deskPages::pageFolder(show, page);
    QDir().mkpath(folder);
    return writeSequenceFile(
        QDir(folder).filePath(name + QStringLiteral(".QSQ")), oneStepLook(channel, level));
}

std::vector<int> OutputFixture::tickAndRead(int n)
{
    frmPlayBackManager::instance().HiResTimer1_Timer();
    std::vector<int> levels;
    const auto frames = port_->interface(0).frames();
    if (frames.empty())
        return levels;
    const QByteArray &frame = frames.back();
    // Channel c sits at byte 2 + c, so channel 1 is byte 3 and the frame needs at least n + 3
    // bytes. The cast keeps 255 from reading as -1 where char is signed.
    for (int c = 1; c <= n; ++c)
        levels.push_back(static_cast<unsigned char>(frame[2 + c]));
    return levels;
}

} // namespace quill::test
