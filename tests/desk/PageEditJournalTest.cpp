// Edits of a show's desk files that land whole or not at all: on a full disk at every
// write, in a read-only folder, with a trash that refuses, and cut off at every file change
// and then recovered as the next page load recovers them.
#include "desk/model/PageEditJournal.h"
#include "support/CoreDeskFixture.h"
#include "support/FakeTrash.h"
#include "support/FileFaults.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>

namespace quill::test {
namespace {

using Tree = FileTree;

class PageEditJournalTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        show_ = programPath(QStringLiteral("Sequences/Show"));
        trash_ = std::make_unique<FakeTrash>(programPath(QStringLiteral("trash")));
    }

    QString at(const QString &relative) const { return QDir(show_).filePath(relative); }
    void put(const QString &relative, const QByteArray &bytes) { writeFile(at(relative), bytes); }

    Tree tree() const { return filesBelow(show_); }
    static std::string describe(const Tree &t) { return describeTree(t); }

    // A page with a sequence button, its companion and its settings, another page, and a
    // binding file of the show.
    void makeShow()
    {
        put(QStringLiteral("Page 1/Intro.QSQ"), "intro steps");
        put(QStringLiteral("Page 1/Intro.UQF"), "intro events");
        put(QStringLiteral("Page 1/pageSetting.ini"), "[Intro]\r\nx= 600\r\ny= 30\r\ngroup= 1\r\n");
        put(QStringLiteral("Page 2/pageSetting.ini"), "[Other]\r\nx= 600\r\ny= 30\r\n");
        put(QStringLiteral("keyboardShortcuts.ini"), "[G]\r\nPage 1=Intro\r\n[Intro]\r\nPage 1=G\r\n");
        put(QStringLiteral("Page 2/Verse.QSQ"), "verse steps");
        put(QStringLiteral("Page 2/Verse.UQF"), "verse events");
    }

    // The edit a rename and a copy make together: two renames, a copy onto another page,
    // three INI files (one of them new) and a deletion; and a sequence rewritten whole, its
    // companion given the bytes it has already (which is no write at all).
    std::unique_ptr<PageEditJournal> makeEdit()
    {
        auto edit = std::make_unique<PageEditJournal>(show_, *trash_);
        edit->renameFile(at(QStringLiteral("Page 1/Intro.QSQ")), at(QStringLiteral("Page 1/Opening.QSQ")));
        edit->renameFile(at(QStringLiteral("Page 1/Intro.UQF")), at(QStringLiteral("Page 1/Opening.UQF")));
        edit->copyFile(at(QStringLiteral("Page 1/Intro.QSQ")), at(QStringLiteral("Page 2/Intro.QSQ")));
        IniFile &page = edit->ini(at(QStringLiteral("Page 1/pageSetting.ini")));
        page.setValue(QStringLiteral("Opening"), QStringLiteral("x"), QStringLiteral(" 600"));
        page.removeSection(QStringLiteral("Intro"));
        edit->ini(at(QStringLiteral("Page 2/pageSetting.ini")))
            .setValue(QStringLiteral("Intro"), QStringLiteral("x"), QStringLiteral(" 900"));
        edit->ini(at(QStringLiteral("buttonTimers.ini")))
            .setValue(QStringLiteral("Page 1,Opening"), QStringLiteral("Active"), QStringLiteral("True"));
        put(QStringLiteral("old.QSQ"), "hidden member");
        edit->removeFile(at(QStringLiteral("old.QSQ")));
        edit->writeFile(at(QStringLiteral("Page 2/Verse.QSQ")), "verse re-created");
        edit->writeFile(at(QStringLiteral("Page 2/Verse.UQF")), "verse events");
        return edit;
    }

    Tree landed() const
    {
        Tree t;
        t[QStringLiteral("Page 1/Opening.QSQ")] = "intro steps";
        t[QStringLiteral("Page 1/Opening.UQF")] = "intro events";
        t[QStringLiteral("Page 1/pageSetting.ini")] = "[Opening]\r\nx= 600\r\n";
        t[QStringLiteral("Page 2/Intro.QSQ")] = "intro steps";
        t[QStringLiteral("Page 2/pageSetting.ini")] = "[Other]\r\nx= 600\r\ny= 30\r\n[Intro]\r\nx= 900\r\n";
        t[QStringLiteral("buttonTimers.ini")] = "[Page 1,Opening]\r\nActive=True\r\n";
        t[QStringLiteral("keyboardShortcuts.ini")] = "[G]\r\nPage 1=Intro\r\n[Intro]\r\nPage 1=G\r\n";
        t[QStringLiteral("Page 2/Verse.QSQ")] = "verse re-created";
        t[QStringLiteral("Page 2/Verse.UQF")] = "verse events";
        return t;
    }

    QString show_;
    std::unique_ptr<FakeTrash> trash_;
};

TEST_F(PageEditJournalTest, AnEditLandsWholeAndLeavesNeitherJournalNorStagedFiles)
{
    makeShow();
    auto edit = makeEdit();
    EXPECT_EQ(edit->commit(), QString());
    EXPECT_EQ(tree(), landed()) << describe(tree());
}

TEST_F(PageEditJournalTest, AFullDiskAtAnyWriteOfTheEditLeavesEveryFileAsItWas)
{
    // Each write that still fits moves the full disk one step further into the edit: the
    // journal, each staged file, the journal's commit.
    int writes = 0;
    for (int fit = 0;; ++fit) {
        SCOPED_TRACE(fit);
        QDir(show_).removeRecursively();
        makeShow();
        auto edit = makeEdit();
        const Tree before = tree();
        FileFaults faults;
        faults.fullDisk(fit);
        const QString error = edit->commit();
        if (error.isEmpty()) {
            writes = fit;
            EXPECT_EQ(tree(), landed());
            break;
        }
        EXPECT_TRUE(error.endsWith(QStringLiteral(" could not be written: No space left on device")))
            << error.toStdString();
        EXPECT_TRUE(error.startsWith(QDir::toNativeSeparators(show_))) << error.toStdString();
        EXPECT_EQ(tree(), before) << describe(tree());
        ASSERT_LT(fit, 20);
    }
    // The journal twice and five staged files.
    EXPECT_EQ(writes, 7);
}

TEST_F(PageEditJournalTest, AFullDiskNamesTheFileTheEditCouldNotWrite)
{
    makeShow();
    auto edit = makeEdit();
    FileFaults faults;
    faults.fullDisk(1); // the journal fits, the first staged file does not
    EXPECT_EQ(edit->commit(),
        QDir::toNativeSeparators(at(QStringLiteral("Page 2/Intro.QSQ")))
            + QStringLiteral(" could not be written: No space left on device"));
}

TEST_F(PageEditJournalTest, AReadOnlyPageFolderRefusesTheEditBeforeAnythingChanges)
{
    makeShow();
    auto edit = makeEdit();
    const Tree before = tree();
    FileFaults faults;
    faults.readOnly(at(QStringLiteral("Page 2")));
    const QString error = edit->commit();
    EXPECT_EQ(error,
        QDir::toNativeSeparators(at(QStringLiteral("Page 2/Intro.QSQ")))
            + QStringLiteral(" could not be written: Permission denied"));
    EXPECT_EQ(tree(), before) << describe(tree());
}

TEST_F(PageEditJournalTest, ARenameThatFailsPutsTheRenamesBeforeItBack)
{
    makeShow();
    auto edit = makeEdit();
    const Tree before = tree();
    FileFaults faults; // takes the hook away again at the end
    // Staging the copy and the INI files works; then the folder refuses the companion's
    // rename, after the sequence's own went through.
    int renames = 0;
    safefile::setFaultHook([&](safefile::FileChange change, const QString &path) {
        if (change == safefile::FileChange::Rename && path.endsWith(QStringLiteral("Opening.UQF")))
            return QStringLiteral("Permission denied");
        renames += change == safefile::FileChange::Rename;
        return QString();
    });
    const QString error = edit->commit();
    EXPECT_TRUE(error.endsWith(QStringLiteral("Opening.UQF: Permission denied"))) << error.toStdString();
    EXPECT_GE(renames, 3) << "the journal twice and the sequence's own rename";
    EXPECT_EQ(tree(), before) << describe(tree());
}

TEST_F(PageEditJournalTest, ATrashThatRefusesTakesTheWholeEditBack)
{
    makeShow();
    PageEditJournal edit(show_, *trash_);
    edit.trashFile(at(QStringLiteral("Page 1/Intro.QSQ")));
    edit.removeFile(at(QStringLiteral("Page 1/Intro.UQF")));
    edit.ini(at(QStringLiteral("Page 1/pageSetting.ini"))).removeSection(QStringLiteral("Intro"));
    const Tree before = tree();
    trash_->refuse = true;
    EXPECT_EQ(edit.commit(),
        QStringLiteral("The button file could not be moved to the trash and stays: ")
            + QDir::toNativeSeparators(at(QStringLiteral("Page 1/Intro.QSQ"))));
    EXPECT_EQ(tree(), before) << describe(tree());

    trash_->refuse = false;
    EXPECT_EQ(edit.commit(), QString());
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("Page 1/Intro.QSQ"))));
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("Page 1/Intro.UQF"))));
    EXPECT_EQ(readFile(at(QStringLiteral("Page 1/pageSetting.ini"))), QByteArray());
}

TEST_F(PageEditJournalTest, AnEditCutOffAtAnyFileChangeIsWholeAfterTheNextLoad)
{
    // The edit stops dead at its n-th file change, as a desk killed there; recovering, as
    // the next page load does, gives the show as it was or as the edit makes it, and from
    // the journal's commit on always the latter.
    bool committedSeen = false;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        QDir(show_).removeRecursively();
        makeShow();
        auto edit = makeEdit();
        const Tree before = tree();
        bool stopped = false;
        {
            FileFaults faults;
            faults.stopAt(n);
            try {
                edit->commit();
            } catch (const FileFaults::Stopped &) {
                stopped = true;
            }
        }
        if (!stopped) {
            EXPECT_EQ(tree(), landed());
            EXPECT_TRUE(committedSeen);
            break;
        }
        const QByteArray journal = readFile(at(PageEditJournal::fileName()));
        const bool committed = journal.startsWith("Quillmora page edit\tcommit");
        committedSeen = committedSeen || committed;
        const PageEditJournal::Recovery r = PageEditJournal::recover(show_, *trash_);
        EXPECT_EQ(r.message, QString());
        const Tree after = tree();
        if (committed || committedSeen)
            EXPECT_EQ(after, landed()) << describe(after);
        else
            EXPECT_EQ(after, before) << describe(after);
        ASSERT_LT(n, 40);
    }
}

TEST_F(PageEditJournalTest, RecoveryKeepsWhatWasWrittenMeanwhileAndSetsADamagedJournalAside)
{
    makeShow();
    auto edit = makeEdit();
    {
        // Cut off right after the commit: the journal is there, nothing applied yet.
        FileFaults faults; // takes the hook away again at the end
        int journalRenames = 0;
        bool stopNext = false;
        safefile::setFaultHook([&](safefile::FileChange change, const QString &path) {
            if (stopNext)
                throw FileFaults::Stopped();
            // The second rename of the journal is its commit.
            if (change == safefile::FileChange::Rename && path.endsWith(PageEditJournal::fileName())
                && ++journalRenames == 2)
                stopNext = true;
            return QString();
        });
        EXPECT_THROW(edit->commit(), FileFaults::Stopped);
    }
    // A timer saved while the journal waited: its file is not overwritten by the edit's
    // older copy.
    put(QStringLiteral("buttonTimers.ini"), "[08:15 PM,Daily]\r\nButton=Other\r\n");
    const PageEditJournal::Recovery r = PageEditJournal::recover(show_, *trash_);
    EXPECT_EQ(r.outcome, PageEditJournal::Outcome::Completed);
    EXPECT_TRUE(r.message.endsWith(QDir::toNativeSeparators(at(QStringLiteral("buttonTimers.ini")))))
        << r.message.toStdString();
    EXPECT_EQ(readFile(at(QStringLiteral("buttonTimers.ini"))), "[08:15 PM,Daily]\r\nButton=Other\r\n");
    EXPECT_EQ(readFile(at(QStringLiteral("Page 1/pageSetting.ini"))), "[Opening]\r\nx= 600\r\n");
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("buttonTimers.ini.pending"))));

    put(PageEditJournal::fileName(), "Quillmora page edit\tcommit\nmove\t../../outside\tx\nend\n");
    const PageEditJournal::Recovery damaged = PageEditJournal::recover(show_, *trash_);
    EXPECT_EQ(damaged.outcome, PageEditJournal::Outcome::Undone);
    EXPECT_FALSE(QFile::exists(at(PageEditJournal::fileName())));
    EXPECT_TRUE(QFile::exists(at(PageEditJournal::fileName() + QStringLiteral(".damaged"))));
    EXPECT_TRUE(damaged.message.contains(QStringLiteral("set aside"))) << damaged.message.toStdString();
}

} // namespace
} // namespace quill::test
