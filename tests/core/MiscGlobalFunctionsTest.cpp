/*
 * Pins down the desk's general helpers: splitting and cleaning text, ini values, window places,
 * file and folder work, the playback number of a sequence file and point rotation. Most tests run
 * a table of inputs through one helper and name the failing row in a trace. Files are made below
 * the fixture's program folder, and message boxes are answered from a queue filled before the call
 * that opens them. The splitters remember their place between calls, so the order of calls matters
 * and the fixture resets them before a test starts.
 */
#include "core/miscGlobalFunctions.h"
#include "show/miscGlobalFunctionsWindows.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/RecordCodec.h"
#include "engine/frmPlayBackManager.h"
#include "support/DeskFixture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <cmath>
#include <numbers>

using namespace quill;
using quill::test::EnvironmentOverride;
namespace mgf = quill::miscGlobalFunctions;

namespace {

class MiscGlobalFunctionsTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        // The scan position outlives a test. Without the reset, a first call with n = 0 could go
        // on in the text of the test before.
        mgf::resetTokenScans();
    }

    // Returns nothing because ASSERT_TRUE needs a void function. A failed open ends this helper
    // but not the test that called it. The file is closed, and its bytes are flushed, when f goes
    // out of scope.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, just like an empty file, so tests for absence
    // ask QFile::exists instead.
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A call of the splitter and what it must give back, run in order on one scan.
struct TokenCall {
    // Fields count from 1; 0 asks for the field after the one given last.
    int16_t n;
    const char *expected;
};

// Taking the splitter as a function pointer lets one table drive both of them. The calls share one
// scan, so after a wrong answer the continuations that follow may fail as well; the first failure
// is the one to look at.
void runScan(QString (*split)(const QString &, int16_t, const QString &), const QString &text,
    const QString &delimiter, const std::vector<TokenCall> &calls)
{
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "call " << i + 1 << " with n = " << calls[i].n);
        EXPECT_EQ(split(text, calls[i].n, delimiter), QString::fromUtf8(calls[i].expected));
    }
}

} // namespace

TEST_F(MiscGlobalFunctionsTest, TokensAreCutByNumberAndByContinuation)
{
    struct Scan {
        const char *text;
        const char *delimiter;
        std::vector<TokenCall> calls;
    };
    // An empty field and a missing one look alike to the caller: in "a,b,,d" both field 3 and
    // field 5 give "". An empty field in the middle does not end a continued scan, as the next
    // call with n = 0 still gives "d".
    const std::vector<Scan> scans = {
        {"a,b,,d", ",", {{1, "a"}, {2, "b"}, {3, ""}, {4, "d"}, {5, ""}, {9, ""}}},
        // After the last field one empty text ends the scan; the next continuation starts over.
        {"a,b,,d", ",", {{4, "d"}, {0, ""}, {0, "a"}, {0, "b"}, {0, ""}, {0, "d"}, {0, ""}}},
        {"100,200,300,400", ",", {{2, "200"}, {0, "300"}, {0, "400"}, {0, ""}}},
        {"one", ",", {{1, "one"}, {2, ""}, {0, ""}}},
        {",x,", ",", {{1, ""}, {2, "x"}, {3, ""}, {4, ""}}},
        {"a::b::c", "::", {{2, "b"}, {3, "c"}, {0, ""}}},
        {"left,right", ",", {{0, "left"}, {0, "right"}, {0, ""}}},
        {"", ",", {{1, ""}, {0, ""}}},
    };
    for (const Scan &s : scans) {
        SCOPED_TRACE(s.text);
        // Both splitters start each row without a remembered place. The "left,right" row depends
        // on this: its first call has n = 0 and must give the first field.
        mgf::resetTokenScans();
        runScan(&mgf::getToken, QString::fromUtf8(s.text), QString::fromUtf8(s.delimiter), s.calls);
        mgf::resetTokenScans();
        runScan(&mgf::getTokenB, QString::fromUtf8(s.text), QString::fromUtf8(s.delimiter), s.calls);
    }
}

TEST_F(MiscGlobalFunctionsTest, TheTwoSplittersKeepTheirOwnPlace)
{
    // The calls alternate on purpose. With one shared place, the third call would go on from the
    // position in "a;b;c" instead of giving "2".
    EXPECT_EQ(mgf::getToken("1,2,3", 1, ","), "1");
    EXPECT_EQ(mgf::getTokenB("a;b;c", 2, ";"), "b");
    EXPECT_EQ(mgf::getToken("1,2,3", 0, ","), "2");
    EXPECT_EQ(mgf::getTokenB("a;b;c", 0, ";"), "c");
    EXPECT_EQ(mgf::getToken("1,2,3", 0, ","), "3");
    EXPECT_EQ(mgf::getTokenB("a;b;c", 0, ";"), "");
}

TEST_F(MiscGlobalFunctionsTest, ATextTooLongForTheSplitterCountsAsEmpty)
{
    // 32767 is the largest signed 16-bit number. This text has 32769 characters, so field 2 comes
    // back empty instead of "b", while a text of exactly 32767 characters is still split.
    const QString huge = QString(32767, u'a') + QStringLiteral(",b");
    EXPECT_EQ(mgf::getToken(huge, 2, ","), "");
    EXPECT_EQ(mgf::getToken(QString(32767, u'a'), 1, ",").size(), 32767);
}

TEST_F(MiscGlobalFunctionsTest, IniValuesAreWrittenOnOneLineAndReadBackCut)
{
    // The carriage return and the line feed each become a space, which is why two spaces stand in
    // "a  b". Left as they were, they would break the entry over two lines of the file.
    const QString value = QStringLiteral("a\r\nb");
    mgf::writeIniString(iniPath(), "Fixture Window", "Filename", value);
    EXPECT_EQ(value, QStringLiteral("a\r\nb"));
    EXPECT_EQ(readFile(iniPath()), "[Fixture Window]\r\nFilename=a  b\r\n");
    // Section and key are found whatever their case; the file keeps the spelling used when
    // writing.
    EXPECT_EQ(mgf::readIniString(iniPath(), "fixture window", "FILENAME", "x"), "a  b");

    // A value of 300 characters is read back as its first 254. The default comes back both for a
    // missing key and for a missing file.
    mgf::writeIniString(iniPath(), "Main", "Long", QString(300, u'z'));
    EXPECT_EQ(mgf::readIniString(iniPath(), "Main", "Long", {}), QString(254, u'z'));
    EXPECT_EQ(mgf::readIniString(iniPath(), "Main", "Missing", "nop"), "nop");
    EXPECT_EQ(mgf::readIniString(programPath("absent.ini"), "Main", "Long", "nop"), "nop");
}

TEST_F(MiscGlobalFunctionsTest, AWindowsPlaceIsStoredInTwipsAndRestored)
{
    QWidget window;
    window.setObjectName("frmFixtureList");
    // A pixel counts as 15 twips, so 20, 30, 200, 100 is stored as 300, 450, 3000, 1500. The
    // window's object name is the key, and "Startup" is the section when none is given.
    window.setGeometry(20, 30, 200, 100);
    mgf::saveRestoreFormPosition(&window, "SET");
    EXPECT_EQ(settings().value("Startup", "frmFixtureList"), "300,450,3000,1500");

    QWidget again;
    // The same object name makes this second window find the record of the first. The lower-case
    // "get" shows that the mode is matched without regard to case.
    again.setObjectName("frmFixtureList");
    again.setGeometry(0, 0, 50, 50);
    mgf::saveRestoreFormPosition(&again, "get");
    EXPECT_EQ(again.geometry(), QRect(20, 30, 200, 100));

    // A section of its own keeps the record apart from the start-up places.
    window.move(40, 40);
    mgf::saveRestoreFormPosition(&window, "SET", "Playback 2");
    EXPECT_EQ(settings().value("Playback 2", "frmFixtureList"), "600,600,3000,1500");
    EXPECT_EQ(settings().value("Startup", "frmFixtureList"), "300,450,3000,1500");
}

TEST_F(MiscGlobalFunctionsTest, AWindowFarOutKeepsItsPreviousRecord)
{
    struct Case {
        QPoint place; // pixels
        bool stored;
    };
    // The two directions have different limits: to the left, -45 twips is still stored and -60 is
    // not; upwards, -135 is stored and -150 is not. Past a limit nothing is written.
    const std::vector<Case> cases = {
        {{-3, 0}, true}, // -45 twips
        {{-4, 0}, false}, // -60 twips
        {{0, -9}, true}, // -135 twips
        {{0, -10}, false}, // -150 twips
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.place.x() << "," << c.place.y());
        // Put back for every row, so that a skipped save can be told from one that wrote. The
        // empty section name passed below must lead to "Startup" as well.
        settings().setValue("Startup", "frmStrobe", "previous");
        QWidget window;
        window.setObjectName("frmStrobe");
        window.setGeometry(QRect(c.place, QSize(100, 80)));
        mgf::saveRestoreFormPosition(&window, "SET", {});
        const QString expected = c.stored
            ? QStringLiteral("%1,%2,1500,1200").arg(c.place.x() * 15).arg(c.place.y() * 15)
            : QStringLiteral("previous");
        EXPECT_EQ(settings().value("Startup", "frmStrobe"), expected);
    }
}

TEST_F(MiscGlobalFunctionsTest, AnUnusableRecordOpensTheWindowAt100Twips)
{
    struct Case {
        const char *record;
        QRect expected; // pixels; 100 twips is 7 pixels
    };
    const QRect design(50, 60, 320, 240);
    // 100 twips / 15 is 6.67, rounded to 7 pixels. The fallback moves the window but leaves its
    // size as designed.
    const QRect fallback(7, 7, 320, 240);
    // One bad field spoils the whole record: missing, not a number, too large, or a size of zero
    // or less. Spaces around a number do no harm. The place is judged before the size: "300,-60"
    // has no size either, yet it counts as too far out and leaves the window alone, while
    // "300,450" gives the fallback.
    const std::vector<Case> cases = {
        {"", fallback},
        {"abc,450,3000,1500", fallback},
        {"300,,3000,1500", fallback},
        {"300,450", fallback},
        {"300,450,3000,x", fallback},
        {"300,450,0,1500", fallback},
        {"300,450,3000,-15", fallback},
        {"1e300,450,3000,1500", fallback},
        {" 300, 450 ,3000,1500", QRect(20, 30, 200, 100)},
        // Further out than -46 twips: the window stays where it was.
        {"-46,450,3000,1500", design},
        {"300,-60", design},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        settings().setValue("Startup", "frmPalettes", c.record);
        QWidget window;
        window.setObjectName("frmPalettes");
        window.setGeometry(design);
        mgf::saveRestoreFormPosition(&window, "GET");
        EXPECT_EQ(window.geometry(), c.expected);
    }
}

TEST_F(MiscGlobalFunctionsTest, ReplaceAllNeverSearchesAReplacementAgain)
{
    struct Case {
        const char *text, *find, *replacement;
        int mode;
        const char *expected;
        bool replaced;
    };
    // "aaa" with "a" replaced by "aa" would never finish if the inserted text were searched again.
    // Mode 0 respects case and mode 1 ignores it. An empty search text matches nothing.
    const std::vector<Case> cases = {
        {"aXbXc", "X", "YY", 0, "aYYbYYc", true},
        {"aaa", "a", "aa", 0, "aaaaaa", true},
        {"abab", "ab", "", 0, "", true},
        {"Abc", "a", "x", 0, "Abc", false},
        {"Abc", "a", "x", 1, "xbc", true},
        {"abc", "", "x", 0, "abc", false},
        {"", "a", "x", 0, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected answer, so the call must set the flag in both
        // directions to pass.
        bool replaced = !c.replaced;
        EXPECT_EQ(mgf::replaceAll(c.text, c.find, c.replacement, c.mode, &replaced), c.expected);
        EXPECT_EQ(replaced, c.replaced);
    }
}

TEST_F(MiscGlobalFunctionsTest, SafeFileNamesReplaceForbiddenCharacters)
{
    // The call has two results: it replaces the characters in the caller's own variable, which
    // keeps its outer spaces, and returns that text trimmed.
    struct Case {
        const char *name, *variable, *result;
    };
    // Each forbidden character has its own substitute, for example "<" becomes "{" and "?" becomes
    // "&". Trimming takes spaces but not the tab, as the third row shows.
    const std::vector<Case> cases = {
        {" a<b>:c/d\\e|f?g*h ", " a{b};c+d]e!f&g@h ", "a{b};c+d]e!f&g@h"},
        {"Friday Club", "Friday Club", "Friday Club"},
        {"\tx ", "\tx ", "\tx"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(mgf::makeSafeFileName(name), QString::fromUtf8(c.result));
        EXPECT_EQ(name, QString::fromUtf8(c.variable));
    }
}

TEST_F(MiscGlobalFunctionsTest, ControlCharactersAreTrimmedAtBothEnds)
{
    // Here trimming covers the characters from 0 up to and including the space, at the ends only.
    // A no-break space lies above that range and stays.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral(" \t\r\nname\r\n"), QStringLiteral("name")},
        {QStringLiteral("a b"), QStringLiteral("a b")},
        {QString(QChar(0)) + "x" + QChar(31), QStringLiteral("x")},
        {QStringLiteral("\x01\x02 "), QString()},
        {QString(), QString()},
        {QStringLiteral("\u00a0x"), QStringLiteral("\u00a0x")},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(mgf::trimControlChars(text), expected) << text.toStdString();
}

TEST_F(MiscGlobalFunctionsTest, ChannelAddressesNameUniverseAndChannel)
{
    // Channels count from 1 with 512 to a universe, so the split works on channel - 1: 512 gives
    // 511 / 512 = 0, universe 1, channel 512, and 513 gives universe 2, channel 1. 32768 no longer
    // fits a signed 16-bit number.
    const std::vector<std::pair<int32_t, const char *>> cases = {
        {1, "U:1 CH:1"},
        {511, "U:1 CH:511"},
        {512, "U:1 CH:512"},
        {513, "U:2 CH:1"},
        {1024, "U:2 CH:512"},
        {1025, "U:3 CH:1"},
        {32768, "U:64 CH:512"},
    };
    for (const auto &[channel, expected] : cases)
        EXPECT_EQ(mgf::formatChannelAddress(channel), expected) << channel;
}

TEST_F(MiscGlobalFunctionsTest, StatusTextGoesToTheMainWindowsCaption)
{
    mgf::showStatusText("Loading show");
    EXPECT_EQ(frmPlayBackManager::instance().windowTitle(), "Loading show");
    // The one-console setting must not send the text anywhere else.
    desk().oneConsole = true;
    mgf::showStatusText("Searching for interface");
    EXPECT_EQ(frmPlayBackManager::instance().windowTitle(), "Searching for interface");
}

TEST_F(MiscGlobalFunctionsTest, FolderTestFindsFoldersUnderAnyCaseAndSeparator)
{
    // QFile makes no folders, so this relies on the fixture having made "Configurations". The file
    // itself serves as the row for a path that exists but is no folder.
    writeFile(programPath("Configurations/Friday.QCF"), "x");
    const std::vector<std::pair<QString, bool>> cases = {
        {programPath("Configurations"), true},
        {QDir::toNativeSeparators(programPath({})) + "\\configurations\\", true},
        {programPath("IMAGES"), true},
        {programPath("Configurations/Friday.QCF"), false},
        {programPath("Nowhere"), false},
        {QString(), false},
    };
    for (const auto &[path, expected] : cases)
        EXPECT_EQ(mgf::isFolder(path), expected) << path.toStdString();
}

TEST_F(MiscGlobalFunctionsTest, RecycledFilesGoToTheTrashOrStayWhereTheyWere)
{
    // A throw-away home, data and working folder, so the test never touches the real trash
    // (with HOME there too, the home trash is used whatever device /tmp lies on).
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    EnvironmentOverride homeOverride("HOME", home.path());
    // The working folder belongs to the whole process, so it is remembered here and put back at
    // the end.
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home.path()));

    {
        // The data folder does not exist yet: it is made for the trash.
        EnvironmentOverride dataOverride("XDG_DATA_HOME", home.filePath("data"));
        writeFile(programPath("Sequences/Chase.QSQ"), "steps");
        // The path differs from the file in case and separator, yet the file is found and arrives
        // in the trash under its real name, "Chase.QSQ".
        EXPECT_TRUE(mgf::recycleFile(programPath("sequences\\chase.qsq"), nullptr, true));
        EXPECT_FALSE(QFile::exists(programPath("Sequences/Chase.QSQ")));
        EXPECT_EQ(readFile(home.filePath("data/Trash/files/Chase.QSQ")), "steps");
        EXPECT_FALSE(mgf::recycleFile(programPath("Sequences/None.QSQ"), nullptr, false));
        EXPECT_FALSE(mgf::recycleFile({}, nullptr, false));
    }
    {
        // No trash can be made (the data folder would lie below a file): the file stays.
        writeFile(home.filePath("plain"), "");
        EnvironmentOverride dataOverride("XDG_DATA_HOME", home.filePath("plain/data"));
        writeFile(programPath("Sequences/Keep.QSQ"), "kept");
        EXPECT_FALSE(mgf::recycleFile(programPath("Sequences/Keep.QSQ"), nullptr, true));
        EXPECT_EQ(readFile(programPath("Sequences/Keep.QSQ")), "kept");
        // "files" and "info" are the two folders of a trash. With home as the working folder, a
        // trash made under an empty or relative path would leave them here.
        EXPECT_FALSE(QFile::exists(home.filePath("files")));
        EXPECT_FALSE(QFile::exists(home.filePath("info")));
    }
    // Must come before home is destroyed, since that deletes the folder the process is standing
    // in.
    QDir::setCurrent(working);
}

TEST_F(MiscGlobalFunctionsTest, FolderCopyTakesOrdinaryFilesAndReplacesOldOnes)
{
    QDir root(programPath({}));
    ASSERT_TRUE(root.mkpath("Backup/source/sub"));
    ASSERT_TRUE(root.mkpath("Backup/target"));
    writeFile(programPath("Backup/source/Friday.QCF"), "new show");
    writeFile(programPath("Backup/source/Chase.QSQ"), "steps");
    writeFile(programPath("Backup/source/.hidden"), "h");
    writeFile(programPath("Backup/source/sub/inner.txt"), "i");
    writeFile(programPath("Backup/target/Friday.QCF"), "old show");

    // Starts at -1 so that the count checked below must have been set by the call.
    int16_t count = -1;
    // The source is given with backslashes and no closing separator, the target with slashes and a
    // closing one; both forms must work.
    mgf::copyFolderFiles(QDir::toNativeSeparators(programPath("Backup/source")).replace('/', '\\'),
        programPath("Backup/target/"), count);
    // The two files directly in the source count, the replaced one included. The hidden file and
    // the subfolder are passed over.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(readFile(programPath("Backup/target/Friday.QCF")), "new show");
    EXPECT_EQ(readFile(programPath("Backup/target/Chase.QSQ")), "steps");
    EXPECT_FALSE(QFile::exists(programPath("Backup/target/.hidden")));
    EXPECT_FALSE(QFile::exists(programPath("Backup/target/sub")));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(MiscGlobalFunctionsTest, FolderCopyReportsEachFailingFileAndGoesOn)
{
    QDir root(programPath({}));
    ASSERT_TRUE(root.mkpath("Backup/source"));
    writeFile(programPath("Backup/source/a.QCF"), "a");
    writeFile(programPath("Backup/source/b.QCF"), "b");
    // One answer for each of the two error boxes expected.
    dialogs().ok().ok();

    int16_t count = -1;
    // The target folder is missing and is not made, so both files fail. The first failure must not
    // stop the loop, and failed files are not counted.
    mgf::copyFolderFiles(programPath("Backup/source"), programPath("Backup/missing"), count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(dialogs().messages(),
        (std::vector<QString> {"Error copying file a.QCF", "Error copying file b.QCF"}));

    count = -1;
    // A source folder that does not exist sets the count to 0.
    mgf::copyFolderFiles(programPath("Backup/none"), programPath("Backup/source"), count);
    EXPECT_EQ(count, 0);
}

TEST_F(MiscGlobalFunctionsTest, TheSequenceFileNamesItsPlayback)
{
    // Builds a file whose playback text is a field of 30 bytes after 578 others, which makes a
    // record of 608 bytes.
    auto sequenceFile = [](const QString &playbackText) {
        ByteWriter w;
        w.putZeros(578);
        w.putFixed(playbackText, 30);
        w.putZeros(608); // a second record, never read
        return w.take();
    };
    // The number must be above 0 and below 8, otherwise the answer is 1. A number inside is
    // rounded, with halves going to the even neighbour: 5.5 and 6.5 both give 6. So 7.99 passes
    // and gives 8, while 8.0 fails and gives 1.
    const std::vector<std::pair<QString, int32_t>> cases = {
        {"3", 3},
        {"1", 1},
        {"7", 7},
        {" 5", 5},
        {"6.5", 6},
        {"5.5", 6},
        {"0.6", 1},
        {"9", 1},
        {"8", 1},
        {"0", 1},
        {"-2", 1},
        {"", 1},
        {"abc", 1},
        // The range test takes the number as it stands; only a number inside it is rounded.
        {"7.6", 8},
        {"7.5", 8},
        {"7.99", 8},
        {"8.0", 1},
        {"0.3", 0},
        {"0.5", 0},
        {"0.01", 0},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        writeFile(programPath("Sequences/Home.QSQ"), sequenceFile(text));
        EXPECT_EQ(mgf::readSequencePlaybackNumber(programPath("sequences\\home.qsq")), expected);
    }
}

TEST_F(MiscGlobalFunctionsTest, NoSequenceFileGivesZeroAndAShortOneThrows)
{
    // 0 means that there was no file to read: an empty path, a pattern, a missing file or a
    // folder. It differs from the 1 given for a file whose number is unusable.
    EXPECT_EQ(mgf::readSequencePlaybackNumber({}), 0);
    EXPECT_EQ(mgf::readSequencePlaybackNumber("*.QSQ"), 0);
    EXPECT_EQ(mgf::readSequencePlaybackNumber(programPath("Sequences/None.QSQ")), 0);
    EXPECT_EQ(mgf::readSequencePlaybackNumber(programPath("Sequences")), 0);

    // The text field ends at 578 + 30 = 608, so even a file of 607 bytes is one byte short and
    // must throw.
    for (int size : {0, 100, 607}) {
        SCOPED_TRACE(size);
        writeFile(programPath("Sequences/Short.QSQ"), QByteArray(size, ' '));
        EXPECT_THROW(mgf::readSequencePlaybackNumber(programPath("Sequences/Short.QSQ")), DeskError);
    }
}

TEST_F(MiscGlobalFunctionsTest, PointsRotateAboutTheCentre)
{
    const float quarter = float(std::numbers::pi / 2);
    const float half = float(std::numbers::pi);
    struct Case {
        int16_t x, y, centre;
        float angle;
        int16_t expectedX, expectedY;
    };
    // The first row has the offset (72, 0) from the centre; a quarter turn makes it (0, 72), which
    // gives (128, 200). The float angles are not exact, so results must be rounded to the nearest
    // whole number, not cut.
    const std::vector<Case> cases = {
        {200, 128, 128, quarter, 128, 200},
        {200, 128, 128, half, 56, 128},
        {200, 100, 128, 0.0f, 200, 100},
        {128, 128, 128, 1.234f, 128, 128},
        {0, 0, 128, -quarter, 0, 256},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " by " << c.angle);
        EXPECT_EQ(mgf::rotatePointX(c.x, c.y, c.centre, c.angle), c.expectedX);
        EXPECT_EQ(mgf::rotatePointY(c.x, c.y, c.centre, c.angle), c.expectedY);
    }
    // Outside 16 bits is an error, not a wrapped coordinate.
    EXPECT_THROW(mgf::rotatePointY(32767, 32767, 0, float(std::numbers::pi / 4)), OverflowError);
}

TEST_F(MiscGlobalFunctionsTest, UnloadingAllFormsLeavesEveryWindowOpen)
{
    frmPlayBackManager &main = frmPlayBackManager::instance();
    main.show();
    QWidget other;
    other.show();
    // Both windows are shown beforehand and no form is named as the exception, so closing any of
    // them would make a check below fail.
    mgf::unloadAllFormsExcept({});
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(other.isVisible());
}
