/*
 * Exercises saving, loading, importing and starting shows through the show management functions
 * and the desk's own buttons, with scripted dialog answers in place of an operator and real files
 * under the program folder. A test first queues the answers its call will need, because they are
 * used up in order, then makes the call and checks the messages, the files on disk, the start-up
 * entry and the desk's tables. The tables are mostly compared as one encoded byte string, so a
 * difference in a stored field shows without naming it. The windows and the desk are shared single
 * instances, which is why the fixture sizes and clears the desk before a test body runs. The later
 * tests go further and compare what the windows show with what the tables hold.
 */
#include "show/ShowManagement.h"

#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/IniWriteBehind.h"
#include "core/ShowFile.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/DeskButton.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "maintenance/frmQuillmoraSplash.h"
#include "masters/frmTop.h"
#include "palettes/frmPalettes.h"
#include "platform/ButtonPlus.h"
#include "programming/Main.h"
#include "programming/PanelShowManagement.h"
#include "show/DialogConfirm.h"
#include "support/DeskFixture.h"
#include "support/PatchHelpers.h"
#include "support/PlaybackFixture.h"
#include "support/ScriptedDialogService.h"

#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>

using namespace quill;
using test::readFile;
using test::writeFile;

namespace {

// The load puts its reason directly after this prefix, trailing space included, so tests compare
// either the whole message or the prefix plus a greater length.
const QString kLoadError = QStringLiteral("Error loading Configuration File ");

// Gives the tables room for one universe of channels and then clears that same range, so channel 1
// up to the universe size starts out empty.
void sizeDesk()
{
    int32_t c = DeskState::kUniverseSize;
    Main::instance().redimForMoreUniverses(c);
    Main::instance().clear(1, c, true);
}

// A small patched show: one two-channel spot, a group, a playback label.
void buildShow()
{
    // Fixtures, channels, groups and profiles are filled from index 1. Only channel 1 carries the
    // fixture's label, while both channels carry its type; the rebuild test relies on this to find
    // where the fixture starts.
    DeskState &d = desk();
    d.fixtureCount = 1;
    d.profileCount = 1;
    d.fixtureAlias[1] = QStringLiteral("Spot 1");
    d.channelFixtureLabel[1] = QStringLiteral("Spot 1");
    d.channelFixtureType[1] = QStringLiteral("Spot");
    d.channelFixtureType[2] = QStringLiteral("Spot");
    d.setChannelAttribute(1, QStringLiteral("pan"));
    d.setChannelAttribute(2, QStringLiteral("tilt"));
    // The rebuild test expects channel 2 to be marked as having a strobe range because of this
    // value, and channel 1, which gets none here, to stay unmarked.
    d.strobeLowValue[2] = 12;
    // Zero means that no movement area is stored. A load with rebuild must turn it into 255, so
    // keep it at zero here.
    d.fixtureAreaMaxX[1] = 0;
    d.groupNames[3] = QStringLiteral("Front");
    d.groupMembers[3] = QStringLiteral("1,");
    d.playbackLabels[2] = QStringLiteral("Band");
    ClsFixture &p = d.profile(1);
    // Marks the profile slot as in use. Ranges of a slot that is not taken are left out when a
    // load names the ranges on the splash.
    p.taken = true;
    p.Name = QStringLiteral("Spot");
    p.ChannelsUsed = 2;
    p.setChannel_prop(1, QStringLiteral("pan"));
    p.setChannel_prop(2, QStringLiteral("tilt"));
    // The text and its limits share the indices 1, 2, so together they describe one range named
    // Open that runs from 0 to 127.
    p.setProperties(1, 2, QStringLiteral("Open"));
    p.setFrom(1, 2, 0);
    p.setToo(1, 2, 127);
}

// Turns the desk's present tables into show file bytes. Two calls give equal bytes when the stored
// state is the same, so a test takes one before an action and one after it. A failed encoding
// marks the test as failed but still returns, so the caller goes on with whatever bytes there are.
QByteArray encoded()
{
    QByteArray bytes;
    QString error;
    EXPECT_TRUE(showfile::encodeShow(desk(), bytes, error)) << error.toStdString();
    return bytes;
}

// Files of this process stop growing at a few kilobytes while it lives, as on a full disk:
// the write that meets the limit fails with the system's reason.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The default action of this signal ends the process. Ignored, it lets the write return
        // the error "File too large" instead, which is what the tests want to see reported.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal handler does. In the other order a write between
        // the two steps could meet the limit with the default action in place and end the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the process-wide limit and handler a second time, at the end of its own
    // life, so copying is ruled out.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit old_ {};
    void (*oldHandler_)(int) = nullptr;
};

// A file as the desk's messages name it.
QString shown(const QString &path)
{
    // Messages carry the absolute path with the platform's separators, so an expected text must be
    // built through here and not from the raw path.
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Listening on port 0 lets the system pick an unused port. The probe is destroyed on return, which
// releases the port for the server the test is about to start.
int32_t freeLocalPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return int32_t(probe.serverPort());
}

// Adds to the common desk fixture a desk sized to one universe, paths into the Configurations
// folder, and short ways to name a show and to read the start-up entry. Tests defined after the
// unnamed namespace closes can still use it, because they are in the same translation unit.
class ShowManagementTest : public test::DeskFixture {
protected:
    // The base set-up runs first and the sizing works on the desk it leaves behind, so a test that
    // needs fixtures must call buildShow or test::makeShow itself.
    void SetUp() override
    {
        DeskFixture::SetUp();
        sizeDesk();
    }
    // Only builds the path. The file need not exist, and nothing is created.
    QString config(const QString &name) const
    {
        return programPath(QStringLiteral("Configurations/") + name);
    }
    QString startupFile() const
    {
        return miscGlobalFunctions::readIniString(
            iniPath(), QStringLiteral("StartupConfig"), QStringLiteral("File"), QStringLiteral("<none>"));
    }
    // Names the current show without loading or writing anything. The show name is the file name
    // without its last suffix, so "Gig.QCF" gives "Gig", and an empty name leaves both fields
    // empty.
    void setShow(const QString &name)
    {
        desk().showFileName = name;
        desk().currentShowName = QFileInfo(name).completeBaseName();
    }
    // The top bar's "New", and OK in its question.
    static void pressNewAndConfirm()
    {
        // The click on New returns with the question on screen, so its text can be checked before
        // OK is pressed. The ASSERT leaves only this helper when it fails; a caller that must stop
        // too wraps the call in ASSERT_NO_FATAL_FAILURE.
        frmTop &top = frmTop::instance();
        top.show();
        QTest::mouseClick(top.cmdTop[2], Qt::LeftButton);
        DialogConfirm &confirm = DialogConfirm::instance();
        ASSERT_EQ(confirm.Dialoglabel->text(), DialogConfirm::kNewShowQuestion);
        QTest::mouseClick(confirm.OkButton, Qt::LeftButton);
    }
};

// Goes round the whole path: encode, save, clear, load, encode again. The file must hold exactly
// the encoded bytes, and the loaded desk must encode to them once more.
TEST_F(ShowManagementTest, SavedShowLoadsBackIntoAClearedDeskAsTheSameTables)
{
    buildShow();
    setShow(QStringLiteral("Gig.QCF"));
    // Set by hand so that the later check proves the save resets it.
    desk().showChanged = true;
    const QByteArray before = encoded();

    ASSERT_TRUE(showmanagement::saveConfiguration(false, false, false));
    EXPECT_EQ(readFile(config(QStringLiteral("Gig.QCF"))), before);
    EXPECT_EQ(startupFile(), QStringLiteral("Gig.QCF"));
    EXPECT_FALSE(desk().showChanged);

    Main::instance().clear(1, desk().channelCount, true);
    // Guards the test itself: if clearing left the tables as they were, the comparison after the
    // load would pass without the load doing anything.
    ASSERT_NE(encoded(), before);
    showmanagement::loadConfiguration(config(QStringLiteral("Gig.QCF")), 0);

    EXPECT_TRUE(desk().showLoadOk);
    EXPECT_EQ(encoded(), before);
    EXPECT_EQ(desk().channelFixtureLabel[1], QStringLiteral("Spot 1"));
    EXPECT_EQ(desk().profile(1).properties(1, 2), QStringLiteral("Open"));
    EXPECT_EQ(desk().playbackLabels[2], QStringLiteral("Band"));
    EXPECT_EQ(desk().showFileName, QStringLiteral("Gig.QCF"));
    EXPECT_EQ(desk().currentShowName, QStringLiteral("Gig"));
    // The output clock must be running after a load, or the desk would send no further levels.
    EXPECT_TRUE(frmPlayBackManager::instance().HiResTimer1.isActive());
    EXPECT_TRUE(dialogs().messages().empty());
}

// A show moves into playbacks sized for 20 steps: a long cuelist of the show before leaves
// no enlarged tables behind, in any playback.
TEST_F(ShowManagementTest, ALoadShrinksEveryPlaybacksStepTablesToTwentySteps)
{
    buildShow();
    setShow(QStringLiteral("Gig.QCF"));
    ASSERT_TRUE(showmanagement::saveConfiguration(false, false, false));
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    // Two playbacks with a gap between their numbers, so a load that treats only the first one, or
    // stops at an empty slot, is caught.
    for (const int32_t number : {1, 9}) {
        manager.clkAddPlaybackControl(number, false, false, false);
        frmPlayBackControl *p = manager.playbackWithNumber(number);
        ASSERT_NE(p, nullptr);
        p->cuelist().setStepCount(100);
        // The tables keep five entries more than the count asked for: 101 steps give an upper step
        // of 106, and the twenty steps after a load give 25.
        int32_t steps = 101;
        p->reDimForStepCount(0, steps);
        ASSERT_EQ(p->cuelist().upperStep(), 106);
    }

    showmanagement::loadConfiguration(config(QStringLiteral("Gig.QCF")), 0);

    ASSERT_TRUE(desk().showLoadOk);
    // Slots are counted from 1 and may be null where no playback has been opened, so those are
    // skipped before the step tables are read.
    for (size_t i = 1; i < manager.playbackWindows.size(); ++i) {
        const frmPlayBackControl *p = manager.playbackWindows[i];
        if (!p)
            continue;
        SCOPED_TRACE(p->myPlaybackNumber);
        EXPECT_EQ(p->cuelist().upperStep(), 25);
    }
}

// Starts from a file with other content, so leftovers of the old bytes would show. The folder
// listing must name the show file alone, which also rules out a temporary file left beside it.
TEST_F(ShowManagementTest, SaveReplacesTheOldFileWholeAndLeavesNoTemporaryFile)
{
    writeFile(config(QStringLiteral("Gig.QCF")), QByteArray("an older show"));
    setShow(QStringLiteral("Gig.QCF"));
    ASSERT_TRUE(showmanagement::saveConfiguration(false, false, false));
    EXPECT_EQ(readFile(config(QStringLiteral("Gig.QCF"))), encoded());
    EXPECT_EQ(QDir(programPath(QStringLiteral("Configurations"))).entryList(QDir::Files),
        QStringList {QStringLiteral("Gig.QCF")});
}

TEST_F(ShowManagementTest, SaveDialogIsSetUpAsTheDeskAlwaysAsked)
{
    setShow(QStringLiteral("Gig.QCF"));
    // Cancelling ends the call right after the dialog, so only the request that was made is under
    // test here and no file gets written.
    dialogs().cancelFile();
    EXPECT_FALSE(showmanagement::saveConfiguration(true, true, false));

    ASSERT_EQ(dialogs().shown().size(), 1u);
    const FileDialogRequest &r = dialogs().shown()[0].file;
    EXPECT_EQ(r.title, QStringLiteral("Name and Save Show/Configuration File"));
    // QFileInfo equality asks whether both refer to the same place, so a different spelling of the
    // folder path does not fail the test.
    EXPECT_TRUE(QFileInfo(r.folder) == QFileInfo(programPath(QStringLiteral("Configurations"))));
    EXPECT_EQ(r.filter, QStringLiteral("(*.QCF)|*.QCF"));
    EXPECT_EQ(r.defaultExtension, QStringLiteral("*.QCF"));
    EXPECT_EQ(r.fileName, QStringLiteral("Gig.QCF"));
    EXPECT_TRUE(r.confirmOverwrite);
}

// A cancelled save must leave four things alone: the file, the start-up entry, the show's name and
// the changed flag. Were the flag reset, the desk would take unsaved work for saved.
TEST_F(ShowManagementTest, CancelInTheSaveDialogSavesNothing)
{
    writeFile(config(QStringLiteral("Gig.QCF")), QByteArray("the saved show"));
    setShow(QStringLiteral("Gig.QCF"));
    desk().showChanged = true;
    dialogs().cancelFile();

    EXPECT_FALSE(showmanagement::saveConfiguration(true, true, true));
    EXPECT_EQ(readFile(config(QStringLiteral("Gig.QCF"))), QByteArray("the saved show"));
    EXPECT_EQ(startupFile(), QStringLiteral("<none>"));
    EXPECT_TRUE(desk().showChanged);
    EXPECT_EQ(desk().showFileName, QStringLiteral("Gig.QCF"));
}

// With no name and no request to ask for one, the save has nowhere to write. It must return false
// without opening a dialog and without creating a file.
TEST_F(ShowManagementTest, ShowWithoutANameIsNotWrittenSilently)
{
    setShow(QString());
    EXPECT_FALSE(showmanagement::saveConfiguration(false, false, false));
    EXPECT_TRUE(QDir(programPath(QStringLiteral("Configurations"))).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(ShowManagementTest, SaveUnderANewNameCarriesTheShowFoldersAlong)
{
    setShow(QStringLiteral("Gig.QCF"));
    writeFile(programPath(QStringLiteral("Sequences/Gig/Page 1/Chase.QSQ")), QByteArray("steps"));
    writeFile(programPath(QStringLiteral("Palettes/Gig/Color/Red.USF")), QByteArray("red"));
    // The chosen name has no suffix, so this also covers the step that makes "Tour" into
    // "Tour.QCF", while the folders use the bare name "Tour".
    dialogs().file(config(QStringLiteral("Tour")));

    ASSERT_TRUE(showmanagement::saveConfiguration(true, true, true));
    EXPECT_TRUE(QFileInfo::exists(config(QStringLiteral("Tour.QCF"))));
    EXPECT_EQ(desk().showFileName, QStringLiteral("Tour.QCF"));
    EXPECT_EQ(desk().currentShowName, QStringLiteral("Tour"));
    EXPECT_EQ(startupFile(), QStringLiteral("Tour.QCF"));
    EXPECT_EQ(readFile(programPath(QStringLiteral("Sequences/Tour/Page 1/Chase.QSQ"))), QByteArray("steps"));
    EXPECT_EQ(readFile(programPath(QStringLiteral("Palettes/Tour/Color/Red.USF"))), QByteArray("red"));
    // The old show keeps its folders.
    EXPECT_TRUE(QFileInfo::exists(programPath(QStringLiteral("Sequences/Gig/Page 1/Chase.QSQ"))));
}

// The fault: a show that never had a name "carried over" the folders of no show, and each
// failed copy said "Show Not Fully Copied and Renamed".
TEST_F(ShowManagementTest, TheFirstSaveOfAShowWithoutANameCopiesNothingAndSaysNothing)
{
    setShow(QString());
    // Belongs to a different show. With an empty old name, a copy of "Sequences/" plus that name
    // would take the whole Sequences folder as its source.
    writeFile(programPath(QStringLiteral("Sequences/Other/Page 1/Chase.QSQ")), QByteArray("steps"));
    dialogs().file(config(QStringLiteral("First")));

    ASSERT_TRUE(showmanagement::saveConfiguration(true, true, true));
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_TRUE(QFileInfo::exists(config(QStringLiteral("First.QCF"))));
    EXPECT_EQ(desk().showFileName, QStringLiteral("First.QCF"));
    EXPECT_EQ(desk().currentShowName, QStringLiteral("First"));
    // That mistaken copy would place the other show's folder inside the new one, as
    // Sequences/First/Other, so this path must not appear.
    EXPECT_FALSE(QFileInfo::exists(programPath(QStringLiteral("Sequences/First/Other"))))
        << "the folders of other shows are not the new show's";
    EXPECT_FALSE(QFileInfo::exists(programPath(QStringLiteral("Sequences/First/Page 1/Chase.QSQ"))));
}

// Only the sequence folder of the old show is created, so copying the palettes must fail. The
// failure costs one message, and neither the sequence copy nor the show file may suffer from it.
TEST_F(ShowManagementTest, MissingPaletteFolderIsReportedOnceAndTheShowStillSaved)
{
    setShow(QStringLiteral("Gig.QCF"));
    writeFile(programPath(QStringLiteral("Sequences/Gig/Page 1/Chase.QSQ")), QByteArray("steps"));
    // The answers are used in the order they are queued: first the file dialog, then OK for the
    // message about the failed copy.
    dialogs().file(config(QStringLiteral("Tour.QCF"))).ok();

    ASSERT_TRUE(showmanagement::saveConfiguration(true, true, true));
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("Show Not Fully Copied and Renamed:")));
    EXPECT_TRUE(QFileInfo::exists(programPath(QStringLiteral("Sequences/Tour/Page 1/Chase.QSQ"))));
    EXPECT_TRUE(QFileInfo(programPath(QStringLiteral("Palettes/Tour"))).isDir());
    EXPECT_TRUE(QFileInfo::exists(config(QStringLiteral("Tour.QCF"))));
}

// A target outside the Configurations folder makes the save an export. The current name, the
// start-up entry and the show folders stay as they were, so the next quiet save still goes to
// Gig.QCF.
TEST_F(ShowManagementTest, SavedOutsideConfigurationsIsACopyAndTheShowKeepsItsName)
{
    setShow(QStringLiteral("Gig.QCF"));
    QTemporaryDir elsewhere;
    const QString exported = QDir(elsewhere.path()).filePath(QStringLiteral("ForTheVenue.QCF"));
    dialogs().file(exported);

    ASSERT_TRUE(showmanagement::saveConfiguration(true, true, true));
    EXPECT_EQ(readFile(exported), encoded());
    EXPECT_EQ(desk().showFileName, QStringLiteral("Gig.QCF"));
    EXPECT_EQ(startupFile(), QStringLiteral("<none>"));
    EXPECT_FALSE(QFileInfo::exists(programPath(QStringLiteral("Sequences/ForTheVenue"))));
}

// Each damaged or unreadable file is refused with the load's message before anything
// changes: the tables, the show's name and quillmora.ini stay as they were.
TEST_F(ShowManagementTest, RefusedFilesKeepTheDeskTheNameAndTheStartupEntry)
{
    buildShow();
    setShow(QStringLiteral("Gig.QCF"));
    ASSERT_TRUE(showmanagement::saveConfiguration(false, false, false));
    const QByteArray good = readFile(config(QStringLiteral("Gig.QCF")));
    // Taken once before the loop. Since no refused file may change the tables, the same bytes
    // serve as the expected value for each case.
    const QByteArray before = encoded();

    // With create set to false no file is written at all, which separates a missing file from one
    // that exists and is empty.
    struct Case {
        const char *what;
        QByteArray bytes;
        bool create;
    };
    // The cases fail at different points: no file, no bytes, a valid start without its end, a
    // valid end without its start, and a long enough file that was never a show. The two cut
    // pieces come from a good file, so only the missing part can be the reason.
    const Case cases[] = {
        {"missing file", {}, false},
        {"empty file", {}, true},
        {"cut in the middle", good.left(good.size() / 2), true},
        {"trailer only", good.right(793), true},
        {"garbage", QByteArray(5000, 'x'), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = config(QStringLiteral("Damaged.QCF"));
        // Removes the file of the previous round, so that the missing case is truly missing
        // wherever it stands in the list.
        QFile::remove(path);
        if (c.create)
            writeFile(path, c.bytes);
        // The message count below is per case, so the record of the round before has to go first.
        dialogs().clearRecord();
        dialogs().ok();
        // Started by hand so that the check after the load shows the refusal did not stop the
        // clock.
        frmPlayBackManager::instance().HiResTimer1.start();

        showmanagement::loadConfiguration(path, 0);

        ASSERT_EQ(dialogs().messages().size(), 1u);
        EXPECT_TRUE(dialogs().messages()[0].startsWith(kLoadError));
        // A message longer than the prefix means that some reason follows it. The wording is left
        // open because it differs from case to case.
        EXPECT_GT(dialogs().messages()[0].size(), kLoadError.size());
        EXPECT_FALSE(desk().showLoadOk);
        EXPECT_EQ(encoded(), before);
        EXPECT_EQ(desk().showFileName, QStringLiteral("Gig.QCF"));
        EXPECT_EQ(startupFile(), QStringLiteral("Gig.QCF"));
        EXPECT_TRUE(frmPlayBackManager::instance().HiResTimer1.isActive());
    }
}

// An empty path together with 1 makes the load ask for a file. The cancel is then reported like a
// failed load, which is why an OK is queued behind it for the message.
TEST_F(ShowManagementTest, CancelledOpenDialogReportsAndLeavesTimersAsTheyWere)
{
    frmPlayBackManager::instance().HiResTimer1.start();
    dialogs().cancelFile().ok();
    showmanagement::loadConfiguration(QString(), 1);

    const FileDialogRequest &r = dialogs().shown()[0].file;
    EXPECT_EQ(r.title, QStringLiteral("Load Show / Configuration"));
    EXPECT_EQ(r.filter, QStringLiteral("*.QCF"));
    EXPECT_EQ(r.fileName, QStringLiteral("*.QCF"));
    EXPECT_EQ(
        dialogs().messages(), std::vector<QString> {kLoadError + QStringLiteral("Cancel was selected.")});
    EXPECT_FALSE(desk().showLoadOk);
    EXPECT_TRUE(frmPlayBackManager::instance().HiResTimer1.isActive());
    EXPECT_EQ(startupFile(), QStringLiteral("<none>"));
}

TEST_F(ShowManagementTest, ShowFromOutsideIsImportedUnderItsOwnName)
{
    // The current show, saved.
    setShow(QStringLiteral("Gig.QCF"));
    // Saving first makes Gig the named show and the start-up entry, so the import has something it
    // could wrongly keep or overwrite.
    ASSERT_TRUE(showmanagement::saveConfiguration(false, false, false));
    const QByteArray gig = readFile(config(QStringLiteral("Gig.QCF")));

    // Another show on a stick.
    buildShow();
    QTemporaryDir stick;
    const QString outside = QDir(stick.path()).filePath(QStringLiteral("Festival.QCF"));
    writeFile(outside, encoded());
    // Empties the desk after the outside file is written, so the tables checked later can only
    // come from the load. The desk is still named Gig at this point.
    Main::instance().clear(1, desk().channelCount, true);

    dialogs().file(outside);
    showmanagement::loadConfiguration(QString(), 1);

    ASSERT_TRUE(desk().showLoadOk);
    EXPECT_EQ(desk().showFileName, QStringLiteral("Festival.QCF"));
    EXPECT_EQ(desk().currentShowName, QStringLiteral("Festival"));
    EXPECT_EQ(startupFile(), QStringLiteral("Festival.QCF"));
    // The import puts a copy into Configurations and makes that copy the current show, so later
    // saves do not write to the stick.
    EXPECT_EQ(readFile(config(QStringLiteral("Festival.QCF"))), readFile(outside));

    // The next quiet save writes the imported show, never the one loaded before.
    desk().playbackLabels[1] = QStringLiteral("Changed");
    ASSERT_TRUE(showmanagement::saveConfiguration(false, false, false));
    EXPECT_EQ(readFile(config(QStringLiteral("Gig.QCF"))), gig);
    EXPECT_EQ(readFile(config(QStringLiteral("Festival.QCF"))), encoded());
    EXPECT_TRUE(dialogs().messages().empty());
}

// A show from outside whose name is already taken by a different show gets a number added, so
// Festival.QCF arrives as "Festival (2).QCF" and the file already there keeps its bytes.
TEST_F(ShowManagementTest, ImportNeverTakesTheNameOfAnotherShow)
{
    setShow(QStringLiteral("Festival.QCF"));
    ASSERT_TRUE(showmanagement::saveConfiguration(false, false, false));
    const QByteArray ours = readFile(config(QStringLiteral("Festival.QCF")));

    // Run after our own Festival was saved, so the outside file has the same name but different
    // content. With equal content there would be no clash to settle.
    buildShow();
    QTemporaryDir stick;
    const QString outside = QDir(stick.path()).filePath(QStringLiteral("Festival.QCF"));
    writeFile(outside, encoded());
    showmanagement::loadConfiguration(outside, 0);

    ASSERT_TRUE(desk().showLoadOk);
    EXPECT_EQ(desk().showFileName, QStringLiteral("Festival (2).QCF"));
    EXPECT_EQ(readFile(config(QStringLiteral("Festival.QCF"))), ours);
    EXPECT_EQ(readFile(config(QStringLiteral("Festival (2).QCF"))), readFile(outside));

    // The same file again is the same show: no third copy.
    showmanagement::loadConfiguration(outside, 0);
    EXPECT_EQ(desk().showFileName, QStringLiteral("Festival (2).QCF"));
    EXPECT_EQ(QDir(programPath(QStringLiteral("Configurations"))).entryList(QDir::Files).size(), 2);
}

// Covers the larger load, which after reading the file also derives the fixture tables, refills
// the windows and starts the desk's timers and playbacks again. The tables checked near the end
// are not filled by buildShow, so their values must come from this step.
TEST_F(ShowManagementTest, LoadWithRebuildDerivesFixturesAndStartsTheDeskAgain)
{
    buildShow();
    setShow(QStringLiteral("Gig.QCF"));
    ASSERT_TRUE(showmanagement::saveConfiguration(false, false, false));
    Main::instance().clear(1, desk().channelCount, true);
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    int32_t port = freeLocalPort();
    // The server has to be running beforehand. Otherwise a port of 0 after the load would not
    // prove that the load turned it off.
    buttonDesk.StartServer(port);
    ASSERT_EQ(buttonDesk.getPort(), port);
    // Puts the splash up, so that its absence afterwards shows the load closed it.
    frmQuillmoraSplash::showStatus(QStringLiteral("Loading"));
    dialogs().answer(DialogAnswer::Cancel); // the Color page's offer of the palette folders

    showmanagement::loadTheConfiguration(false, config(QStringLiteral("Gig.QCF")));

    const DeskState &d = desk();
    ASSERT_TRUE(d.showLoadOk);
    EXPECT_EQ(buttonDesk.getPort(), 0) << "the web remote stays off after a load";
    EXPECT_EQ(buttonDesk.pages, QStringList {QStringLiteral("Page 1")}) << "the new show's pages";
    EXPECT_FALSE(frmQuillmoraSplash::isLoaded());
    EXPECT_TRUE(frmTop::instance().inProgrammingMode());
    // Rows of the list count from 0 while fixtures count from 1, so row 0 is fixture 1.
    ASSERT_EQ(FixtureList::instance().rowCount(), 1);
    EXPECT_EQ(FixtureList::instance().rowText(0), QStringLiteral("Spot 1"));
    // The start channel is 1 because the label sits on channel 1. Pan and tilt then follow from
    // the attributes stored on channels 1 and 2.
    EXPECT_EQ(d.fixtureStartChannel[1], 1);
    EXPECT_EQ(d.fixtureProfileSlot[1], 1);
    EXPECT_EQ(d.fixturePanChannel[1], 1);
    EXPECT_EQ(d.fixtureTiltChannel[1], 2);
    // A fixture stored without a movement area gets the whole one.
    EXPECT_EQ(d.fixtureAreaMaxX[1], 255);
    EXPECT_EQ(d.fixtureAreaMaxY[1], 255);
    EXPECT_EQ(d.fixtureAreaMinX[1], 0);
    // Channel 2 has the stored strobe low value of 12 and so gets the mark; channel 1 has none.
    EXPECT_TRUE(d.strobeRangeChannel[2]);
    EXPECT_FALSE(d.strobeRangeChannel[1]);
    // The group menu is indexed by group number, so group 3 needs at least four entries, counting
    // the one at index 0.
    ASSERT_GE(Main::instance().selectgroup.size(), 4u);
    EXPECT_TRUE(frmPlayBackManager::instance().HiResTimer1.isActive());
    EXPECT_TRUE(fixture::instance().Simulation_timer.isActive());
    EXPECT_GE(frmPlayBackManager::instance().DocumentCount, 1);
}

// What the splash's status label says each time the splash paints.
class SplashTexts : public QObject {
public:
    // The splash is shown before the filter is installed, so the load's later texts arrive at a
    // window that is already being watched. Qt drops the filter by itself when this object is
    // destroyed.
    SplashTexts()
    {
        frmQuillmoraSplash::showStatus(QStringLiteral("Loading"));
        frmQuillmoraSplash::instance().installEventFilter(this);
    }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Texts are taken at paint time, so a status that is set and replaced before a repaint is
        // not recorded. That makes the list stand for what an operator could have seen.
        if (event->type() == QEvent::Paint && frmQuillmoraSplash::isLoaded()) {
            // The cast holds because the filter is installed on the splash and on nothing else.
            // Installing it on another widget would break this.
            const QString text = static_cast<frmQuillmoraSplash *>(watched)->loadlable->text();
            // Several paints of the same text count once. Only neighbours are compared, so a text
            // that comes back after a different one is recorded again.
            if (texts.isEmpty() || texts.back() != text)
                texts << text;
        }
        // Returning false passes the event on. Returning true would swallow it and the splash
        // would never be drawn.
        return false;
    }
};

TEST_F(ShowManagementTest, TheLoadButtonNamesEachRangeOfTheShowsProfilesOnTheSplash)
{
    buildShow();
    // Its second index is 1 and that of the Open range is 2. Left is expected first on the splash
    // although its first index, 3, is the larger.
    desk().profile(1).setProperties(3, 1, QStringLiteral("Left"));
    ClsFixture &spare = desk().profile(2);
    spare.taken = false; // a free slot's ranges are not the show's
    spare.setProperties(1, 1, QStringLiteral("Unused"));
    setShow(QStringLiteral("Gig.QCF"));
    ASSERT_TRUE(showmanagement::saveConfiguration(false, false, false));
    SplashTexts splash;

    // The save note, the file, the Color page's offer of the palette folders.
    dialogs().ok().file(config(QStringLiteral("Gig.QCF"))).answer(DialogAnswer::Cancel);
    // The click runs the whole load before it returns, so the three queued answers must already be
    // in place and the texts can be read straight afterwards.
    frmTop::instance().cmdTop[3]->click();

    ASSERT_TRUE(desk().showLoadOk);
    // The filter is case-sensitive, so the opening text "Loading" is left out and only the lines
    // about ranges are compared, in their order.
    EXPECT_EQ(splash.texts.filter(QStringLiteral("LOADING")),
        (QStringList {QStringLiteral("LOADING FIXTURE TRAITS  'Left'"),
            QStringLiteral("LOADING FIXTURE TRAITS  'Open'")}));
    EXPECT_FALSE(frmQuillmoraSplash::isLoaded());
}

// The desk must come back into working order even when the file is refused: programming mode, both
// timers and at least one playback, with the patched fixture still in place.
TEST_F(ShowManagementTest, FailedLoadWithRebuildStillRestartsTheDesk)
{
    buildShow();
    const QByteArray before = encoded();
    writeFile(config(QStringLiteral("Bad.QCF")), QByteArray(100, 'x'));
    dialogs().ok();

    showmanagement::loadTheConfiguration(false, config(QStringLiteral("Bad.QCF")));

    EXPECT_FALSE(desk().showLoadOk);
    EXPECT_TRUE(frmTop::instance().inProgrammingMode());
    EXPECT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(frmPlayBackManager::instance().HiResTimer1.isActive());
    EXPECT_TRUE(fixture::instance().Simulation_timer.isActive());
    EXPECT_GE(frmPlayBackManager::instance().DocumentCount, 1);
    EXPECT_EQ(desk().fixtureAlias[1], QStringLiteral("Spot 1"));
    // Compares the length of the encoding and not its bytes; the fixture name checked above stands
    // for the content.
    EXPECT_EQ(encoded().size(), before.size());
}

// Mid-show the rig stays lit while the operator reads why a show was refused: the output
// clock is never stopped around the load's dialogs, and each tick reaches Art-Net.
TEST_F(ShowManagementTest, ARefusedLoadKeepsTheOutputTickingWhileItsDialogsWait)
{
    buildShow();
    setShow(QStringLiteral("Gig.QCF"));
    ASSERT_TRUE(showmanagement::saveConfiguration(false, false, false));
    // The first 900 bytes of a good show, so the file begins properly and is refused for what is
    // missing after that.
    writeFile(config(QStringLiteral("Damaged.QCF")), readFile(config(QStringLiteral("Gig.QCF"))).left(900));
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    manager.HiResTimer1.start();
    Main::instance().artNetEnabled() = true;
    // A level that is easy to recognise in the output, so a flush can be told to carry the desk's
    // real values and not just an empty frame.
    desk().dmxLevels[1] = 200;

    // One reading for each dialog shown. The starting values are all wrong ones, and a level of -1
    // in particular means that no flush arrived.
    struct Waited {
        bool clockOn = false;
        size_t flushes = 0;
        int32_t level1 = -1;
    };
    std::vector<Waited> waits;
    dialogs().file(config(QStringLiteral("Damaged.QCF"))).ok();
    // Runs while a dialog is up. It calls the clock's tick directly instead of waiting for real
    // time, so the count is exact: four ticks must give four flushes.
    dialogs().whileShowing([&](const test::ScriptedDialogService::Shown &) {
        Waited w;
        w.clockOn = manager.HiResTimer1.isActive();
        // The fake output keeps a growing list of flushes, so only the difference from this
        // starting count belongs to the present dialog.
        const size_t before = fakeArtNet().flushes.size();
        for (int i = 0; i < 4; ++i)
            manager.HiResTimer1_Timer();
        w.flushes = fakeArtNet().flushes.size() - before;
        if (w.flushes > 0)
            w.level1 = test::FakeArtNetOutput::levels(fakeArtNet().flushes.back(), 1).at(0);
        waits.push_back(w);
    });

    Main::instance().showManagement->LOADCONFIG_Click();
    // The callback holds references to local variables of this test, so it is taken out before
    // they go out of scope and before a later dialog could call it.
    dialogs().whileShowing({});

    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(kLoadError));
    ASSERT_EQ(waits.size(), 2u) << "the open dialog, then the refusal";
    for (const Waited &w : waits) {
        EXPECT_TRUE(w.clockOn);
        EXPECT_EQ(w.flushes, 4u);
        EXPECT_EQ(w.level1, 200);
    }
    EXPECT_FALSE(desk().showLoadOk);
    EXPECT_EQ(desk().showFileName, QStringLiteral("Gig.QCF"));
    EXPECT_TRUE(manager.HiResTimer1.isActive());
}

// The same cancel as in the direct call, but through the load command of the panel, which must
// pass the message on unchanged and leave the clock running.
TEST_F(ShowManagementTest, LoadCommandWithCancelShowsTheLoadMessageAndRestarts)
{
    dialogs().cancelFile().ok();
    Main::instance().showManagement->LOADCONFIG_Click();
    EXPECT_EQ(
        dialogs().messages(), std::vector<QString> {kLoadError + QStringLiteral("Cancel was selected.")});
    EXPECT_TRUE(frmPlayBackManager::instance().HiResTimer1.isActive());
}

} // namespace

TEST_F(ShowManagementTest, AFailedSaveNamesTheFileAndTheSystemsReasonAndKeepsTheWorkUnsaved)
{
    buildShow();
    // An ordinary file is put where the third case expects a folder, so that opening
    // "plain/Gig.QCF" fails with "Not a directory".
    writeFile(programPath(QStringLiteral("plain")), QByteArray("a file, not a folder"));
    // Describes one way for a save to fail. The spoil step runs after the good file is written and
    // the show is named, just before the save, and the reason is the exact end of the expected
    // message.
    struct Case {
        const char *name;
        QString target; // the file the save must write
        bool askForName;
        std::function<void()> spoil;
        QString reason;
    };
    const QString gig = config(QStringLiteral("Gig.QCF"));
    const std::vector<Case> cases {
        {"FullDisk", gig, false, [] {}, QStringLiteral("File too large")},
        {"AFolderWhereTheFileShouldBe", config(QStringLiteral("Folder.QCF")), false,
            [this] { ASSERT_TRUE(QDir().mkpath(config(QStringLiteral("Folder.QCF")))); },
            QStringLiteral("Filename refers to a directory")},
        {"TheFolderIsAFile", programPath(QStringLiteral("plain/Gig.QCF")), true, [] {},
            QStringLiteral("Not a directory")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew in each round, so that each failure has a good saved show to endanger. For
        // the full disk this is the very file the save would replace.
        writeFile(gig, QByteArray("the saved show"));
        setShow(QFileInfo(c.target).fileName());
        desk().showChanged = true;
        c.spoil();
        dialogs().clearRecord();
        // The third target lies outside Configurations and cannot be reached through the show's
        // name alone, so it is handed over by the save dialog.
        if (c.askForName)
            dialogs().file(c.target);
        dialogs().ok();
        bool saved = true;
        {
            // The limit holds for the whole process, so it must cover the save and nothing else.
            // The optional ends with this block, before the next round writes its files again.
            std::optional<FileSizeLimit> fullDisk;
            if (QByteArray(c.name) == "FullDisk")
                fullDisk.emplace(4096);
            saved = showmanagement::saveConfiguration(false, c.askForName, false);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(dialogs().messages(),
            std::vector<QString> {
                QStringLiteral("error saving file ") + shown(c.target) + QStringLiteral(": ") + c.reason});
        EXPECT_TRUE(desk().showChanged);
        EXPECT_EQ(readFile(gig), QByteArray("the saved show"));
        EXPECT_EQ(startupFile(), QStringLiteral("<none>"));
        // Lists files only, so the folder Folder.QCF made by the second case does not count,
        // although it stays there for the rounds after it.
        EXPECT_EQ(QDir(programPath(QStringLiteral("Configurations"))).entryList(QDir::Files),
            QStringList {QStringLiteral("Gig.QCF")})
            << "no temporary file is left behind";
    }
}

TEST_F(ShowManagementTest, ASettingsFileThatCannotBeWrittenIsNamedWithTheSystemsReason)
{
    // A folder where quillmora.ini should be: the show is saved, its start-up entry is not.
    ASSERT_TRUE(QDir().mkpath(iniPath()));
    setShow(QStringLiteral("Gig.QCF"));
    // Queued for the message that comes with the later flush, not for the save itself.
    dialogs().ok();
    EXPECT_TRUE(showmanagement::saveConfiguration(false, false, false));
    EXPECT_TRUE(QFileInfo::exists(config(QStringLiteral("Gig.QCF"))));
    // The start-up entry is written behind the save: its failure is told when it is written.
    EXPECT_TRUE(dialogs().messages().empty());
    // Forces the delayed entry out now. Without this call the failure would not yet have been met
    // and no message could be checked.
    iniWriteBehind().flushAll();
    ASSERT_EQ(dialogs().messages().size(), 1u);
    const QString prefix = QStringLiteral("The settings could not be saved in ") + shown(iniPath())
        + QStringLiteral(" ([StartupConfig] \"File\"): ");
    EXPECT_TRUE(dialogs().messages()[0].startsWith(prefix)) << dialogs().messages()[0].toStdString();
    EXPECT_GT(dialogs().messages()[0].size(), prefix.size()) << "the reason follows";
    // The generic text would mean that the system's reason was lost on its way from the failed
    // write to the message.
    EXPECT_FALSE(dialogs().messages()[0].endsWith(QStringLiteral("Unknown error")));
}

TEST_F(ShowManagementTest, ASmallFileThatMeetsAFullDiskIsNeitherCutShortNorCommitted)
{
    // A settings file a little larger than what the disk still takes: written in one piece
    // it would fit a write buffer, and only its last flush would meet the full disk.
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(
            IniFile::writeString(iniPath(), "Fixtures", QStringLiteral("Key%1").arg(i), QString(80, u'x')));
    const QByteArray before = readFile(iniPath());
    // Sixty values of 80 characters make 4800 before keys and line ends are added. The test only
    // makes sense between the two bounds: above 4096 so the limit is met, below 8192 so the
    // content could wait in one buffer.
    ASSERT_GT(before.size(), 4096);
    ASSERT_LT(before.size(), 8192);
    setShow(QStringLiteral("Gig.QCF"));
    dialogs().ok();
    {
        // Limits only the one write. It goes straight to the file, so the message is there without
        // a flush of the delayed entries.
        FileSizeLimit fullDisk(4096);
        miscGlobalFunctions::writeIniString(iniPath(), "StartupConfig", "File", "Gig.QCF");
    }
    EXPECT_EQ(readFile(iniPath()), before) << "the old settings stay whole";
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_EQ(dialogs().messages()[0],
        QStringLiteral("The settings could not be saved in ") + shown(iniPath())
            + QStringLiteral(" ([StartupConfig] \"File\"): File too large"));
}

namespace {

// What each window shows of the show, next to what the desk's tables hold: a window that
// kept something of an earlier show, or missed something of this one, differs.
void expectWindowsShowTheTables(const char *after)
{
    // Adds the caller's step to each failure text, as the same checks run after several loads. An
    // ASSERT in here leaves only this function, and the calling test goes on.
    SCOPED_TRACE(after);
    const DeskState &d = desk();
    const fixture &layoutWindow = fixture::instance();
    // Icons are indexed by fixture number and index 0 is an extra entry, so five fixtures mean a
    // count of six. A leftover icon of an earlier show would make the count too high.
    ASSERT_EQ(layoutWindow.iconCount(), d.fixtureCount + 1) << "one icon per fixture, no more";
    for (int32_t f = 1; f <= d.fixtureCount; ++f)
        EXPECT_EQ(layoutWindow.Flable[size_t(f)].myFixtureName, d.fixtureAlias[f].trimmed()) << "icon " << f;

    const FixtureList &list = FixtureList::instance();
    ASSERT_EQ(list.rowCount(), d.fixtureCount);
    for (int32_t f = 1; f <= d.fixtureCount; ++f)
        EXPECT_EQ(list.rowText(f - 1), d.fixtureAlias[f]) << "row " << f;

    // Both sides are gathered as pairs of number and name and compared as whole lists. That
    // catches a missing group, a leftover one, and a right name under the wrong number.
    std::vector<std::pair<int, QString>> named, inMenu;
    for (int g = 1; g <= d.groupNames.upper(); ++g)
        if (!d.groupNames[g].trimmed().isEmpty())
            named.emplace_back(g, d.groupNames[g]);
    const std::vector<QAction *> &items = Main::instance().selectgroup;
    for (size_t g = 1; g < items.size(); ++g)
        if (!items[g]->text().isEmpty())
            inMenu.emplace_back(int(g), items[g]->text());
    EXPECT_EQ(inMenu, named) << "the group menu";

    const frmTop &top = frmTop::instance();
    for (size_t i = 1; i < top.cmdLayers.size(); ++i) {
        const int slot = int(i);
        // There may be more buttons than stored view names. A button past the end of the table
        // counts as having no name, so it must be empty and hidden.
        const QString view
            = slot <= d.fixtureSlotName.upper() ? d.fixtureSlotName[slot].trimmed() : QString();
        EXPECT_EQ(top.cmdLayers[i]->text().trimmed(), view) << "view button " << i;
        // Asks isHidden and not isVisible: a button that was never hidden itself still counts as
        // shown here, even when the top bar is not on screen.
        EXPECT_EQ(!top.cmdLayers[i]->isHidden(), !view.isEmpty()) << "view button " << i;
    }
}

TEST_F(ShowManagementTest, EveryWindowShowsTheLoadedShowThenTheNewShowAndNothingOfTheOneBefore)
{
    // The larger show is loaded first. Going from five fixtures and two groups to two and one, a
    // window that only adds or overwrites would keep three fixtures too many.
    test::makeShow(dialogs(), QStringLiteral("Big"), 5, {QStringLiteral("Front"), QStringLiteral("Back")});
    test::makeShow(dialogs(), QStringLiteral("Small"), 2, {QStringLiteral("Only")});

    showmanagement::loadTheConfiguration(false, config(QStringLiteral("Big.QCF")));
    ASSERT_TRUE(desk().showLoadOk);
    ASSERT_EQ(desk().fixtureCount, 5);
    expectWindowsShowTheTables("the 5-fixture show loaded");

    showmanagement::loadTheConfiguration(false, config(QStringLiteral("Small.QCF")));
    ASSERT_TRUE(desk().showLoadOk);
    ASSERT_EQ(desk().fixtureCount, 2);
    expectWindowsShowTheTables("the 2-fixture show loaded");

    dialogs().clearRecord();
    // The new show keeps its preset name newConfiguration.QCF when a file dialog is answered with
    // cancel, which is the name checked below.
    dialogs().cancelFile();
    frmTop::instance().cmdTop_Click(2);
    DialogConfirm &confirm = DialogConfirm::instance();
    ASSERT_EQ(confirm.Dialoglabel->text(), DialogConfirm::kNewShowQuestion);
    confirm.OkButton->click();
    EXPECT_TRUE(dialogs().messages().empty());
    ASSERT_EQ(desk().fixtureCount, 0);
    EXPECT_EQ(desk().showFileName, QStringLiteral("newConfiguration.QCF"));
    expectWindowsShowTheTables("a new show");
    EXPECT_TRUE(frmTop::instance().inProgrammingMode());
    EXPECT_EQ(Main::instance().cmdAllPlaybacks->text(), QStringLiteral("New Sequence"));
    EXPECT_EQ(frmSequenceShortcuts::instance().pages, QStringList {QStringLiteral("Page 1")})
        << "the button desk has its one empty first page";
}

TEST_F(ShowManagementTest, ANewShowStartsItsButtonDeskWithOnePageAndLeavesTheOldShowsDesk)
{
    namespace dp = deskPages;
    // Makes a page folder and puts one file in it, so that the page exists and is not empty.
    const auto touch = [](const QString &folder, const QString &file) {
        ASSERT_TRUE(QDir().mkpath(folder));
        writeFile(QDir(folder).filePath(file), QByteArray("look"));
    };
    test::makeShow(dialogs(), QStringLiteral("Gig"), 2, {});
    touch(dp::pageFolder(QStringLiteral("Gig"), QStringLiteral("Page 1")), QStringLiteral("Wash.QSQ"));
    touch(dp::pageFolder(QStringLiteral("Gig"), QStringLiteral("Encore")), QStringLiteral("Finale.QSQ"));
    // What an earlier new show, never saved under a name of its own, left on its desk.
    touch(dp::pageFolder(QStringLiteral("newConfiguration"), QStringLiteral("Old Page")),
        QStringLiteral("Old.QSQ"));
    // This leftover page has the same name as one of Gig's. A new show that kept either its own
    // old pages or those of the show before would therefore be noticed.
    touch(dp::pageFolder(QStringLiteral("newConfiguration"), QStringLiteral("Encore")),
        QStringLiteral("Old.QSQ"));
    showmanagement::loadTheConfiguration(false, config(QStringLiteral("Gig.QCF")));
    ASSERT_TRUE(desk().showLoadOk);
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    // Pages come in alphabetical order and not in the order they were made, so Encore stands
    // before Page 1.
    ASSERT_EQ(buttonDesk.pages, (QStringList {QStringLiteral("Encore"), QStringLiteral("Page 1")}));

    dialogs().clearRecord();
    dialogs().cancelFile();
    ASSERT_NO_FATAL_FAILURE(pressNewAndConfirm());
    ASSERT_EQ(desk().currentShowName, QStringLiteral("newConfiguration"));
    EXPECT_EQ(buttonDesk.pages, QStringList {QStringLiteral("Page 1")}) << "one empty first page";
    // Index 0 is not a page, so one page makes a size of two and its button sits at index 1.
    ASSERT_EQ(buttonDesk.pageTabs->cmdPages.size(), 2u);
    EXPECT_EQ(buttonDesk.pageTabs->cmdPages[1]->toolTip(), QStringLiteral("Page 1"));
    EXPECT_EQ(buttonDesk.currentPage, QStringLiteral("Page 1"));
    EXPECT_EQ(buttonDesk.currentPageButtonCount, 0);
    // The listing takes in files and folders alike, so the old pages must be gone from the disk
    // and not merely missing from the window.
    EXPECT_EQ(QDir(dp::showFolder(QStringLiteral("newConfiguration")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList {QStringLiteral("Page 1")});
    EXPECT_TRUE(QDir(dp::pageFolder(QStringLiteral("newConfiguration"), QStringLiteral("Page 1")))
                    .entryList(QDir::Files)
                    .isEmpty());
    EXPECT_TRUE(QFile::exists(QDir(dp::pageFolder(QStringLiteral("Gig"), QStringLiteral("Encore")))
                                  .filePath(QStringLiteral("Finale.QSQ"))))
        << "the old show keeps its desk";
    EXPECT_TRUE(QFile::exists(QDir(dp::pageFolder(QStringLiteral("Gig"), QStringLiteral("Page 1")))
                                  .filePath(QStringLiteral("Wash.QSQ"))));
    EXPECT_TRUE(dialogs().messages().empty());
}

// The top bar's Load ends in Programming Mode with the palette on its Color page, showing
// the loaded show's colour presets; a show that came without its palette folders is
// offered them there, and OK makes them with the show's presets.
TEST_F(ShowManagementTest, TheTopBarsLoadEndsOnThePalettesColorPage)
{
    test::makeShow(dialogs(), QStringLiteral("Big"), 4, {});
    test::makeShow(dialogs(), QStringLiteral("Small"), 2, {});
    frmTop &top = frmTop::instance();
    top.show();
    frmPalettes &palette = frmPalettes::instance();
    const QString smallColours
        = QDir(programPath(QStringLiteral("Palettes/Small"))).filePath(QStringLiteral("Color"));
    ASSERT_TRUE(QDir(smallColours).exists()) << "a patched show has its palette folders";
    // The lit tab is recognised by its colour, so this checks what the operator sees apart from
    // the palette's own record of the active page, which is checked separately.
    const auto colorTabLit = [&palette] { return palette.cmdColor->themeColor() == frmPalettes::kActiveTab; };

    struct Case {
        const char *show;
        bool foldersMissing;
    };
    // Big keeps its palette folders and must not bring the offer; Small has them removed first and
    // must bring it. The second case runs on the desk the first one left loaded.
    for (const Case c : {Case {"Big", false}, Case {"Small", true}}) {
        SCOPED_TRACE(c.show);
        // Another page open before, so the load is what brings the Color page.
        palette.cmdGobo_Click();
        ASSERT_FALSE(colorTabLit());
        if (c.foldersMissing) {
            ASSERT_TRUE(QDir(programPath(QStringLiteral("Palettes/Small"))).removeRecursively());
        }
        dialogs().clearRecord();
        // The first OK answers the note about saving and the file answers the open dialog. When
        // folders are missing, one more OK accepts the offer to make them.
        dialogs().ok().file(config(QString::fromLatin1(c.show) + QStringLiteral(".QCF")));
        if (c.foldersMissing)
            dialogs().ok();
        QTest::mouseClick(top.cmdTop[3], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(desk().showLoadOk);
        // An answer left over would mean that an expected dialog never came, so this checks the
        // number of dialogs from the other side.
        EXPECT_EQ(dialogs().pending(), 0u);
        const std::vector<QString> said = dialogs().messages();
        // Compares only the end of the message, as the text before it is not the same for each
        // show.
        const bool offered = std::any_of(said.begin(), said.end(), [](const QString &m) {
            return m.endsWith(
                QStringLiteral("  Show file not Found, Trying to Create Directories and Presets"));
        });
        EXPECT_EQ(offered, c.foldersMissing);
        EXPECT_TRUE(top.inProgrammingMode());
        EXPECT_TRUE(palette.isVisible());
        EXPECT_TRUE(colorTabLit());
        EXPECT_EQ(palette.getpaletteCurrentlyActive(), QStringLiteral("Color"));
    }
    // Small's palette folder was removed entirely in the second case, so these four can only have
    // been made again by the load.
    for (const char *folder : {"Color", "Gobo", "Position", "User"})
        EXPECT_TRUE(QDir(programPath(QStringLiteral("Palettes/Small/") + QLatin1String(folder))).exists())
            << "OK made the show's palette folder " << folder;
}

TEST_F(ShowManagementTest, APatchShowsItsFixturesInEveryWindowAndAMatrixGetsItsViewButton)
{
    test::makeShow(dialogs(), QStringLiteral("Club"), 3, {QStringLiteral("Bar")});
    showmanagement::loadTheConfiguration(false, config(QStringLiteral("Club.QCF")));
    ASSERT_TRUE(desk().showLoadOk);

    // Adds two one-channel fixtures from channel 10 to the three already loaded, which gives the
    // five expected below.
    ASSERT_EQ(test::patchFixturesOf(dialogs(), QStringLiteral("Par"), {QStringLiteral("dimmer")}, 10, 2,
                  patch::deskPatchHooks())
                  .end,
        patch::PatchEnd::Patched);
    ASSERT_EQ(desk().fixtureCount, 5);
    expectWindowsShowTheTables("a patch of two fixtures");

    // Four one-channel fixtures from channel 20, laid out two wide. They bring the count from five
    // to nine and start above the channels of the patch before.
    patch::PatchRequest matrix;
    matrix.editor.channelCountText = QStringLiteral("1");
    matrix.editor.nameText = QStringLiteral("Pixel");
    matrix.editor.grid.push_back({QStringLiteral("Channel:"), QStringLiteral("dimmer")});
    matrix.startText = QStringLiteral("20");
    matrix.countText = QStringLiteral("4");
    matrix.viewCaption = matrix.view = QStringLiteral("View 1");
    matrix.layoutWidthTwips = 12000;
    matrix.matrix = true;
    matrix.widthText = QStringLiteral("2");
    // The view button takes this name and not the caption "View 1" given above, which is what the
    // last checks compare.
    matrix.matrixName = QStringLiteral("Wall");
    // The matrix patch asks two questions, and the answers must be queued in this order: first No,
    // then OK.
    dialogs().answer(DialogAnswer::No).ok();
    ASSERT_EQ(patch::patchFixtures(matrix, patch::deskPatchHooks()).end, patch::PatchEnd::Patched);
    ASSERT_EQ(desk().fixtureCount, 9);
    expectWindowsShowTheTables("a matrix patch");
    EXPECT_EQ(frmTop::instance().cmdLayers[1]->text(), QStringLiteral("Wall"));
    EXPECT_FALSE(frmTop::instance().cmdLayers[1]->isHidden());
}

} // namespace
