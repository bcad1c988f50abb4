#pragma once

#include "cuelist/frmPlayBackControl.h"
#include "support/DeskFixture.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace quill::test {

// A desk of one universe with playbacks made through the registry, for tests of the
// engine and the playback window. Channels are patched by attribute only (no fixtures),
// which is all the engine looks at.
class PlaybackFixture : public DeskFixture {
protected:
    void SetUp() override;

    // Sizes the desk to this many channels (a multiple of 512).
    void useChannels(int32_t channels);
    // Channels first..last get the attribute and the fade flags.
    void patchChannels(int32_t first, int32_t last, const QString &attribute = QStringLiteral("dimmer"),
        bool fade = true, bool fadeOut = true);
    // The playback with this number, created through the registry, its cuelist sized for
    // `steps` steps and stepCount set to it (all levels 0, all times 0).
    frmPlayBackControl &makePlayback(int32_t number, int32_t steps);
    // Stores levels (channel, level) into one step.
    static void setLevels(
        frmPlayBackControl &p, int32_t step, std::initializer_list<std::pair<int32_t, int32_t>> levels);
    // The playback owns channels first..last and has them in its sequence.
    static void own(frmPlayBackControl &p, int32_t first, int32_t last);
    // Every step gets the same fade-up and fade-down time (stored and active).
    static void setFadeTimes(frmPlayBackControl &p, float up, float down);
    // The output clock's interval in milliseconds (ticks per second follow from it).
    static void setTickInterval(int32_t ms);
    // n engine ticks of one playback.
    static void tick(frmPlayBackControl &p, int32_t n = 1);
    // What the event loop does after ticks: the display refresh shows what they left for
    // the windows (the transition sliders, the panel's bars).
    static void showDisplays();
};

class FakeDmxPort;

// A one-step look saved as page's button name of the show: the channel at the level, the
// sequence owning it. False when the file could not be written.
bool writeLookSequence(const QString &show, const QString &page, const QString &name, int channel, int level);

// A playback desk whose output reaches one fake USB-DMX interface serving universe 1.
class OutputFixture : public PlaybackFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // One output tick; the levels of channels 1..n of the frame the interface received
    // (empty when it received none).
    std::vector<int> tickAndRead(int n);
    // Output ticks until channel c of the interface shows the level, at most 400; the
    // level it showed last (-1 when it received no frame).
    int runUntil(int channel, int level);
    static bool writeOneLookSequence(
        const QString &show, const QString &page, const QString &name, int channel, int level)
    {
        return writeLookSequence(show, page, name, channel, level);
    }

    FakeDmxPort *port_ = nullptr;
};

} // namespace quill::test
