#pragma once

#include "core/ProfileSlots.h"
#include "core/Table.h"
#include "core/clsThreeDObject.h"
#include "cuelist/model/OnDemandTable.h"
#include "fixtures/model/ClsFixture.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quill {

// The desk's global tables: per channel (1..channelCount), per fixture number
// (1..channelCount as well, only 1..fixtureCount in use) and show-wide. Plain data and
// sizing only; the operations that fill them live with their subsystems. Every
// subsystem reads and writes these directly, on the GUI thread.
struct DeskState {
    static constexpr int kUniverseSize = 512;
    static constexpr int kMaxUniverses = 64; // 16-bit fields of the files cap the desk here
    static constexpr int kGroups = 256;
    static constexpr int kPlaybackLabels = 8;
    static constexpr int kShowLists = 256;
    static constexpr int kReservedEntries = 256;
    static constexpr int kClearedProfileSlots = 25;
    static constexpr int kDeskFadePlaybacks = 8;

    DeskState();

    int32_t channelCount = 0;

    // ---- per channel ----
    Table<int32_t> dmxLevels;
    Table<int32_t> previousDmxLevels;
    Table<int32_t> layoutDrawnLevels;
    // "none" marks a free channel. Written through setChannelAttribute, which keeps
    // channelFree in step.
    Table<QString> channelAttribute;
    // True where channelAttribute is "none": the output tick tests a flag, not a text.
    Table<bool> channelFree;
    Table<QString> channelColorText;
    Table<bool> channelFade;
    Table<bool> channelFadeOut; // intensity and colour: scaled by the masters
    Table<bool> channelInvert;
    Table<bool> channelSynced;
    Table<int16_t> channelSyncSource;
    Table<bool> syncSourceChannel;
    Table<QString> channelFixtureLabel;
    Table<QString> channelFixtureType;
    Table<int16_t> channelFixtureNumber;
    Table<int16_t> channelOwnerPlayback;
    Table<QString> channelReservedText;
    Table<bool> strobeIntensityFlag;
    Table<bool> strobeRateFlag;
    Table<int32_t> strobeLowValue;
    Table<int32_t> strobeHighValue;
    Table<bool> strobeRangeChannel;
    // Written by Strobe All only: no memory until a level other than 0 is stored.
    OnDemandTable<int32_t> strobeChannelLevel;
    OnDemandTable<int32_t> strobePanTiltLevels;
    Table<bool> pilotEnabled;
    Table<int16_t> pilotMinLevel;
    Table<int16_t> pilotMaxLevel;
    Table<int16_t> pilotSceneInterval;
    Table<bool> loneChannel;
    Table<bool> spotlightChannel; // uses entry 0 as well
    Table<bool> playbackBlackoutFlag;
    // Holds levels only once a scene is copied.
    OnDemandDeskTable<int32_t> sceneClipboard;
    // Hold values only while a desk fade runs: no memory until then.
    OnDemandTable<float> deskFadeValue;
    OnDemandTable2D<float> deskFadeUpStep; // channel x playback
    OnDemandTable2D<float> deskFadeDownStep;
    Table<int32_t> masterPercent;
    Table<int32_t> submasterPercent;
    Table<QString> shortcutSequencePath;
    Table<QString> pilotConfigPath;

    // ---- per fixture number ----
    Table<int16_t> fixtureProfileSlot;
    Table<int16_t> fixtureStartChannel;
    Table<QString> fixtureAlias;
    Table<QString> fixtureSlotName; // view names of the layout, not per fixture
    Table<QString> fixtureView;
    Table<QString> fixtureLayer;
    Table<QString> fixtureMatrixFlag; // "YesMatrix" for a pixel-matrix cell
    Table<int32_t> fixtureMatrixX;
    Table<int32_t> fixtureMatrixY;
    Table<int32_t> fixtureIconTop; // twips
    Table<int32_t> fixtureIconLeft;
    Table<bool> fixtureMoveMode;
    Table<int16_t> fixtureAreaMaxX;
    Table<int16_t> fixtureAreaMaxY;
    Table<int16_t> fixtureAreaMinX;
    Table<int16_t> fixtureAreaMinY;
    Table<int16_t> fixturePanChannel;
    Table<int16_t> fixturePanFineChannel;
    Table<int16_t> fixtureTiltChannel;
    Table<int16_t> fixtureTiltFineChannel;
    Table<int16_t> fixtureDimmerChannel;
    Table<int16_t> fixtureFogChannel;
    Table<int16_t> fixtureHazeFanChannel;
    Table<int32_t> fixtureShutterChannel;
    Table<int32_t> fixtureGoboRotChannel;
    Table<bool> colorMixChannel; // by fixture number despite its name
    // Turned by the visualiser for gobo-rotating fixtures only.
    OnDemandDeskTable<float> fixtureGoboAngle;
    Table<int32_t> fixtureSceneRotX; // hundredths of a degree
    Table<int32_t> fixtureSceneRotY;
    Table<int32_t> fixtureSceneRotZ;
    Table<int32_t> fixtureSceneHeight; // x 100
    // Only fixtures with pan or tilt channels have one.
    OnDemandDeskTable<int32_t> originalPanPosition;
    OnDemandDeskTable<int32_t> originalTiltPosition;

    // ---- show-wide ----
    Table<QString> groupNames {kGroups};
    Table<QString> groupMembers {kGroups}; // fixture numbers, each followed by a comma
    Table<QString> playbackLabels {kPlaybackLabels};
    Table<QString> multiChaseNames {kShowLists};
    Table<QString> scheduleShortcutFiles {kShowLists};
    std::array<int32_t, kReservedEntries> reservedShowTable1 {};
    std::array<int32_t, kReservedEntries> reservedShowTable2 {};
    std::array<int32_t, kReservedEntries> reservedShowTable3 {};

    // Table slots 1..n (index 0 unused); an empty slot yields a blank profile on use.
    ProfileSlots fixtureProfiles;
    int32_t profileCount = 0;
    int16_t fixtureCount = 0;
    int16_t strobeRateMinimum = 0;
    int16_t strobeIntensityMinimum = 0;
    std::array<float, 3> sceneRoomSize {}; // width, height, length

    std::vector<clsThreeDObject> objectList;
    std::optional<clsWallTextures> myClsWallImages; // empty: the next use makes a blank one

    // ---- show state ----
    QString showFileName; // name with extension, the file lies in Configurations
    QString currentShowName; // showFileName without extension
    QString currentFilePath;
    bool showChanged = false;
    bool sequenceCreated = false;
    bool showLoadOk = false;
    int32_t currentPlayback = 1;
    // The grand blackout is on: switched by the programming panel's "BlackOut" alone, read
    // by the top bar, the panel, the grand master and the loading of sequences.
    bool grandBlackout = false;
    // The fixture picked last on the layout (its number, first channel and profile slot);
    // the fixture commands, copy and paste and the property picker act on it.
    int32_t currentFixtureNumber = 0;
    int32_t currentFixtureStartChannel = 0;
    int32_t currentFixtureProfileSlot = 0;
    // The channel of the panel's per-channel menu, counted from that fixture's first
    // channel (0: the first).
    int32_t currentChannel = 0;
    // The manufacturer picked last in the Fixture Editor's library during this run: its next
    // opening lists that maker's profiles, so a second fixture of the maker is patched
    // without picking it again.
    QString lastProfileManufacturer;
    // The desk-wide shape shift: each group of shapeShiftLast fixtures, in fixture order,
    // is shifted shapeStepOffset steps further than the group before (0: no shift). Saved
    // into shape files and taken from them when a shape is applied.
    uint8_t shapeStepOffset = 0;
    int16_t shapeShiftLast = 0;
    // quillmora.ini [InterfaceType] "oneConsole": the desk is the whole console.
    bool oneConsole = false;
    // The MIDI repeat filter's one remembered key and its counter, shared by every wing
    // key that turns like an encoder (MIDIEngine::filterRepeatedNote).
    int32_t repeatFilterLast = 0;
    int32_t repeatFilterCount = 0;

    // The working profile of the profile editor, readers and patch; empty means the next
    // use creates a fresh profile.
    FixtureProfilePtr editedProfileRef;

    // ---- access helpers ----
    int profileSlotCount() const { return static_cast<int>(fixtureProfiles.size()) - 1; }
    // Slot p (1-based), created blank when empty; RangeError beyond the table.
    ClsFixture &profile(int slot);
    void setProfileSlotCount(int n);
    clsWallTextures &wallImages();
    ClsFixture &editedProfile();
    // The attribute of channel c and its free flag together.
    void setChannelAttribute(int32_t c, const QString &attribute);
    // Every free flag from the attributes, after the attributes were written as a whole
    // column (a show load).
    void refreshChannelFree();
    // The per-channel and per-fixture text tables give back the blocks that read as one
    // text again (Table<QString>::compact), after a load or a clear wrote them whole.
    void compactTexts();
};

// The one desk of the process.
DeskState &desk();
// Drops the whole desk state and starts from a new one (tests, and a cleared desk).
void resetDeskState();

} // namespace quill
