#include "cuelist/model/SequenceFile.h"
#include "support/CoreDeskFixture.h"
#include "support/TestFiles.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace quill::test {
namespace {

constexpr int kRec = 608;

// Field writers of their own, so the expected bytes do not come from the codec under test.
void setI16(QByteArray &b, qsizetype at, int16_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void setI32(QByteArray &b, qsizetype at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}
void setF32(QByteArray &b, qsizetype at, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    setI32(b, at, static_cast<int32_t>(bits));
}
void setText(QByteArray &b, qsizetype at, const char *text, int width)
{
    const QByteArray t(text);
    for (int i = 0; i < width; ++i)
        b[at + i] = i < t.size() ? t[i] : ' ';
}

SequenceFile smallSequence()
{
    SequenceFile f;
    f.universeCount = 1;
    f.useSequenceFadeTime = true;
    f.homePlayback = QStringLiteral("3");
    f.useMotionfade = true;
    f.ownedChannels = QByteArray(512, '\0');
    f.ownedChannels[0] = char(255);
    f.ownedChannels[9] = char(255);
    f.fadeFromCurrentScene = true;
    f.fadeFromCurrentFadeUpTime = 1.5f;
    f.fadeFromCurrentFadeDownText = QStringLiteral("2.25");
    f.triggerText = QStringLiteral("1");
    for (int j = 0; j < 2; ++j) {
        SequenceStep s;
        s.levels = QByteArray(512, '\0');
        s.levels[0] = static_cast<char>(j == 0 ? 200 : 17);
        s.levels[9] = static_cast<char>(j == 0 ? 255 : 0);
        s.sceneName = j == 0 ? QStringLiteral("Open") : QStringLiteral("Caf\u00e9");
        s.stepTime = j == 0 ? 0.5f : 3.0f;
        s.fadeUpTime = 1.0f + j;
        s.fadeDownTime = 0.25f;
        s.delayUpTime = 0.5f;
        s.delayDownTime = 0.75f * j;
        s.followTime = 4.0f;
        s.nextScene = j == 0 ? 0 : 1;
        s.waitForGo = j == 0;
        s.command = j == 0 ? QString() : QStringLiteral("4,1,0,back");
        f.steps.push_back(s);
    }
    f.steps[0].sceneName = f.steps[0].sceneName.leftJustified(50, u' ');
    f.steps[1].sceneName = f.steps[1].sceneName.leftJustified(50, u' ');
    return f;
}

// The same sequence spelled record by record: steps 1-2, the mask, two extended records,
// the final record.
QByteArray smallSequenceBytes()
{
    QByteArray b(6 * kRec, '\0');
    // Step records of block 0.
    const struct {
        uint8_t ch1, ch10;
        float time;
        const char *name;
    } steps[] = {{200, 255, 0.5f, "Open"}, {17, 0, 3.0f, "Caf\xE9"}};
    for (int j = 0; j < 2; ++j) {
        const qsizetype r = j * kRec;
        b[r + 0] = static_cast<char>(steps[j].ch1);
        b[r + 9] = static_cast<char>(steps[j].ch10);
        setF32(b, r + 512, steps[j].time);
        setI16(b, r + 516, 2);
        setText(b, r + 518, steps[j].name, 50);
        setI16(b, r + 568, 0);
        setI16(b, r + 570, -1); // use sequence fade time
        setI16(b, r + 572, -1); // motion fade
        setI32(b, r + 574, 0);
        setText(b, r + 578, "3", 30); // home playback
    }
    // Mask record and, identical but without levels, the final record.
    for (qsizetype r : {2 * kRec, 5 * kRec}) {
        if (r == 2 * kRec) {
            b[r + 0] = char(255);
            b[r + 9] = char(255);
        }
        setF32(b, r + 512, 1.5f);
        setI16(b, r + 516, 2);
        setText(b, r + 518, "2.25", 50);
        setI16(b, r + 568, -1);
        setI16(b, r + 570, -1); // fade from current
        setI16(b, r + 572, -1);
        setI32(b, r + 574, 1);
        setText(b, r + 578, "1", 30); // Auto Trigger
    }
    // Extended records.
    for (int j = 0; j < 2; ++j) {
        const qsizetype r = (3 + j) * kRec;
        setF32(b, r + 0, 1.0f + j);
        setF32(b, r + 4, 0.25f);
        setF32(b, r + 8, 0.5f);
        setF32(b, r + 12, 0.75f * j);
        setF32(b, r + 16, 4.0f);
        setI32(b, r + 24, j);
        setI16(b, r + 28, -1);
        setI16(b, r + 34, j == 0 ? -1 : 0);
        setText(b, r + 36, "IsNewSequenc", 12);
        setText(b, r + 96, j == 0 ? "" : "4,1,0,back", 512);
    }
    return b;
}

TEST(SequenceFileTest, ASmallSequenceIsWrittenFieldByField)
{
    const QByteArray expected = smallSequenceBytes();
    const QByteArray actual = encodeSequence(smallSequence());
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "record " << i / kRec + 1 << " offset " << i % kRec;
}

TEST(SequenceFileTest, ASmallSequenceReadsBackAsStored)
{
    const SequenceResult<SequenceFile> r = decodeSequence(smallSequenceBytes());
    ASSERT_TRUE(r) << r.error.toStdString();
    const SequenceFile &f = *r.value;
    EXPECT_EQ(f.universeCount, 1);
    EXPECT_TRUE(f.useSequenceFadeTime);
    EXPECT_EQ(f.homePlayback, u"3");
    EXPECT_TRUE(f.useMotionfade);
    EXPECT_TRUE(f.fadeFromCurrentScene);
    EXPECT_FLOAT_EQ(f.fadeFromCurrentFadeUpTime, 1.5f);
    EXPECT_EQ(f.fadeFromCurrentFadeDownText, u"2.25");
    EXPECT_EQ(f.triggerText, u"1");
    EXPECT_EQ(static_cast<uint8_t>(f.ownedChannels[9]), 255);
    EXPECT_EQ(static_cast<uint8_t>(f.ownedChannels[1]), 0);
    ASSERT_EQ(f.steps.size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(f.steps[0].levels[0]), 200);
    EXPECT_EQ(static_cast<uint8_t>(f.steps[1].levels[0]), 17);
    // The name keeps its padding; Windows-1252 0xE9 is e acute.
    EXPECT_EQ(f.steps[1].sceneName, QStringLiteral("Caf\u00e9").leftJustified(50, u' '));
    EXPECT_FLOAT_EQ(f.steps[1].stepTime, 3.0f);
    EXPECT_FLOAT_EQ(f.steps[1].fadeUpTime, 2.0f);
    EXPECT_FLOAT_EQ(f.steps[1].delayDownTime, 0.75f);
    EXPECT_EQ(f.steps[1].nextScene, 1);
    EXPECT_TRUE(f.steps[0].waitForGo);
    EXPECT_FALSE(f.steps[1].waitForGo);
    EXPECT_EQ(f.steps[1].command, u"4,1,0,back");
    EXPECT_TRUE(f.steps[1].hasStepTimes);
}

SequenceFile sequenceOf(int universes, int steps)
{
    SequenceFile f;
    f.universeCount = universes;
    f.ownedChannels = QByteArray(universes * 512, '\0');
    f.homePlayback = QStringLiteral("4");
    f.triggerText = QStringLiteral("2");
    f.fadeFromCurrentScene = true;
    for (int c = 0; c < universes * 512; c += 7)
        f.ownedChannels[c] = char(255);
    for (int j = 0; j < steps; ++j) {
        SequenceStep s;
        s.levels = QByteArray(universes * 512, '\0');
        for (int c = 0; c < universes * 512; c += 7)
            s.levels[c] = static_cast<char>((c + 31 * j) % 256);
        s.sceneName = QStringLiteral("Step %1").arg(j + 1).leftJustified(50, u' ');
        s.stepTime = 0.5f;
        s.command = QStringLiteral("1,%1").arg(j);
        f.steps.push_back(s);
    }
    return f;
}

TEST(SequenceFileTest, TheFileSizeFollowsUniversesAndSteps)
{
    const struct {
        int universes, steps;
        qint64 bytes;
    } cases[] = {
        {1, 3, 4864}, // 8 records
        {2, 2, 9 * 608},
        {1, 0, 2 * 608}, // one mask and the final record
        {3, 0, 4 * 608},
        {4, 10, (4 * 11 + 11) * 608},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.universes << " universes, " << c.steps << " steps");
        EXPECT_EQ(seqfile::fileSize(c.universes, c.steps), c.bytes);
        const QByteArray bytes = encodeSequence(sequenceOf(c.universes, c.steps));
        EXPECT_EQ(bytes.size(), c.bytes);
        const auto shape = decodeSequenceShape(bytes);
        ASSERT_TRUE(shape) << shape.error.toStdString();
        EXPECT_EQ(shape.value->stepCount, c.steps);
        EXPECT_EQ(shape.value->universeCount, c.universes);
    }
}

TEST(SequenceFileTest, LaterBlocksCarryTheMaskFieldsOfTheBlockBefore)
{
    // Two universes, two steps: record 4 is step 1 of block 1.
    const QByteArray b = encodeSequence(sequenceOf(2, 2));
    EXPECT_EQ(b.mid(0 * kRec + 574, 4), QByteArray("\0\0\0\0", 4));
    EXPECT_EQ(b.mid(0 * kRec + 578, 30), QByteArray("4").leftJustified(30, ' '));
    EXPECT_EQ(b.mid(3 * kRec + 574, 4), QByteArray("\x02\0\0\0", 4));
    EXPECT_EQ(b.mid(3 * kRec + 578, 30), QByteArray("2").leftJustified(30, ' '));
    EXPECT_EQ(b.mid(3 * kRec + 570, 2), QByteArray("\xFF\xFF", 2)); // fade from current
    EXPECT_EQ(b.mid(2 * kRec + 568, 2), QByteArray("\xFF\xFF", 2));
    EXPECT_EQ(b.mid(5 * kRec + 568, 2), QByteArray("\xFF\xFF", 2));
    EXPECT_EQ(b.mid(6 * kRec + 36, 12), QByteArray("IsNewSequenc"));
}

TEST(SequenceFileTest, DecodingAndEncodingGiveBackTheSameBytes)
{
    for (const QByteArray &x :
        {smallSequenceBytes(), encodeSequence(sequenceOf(2, 3)), encodeSequence(sequenceOf(3, 0))}) {
        const auto r = decodeSequence(x);
        ASSERT_TRUE(r) << r.error.toStdString();
        EXPECT_EQ(encodeSequence(*r.value), x);
    }
}

TEST(SequenceFileTest, DamagedFilesAreRefusedWithADescription)
{
    const QByteArray good = smallSequenceBytes();
    auto withI16 = [&](qsizetype at, int16_t v) {
        QByteArray b = good;
        setI16(b, at, v);
        return b;
    };
    auto withI32 = [&](qsizetype at, int32_t v) {
        QByteArray b = good;
        setI32(b, at, v);
        return b;
    };
    const qsizetype last = good.size() - kRec;
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"shorter than a record", good.left(607)},
        {"a single record", good.left(kRec)},
        {"not whole records", good + QByteArray(1, '\0')},
        {"the final record missing", good.left(good.size() - kRec)},
        {"a record too many", good + QByteArray(kRec, '\0')},
        {"negative step count", withI16(516, -1)},
        {"step count larger than the file", withI16(516, 32767)},
        {"universe count 0", withI32(last + 574, 0)},
        {"negative universe count", withI32(last + 574, -3)},
        {"more universes than the desk has", withI32(last + 574, 65)},
        {"absurd universe count", withI32(last + 574, 0x7FFFFFFF)},
        {"two universes claimed for one block", withI32(last + 574, 2)},
        {"text instead of a sequence", QByteArray(3 * kRec, 'x')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = decodeSequence(c.bytes);
        EXPECT_FALSE(r);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_FALSE(decodeSequenceShape(c.bytes));
    }
}

TEST(SequenceFileTest, TimesThatAreNoNumberOrBeyondTheKeypadsLargestAreRefused)
{
    SequenceFile longest = smallSequence();
    longest.steps[1].followTime = 1000.0f;
    longest.steps[1].fadeUpTime = -2.0f;
    const QByteArray good = encodeSequence(longest);
    ASSERT_TRUE(decodeSequence(good)) << "1000 s is the longest time the keypad takes";

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const qsizetype step2 = 4 * kRec; // the extended record of step 2
    const qsizetype mask = 2 * kRec;
    const struct {
        const char *what;
        qsizetype at;
        float value;
        const char *error;
    } cases[] = {
        {"fade up NaN", step2 + 0, nan, "Step 2 has a fade-up time of nan s"},
        {"fade down 1e9", step2 + 4, 1e9f, "Step 2 has a fade-down time of 1e+09 s"},
        {"delay up infinite", step2 + 8, inf, "Step 2 has a delay-up time of inf s"},
        {"delay down -1e9", step2 + 12, -1e9f, "Step 2 has a delay-down time of -1e+09 s"},
        {"follow 1000.5", step2 + 16, 1000.5f, "Step 2 has a follow time of 1000.5 s"},
        {"fade from current NaN", mask + 512, nan,
            "The fade from the current look has a fade-up time of nan s"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray b = good;
        setF32(b, c.at, c.value);
        const auto r = decodeSequence(b);
        EXPECT_FALSE(r);
        EXPECT_EQ(
            r.error, QString::fromLatin1(c.error) + QStringLiteral("; a time of the desk is 1000 s at most"));
    }

    QByteArray text = good;
    setText(text, mask + 518, "2000", 50);
    const auto r = decodeSequence(text);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error,
        QStringLiteral("The fade from the current look has a fade-down time of 2000 s; a time of the desk is "
                       "1000 s at most"));

    // An older desk's extended record (no marker) holds no times: whatever its bytes say
    // is not read as one.
    QByteArray older = good;
    setText(older, step2 + 36, "", 12);
    setF32(older, step2 + 0, nan);
    EXPECT_TRUE(decodeSequence(older));
}

TEST(SequenceFileTest, AnExtendedRecordWithoutItsMarkerIsFlagged)
{
    QByteArray b = smallSequenceBytes();
    setText(b, 3 * kRec + 36, "", 12);
    const auto r = decodeSequence(b);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r.value->steps[0].hasStepTimes);
    EXPECT_TRUE(r.value->steps[1].hasStepTimes);
}

TEST(SequenceFileTest, TheTriggerTextSelectsATriggerType)
{
    const std::pair<const char *, int32_t> cases[] = {
        {"TRUE ", 1}, {"False", 0}, {"2", 2}, {"1", 1}, {"0", 0}, {"", 0}, {"      ", 0},
        {"1.5", 2}, // half to even
        {"0.5", 0}, {"7", 7}, // no such trigger type: setting it changes nothing
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(triggerTypeOf(QString::fromLatin1(text)), expected);
    }
}

TEST(SequenceFileTest, AnEncodingThatCannotBeStoredIsRefused)
{
    SequenceFile noUniverse = sequenceOf(1, 1);
    noUniverse.universeCount = 0;
    SequenceFile shortLevels = sequenceOf(2, 1);
    shortLevels.steps[0].levels.chop(1);
    SequenceFile shortMask = sequenceOf(1, 0);
    shortMask.ownedChannels.clear();
    SequenceFile longFollow = sequenceOf(1, 2);
    longFollow.steps[1].followTime = 1200.0f;
    SequenceFile noNumber = sequenceOf(1, 2);
    noNumber.steps[0].hasStepTimes = false; // written with the marker all the same
    noNumber.steps[0].fadeUpTime = std::numeric_limits<float>::quiet_NaN();
    SequenceFile longFadeFromCurrent = sequenceOf(1, 0);
    longFadeFromCurrent.fadeFromCurrentFadeDownText = QStringLiteral("1500");
    for (const SequenceFile &f :
        {noUniverse, shortLevels, shortMask, longFollow, noNumber, longFadeFromCurrent})
        EXPECT_THROW(encodeSequence(f), FormatError);
}

class SequenceFileIoTest : public CoreDeskFixture { };

TEST_F(SequenceFileIoTest, AWrittenFileReadsBackAndAFailedWriteKeepsTheOldOne)
{
    const QString path = programPath(QStringLiteral("Sequences/Gig/Page 1/Intro.QSQ"));
    writeFile(path, QByteArray("old"));
    QString error;
    ASSERT_TRUE(writeSequenceFile(path, smallSequence(), &error)) << error.toStdString();
    EXPECT_EQ(readFile(path), smallSequenceBytes());
    const auto r = readSequenceFile(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value->steps.size(), 2u);

    SequenceFile bad = smallSequence();
    bad.universeCount = 2;
    EXPECT_FALSE(writeSequenceFile(path, bad, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(path), smallSequenceBytes());

    EXPECT_FALSE(readSequenceFile(programPath(QStringLiteral("Sequences/Gig/None.QSQ"))));
}

TEST_F(SequenceFileIoTest, TheFadeFromCurrentFlagIsReadFromTheFirstMaskRecordAlone)
{
    const QString path = programPath(QStringLiteral("Sequences/Flag.QSQ"));
    struct Case {
        int universes;
        int steps;
        bool flag;
    };
    for (const Case c : {Case {1, 3, true}, Case {1, 3, false}, Case {2, 5, true}, Case {1, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.universes << " universes, " << c.steps << " steps, " << c.flag);
        SequenceFile f = sequenceOf(c.universes, c.steps);
        f.fadeFromCurrentScene = c.flag;
        ASSERT_TRUE(writeSequenceFile(path, f));
        EXPECT_EQ(readFadeFromCurrentFlag(path), std::optional<bool>(c.flag));
    }

    // Everything after the first mask record may be missing.
    QByteArray bytes = encodeSequence(sequenceOf(2, 3));
    bytes.truncate(4 * seqfile::kRecordSize);
    writeFile(path, bytes);
    EXPECT_EQ(readFadeFromCurrentFlag(path), std::optional<bool>(true));

    bytes.truncate(4 * seqfile::kRecordSize - 1);
    writeFile(path, bytes);
    EXPECT_EQ(readFadeFromCurrentFlag(path), std::nullopt) << "a mask record cut short";
    writeFile(path, QByteArray(100, '\0'));
    EXPECT_EQ(readFadeFromCurrentFlag(path), std::nullopt) << "no first record";
    bytes = encodeSequence(sequenceOf(1, 1));
    setI16(bytes, seqfile::kStepCountOffset, -3);
    writeFile(path, bytes);
    EXPECT_EQ(readFadeFromCurrentFlag(path), std::nullopt) << "a negative step count";
    EXPECT_EQ(readFadeFromCurrentFlag(programPath(QStringLiteral("Sequences/None.QSQ"))), std::nullopt);
    EXPECT_EQ(readFadeFromCurrentFlag(QString()), std::nullopt);
}

} // namespace
} // namespace quill::test
