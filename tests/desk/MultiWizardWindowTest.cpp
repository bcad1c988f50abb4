// Multi and auto-pilot buttons made and played on the desk as the operator works it: the
// top bar's Button Wizard opens the Task window, its Start opens the wizard chosen, buttons
// pressed on the desk meanwhile become the multi's members or the auto-pilot's steps, the
// name typed into the wizard names the file saved on the page; a multi button pressed on
// the desk plays its members on playbacks (the USB-DMX interface gets their levels) and a
// second press releases them.
#include "core/DeskState.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskButton.h"
#include "desk/DeskMultiButtons.h"
#include "desk/frmAutoPilotWizard.h"
#include "desk/frmMultiWizard.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/frmStartWizard.h"
#include "desk/model/DeskPages.h"
#include "desk/model/MultiButtons.h"
#include "desk/model/SequenceListFile.h"
#include "engine/frmDmxTiming.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/model/Twips.h"
#include "support/DeskShowFixture.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

namespace quill::test {
namespace {

namespace dp = quill::deskPages;

// Drives the desk's singleton windows with real mouse clicks and key presses, then judges the
// outcome by the files on disk, the desk's own state and the levels the interface receives. A test
// writes its sequence and multi files first and calls openDesk() next, then works the wizards
// through startWizard(), click() and typeName(). Each of those helpers ends in settle(), so a
// window closed by a click has gone before the next check. The windows outlive a test unless they
// are unloaded, which is why TearDown closes the three wizards before the base class clears up.
class MultiWizardWindowTest : public DeskShowFixture {
protected:
    void SetUp() override
    {
        // Names OutputFixture directly, so the show's name and file name are set here by hand. The
        // paths the tests read back are built from the same show value, so the desk must be given
        // that one.
        OutputFixture::SetUp();
        desk().currentShowName = show;
        desk().showFileName = show + QStringLiteral(".QCF");
        // The sequences in these tests play on channels 3, 4 and 5, all within the patched range.
        patchChannels(1, 8);
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion can leave a wizard open; unloading all three
        // keeps it from being found loaded by the next test. settle() then carries out the
        // deletions while the fixture still stands.
        frmStartWizard::unload();
        frmMultiWizard::unload();
        frmAutoPilotWizard::unload();
        settle();
        DeskShowFixture::TearDown();
    }
    QString pageFile(const QString &page, const QString &name) const
    {
        // Only builds the path and does not look for the file, so it serves equally for checking
        // that nothing was saved.
        return QDir(dp::pageFolder(show, page)).filePath(name);
    }
    std::vector<seqlist::SequenceListRecord> records(const QString &path) const
    {
        // Multi files (.MUL) and auto-pilot files (.QTO) are both read with this decoder: one
        // record for each member or step, in the order saved.
        return seqlist::decodeSequenceList(readFile(path));
    }
    frmSequenceShortcuts &openDesk()
    {
        // The main window is up: Playback Mode, which the wizards switch to, hosts the
        // desk in it.
        frmPlayBackManager::instance().show();
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        // The width is given in twips at 15 to the pixel: 14025 / 15 = 935 pixels.
        d.setGeometry(0, 0, 14025 / 15, 700);
        d.show();
        settle();
        return d;
    }
    static void settle()
    {
        // The order matters: handlers run first and may ask for a window to be deleted later, then
        // what they posted is delivered, then the deletions. Qt does not carry out deferred
        // deletes from a plain processEvents() outside an event loop, so without the last call a
        // closed window would linger.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void click(QWidget *w)
    {
        // Refuses a click the operator could not make: on a missing, hidden or disabled control. A
        // failed ASSERT returns from this helper only; the test is marked failed but its next
        // lines still run.
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString() << " is not on the screen";
        ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString() << " is disabled";
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        settle();
    }
    // The name typed where the operator types it: a click into the box, then the keys.
    static void typeName(QLineEdit *box, const QString &text)
    {
        // The click has to come first because it removes the wizard's placeholder; keys sent
        // without it would be mixed with that text. Text already typed stays, so a caller entering
        // a second name clears the box before.
        click(box);
        QTest::keyClicks(box, text);
        settle();
    }
    // The top bar's Button Wizard, then the option's picture and Start on the Task window.
    void startWizard(int option)
    {
        // The option is 0 for the sequence button, 1 for the multi and 2 for the auto pilot, and
        // indexes both the pictures and the radio buttons. Which wizard opened is left for the
        // caller to assert.
        frmTop &top = frmTop::instance();
        top.show();
        settle();
        click(top.cmdButtonWizard);
        ASSERT_TRUE(frmStartWizard::isLoaded());
        frmStartWizard &task = frmStartWizard::instance();
        ASSERT_TRUE(task.isVisible());
        QLabel *pictures[] = {task.imgOn, task.imgMulti, task.imgAuto};
        click(pictures[option]);
        ASSERT_TRUE(task.optWizardType[size_t(option)]->isChecked());
        click(task.cmdStart);
        EXPECT_FALSE(frmStartWizard::isLoaded()) << "Start unloads the Task window";
    }
    // Output ticks until channel c of the USB interface shows the level (or a bound).
    // Channel c of the frame the interface got at the next tick; -1 without one.
    int level(int channel)
    {
        // Takes a single tick, so the tests call it after runUntil() has already brought the
        // output to rest. -1 cannot be mistaken for a level, as DMX levels run from 0 to 255.
        const std::vector<int> out = tickAndRead(channel);
        return out.empty() ? -1 : out.back();
    }
    static void expectInsideScreen(QWidget *w)
    {
        // The frame geometry includes the title bar and borders, so a window whose contents fit
        // but whose frame hangs over the edge fails too.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_TRUE(screen.contains(w->frameGeometry())) << w->objectName().toStdString();
        const WindowCheckReport report = checkControlsReachable(w);
        EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(MultiWizardWindowTest, TheTaskWindowOffersThreeKindsAtItsSizeAndStartsTheOneChosen)
{
    // Goes through the top bar by hand instead of with startWizard(): Start unloads the Task
    // window, and its size, place, texts and default option have to be read before that.
    openDesk();
    frmTop &top = frmTop::instance();
    top.show();
    settle();
    click(top.cmdButtonWizard);
    ASSERT_TRUE(frmStartWizard::isLoaded());
    frmStartWizard &task = frmStartWizard::instance();
    EXPECT_EQ(task.windowTitle(), QStringLiteral("Task"));
    // At 15 twips to the pixel this is 317 by 437 pixels.
    EXPECT_EQ(task.size(), QSize(twips::toPixelsRounded(4755), twips::toPixelsRounded(6555)));
    EXPECT_TRUE(task.optWizardType[0]->isChecked()) << "Sequence Button is chosen at open";
    EXPECT_EQ(task.optWizardType[1]->text(), QStringLiteral("Multi Button"));
    EXPECT_EQ(task.optWizardType[2]->text(), QStringLiteral("Auto Pilot Button"));
    EXPECT_EQ(task.lblExplanation[1]->text(),
        QStringLiteral("This option will allow the user to create a button that activates multiple Sequence "
                       "buttons at one time. "));
    // Its top at 0.45 of the screen and centred, give or take the frame the window system adds.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // On an available height of 1000 pixels, for example, the top may lie from 446 to 454.
    EXPECT_NEAR(task.frameGeometry().top(), 0.45 * screen.height(), 4);
    EXPECT_NEAR(task.frameGeometry().center().x(), screen.center().x(), 4);
    expectInsideScreen(&task);
    saveWindowShot(&task, QStringLiteral("frmStartWizard"));

    // Sequence Button was the chosen option until here, so this shows the picture moving the
    // choice, and Start following the new choice and not the default.
    click(task.imgAuto);
    EXPECT_TRUE(task.optWizardType[2]->isChecked()) << "a click on the picture chooses its option";
    click(task.cmdStart);
    EXPECT_FALSE(frmStartWizard::isLoaded());
    ASSERT_TRUE(frmAutoPilotWizard::isLoaded());
    EXPECT_TRUE(frmAutoPilotWizard::instance().isVisible());
    EXPECT_FALSE(top.inProgrammingMode()) << "the desk is shown for pressing buttons";
}

TEST_F(MultiWizardWindowTest, TheMultiWizardSavesThePressedButtonsOfEveryPageUnderTheTypedName)
{
    // Strobe is written but never pressed, so a wizard that saved every button of the page would
    // give three records where two are expected.
    writeSequence("Page 1", "Wash", 3, 200);
    writeSequence("Page 1", "Strobe", 4, 100);
    writeSequence("Page 2", "Spot", 5, 150);
    frmSequenceShortcuts &d = openDesk();
    // A press this low on the button stacks, so Wash stays in the collection when Spot is pressed
    // after it.
    clickAt(d, buttonIndex(d, "Wash"), 562, 700);
    d.pageTabs->cmdPages_Click(2);
    settle();
    clickAt(d, buttonIndex(d, "Spot"), 562, 700);
    // Back to page 1 before the wizard starts, since the multi is expected in that page's folder.
    // The count below shows that the press made on page 2 survives the change of page.
    d.pageTabs->cmdPages_Click(1);
    settle();
    ASSERT_EQ(d.shortcutCollection.count(), 2);

    startWizard(1);
    ASSERT_TRUE(frmMultiWizard::isLoaded());
    frmMultiWizard &wizard = frmMultiWizard::instance();
    EXPECT_EQ(wizard.size(), QSize(twips::toPixelsRounded(3630), twips::toPixelsRounded(3120)));
    EXPECT_EQ(wizard.lblTitle->text(), QStringLiteral("~Multi Button Wizard~"));
    EXPECT_EQ(wizard.lblInstuctions->text(),
        QStringLiteral(
            "On the pages above press/stack all the Sequence buttons you would like to include into "
            "the Multi Button.  Then Press the Save Button to save the Multi Button."));
    EXPECT_EQ(wizard.txtFileName->text(), frmMultiWizard::placeholder());
    EXPECT_FALSE(wizard.cmdBack->isVisible());
    EXPECT_EQ(wizard.cmdNext->text(), QStringLiteral("Save"));
    expectInsideScreen(&wizard);
    saveWindowShot(&wizard, QStringLiteral("frmMultiWizard"));

    typeName(wizard.txtFileName, QStringLiteral("Both"));
    EXPECT_EQ(wizard.txtFileName->text(), QStringLiteral("Both")) << "the placeholder went at the click";
    click(wizard.cmdNext);

    EXPECT_FALSE(frmMultiWizard::isLoaded()) << "the wizard closes after Save";
    // The records follow the order of the presses, and each carries the page of its own button, so
    // a multi on page 1 can reach a sequence on page 2.
    const auto saved = records(pageFile("Page 1", "Both.MUL"));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].name, QStringLiteral("Wash"));
    EXPECT_EQ(saved[0].page, QStringLiteral("Page 1"));
    EXPECT_EQ(saved[1].name, QStringLiteral("Spot"));
    EXPECT_EQ(saved[1].page, QStringLiteral("Page 2"));
    EXPECT_EQ(saved[1].mySequenceType, 0);
    EXPECT_EQ(d.multiPane->stepListLines, (QStringList {QStringLiteral("Wash"), QStringLiteral("Spot")}));
    // Saving only makes the button. Although its members are pressed at that moment, the new multi
    // is not counted as running and shows as off.
    EXPECT_TRUE(d.activeMultiNames.isEmpty());
    const int both = buttonIndex(d, "Both");
    // Has to stop the test here: the index is used to ask for the button's state on the next line.
    ASSERT_GT(both, 0) << "the page shows the new multi button";
    EXPECT_EQ(d.buttonState(both), QStringLiteral("multi off"));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(MultiWizardWindowTest, SavingAMultiWithNothingPressedOrABadNameWritesNothing)
{
    writeSequence("Page 1", "Wash", 3, 200);
    frmSequenceShortcuts &d = openDesk();

    startWizard(1);
    // A pointer and not a reference, because the refused save closes this wizard and the second
    // startWizard() brings up another one to point at.
    frmMultiWizard *wizard = &frmMultiWizard::instance();
    typeName(wizard->txtFileName, QStringLiteral("Empty"));
    // The answer is lined up before the click, since the message appears while the click is still
    // being handled.
    dialogs().ok();
    click(wizard->cmdNext);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {
            QStringLiteral("Try Again. Please Select one or More buttons to create a Multi Button")});
    EXPECT_FALSE(frmMultiWizard::isLoaded()) << "the message closes the wizard";
    EXPECT_FALSE(QFileInfo::exists(pageFile("Page 1", "Empty.MUL")));

    // With Wash pressed the collection is no longer empty, so from here on only the name can be
    // the reason for a refusal.
    clickAt(d, buttonIndex(d, "Wash"), 562, 700);
    startWizard(1);
    wizard = &frmMultiWizard::instance();
    for (const QString &bad : {QStringLiteral("../Up"), QStringLiteral("   ")}) {
        SCOPED_TRACE(bad.toStdString());
        // Forgets the message for the previous name, so that the count of one below belongs to
        // this name alone.
        dialogs().clearRecord();
        wizard->txtFileName->clear();
        typeName(wizard->txtFileName, bad);
        dialogs().ok();
        click(wizard->cmdNext);
        ASSERT_EQ(dialogs().messages().size(), 1u);
        EXPECT_TRUE(dialogs().messages()[0].contains(QStringLiteral("cannot name a button or page")));
        EXPECT_TRUE(frmMultiWizard::isLoaded()) << "the wizard stays for another name";
    }
    // The show folder is searched as well as the page's: "../Up" taken from the folder of Page 1
    // would land one level higher, as Up.MUL beside the pages.
    EXPECT_EQ(QDir(dp::showFolder(show)).entryList({QStringLiteral("*.MUL")}, QDir::Files).size(), 0);
    EXPECT_EQ(
        QDir(dp::pageFolder(show, "Page 1")).entryList({QStringLiteral("*.MUL")}, QDir::Files).size(), 0);
    // The Enter key saves as the button does.
    dialogs().clearRecord();
    wizard->txtFileName->clear();
    typeName(wizard->txtFileName, QStringLiteral("One"));
    QTest::keyClick(wizard->txtFileName, Qt::Key_Return);
    settle();
    // The single member is Wash, still pressed after both refused names: a bad name costs the
    // operator no presses.
    EXPECT_EQ(records(pageFile("Page 1", "One.MUL")).size(), 1u);
}

TEST_F(MultiWizardWindowTest, AMultiFromAllPlaybacksSavesEachShownPlaybackAsAHiddenMember)
{
    // Three playbacks are made and two shown, so the numbers in the saved names (1 and 3) tell the
    // playback's own number from a running count, which would give 1 and 2.
    openDesk();
    frmPlayBackControl &one = makePlayback(1, 1);
    frmPlayBackControl &three = makePlayback(3, 1);
    makePlayback(2, 1); // hidden: not saved
    one.show();
    three.show();
    frmMultiWizard &wizard = frmMultiWizard::instance();
    // This mode is set on the wizard directly; the Task window's three options do not include it.
    wizard.setWizardMode(QStringLiteral("multiPlaybackMode"));
    wizard.show();
    settle();
    EXPECT_EQ(wizard.lblTitle->text(), QStringLiteral("Multi From all Playbacks"));
    EXPECT_EQ(wizard.lblInstuctions->text(),
        QStringLiteral(
            "All active sequences on all playbacks will be saved, saving the entire look you currently "
            "have. Please enter a name for this look below."));
    saveWindowShot(&wizard, QStringLiteral("frmMultiWizard-all-playbacks"));
    typeName(wizard.txtFileName, QStringLiteral("Finale"));
    click(wizard.cmdNext);

    EXPECT_FALSE(frmMultiWizard::isLoaded());
    const auto saved = records(pageFile("Page 1", "Finale.MUL"));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].name, QStringLiteral("1 Finale"));
    EXPECT_EQ(saved[1].name, QStringLiteral("3 Finale"));
    // A hidden member has no button on a page. Its empty page goes with a sequence file kept in
    // the show folder, named after the playback's number and the look.
    for (const auto &r : saved) {
        EXPECT_EQ(r.mySequenceType, seqlist::kHiddenMember);
        EXPECT_TRUE(r.page.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(QDir(dp::showFolder(show)).filePath(r.name + ".QSQ")))
            << "the member's sequence lies in the show folder";
    }
}

TEST_F(MultiWizardWindowTest, AnEarlierLookOfTheSameNameIsReplacedOnlyWhenTheOperatorSaysYes)
{
    // Only playback 3's member file exists beforehand. Playback 1's would be new, so it shows
    // whether the question is asked before anything is written.
    openDesk();
    makePlayback(1, 1).show();
    makePlayback(3, 1).show();
    const QString member = QDir(dp::showFolder(show)).filePath(QStringLiteral("3 Finale.QSQ"));
    const QByteArray earlier = "the member of the look saved last night";
    writeFile(member, earlier);
    frmMultiWizard &wizard = frmMultiWizard::instance();
    wizard.setWizardMode(QStringLiteral("multiPlaybackMode"));
    wizard.show();
    settle();
    typeName(wizard.txtFileName, QStringLiteral("Finale"));

    // No must hold for the whole look: the old file keeps its bytes, and neither playback 1's
    // sequence nor the multi file may appear.
    dialogs().answer(DialogAnswer::No);
    click(wizard.cmdNext);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text,
        QStringLiteral("The show has a sequence named \"3 Finale\" already. Replace it?"));
    EXPECT_EQ(readFile(member), earlier);
    EXPECT_FALSE(QFileInfo::exists(QDir(dp::showFolder(show)).filePath(QStringLiteral("1 Finale.QSQ"))));
    EXPECT_FALSE(QFileInfo::exists(pageFile("Page 1", "Finale.MUL")));
    ASSERT_TRUE(frmMultiWizard::isLoaded()) << "the wizard stays for another name";

    // The name is still in the box, so a second press of Save asks again and this time goes
    // through.
    dialogs().answer(DialogAnswer::Yes);
    click(wizard.cmdNext);
    EXPECT_FALSE(frmMultiWizard::isLoaded());
    EXPECT_NE(readFile(member), earlier);
    EXPECT_EQ(records(pageFile("Page 1", "Finale.MUL")).size(), 2u);
}

TEST_F(MultiWizardWindowTest, TheAutoPilotWizardCollectsThePressesBetweenItsPagesAndSavesThem)
{
    // Follows the wizard through its three pages: the interval, the collecting of presses, and the
    // name. Presses on the desk become steps on the second page only, so collectingAutoPilot has
    // to turn on and off with the page changes.
    writeSequence("Page 1", "Wash", 3, 200);
    writeSequence("Page 1", "Spot", 5, 150);
    frmSequenceShortcuts &d = openDesk();
    startWizard(2);
    ASSERT_TRUE(frmAutoPilotWizard::isLoaded());
    frmAutoPilotWizard &wizard = frmAutoPilotWizard::instance();
    EXPECT_EQ(wizard.size(), QSize(twips::toPixelsRounded(3630), twips::toPixelsRounded(4110)));
    EXPECT_EQ(wizard.wizardStep, 1);
    EXPECT_TRUE(wizard.cmdTime->isVisible());
    EXPECT_TRUE(wizard.txtTime->isVisible());
    EXPECT_FALSE(wizard.txtFileName->isVisible());
    EXPECT_FALSE(wizard.cmdBeats->isEnabled());
    EXPECT_FALSE(wizard.txtBeats->isEnabled());
    EXPECT_FALSE(wizard.UdBeat->isEnabled());
    // The chosen one of Time and Beats has colour 255 and the other 0, on the wizard and on the
    // desk's pane alike.
    EXPECT_EQ(wizard.cmdTime->themeColor(), 255);
    EXPECT_EQ(d.multiPane->autoPilotTimeColour, 255) << "the desk's Time button is chosen too";
    EXPECT_EQ(d.multiPane->autoPilotBeatsColour, 0);
    expectInsideScreen(&wizard);
    saveWindowShot(&wizard, QStringLiteral("frmAutoPilotWizard-interval"));

    // Two minutes a step, with the up arrow beside the box.
    click(wizard.UdTime->childAt(wizard.UdTime->width() / 2, 2));
    // The desk's copy must follow the box at once; the steps saved at the end carry this value as
    // 2.0.
    EXPECT_EQ(wizard.txtTime->text(), QStringLiteral("2"));
    EXPECT_EQ(d.multiPane->autoPilotTimeText, QStringLiteral("2"));

    click(wizard.cmdNext);
    EXPECT_EQ(wizard.wizardStep, 2);
    EXPECT_FALSE(wizard.cmdTime->isVisible());
    EXPECT_TRUE(d.multiPane->collectingAutoPilot);
    saveWindowShot(&wizard, QStringLiteral("frmAutoPilotWizard-collect"));
    clickAt(d, buttonIndex(d, "Wash"), 562, 100); // the upper part: releases first
    clickAt(d, buttonIndex(d, "Spot"), 562, 800); // the lower part: stacks
    // While collecting, the height of the press decides the step's release flag: 100 gives True
    // for Wash, 800 gives False for Spot. The same two flags are checked in the saved file.
    ASSERT_EQ(d.multiPane->autoPilotCollection.count(), 2);
    EXPECT_EQ(d.multiPane->stepListLines,
        (QStringList {QStringLiteral("Wash  Release: True"), QStringLiteral("Spot  Release: False")}));

    click(wizard.cmdNext);
    EXPECT_EQ(wizard.wizardStep, 3);
    EXPECT_FALSE(d.multiPane->collectingAutoPilot);
    EXPECT_EQ(wizard.cmdNext->text(), QStringLiteral("Save"));
    EXPECT_TRUE(wizard.txtFileName->isVisible());
    saveWindowShot(&wizard, QStringLiteral("frmAutoPilotWizard-name"));
    // Save is pressed with no name typed. The refusal must cost nothing, so the wizard and both
    // collected steps are checked afterwards.
    dialogs().ok();
    click(wizard.cmdNext);
    EXPECT_EQ(
        dialogs().messages(), std::vector<QString> {QStringLiteral("Enter Name for Auto Pilot Button")});
    EXPECT_TRUE(frmAutoPilotWizard::isLoaded());
    EXPECT_EQ(d.multiPane->autoPilotCollection.count(), 2) << "the steps stay";

    typeName(wizard.txtFileName, QStringLiteral("Show Run"));
    QTest::keyClick(wizard.txtFileName, Qt::Key_Return);
    settle();
    EXPECT_FALSE(frmAutoPilotWizard::isLoaded());
    const auto saved = records(pageFile("Page 1", "Show Run.QTO"));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].name, QStringLiteral("Wash"));
    EXPECT_EQ(saved[0].page, QStringLiteral("Page 1"));
    // Time was chosen on the first page, so the time flag is set with the 2 from the box, while
    // the beat flag is off and its value 0.
    EXPECT_TRUE(saved[0].timeBool);
    EXPECT_FLOAT_EQ(saved[0].theTime, 2.0f);
    EXPECT_FALSE(saved[0].beatBool);
    EXPECT_FLOAT_EQ(saved[0].theBeat, 0.0f);
    EXPECT_TRUE(saved[0].releaseActive);
    EXPECT_FALSE(saved[1].releaseActive);
    const int button = buttonIndex(d, "Show Run");
    ASSERT_GT(button, 0);
    EXPECT_EQ(d.buttonState(button), QStringLiteral("auto off"));
}

TEST_F(MultiWizardWindowTest, BackDiscardsTheStepsAndClosingTheWizardStopsCollecting)
{
    writeSequence("Page 1", "Wash", 3, 200);
    frmSequenceShortcuts &d = openDesk();
    startWizard(2);
    frmAutoPilotWizard &wizard = frmAutoPilotWizard::instance();
    // One step is collected and the third page reached, so that the first Back has something to
    // discard.
    click(wizard.cmdNext);
    clickAt(d, buttonIndex(d, "Wash"), 562, 100);
    click(wizard.cmdNext);
    ASSERT_EQ(d.multiPane->autoPilotCollection.count(), 1);
    click(wizard.cmdBack);
    EXPECT_EQ(wizard.wizardStep, 2);
    EXPECT_TRUE(d.multiPane->autoPilotCollection.isEmpty()) << "back to page 2 starts the list again";
    EXPECT_TRUE(d.multiPane->collectingAutoPilot);
    // From step 2 the two presses go to 1 and then to 0. Step 0 still shows the first page, so
    // Next is needed twice afterwards, 0 to 1 and 1 to 2, before collecting starts again.
    click(wizard.cmdBack);
    click(wizard.cmdBack);
    EXPECT_EQ(wizard.wizardStep, 0) << "Back on page 1 leaves page 1 on screen";
    EXPECT_TRUE(wizard.cmdTime->isVisible());
    click(wizard.cmdNext);
    EXPECT_EQ(wizard.wizardStep, 1);
    click(wizard.cmdNext);
    ASSERT_TRUE(d.multiPane->collectingAutoPilot);

    // Closes the window as its title bar would, in the middle of collecting, without Save or Back.
    // If the desk's flag stayed on, the press that follows would still be added as a step.
    wizard.close();
    settle();
    EXPECT_FALSE(d.multiPane->collectingAutoPilot) << "a closed wizard collects no more";
    clickAt(d, buttonIndex(d, "Wash"), 562, 100);
    EXPECT_TRUE(d.multiPane->autoPilotCollection.isEmpty());
}

TEST_F(MultiWizardWindowTest, AMultiButtonPlaysItsMembersOnPlaybacksAndASecondPressReleasesThem)
{
    // The members lie on different pages and channels: page 1 is on screen when Both is pressed,
    // so Spot has to be found through the page in its record, and each channel's level speaks for
    // one member.
    writeSequence("Page 1", "Wash", 3, 200);
    writeSequence("Page 2", "Spot", 5, 150);
    writeMulti("Page 1", "Both", {{"Wash", "Page 1"}, {"Spot", "Page 2"}});
    frmSequenceShortcuts &d = openDesk();
    const int both = buttonIndex(d, "Both");
    ASSERT_EQ(d.buttonState(both), QStringLiteral("multi off"));
    EXPECT_EQ(d.cmdSequence[size_t(both)]->face(), frmSequenceShortcuts::Face::MultiOff);

    clickAt(d, both, 562, 200);
    EXPECT_EQ(d.buttonState(both), QStringLiteral("multi on"));
    EXPECT_EQ(d.cmdSequence[size_t(both)]->face(), frmSequenceShortcuts::Face::MultiOn);
    EXPECT_EQ(d.activeMultiNames, QStringList {QStringLiteral("Both")});
    ASSERT_TRUE(d.shortcutCollection.contains("Wash"));
    ASSERT_TRUE(d.shortcutCollection.contains("Spot"));
    // The page registered is the button's, while the file loaded below comes from Page 2.
    // myMulti() ties the member to the multi that started it.
    EXPECT_EQ(d.shortcutCollection.item("Spot")->myPage(), QStringLiteral("Page 1"))
        << "registered with the multi button's page";
    EXPECT_EQ(d.shortcutCollection.item("Spot")->myMulti(), QStringLiteral("Both"));
    auto &manager = frmPlayBackManager::instance();
    int washPlayback = 0;
    int spotPlayback = 0;
    // The playback's number comes back through the second argument. Both are kept for the checks
    // after the second press, when Spot has left the collection.
    ASSERT_TRUE(manager.returnIfFilenameIsLoaded("Show\\Page 1\\Wash.QSQ", washPlayback));
    ASSERT_TRUE(manager.returnIfFilenameIsLoaded("Show\\Page 2\\Spot.QSQ", spotPlayback));
    EXPECT_NE(washPlayback, spotPlayback);
    EXPECT_EQ(runUntil(3, 200), 200) << "the USB-DMX interface gets the first member's level";
    EXPECT_EQ(level(5), 150) << "and the second's";
    EXPECT_EQ(d.returnPlaybackForButton("Wash"), washPlayback);
    saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-multi-on"));

    clickAt(d, buttonIndex(d, "Both"), 562, 200);
    EXPECT_EQ(d.buttonState(buttonIndex(d, "Both")), QStringLiteral("multi off"));
    EXPECT_TRUE(d.activeMultiNames.isEmpty());
    EXPECT_FALSE(d.shortcutCollection.contains("Spot"));
    // Read before any further tick: the members leave the desk's collection at once, while their
    // playbacks are still fading. The levels reach 0 only in the ticks that follow.
    EXPECT_TRUE(manager.returnFadeOutStatus(washPlayback)) << "both members fade out";
    EXPECT_TRUE(manager.returnFadeOutStatus(spotPlayback));
    EXPECT_EQ(runUntil(3, 0), 0);
    EXPECT_EQ(level(5), 0);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(MultiWizardWindowTest, ASequenceButtonThatReleasesSwitchesOffTheRunningMultiAStackedOneDoesNot)
{
    // Each sequence has its own channel (3, 4 and 5), so the levels show which of them is playing
    // when several run together.
    writeSequence("Page 1", "Wash", 3, 200);
    writeSequence("Page 1", "Fill", 4, 90);
    writeSequence("Page 2", "Spot", 5, 150);
    writeMulti("Page 1", "Both", {{"Spot", "Page 2"}});
    frmSequenceShortcuts &d = openDesk();
    clickAt(d, buttonIndex(d, "Both"), 562, 200);
    ASSERT_EQ(d.buttonState(buttonIndex(d, "Both")), QStringLiteral("multi on"));
    EXPECT_EQ(runUntil(5, 150), 150);

    // Stacking adds Fill beside the multi, so Spot must hold its level of 150.
    clickAt(d, buttonIndex(d, "Fill"), 562, 700); // stacked
    EXPECT_EQ(d.buttonState(buttonIndex(d, "Both")), QStringLiteral("multi on"));
    EXPECT_EQ(level(5), 150);

    // This press lands on the same page as the multi, but Spot's file is from page 2. It is
    // released all the same, because the multi goes off with its members.
    clickAt(d, buttonIndex(d, "Wash"), 562, 100); // releases the page first
    EXPECT_EQ(d.buttonState(buttonIndex(d, "Both")), QStringLiteral("multi off"));
    EXPECT_TRUE(d.activeMultiNames.isEmpty());
    EXPECT_FALSE(d.shortcutCollection.contains("Spot"));
    EXPECT_EQ(runUntil(5, 0), 0) << "the multi's member fades out";
    EXPECT_EQ(runUntil(3, 200), 200) << "the pressed button plays";
}

TEST_F(MultiWizardWindowTest, AMultiWhoseMemberHasGoneStillPlaysTheRestAndStaysConsistent)
{
    writeSequence("Page 1", "Wash", 3, 200);
    // Gone has no sequence file, and it comes first in the list on purpose of the check: a walk
    // that stopped at the failure would never reach Wash.
    writeMulti("Page 1", "Both", {{"Gone", "Page 1"}, {"Wash", "Page 1"}});
    frmSequenceShortcuts &d = openDesk();
    dialogs().ok();
    clickAt(d, buttonIndex(d, "Both"), 562, 200);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].contains(QStringLiteral("Gone")));
    EXPECT_EQ(d.activeMultiNames, QStringList {QStringLiteral("Both")}) << "on and listed as running";
    EXPECT_EQ(runUntil(3, 200), 200);
    // The second press must release Wash although one member never started, so the multi cannot
    // stay stuck on.
    clickAt(d, buttonIndex(d, "Both"), 562, 200);
    EXPECT_TRUE(d.activeMultiNames.isEmpty());
    EXPECT_EQ(runUntil(3, 0), 0);
}

TEST_F(MultiWizardWindowTest, TheRestoreWalkSwitchesOnARecordedMultiOnlyWhenItIsOff)
{
    writeSequence("Page 1", "Wash", 3, 200);
    writeMulti("Page 1", "Both", {{"Wash", "Page 1"}});
    frmSequenceShortcuts &d = openDesk();
    // A press on a multi button toggles it. A walk that pressed every recorded multi without
    // looking at its state would switch this one off, which the state, the list and the level
    // below would each show.
    clickAt(d, buttonIndex(d, "Both"), 562, 200);
    ASSERT_EQ(d.buttonState(buttonIndex(d, "Both")), QStringLiteral("multi on"));
    // The walk runs again (the web remote switched on): the running multi stays on.
    d.startUpSequencesFromIniFile();
    settle();
    EXPECT_EQ(d.buttonState(buttonIndex(d, "Both")), QStringLiteral("multi on"));
    EXPECT_EQ(d.activeMultiNames, QStringList {QStringLiteral("Both")});
    EXPECT_EQ(runUntil(3, 200), 200);
}

} // namespace
} // namespace quill::test
