/*
 * Converts sequence files between raw bytes and SequenceFile, and patches single fields in the raw
 * bytes. Each universe has a block of one main record per step followed by a mask record; after
 * the blocks come one extended record per step and a closing record. decodeSequenceShape
 * establishes the counts and the exact length first, and decodeSequence then walks the records in
 * that order, which encodeSequence writes. Decoding reports a failure in its result, while
 * encoding and patching throw FormatError, which writeSequenceFile turns into false and a message.
 */
#include "cuelist/model/SequenceFile.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/RecordCodec.h"
#include "core/SafeFile.h"
#include "engine/model/TicksWhileWaiting.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>

namespace quill {

using namespace seqfile;

namespace {

constexpr int32_t kMaxUniverses = DeskState::kMaxUniverses;

qsizetype recordStart(qint64 recordIndex)
{
    return static_cast<qsizetype>(recordIndex * kRecordSize);
}

template<typename T> SequenceResult<T> refused(const QString &why)
{
    SequenceResult<T> r;
    r.error = why;
    return r;
}

// The longest time the desk's keypad takes, in seconds, and so the longest a file may hold
// either way. A time that is no number, or an absurd one (a damaged file, another
// program), is a fade the engine never finishes: the playback would stand on its step
// for good.
constexpr double kLongestTime = 1000.0;

// The refusal of a time the engine cannot run, or nothing.
std::optional<QString> unusableTime(const QString &owner, const char *what, double seconds)
{
    // The limit applies to the magnitude, so -1000 passes while 1000.5, an infinity or a NaN is
    // refused.
    if (std::isfinite(seconds) && std::abs(seconds) <= kLongestTime)
        return std::nullopt;
    return QStringLiteral("%1 has a %2 time of %3 s; a time of the desk is %4 s at most")
        .arg(owner, QLatin1String(what), QString::number(seconds), QString::number(kLongestTime));
}

// The first time of the file the engine cannot run. When read, an extended record without
// its marker (an older desk's) holds no times, so what its bytes say is not looked at;
// every step written gets the marker, so all of them count then.
enum class StepsWithTimes { Marked, All };
std::optional<QString> firstUnusableTime(const SequenceFile &f, StepsWithTimes which)
{
    const QString fadeFromCurrent = QStringLiteral("The fade from the current look");
    if (auto e = unusableTime(fadeFromCurrent, "fade-up", f.fadeFromCurrentFadeUpTime))
        return e;
    // The fade-down time is stored as text, so it is checked as the number basic::val makes of it.
    if (auto e = unusableTime(fadeFromCurrent, "fade-down", basic::val(f.fadeFromCurrentFadeDownText)))
        return e;
    for (size_t j = 0; j < f.steps.size(); ++j) {
        const SequenceStep &s = f.steps[j];
        if (which == StepsWithTimes::Marked && !s.hasStepTimes)
            continue;
        const QString step = QStringLiteral("Step %1").arg(j + 1);
        const std::pair<const char *, float> times[]
            = {{"fade-up", s.fadeUpTime}, {"fade-down", s.fadeDownTime}, {"delay-up", s.delayUpTime},
                {"delay-down", s.delayDownTime}, {"follow", s.followTime}};
        for (const auto &[what, seconds] : times)
            if (auto e = unusableTime(step, what, seconds))
                return e;
    }
    return std::nullopt;
}

// The fields a step or mask record shares; the levels are written by the caller.
struct MainRecordTail {
    // A step's own time in a step record; the fade-up time from the current look in a mask.
    float time = 0;
    // The same count goes into each record, but the decoder reads it from the first one only.
    int16_t stepCount = 0;
    // The scene name in a step record; the fade-down time from the current look, as text, in a
    // mask.
    QString text50;
    bool isMask = false;
    // Its meaning depends on the record: useSequenceFadeTime in the step records of block 0,
    // fadeFromCurrentScene in a mask.
    bool flag570 = false;
    bool motionfade = false;
    // 0 in the step records of block 0 and the real count in the other main records, which is why
    // the shape is not read from the first record.
    int32_t universes = 0;
    // The home playback in the step records of block 0, the trigger text in a mask.
    QString text30;
};

// Writes one main record in the field order that decodeSequence reads back, so a change here needs
// the same change there. A non-null levels must point at kLevelsSize readable bytes; null writes
// zeros, as the closing record needs.
void putMainRecord(ByteWriter &w, const char *levels, const MainRecordTail &t)
{
    if (levels)
        w.putBytes(QByteArray(levels, kLevelsSize));
    else
        w.putZeros(kLevelsSize);
    w.putF32(t.time);
    w.putI16(t.stepCount);
    w.putFixed(t.text50, kNameWidth);
    w.putI16(t.isMask ? -1 : 0);
    w.putBool(t.flag570);
    w.putBool(t.motionfade);
    w.putI32(t.universes);
    w.putFixed(t.text30, kPlaybackTextWidth);
}

} // namespace

// Takes the step count from the first record and the universe count from the last, then accepts
// them only if together they account for every byte of the file. The text of each refusal is meant
// for the operator.
SequenceResult<SequenceShape> decodeSequenceShape(const QByteArray &bytes)
{
    using R = SequenceShape;
    if (bytes.isEmpty())
        return refused<R>(QStringLiteral("The sequence file is empty"));
    if (bytes.size() % kRecordSize != 0)
        return refused<R>(
            QStringLiteral("The sequence file is %1 bytes long, not a whole number of %2-byte records")
                .arg(bytes.size())
                .arg(kRecordSize));
    const qint64 records = bytes.size() / kRecordSize;
    if (records < 2)
        return refused<R>(QStringLiteral("The sequence file holds a single record"));
    try {
        ByteReader first(bytes, 0, kRecordSize);
        first.seek(kStepCountOffset);
        const int16_t steps = first.i16();
        ByteReader last(bytes, recordStart(records - 1), recordStart(records));
        last.seek(recordStart(records - 1) + kUniverseCountOffset);
        const int32_t universes = last.i32();
        // Checked before the count is used, since decodeSequence sizes its step list from it.
        if (steps < 0)
            return refused<R>(
                QStringLiteral("The sequence file gives a negative step count (%1)").arg(steps));
        if (universes < 1 || universes > kMaxUniverses)
            return refused<R>(QStringLiteral("The sequence file gives %1 universes, outside 1 to %2")
                                  .arg(universes)
                                  .arg(kMaxUniverses));
        // Three steps in two universes take 2 * (3 + 1) main records, 3 extended ones and the
        // closing one, 12 records in all. This exact match is what lets decodeSequence compute
        // record positions without checking them against the end of the data.
        const qint64 expected = fileSize(universes, steps);
        if (expected != bytes.size())
            return refused<R>(QStringLiteral(
                "The sequence file is %1 bytes long, but %2 steps in %3 universes take %4 bytes")
                                  .arg(bytes.size())
                                  .arg(steps)
                                  .arg(universes)
                                  .arg(expected));
        SequenceResult<R> r;
        r.value = SequenceShape {steps, universes};
        return r;
    } catch (const FormatError &e) {
        return refused<R>(e.description());
    }
}

// Builds the whole sequence in a local object and hands it over only once every record is read and
// the times are accepted, so a refusal never yields a half-filled sequence.
SequenceResult<SequenceFile> decodeSequence(const QByteArray &bytes)
{
    const SequenceResult<SequenceShape> shape = decodeSequenceShape(bytes);
    if (!shape)
        return refused<SequenceFile>(shape.error);
    const int32_t n = shape.value->stepCount;
    const int32_t u = shape.value->universeCount;
    try {
        SequenceFile f;
        f.universeCount = u;
        // Each step gets a level array spanning all universes, because its levels arrive in
        // pieces, one record per block.
        f.steps.resize(static_cast<size_t>(n));
        for (SequenceStep &s : f.steps)
            s.levels = QByteArray(qsizetype(u) * kLevelsSize, '\0');
        f.ownedChannels = QByteArray(qsizetype(u) * kLevelsSize, '\0');

        // Runs on through the blocks and the extended records, so each loop must advance it
        // exactly once per record.
        qint64 record = 0;
        for (int32_t block = 0; block < u; ++block) {
            for (int32_t j = 0; j < n; ++j, ++record) {
                ByteReader r(bytes, recordStart(record), recordStart(record + 1));
                SequenceStep &s = f.steps[static_cast<size_t>(j)];
                // Byte k of a block lands at block * kLevelsSize + k: the first channel of the
                // second universe follows directly after the last of the first.
                for (int k = 0; k < kLevelsSize; ++k)
                    s.levels[block * kLevelsSize + k] = static_cast<char>(r.u8());
                const float time = r.f32();
                r.skip(2); // N, read from record 1
                const QString name = r.fixedRaw(kNameWidth);
                if (block == 0) {
                    // The name and time of a step are those of block 0; later blocks repeat them.
                    s.stepTime = time;
                    s.sceneName = name;
                    r.skip(2);
                    const bool useFade = r.boolean();
                    const bool motion = r.boolean();
                    r.skip(4);
                    const QString home = r.fixed(kPlaybackTextWidth);
                    // These settings belong to the whole sequence but are stored in the step
                    // records, so the first step's copy is taken.
                    if (record == 0) {
                        f.useSequenceFadeTime = useFade;
                        f.useMotionfade = motion;
                        f.homePlayback = home;
                    }
                }
            }
            ByteReader m(bytes, recordStart(record), recordStart(record + 1));
            for (int k = 0; k < kLevelsSize; ++k)
                f.ownedChannels[block * kLevelsSize + k] = static_cast<char>(m.u8());
            // Every mask holds the same start settings; the last one is the one the trigger
            // rewrite changes, so it is the one that counts.
            f.fadeFromCurrentFadeUpTime = m.f32();
            m.skip(2);
            f.fadeFromCurrentFadeDownText = m.fixed(kNameWidth);
            // One entry per universe, telling whether its mask record carried the mask mark of -1.
            f.maskMarked.push_back(m.i16() == -1);
            f.fadeFromCurrentScene = m.boolean();
            // Record 0 is a mask only when the sequence has no steps. The motion flag then has no
            // step record to come from and is taken here.
            const bool motion = m.boolean();
            if (record == 0)
                f.useMotionfade = motion;
            m.skip(4);
            f.triggerText = m.fixed(kPlaybackTextWidth);
            ++record;
        }
        // The extended records stand once per step after all the blocks, not once per universe.
        for (int32_t j = 0; j < n; ++j, ++record) {
            ByteReader r(bytes, recordStart(record), recordStart(record + 1));
            SequenceStep &s = f.steps[static_cast<size_t>(j)];
            s.fadeUpTime = r.f32();
            s.fadeDownTime = r.f32();
            s.delayUpTime = r.f32();
            s.delayDownTime = r.f32();
            s.followTime = r.f32();
            r.skip(4);
            s.nextScene = r.i32();
            r.skip(2 + 4);
            s.waitForGo = r.boolean();
            s.hasStepTimes = r.fixedRaw(kExtraMarkerWidth) == kExtendedMarker;
            r.seek(recordStart(record) + kExtraCommandOffset);
            s.command = r.fixed(kExtraCommandWidth);
        }
        // Has to wait until here, because the markers that say which steps hold times come with
        // the extended records.
        if (const auto e = firstUnusableTime(f, StepsWithTimes::Marked))
            return refused<SequenceFile>(*e);
        SequenceResult<SequenceFile> out;
        out.value = std::move(f);
        return out;
    } catch (const FormatError &e) {
        return refused<SequenceFile>(e.description());
    }
}

// Throws FormatError before a single byte is written if the sequence cannot be stored. A
// successful result holds the blocks, the extended records and the closing record, in the order
// decodeSequence expects.
QByteArray encodeSequence(const SequenceFile &f)
{
    const int32_t u = f.universeCount;
    if (u < 1 || u > kMaxUniverses)
        throw FormatError(QStringLiteral("A sequence of %1 universes cannot be stored").arg(u));
    // Keeps the count within what the file can hold before it is narrowed to 16 bits below.
    if (f.steps.size() > static_cast<size_t>(kMaxSteps))
        throw FormatError(QStringLiteral("A sequence of %1 steps cannot be stored").arg(f.steps.size()));
    // The record writing below copies kLevelsSize bytes per block through raw pointers, so the
    // mask and each step's levels must have exactly this size or the copy would run past their
    // end.
    const qsizetype blockBytes = qsizetype(u) * kLevelsSize;
    if (f.ownedChannels.size() != blockBytes)
        throw FormatError(QStringLiteral("The channel mask does not cover %1 universes").arg(u));
    for (const SequenceStep &s : f.steps)
        if (s.levels.size() != blockBytes)
            throw FormatError(QStringLiteral("A step's levels do not cover %1 universes").arg(u));
    // The desk writes no file it would refuse to read: the save says why, while the
    // operator can still change the time.
    if (const auto e = firstUnusableTime(f, StepsWithTimes::All))
        throw FormatError(*e);

    const auto n = static_cast<int16_t>(f.steps.size());
    ByteWriter w(static_cast<qsizetype>(fileSize(u, n)));
    // One mask tail serves every block and the closing record, so all of them carry the same start
    // settings.
    MainRecordTail mask;
    mask.time = f.fadeFromCurrentFadeUpTime;
    mask.stepCount = n;
    mask.text50 = f.fadeFromCurrentFadeDownText;
    mask.isMask = true;
    mask.flag570 = f.fadeFromCurrentScene;
    mask.motionfade = f.useMotionfade;
    mask.universes = u;
    mask.text30 = f.triggerText;

    for (int32_t block = 0; block < u; ++block) {
        MainRecordTail step;
        step.stepCount = n;
        step.motionfade = f.useMotionfade;
        // Only block 0 carries the settings decodeSequence takes from step records: the sequence
        // fade time flag and the home playback.
        if (block == 0) {
            step.flag570 = f.useSequenceFadeTime;
            step.universes = 0;
            step.text30 = f.homePlayback;
        } else {
            // The writer's one buffer still holds what the previous mask set there.
            step.flag570 = mask.flag570;
            step.universes = mask.universes;
            step.text30 = mask.text30;
        }
        for (const SequenceStep &s : f.steps) {
            step.time = s.stepTime;
            step.text50 = s.sceneName;
            putMainRecord(w, s.levels.constData() + block * kLevelsSize, step);
        }
        putMainRecord(w, f.ownedChannels.constData() + block * kLevelsSize, mask);
    }
    for (const SequenceStep &s : f.steps) {
        w.putF32(s.fadeUpTime);
        w.putF32(s.fadeDownTime);
        w.putF32(s.delayUpTime);
        w.putF32(s.delayDownTime);
        w.putF32(s.followTime);
        w.putZeros(4);
        w.putI32(s.nextScene);
        w.putI16(-1);
        w.putZeros(4);
        w.putBool(s.waitForGo);
        // Written whatever the step's hasStepTimes says, so a step read without the marker has it
        // after a save, and its times count from then on.
        w.putFixed(kExtendedMarker, kExtraMarkerWidth);
        // Fills the gap up to the command's fixed offset, to which the decoder seeks directly.
        w.putZeros(kExtraCommandOffset - kExtraMarkerOffset - kExtraMarkerWidth);
        w.putFixed(s.command, kExtraCommandWidth);
    }
    // The closing record has no levels but repeats the mask's fields. Its universe count is the
    // one decodeSequenceShape looks up from the end of the file.
    putMainRecord(w, nullptr, mask);
    return w.take();
}

// Accepts both the words and a number as the trigger text, ignoring case and surrounding blanks:
// "True" gives 1, "False" gives 0, and "2.5" rounds to the even neighbour 2.
int32_t triggerTypeOf(const QString &triggerText)
{
    const QString t = trimBlanks(triggerText).toLower();
    if (t == u"true")
        return 1;
    if (t == u"false")
        return 0;
    // The value stays a double until it is clamped, because casting one outside the int32_t range
    // is undefined.
    const double v = basic::roundHalfEven(basic::val(t));
    // A number no trigger type has is passed on as it is: setting it changes nothing.
    return static_cast<int32_t>(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

// Looks at the first record alone, without checking the shape of the rest. In a file with steps
// that is the first step's record, so the text is the home playback. Data shorter than one record
// throws.
QString firstRecordPlaybackText(const QByteArray &bytes)
{
    if (bytes.size() < kRecordSize)
        throw FormatError(QStringLiteral("Input past end of file"));
    ByteReader r(bytes, 0, kRecordSize);
    r.seek(kPlaybackTextOffset);
    return r.fixed(kPlaybackTextWidth);
}

// Replaces the text by one of the same fixed width, so the length of the file and the position of
// every other field stay as they were. The shape must be the one decoded from these same bytes.
void setTriggerText(QByteArray &bytes, const SequenceShape &shape, const QString &triggerText)
{
    if (bytes.size() != fileSize(shape.universeCount, shape.stepCount))
        throw FormatError(QStringLiteral("The sequence file does not have the length its counts give"));
    ByteWriter w;
    w.putFixed(triggerText, kPlaybackTextWidth);
    bytes.replace(static_cast<qsizetype>(triggerTextOffset(shape)), kPlaybackTextWidth, w.bytes());
}

// Moves a run of channels within one universe, in each step record and in the mask, so ownership
// travels with the levels. Channels and universes count from 1. The arguments are checked before
// any byte changes.
void moveBlockLevels(QByteArray &bytes, const SequenceShape &shape, int32_t universe, int32_t oldStart,
    int32_t newStart, int32_t count)
{
    // Compares n with the room left rather than adding first + n, which could overflow for large
    // arguments. A run that starts on the last channel may be 1 long.
    const auto inBlock = [](int32_t first, int32_t n) {
        return n >= 1 && first >= 1 && first <= kLevelsSize && n <= kLevelsSize - first + 1;
    };
    if (!inBlock(oldStart, count) || !inBlock(newStart, count))
        throw FormatError(
            QStringLiteral("The channels %1 to %2 and %3 to %4 do not both lie within one universe")
                .arg(oldStart)
                .arg(qint64(oldStart) + count - 1)
                .arg(newStart)
                .arg(qint64(newStart) + count - 1));
    if (universe < 1)
        throw FormatError(QStringLiteral("Universe %1 does not exist").arg(universe));
    // A universe the file does not reach has nothing to move, so this is no error, unlike a number
    // below 1.
    if (universe > shape.universeCount)
        return;
    if (bytes.size() != fileSize(shape.universeCount, shape.stepCount))
        throw FormatError(QStringLiteral("The sequence file does not have the length its counts give"));
    // A block is stepCount + 1 records long: with 3 steps, universe 2 starts at record 4 and its
    // mask is record 7, which the loop's <= includes.
    const qint64 firstRecord = qint64(universe - 1) * (shape.stepCount + 1);
    QByteArray moved(count, '\0');
    for (qint64 rec = firstRecord; rec <= firstRecord + shape.stepCount; ++rec) {
        char *levels = bytes.data() + recordStart(rec) + kLevelsOffset;
        // Copied out first, so a target that overlaps the source still gets the old
        // levels rather than ones already moved.
        for (int32_t d = 0; d < count; ++d) {
            // The source is zeroed as it is copied and the target written afterwards. Moving
            // channels 1 to 3 with levels 10, 20, 30 to start at 2 leaves 0, 10, 20, 30.
            moved[d] = levels[oldStart - 1 + d];
            levels[oldStart - 1 + d] = 0;
        }
        for (int32_t d = 0; d < count; ++d)
            levels[newStart - 1 + d] = moved[d];
    }
}

SequenceResult<SequenceFile> readSequenceFile(const QString &path)
{
    QByteArray bytes;
    QString error;
    if (!safefile::readAll(paths::resolve(path), bytes, &error))
        return refused<SequenceFile>(error);
    return decodeSequence(bytes);
}

// Encodes before touching the disk, so a sequence that cannot be stored leaves an existing file as
// it was. error may be null.
bool writeSequenceFile(const QString &path, const SequenceFile &file, QString *error)
{
    QByteArray bytes;
    try {
        bytes = encodeSequence(file);
    } catch (const FormatError &e) {
        if (error)
            *error = e.description();
        return false;
    }
    return writeAtomicallyTicking(paths::resolve(path), bytes, error);
}

// Reads just two records, to answer without decoding the whole file. An empty path, a file that
// does not open, a short read or a negative step count all give nullopt, which is distinct from a
// flag that is off. The file's overall length is not checked.
std::optional<bool> readFadeFromCurrentFlag(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(paths::resolve(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        const QByteArray first = file.read(seqfile::kRecordSize);
        if (first.size() < seqfile::kRecordSize)
            return std::nullopt;
        ByteReader header(first);
        header.seek(seqfile::kStepCountOffset);
        const int16_t steps = header.i16();
        if (steps < 0)
            return std::nullopt;
        // The first universe's mask follows its step records, so its index equals the step count:
        // with 3 steps it is record 3, counted from 0. Without steps this returns to record 0,
        // which is then the mask itself.
        if (!file.seek(qint64(steps) * seqfile::kRecordSize))
            return std::nullopt;
        const QByteArray mask = file.read(seqfile::kRecordSize);
        if (mask.size() < seqfile::kRecordSize)
            return std::nullopt;
        ByteReader flag(mask);
        flag.seek(seqfile::kFadeFlagOffset);
        // Only -1 counts as set; any other value reads as off.
        return flag.i16() == -1;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace quill
