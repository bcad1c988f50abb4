// Keys written behind: a stream of values costs one write, the file ends up as an immediate
// write of each value would have left it, and no read or edit at the file edge ever gets
// past a pending value. The writes are counted (and refused) through the safe-file hook.
#include "core/IniWriteBehind.h"
#include "core/IniFile.h"
#include "core/SafeFile.h"
#include "core/miscGlobalFunctions.h"
#include "engine/model/OutputClock.h"
#include "engine/model/TicksFirst.h"
#include "engine/model/TicksWhileWaiting.h"
#include "support/CoreDeskFixture.h"
#include "support/FileFaults.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <chrono>
#include <functional>
#include <thread>

using namespace quill;

namespace {

class IniWriteBehindTest : public test::CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        for (const char *folder : {"Page 1", "Page 2", "Page 10"})
            ASSERT_TRUE(QDir().mkpath(QFileInfo(page(QLatin1String(folder))).path()));
        safefile::setFaultHook([this](safefile::FileChange change, const QString &path) {
            if (change == safefile::FileChange::Write)
                ++writes[QDir::cleanPath(path)];
            return QString();
        });
    }
    void TearDown() override
    {
        behind().settle();
        safefile::setFaultHook(nullptr);
        CoreDeskFixture::TearDown();
    }

    QString page(const QString &name = QStringLiteral("Page 1")) const
    {
        return programPath(QStringLiteral("Sequences/Show/%1/pageSetting.ini").arg(name));
    }
    // What lies on the disk, read past the file edge, so the reading flushes nothing.
    static QString onDisk(const QString &path, const QString &section, const QString &key)
    {
        return IniFile::fromBytes(test::readFile(path))
            .value(section, key)
            .value_or(QStringLiteral("<none>"));
    }
    int writesOf(const QString &path) { return writes[QDir::cleanPath(path)]; }

    IniWriteBehind &behind() { return iniWriteBehind(); }
    std::map<QString, int> writes; // safe-file writes by path
};

} // namespace

TEST_F(IniWriteBehindTest, AHundredValuesCostOneWriteAndTheFileHoldsTheLast)
{
    test::writeFile(page(), "[1]\r\ntop=1500\r\nSubMaster=100\r\n");
    for (int v = 0; v < 100; ++v)
        behind().setValue(page(), QStringLiteral("1"), QStringLiteral("SubMaster"), QString::number(v));
    EXPECT_EQ(writesOf(page()), 0);
    EXPECT_EQ(onDisk(page(), "1", "SubMaster"), QStringLiteral("100")) << "nothing written yet";
    EXPECT_TRUE(behind().hasPending(page()));
    EXPECT_TRUE(behind().timerArmed());

    behind().timerFired();
    behind().settle();
    EXPECT_EQ(writesOf(page()), 1);
    EXPECT_EQ(onDisk(page(), "1", "SubMaster"), QStringLiteral("99"));
    EXPECT_EQ(onDisk(page(), "1", "top"), QStringLiteral("1500")) << "the rest of the file stays";
    EXPECT_FALSE(behind().hasPending(page()));
    EXPECT_FALSE(behind().timerArmed());

    // Nothing left: the next flush writes nothing.
    behind().flushAll();
    EXPECT_EQ(writesOf(page()), 1);
}

TEST_F(IniWriteBehindTest, TheLatestValueOfEachKeyLandsInOneWritePerFile)
{
    test::writeFile(page(), "[1]\r\nSubMaster=100\r\n");
    behind().setValue(page(), "1", "SubMaster", "10");
    behind().setValue(page(), "2", "SubMaster", "20");
    // Keys and sections match without regard to case, as the file's own do.
    behind().setValue(page(), "1", "submaster", "15");
    // The same file named in its stored form, with "\".
    behind().setValue(QDir::toNativeSeparators(page()).replace(u'/', u'\\'), "2", "SubMaster", "25");
    behind().setValue(page("Page 2"), "1", "SubMaster", "30");
    behind().flushAll();
    EXPECT_EQ(writesOf(page()), 1);
    EXPECT_EQ(writesOf(page("Page 2")), 1);
    EXPECT_EQ(test::readFile(page()), QByteArray("[1]\r\nSubMaster=15\r\n[2]\r\nSubMaster=25\r\n"));
    EXPECT_EQ(onDisk(page("Page 2"), "1", "SubMaster"), QStringLiteral("30")) << "the page file is created";
}

// Every way into the file sees the pending value, so that what the access sees, and what
// the file holds afterwards, is what it would have been with the value written at once. A
// read of one key sees it, and the file's other keys, without waiting for it to land; every
// other access lands it first.
TEST_F(IniWriteBehindTest, EveryAccessAtTheFileEdgeSeesThePendingValueAndAllButAKeysReadLandIt)
{
    struct Case {
        const char *what;
        std::function<void(const QString &path)> access;
        QString expectedLevel; // "SubMaster" of [1] on the disk after the access and a flush
        bool lands = true; // the access wrote the pending value first
    };
    const QString other = programPath(QStringLiteral("Sequences/Show/elsewhere.ini"));
    const std::vector<Case> cases = {
        {"readString sees it",
            [](const QString &p) {
                EXPECT_EQ(IniFile::readString(p, "1", "SubMaster", "?"), "40");
                EXPECT_EQ(IniFile::readString(p, " 1 ", "submaster", "?"), "40")
                    << "names match as the file's";
                EXPECT_EQ(IniFile::readString(p, "1", "top", "?"), "1500");
            },
            "40", false},
        {"readIniString sees it",
            [](const QString &p) {
                EXPECT_EQ(miscGlobalFunctions::readIniString(p, "1", "SubMaster", "?"), "40");
            },
            "40", false},
        {"load sees it",
            [](const QString &p) {
                IniFile ini;
                ASSERT_TRUE(IniFile::load(p, ini));
                EXPECT_EQ(ini.value("1", "SubMaster").value_or("?"), "40");
            },
            "40"},
        {"readAll sees it",
            [](const QString &p) {
                QByteArray bytes;
                ASSERT_TRUE(safefile::readAll(p, bytes));
                EXPECT_TRUE(bytes.contains("SubMaster=40"));
            },
            "40"},
        {"an edit of another key keeps it",
            [](const QString &p) {
                EXPECT_TRUE(IniFile::editFile(p, [](IniFile &ini) { ini.setValue("1", "name", "Front"); }));
                EXPECT_EQ(IniFile::readString(p, "1", "name", "?"), "Front");
            },
            "40"},
        {"a later write of the key is not overwritten by it",
            [](const QString &p) { miscGlobalFunctions::writeIniString(p, "1", "SubMaster", "77"); }, "77"},
        {"a later deletion of the key is not undone by it",
            [](const QString &p) { miscGlobalFunctions::deleteIniKey(p, "1", "SubMaster"); }, "<none>"},
        {"a later deletion of the section is not undone by it",
            [](const QString &p) { miscGlobalFunctions::deleteIniSection(p, "1"); }, "<none>"},
        {"a whole-file save after it is not overwritten by it",
            [](const QString &p) { ASSERT_TRUE(safefile::writeAtomically(p, "[1]\r\nSubMaster=5\r\n")); },
            "5"},
        {"a whole-file save while the output ticks on is not overwritten by it",
            [](const QString &p) {
                // Followed, the clock has the disk's work done on a thread of its own.
                TicksFirst::follow(&outputClock());
                const auto unfollow = qScopeGuard([] { TicksFirst::follow(nullptr); });
                ASSERT_TRUE(writeAtomicallyTicking(p, "[1]\r\nSubMaster=6\r\n"));
            },
            "6"},
        {"a removed file does not come back",
            [](const QString &p) {
                ASSERT_TRUE(safefile::removeFile(p));
                EXPECT_FALSE(QFileInfo::exists(p));
            },
            "<none>"},
        {"a renamed file takes it along",
            [other](const QString &p) {
                ASSERT_TRUE(safefile::renameFile(p, other, true));
                EXPECT_EQ(onDisk(other, "1", "SubMaster"), "40");
            },
            "<none>"},
        {"a copy takes it along",
            [other](const QString &p) {
                safefile::removeFile(other);
                ASSERT_TRUE(safefile::copyFile(p, other));
                EXPECT_EQ(onDisk(other, "1", "SubMaster"), "40");
            },
            "40"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString p = page();
        test::writeFile(p, "[1]\r\ntop=1500\r\nSubMaster=100\r\n");
        behind().setValue(p, "1", "SubMaster", "40");
        c.access(p);
        EXPECT_EQ(behind().hasPending(p), !c.lands);
        behind().flushAll();
        EXPECT_EQ(onDisk(p, "1", "SubMaster"), c.expectedLevel);
    }
}

// A waiting value read before it lands reads as the file gives it back once it has: blanks
// at its ends dropped, quotes taken off, line ends as blanks, what the file's code page
// cannot hold as the file holds it, and no longer than a read returns.
TEST_F(IniWriteBehindTest, AWaitingValueReadsAsTheFileWillGiveItBack)
{
    const QString p = page();
    for (const QString &value :
        {QStringLiteral(" 40 "), QStringLiteral("\"quoted\""), QStringLiteral("a\r\nb"),
            QStringLiteral("caf\u00e9 \u20ac \u03a9"), QString(300, u'x'), QString()}) {
        SCOPED_TRACE(value.toStdString());
        test::writeFile(p, "[1]\r\nSubMaster=100\r\n");
        behind().setValue(p, "1", "k", value);
        const QString waiting = IniFile::readString(p, "1", "k", "<none>");
        ASSERT_TRUE(behind().hasPending(p)) << "the read landed the value";
        behind().flushAll();
        EXPECT_EQ(waiting, IniFile::readString(p, "1", "k", "<none>"));
    }
}

// A value that is to create the file: the existence test and the load that starts an edit
// find the file it makes, so the key deleted right after it is deleted for good.
TEST_F(IniWriteBehindTest, AFileThePendingValueCreatesExistsForTheNextEdit)
{
    const QString p = page();
    ASSERT_FALSE(QFileInfo::exists(p));
    behind().setValue(p, "1", "SubMaster", "40");
    EXPECT_TRUE(IniFile::exists(p));
    ASSERT_TRUE(QFileInfo::exists(p));

    test::readFile(p); // past the edge: no flush, no harm
    behind().setValue(p, "1", "SubMaster", "41");
    miscGlobalFunctions::deleteIniKey(p, "1", "SubMaster");
    behind().flushAll();
    EXPECT_EQ(onDisk(p, "1", "SubMaster"), QStringLiteral("<none>"));
}

TEST_F(IniWriteBehindTest, AFolderCommandLandsOnlyTheFilesBelowItsFolder)
{
    behind().setValue(page("Page 1"), "1", "SubMaster", "11");
    behind().setValue(page("Page 10"), "1", "SubMaster", "22");
    behind().flushUnder(programPath(QStringLiteral("Sequences/Show/Page 1")));
    EXPECT_EQ(onDisk(page("Page 1"), "1", "SubMaster"), QStringLiteral("11"));
    EXPECT_EQ(writesOf(page("Page 10")), 0) << "a folder whose name only begins alike stays pending";
    EXPECT_TRUE(behind().hasPending(page("Page 10")));
    behind().flushUnder(programPath(QStringLiteral("Sequences/Show")));
    EXPECT_EQ(onDisk(page("Page 10"), "1", "SubMaster"), QStringLiteral("22"));
}

// A full disk: each flush fails, the file stays as it was, and the operator is told once,
// not once a flush; once a write lands again, a new failure is told again.
TEST_F(IniWriteBehindTest, AWriteThatFailsIsReportedOnceUntilOneLandsAgain)
{
    const QString p = page();
    test::writeFile(p, "[1]\r\nSubMaster=100\r\n");
    const QByteArray before = test::readFile(p);
    const QString text
        = QStringLiteral("The settings could not be saved in %1 ([1] \"SubMaster\"): No space left on device")
              .arg(safefile::shownPath(p));
    {
        test::FileFaults faults;
        faults.fullDisk();
        dialogs().ok();
        for (int round = 0; round < 3; ++round) {
            for (int v = 0; v < 50; ++v)
                behind().setValue(p, "1", "SubMaster", QString::number(v + round));
            EXPECT_FALSE(behind().flush(p));
        }
        EXPECT_EQ(dialogs().messages(), std::vector<QString> {text});
        EXPECT_EQ(test::readFile(p), before);
        EXPECT_FALSE(behind().hasPending(p)) << "a value that could not be written is dropped";
    }
    behind().setValue(p, "1", "SubMaster", "60");
    EXPECT_TRUE(behind().flush(p));
    EXPECT_EQ(onDisk(p, "1", "SubMaster"), QStringLiteral("60"));

    dialogs().clearRecord();
    test::FileFaults faults;
    faults.fullDisk();
    dialogs().ok();
    behind().setValue(p, "1", "SubMaster", "61");
    behind().timerFired();
    behind().settle();
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {text});
}

TEST_F(IniWriteBehindTest, SeveralKeysThatFailAreNamedInTheOneReport)
{
    const QString p = page();
    test::FileFaults faults;
    faults.fullDisk();
    dialogs().ok();
    behind().setValue(p, "1", "SubMaster", "10");
    behind().setValue(p, "2", "SubMaster", "20");
    behind().flushAll();
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral("The settings could not be saved in %1 ([1] \"SubMaster\", [2] "
                                             "\"SubMaster\"): No space left on device")
                                  .arg(safefile::shownPath(p))});
}

// A worker thread (the backup's) reading the file does not write it from under the GUI
// thread: the value stays pending until the GUI thread's own flush.
TEST_F(IniWriteBehindTest, AnAccessFromAnotherThreadLeavesThePendingValueAlone)
{
    const QString p = page();
    test::writeFile(p, "[1]\r\nSubMaster=100\r\n");
    behind().setValue(p, "1", "SubMaster", "40");
    QByteArray seen;
    std::thread worker([&] { safefile::readAll(p, seen); });
    worker.join();
    EXPECT_TRUE(seen.contains("SubMaster=100"));
    EXPECT_TRUE(behind().hasPending(p));
    EXPECT_EQ(IniFile::readString(p, "1", "SubMaster", "?"), QStringLiteral("40"));
}

TEST_F(IniWriteBehindTest, TheResetOfTheDeskLandsWhatIsPendingAndDisarmsTheTimer)
{
    const QString p = page();
    behind().setValue(p, "3", "SubMaster", "33");
    ASSERT_TRUE(behind().timerArmed());
    behind().reset();
    EXPECT_FALSE(behind().timerArmed());
    EXPECT_FALSE(behind().anyPending());
    EXPECT_EQ(onDisk(p, "3", "SubMaster"), QStringLiteral("33"));
}

// The fault the thread mends: a write that waits for the disk (a slow stick, a network
// folder) held the GUI thread, and the output ticks with it. The disk here holds the
// thread's write until the test lets it go, for both ways a write reaches the thread (the
// timer, a drag's end): the GUI thread goes on, other files are read and written beside
// it, and the one file's next access waits for that write and then sees every value in
// order.
TEST_F(IniWriteBehindTest, AWriteHeldByTheDiskHoldsOnlyTheAccessesOfItsOwnFile)
{
    const QString p = page();
    const QString other = page("Page 2");
    const std::vector<std::pair<const char *, std::function<void()>>> ways = {
        {"the timer", [this] { behind().timerFired(); }},
        {"a drag's end", [this, p] { behind().startWrite(p); }},
    };
    for (const auto &[way, handOver] : ways) {
        SCOPED_TRACE(way);
        test::writeFile(p, "[1]\r\ntop=1500\r\nSubMaster=100\r\n");
        test::HeldWrite disk(p);
        behind().setValue(p, "1", "SubMaster", "40");
        handOver();
        ASSERT_TRUE(disk.waitHeld());
        EXPECT_NE(disk.writer(), std::this_thread::get_id());
        // Beside the held write: the held value and another key of its file read, a value for
        // the same file, another file written and read.
        EXPECT_EQ(IniFile::readString(p, "1", "SubMaster", "?"), QStringLiteral("40"));
        EXPECT_EQ(IniFile::readString(p, "1", "top", "?"), QStringLiteral("1500"));
        behind().setValue(p, "1", "SubMaster", "41");
        EXPECT_EQ(IniFile::readString(p, "1", "SubMaster", "?"), QStringLiteral("41"));
        miscGlobalFunctions::writeIniString(other, "1", "SubMaster", "7");
        EXPECT_EQ(IniFile::readString(other, "1", "SubMaster", "?"), QStringLiteral("7"));
        EXPECT_TRUE(behind().hasPending(p));
        EXPECT_FALSE(disk.letGoYet()) << "the GUI thread got here only after the disk let go";
        disk.letGo();
        // The whole file's next read waits for the held write and sees every value in order.
        IniFile ini;
        ASSERT_TRUE(IniFile::load(p, ini));
        EXPECT_EQ(ini.value("1", "SubMaster").value_or("?"), QStringLiteral("41"));
        EXPECT_FALSE(behind().anyPending());
        EXPECT_EQ(onDisk(p, "1", "SubMaster"), QStringLiteral("41"));
        EXPECT_FALSE(disk.timedOut()) << "a read beside the held write waited for the disk";
    }
}
