/*
 * Checks how IniFile reads, writes and removes keys, mostly against real files in the fixture's
 * program folder. Tests that need a given file write its raw bytes with put(), call IniFile, and
 * compare either the value it returns or the bytes stored() finds, so line ends, blanks and code
 * page bytes count too. Reading and writing run through tables of cases that use the same ini path
 * again for each row. The removal tests work in memory, from fromBytes() to toBytes(). Whether a
 * read went to the disk is seen from the change in the static counter fileReads().
 */
#include "core/IniFile.h"
#include "support/CoreDeskFixture.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>

using namespace quill;

namespace {

// Both helpers use QFile directly, past IniFile, so neither a test's input nor its check depends
// on the code being tested.
class IniFileTest : public test::CoreDeskFixture {
protected:
    // Opening with WriteOnly empties an existing file, so nothing of the last content stays. The
    // QFile closes on return, which puts the bytes on the disk before the next read. A failed
    // ASSERT leaves only this helper, not the calling test.
    void put(const QByteArray &bytes)
    {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened gives empty bytes, just as an empty file does.
    QByteArray stored() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

struct ReadCase {
    const char *what;
    // Bytes rather than text, so a row can hold line ends and Windows-1252 bytes such as \x80
    // exactly.
    QByteArray file;
    QString section;
    QString key;
    QString expected; // "<default>" when the default must come back
};

} // namespace

TEST_F(IniFileTest, AFileReadBeforeIsReadAgainOnlyWhenItChanged)
{
    const QString s = QStringLiteral("S");
    const QString k = QStringLiteral("K");
    const QString none = QStringLiteral("<default>");
    auto read = [&] { return IniFile::readString(iniPath(), s, k, none); };

    // Just written: read again every time, whatever its times say.
    put("[S]\r\nK=aaaa\r\n");
    uint64_t reads = IniFile::fileReads();
    EXPECT_EQ(read(), QStringLiteral("aaaa"));
    EXPECT_EQ(read(), QStringLiteral("aaaa"));
    EXPECT_EQ(IniFile::fileReads(), reads + 2);

    // With no window, even a file changed a moment ago may be answered from the last read, so the
    // loop below need not wait.
    IniFile::setFreshChangeWindowMs(0);
    struct Change {
        const char *what;
        std::function<void()> change;
        QString expected;
    };
    // The rows build on each other and must stay in this order: "there again" needs the file
    // removed before it. The files holding cc and dd have the same size, 11 bytes, so size alone
    // would not show the replacement.
    const Change changes[] = {
        {"written in place, longer", [&] { put("[S]\r\nK=bbbbbb\r\n"); }, QStringLiteral("bbbbbb")},
        {"saved through the desk", [&] { IniFile::writeString(iniPath(), s, k, QStringLiteral("cc")); },
            QStringLiteral("cc")},
        {"replaced by another file",
            [&] {
                const QString other = iniPath() + QStringLiteral(".new");
                QFile f(other);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("[S]\r\nK=dd\r\n");
                // Closing flushes the buffered bytes; renamed before that, the file could still be
                // read as empty.
                f.close();
                ASSERT_EQ(
                    ::rename(QFile::encodeName(other).constData(), QFile::encodeName(iniPath()).constData()),
                    0);
            },
            QStringLiteral("dd")},
        {"removed", [&] { ASSERT_TRUE(QFile::remove(iniPath())); }, none},
        {"there again", [&] { put("[S]\r\nK=ee\r\n"); }, QStringLiteral("ee")},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(read(), c.expected);
        // Unchanged since: answered from that read.
        reads = IniFile::fileReads();
        // The counter is taken after the first read, so only this second one is measured. In the
        // "removed" row that covers a missing file as well.
        EXPECT_EQ(read(), c.expected);
        EXPECT_EQ(IniFile::fileReads(), reads);
    }
    // The window is static and outlives this test, so it must not stay at zero.
    IniFile::setFreshChangeWindowMs(200);
}

TEST_F(IniFileTest, ReadingFollowsThePrivateProfileRules)
{
    const QString dflt = QStringLiteral("<default>");
    // Blanks are trimmed before quotes come off, so those inside the quotes survive. A quote needs
    // a matching partner: a lone one is kept as the value. Byte 0x80 is the euro sign in
    // Windows-1252 but a control character in Latin-1, so that row tells the two apart.
    const std::vector<ReadCase> cases = {
        {"plain key", "[Main]\r\nDMX Refresh Rate=25\r\n", "Main", "DMX Refresh Rate", "25"},
        {"section and key in another case", "[main]\r\ndmx refresh rate=25\r\n", "MAIN", "DMX Refresh RATE",
            "25"},
        {"blanks and tabs around names and value", "  [ Main ]  \r\n \tKey \t=   two words  \t\r\n", "Main",
            "Key", "two words"},
        {"double quotes removed, inner blanks kept", "[S]\r\nK=\"  quoted  \"\r\n", "S", "K", "  quoted  "},
        {"single quotes removed", "[S]\r\nK='x'\r\n", "S", "K", "x"},
        {"quotes that do not match stay", "[S]\r\nK=\"x'\r\n", "S", "K", "\"x'"},
        {"a lone quote stays", "[S]\r\nK=\"\r\n", "S", "K", "\""},
        {"empty value is not the default", "[S]\r\nK=\r\n", "S", "K", ""},
        {"value holding '='", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
        {"comment line is no key", "[S]\r\n;K=hidden\r\n", "S", "K", dflt},
        {"indented comment is no key", "[S]\r\n   ;K=hidden\r\n", "S", "K", dflt},
        {"line without '=' is no key", "[S]\r\nK\r\n", "S", "K", dflt},
        {"key of another section", "[A]\r\nK=1\r\n[B]\r\nOther=2\r\n", "B", "K", dflt},
        {"missing section", "[A]\r\nK=1\r\n", "Z", "K", dflt},
        {"first section of a repeated name", "[A]\r\nK=1\r\n[a]\r\nK=2\r\n", "A", "K", "1"},
        {"first key of a repeated name", "[A]\r\nK=1\r\nk=2\r\n", "A", "K", "1"},
        {"two blanks inside a section name count",
            "[PlayBack  1]\r\nVisible=True\r\n[PlayBack 1]\r\nVisible=False\r\n", "PlayBack  1", "Visible",
            "True"},
        {"LF line ends", "[A]\nK=v\n", "A", "K", "v"},
        {"CR line ends", "[A]\rK=v\r", "A", "K", "v"},
        {"last line without line end", "[A]\r\nK=v", "A", "K", "v"},
        {"Windows-1252 text", "[A]\r\nK=\x80 \xe9\r\n", "A", "K", QString::fromUtf8("\u20ac \u00e9")},
        {"empty file", "", "A", "K", dflt},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Rows follow within moments and can match in size: the LF and CR files are both 8 bytes.
        // The test therefore relies on a fresh change being read again.
        put(c.file);
        EXPECT_EQ(IniFile::readString(iniPath(), c.section, c.key, dflt), c.expected);
    }
}

TEST_F(IniFileTest, ValuesAndDefaultsAreCutTo254Characters)
{
    const QString longValue(300, u'x');
    put("[S]\r\nK=" + longValue.toLatin1() + "\r\n");
    EXPECT_EQ(IniFile::readString(iniPath(), "S", "K", {}), QString(254, u'x'));
    // The default is cut like a stored value: 300 characters come back as 254.
    EXPECT_EQ(IniFile::readString(iniPath(), "S", "Missing", QString(300, u'd')), QString(254, u'd'));
    EXPECT_EQ(IniFile::readString(programPath("none.ini"), "S", "K", "fallback"), "fallback");
    EXPECT_EQ(IniFile::readString({}, "S", "K", "fallback"), "fallback");
}

struct WriteCase {
    const char *what;
    QByteArray before; // empty: no file
    QString section;
    QString key;
    QString value;
    QByteArray after;
};

TEST_F(IniFileTest, WritingChangesOnlyTheKeysLine)
{
    const QByteArray show = "; desk settings\r\n[Main]\r\nA=1\r\nb = 2\r\n\r\n[Other]\r\nC=3\r\n";
    // A replaced line is written anew as key=value, so "b = 2" becomes "b=9". A new key goes
    // before the blank line that ends its section. In the last row CR and LF each turn into one
    // blank, hence two after "a" and one before "b".
    const std::vector<WriteCase> cases = {
        {"new file", "", "Startup", "File", "Friday.QCF", "[Startup]\r\nFile=Friday.QCF\r\n"},
        {"key replaced in place, its spelling kept", show, "MAIN", "B", "9",
            "; desk settings\r\n[Main]\r\nA=1\r\nb=9\r\n\r\n[Other]\r\nC=3\r\n"},
        {"new key after the section's last key", show, "main", "New", "x",
            "; desk settings\r\n[Main]\r\nA=1\r\nb = 2\r\nNew=x\r\n\r\n[Other]\r\nC=3\r\n"},
        {"new key in the last section", show, "Other", "D", "4",
            "; desk settings\r\n[Main]\r\nA=1\r\nb = 2\r\n\r\n[Other]\r\nC=3\r\nD=4\r\n"},
        {"new section at the end", show, "Strobe", "Use Min", "True",
            "; desk settings\r\n[Main]\r\nA=1\r\nb = 2\r\n\r\n[Other]\r\nC=3\r\n[Strobe]\r\nUse "
            "Min=True\r\n"},
        {"key behind a comment of the same name", "[S]\r\n;K=old\r\n", "S", "K", "new",
            "[S]\r\n;K=old\r\nK=new\r\n"},
        {"LF file written with CR LF", "[S]\nK=1\nL=2", "S", "K", "5", "[S]\r\nK=5\r\nL=2\r\n"},
        {"the value a cut file holds already: not written at all", "[S]\nK=1\nL", "S", "K", "1",
            "[S]\nK=1\nL"},
        {"Windows-1252 bytes", "", "S", "K", QString::fromUtf8("\u20ac\u00e9"), "[S]\r\nK=\x80\xe9\r\n"},
        {"line ends inside a value cannot start a line", "", "S", "K", "a\r\n[X]\nb",
            "[S]\r\nK=a  [X] b\r\n"},
    };
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a row with no file before it would find the previous row's. The result is
        // ignored because there may be nothing to remove.
        QFile::remove(iniPath());
        if (!c.before.isEmpty())
            put(c.before);
        EXPECT_TRUE(IniFile::writeString(iniPath(), c.section, c.key, c.value));
        EXPECT_EQ(stored(), c.after);
    }
}

TEST_F(IniFileTest, EveryFormOfTheIniPathMeansTheOneFile)
{
    const QString folder = programPath({});
    ASSERT_TRUE(IniFile::writeString(iniPath(), "Main", "A", "1"));
    EXPECT_TRUE(IniFile::writeString(QDir(folder).filePath("QUILLMORA.INI"), "Main", "B", "2"));
    // Outside Windows toNativeSeparators changes nothing, so this path mixes "/" with one "\".
    EXPECT_TRUE(IniFile::writeString(QDir::toNativeSeparators(folder) + "\\Quillmora.ini", "Main", "C", "3"));
    EXPECT_EQ(IniFile::readString(QDir(folder).filePath("QuillMora.Ini"), "Main", "A", {}), "1");
    EXPECT_EQ(IniFile::readString(folder + "\\quillmora.ini", "Main", "C", {}), "3");
    // A spelling taken as a separate file would show up here as a second entry.
    EXPECT_EQ(
        QDir(folder).entryList({"*.ini", "*.INI", "*.Ini"}, QDir::Files), QStringList {"quillmora.ini"});
    EXPECT_EQ(stored(), "[Main]\r\nA=1\r\nB=2\r\nC=3\r\n");
}

TEST_F(IniFileTest, AWriteThatCannotBeMadeSaysSoAndCreatesNothing)
{
    // The parent folder is missing, and the write must fail rather than create it.
    const QString path = programPath("no such folder/desk.ini");
    EXPECT_FALSE(IniFile::writeString(path, "S", "K", "v"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(IniFile::writeString({}, "S", "K", "v"));
}

TEST_F(IniFileTest, RemovingAKeyOrASectionLeavesEveryOtherLine)
{
    IniFile ini = IniFile::fromBytes("[A]\r\nK=1\r\nk2=2\r\n\r\n[ 3 ]\r\ntop=5\r\n;note\r\n[B]\r\nK=3\r\n");
    ini.removeKey("a", "K");
    ini.removeKey("A", "missing");
    ini.removeKey("Z", "K");
    EXPECT_TRUE(ini.sectionHasKeys("A"));
    ini.removeKey("3", "TOP");
    EXPECT_FALSE(ini.sectionHasKeys("3")) << "a comment is no key";
    // The heading "[ 3 ]" and its comment line go together; the blank line above belongs to [A]
    // and stays.
    ini.removeSection("3");
    ini.removeSection("missing");
    EXPECT_FALSE(ini.sectionHasKeys("missing"));
    EXPECT_EQ(ini.toBytes(), QByteArray("[A]\r\nk2=2\r\n\r\n[B]\r\nK=3\r\n"));
}

TEST_F(IniFileTest, AKeyOrASectionWrittenTwiceGoesWhole)
{
    // A hand-edited or older file may hold a key twice; reads take the first line, so
    // removing only that line would bring the second back.
    IniFile ini = IniFile::fromBytes(
        "[3]\r\ntop=600\r\nname=Wash\r\nTOP = 900\r\n[Other]\r\ntop=1\r\n[3]\r\ntop=1200\r\nx=45\r\n");
    // Three lines go: 600 and 900 in the first [3], 1200 in the second. The top of [Other] stays.
    ini.removeKey("3", "top");
    EXPECT_FALSE(ini.value("3", "top").has_value());
    EXPECT_EQ(ini.value("Other", "top"), QString("1"));
    EXPECT_EQ(ini.toBytes(), QByteArray("[3]\r\nname=Wash\r\n[Other]\r\ntop=1\r\n[3]\r\nx=45\r\n"));

    ini.removeSection("3");
    EXPECT_FALSE(ini.value("3", "x").has_value()) << "the repeated section does not come back";
    EXPECT_EQ(ini.toBytes(), QByteArray("[Other]\r\ntop=1\r\n"));
}
