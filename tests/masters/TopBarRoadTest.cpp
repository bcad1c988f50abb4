// The operator's roads from the top bar, each through the controls on the screen: patching
// fixtures from the shipped profiles out of the Patch menu, saving the show and backing it
// up with "BackUp" to a chosen drive.
#include "TopBarDesk.h"

#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/ShowFile.h"
#include "fixtures/Light_Editor.h"
#include "fixtures/NewWhat.h"
#include "maintenance/frmBackupRestore.h"
#include "platform/ButtonPlus.h"
#include "platform/model/ProgramFolder.h"
#include "show/Progress.h"
#include "show/frmWorkingDialog.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace quill::test {
namespace {

// The source tree's resources, found from the golden folder CTest names.
QString shippedFixtures()
{
    const QByteArray golden = qgetenv("QUILL_TEST_GOLDEN_DIR");
    return QDir(QString::fromLocal8Bit(golden) + QStringLiteral("/../../resources/Fixtures")).absolutePath();
}

class TopBarRoadTest : public TopBarDesk {
protected:
    void SetUp() override
    {
        TopBarDesk::SetUp();
        // The program folder ships with the desk's own profiles.
        QDirIterator it(shippedFixtures(), QDir::Files, QDirIterator::Subdirectories);
        ASSERT_TRUE(it.hasNext()) << "no shipped profiles under " << shippedFixtures().toStdString();
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target
                = programPath(QStringLiteral("Fixtures/") + QDir(shippedFixtures()).relativeFilePath(source));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
            ASSERT_TRUE(QFile::copy(source, target)) << target.toStdString();
        }
    }

    // From the editor's library panel: the maker (picked, or the one the editor kept from
    // the last patch), the profile, "Load", then the patch dialog's start channel and count,
    // typed, and its OK.
    enum class Maker { Picked, Kept };
    void patchFromLibrary(const QString &profileFile, int start, int count, Maker maker = Maker::Picked)
    {
        frmTop &top = frmTop::instance();
        click(top.cmdTop[5]);
        chooseFrom(top.clkPatchMenu, QStringLiteral("Load / Patch New Fixture"));
        Light_Editor &editor = Light_Editor::instance();
        ASSERT_TRUE(editor.isVisible()) << "the profile editor opens";
        EXPECT_TRUE(editor.isEnabled());
        if (maker == Maker::Picked) {
            // The maker from the drop-down list of the library panel.
            int item = 0;
            for (int i = 1; i <= editor.cmdSelectManufacturer->itemCount(); ++i)
                if (editor.cmdSelectManufacturer->itemText(i) == QStringLiteral("Quillmora"))
                    item = i;
            ASSERT_GT(item, 0) << "the shipped maker is listed";
            editor.cmdSelectManufacturer->pickItem(item);
        } else {
            EXPECT_EQ(editor.cmdSelectManufacturer->text(), QStringLiteral("Quillmora"))
                << "the editor forgot the maker of the last patch";
            EXPECT_FALSE(editor.cmdLoadIT->isEnabled()) << "no profile clicked yet";
        }
        const QList<QListWidgetItem *> items = editor.fileFixture->findItems(profileFile, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << profileFile.toStdString();
        editor.fileFixture->scrollToItem(items.front());
        QTest::mouseClick(editor.fileFixture->viewport(), Qt::LeftButton, Qt::NoModifier,
            editor.fileFixture->visualItemRect(items.front()).center());
        settle();
        click(editor.cmdLoadIT);

        NewWhat &patch = NewWhat::instance();
        ASSERT_TRUE(patch.isVisible()) << "the patch dialog opens from the editor";
        for (auto [box, value] : {std::pair {patch.Text1[0], start}, std::pair {patch.Text1[1], count}}) {
            // Typed over the selected text, so the box never stands empty.
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QString::number(value));
            ASSERT_EQ(box->text(), QString::number(value));
        }
        // The two questions of a patch: no groups made for the brand; the count loaded.
        dialogs().answer(DialogAnswer::No).ok();
        click(patch.newOKbutton);
    }
};

// A second fixture of the same maker: the editor opens on the maker picked for the last
// patch, its profiles listed, so the operator clicks the profile at once.
TEST_F(TopBarRoadTest, TheEditorKeepsTheMakerOfTheLastPatchForTheNext)
{
    bringUpDesk();
    patchFromLibrary(QStringLiteral("Quillmora Dimmer.FIX"), 1, 8);
    ASSERT_EQ(desk().fixtureCount, 8);
    patchFromLibrary(QStringLiteral("Quillmora RGB Par.FIX"), 9, 4, Maker::Kept);
    EXPECT_EQ(desk().fixtureCount, 12);
}

TEST_F(TopBarRoadTest, EightDimmersAndFourRgbParsArePatchedFromThePatchMenu)
{
    bringUpDesk();
    patchFromLibrary(QStringLiteral("Quillmora Dimmer.FIX"), 1, 8);
    DeskState &d = desk();
    ASSERT_EQ(d.fixtureCount, 8);
    patchFromLibrary(QStringLiteral("Quillmora RGB Par.FIX"), 9, 4);
    ASSERT_EQ(d.fixtureCount, 12);

    for (int f = 1; f <= 8; ++f) {
        EXPECT_EQ(d.fixtureStartChannel[f], f) << "dimmer " << f;
        EXPECT_EQ(d.channelAttribute[f], QStringLiteral("dimmer")) << f;
    }
    const int parChannels = d.profile(d.fixtureProfileSlot[9]).ChannelsUsed;
    ASSERT_GT(parChannels, 0);
    for (int f = 9; f <= 12; ++f)
        EXPECT_EQ(d.fixtureStartChannel[f], 9 + (f - 9) * parChannels) << "par " << f;
    EXPECT_NE(d.fixtureProfileSlot[1], d.fixtureProfileSlot[9]) << "two profiles in the show";
    EXPECT_EQ(d.channelAttribute[9 + 4 * parChannels], QStringLiteral("none")) << "nothing past the last par";
}

TEST_F(TopBarRoadTest, ThePatchsProgressRunsFixtureByFixture)
{
    bringUpDesk();
    // Every place the bar takes while the patch writes its fixtures.
    Progress &progress = Progress::instance();
    std::vector<int> places;
    QString caption;
    QObject::connect(progress.ProgressBar1, &QProgressBar::valueChanged, [&](int value) {
        if (progress.isVisible() && progress.Label1->text().startsWith(QStringLiteral("Loading "))) {
            places.push_back(value);
            caption = progress.Label1->text();
        }
    });
    patchFromLibrary(QStringLiteral("Quillmora Dimmer.FIX"), 1, 8);
    ASSERT_EQ(desk().fixtureCount, 8);
    EXPECT_EQ(caption, QStringLiteral("Loading Quillmora Dimmer(s)"));
    // One channel a fixture: the bar stands at each fixture's offset, then full.
    EXPECT_EQ(places, (std::vector<int> {1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(Progress::isShown()) << "the patch takes it away at its end";
}

TEST_F(TopBarRoadTest, BackUpWritesTheSavedShowToTheChosenDrive)
{
    bringUpDesk();
    frmTop &top = frmTop::instance();
    // A show saved under its name, with its pages, palettes and the shared images.
    const QString showFile = programPath(QStringLiteral("Configurations/Gala.QCF"));
    desk().showFileName = QStringLiteral("Gala.QCF");
    desk().currentShowName = QStringLiteral("Gala");
    ASSERT_TRUE(showfile::saveShowFile(showFile));
    ASSERT_TRUE(IniFile::writeString(
        iniPath(), QStringLiteral("Main"), QStringLiteral("DMX Refresh Rate"), QStringLiteral("50")));
    writeFile(programPath(QStringLiteral("Sequences/Gala/Page1/Intro.QSQ")), "sequence");
    writeFile(programPath(QStringLiteral("Palettes/Gala/colours.QPL")), "palette");
    writeFile(programPath(QStringLiteral("images/RGB/wheel.bmp")), "wheel");
    writeFile(programPath(QStringLiteral("images/Fixture Icons/par.bmp")), "par");
    QTemporaryDir stick;
    fakeDrives().drives = {{stick.path(), QStringLiteral("USB STICK [%1]").arg(stick.path())}};

    click(top.cmdTop[7]);
    frmBackupRestore &choice = frmBackupRestore::instance();
    ASSERT_TRUE(choice.isVisible());
    // Above a 3-D view kept on top of the desk, which hid both windows where they open.
    EXPECT_TRUE(choice.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    saveWindowShot(&choice, QStringLiteral("frmBackupRestore-") + screenName());
    click(choice.cmdBackup);
    EXPECT_FALSE(choice.isVisible());
    frmDriveDir &drives = frmDriveDir::instance();
    ASSERT_TRUE(drives.isVisible());
    EXPECT_TRUE(drives.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(drives.cmdOK->text(), QStringLiteral("Backup to Selected Drive"));
    ASSERT_EQ(drives.cmdDrive.size(), 2u);
    click(drives.cmdDrive[1]);
    EXPECT_EQ(drives.path(), QDir::cleanPath(stick.path()));
    saveWindowShot(&drives, QStringLiteral("frmDriveDir-backup-") + screenName());

    // The progress window names the steps while the files are copied off the GUI thread.
    QStringList steps;
    QObject::connect(&Progress::instance(), &WorkingWindow::captionShown, &drives,
        [&](const QString &text) { steps << text; });
    QSignalSpy ended(&drives, &frmDriveDir::workEnded);
    dialogs().ok();
    click(drives.cmdOK);
    // The work may have ended before the wait began (a quick copy, a slow test machine).
    ASSERT_TRUE(!ended.isEmpty() || ended.wait(60000));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {QStringLiteral("Backup was successful.")});
    EXPECT_TRUE(steps.contains(QStringLiteral("Backing up Sequence files Please Wait...")))
        << steps.join('|').toStdString();
    EXPECT_FALSE(Progress::isShown());
    const QString copy
        = QDir(stick.path()).filePath(QStringLiteral("QuillmoraBackup/Gala/Configurations/Gala.QCF"));
    ASSERT_TRUE(QFile::exists(copy));
    EXPECT_EQ(readFile(copy), readFile(showFile));
    EXPECT_EQ(readFile(QDir(stick.path()).filePath(QStringLiteral("QuillmoraBackup/Gala/quillmora.ini"))),
        readFile(iniPath()));
    EXPECT_EQ(
        readFile(QDir(stick.path()).filePath(QStringLiteral("QuillmoraBackup/Gala/Images/RGB/wheel.bmp"))),
        "wheel");
}

} // namespace
} // namespace quill::test
