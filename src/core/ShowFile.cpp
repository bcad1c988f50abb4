#include "core/ShowFile.h"

#include "core/DeskTables.h"
#include "core/PathHelper.h"
#include "core/RecordCodec.h"
#include "core/SafeFile.h"
#include "fixtures/model/FixtureProfileFile.h"
#include "platform/model/DialogService.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <initializer_list>
#include <limits>
#include <new>
#include <type_traits>

namespace quill::showfile {

using namespace layout;

namespace {

// The columns of C entries, each section in file order. One list serves the writer, the
// reader and the load, so the three cannot disagree on the order; the element type of
// each table decides how it is stored (bool, i16, i32 or vtext).
// clang-format off
#define QUILL_SHOW_SECTION_A(X) \
    X(channelFade) X(channelAttribute) X(channelInvert) X(channelSynced) X(channelSyncSource) \
    X(pilotEnabled) X(strobeHighValue) X(strobeLowValue) X(strobeIntensityFlag) X(strobeRateFlag) \
    X(channelFixtureLabel) X(channelFixtureType) X(pilotMinLevel) X(pilotMaxLevel) X(fixtureIconTop) \
    X(fixtureIconLeft) X(pilotConfigPath) X(shortcutSequencePath) X(fixtureAlias) X(channelReservedText) \
    X(pilotSceneInterval)
// clang-format on
#define QUILL_SHOW_SECTION_F(X) X(fixtureAreaMaxX) X(fixtureAreaMaxY) X(fixtureAreaMinX) X(fixtureAreaMinY)
#define QUILL_SHOW_SECTION_H(X)                                                                              \
    X(fixtureSceneRotX) X(fixtureSceneRotY) X(fixtureSceneRotZ) X(fixtureSceneHeight)
#define QUILL_SHOW_SECTION_L(X)                                                                              \
    X(fixtureView) X(fixtureSlotName) X(fixtureMatrixFlag) X(fixtureMatrixX) X(fixtureMatrixY) X(fixtureLayer)
// Show-wide texts of section E, each as many entries as its table has.
#define QUILL_SHOW_SECTION_E(X)                                                                              \
    X(groupMembers) X(groupNames) X(playbackLabels) X(scheduleShortcutFiles) X(multiChaseNames)

#define QUILL_SHOW_CHANNEL_COLUMNS(X)                                                                        \
    QUILL_SHOW_SECTION_A(X) QUILL_SHOW_SECTION_F(X) QUILL_SHOW_SECTION_H(X) QUILL_SHOW_SECTION_L(X)

#define QUILL_SAME_TYPE(name)                                                                                \
    static_assert(std::is_same_v<decltype(DeskState::name), decltype(DecodedShow::name)>, #name);
QUILL_SHOW_CHANNEL_COLUMNS(QUILL_SAME_TYPE)
QUILL_SHOW_SECTION_E(QUILL_SAME_TYPE)
#undef QUILL_SAME_TYPE

template<class> struct TableElement;
template<class T> struct TableElement<Table<T>> {
    using type = T;
};
template<class Column> using ElementOf = typename TableElement<Column>::type;

// The fewest bytes an element can take: a vtext is at least its length field.
template<class T> constexpr int minFieldSize()
{
    if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, bool> || std::is_same_v<T, int16_t>)
        return 2;
    else {
        static_assert(std::is_same_v<T, int32_t>);
        return 4;
    }
}

// The sum of what a column list gives for each column (each term followed by a comma).
constexpr int sumOfColumns(std::initializer_list<int> terms)
{
    int sum = 0;
    for (const int t : terms)
        sum += t;
    return sum;
}

#define QUILL_MIN_SIZE(name) minFieldSize<ElementOf<decltype(DeskState::name)>>(),
constexpr int kMinBytesPerChannel = sumOfColumns({QUILL_SHOW_CHANNEL_COLUMNS(QUILL_MIN_SIZE)});
#undef QUILL_MIN_SIZE
static_assert(kMinBytesPerChannel == 90);

constexpr int kSectionB = 3 * DeskState::kReservedEntries * 4;
constexpr int kSectionC = 2 + 4 + 2 + 2;
constexpr int kMinSectionD = kColumnProfileSlots * (2 + 2 + 1 + 2)
    + kColumnProfileSlots * kStoredChannelSlots * 2 + kColumnProfileSlots * kStoredRanges * (2 + 1 + 1);
constexpr int kMinSectionE
    = (2 * DeskState::kGroups + DeskState::kPlaybackLabels + 2 * DeskState::kShowLists) * 2;
constexpr int kMinSectionG = kColumnProfileSlots * (2 + 2 + 2 + 2);
constexpr int kSectionI = 3 * 4;
// Everything of the body but the columns of C and the 3-D objects, texts empty.
constexpr int kMinFixedBody
    = kSectionB + kSectionC + kMinSectionD + kMinSectionE + kMinSectionG + kSectionI + kWallTextureRecordSize;
static_assert(kMinSectionD == 161775 && kMinSectionE == 2064 && kMinFixedBody == 168721);

// The largest show the format allows, so that a file beyond it is refused before it is
// read. Channels and the fixed records are exact; texts, 3-D objects and profile slots
// are only bounded by their length and count fields, so they get limits far above any
// rig: a profile text is at most a fixed field of the extended record wide, a show-wide
// text as long as its length field allows.
#define QUILL_TEXT_COUNT(name) int(std::is_same_v<ElementOf<decltype(DeskState::name)>, QString>),
constexpr int kTextsPerChannel = sumOfColumns({QUILL_SHOW_CHANNEL_COLUMNS(QUILL_TEXT_COUNT)});
#undef QUILL_TEXT_COUNT
static_assert(kTextsPerChannel == 11);
constexpr qint64 kLongestChannelText = 1024;
constexpr qint64 kLongestProfileText = std::max(kProfileIconPath, kProfileText);
constexpr qint64 kLongestShowText = std::numeric_limits<int16_t>::max();
constexpr qint64 kMostObjects = 10000;
constexpr qint64 kMostProfileSlots = 1024;
constexpr qint64 kProfileTextsInColumns
    = kColumnProfileSlots * (2 + kStoredChannelSlots + kStoredRanges + 1); // D2, D4, D5, D6, G4
constexpr qint64 kShowTexts = kMinSectionE / 2;
constexpr qint64 kLargestShowFile = qint64(DeskState::kUniverseSize) * DeskState::kMaxUniverses
        * (kMinBytesPerChannel + kTextsPerChannel * kLongestChannelText)
    + kMinFixedBody + kProfileTextsInColumns * kLongestProfileText + kShowTexts * kLongestShowText
    + kMostObjects * kObjectRecordSize + kExtendedHeadSize
    + (kMostProfileSlots - kColumnProfileSlots) * kExtendedProfileRecordSize + kTrailerSize;
static_assert(kLargestShowFile > 512LL * 1024 * 1024 && kLargestShowFile < 1024LL * 1024 * 1024,
    "a generous bound that still refuses a gigabyte");

void checkChannelCount(int32_t channels)
{
    if (!tables::isValidChannelCount(channels))
        throw FormatError(QStringLiteral("Invalid channel count %1").arg(channels));
}

// ---- writing ----

void put(ByteWriter &w, bool v)
{
    w.putBool(v);
}
void put(ByteWriter &w, int16_t v)
{
    w.putI16(v);
}
void put(ByteWriter &w, int32_t v)
{
    w.putI32(v);
}
void put(ByteWriter &w, const QString &v)
{
    w.putVText(v);
}

template<class T> void putColumn(ByteWriter &w, const Table<T> &column, int count)
{
    for (int i = 1; i <= count; ++i)
        put(w, column[i]);
}

template<class T> void checkColumnSize(const Table<T> &column, int count, const char *name)
{
    if (column.upper() < count)
        throw FormatError(QStringLiteral("The table %1 holds %2 entries, the show needs %3")
                              .arg(QLatin1String(name))
                              .arg(column.upper())
                              .arg(count));
}

const ClsFixture &slotProfile(const DeskState &d, int slot)
{
    // A slot that is empty (or beyond a short table) is written as a new profile would be.
    static const ClsFixture blank;
    if (slot < 1 || slot > d.profileSlotCount())
        return blank;
    const FixtureProfilePtr &p = d.fixtureProfiles[static_cast<size_t>(slot)];
    return p ? *p : blank;
}

void checkByte(int value, int slot, const QString &field)
{
    if (value < 0 || value > 255)
        throw OverflowError(
            QStringLiteral("Overflow (profile slot %1, %2 %3)").arg(slot).arg(field).arg(value));
}

// The file keeps channel counts and range limits as single bytes; a value that does not
// fit must stop the save before a byte is written rather than be stored wrapped.
void checkProfileBytes(const DeskState &d, int lastSlot)
{
    for (int p = 1; p <= lastSlot; ++p) {
        const ClsFixture &f = slotProfile(d, p);
        checkByte(f.ChannelsUsed, p, QStringLiteral("ChannelsUsed"));
        for (int r = 1; r <= ClsFixture::kRanges; ++r) {
            for (int s = 1; s <= kStoredChannelSlots; ++s) {
                checkByte(f.from(r, s), p, QStringLiteral("from(%1, %2)").arg(r).arg(s));
                checkByte(f.too(r, s), p, QStringLiteral("too(%1, %2)").arg(r).arg(s));
            }
        }
    }
}

void putColumnProfiles(ByteWriter &w, const DeskState &d)
{
    std::array<const ClsFixture *, kColumnProfileSlots> profiles {};
    for (int p = 1; p <= kColumnProfileSlots; ++p)
        profiles[p - 1] = &slotProfile(d, p);

    for (const ClsFixture *f : profiles)
        w.putBool(f->taken);
    for (const ClsFixture *f : profiles)
        w.putVText(f->Name);
    for (const ClsFixture *f : profiles)
        w.putU8(static_cast<uint8_t>(f->ChannelsUsed));
    for (const ClsFixture *f : profiles)
        w.putVText(f->iconpath);
    for (int s = 1; s <= kStoredChannelSlots; ++s)
        for (const ClsFixture *f : profiles)
            w.putVText(f->Channel_prop(s));
    for (int r = 1; r <= ClsFixture::kRanges; ++r)
        for (int s = 1; s <= kStoredChannelSlots; ++s)
            for (const ClsFixture *f : profiles)
                w.putVText(f->properties(r, s));
    for (int r = 1; r <= ClsFixture::kRanges; ++r)
        for (int s = 1; s <= kStoredChannelSlots; ++s)
            for (const ClsFixture *f : profiles)
                w.putU8(static_cast<uint8_t>(f->from(r, s)));
    for (int r = 1; r <= ClsFixture::kRanges; ++r)
        for (int s = 1; s <= kStoredChannelSlots; ++s)
            for (const ClsFixture *f : profiles)
                w.putU8(static_cast<uint8_t>(f->too(r, s)));
}

void putSecondProfilePart(ByteWriter &w, const DeskState &d)
{
    for (int p = 1; p <= kColumnProfileSlots; ++p)
        w.putI16(slotProfile(d, p).panRange());
    for (int p = 1; p <= kColumnProfileSlots; ++p)
        w.putI16(slotProfile(d, p).tiltRange());
    for (int p = 1; p <= kColumnProfileSlots; ++p)
        w.putI16(slotProfile(d, p).beamAngle());
    for (int p = 1; p <= kColumnProfileSlots; ++p)
        w.putVText(slotProfile(d, p).fixtureType());
}

void putObject(ByteWriter &w, const clsThreeDObject &o)
{
    [[maybe_unused]] const qsizetype start = w.size();
    // The alias goes in as the operator typed it, blanks and all (the reader keeps them);
    // only the path loses the blanks around it.
    w.putFixed(o.objectAlias, kObjectText);
    w.putFixed(trimBlanks(o.fileNamePath), kObjectText);
    w.putI32(o.ObjectColor);
    w.putZeros(4);
    for (float v : {o.x, o.Y, o.z, o.xRotation, o.yRotation, o.zRotation, o.ScaleX, o.ScaleY, o.Scalez})
        w.putF32(v);
    w.putZeros(4);
    Q_ASSERT(w.size() - start == kObjectRecordSize);
}

// The textures are stored by file name; they always live in the program folder's
// wall-texture folder, wherever the program folder is on the next start.
QString fileNameOf(const QString &path)
{
    const QString native = paths::toNative(path);
    return native.mid(native.lastIndexOf(u'/') + 1);
}

void putWallTextures(ByteWriter &w, const DeskState &d)
{
    [[maybe_unused]] const qsizetype start = w.size();
    const clsWallTextures walls = d.myClsWallImages.value_or(clsWallTextures {});
    for (const QString *t :
        {&walls.ceiling, &walls.leftWall, &walls.rightWall, &walls.backWall, &walls.frontWall, &walls.floor})
        w.putFixed(fileNameOf(*t), kWallText);
    w.putZeros(kWallTextureRecordSize - kWallReserved);
    Q_ASSERT(w.size() - start == kWallTextureRecordSize);
}

void putExtendedProfile(ByteWriter &w, const ClsFixture &f)
{
    [[maybe_unused]] const qsizetype start = w.size();
    w.putBool(f.taken);
    w.putFixed(f.Name, kProfileName);
    w.putU8(static_cast<uint8_t>(f.ChannelsUsed));
    w.putFixed(f.iconpath, kProfileIconPath);
    for (int s = 1; s <= kStoredChannelSlots; ++s)
        w.putFixed(f.Channel_prop(s), kProfileText);
    for (int r = 1; r <= ClsFixture::kRanges; ++r)
        for (int s = 1; s <= kStoredChannelSlots; ++s)
            w.putFixed(f.properties(r, s), kProfileText);
    for (int r = 1; r <= ClsFixture::kRanges; ++r)
        for (int s = 1; s <= kStoredChannelSlots; ++s)
            w.putU8(static_cast<uint8_t>(f.from(r, s)));
    for (int r = 1; r <= ClsFixture::kRanges; ++r)
        for (int s = 1; s <= kStoredChannelSlots; ++s)
            w.putU8(static_cast<uint8_t>(f.too(r, s)));
    Q_ASSERT(w.size() - start == kExtendedProfileRecordSize);
}

void putTrailer(ByteWriter &w, int32_t channels, int32_t objects)
{
    [[maybe_unused]] const qsizetype start = w.size();
    w.putI32(channels);
    w.putI32(channels / DeskState::kUniverseSize);
    w.putI32(objects);
    w.putZeros(kTrailerMarker - kTrailerReserved);
    w.putFixed(kMultiUniverseMarker, kTrailerText);
    w.putZeros(kTrailerSize - kTrailerSpare1);
    Q_ASSERT(w.size() - start == kTrailerSize);
}

QByteArray encode(const DeskState &d)
{
    const int32_t channels = d.channelCount;
    checkChannelCount(channels);
#define QUILL_CHECK_COLUMN(name) checkColumnSize(d.name, channels, #name);
    QUILL_SHOW_CHANNEL_COLUMNS(QUILL_CHECK_COLUMN)
#undef QUILL_CHECK_COLUMN
    const int slotCount = d.profileSlotCount();
    const int lastSlot = std::max(slotCount, kColumnProfileSlots);
    checkProfileBytes(d, lastSlot);
    if (d.objectList.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / kObjectRecordSize))
        throw FormatError(QStringLiteral("Too many 3-D objects (%1)").arg(d.objectList.size()));
    const auto objects = static_cast<int32_t>(d.objectList.size());

    const qsizetype extended = slotCount > kColumnProfileSlots
        ? kExtendedHeadSize + qsizetype(slotCount - kColumnProfileSlots) * kExtendedProfileRecordSize
        : 0;
    ByteWriter w(qsizetype(channels) * 100 + kMinFixedBody + qsizetype(objects) * kObjectRecordSize + extended
        + kTrailerSize);

#define QUILL_PUT_COLUMN(name) putColumn(w, d.name, channels);
    QUILL_SHOW_SECTION_A(QUILL_PUT_COLUMN)

    for (const auto *table : {&d.reservedShowTable1, &d.reservedShowTable2, &d.reservedShowTable3})
        for (int32_t v : *table)
            w.putI32(v);

    w.putI16(d.fixtureCount);
    w.putI32(d.profileCount);
    w.putI16(d.strobeRateMinimum);
    w.putI16(d.strobeIntensityMinimum);

    putColumnProfiles(w, d);

#define QUILL_PUT_LIST(name) putColumn(w, d.name, d.name.upper());
    QUILL_SHOW_SECTION_E(QUILL_PUT_LIST)
#undef QUILL_PUT_LIST

    QUILL_SHOW_SECTION_F(QUILL_PUT_COLUMN)
    putSecondProfilePart(w, d);
    QUILL_SHOW_SECTION_H(QUILL_PUT_COLUMN)
    for (float v : d.sceneRoomSize)
        w.putF32(v);
    for (const clsThreeDObject &o : d.objectList)
        putObject(w, o);
    putWallTextures(w, d);
    QUILL_SHOW_SECTION_L(QUILL_PUT_COLUMN)
#undef QUILL_PUT_COLUMN

    if (slotCount > kColumnProfileSlots) {
        w.putFixed(kExtendedProfilesMarker, kExtendedHeadText);
        w.putI32(slotCount);
        for (int p = kColumnProfileSlots + 1; p <= slotCount; ++p)
            putExtendedProfile(w, slotProfile(d, p));
    }
    putTrailer(w, channels, objects);
    return w.take();
}

// ---- reading ----

void get(ByteReader &r, bool &v)
{
    v = r.boolean();
}
void get(ByteReader &r, int16_t &v)
{
    v = r.i16();
}
void get(ByteReader &r, int32_t &v)
{
    v = r.i32();
}
// Equal texts of one show file share one copy, across all its columns and profiles (the
// attribute, fixture type and view of every channel; a fixture's label and its alias); a
// later change of one entry copies that entry off by itself. The pool lives for one read
// and holds only texts the file itself holds, so a file cannot make it larger than its
// own texts.
class TextPool {
public:
    QString share(QString text)
    {
        if (text.isEmpty())
            return text;
        const auto known = seen_.constFind(text);
        if (known != seen_.constEnd())
            return *known;
        seen_.insert(text);
        return text;
    }

private:
    QSet<QString> seen_;
};

template<class T> void getColumn(ByteReader &r, Table<T> &column, int count, TextPool &)
{
    column.resize(count);
    for (int i = 1; i <= count; ++i)
        get(r, column[i]);
}

// An empty text is stored as the table's own empty entry, which takes no memory; blocks
// of one text (a dimmer show's attribute on every channel) are given back as soon as the
// column is read, so the read never holds more than one column's worth.
void getColumn(ByteReader &r, Table<QString> &column, int count, TextPool &pool)
{
    column.resize(count);
    for (int i = 1; i <= count; ++i) {
        QString text = r.vtext();
        column.set(i, text.isEmpty() ? QString() : pool.share(std::move(text)));
    }
    column.compact();
}

void getColumnProfiles(ByteReader &r, std::vector<ShowProfileSlot> &profiles, TextPool &pool)
{
    profiles.resize(kColumnProfileSlots);
    for (ShowProfileSlot &p : profiles)
        p.taken = r.boolean();
    for (ShowProfileSlot &p : profiles)
        p.Name = pool.share(r.vtext());
    for (ShowProfileSlot &p : profiles)
        p.ChannelsUsed = r.u8();
    for (ShowProfileSlot &p : profiles)
        p.iconpath = pool.share(r.vtext());
    for (int s = 0; s < kStoredChannelSlots; ++s)
        for (ShowProfileSlot &p : profiles)
            p.channelProp[s] = pool.share(r.vtext());
    for (int i = 0; i < kStoredRanges; ++i)
        for (ShowProfileSlot &p : profiles)
            p.properties[i] = pool.share(r.vtext());
    for (int i = 0; i < kStoredRanges; ++i)
        for (ShowProfileSlot &p : profiles)
            p.from[i] = r.u8();
    for (int i = 0; i < kStoredRanges; ++i)
        for (ShowProfileSlot &p : profiles)
            p.too[i] = r.u8();
}

void getSecondProfilePart(ByteReader &r, std::vector<ShowProfileSlot> &profiles, TextPool &pool)
{
    for (ShowProfileSlot &p : profiles)
        p.panRange = r.i16();
    for (ShowProfileSlot &p : profiles)
        p.tiltRange = r.i16();
    for (ShowProfileSlot &p : profiles)
        p.beamAngle = r.i16();
    for (ShowProfileSlot &p : profiles)
        p.fixtureType = pool.share(r.vtext());
}

clsThreeDObject getObject(ByteReader &r)
{
    clsThreeDObject o;
    // The alias keeps its blanks: the visualiser has always matched aliases padded.
    o.objectAlias = r.fixedRaw(kObjectText);
    o.fileNamePath = r.fixed(kObjectText);
    o.ObjectColor = r.i32();
    r.skip(4);
    for (float *v :
        {&o.x, &o.Y, &o.z, &o.xRotation, &o.yRotation, &o.zRotation, &o.ScaleX, &o.ScaleY, &o.Scalez})
        *v = r.f32();
    r.skip(4);
    return o;
}

clsWallTextures getWallTextures(ByteReader &r)
{
    clsWallTextures walls;
    for (QString *t :
        {&walls.ceiling, &walls.leftWall, &walls.rightWall, &walls.backWall, &walls.frontWall, &walls.floor})
        *t = r.fixed(kWallText);
    r.skip(kWallTextureRecordSize - kWallReserved);
    return walls;
}

void getExtendedProfile(ByteReader &r, ShowProfileSlot &p, TextPool &pool)
{
    p.taken = r.boolean();
    p.Name = pool.share(r.fixed(kProfileName));
    p.ChannelsUsed = r.u8();
    p.iconpath = pool.share(r.fixed(kProfileIconPath));
    for (QString &name : p.channelProp)
        name = pool.share(r.fixed(kProfileText));
    for (QString &name : p.properties)
        name = pool.share(r.fixed(kProfileText));
    for (uint8_t &v : p.from)
        v = r.u8();
    for (uint8_t &v : p.too)
        v = r.u8();
}

void decode(const QByteArray &bytes, DecodedShow &out)
{
    const qsizetype length = bytes.size();
    if (length < kTrailerSize)
        throw FormatError(QStringLiteral("The file is %1 bytes long, shorter than its trailer of %2 bytes")
                              .arg(length)
                              .arg(kTrailerSize));
    const qsizetype bodyEnd = length - kTrailerSize;
    out = DecodedShow {};

    ByteReader trailer(bytes, bodyEnd);
    const int32_t trailerChannels = trailer.i32();
    trailer.skip(kTrailerObjects - kTrailerUniverses); // the universe count follows from C
    const int32_t objectCount = trailer.i32();
    trailer.skip(kTrailerMarker - kTrailerReserved);
    const bool multiUniverse = trailer.fixed(kTrailerText) == kMultiUniverseMarker;
    const int32_t channels = multiUniverse ? trailerChannels : DeskState::kUniverseSize;
    checkChannelCount(channels);
    if (objectCount < 0)
        throw FormatError(QStringLiteral("Invalid 3-D object count %1").arg(objectCount));

    // The counts decide how much is allocated: check them against what the file can hold
    // first, so a damaged count cannot ask for gigabytes.
    const qint64 minBody = qint64(kMinBytesPerChannel) * channels + kMinFixedBody;
    if (minBody > bodyEnd)
        throw FormatError(QStringLiteral("The file is too short for %1 channels").arg(channels));
    if (minBody + qint64(objectCount) * kObjectRecordSize > bodyEnd)
        throw FormatError(QStringLiteral("The file is too short for %1 3-D objects").arg(objectCount));

    // Reads stop at the trailer: a text length that reaches past the body is a damaged
    // file, not a text that ends inside the trailer.
    ByteReader r(bytes, 0, bodyEnd);
    out.channelCount = channels;
    TextPool pool;

#define QUILL_GET_COLUMN(name) getColumn(r, out.name, channels, pool);
    QUILL_SHOW_SECTION_A(QUILL_GET_COLUMN)

    for (auto *table : {&out.reservedShowTable1, &out.reservedShowTable2, &out.reservedShowTable3})
        for (int32_t &v : *table)
            v = r.i32();

    out.fixtureCount = r.i16();
    out.profileCount = r.i32();
    out.strobeRateMinimum = r.i16();
    out.strobeIntensityMinimum = r.i16();

    getColumnProfiles(r, out.columnProfiles, pool);

#define QUILL_GET_LIST(name) getColumn(r, out.name, out.name.upper(), pool);
    QUILL_SHOW_SECTION_E(QUILL_GET_LIST)
#undef QUILL_GET_LIST

    QUILL_SHOW_SECTION_F(QUILL_GET_COLUMN)
    getSecondProfilePart(r, out.columnProfiles, pool);
    QUILL_SHOW_SECTION_H(QUILL_GET_COLUMN)
    for (float &v : out.sceneRoomSize)
        v = r.f32();
    out.objects.reserve(static_cast<size_t>(objectCount));
    for (int32_t i = 0; i < objectCount; ++i)
        out.objects.push_back(getObject(r));
    out.wallTextures = getWallTextures(r);
    QUILL_SHOW_SECTION_L(QUILL_GET_COLUMN)
#undef QUILL_GET_COLUMN

    // What follows section L is either nothing or the extended profile slots; anything
    // else means the file is not the show its trailer describes.
    const qsizetype rest = r.remaining();
    if (rest == 0)
        return;
    const qsizetype headAt = r.position();
    if (rest < kExtendedHeadSize)
        throw FormatError(QStringLiteral("Unexpected data after the last section at byte %1").arg(headAt));
    const QString head = r.fixed(kExtendedHeadText);
    const int32_t lastSlot = r.i32();
    if (head != kExtendedProfilesMarker)
        throw FormatError(QStringLiteral("Unexpected data after the last section at byte %1").arg(headAt));
    if (lastSlot <= kColumnProfileSlots)
        throw FormatError(QStringLiteral("Invalid profile slot count %1").arg(lastSlot));
    const qint64 needed = qint64(lastSlot - kColumnProfileSlots) * kExtendedProfileRecordSize;
    if (needed > r.remaining())
        throw FormatError(QStringLiteral("The file is too short for %1 profile slots").arg(lastSlot));
    if (needed < r.remaining())
        throw FormatError(
            QStringLiteral("Unexpected data after the last section at byte %1").arg(r.position() + needed));
    out.extendedProfiles.resize(static_cast<size_t>(lastSlot - kColumnProfileSlots));
    for (ShowProfileSlot &p : out.extendedProfiles)
        getExtendedProfile(r, p, pool);
}

// ---- loading into the desk ----

template<class T> void moveColumn(Table<T> &to, Table<T> &from, int count)
{
    for (int i = 1; i <= count; ++i)
        to[i] = std::move(from[i]);
}

// A text column the size of the desk's table moves in whole, blocks and all (entry 0 stays
// the desk's), so the desk holds no more blocks of entries than the column read.
void moveColumn(Table<QString> &to, Table<QString> &from, int count)
{
    if (to.upper() == count && from.upper() == count) {
        const QString unused = std::as_const(to)[0];
        to = std::move(from);
        to.set(0, unused);
        return;
    }
    for (int i = 1; i <= count; ++i)
        to.set(i, std::as_const(from)[i]);
    to.compact();
}

void fillExtendedProfile(ClsFixture &f, const ShowProfileSlot &p)
{
    f.taken = p.taken;
    f.Name = p.Name;
    f.iconpath = p.iconpath;
    f.ChannelsUsed = p.ChannelsUsed;
    for (int s = 1; s <= kStoredChannelSlots; ++s)
        f.setChannel_prop(s, p.channelProp[s - 1]);
    for (int r = 1; r <= ClsFixture::kRanges; ++r) {
        for (int s = 1; s <= kStoredChannelSlots; ++s) {
            const int i = (r - 1) * kStoredChannelSlots + (s - 1);
            f.setProperties(r, s, p.properties[i]);
            f.setFrom(r, s, p.from[i]);
            f.setToo(r, s, p.too[i]);
        }
    }
}

void fillColumnProfile(ClsFixture &f, const ShowProfileSlot &p)
{
    f.taken = p.taken;
    f.Name = p.Name;
    f.ChannelsUsed = p.ChannelsUsed;
    f.iconpath = p.iconpath;
    f.setPanRange(p.panRange);
    f.setTiltRange(p.tiltRange);
    f.setBeamAngle(p.beamAngle);
    f.setFixtureType(p.fixtureType);
    if (!p.taken)
        return;
    for (int s = 1; s <= kStoredChannelSlots; ++s)
        f.setChannel_prop(s, p.channelProp[s - 1]);
    for (int r = 1; r <= ClsFixture::kRanges; ++r) {
        for (int s = 1; s <= kStoredChannelSlots; ++s) {
            const int i = (r - 1) * kStoredChannelSlots + (s - 1);
            if (p.properties[i].isEmpty())
                continue;
            f.setProperties(r, s, p.properties[i]);
            f.setFrom(r, s, p.from[i]);
            f.setToo(r, s, p.too[i]);
        }
    }
}

// The value ranges of channel 32 on, which the file has no slot for, from each profile's
// own file; one message names every profile whose file is not there.
void restoreUnstoredProfileRanges()
{
    DeskState &d = desk();
    QStringList missing;
    for (int p = 1; p <= d.profileSlotCount(); ++p) {
        ClsFixture &f = d.profile(p);
        if (f.taken && !restoreUnstoredRanges(f))
            missing << trimBlanks(f.Name);
    }
    if (!missing.isEmpty())
        showMessage(
            QStringLiteral("The value ranges of channel 32 of %1 could not be restored: the show does not "
                           "keep them, and the profile's own file is not in the Fixtures folder")
                .arg(missing.join(QStringLiteral(", "))));
}

template<class F> bool describeFailure(QString &error, F &&work)
{
    try {
        work();
        return true;
    } catch (const DeskError &e) {
        error = e.description();
    } catch (const std::bad_alloc &) {
        error = QStringLiteral("Out of memory");
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    return false;
}

} // namespace

bool encodeShow(const DeskState &d, QByteArray &out, QString &error)
{
    return describeFailure(error, [&] { out = encode(d); });
}

bool decodeShow(const QByteArray &bytes, DecodedShow &out, QString &error)
{
    return describeFailure(error, [&] { decode(bytes, out); });
}

void prepareTables(int32_t channels)
{
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, channels);
    tables::clearShowTables(d, 1, channels, false);
}

void applyShow(DecodedShow &&show, const PrepareDesk &prepare)
{
    const int32_t channels = show.channelCount;
    // Only a show the decoder filled can be applied; anything else is refused before the
    // desk is touched.
    checkChannelCount(channels);
    if (show.columnProfiles.size() != static_cast<size_t>(kColumnProfileSlots)
        || show.channelAttribute.upper() != channels)
        throw FormatError(QStringLiteral("The show to load is incomplete"));
    DeskState &d = desk();

    d.channelCount = channels;
    prepare(channels);

#define QUILL_MOVE_COLUMN(name) moveColumn(d.name, show.name, channels);
    QUILL_SHOW_SECTION_A(QUILL_MOVE_COLUMN)
    d.refreshChannelFree();
    d.reservedShowTable1 = show.reservedShowTable1;
    d.reservedShowTable2 = show.reservedShowTable2;
    d.reservedShowTable3 = show.reservedShowTable3;
    d.fixtureCount = show.fixtureCount;
    d.profileCount = show.profileCount;
    d.strobeRateMinimum = show.strobeRateMinimum;
    d.strobeIntensityMinimum = show.strobeIntensityMinimum;
#define QUILL_MOVE_LIST(name) moveColumn(d.name, show.name, d.name.upper());
    QUILL_SHOW_SECTION_E(QUILL_MOVE_LIST)
#undef QUILL_MOVE_LIST
    QUILL_SHOW_SECTION_F(QUILL_MOVE_COLUMN)
    QUILL_SHOW_SECTION_H(QUILL_MOVE_COLUMN)
    d.sceneRoomSize = show.sceneRoomSize;
    for (clsThreeDObject &o : show.objects)
        d.objectList.push_back(std::move(o));

    // A show copied without its textures keeps the room as it is rather than pointing
    // the visualiser at missing images.
    const QString textureFolder = paths::inProgramFolder(QStringLiteral("3dObjects\\Wall Textures\\"));
    const clsWallTextures &walls = show.wallTextures;
    if (tables::fileExists(textureFolder + walls.ceiling)) {
        clsWallTextures &room = d.wallImages();
        room.ceiling = textureFolder + walls.ceiling;
        room.leftWall = textureFolder + walls.leftWall;
        room.rightWall = textureFolder + walls.rightWall;
        room.backWall = textureFolder + walls.backWall;
        room.frontWall = textureFolder + walls.frontWall;
        room.floor = textureFolder + walls.floor;
    }
    QUILL_SHOW_SECTION_L(QUILL_MOVE_COLUMN)
#undef QUILL_MOVE_COLUMN

    if (!show.extendedProfiles.empty()) {
        d.setProfileSlotCount(kColumnProfileSlots + static_cast<int>(show.extendedProfiles.size()));
        for (size_t i = 0; i < show.extendedProfiles.size(); ++i)
            fillExtendedProfile(
                d.profile(kColumnProfileSlots + 1 + static_cast<int>(i)), show.extendedProfiles[i]);
    }
    for (int p = 1; p <= kColumnProfileSlots; ++p)
        fillColumnProfile(d.profile(p), show.columnProfiles[static_cast<size_t>(p - 1)]);
    for (int p = 1; p <= d.profileSlotCount(); ++p)
        d.profile(p).findColorGoboDimmerChannels();
}

qint64 largestShowFileBytes()
{
    return kLargestShowFile;
}

bool loadShowFile(const QString &path, const PrepareDesk &prepare)
{
    QString error;
    QByteArray bytes;
    DecodedShow show;
    const qint64 size = QFileInfo(path).size();
    bool ok = true;
    if (size > kLargestShowFile) {
        error = QStringLiteral("The file is %1 bytes long, larger than any show (%2 bytes)")
                    .arg(size)
                    .arg(kLargestShowFile);
        ok = false;
    }
    ok = ok && safefile::readAll(path, bytes, &error) && decodeShow(bytes, show, error);
    if (ok) {
        bytes = QByteArray();
        // The file was checked in full; what can still fail is the sizing of the tables.
        // The desk goes back to what it was then, never half a show.
        DeskState before = desk();
        ok = describeFailure(error, [&] { applyShow(std::move(show), prepare); });
        if (!ok)
            desk() = std::move(before);
    }
    if (!ok) {
        showMessage(QStringLiteral("Error loading Configuration File ") + error);
        return false;
    }
    restoreUnstoredProfileRanges();
    return true;
}

bool saveShowFile(const QString &path, void (*waitFor)(const std::function<void()> &work))
{
    QString error;
    QByteArray bytes;
    if (!encodeShow(desk(), bytes, error)) {
        showMessage(QStringLiteral("error saving file ") + error);
        return false;
    }
    bool written = false;
    const auto write = [&] { written = safefile::writeAtomically(path, bytes, &error); };
    if (waitFor)
        waitFor(write);
    else
        write();
    if (!written) {
        // The system's reason, with the file it could not write.
        showMessage(
            QStringLiteral("error saving file ") + safefile::shownPath(path) + QStringLiteral(": ") + error);
        return false;
    }
    return true;
}

#undef QUILL_SHOW_CHANNEL_COLUMNS
#undef QUILL_SHOW_SECTION_A
#undef QUILL_SHOW_SECTION_E
#undef QUILL_SHOW_SECTION_F
#undef QUILL_SHOW_SECTION_H
#undef QUILL_SHOW_SECTION_L

} // namespace quill::showfile
