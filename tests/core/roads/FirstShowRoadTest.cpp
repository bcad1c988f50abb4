// A new operator's first show, as the desk meets it: washes patched, a level set on the
// control palette's Faders page, three scenes recorded from the panel, "Sequence
// Properties" opened and cancelled, then the top bar's Save, which names the show.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "core/ShowFile.h"
#include "desk/sequenceProperties.h"
#include "engine/frmPlayBackManager.h"
#include "layout/Wheel.h"
#include "masters/frmTop.h"
#include "palettes/PaletteFadersPage.h"
#include "palettes/frmPalettes.h"
#include "platform/ButtonPlus.h"
#include "programming/Main.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace quill::test {
namespace {

// The washes: dimmer, pan, tilt, red, green, blue.
constexpr int kWashChannels = 6;

class FirstShowRoadTest : public DeskRoadFixture { };

// The faults: Cancel in "Sequence Properties" switched the desk to Playback Mode; the first
// save of a show that never had a name said "Show Not Fully Copied and Renamed" twice, and
// the captions went on naming no show until the next interface search.
TEST_F(FirstShowRoadTest, ThreeScenesThenTheFirstSaveNamesTheShowInEveryCaption)
{
    openDesk();
    // The start-up's interface search, which finds nothing yet, writes the output caption
    // on the panel and the main window.
    Main::instance().clkBrevaneDmxDongle_Click();
    rig().connectUsb();
    ASSERT_TRUE(desk().showFileName.isEmpty()) << "a desk that never saved has no show name";
    patchWashes(1, 2);
    RoadRig::selectOnLayout({1, 2});
    dialogs().clearRecord();

    // Three scenes of the washes' dimmer, each typed into the dimmer fader's value box.
    frmPalettes &palette = frmPalettes::instance();
    click(palette.cmdUser);
    ASSERT_GE(palette.fadersPage->faderCount(), 1);
    for (const int level : {60, 120, 180}) {
        dialogs().text(QString::number(level));
        click(palette.fadersPage->fader(1)->lblValue);
        ASSERT_EQ(desk().dmxLevels[1], level);
        ASSERT_EQ(desk().dmxLevels[1 + kWashChannels], level);
        click(Main::instance().cmdRecordAndAddScene);
    }
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    ASSERT_EQ(manager.getMaxSteps(desk().currentPlayback), 3);
    const std::vector<int> frame = rig().tickAndRead(2 * kWashChannels);
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame[0], 180) << "the last scene's dimmer at the interface";

    // The panel's "Save Changes as Button" opens "Sequence Properties"; Cancel puts it away
    // and the operator goes on programming.
    ASSERT_TRUE(frmTop::instance().programingMode);
    click(Main::instance().cmdSaveChanges);
    QApplication::processEvents();
    ASSERT_TRUE(sequenceProperties::isLoaded());
    sequenceProperties &properties = sequenceProperties::instance();
    ASSERT_TRUE(properties.isVisible());
    saveWindowShot(&properties, roadShotName(QStringLiteral("sequenceProperties-firstShow")));
    click(properties.cancelButton);
    QApplication::processEvents();
    EXPECT_FALSE(sequenceProperties::isLoaded() && sequenceProperties::instance().isVisible());
    EXPECT_TRUE(frmTop::instance().programingMode) << "Cancel left Programming Mode";
    EXPECT_TRUE(palette.isVisible()) << "the control palette stays on the screen";
    EXPECT_TRUE(dialogs().messages().empty());

    // Save: the box that says what Save is for, then the file dialog, where the operator
    // names the show.
    dialogs().ok();
    dialogs().file(programPath(QStringLiteral("Configurations/First Show")));
    click(frmTop::instance().cmdTop[4]);
    QApplication::processEvents();
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {
            QStringLiteral("This function is only meant for saving a show to THIS Computer. "
                           "Use backup/restore to move this show to another computer.")})
        << "nothing is said of folders a show without a name never had";
    const QString file = programPath(QStringLiteral("Configurations/First Show.QCF"));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(desk().showFileName, QStringLiteral("First Show.QCF"));
    EXPECT_TRUE(QDir(programPath(QStringLiteral("Palettes/First Show/Color"))).exists())
        << "the named show has its palette folders, so its next load asks nothing";
    showfile::DecodedShow saved;
    QString error;
    ASSERT_TRUE(showfile::decodeShow(readFile(file), saved, error)) << qPrintable(error);
    EXPECT_EQ(saved.fixtureCount, 2);

    // Every caption names the show now.
    for (QWidget *w : {static_cast<QWidget *>(&manager), static_cast<QWidget *>(&Main::instance())})
        EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" || Show Name: First Show")))
            << qPrintable(w->objectName()) << ": " << qPrintable(w->windowTitle());
    EXPECT_EQ(manager.getMaxSteps(desk().currentPlayback), 3) << "the save keeps the scenes";
    EXPECT_EQ(rig().tickAndRead(2 * kWashChannels)[0], 180) << "and the output";
}

// The show's file in Configurations, as the desk wrote it.
showfile::DecodedShow savedShow(const QString &file)
{
    showfile::DecodedShow saved;
    QString error;
    EXPECT_TRUE(showfile::decodeShow(readFile(file), saved, error)) << qPrintable(error);
    return saved;
}

// "Save" on a named show asks again, on the show's own name: the note, the save dialog that
// starts on the name and asks before it replaces the file. The file is replaced whole; a
// save that cannot write keeps the work unsaved; a new name takes the show's folders along.
TEST_F(FirstShowRoadTest, SaveOnANamedShowOffersItsOwnNameAndANewNameTakesItsFoldersAlong)
{
    openDesk();
    patchWashes(1, 2);
    frmTop &top = frmTop::instance();
    const QString gala = programPath(QStringLiteral("Configurations/Gala.QCF"));
    const QString note = QStringLiteral("This function is only meant for saving a show to THIS Computer. "
                                        "Use backup/restore to move this show to another computer.");

    dialogs().ok();
    dialogs().file(programPath(QStringLiteral("Configurations/Gala")));
    click(top.cmdTop[4]);
    QApplication::processEvents();
    ASSERT_EQ(desk().showFileName, QStringLiteral("Gala.QCF"));
    ASSERT_EQ(dialogs().pending(), 0u);

    desk().fixtureIconLeft[1] = 4321;
    desk().showChanged = true;
    dialogs().clearRecord();
    dialogs().ok();
    dialogs().file(gala);
    click(top.cmdTop[4]);
    QApplication::processEvents();
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[0].text, note);
    EXPECT_EQ(dialogs().shown()[1].kind, ScriptedDialogService::Kind::SaveFile);
    EXPECT_EQ(dialogs().shown()[1].file.fileName, QStringLiteral("Gala.QCF"))
        << "starts on the show's own name";
    EXPECT_TRUE(dialogs().shown()[1].file.confirmOverwrite);
    EXPECT_EQ(savedShow(gala).fixtureIconLeft[1], 4321);
    EXPECT_FALSE(desk().showChanged);
    EXPECT_EQ(QDir(programPath(QStringLiteral("Configurations"))).entryList(QDir::Files),
        QStringList {QStringLiteral("Gala.QCF")})
        << "the file is replaced whole, with nothing left beside it";

    // A save that cannot write keeps the change marked unsaved and says why.
    ASSERT_TRUE(QFile::remove(gala));
    ASSERT_TRUE(QDir().mkdir(gala)) << "a folder where the file goes: nothing can replace it";
    desk().fixtureIconLeft[1] = 999;
    desk().showChanged = true;
    dialogs().clearRecord();
    dialogs().ok();
    dialogs().file(gala);
    dialogs().ok();
    click(top.cmdTop[4]);
    QApplication::processEvents();
    ASSERT_EQ(dialogs().messages().size(), 2u);
    EXPECT_TRUE(dialogs().messages()[1].startsWith(QStringLiteral("error saving file ")))
        << qPrintable(dialogs().messages()[1]);
    EXPECT_TRUE(desk().showChanged);
    ASSERT_TRUE(QDir(gala).removeRecursively());

    // A new name in the dialog takes the show's folders along.
    ASSERT_TRUE(QDir().mkpath(programPath(QStringLiteral("Sequences/Gala/Page 1"))));
    ASSERT_TRUE(QDir().mkpath(programPath(QStringLiteral("Palettes/Gala/Color"))));
    dialogs().ok();
    dialogs().file(programPath(QStringLiteral("Configurations/Gala Tour")));
    click(top.cmdTop[4]);
    QApplication::processEvents();
    EXPECT_EQ(desk().showFileName, QStringLiteral("Gala Tour.QCF"));
    EXPECT_EQ(savedShow(programPath(QStringLiteral("Configurations/Gala Tour.QCF"))).fixtureIconLeft[1], 999);
    EXPECT_FALSE(desk().showChanged);
    EXPECT_TRUE(QDir(programPath(QStringLiteral("Sequences/Gala Tour/Page 1"))).exists());
    EXPECT_TRUE(QDir(programPath(QStringLiteral("Palettes/Gala Tour/Color"))).exists());
    EXPECT_FALSE(QFileInfo::exists(gala)) << "the old name's file is not written";
}

} // namespace
} // namespace quill::test
