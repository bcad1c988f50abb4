/*
 * Pins the binary show file format down to single bytes and checks that saving and loading give
 * the desk back. Small helpers build the expected bytes by hand, apart from the code under test;
 * sizeDesk prepares the global desk tables and encoded() gets the show's bytes without a file.
 * Layout tests compare offsets, round-trip tests save, reset the desk, load and compare, and the
 * damage tests expect a refusal that leaves the desk or the old file as it was. The tests work on
 * the one desk() state, so its tables must be sized before values are set.
 */
#include "core/ShowFile.h"

#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "fixtures/model/FixtureProfileFile.h"
#include "support/CoreDeskFixture.h"

#include "support/TestFiles.h"
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstring>
#include <functional>

using namespace quill;
using test::readFile;
using test::writeFile;

namespace {

// qToLittleEndian gives the low byte first whatever the machine's own order, so -1 is ff ff and
// 0x0102 is 02 01.
QByteArray le16(int16_t v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray le32(int32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray f32(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    QByteArray b(4, '\0');
    qToLittleEndian(bits, b.data());
    return b;
}
// A text is its length in two bytes and then the characters, so "Spot" takes 6 bytes and an empty
// text two zero bytes. The caller passes characters already in the file's code page.
QByteArray vtext(const QByteArray &chars)
{
    return le16(static_cast<int16_t>(chars.size())) + chars;
}
// Fills up with blanks and, by the last argument, cuts what is longer, so the result is exactly
// width bytes.
QByteArray fixed(const QByteArray &chars, int width)
{
    return chars.leftJustified(width, ' ', true);
}
QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}
QByteArray times(const QByteArray &element, int n)
{
    return element.repeated(n);
}

// The tables as the panel's clear with re-dimension leaves them, then sized to channels.
void sizeDesk(int32_t channels)
{
    DeskState &d = desk();
    const int32_t c = DeskState::kUniverseSize;
    tables::redimForMoreUniverses(d, c);
    tables::clearShowTables(d, 1, c, false);
    tables::redimForMoreUniverses(d, c);
    // For 1,536 channels the tables are first set up at 512 and then enlarged; the second clear
    // runs over 1 to 1,536 so that the added channels hold cleared values too, such as the
    // attribute "none".
    if (channels != c) {
        tables::redimForMoreUniverses(d, channels);
        tables::clearShowTables(d, 1, channels, false);
    }
}

// Encodes the desk in memory. A refusal is reported with its text but does not stop the caller,
// which then goes on with whatever bytes were filled.
QByteArray encoded()
{
    QByteArray bytes;
    QString error;
    EXPECT_TRUE(showfile::encodeShow(desk(), bytes, error)) << error.toStdString();
    return bytes;
}

// Every field of a profile slot the file keeps (pan and tilt range, beam angle and type
// only for the slots written as columns).
void expectSameStoredProfile(const ClsFixture &a, const ClsFixture &b, int slot)
{
    SCOPED_TRACE(slot);
    EXPECT_EQ(a.taken, b.taken);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.ChannelsUsed, b.ChannelsUsed);
    EXPECT_EQ(a.iconpath, b.iconpath);
    if (slot <= 25) {
        EXPECT_EQ(a.panRange(), b.panRange());
        EXPECT_EQ(a.tiltRange(), b.tiltRange());
        EXPECT_EQ(a.beamAngle(), b.beamAngle());
        EXPECT_EQ(a.fixtureType(), b.fixtureType());
    }
    // Up to 1,600 ranges are compared per profile, so the first difference among them stops this
    // function with ASSERT instead of filling the log; the calling test goes on with its next
    // profile.
    for (int s = 1; s <= 32; ++s) {
        EXPECT_EQ(a.Channel_prop(s), b.Channel_prop(s)) << "channel slot " << s;
        for (int r = 1; r <= 50; ++r) {
            ASSERT_EQ(a.properties(r, s), b.properties(r, s)) << "range " << r << " slot " << s;
            ASSERT_EQ(a.from(r, s), b.from(r, s)) << "range " << r << " slot " << s;
            ASSERT_EQ(a.too(r, s), b.too(r, s)) << "range " << r << " slot " << s;
        }
    }
}

} // namespace

class ShowFileTest : public test::CoreDeskFixture {
protected:
    QString configPath(const QString &name) const
    {
        return programPath(QStringLiteral("Configurations/") + name);
    }
    // Ends with a slash, so that a file name can be appended directly.
    QString textureFolder() const { return programPath(QStringLiteral("3dObjects/Wall Textures/")); }
};

TEST_F(ShowFileTest, EmptyOneUniverseShowIsLaidOutSectionBySection)
{
    sizeDesk(512);
    ASSERT_TRUE(showfile::saveShowFile(configPath(QStringLiteral("empty.QCF"))));
    const QByteArray bytes = readFile(configPath(QStringLiteral("empty.QCF")));
    // 218,897 bytes of sections and the 793-byte trailer: three counts of 4 bytes, 16 zero bytes
    // and three fields of 255.
    ASSERT_EQ(bytes.size(), 219690);

    // Element widths: b0 is a 16-bit value or flag, i0 a 32-bit value, none takes 6 bytes and
    // empty 2. Section A has 58 bytes for each channel, and 58 x 512 is the 29,696 at which B
    // starts.
    const QByteArray b0 = zeros(2), i0 = zeros(4), none = vtext("none"), empty = vtext("");
    const QByteArray trailer = le32(512) + le32(1) + le32(0) + zeros(16)
        + fixed("New Multi Universe Version", 255) + zeros(255) + zeros(255);
    struct Section {
        const char *name;
        qsizetype offset;
        QByteArray bytes;
    };
    const Section sections[] = {
        {"A", 0,
            // A cleared channel follows channel 1 (A5), so that column is not zero.
            times(b0, 512) + times(none, 512) + times(b0, 512 * 2) + times(le16(1), 512) + times(b0, 512)
                + times(i0, 512 * 2) + times(b0, 512 * 2) + times(empty, 512) + times(none, 512)
                + times(b0, 512 * 2) + times(i0, 512 * 2) + times(empty, 512 * 4) + times(b0, 512)},
        {"B", 29696, zeros(3072)},
        {"C", 32768, zeros(10)},
        // 25 blank profiles: taken, name, channel count, icon, 800 channel names,
        // 40,000 range names, 40,000 from and 40,000 too bytes.
        {"D", 32778,
            times(b0, 25) + times(empty, 25) + zeros(25) + times(empty, 25) + times(empty, 800)
                + times(empty, 40000) + zeros(80000)},
        {"E", 194553, times(empty, 256 + 256 + 8 + 256 + 256)},
        {"F", 196617, zeros(4 * 512 * 2)},
        {"G", 200713, zeros(75 * 2) + times(empty, 25)},
        {"H", 200913, zeros(4 * 512 * 4)},
        {"I", 209105, zeros(12)},
        {"K", 209117, QByteArray(1536, ' ') + zeros(52)},
        {"L", 210705, times(empty, 512 * 3) + zeros(512 * 8) + times(empty, 512)},
        {"trailer", 218897, trailer},
    };
    qsizetype next = 0;
    for (const Section &s : sections) {
        SCOPED_TRACE(s.name);
        // The end of the section before has to meet the written offset, so a gap or overlap in the
        // expected table itself is told apart from wrong bytes in the file.
        EXPECT_EQ(s.offset, next) << "sections out of step";
        EXPECT_TRUE(bytes.mid(s.offset, s.bytes.size()) == s.bytes);
        next = s.offset + s.bytes.size();
    }
    EXPECT_EQ(next, bytes.size());
}

TEST_F(ShowFileTest, EachValueLandsInItsColumn)
{
    // Values that keep every element's width, so the empty show's offsets still hold and
    // each column can be found where it belongs.
    sizeDesk(512);
    DeskState &d = desk();
    // offset is the column's start plus the element's place in it; set puts the value into the
    // desk, and all of them run before the one encoding.
    struct Probe {
        const char *field;
        qsizetype offset;
        QByteArray bytes;
        std::function<void()> set;
    };
    // Channel columns begin with channel 1, so channel 2 lies one element on: 2 bytes for flags
    // and 16-bit values, 4 for 32-bit ones, 6 for the attribute, where "none" comes first. "Spot"
    // and "Wash" have four letters like "none" and so move nothing. The reserved tables count from
    // 0: entry 255 of the third is at 2048 + 1020. The wall fields are 256 wide in a fixed order,
    // which puts the floor, the sixth, at 5 x 256.
    const Probe probes[] = {
        {"channelFade", 0 + 2, le16(-1), [&] { d.channelFade[2] = true; }},
        {"channelAttribute", 1024 + 6, vtext("Spot"),
            [&] { d.setChannelAttribute(2, QStringLiteral("Spot")); }},
        {"channelInvert", 4096 + 2, le16(-1), [&] { d.channelInvert[2] = true; }},
        {"channelSynced", 5120 + 2, le16(-1), [&] { d.channelSynced[2] = true; }},
        {"channelSyncSource", 6144 + 2, le16(0x1234), [&] { d.channelSyncSource[2] = 0x1234; }},
        {"pilotEnabled", 7168 + 2, le16(-1), [&] { d.pilotEnabled[2] = true; }},
        {"strobeHighValue", 8192 + 4, le32(0x01020304), [&] { d.strobeHighValue[2] = 0x01020304; }},
        {"strobeLowValue", 10240 + 4, le32(-7), [&] { d.strobeLowValue[2] = -7; }},
        {"strobeIntensityFlag", 12288 + 2, le16(-1), [&] { d.strobeIntensityFlag[2] = true; }},
        {"strobeRateFlag", 13312 + 2, le16(-1), [&] { d.strobeRateFlag[2] = true; }},
        {"channelFixtureType", 15360 + 6, vtext("Wash"),
            [&] { d.channelFixtureType[2] = QStringLiteral("Wash"); }},
        {"pilotMinLevel", 18432 + 2, le16(11), [&] { d.pilotMinLevel[2] = 11; }},
        {"pilotMaxLevel", 19456 + 2, le16(22), [&] { d.pilotMaxLevel[2] = 22; }},
        {"fixtureIconTop", 20480 + 4, le32(4000), [&] { d.fixtureIconTop[2] = 4000; }},
        {"fixtureIconLeft", 22528 + 4, le32(900), [&] { d.fixtureIconLeft[2] = 900; }},
        {"pilotSceneInterval", 28672 + 2, le16(5), [&] { d.pilotSceneInterval[2] = 5; }},
        {"reservedShowTable1", 29696 + 4, le32(1), [&] { d.reservedShowTable1[1] = 1; }},
        {"reservedShowTable2", 29696 + 1024, le32(2), [&] { d.reservedShowTable2[0] = 2; }},
        {"reservedShowTable3", 29696 + 2048 + 1020, le32(3), [&] { d.reservedShowTable3[255] = 3; }},
        {"fixtureCount", 32768, le16(0x0102), [&] { d.fixtureCount = 0x0102; }},
        {"profileCount", 32770, le32(0x03040506), [&] { d.profileCount = 0x03040506; }},
        {"strobeRateMinimum", 32774, le16(40), [&] { d.strobeRateMinimum = 40; }},
        {"strobeIntensityMinimum", 32776, le16(50), [&] { d.strobeIntensityMinimum = 50; }},
        {"taken of slot 2", 32778 + 2, le16(-1), [&] { d.profile(2).taken = true; }},
        {"ChannelsUsed of slot 2", 32778 + 100 + 1, "\x0c", [&] { d.profile(2).ChannelsUsed = 12; }},
        // Range 2 of channel slot 3 of profile slot 4: element 1 x 800 + 2 x 25 + 3.
        {"from", 114553 + 853, "\xc8", [&] { d.profile(4).setFrom(2, 3, 200); }},
        {"too", 154553 + 853, "\xff", [&] { d.profile(4).setToo(2, 3, 255); }},
        {"fixtureAreaMaxX", 196617 + 2, le16(255), [&] { d.fixtureAreaMaxX[2] = 255; }},
        {"fixtureAreaMaxY", 197641 + 2, le16(254), [&] { d.fixtureAreaMaxY[2] = 254; }},
        {"fixtureAreaMinX", 198665 + 2, le16(3), [&] { d.fixtureAreaMinX[2] = 3; }},
        {"fixtureAreaMinY", 199689 + 2, le16(4), [&] { d.fixtureAreaMinY[2] = 4; }},
        {"panRange of slot 2", 200713 + 2, le16(540), [&] { d.profile(2).setPanRange(540); }},
        {"tiltRange of slot 2", 200763 + 2, le16(270), [&] { d.profile(2).setTiltRange(270); }},
        {"beamAngle of slot 2", 200813 + 2, le16(15), [&] { d.profile(2).setBeamAngle(15); }},
        {"fixtureSceneRotX", 200913 + 4, le32(9000), [&] { d.fixtureSceneRotX[2] = 9000; }},
        {"fixtureSceneRotY", 202961 + 4, le32(-9000), [&] { d.fixtureSceneRotY[2] = -9000; }},
        {"fixtureSceneRotZ", 205009 + 4, le32(18000), [&] { d.fixtureSceneRotZ[2] = 18000; }},
        {"fixtureSceneHeight", 207057 + 4, le32(250), [&] { d.fixtureSceneHeight[2] = 250; }},
        {"sceneRoomSize", 209105, f32(10.5f) + f32(4) + f32(20.25f),
            [&] {
                // Three 32-bit floats back to back make up the whole 12 bytes of section I.
                d.sceneRoomSize = {10.5f, 4, 20.25f};
            }},
        {"ceiling", 209117, fixed("sky.bmp", 256),
            [&] { d.wallImages().ceiling = programPath(QStringLiteral("3dObjects/Wall Textures/sky.bmp")); }},
        {"floor", 209117 + 1280, fixed("wood.jpg", 256),
            [&] { d.wallImages().floor = QStringLiteral("wood.jpg"); }},
        {"fixtureMatrixX", 213777 + 4, le32(6), [&] { d.fixtureMatrixX[2] = 6; }},
        {"fixtureMatrixY", 215825 + 4, le32(7), [&] { d.fixtureMatrixY[2] = 7; }},
    };
    for (const Probe &p : probes)
        p.set();
    const QByteArray bytes = encoded();
    // An unchanged length shows that the probes did not shift the columns after them; without that
    // the offsets would mean nothing.
    ASSERT_EQ(bytes.size(), 219690);
    for (const Probe &p : probes)
        EXPECT_EQ(bytes.mid(p.offset, p.bytes.size()).toHex(' '), p.bytes.toHex(' ')) << p.field;
}

TEST_F(ShowFileTest, AnObjectsAliasIsKeptAsTypedAndOnlyItsPathIsTrimmed)
{
    sizeDesk(512);
    DeskState &d = desk();
    clsThreeDObject truss;
    truss.objectAlias = QStringLiteral("  Truss A ");
    truss.fileNamePath = QStringLiteral("  3dObjects\\truss.3ds  ");
    truss.ObjectColor = 0x102030;
    truss.x = 1.5f;
    truss.Scalez = 2;
    d.objectList.push_back(truss);
    const QByteArray bytes = encoded();
    // One object adds 558 bytes: two text fields of 255, the colour and a zero field of 4 each,
    // nine floats and 4 zero bytes.
    ASSERT_EQ(bytes.size(), 219690 + 558);
    // Section J, the one object, stands where section K of the empty show began.
    const QByteArray record = fixed("  Truss A ", 255) + fixed("3dObjects\\truss.3ds", 255) + le32(0x102030)
        + zeros(4) + f32(1.5f) + f32(0) + f32(0) + f32(0) + f32(0) + f32(0) + f32(0) + f32(0) + f32(2)
        + zeros(4);
    ASSERT_EQ(record.size(), 558);
    EXPECT_EQ(bytes.mid(209117, 558).toHex(' '), record.toHex(' '));

    // Loaded again, the alias is the whole field, its leading blanks with it.
    const QString path = configPath(QStringLiteral("objects.QCF"));
    ASSERT_TRUE(showfile::saveShowFile(path));
    d.objectList.clear();
    ASSERT_TRUE(showfile::loadShowFile(path));
    ASSERT_EQ(desk().objectList.size(), 1u);
    // The load does not cut the filling blanks of the alias, so the text is 255 characters long;
    // the path comes back trimmed, as it was stored.
    EXPECT_EQ(desk().objectList[0].objectAlias, QStringLiteral("  Truss A ").leftJustified(255));
    EXPECT_EQ(desk().objectList[0].fileNamePath, QStringLiteral("3dObjects\\truss.3ds"));
}

TEST_F(ShowFileTest, ThreeUniverseShowRoundTripsByteForByte)
{
    sizeDesk(1536);
    DeskState &d = desk();
    // Characters such as the dash, the curly quotes, the euro sign and Œ lie outside Latin-1 but
    // in code page 1252, where each takes one byte.
    const QString accents = QString::fromUtf8("Bühne – “Café” €5 Œuvre ÿ");
    // The columns get patterns with different divisors, signs and texts, so that two columns
    // swapped in the file do not compare equal. Channel 1536 and schedule entry 256 carry accented
    // texts at the very end of their tables, where a count that is one short would lose them.
    for (int c = 1; c <= 1536; ++c) {
        d.channelFade[c] = c % 2 == 0;
        d.setChannelAttribute(c, c % 7 == 0 ? QStringLiteral("pan") : QStringLiteral("none"));
        d.channelInvert[c] = c % 3 == 0;
        d.channelSynced[c] = c % 5 == 0;
        d.channelSyncSource[c] = static_cast<int16_t>(c);
        d.pilotEnabled[c] = c % 11 == 0;
        d.strobeHighValue[c] = c * 3;
        d.strobeLowValue[c] = c % 256;
        d.strobeIntensityFlag[c] = c % 13 == 0;
        d.strobeRateFlag[c] = c % 17 == 0;
        d.channelFixtureLabel[c] = QStringLiteral("Spot %1").arg(c / 16 + 1);
        d.channelFixtureType[c] = c % 9 == 0 ? accents : QStringLiteral("Spot");
        d.pilotMinLevel[c] = static_cast<int16_t>(c % 100);
        d.pilotMaxLevel[c] = static_cast<int16_t>(255 - c % 100);
        d.fixtureIconTop[c] = c * 900;
        d.fixtureIconLeft[c] = -c;
        d.pilotConfigPath[c] = c <= 256 ? QStringLiteral("pilot%1").arg(c) : QString();
        d.shortcutSequencePath[c] = c <= 511 ? QStringLiteral("Seq\\%1.QSQ").arg(c) : QString();
        d.fixtureAlias[c] = QStringLiteral("Fixture %1").arg(c);
        d.channelReservedText[c] = c == 1536 ? accents : QString();
        d.pilotSceneInterval[c] = static_cast<int16_t>(c % 6);
        d.fixtureAreaMaxX[c] = 255;
        d.fixtureAreaMaxY[c] = static_cast<int16_t>(200 + c % 50);
        d.fixtureAreaMinX[c] = static_cast<int16_t>(c % 10);
        d.fixtureAreaMinY[c] = 1;
        d.fixtureSceneRotX[c] = c * 100;
        d.fixtureSceneRotY[c] = -c * 100;
        d.fixtureSceneRotZ[c] = 27000;
        d.fixtureSceneHeight[c] = c;
        d.fixtureView[c] = c % 4 == 0 ? QStringLiteral("Stage") : QString();
        d.fixtureSlotName[c] = c <= 8 ? QStringLiteral("View %1").arg(c + 1) : QString();
        d.fixtureMatrixFlag[c] = c % 8 == 0 ? QStringLiteral("YesMatrix") : QString();
        d.fixtureMatrixX[c] = c % 8;
        d.fixtureMatrixY[c] = c / 8;
        d.fixtureLayer[c] = c % 8 == 0 ? QStringLiteral("Matrix ß") : QString();
    }
    for (int i = 0; i < 256; ++i) {
        d.reservedShowTable1[i] = i;
        d.reservedShowTable2[i] = -i;
        d.reservedShowTable3[i] = i * 1000;
    }
    d.fixtureCount = 96;
    d.profileCount = 30;
    d.strobeRateMinimum = 12;
    d.strobeIntensityMinimum = 34;
    for (int g = 1; g <= 256; ++g) {
        d.groupNames[g] = g % 2 ? QStringLiteral("Group é%1").arg(g) : QString();
        d.groupMembers[g] = g % 2 ? QStringLiteral("%1,%2,").arg(g).arg(g + 1) : QString();
        d.multiChaseNames[g] = QStringLiteral("Chase %1").arg(g);
        d.scheduleShortcutFiles[g] = g == 256 ? accents : QString();
    }
    for (int p = 1; p <= 8; ++p)
        d.playbackLabels[p] = QStringLiteral("Playback „%1“").arg(p);
    d.sceneRoomSize = {12.5f, 6.0f, 30.75f};

    // Slots 1 to 25 are stored as columns and 26 to 30 in the extended section, so both ways of
    // storing are in this file.
    d.setProfileSlotCount(30);
    for (int p = 1; p <= 30; ++p) {
        if (p == 9 || p == 28)
            continue; // left empty: written as blank profiles
        ClsFixture &f = d.profile(p);
        f.taken = p != 7; // an untaken slot keeps only its name, channel count and icon
        f.Name = p == 3 ? accents : QStringLiteral("Profile %1").arg(p);
        f.ChannelsUsed = static_cast<int16_t>(p % 32 + 1);
        f.iconpath = QStringLiteral("spot%1.bmp").arg(p);
        // The file has these four fields only for the first 25 slots, so values set above that
        // would not survive the load.
        if (p <= 25) {
            f.setPanRange(static_cast<int16_t>(540 - p));
            f.setTiltRange(static_cast<int16_t>(270 - p));
            f.setBeamAngle(static_cast<int16_t>(p));
            f.setFixtureType(p % 2 ? QStringLiteral("Moving Head") : QStringLiteral("Par 64"));
        }
        // An untaken slot loses its channel names and ranges on the way through the file; set
        // here, they would make the later comparison fail.
        if (!f.taken)
            continue;
        // From the names "pan" in slot 1 and "dimmer" in slot 2 the load finds the role channels,
        // as the checks at the end expect.
        for (int s = 1; s <= 32; ++s)
            f.setChannel_prop(s,
                s == 1       ? QStringLiteral("pan")
                    : s == 2 ? QStringLiteral("dimmer")
                             : QString());
        // Slots 1, 6 and so on to 31 and ranges 1, 8 and so on to 50 include the first and the
        // last range. The modulo keeps the values within the one byte the file has for them: range
        // 50 in slot 31 gives from 250 and too 281 % 256 = 25.
        for (int s = 1; s <= 32; s += 5) {
            for (int r = 1; r <= 50; r += 7) {
                f.setProperties(r, s, QStringLiteral("Range %1/%2 ü").arg(r).arg(s));
                f.setFrom(r, s, static_cast<int16_t>((r * 5) % 256));
                f.setToo(r, s, static_cast<int16_t>((r * 5 + s) % 256));
            }
        }
    }

    // The ceiling file has to exist on disk, or the load would drop all six textures. The other
    // five names need no file.
    ASSERT_TRUE(QDir().mkpath(textureFolder()));
    writeFile(textureFolder() + QStringLiteral("sky.bmp"), "BM");
    clsWallTextures &walls = d.wallImages();
    walls.ceiling = textureFolder() + QStringLiteral("sky.bmp");
    walls.leftWall = textureFolder() + QStringLiteral("left.bmp");
    walls.rightWall = QStringLiteral("right.bmp");
    // A full path from another folder: only the part after the last backslash counts, and the load
    // puts this desk's texture folder in front.
    walls.backWall = QStringLiteral("C:\\Quillmora\\3dObjects\\Wall Textures\\back wall.jpg");
    walls.frontWall = QString();
    walls.floor = QStringLiteral("floor ü.bmp");

    clsThreeDObject truss;
    truss.objectAlias = QStringLiteral("Truss €");
    truss.fileNamePath = QStringLiteral("3dObjects\\truss.3ds");
    truss.ObjectColor = 255 + 256 * 128;
    truss.x = 1.5f;
    truss.Y = -2;
    truss.z = 3.25f;
    truss.xRotation = 90;
    truss.yRotation = 45;
    truss.zRotation = -30;
    truss.ScaleX = 1;
    truss.ScaleY = 2;
    truss.Scalez = 0.5f;
    d.objectList.push_back(truss);
    clsThreeDObject screen;
    screen.objectAlias = QStringLiteral("Screen");
    screen.fileNamePath = QStringLiteral("3dObjects\\screen.3ds");
    d.objectList.push_back(screen);

    const QString path = configPath(QStringLiteral("three.QCF"));
    ASSERT_TRUE(showfile::saveShowFile(path));
    const QByteArray saved = readFile(path);
    // Trailer: 1,536 channels in 3 universes, 2 objects; five extended slots before it.
    EXPECT_EQ(saved.right(793).left(12), le32(1536) + le32(3) + le32(2));
    // The extended section lies just before the trailer: a 54-byte head (50 characters of marker
    // and a 4-byte count) and five slots of 420,130 bytes. Its place is counted back from the
    // file's end, as the sections before it vary in length with their texts.
    const qsizetype extendedAt = saved.size() - 793 - 54 - 5 * 420130;
    // The count is the total of 30 slots, not the five that follow.
    EXPECT_EQ(saved.mid(extendedAt, 54), fixed("more that 25 Light Classes", 50) + le32(30));
    const DeskState before = desk();

    // Another show in the desk: the load has to replace all of it.
    resetDeskState();
    sizeDesk(512);
    desk().setChannelAttribute(3, QStringLiteral("tilt"));
    // Forty slots, ten more than the file has, so the load has to shrink the table and drop the
    // stale slot 33.
    desk().setProfileSlotCount(40);
    desk().profile(33).Name = QStringLiteral("stale");

    ASSERT_TRUE(showfile::loadShowFile(path));
    const DeskState &after = desk();
    EXPECT_EQ(after.channelCount, 1536);
    EXPECT_EQ(after.channelFade, before.channelFade);
    EXPECT_EQ(after.channelAttribute, before.channelAttribute);
    // channelFree is not a column of the file; after the load it has to agree with the attribute,
    // true just where that is "none".
    for (int c = 1; c <= 1536; ++c)
        ASSERT_EQ(after.channelFree[c], after.channelAttribute[c] == u"none") << "channel " << c;
    EXPECT_EQ(after.channelInvert, before.channelInvert);
    EXPECT_EQ(after.channelSynced, before.channelSynced);
    EXPECT_EQ(after.channelSyncSource, before.channelSyncSource);
    EXPECT_EQ(after.pilotEnabled, before.pilotEnabled);
    EXPECT_EQ(after.strobeHighValue, before.strobeHighValue);
    EXPECT_EQ(after.strobeLowValue, before.strobeLowValue);
    EXPECT_EQ(after.strobeIntensityFlag, before.strobeIntensityFlag);
    EXPECT_EQ(after.strobeRateFlag, before.strobeRateFlag);
    EXPECT_EQ(after.channelFixtureLabel, before.channelFixtureLabel);
    EXPECT_EQ(after.channelFixtureType, before.channelFixtureType);
    EXPECT_EQ(after.pilotMinLevel, before.pilotMinLevel);
    EXPECT_EQ(after.pilotMaxLevel, before.pilotMaxLevel);
    EXPECT_EQ(after.fixtureIconTop, before.fixtureIconTop);
    EXPECT_EQ(after.fixtureIconLeft, before.fixtureIconLeft);
    EXPECT_EQ(after.pilotConfigPath, before.pilotConfigPath);
    EXPECT_EQ(after.shortcutSequencePath, before.shortcutSequencePath);
    EXPECT_EQ(after.fixtureAlias, before.fixtureAlias);
    EXPECT_EQ(after.channelReservedText, before.channelReservedText);
    EXPECT_EQ(after.pilotSceneInterval, before.pilotSceneInterval);
    EXPECT_EQ(after.reservedShowTable1, before.reservedShowTable1);
    EXPECT_EQ(after.reservedShowTable2, before.reservedShowTable2);
    EXPECT_EQ(after.reservedShowTable3, before.reservedShowTable3);
    EXPECT_EQ(after.fixtureCount, 96);
    EXPECT_EQ(after.profileCount, 30);
    EXPECT_EQ(after.strobeRateMinimum, 12);
    EXPECT_EQ(after.strobeIntensityMinimum, 34);
    EXPECT_EQ(after.groupMembers, before.groupMembers);
    EXPECT_EQ(after.groupNames, before.groupNames);
    EXPECT_EQ(after.playbackLabels, before.playbackLabels);
    EXPECT_EQ(after.scheduleShortcutFiles, before.scheduleShortcutFiles);
    EXPECT_EQ(after.multiChaseNames, before.multiChaseNames);
    EXPECT_EQ(after.fixtureAreaMaxX, before.fixtureAreaMaxX);
    EXPECT_EQ(after.fixtureAreaMaxY, before.fixtureAreaMaxY);
    EXPECT_EQ(after.fixtureAreaMinX, before.fixtureAreaMinX);
    EXPECT_EQ(after.fixtureAreaMinY, before.fixtureAreaMinY);
    EXPECT_EQ(after.fixtureSceneRotX, before.fixtureSceneRotX);
    EXPECT_EQ(after.fixtureSceneRotY, before.fixtureSceneRotY);
    EXPECT_EQ(after.fixtureSceneRotZ, before.fixtureSceneRotZ);
    EXPECT_EQ(after.fixtureSceneHeight, before.fixtureSceneHeight);
    EXPECT_EQ(after.sceneRoomSize, before.sceneRoomSize);
    EXPECT_EQ(after.fixtureView, before.fixtureView);
    EXPECT_EQ(after.fixtureSlotName, before.fixtureSlotName);
    EXPECT_EQ(after.fixtureMatrixFlag, before.fixtureMatrixFlag);
    EXPECT_EQ(after.fixtureMatrixX, before.fixtureMatrixX);
    EXPECT_EQ(after.fixtureMatrixY, before.fixtureMatrixY);
    EXPECT_EQ(after.fixtureLayer, before.fixtureLayer);

    // The alias comes back as the whole fixed field, the path trimmed.
    ASSERT_EQ(after.objectList.size(), 2u);
    // The alias is the one member that does not come back equal, so the expected object differs
    // from the saved one in it alone.
    clsThreeDObject expected = truss;
    expected.objectAlias = truss.objectAlias.leftJustified(255);
    EXPECT_EQ(after.objectList[0], expected);
    EXPECT_EQ(after.objectList[1].objectAlias, screen.objectAlias.leftJustified(255));
    EXPECT_EQ(after.objectList[1].fileNamePath, screen.fileNamePath);

    // The textures point into this program folder's texture folder.
    ASSERT_TRUE(after.myClsWallImages.has_value());
    EXPECT_EQ(after.myClsWallImages->ceiling, textureFolder() + QStringLiteral("sky.bmp"));
    EXPECT_EQ(after.myClsWallImages->rightWall, textureFolder() + QStringLiteral("right.bmp"));
    EXPECT_EQ(after.myClsWallImages->backWall, textureFolder() + QStringLiteral("back wall.jpg"));
    // The empty name comes back as the folder alone, because the folder is put in front of it like
    // the others.
    EXPECT_EQ(after.myClsWallImages->frontWall, textureFolder());
    EXPECT_EQ(after.myClsWallImages->floor, textureFolder() + QStringLiteral("floor ü.bmp"));

    ASSERT_EQ(after.profileSlotCount(), 30);
    // A slot that was left empty may be null in the old state; after the load it has a profile,
    // which has to equal a default one.
    const ClsFixture blank;
    for (int p = 1; p <= 30; ++p) {
        const auto &was = before.fixtureProfiles[static_cast<size_t>(p)];
        ASSERT_TRUE(after.fixtureProfiles[static_cast<size_t>(p)]) << p;
        expectSameStoredProfile(*after.fixtureProfiles[static_cast<size_t>(p)], was ? *was : blank, p);
    }
    // The role channels are found again from the names.
    EXPECT_EQ(desk().profile(1).panChannel(), 1);
    // Slot 27 shows that the extended slots get their role channels too; slot 7 was untaken, so it
    // has no channel names and answers 0.
    EXPECT_EQ(desk().profile(27).dimmmerChannel(), 2);
    EXPECT_EQ(desk().profile(7).panChannel(), 0);

    // Saving again brings out what the field comparisons miss: load and save together must not
    // change a byte.
    ASSERT_TRUE(showfile::saveShowFile(path));
    EXPECT_TRUE(readFile(path) == saved) << "a loaded show saves to different bytes";
}

// A dimmer show repeats a few texts on every channel and gives each fixture its label as
// alias: the load keeps one copy of each text for the whole show (across columns and
// profiles), the text tables take blocks of entries only for texts of their own, and the
// show saves to the very bytes it was read from.
TEST_F(ShowFileTest, RepeatedTextsOfAShowShareOneCopyAndItSavesAsBefore)
{
    const int32_t channels = 4 * DeskState::kUniverseSize;
    sizeDesk(channels);
    DeskState &d = desk();
    for (int32_t c = 1; c <= channels; ++c) {
        // Texts made afresh for each channel, so that nothing is shared before the save.
        d.setChannelAttribute(c, QString::fromLatin1("dimmer"));
        // This text is different for every channel, but the alias below repeats it, so label and
        // alias of a channel can share one copy.
        d.channelFixtureLabel[c] = QStringLiteral("Dimmer %1").arg(c);
        d.channelFixtureType[c] = QString::fromLatin1("Dimmer");
        d.fixtureAlias[c] = QStringLiteral("Dimmer %1").arg(c);
        d.fixtureView[c] = QString::fromLatin1("View 1");
    }
    d.fixtureCount = static_cast<int16_t>(channels);
    for (int p : {1, 2}) {
        ClsFixture &f = d.profile(p);
        f.taken = true;
        f.Name = QStringLiteral("Dimmer %1").arg(p);
        f.ChannelsUsed = 1;
        f.setChannel_prop(1, QString::fromLatin1("dimmer"));
        // Channel 1's ranges sit in slot 2, one above the channel.
        f.setProperties(1, 2, QString::fromLatin1("Dimmer 0-100%"));
        f.setToo(1, 2, 255);
    }
    d.profileCount = 2;
    const QString path = configPath(QStringLiteral("dimmers.QCF"));
    ASSERT_TRUE(showfile::saveShowFile(path));
    const QByteArray saved = readFile(path);

    resetDeskState();
    // Sized to 512 only, so the load has to enlarge the tables to the file's 2,048 channels.
    sizeDesk(512);
    ASSERT_TRUE(showfile::loadShowFile(path));
    const DeskState &shown = desk();
    ASSERT_EQ(shown.channelCount, channels);
    for (int32_t c = 1; c <= channels; ++c) {
        ASSERT_EQ(shown.channelAttribute[c], QStringLiteral("dimmer"));
        // constData() gives the address of the characters, so equal addresses mean one shared copy
        // and not just equal texts; it does not detach the string.
        ASSERT_EQ(shown.channelAttribute[c].constData(), shown.channelAttribute[1].constData()) << c;
        ASSERT_EQ(shown.channelFixtureType[c].constData(), shown.channelFixtureType[1].constData()) << c;
        ASSERT_EQ(shown.fixtureView[c].constData(), shown.fixtureView[1].constData()) << c;
        ASSERT_EQ(shown.channelFixtureLabel[c], QStringLiteral("Dimmer %1").arg(c));
        // Sharing across two columns: the label and the alias of a channel are read from different
        // places in the file.
        ASSERT_EQ(shown.fixtureAlias[c].constData(), shown.channelFixtureLabel[c].constData()) << c;
        ASSERT_TRUE(shown.channelFree[c] == false) << c;
    }
    // The attribute of the channels and of the profiles' channel is one text as well.
    EXPECT_EQ(shown.channelAttribute[1].constData(), shown.fixtureProfiles[1]->Channel_prop(1).constData());
    EXPECT_EQ(shown.fixtureProfiles[1]->properties(1, 2).constData(),
        shown.fixtureProfiles[2]->properties(1, 2).constData());

    const std::pair<const char *, int> blocks[] = {
        {"channelAttribute", shown.channelAttribute.ownedBlocks()},
        {"channelColorText", shown.channelColorText.ownedBlocks()},
        {"channelFixtureLabel", shown.channelFixtureLabel.ownedBlocks()},
        {"channelFixtureType", shown.channelFixtureType.ownedBlocks()},
        {"channelReservedText", shown.channelReservedText.ownedBlocks()},
        {"shortcutSequencePath", shown.shortcutSequencePath.ownedBlocks()},
        {"pilotConfigPath", shown.pilotConfigPath.ownedBlocks()},
        {"fixtureAlias", shown.fixtureAlias.ownedBlocks()},
        {"fixtureSlotName", shown.fixtureSlotName.ownedBlocks()},
        {"fixtureView", shown.fixtureView.ownedBlocks()},
        {"fixtureLayer", shown.fixtureLayer.ownedBlocks()},
        {"fixtureMatrixFlag", shown.fixtureMatrixFlag.ownedBlocks()},
    };
    // Only label and alias differ from channel to channel, so only they own blocks, one for every
    // kBlockSize channels; a table that holds one repeated text owns none.
    const int perFixture = channels / Table<QString>::kBlockSize;
    for (const auto &[name, owned] : blocks) {
        const bool ownTexts
            = std::string(name) == "channelFixtureLabel" || std::string(name) == "fixtureAlias";
        EXPECT_EQ(owned, ownTexts ? perFixture : 0) << name;
    }

    // Renaming one fixture changes that entry alone.
    desk().fixtureAlias[7] = QStringLiteral("Front");
    // shown refers to the live desk, so the renamed alias is already in it; the label must not
    // follow, though both had shared one text.
    EXPECT_EQ(shown.channelFixtureLabel[7], QStringLiteral("Dimmer 7"));
    // Put back, or the bytes compared next would differ in this alias.
    desk().fixtureAlias[7] = QStringLiteral("Dimmer 7");

    EXPECT_EQ(encoded(), saved);
    const QString again = configPath(QStringLiteral("dimmers again.QCF"));
    ASSERT_TRUE(showfile::saveShowFile(again));
    EXPECT_EQ(readFile(again), saved);
}

TEST_F(ShowFileTest, LoadRestoresProfileSlotsAsStored)
{
    sizeDesk(512);
    DeskState &d = desk();
    // Slot 26 is the first extended one, so the test has an untaken slot (2), a taken slot stored
    // as columns (3) and an extended slot (26) side by side.
    d.setProfileSlotCount(26);
    ClsFixture &untaken = d.profile(2);
    untaken.Name = QStringLiteral("Parked");
    untaken.ChannelsUsed = 4;
    untaken.iconpath = QStringLiteral("par.bmp");
    untaken.setChannel_prop(1, QStringLiteral("dimmer"));
    untaken.setProperties(1, 2, QStringLiteral("open"));
    ClsFixture &spot = d.profile(3);
    spot.taken = true;
    spot.Name = QStringLiteral("Spot");
    spot.setChannel_prop(4, QStringLiteral("pan"));
    spot.setProperties(1, 5, QStringLiteral("strobe"));
    spot.setFrom(1, 5, 10);
    spot.setToo(1, 5, 20);
    spot.setFrom(2, 5, 30); // a range without a name
    ClsFixture &extra = d.profile(26);
    extra.taken = true;
    extra.Name = QStringLiteral("Extra");
    extra.setPanRange(540);
    extra.setFixtureType(QStringLiteral("Moving Head"));
    extra.setFrom(2, 5, 30);
    extra.setChannel_prop(2, QStringLiteral("tilt"));

    const QString path = configPath(QStringLiteral("slots.QCF"));
    ASSERT_TRUE(showfile::saveShowFile(path));
    resetDeskState();
    sizeDesk(512);
    ASSERT_TRUE(showfile::loadShowFile(path));

    const ClsFixture &p2 = desk().profile(2);
    EXPECT_EQ(p2.Name, QStringLiteral("Parked"));
    EXPECT_EQ(p2.ChannelsUsed, 4);
    EXPECT_EQ(p2.iconpath, QStringLiteral("par.bmp"));
    // Channel and range names of an untaken slot do not come back, only the name, count and icon
    // above.
    EXPECT_TRUE(p2.Channel_prop(1).isEmpty());
    EXPECT_TRUE(p2.properties(1, 2).isEmpty());

    const ClsFixture &p3 = desk().profile(3);
    EXPECT_EQ(p3.properties(1, 5), QStringLiteral("strobe"));
    EXPECT_EQ(p3.from(1, 5), 10);
    EXPECT_EQ(p3.too(1, 5), 20);
    // Slot 3 gives 0 for the start of a range without a name, although 30 was set; the extended
    // slot below gives its 30 back.
    EXPECT_EQ(p3.from(2, 5), 0);
    EXPECT_EQ(p3.panChannel(), 4);

    const ClsFixture &p26 = desk().profile(26);
    EXPECT_EQ(p26.Name, QStringLiteral("Extra"));
    EXPECT_EQ(p26.from(2, 5), 30);
    // The pan range and the type are not kept for an extended slot, so 540 and "Moving Head" are
    // gone after the load.
    EXPECT_EQ(p26.panRange(), 0);
    EXPECT_TRUE(p26.fixtureType().isEmpty());
    EXPECT_EQ(p26.tiltChannel(), 2);
}

// A show keeps channel slots 1..32 of a profile, and channel c's ranges sit in slot c + 1:
// those of a 32nd channel come back from the profile's own file.
TEST_F(ShowFileTest, TheRangesOfA32ndChannelComeBackFromTheProfilesOwnFile)
{
    sizeDesk(512);
    DeskState &d = desk();
    // Two copies of the same profile are built: made goes into the profile's own .FIX file
    // together with these editor fields, table into the show.
    ProfileEditorFields fields;
    fields.channelCountText = QStringLiteral("32");
    fields.nameText = QStringLiteral("Big Bar");
    ClsFixture made;
    ClsFixture &table = d.profile(1);
    table.taken = true;
    table.Name = QStringLiteral("Big Bar");
    table.ChannelsUsed = 32;
    for (int c = 1; c <= 32; ++c) {
        const QString attribute = c == 32 ? QStringLiteral("shutter") : QStringLiteral("dimmer%1").arg(c);
        fields.grid.push_back({QStringLiteral("Channel %1:").arg(c), attribute});
        table.setChannel_prop(c, attribute);
        for (ClsFixture *p : {&made, &table}) {
            // For channel 32 the slot is 33, one more than the show file keeps; its end value is
            // 100 + 32 = 132.
            p->setProperties(1, c + 1, QStringLiteral("open %1").arg(c));
            p->setFrom(1, c + 1, 10);
            p->setToo(1, c + 1, static_cast<int16_t>(100 + c));
        }
    }
    for (ClsFixture *p : {&made, &table}) {
        p->setProperties(2, 33, QStringLiteral("strobe"));
        p->setFrom(2, 33, 200);
        p->setToo(2, 33, 255);
    }
    d.profileCount = 2;
    // The profile lies in a subfolder, while the show is given just the name Big Bar, so the load
    // has to find the file below Fixtures by that name.
    QDir().mkpath(programPath(QStringLiteral("Fixtures/Maker")));
    const QString profilePath = programPath(QStringLiteral("Fixtures/Maker/Big Bar.FIX"));
    ASSERT_EQ(writeProfileFile(profilePath, fields, made), ProfileFileOutcome::Done);

    const QString path = configPath(QStringLiteral("bars.QCF"));
    ASSERT_TRUE(showfile::saveShowFile(path));
    const QByteArray saved = readFile(path);
    resetDeskState();
    sizeDesk(512);
    ASSERT_TRUE(showfile::loadShowFile(path));
    const ClsFixture &loaded = desk().profile(1);
    // Slot 33 can only come from Big Bar.FIX, as the show stops at slot 32.
    EXPECT_EQ(loaded.properties(1, 33), QStringLiteral("open 32"));
    EXPECT_EQ(loaded.too(1, 33), 132);
    EXPECT_EQ(loaded.properties(2, 33), QStringLiteral("strobe"));
    EXPECT_EQ(loaded.from(2, 33), 200);
    EXPECT_EQ(loaded.too(2, 33), 255);
    EXPECT_EQ(loaded.properties(1, 32), QStringLiteral("open 31")) << "stored in the show";
    EXPECT_TRUE(dialogs().messages().empty());
    // The show file itself stays as it was written.
    ASSERT_TRUE(showfile::saveShowFile(path));
    // The restored ranges of slot 33 do not enter the show file, so the bytes stay equal.
    EXPECT_EQ(readFile(path), saved);

    // Without the profile's file the ranges cannot come back, and the load says so once.
    ASSERT_TRUE(QFile::remove(profilePath));
    resetDeskState();
    sizeDesk(512);
    // One answer for one message, though two ranges of the channel are lost; the load still
    // succeeds with the rest of the show.
    dialogs().ok();
    ASSERT_TRUE(showfile::loadShowFile(path));
    EXPECT_TRUE(desk().profile(1).properties(2, 33).isEmpty());
    EXPECT_EQ(desk().profile(1).properties(1, 32), QStringLiteral("open 31"));
    EXPECT_EQ(dialogs().messages(),
        (std::vector<QString> {
            QStringLiteral("The value ranges of channel 32 of Big Bar could not be restored: "
                           "the show does not keep them, and the profile's own file is not in "
                           "the Fixtures folder")}));
}

TEST_F(ShowFileTest, FileWithoutMarkerIsOneUniverse)
{
    sizeDesk(512);
    desk().setChannelAttribute(5, QStringLiteral("pan"));
    desk().channelFixtureLabel[512] = QStringLiteral("Last 1");
    QByteArray bytes = encoded();
    // The single-universe format: its trailer's count is not read.
    const qsizetype trailer = bytes.size() - 793;
    // A count of 1,536 is written where the trailer holds 512; a loader that used it would look
    // for columns three times as long.
    bytes.replace(trailer, 4, le32(1536));
    // The marker text lies 28 bytes into the trailer, after three counts of 4 bytes and 16 zero
    // bytes. Without it the file counts as the single-universe format.
    bytes.replace(trailer + 28, 255, zeros(255));
    const QString path = configPath(QStringLiteral("old.QCF"));
    writeFile(path, bytes);

    resetDeskState();
    // Four universes in the desk, so the load has to shrink the tables as well as fill them.
    sizeDesk(2048);
    ASSERT_TRUE(showfile::loadShowFile(path));
    EXPECT_EQ(desk().channelCount, 512);
    EXPECT_EQ(desk().channelAttribute.upper(), 512);
    EXPECT_EQ(desk().channelAttribute[5], QStringLiteral("pan"));
    EXPECT_EQ(desk().channelFixtureLabel[512], QStringLiteral("Last 1"));
}

TEST_F(ShowFileTest, WallTexturesNeedTheirCeilingInTheProgramFolder)
{
    sizeDesk(512);
    // The test puts no ceiling file of this name on disk. The load still succeeds but leaves out
    // all the textures, the floor's name among them.
    desk().wallImages().ceiling = QStringLiteral("missing.bmp");
    desk().wallImages().floor = QStringLiteral("floor.bmp");
    const QString path = configPath(QStringLiteral("walls.QCF"));
    ASSERT_TRUE(showfile::saveShowFile(path));

    ASSERT_TRUE(showfile::loadShowFile(path));
    EXPECT_FALSE(desk().myClsWallImages.has_value());
}

TEST_F(ShowFileTest, DamagedFilesAreRefusedAndTheDeskKeepsItsShow)
{
    // Two healthy files: one universe with a label in every channel, with and without an
    // extended profile slot.
    sizeDesk(512);
    for (int c = 1; c <= 512; ++c)
        desk().channelFixtureLabel[c] = QStringLiteral("Dim %1").arg(c);
    const QByteArray plain = encoded();
    // Slot 26 makes the second file carry the extended section; the rest of the desk stays the
    // same, so both files agree up to plainBody.
    desk().setProfileSlotCount(26);
    desk().profile(26).Name = QStringLiteral("Extra");
    const QByteArray extended = encoded();
    const qsizetype plainBody = plain.size() - 793;
    const qsizetype headAt = plainBody; // the extended file's section M starts where the plain body ends
    // The trailer is found from the end of the file, since its length is fixed at 793 bytes while
    // the body varies.
    const auto trailerAt = [](const QByteArray &b) { return b.size() - 793; };

    // file is a function that works on a copy, so the damaged bytes are made when the case runs
    // and no case inherits another's damage.
    struct Case {
        const char *name;
        std::function<QByteArray()> file;
        QString description;
    };
    // A byte more or less shifts the trailer read from the end, so its marker no longer matches
    // and the file is taken as 512 channels. The plain file cut by one then lacks the second byte
    // of the last text length, at plainBody - 2, and the padded one has a byte left over at
    // plainBody. 513 is no whole number of universes, 65 x 512 = 33,280 is above the limit of 64,
    // and 64 x 512 passes that check but needs a far longer body.
    const Case cases[] = {
        {"truncated by one byte", [&] { return extended.chopped(1); },
            QStringLiteral("The file is too short for 26 profile slots")},
        {"truncated plain file", [&] { return plain.chopped(1); },
            QStringLiteral("Unexpected end of file at byte %1").arg(plainBody - 2)},
        {"padded by one byte", [&] { return extended + '\0'; },
            QStringLiteral("Unexpected data after the last section at byte %1").arg(extended.size() - 793)},
        {"padded plain file", [&] { return plain + QByteArray(1, '\0'); },
            QStringLiteral("Unexpected data after the last section at byte %1").arg(plainBody)},
        {"shorter than the trailer", [&] { return plain.right(792); },
            QStringLiteral("The file is 792 bytes long, shorter than its trailer of 793 bytes")},
        {"no channels", [&] { return QByteArray(plain).replace(trailerAt(plain), 4, le32(0)); },
            QStringLiteral("Invalid channel count 0")},
        {"513 channels", [&] { return QByteArray(plain).replace(trailerAt(plain), 4, le32(513)); },
            QStringLiteral("Invalid channel count 513")},
        {"65 universes", [&] { return QByteArray(plain).replace(trailerAt(plain), 4, le32(65 * 512)); },
            QStringLiteral("Invalid channel count 33280")},
        {"64 universes in a one-universe file",
            [&] { return QByteArray(plain).replace(trailerAt(plain), 4, le32(64 * 512)); },
            QStringLiteral("The file is too short for 32768 channels")},
        {"negative text length", [&] { return QByteArray(plain).replace(1024, 2, le16(-1)); },
            QStringLiteral("Negative text length -1 at byte 1024")},
        {"text length beyond the file",
            [&] { return QByteArray(plain).replace(plainBody - 2, 2, le16(100)); },
            QStringLiteral("Unexpected end of file at byte %1").arg(plainBody)},
        {"object count beyond the file",
            [&] { return QByteArray(plain).replace(trailerAt(plain) + 8, 4, le32(1000)); },
            QStringLiteral("The file is too short for 1000 3-D objects")},
        {"negative object count",
            [&] { return QByteArray(plain).replace(trailerAt(plain) + 8, 4, le32(-1)); },
            QStringLiteral("Invalid 3-D object count -1")},
        {"extended slots beyond the file",
            [&] { return QByteArray(extended).replace(headAt + 50, 4, le32(27)); },
            QStringLiteral("The file is too short for 27 profile slots")},
        {"extended slots below 26", [&] { return QByteArray(extended).replace(headAt + 50, 4, le32(25)); },
            QStringLiteral("Invalid profile slot count 25")},
    };

    // The show in the desk before every attempt: two universes, a profile, an object.
    resetDeskState();
    // Two universes and values in channel 700, which a one-universe file does not have: a load
    // that resized or cleared the desk before finding the damage would lose them.
    sizeDesk(1024);
    DeskState &d = desk();
    d.setChannelAttribute(700, QStringLiteral("pan"));
    d.channelFixtureLabel[700] = QStringLiteral("Spot 1");
    d.fixtureAlias[1] = QStringLiteral("Spot 1");
    d.groupNames[4] = QStringLiteral("Front");
    d.fixtureCount = 1;
    d.profileCount = 1;
    d.profile(1).Name = QStringLiteral("Spot");
    d.objectList.push_back(clsThreeDObject {});
    d.wallImages().ceiling = QStringLiteral("sky.bmp");
    // Taken once before the loop; since a refused load must change nothing, the same copy serves
    // for all cases.
    const DeskState before = desk();

    const QString path = configPath(QStringLiteral("damaged.QCF"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, c.file());
        dialogs().clearRecord();
        dialogs().ok();
        EXPECT_FALSE(showfile::loadShowFile(path));
        EXPECT_EQ(dialogs().messages(),
            std::vector<QString> {QStringLiteral("Error loading Configuration File ") + c.description});

        const DeskState &now = desk();
        EXPECT_EQ(now.channelCount, 1024);
        EXPECT_EQ(now.channelAttribute, before.channelAttribute);
        EXPECT_EQ(now.channelFixtureLabel, before.channelFixtureLabel);
        EXPECT_EQ(now.fixtureAlias, before.fixtureAlias);
        EXPECT_EQ(now.masterPercent, before.masterPercent);
        EXPECT_EQ(now.groupNames, before.groupNames);
        EXPECT_EQ(now.fixtureCount, 1);
        EXPECT_EQ(now.profileCount, 1);
        // 25 and not the 26 of the extended file, so no slot table was taken over from a refused
        // file.
        EXPECT_EQ(now.profileSlotCount(), 25);
        EXPECT_EQ(now.fixtureProfiles[1], before.fixtureProfiles[1]);
        EXPECT_EQ(now.objectList.size(), 1u);
        EXPECT_EQ(now.myClsWallImages, before.myClsWallImages);
    }
}

TEST_F(ShowFileTest, AFileLargerThanAnyShowIsRefusedUnread)
{
    sizeDesk(1024);
    desk().channelFixtureLabel[700] = QStringLiteral("Spot 1");
    const DeskState before = desk();
    // A sparse file: reading it would take its whole size in memory.
    const QString path = configPath(QStringLiteral("huge.QCF"));
    // A valid show first, then stretched to one byte over the limit: the message has to name the
    // length, not anything in the content.
    writeFile(path, encoded());
    const qint64 size = showfile::largestShowFileBytes() + 1;
    {
        QFile f(path);
        ASSERT_TRUE(f.resize(size));
    }
    dialogs().ok();
    EXPECT_FALSE(showfile::loadShowFile(path));
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral("Error loading Configuration File The file is %1 bytes long, "
                                             "larger than any show (%2 bytes)")
                                  .arg(size)
                                  .arg(showfile::largestShowFileBytes())});
    EXPECT_EQ(desk().channelCount, 1024);
    EXPECT_EQ(desk().channelFixtureLabel, before.channelFixtureLabel);
}

TEST_F(ShowFileTest, TheLargestShowOfTheFormatIsUnderTheLimit)
{
    // 64 universes with every channel text filled, the extended profile slots and objects
    // of a large rig: well inside what the loader takes.
    sizeDesk(64 * 512);
    // Two texts of 64 characters for each of 32,768 channels make about 4.2 million bytes.
    for (int c = 1; c <= 64 * 512; ++c) {
        desk().channelFixtureLabel[c] = QString(64, QLatin1Char('L'));
        desk().fixtureLayer[c] = QString(64, QLatin1Char('y'));
    }
    // Fifteen extended slots of 420,130 bytes add about 6.3 million bytes, and 100 objects 55,800
    // more.
    desk().setProfileSlotCount(40);
    desk().objectList.resize(100);
    const QByteArray bytes = encoded();
    EXPECT_LT(bytes.size(), showfile::largestShowFileBytes() / 10);
    const QString path = configPath(QStringLiteral("large.QCF"));
    writeFile(path, bytes);
    // The desk is not sized again here: the load has to set up the tables itself from a reset
    // desk.
    resetDeskState();
    EXPECT_TRUE(showfile::loadShowFile(path));
    EXPECT_EQ(desk().channelCount, 64 * 512);
    EXPECT_EQ(desk().profileSlotCount(), 40);
}

TEST_F(ShowFileTest, FailedSaveKeepsTheOldFile)
{
    const QString path = configPath(QStringLiteral("kept.QCF"));
    sizeDesk(512);
    ASSERT_TRUE(showfile::saveShowFile(path));
    const QByteArray old = readFile(path);

    struct Case {
        const char *name;
        std::function<void()> spoil;
        QString description;
    };
    // ChannelsUsed, from and too have one byte each in the file, so 300, -1 and 256 do not fit,
    // and the message names slot and value. A text length is a signed 16-bit value, at most
    // 32,767, so 40,000 characters are refused.
    const Case cases[] = {
        {"channel count of a byte", [] { desk().profile(3).ChannelsUsed = 300; },
            QStringLiteral("Overflow (profile slot 3, ChannelsUsed 300)")},
        {"negative range start", [] { desk().profile(1).setFrom(2, 5, -1); },
            QStringLiteral("Overflow (profile slot 1, from(2, 5) -1)")},
        {"range end above 255 in an extended slot",
            [] {
                // The table has 25 slots after sizeDesk, so it has to grow before slot 27 can be
                // used.
                desk().setProfileSlotCount(27);
                desk().profile(27).setToo(50, 32, 256);
            },
            QStringLiteral("Overflow (profile slot 27, too(50, 32) 256)")},
        {"text longer than its length field", [] { desk().setChannelAttribute(9, QString(40000, u'x')); },
            QStringLiteral("A text of 40000 characters is too long to be stored")},
        {"tables not sized", [] { resetDeskState(); }, QStringLiteral("Invalid channel count 0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset and sized again in each round, so that the spoiled value of one case does not
        // decide the next; spoil comes last because the reset would undo it.
        resetDeskState();
        sizeDesk(512);
        c.spoil();
        dialogs().clearRecord();
        dialogs().ok();
        EXPECT_FALSE(showfile::saveShowFile(path));
        EXPECT_EQ(dialogs().messages(),
            std::vector<QString> {QStringLiteral("error saving file ") + c.description});
        // A save that wrote straight into the old file would show here, since it would have cut
        // the file off before meeting the bad value.
        EXPECT_TRUE(readFile(path) == old);
    }
}
