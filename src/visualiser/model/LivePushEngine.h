#pragma once

#include "engine/model/OutputClock.h"
#include "visualiser/model/SceneBuild.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace quill {

struct DeskState;
class Visualiser;

// The live push of the output levels into a built scene: pan, tilt, intensity, shutter,
// colour, gobo and gobo rotation of each fixture the build added and the colour of each
// pixel-matrix cell as the output lights it, sent only when they
// changed since the last tick, and the camera's auto rotation. While it lives it is a
// listener of the output clock that copies each tick's levels (a block copy that
// allocates nothing); the push works on that copy, on the window's own 45 ms timer, never
// inside the output tick. The profiles' wheels are looked up once, when the engine is
// made: the desk closes the window before it patches or loads a show, so they cannot
// change under it. A tick allocates nothing.
class LivePushEngine {
public:
    static constexpr int kTickMs = 45;
    static constexpr float kLowFog = 0.45f;
    static constexpr float kMediumFog = 0.65f;
    static constexpr float kDenseFog = 1.0f;
    static constexpr int32_t kGrey = 8421504;
    // A level no channel can have: the next tick sends every value again.
    static constexpr int32_t kResend = 1000;

    struct TickResult {
        // The scene failed (the message for the operator); the caller closes the window
        // and stops the push at once.
        bool failed = false;
        QString message;
        int sent = 0;
    };

    LivePushEngine(DeskState &desk, const SceneBuild &built, OutputClock &clock = outputClock());
    LivePushEngine(const LivePushEngine &) = delete;
    LivePushEngine &operator=(const LivePushEngine &) = delete;

    // The levels the push works on, copied from the desk: on every output tick, and when
    // the engine is made.
    void copyLevels(const DeskState &desk);
    // One push. It writes the gobos' angles (fixtureGoboAngle) into the desk.
    TickResult tick(DeskState &desk, Visualiser &v);

    // Render options.
    float fogDensity() const { return fogDensity_; }
    // Scales every intensity sent from now on; the next tick sends them all again.
    void setFogDensity(float density);
    bool showGobos() const { return showGobos_; }
    // Beam quality 6, 8 or 18 to every fixture; gobos shown again from the open beam.
    void setBeamQuality(Visualiser &v, int16_t quality);
    void hideGobos(Visualiser &v);
    bool autoRotating() const { return autoRotateOn_; }
    float autoRotateAngle() const { return autoRotateAngle_; }
    void startAutoRotation() { autoRotateOn_ = true; }
    // A fixed camera view; it ends the auto rotation.
    void setCameraView(Visualiser &v, float ax, float ay, float az);

private:
    struct Range {
        int16_t from = 0;
        int16_t too = 0;
        bool blank = true;
        // The colour wheel: the range's name as a packed colour, when it is a number.
        bool hasColour = false;
        int32_t colour = 0;
        // The gobo wheel: the first texture registered for the range's image, 0 for none.
        int32_t texture = 0;
    };
    struct Fixture {
        int16_t id = 0;
        int32_t pan = 0, tilt = 0, dimmer = 0, shutter = 0, goboRot = 0; // absolute, 0 none
        int32_t colourWheel = 0, goboWheel = 0; // absolute, 0 none
        uint32_t colourRanges = 0, goboRanges = 0; // index into ranges_
        // The absolute channels of a colour mixer's red, green, blue (or cyan, magenta,
        // yellow) in channel order; count 0 when the fixture does not mix.
        std::array<int32_t, 6> mixChannels {};
        int mixCount = 0;
    };

    // A pixel-matrix cell: its colour as the output lights it, its red, green and blue
    // times its dimmer and its shutter's opening (absolute channels, 0 none).
    struct Pixel {
        int16_t id = 0;
        int32_t red = 0, green = 0, blue = 0, dimmer = 0, shutter = 0;
        Visualiser::ShutterOpening opening {};
        int32_t sent = -1; // the colour last sent; none yet
    };

    void pushPixels(Visualiser &v, TickResult &r);
    void pushMovement(const DeskState &desk, Visualiser &v, const Fixture &f, TickResult &r);
    void pushColourMix(const DeskState &desk, Visualiser &v, const Fixture &f, TickResult &r);
    void pushWheels(Visualiser &v, const Fixture &f, TickResult &r);
    bool changed(int32_t channel) const;
    int32_t level(int32_t channel) const { return levels_[static_cast<size_t>(channel)]; }
    void copyOutputLevels() { copyLevels(desk_); }

    std::vector<Fixture> fixtures_;
    std::vector<Pixel> pixels_;
    std::vector<Range> ranges_; // 50 per wheel
    std::vector<int32_t> lastSentLevels_; // 1..channelCount
    std::vector<int32_t> lastSentColours_;
    std::vector<int32_t> levels_; // the copy of the output's levels, 1..channelCount
    float fogDensity_ = kLowFog;
    bool showGobos_ = true;
    bool fullIntensitySent_ = false;
    bool autoRotateOn_ = false;
    float autoRotateAngle_ = 0;
    const DeskState &desk_;
    // Registered last, once the copy is sized: the clock may tick as soon as it is made.
    ClockChore<LivePushEngine> copyOnTick_;
};

} // namespace quill
