#pragma once

// The show file (.QCF): everything the desk knows about one rig, in one binary file in
// the program folder's Configurations folder. Read and written byte for byte as the
// desk has always stored it; shows made by earlier versions must keep loading.
//
// Encoding: little-endian, no header, no padding. bool 2 bytes (-1 true, 0 false);
// i16, i32 signed; byte unsigned; f32 IEEE; vtext an i16 length n and n bytes;
// fixed(w) w bytes blank-padded and cut to w (trimmed of blanks when read); texts are
// Windows-1252. A column is a table written element after element without a count:
// C elements (C = the trailer's channel count) for per-channel and per-fixture tables
// (entries 1..C), a fixed count for the show-wide ones. Profile slots 1..25 are written
// as columns across the 25 slots (element p - 1 of a column is slot p).
//
// Body, in file order (sizes of an empty one-universe show in brackets):
//   A  0       21 columns of C         [29,696]
//              A1 channelFade bool, A2 channelAttribute vtext, A3 channelInvert bool,
//              A4 channelSynced bool, A5 channelSyncSource i16, A6 pilotEnabled bool,
//              A7 strobeHighValue i32, A8 strobeLowValue i32, A9 strobeIntensityFlag bool,
//              A10 strobeRateFlag bool, A11 channelFixtureLabel vtext,
//              A12 channelFixtureType vtext, A13 pilotMinLevel i16, A14 pilotMaxLevel i16,
//              A15 fixtureIconTop i32, A16 fixtureIconLeft i32, A17 pilotConfigPath vtext,
//              A18 shortcutSequencePath vtext, A19 fixtureAlias vtext,
//              A20 channelReservedText vtext, A21 pilotSceneInterval i16
//   B  after A  reservedShowTable1..3, 3 x 256 i32          [3,072]
//   C  after B  fixtureCount i16, profileCount i32, strobeRateMinimum i16,
//               strobeIntensityMinimum i16                   [10]
//   D  after C  slots 1..25, first part                      [161,775]
//              D1 taken 25 bool, D2 Name 25 vtext, D3 ChannelsUsed 25 byte,
//              D4 iconpath 25 vtext, D5 Channel_prop(s) 800 vtext at (s-1)*25 + (p-1),
//              D6 properties(r, s) 40,000 vtext at (r-1)*800 + (s-1)*25 + (p-1),
//              D7 from(r, s) 40,000 byte, D8 too(r, s) 40,000 byte (as D6);
//              s = channel slot 1..32 (slots 33..37 are not stored), r = range 1..50
//   E  after D  groupMembers 256, groupNames 256, playbackLabels 8,
//               scheduleShortcutFiles 256, multiChaseNames 256, all vtext   [2,064]
//   F  after E  fixtureAreaMaxX, MaxY, MinX, MinY: 4 columns of C i16  [4,096]
//   G  after F  panRange 25 i16, tiltRange 25 i16, beamAngle 25 i16, fixtureType 25 vtext [200]
//   H  after G  fixtureSceneRotX, RotY, RotZ, fixtureSceneHeight: 4 columns of C i32 [8,192]
//   I  after H  sceneRoomSize: width, height, length f32      [12]
//   J  after I  one object record per 3-D object, count in the trailer   [0]
//   K  after J  one wall-texture record                       [1,588]
//   L  after K  fixtureView vtext, fixtureSlotName vtext, fixtureMatrixFlag vtext,
//               fixtureMatrixX i32, fixtureMatrixY i32, fixtureLayer vtext: columns of C [8,192]
//   M  only with more than 25 profile slots: fixed(50) "more that 25 Light Classes"
//      (spelled so in every file), i32 N (the highest slot, above 25), then one extended
//      profile record per slot 26..N
//   N  the trailer, the last 793 bytes of the file            [793]
// An empty one-universe show is 219,690 bytes.
//
// Object record (one clsThreeDObject, 558 bytes; Transperency is not stored):
//     0 fixed(255) objectAlias      255 fixed(255) fileNamePath    510 i32 ObjectColor
//   514 4 zero     518 f32 x   522 f32 Y   526 f32 z   530 f32 xRotation
//   534 f32 yRotation   538 f32 zRotation   542 f32 ScaleX   546 f32 ScaleY
//   550 f32 Scalez      554 4 zero
//
// Wall-texture record (1,588 bytes; file names with extension, the files lie in the
// program folder's "3dObjects\Wall Textures"):
//     0 fixed(256) ceiling   256 leftWall   512 rightWall   768 backWall
//  1024 frontWall   1280 floor (all fixed(256))   1536 52 zero
//
// Extended profile record (one profile slot from 26 on, 420,130 bytes; such a slot keeps
// no pan range, tilt range, beam angle or fixture type):
//       0 bool taken          2 fixed(255) Name      257 byte ChannelsUsed
//     258 fixed(512) iconpath                        770 32 x fixed(255) Channel_prop(s)
//   8,930 1,600 x fixed(255) properties(r, s) at (r-1)*32 + (s-1)
// 416,930 1,600 x byte from(r, s)                418,530 1,600 x byte too(r, s)
//
// Trailer (793 bytes, found from the end of the file, not from the body):
//     0 i32 channel count C    4 i32 universes C / 512    8 i32 object records in J
//    12 16 zero   28 fixed(255) marker "New Multi Universe Version"
//   283 255 zero  538 255 zero
// A file without the marker is of the single-universe format: C is 512 whatever the
// trailer says; the rest of the layout is the same.

#include "core/DeskState.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace quill::showfile {

namespace layout {

constexpr int kStoredChannelSlots = 32;
constexpr int kStoredRanges = ClsFixture::kRanges * kStoredChannelSlots; // per profile slot
constexpr int kColumnProfileSlots = 25; // slots written as columns (D, G)

constexpr int kObjectText = 255;
constexpr int kObjectAlias = 0;
constexpr int kObjectPath = kObjectAlias + kObjectText;
constexpr int kObjectColor = kObjectPath + kObjectText;
constexpr int kObjectReserved1 = kObjectColor + 4;
constexpr int kObjectX = kObjectReserved1 + 4;
constexpr int kObjectReserved2 = kObjectX + 9 * 4; // x, Y, z, three rotations, three scales
constexpr int kObjectRecordSize = kObjectReserved2 + 4;
static_assert(kObjectRecordSize == 558);

constexpr int kWallText = 256;
constexpr int kWallFields = 6;
constexpr int kWallReserved = kWallFields * kWallText;
constexpr int kWallTextureRecordSize = kWallReserved + 52;
static_assert(kWallTextureRecordSize == 1588);

constexpr int kProfileName = 255;
constexpr int kProfileIconPath = 512;
constexpr int kProfileText = 255; // channel and range names
constexpr int kExtTaken = 0;
constexpr int kExtName = kExtTaken + 2;
constexpr int kExtChannelsUsed = kExtName + kProfileName;
constexpr int kExtIconPath = kExtChannelsUsed + 1;
constexpr int kExtChannelProp = kExtIconPath + kProfileIconPath;
constexpr int kExtProperties = kExtChannelProp + kStoredChannelSlots * kProfileText;
constexpr int kExtFrom = kExtProperties + kStoredRanges * kProfileText;
constexpr int kExtToo = kExtFrom + kStoredRanges;
constexpr int kExtendedProfileRecordSize = kExtToo + kStoredRanges;
static_assert(kExtProperties == 8930 && kExtFrom == 416930 && kExtToo == 418530);
static_assert(kExtendedProfileRecordSize == 420130);

constexpr int kExtendedHeadText = 50;
constexpr int kExtendedHeadSize = kExtendedHeadText + 4;

constexpr int kTrailerChannels = 0;
constexpr int kTrailerUniverses = kTrailerChannels + 4;
constexpr int kTrailerObjects = kTrailerUniverses + 4;
constexpr int kTrailerReserved = kTrailerObjects + 4;
constexpr int kTrailerMarker = kTrailerReserved + 16;
constexpr int kTrailerText = 255;
constexpr int kTrailerSpare1 = kTrailerMarker + kTrailerText;
constexpr int kTrailerSpare2 = kTrailerSpare1 + kTrailerText;
constexpr int kTrailerSize = kTrailerSpare2 + kTrailerText;
static_assert(kTrailerMarker == 28 && kTrailerSize == 793);

inline const QString kMultiUniverseMarker = QStringLiteral("New Multi Universe Version");
inline const QString kExtendedProfilesMarker = QStringLiteral("more that 25 Light Classes");

} // namespace layout

// One profile slot as the file holds it. Channel slot s is entry s - 1; range r of
// channel slot s is entry (r - 1) x 32 + (s - 1).
struct ShowProfileSlot {
    bool taken = false;
    QString Name;
    uint8_t ChannelsUsed = 0;
    QString iconpath;
    std::array<QString, layout::kStoredChannelSlots> channelProp;
    std::array<QString, layout::kStoredRanges> properties;
    std::array<uint8_t, layout::kStoredRanges> from {};
    std::array<uint8_t, layout::kStoredRanges> too {};
    // Kept for slots 1..25 only.
    int16_t panRange = 0;
    int16_t tiltRange = 0;
    int16_t beamAngle = 0;
    QString fixtureType;
};

// A show read and checked, not yet in the desk. Per-channel and per-fixture columns are
// tables 1..channelCount, named as the desk's.
struct DecodedShow {
    int32_t channelCount = 0;

    // A
    Table<bool> channelFade;
    Table<QString> channelAttribute;
    Table<bool> channelInvert;
    Table<bool> channelSynced;
    Table<int16_t> channelSyncSource;
    Table<bool> pilotEnabled;
    Table<int32_t> strobeHighValue;
    Table<int32_t> strobeLowValue;
    Table<bool> strobeIntensityFlag;
    Table<bool> strobeRateFlag;
    Table<QString> channelFixtureLabel;
    Table<QString> channelFixtureType;
    Table<int16_t> pilotMinLevel;
    Table<int16_t> pilotMaxLevel;
    Table<int32_t> fixtureIconTop;
    Table<int32_t> fixtureIconLeft;
    Table<QString> pilotConfigPath;
    Table<QString> shortcutSequencePath;
    Table<QString> fixtureAlias;
    Table<QString> channelReservedText;
    Table<int16_t> pilotSceneInterval;
    // B
    std::array<int32_t, DeskState::kReservedEntries> reservedShowTable1 {};
    std::array<int32_t, DeskState::kReservedEntries> reservedShowTable2 {};
    std::array<int32_t, DeskState::kReservedEntries> reservedShowTable3 {};
    // C
    int16_t fixtureCount = 0;
    int32_t profileCount = 0;
    int16_t strobeRateMinimum = 0;
    int16_t strobeIntensityMinimum = 0;
    // E
    Table<QString> groupMembers {DeskState::kGroups};
    Table<QString> groupNames {DeskState::kGroups};
    Table<QString> playbackLabels {DeskState::kPlaybackLabels};
    Table<QString> scheduleShortcutFiles {DeskState::kShowLists};
    Table<QString> multiChaseNames {DeskState::kShowLists};
    // F
    Table<int16_t> fixtureAreaMaxX;
    Table<int16_t> fixtureAreaMaxY;
    Table<int16_t> fixtureAreaMinX;
    Table<int16_t> fixtureAreaMinY;
    // H
    Table<int32_t> fixtureSceneRotX;
    Table<int32_t> fixtureSceneRotY;
    Table<int32_t> fixtureSceneRotZ;
    Table<int32_t> fixtureSceneHeight;
    // I
    std::array<float, 3> sceneRoomSize {};
    // J: alias with its trailing blanks, path trimmed
    std::vector<clsThreeDObject> objects;
    // K: file names, trimmed
    clsWallTextures wallTextures;
    // L
    Table<QString> fixtureView;
    Table<QString> fixtureSlotName;
    Table<QString> fixtureMatrixFlag;
    Table<int32_t> fixtureMatrixX;
    Table<int32_t> fixtureMatrixY;
    Table<QString> fixtureLayer;
    // D and G: slot p is entry p - 1 (25 entries); M: slot 26 + i is entry i.
    std::vector<ShowProfileSlot> columnProfiles;
    std::vector<ShowProfileSlot> extendedProfiles;
};

// The current desk as the save writes it. False with a description in error when the
// desk cannot be stored (a channel count outside 1..64 universes, tables not sized to it,
// a ChannelsUsed, from or too value outside 0..255, a text too long for its length
// field); nothing is produced then.
bool encodeShow(const DeskState &d, QByteArray &out, QString &error);

// Reads and checks a whole file before anything else sees it: the trailer, the channel
// count (a positive multiple of 512, at most 64 universes), the counts against the file
// length, every text length, and a body that ends exactly where the trailer begins.
// False with a description in error for any file that is not a show as written.
bool decodeShow(const QByteArray &bytes, DecodedShow &out, QString &error);

// What a load does to the desk between checking a show and moving its tables in: sizing
// the desk to the show's channel count and emptying the show there was. The windows that
// show the tables have their own part in it (the programming panel's redim and clear,
// which the show load of the desk passes in); the tables alone need only prepareTables.
using PrepareDesk = std::function<void(int32_t channels)>;

// Every per-channel and per-fixture table sized to 1..channels, then the show's tables of
// channels 1..channels emptied as with no playback running.
void prepareTables(int32_t channels);

// Moves a decoded show into the desk as the load does: the channel count, the tables
// sized and cleared through prepare, the tables, 3-D objects, wall textures (only when
// the ceiling's file is in the program folder), the profile slots and their role
// channels. Throws FormatError, before touching the desk, for a show the decoder did not
// fill; otherwise only what prepare and the table operations throw.
void applyShow(DecodedShow &&show, const PrepareDesk &prepare = prepareTables);

// The size of the largest show the format allows (64 universes, generous bounds for the
// texts, 3-D objects and profile slots); the loader refuses a larger file unread.
qint64 largestShowFileBytes();

// Reads, decodes and applies a show file. On failure shows "Error loading Configuration
// File " and the description, leaves every table of the desk as it was and returns false.
// After a load the value ranges of channel 32 on, which the file cannot hold, come back
// from each profile's own file in the Fixtures folder; one message names the profiles
// whose file is not there.
bool loadShowFile(const QString &path, const PrepareDesk &prepare = prepareTables);

// Encodes the desk and replaces the file atomically. On failure shows "error saving
// file " and the description (for a write that failed: the file and the system's reason)
// and returns false; the old file is untouched. The write itself runs inside waitFor when
// given (the desk's waitTicking: the output goes on while the disk takes the file); the
// desk's tables are read before it.
bool saveShowFile(const QString &path, void (*waitFor)(const std::function<void()> &work) = nullptr);

} // namespace quill::showfile
