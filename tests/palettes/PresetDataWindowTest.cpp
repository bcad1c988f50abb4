// The preset-event grid of a sequence as the operator works it: opened from the panel's
// Edit menu, corrected by typing into its cells, events deleted with the Delete key, the
// playback moved by a click on an event, and the list saved into the sequence's companion
// file on closing: only the events of the playback it shows.
#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "engine/frmPlayBackManager.h"
#include "palettes/frmShowPresetData.h"
#include "palettes/model/PresetEventFile.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace quill::test {
namespace {

// Sends a press and a release to the widget's centre, so the widget's own mouse handling runs, as
// it would not if a slot were called directly.
void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// Joins the problems and the list of what was examined into one text, which the assertions print
// when a check fails.
QString report(const WindowCheckReport &r)
{
    return QStringLiteral("problems:\n  ") + r.problems.join(QStringLiteral("\n  "))
        + QStringLiteral("\nchecked:\n  ") + r.checked.join(QStringLiteral("\n  "));
}

// Builds an event with the four fields the tests compare and leaves the rest, such as speed and
// centre, at their defaults. The fixture list is text with a comma after each number, as in
// "1,2,".
std::shared_ptr<clsEvent> event(
    const QString &type, const QString &name, int32_t step, const QString &fixtures)
{
    auto e = std::make_shared<clsEvent>();
    e->eventType = type;
    e->eventName = name;
    e->eventStepNumber = step;
    e->eventFixtureNumbers = fixtures;
    return e;
}

// Two playbacks stand ready: number 1 with five steps and three events, number 2 with three steps
// and one event. Their sequences lie in the same folder under different names, so a list saved for
// the wrong playback shows up in the wrong companion file.
class PresetDataWindowTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        openDesk();
        frmPlayBackControl &one = makePlayback(1, 5);
        one.theSequenceFilename = programPath(QStringLiteral("Sequences/Gig/Intro.QSQ"));
        *playbackentry::presets(one.entry()).myEventCollection = {event("Color", "Red", 1, "1,2,"),
            event("Gobo", "Dots", 2, "1,"), event("shapes", "Circle", 4, "3,4,")};
        frmPlayBackControl &two = makePlayback(2, 3);
        two.theSequenceFilename = programPath(QStringLiteral("Sequences/Gig/Finale.QSQ"));
        *playbackentry::presets(two.entry()).myEventCollection = {event("Color", "Blue", 1, "5,")};
        // The sequence files hold only a placeholder word. What the tests read back is the
        // companion beside them, which does not exist until the grid saves or a test writes one.
        writeFile(one.theSequenceFilename, QByteArray("sequence"));
        writeFile(two.theSequenceFilename, QByteArray("sequence"));
        desk().currentPlayback = 1;
    }
    void TearDown() override
    {
        // A menu stays open as a popup if an assertion ends a test halfway. Closing one may bring
        // another to the front, so the loop asks again until there is none, before the base class
        // takes the rest down.
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
        PlaybackFixture::TearDown();
    }

    // The panel across the top of a full-HD main window.
    static void openDesk()
    {
        frmPlayBackManager &manager = frmPlayBackManager::instance();
        manager.setGeometry(QRect(0, 0, 1920, 1080));
        manager.show();
        Main &panel = Main::instance();
        // The panel is put into the workspace only if it has no parent yet, so a repeated call
        // reuses the frame it already has. After addSubWindow the parent is that frame, and this
        // is why position and size are set on it and not on the panel.
        if (!panel.parentWidget())
            manager.workspace()->addSubWindow(&panel, Qt::FramelessWindowHint);
        QWidget *frame = panel.parentWidget();
        frame->setGeometry(0, 0, manager.workspace()->viewport()->width(), 115);
        frame->show();
        panel.show();
        QApplication::setActiveWindow(&manager);
        QCoreApplication::processEvents();
    }

    // "Show Embeded Preset Data" from the Edit menu the panel's Edit button opens.
    static void chooseShowPresetData()
    {
        Main &panel = Main::instance();
        click(panel.cmdEdit);
        QMenu *edit = panel.menus().editMenu;
        // An ASSERT inside a helper leaves only the helper, not the test that called it. Callers
        // therefore still check that the grid is visible or look at its contents.
        ASSERT_TRUE(edit->isVisible());
        const QRect r = edit->actionGeometry(panel.menus().clkShowPresetData);
        ASSERT_TRUE(r.isValid());
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, r.center());
    }

    static frmShowPresetData &grid() { return frmShowPresetData::instance(); }
    static QTableWidget &table() { return *grid().msfgShowStepProperties; }

    // A cell without an item and a cell with empty text both read as an empty string, so cleared
    // rows can be checked without knowing which of the two they are.
    static QString cell(int row, int column)
    {
        const QTableWidgetItem *item = table().item(row, column);
        return item ? item->text() : QString();
    }

    // The rectangle is in the viewport's coordinates, so clicks at this point must go to
    // table().viewport(), not to the table. The cell must have an item and be scrolled into view.
    static QPoint cellCentre(int row, int column)
    {
        return table().visualItemRect(table().item(row, column)).center();
    }

    // Double-click the cell, type into its editor, Enter.
    static void typeIntoCell(int row, int column, const QString &text)
    {
        QApplication::setActiveWindow(&grid());
        table().scrollToItem(table().item(row, column));
        const QPoint at = cellCentre(row, column);
        // This first click also counts as a click on the event, so it moves the playback to that
        // event's step before any typing begins. The double click that follows opens the editor.
        QTest::mouseClick(table().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(table().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QLineEdit *editor = nullptr;
        // Qt may keep the editor of an earlier cell for a while after it is closed, so only a
        // visible one is taken.
        for (QLineEdit *e : table().viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                editor = e;
        ASSERT_TRUE(editor) << "no cell editor opened";
        // Selecting everything first makes the typed text replace the old content instead of being
        // added to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);

        QTest::keyClick(editor, Qt::Key_Return);
        // The cell takes the text once the key has been handled.
        QCoreApplication::processEvents();
    }

    // A file that cannot be read gives an empty list, the same as a file without events. Where the
    // difference matters, a test has to look at the file itself.
    static std::vector<QString> namesIn(const QString &path)
    {
        std::vector<QString> names;
        const std::optional<EventCollection> events = presetevents::readFile(path);
        if (events)
            for (const auto &e : *events)
                names.push_back(e->eventName);
        return names;
    }

    QString companion(const QString &name) const
    {
        return programPath(QStringLiteral("Sequences/Gig/") + name + QStringLiteral(".UQF"));
    }
};

TEST_F(PresetDataWindowTest, ThePanelsMenuShowsTheCurrentPlaybacksEvents)
{
    chooseShowPresetData();
    ASSERT_TRUE(grid().isVisible());
    EXPECT_EQ(grid().boundPlayback(), 1);
    EXPECT_EQ(grid().windowTitle(), QStringLiteral("View Preset Data for Intro Sequence"));
    // Row 0 carries the headings, so three events make four rows, and the event in row n has index
    // n - 1 in the collection.
    ASSERT_EQ(table().rowCount(), 4);
    const QStringList headings = {"Event #", "Preset Name", "Preset Type ", "Step #", "Speed", "Offset",
        "Direction", "CenterX", "CenterY", "SizeX", "SizeY", "Fixtures Selelected"};
    for (int c = 0; c < headings.size(); ++c)
        EXPECT_EQ(cell(0, c), headings[c]) << c;
    EXPECT_EQ(cell(3, 0), QStringLiteral("Event 3"));
    EXPECT_EQ(cell(3, frmShowPresetData::kNameColumn), QStringLiteral("Circle"));
    EXPECT_EQ(cell(3, frmShowPresetData::kStepColumn), QStringLiteral("4"));
    EXPECT_EQ(cell(3, frmShowPresetData::kFixturesColumn), QStringLiteral("3,4,"));
    // The panel and the manager must refer to the same collection. With a copy, changes made
    // through the grid would not reach the playback.
    EXPECT_EQ(Main::instance().eventCollection, frmPlayBackManager::instance().getMyEventCollection(1));

    // A playback without events says so and opens nothing.
    grid().hide();
    desk().currentPlayback = 2;
    frmPlayBackManager::instance().getMyEventCollection(2)->clear();
    // The reply is prepared before the menu is chosen because the message appears and is answered
    // within that call.
    dialogs().ok();
    chooseShowPresetData();
    EXPECT_EQ(dialogs().messages().back(), QStringLiteral("The current playback holds no preset events."));
    EXPECT_FALSE(grid().isVisible());
}

TEST_F(PresetDataWindowTest, ATypedCellChangesTheEventAndClosingSavesOnlyThatPlaybacksEvents)
{
    chooseShowPresetData();
    // Row 2 is the event at index 1. Step 5 is just inside the playback's five steps. The event
    // now comes after "Circle" at step 4, yet it keeps its place in the list, as the order of
    // names in the saved file shows.
    typeIntoCell(2, frmShowPresetData::kStepColumn, QStringLiteral("5"));
    typeIntoCell(1, frmShowPresetData::kNameColumn, QStringLiteral("Deep Red"));
    typeIntoCell(3, frmShowPresetData::kCenterXColumn, QStringLiteral("120"));
    const EventCollection &events = *frmPlayBackManager::instance().getMyEventCollection(1);
    EXPECT_EQ(events[1]->eventStepNumber, 5);
    EXPECT_EQ(events[0]->eventName, QStringLiteral("Deep Red"));
    EXPECT_EQ(events[2]->xCenter, 120);
    EXPECT_TRUE(grid().dataChanged);

    dialogs().answer(DialogAnswer::Yes);
    grid().close();
    EXPECT_EQ(dialogs().shown().back().text,
        QStringLiteral("Would you like to save changes to Sequence Preset Data"));
    EXPECT_EQ(namesIn(companion(QStringLiteral("Intro"))),
        (std::vector<QString> {
            QStringLiteral("Deep Red"), QStringLiteral("Dots"), QStringLiteral("Circle")}));
    const std::optional<EventCollection> saved = presetevents::readFile(companion(QStringLiteral("Intro")));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->at(1)->eventStepNumber, 5);
    EXPECT_EQ(saved->at(2)->xCenter, 120);
    EXPECT_FALSE(QFile::exists(companion(QStringLiteral("Finale"))))
        << "the other playback's file is not written";
    // Closing clears both the file name and the changed flag, so the next opening starts without a
    // leftover name or a save question about these edits.
    EXPECT_TRUE(grid().myFilename.isEmpty());
    EXPECT_FALSE(grid().dataChanged);
}

TEST_F(PresetDataWindowTest, AnotherPlaybacksListIsNeverSavedIntoTheFileShownFirst)
{
    chooseShowPresetData();
    typeIntoCell(1, frmShowPresetData::kStepColumn, QStringLiteral("3"));
    // The operator moves on to playback 2 and asks again: the changes of playback 1 are
    // offered for playback 1's file, and the grid then shows playback 2.
    desk().currentPlayback = 2;
    dialogs().answer(DialogAnswer::Yes);
    chooseShowPresetData();
    EXPECT_EQ(grid().boundPlayback(), 2);
    EXPECT_EQ(namesIn(companion(QStringLiteral("Intro"))),
        (std::vector<QString> {QStringLiteral("Red"), QStringLiteral("Dots"), QStringLiteral("Circle")}));
    EXPECT_EQ(cell(1, frmShowPresetData::kNameColumn), QStringLiteral("Blue"));
    EXPECT_TRUE(cell(2, frmShowPresetData::kNameColumn).isEmpty()) << "rows of the longer list are cleared";

    // The click picks the event in row 1, and the Delete key sent to the table then acts on it. It
    // was playback 2's only event, so its collection is empty and Finale's companion is saved with
    // no content.
    QTest::mouseClick(table().viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(1, 1));
    QTest::keyClick(&table(), Qt::Key_Delete);
    EXPECT_TRUE(frmPlayBackManager::instance().getMyEventCollection(2)->empty());
    dialogs().answer(DialogAnswer::Yes);
    grid().close();
    EXPECT_EQ(readFile(companion(QStringLiteral("Finale"))).size(), 0) << "playback 2's list, now empty";
    EXPECT_EQ(namesIn(companion(QStringLiteral("Intro"))).size(), 3u) << "playback 1's file keeps its events";
}

TEST_F(PresetDataWindowTest, BadTypingChangesNothingAndSaysSo)
{
    chooseShowPresetData();
    struct Case {
        int row;
        int column;
        const char *typed;
        const char *shown; // the cell after the refusal
    };
    // Steps must lie in 1..5 here, speed and centre must be whole numbers, and fixture numbers
    // start at 1. A refused entry is quoted in the message, and the cell goes back to the event's
    // own value.
    const Case cases[] = {
        {2, frmShowPresetData::kStepColumn, "0", "2"},
        {2, frmShowPresetData::kStepColumn, "-3", "2"},
        {2, frmShowPresetData::kStepColumn, "6", "2"}, // past the playback's 5 steps
        {2, frmShowPresetData::kStepColumn, "abc", "2"},
        {3, frmShowPresetData::kSpeedColumn, "abc", "0"},
        {3, frmShowPresetData::kCenterYColumn, "12.5", "0"},
        {1, frmShowPresetData::kFixturesColumn, "one,", "1,2,"},
        {1, frmShowPresetData::kFixturesColumn, "0,", "1,2,"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs().ok();
        typeIntoCell(c.row, c.column, QString::fromLatin1(c.typed));
        ASSERT_FALSE(dialogs().messages().empty());
        EXPECT_TRUE(dialogs().messages().back().contains(QString::fromLatin1(c.typed)))
            << dialogs().messages().back().toStdString();
        EXPECT_EQ(cell(c.row, c.column), QString::fromLatin1(c.shown));
    }
    const EventCollection &events = *frmPlayBackManager::instance().getMyEventCollection(1);
    EXPECT_EQ(events[1]->eventStepNumber, 2);
    EXPECT_EQ(events[2]->shapeSpeed, 0);
    EXPECT_EQ(events[0]->eventFixtureNumbers.text(), QStringLiteral("1,2,"));
    // The last two cases typed into row 1, whose event is at step 1. The earlier ones had clicked
    // rows 2 and 3, so the step seen here comes from the latest click, even though its typing was
    // refused.
    EXPECT_EQ(frmPlayBackManager::instance().returnCurrentStep(1), 1)
        << "the click on row 1 went to its step 1";
    // Closing unchanged events asks nothing and writes nothing.
    grid().dataChanged = false;
    grid().close();
    EXPECT_FALSE(QFile::exists(companion(QStringLiteral("Intro"))));
}

TEST_F(PresetDataWindowTest, AClickOnAnEventMovesThePlaybackToItsStep)
{
    // Row 3 holds "Circle" at step 4 and row 2 holds "Dots" at step 2. The order of the clicks
    // matters below: the playback is left at step 2, so clearing the current step removes just
    // "Dots" and two events remain.
    chooseShowPresetData();
    QTest::mouseClick(table().viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(3, 1));
    EXPECT_EQ(frmPlayBackManager::instance().returnCurrentStep(1), 4);
    QTest::mouseClick(table().viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(2, 1));
    EXPECT_EQ(frmPlayBackManager::instance().returnCurrentStep(1), 2);

    // "Clear Event Data for Current Step": the events of step 2 go.
    grid().menuBar->setActiveAction(grid().mnuEdit->menuAction());
    ASSERT_TRUE(grid().mnuEdit->isVisible());
    QTest::mouseClick(grid().mnuEdit, Qt::LeftButton, Qt::NoModifier,
        grid().mnuEdit->actionGeometry(grid().clkClearCurrentStep).center());
    EXPECT_EQ(frmPlayBackManager::instance().getMyEventCollection(1)->size(), 2u);
    // Choosing an entry closes the menu, so it has to be opened again before the geometry of the
    // next entry can be used for a click.
    grid().menuBar->setActiveAction(grid().mnuEdit->menuAction());
    QTest::mouseClick(grid().mnuEdit, Qt::LeftButton, Qt::NoModifier,
        grid().mnuEdit->actionGeometry(grid().clkClearAllSteps).center());
    EXPECT_TRUE(frmPlayBackManager::instance().getMyEventCollection(1)->empty());
    EXPECT_EQ(table().rowCount(), 3) << "the rows of the two events left stay, cleared";
    EXPECT_EQ(cell(0, 0), QStringLiteral("Event #"));
    EXPECT_TRUE(cell(1, 1).isEmpty());
    dialogs().answer(DialogAnswer::No);
    grid().close();
    EXPECT_FALSE(QFile::exists(companion(QStringLiteral("Intro"))));
}

TEST_F(PresetDataWindowTest, AnEventRecordedWhileTheGridShowsAppearsInIt)
{
    chooseShowPresetData();
    // The event goes to the playback and not to the grid, which has to add the row on its own
    // while open. The blank before the first fixture number is dropped and the one after the comma
    // stays.
    frmPlayBackManager::instance().sendEventToPlayback(1, event("Beam", "Wide", 5, " 6, 7,"));
    ASSERT_EQ(table().rowCount(), 5);
    EXPECT_EQ(cell(4, frmShowPresetData::kNameColumn), QStringLiteral("Wide"));
    EXPECT_EQ(cell(4, frmShowPresetData::kFixturesColumn), QStringLiteral("6, 7,"));
}

TEST_F(PresetDataWindowTest, AColourPresetsNameCellShowsItsColour)
{
    frmPlayBackManager::instance().getMyEventCollection(1)->push_back(event("Color", "255", 1, "1,"));
    frmPlayBackManager::instance().getMyEventCollection(1)->push_back(event("Color", "Preset 5", 1, "2,"));
    chooseShowPresetData();
    // A name that is a number is taken as a colour with red in its lowest byte, so 255 is pure
    // red. "Preset 5" is not a number, and its cell keeps no background. The two events follow the
    // three existing ones, in rows 4 and 5.
    EXPECT_EQ(table().item(4, frmShowPresetData::kNameColumn)->background().color(), QColor(255, 0, 0));
    EXPECT_EQ(table().item(5, frmShowPresetData::kNameColumn)->background().style(), Qt::NoBrush);
}

TEST_F(PresetDataWindowTest, AButtonsSequenceIsReadFromItsCompanionFile)
{
    ASSERT_TRUE(presetevents::writeFile(companion(QStringLiteral("Stored")),
        {event("Beam", "Wide", 3, "7,"), event("Color", "Amber", 1, "7,8,")}, 10));
    // The name is relative to the sequences folder, uses a backslash and has no extension, yet it
    // leads to the companion written above. Bound playback 0 means the events came from a file and
    // belong to no playback.
    grid().myFilename = QStringLiteral("Gig\\Stored");
    ASSERT_TRUE(grid().updateGridData(true));
    EXPECT_EQ(grid().boundPlayback(), 0);
    EXPECT_EQ(cell(2, frmShowPresetData::kNameColumn), QStringLiteral("Amber"));
    EXPECT_EQ(grid().windowTitle(), QStringLiteral("View Preset Data for Stored Sequence"));
    grid().myFilename = QStringLiteral("Gig\\Nothing");
    EXPECT_FALSE(grid().updateGridData(true)) << "no companion: no events";
}

TEST_F(PresetDataWindowTest, EveryControlIsReachableAndTheMenusAreConnected)
{
    chooseShowPresetData();
    // Pending layout and show events are handled first, so that the positions measured below are
    // the final ones.
    QApplication::processEvents();
    const WindowCheckReport r = checkControlsReachable(&grid());
    EXPECT_TRUE(r.problems.isEmpty()) << report(r).toStdString();
    const WindowCheckReport m = checkMenuActionsConnected({grid().mnuEdit});
    EXPECT_TRUE(m.problems.isEmpty()) << report(m).toStdString();
    EXPECT_TRUE(grid().screen()->availableGeometry().contains(grid().frameGeometry()))
        << grid().frameGeometry().x() << "," << grid().frameGeometry().y() << " "
        << grid().frameGeometry().width() << "x" << grid().frameGeometry().height();
    saveWindowShot(&grid(), QStringLiteral("frmShowPresetData"));
    dialogs().answer(DialogAnswer::No);
    // Raising the flag by hand makes closing ask its question, and the No prepared above lets the
    // window close without saving.
    grid().dataChanged = true;
    grid().close();
}

} // namespace
} // namespace quill::test
