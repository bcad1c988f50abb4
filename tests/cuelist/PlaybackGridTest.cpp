// The playback window's cuelist grid: the cells it shows for the steps, the slider's times
// of a main playback, how its rows follow the cuelist and keep the selection, the clicks
// that open the keypad and the name box, and carrying an edited grid row into the step.
#include "core/DeskState.h"
#include "cuelist/PlaybackGridPane.h"
#include "cuelist/frmCommandViewer.h"
#include "cuelist/frmKeyPad.h"
#include "cuelist/frmPlayBackControl.h"
#include "support/PlaybackFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <vector>

namespace quill::test {
namespace {

// Each test builds a playback through the fixture, writes the cuelist's tables, refills the grid
// with displaySequenceData and then reads cells, or goes the other way by typing into cells and
// calling the update methods. Row 0 holds the headings, so step n stands in row n and a grid of n
// steps has n + 1 rows. Columns run from 0, the step number, to 8, the command. The grid only
// takes in table changes when it is refilled, so a test that alters the cuelist must refill before
// it looks at cells.
class PlaybackGridTest : public PlaybackFixture {
protected:
    static QString cell(const frmPlayBackControl &p, int row, int column)
    {
        // item() returns null for a cell that was never filled, and the marker text keeps such a
        // cell apart from one that holds empty text.
        const QTableWidgetItem *item = p.msfgSequenceDetail->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    static std::vector<QString> row(const frmPlayBackControl &p, int r)
    {
        std::vector<QString> cells;
        // The bound matches the nine columns asserted in the first test; a further column would go
        // unseen by every row comparison until this is raised.
        for (int c = 0; c < 9; ++c)
            cells.push_back(cell(p, r, c));
        return cells;
    }
    static void setCell(frmPlayBackControl &p, int r, int c, const QString &text)
    {
        // The table takes ownership of the new item and deletes the one it replaces, so an item
        // pointer fetched earlier for this cell must not be used afterwards.
        p.msfgSequenceDetail->setItem(r, c, new QTableWidgetItem(text));
    }
    // A playback outside the main eight with three steps of distinct times.
    frmPlayBackControl &smallCuelist()
    {
        frmPlayBackControl &p = makePlayback(12, 3);
        p.cuelist().setSceneName(1, QStringLiteral("Open"));
        // A name of blanks only, to be shown as if the step had no name, while the trailing blanks
        // of step 3's name must survive.
        p.cuelist().setSceneName(2, QStringLiteral("   "));
        p.cuelist().setSceneName(3, QStringLiteral("Intro  "));
        p.cuelist().setStoredFadeUpTime(1, 1.5f);
        p.cuelist().setStoredFadeDownTime(1, 0.0f);
        p.cuelist().setDelayUpTime(1, 12.25f);
        // More decimals than the grid shows: 1.234 appears as 01.23, whereas 12.25 keeps both of
        // its decimals and 1.5 appears as 01.5.
        p.cuelist().setDelayDownTime(1, 1.234f);
        p.cuelist().setFollowTime(1, 10.0f);
        // Step 2 gets neither times, next scene nor command, so its row shows what the grid writes
        // for untouched values.
        p.cuelist().setNextScene(1, 3);
        p.cuelist().setCommand(1, QStringLiteral("4,2,,jump"));
        p.cuelist().setCommand(3, QStringLiteral("0,5,,"));
        return p;
    }
};

TEST_F(PlaybackGridTest, ShowsEveryStepWithItsNameTimesNextSceneAndCommand)
{
    frmPlayBackControl &p = smallCuelist();
    p.grid->displaySequenceData();

    QTableWidget *grid = p.msfgSequenceDetail;
    ASSERT_EQ(grid->columnCount(), 9);
    // Three steps and the heading row.
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(row(p, 0),
        (std::vector<QString> {"Step", "SceneName", "Fade Up", "Fade Down", "Delay Up", "Delay Down",
            "Next Scene", "Follow Time", "Command"}));
    // The widths are given in units of a fifteenth of a pixel and rounded: 400 / 15 = 26.67 gives
    // 27 pixels, 1200 / 15 gives exactly 80.
    const std::vector<int> widths {400, 1200, 650, 825, 700, 875, 850, 850, 950};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(grid->columnWidth(c), qRound(widths[size_t(c)] / 15.0)) << "column " << c;

    EXPECT_EQ(row(p, 1),
        (std::vector<QString> {"1", "[1] Open", "01.5", "00.0", "12.25", "01.23", "3", "10.0", "Goto Step"}));
    EXPECT_EQ(row(p, 2), (std::vector<QString> {"2", "2", "00.0", "00.0", "00.0", "00.0", "0", "00.0", ""}))
        << "an all-blank name shows the step number alone";
    EXPECT_EQ(cell(p, 3, 1), QStringLiteral("[3] Intro  ")) << "the name keeps its padding";
    EXPECT_EQ(cell(p, 3, 8), QStringLiteral("Stop Sequence"));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PlaybackGridTest, AMainPlaybackOnTheSliderShowsTheSliderTimesAndNoDelays)
{
    frmPlayBackControl &p = makePlayback(2, 2);
    // The slider's times are expected only for a main playback, so the test stops here if number 2
    // is not one.
    ASSERT_TRUE(p.isMainPlayback);
    for (int s = 1; s <= 2; ++s) {
        // Stored and active fade times differ on purpose, so the text in the cell tells which
        // table was read: 04.0 is the stored fade up, 02.5 the active one.
        p.cuelist().setStoredFadeUpTime(s, 4.0f);
        p.cuelist().setStoredFadeDownTime(s, 5.0f);
        p.cuelist().setFadeUpTime(s, 2.5f);
        p.cuelist().setFadeDownTime(s, 0.75f);
        p.cuelist().setDelayUpTime(s, 1.0f);
        p.cuelist().setDelayDownTime(s, 2.0f);
        p.cuelist().setFollowTime(s, 3.0f);
    }
    p.cuelist().setNextScene(2, 1);
    p.cuelist().setCommand(2, QStringLiteral("1,3,,"));

    // With the steps' own times off, the fades come from the active tables, and both delays and
    // the follow time show a bare 0 although the tables hold 1, 2 and 3. Next scene and command do
    // not depend on the option.
    p.engine().changeOption(&PlaybackOptions::useSequenceFadeTime, false);
    p.grid->displaySequenceData();
    EXPECT_EQ(
        row(p, 2), (std::vector<QString> {"2", "2", "02.5", "00.75", "0", "0", "1", "0", "Start Sequence"}));

    p.engine().changeOption(&PlaybackOptions::useSequenceFadeTime, true);
    p.grid->displaySequenceData();
    EXPECT_EQ(row(p, 2),
        (std::vector<QString> {"2", "2", "04.0", "05.0", "01.0", "02.0", "1", "03.0", "Start Sequence"}));
}

TEST_F(PlaybackGridTest, RowsFollowAShrinkingCuelistButAnEmptyOneLeavesThem)
{
    frmPlayBackControl &p = makePlayback(12, 10);
    p.grid->displaySequenceData();
    EXPECT_EQ(p.msfgSequenceDetail->rowCount(), 11);

    p.cuelist().setStepCount(4);
    p.grid->displaySequenceData();
    EXPECT_EQ(p.msfgSequenceDetail->rowCount(), 5);

    // Zero steps is a case of its own: the refill does not shrink the grid to its heading, so row
    // 4 can still be read below.
    p.cuelist().setStepCount(0);
    p.grid->displaySequenceData();
    EXPECT_EQ(p.msfgSequenceDetail->rowCount(), 5) << "the rows of the earlier cuelist stay";
    EXPECT_EQ(cell(p, 4, 0), QStringLiteral("4"));
}

TEST_F(PlaybackGridTest, TheSelectedRowComesBackUnlessItIsTheLast)
{
    frmPlayBackControl &p = makePlayback(12, 5);
    p.grid->displaySequenceData();
    QTableWidget *grid = p.msfgSequenceDetail;

    // Column 4 is chosen so that the move to column 0 shows that the refill selected the row anew,
    // across all nine columns.
    grid->setCurrentCell(2, 4);
    p.grid->displaySequenceData();
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->currentColumn(), 0);
    for (int c = 0; c < 9; ++c)
        EXPECT_TRUE(grid->item(2, c)->isSelected()) << "column " << c;

    // Row 5 is the last of the five steps. Its current cell stays where it was put, in column 4,
    // and the row is not selected from end to end.
    grid->setCurrentCell(5, 4);
    p.grid->displaySequenceData();
    EXPECT_EQ(grid->currentColumn(), 4) << "the last row is not selected again";
    EXPECT_FALSE(grid->item(5, 0)->isSelected());
    EXPECT_FALSE(grid->item(5, 8)->isSelected());
}

TEST_F(PlaybackGridTest, AStepBeyondTheTablesEndsTheRefillWithAMessage)
{
    frmPlayBackControl &p = makePlayback(12, 2);
    // upperStep is the last step the tables can hold, so a step count three above it makes the
    // refill run past their end at step upper + 1.
    const int upper = p.cuelist().upperStep();
    p.cuelist().setStepCount(upper + 3);
    // The answer is arranged beforehand because the message comes up inside displaySequenceData.
    dialogs().ok();
    p.grid->displaySequenceData();
    EXPECT_EQ(dialogs().messages(),
        (std::vector<QString> {QStringLiteral("Error displaying Sequence Data Subscript out of range")}));
    // The heading and steps 1 to upper make upper + 1 rows; the failing step adds none.
    EXPECT_EQ(p.msfgSequenceDetail->rowCount(), upper + 1) << "the rows written so far stay";
    EXPECT_EQ(cell(p, upper, 0), QString::number(upper));
}

TEST_F(PlaybackGridTest, ClicksOpenTheKeypadForTimesAndTheNameBoxForNames)
{
    frmPlayBackControl &p = smallCuelist();
    p.grid->displaySequenceData();
    QTableWidget *grid = p.msfgSequenceDetail;

    // Columns 2 to 7 are the numeric ones, the next scene in column 6 included.
    for (int column = 2; column <= 7; ++column) {
        SCOPED_TRACE(column);
        // The keypad is one shared instance and stays open after a click, so each pass first hides
        // it, shows the name box and clears the pending grid step. Otherwise the checks could pass
        // on what the previous column left behind.
        frmKeyPad::instance().hide();
        p.txtSceneName->show();
        p.engine().gridStepTaken();
        grid->setCurrentCell(1, column);
        p.grid->msfgSequenceDetail_Click();
        frmKeyPad &keypad = frmKeyPad::instance();
        EXPECT_TRUE(keypad.isVisible());
        EXPECT_EQ(keypad.textBoxName, QStringLiteral("theGrid"));
        EXPECT_EQ(keypad.theTxtIndex, column);
        EXPECT_TRUE(p.txtSceneName->isHidden());
        EXPECT_TRUE(p.engine().gridStepPending());
    }

    frmKeyPad::instance().hide();
    p.engine().gridStepTaken();
    grid->setCurrentCell(3, 1);
    p.grid->msfgSequenceDetail_Click();
    EXPECT_FALSE(p.txtSceneName->isHidden());
    // The box takes the cell's whole text, with the step number in brackets and the padding, not
    // the bare scene name.
    EXPECT_EQ(p.txtSceneName->text(), QStringLiteral("[3] Intro  "));
    EXPECT_EQ(p.txtSceneName->width(), grid->columnWidth(1));
    EXPECT_TRUE(grid->item(3, 0)->isSelected()) << "the selection reaches back to the step column";
    EXPECT_FALSE(frmKeyPad::instance().isVisible());
    EXPECT_TRUE(p.engine().gridStepPending());
}

TEST_F(PlaybackGridTest, AClickOnTheCommandColumnOpensTheCommandEditorOnTop)
{
    frmPlayBackControl &p = smallCuelist();
    p.grid->displaySequenceData();
    // The desk's current playback and the cuelist's current step are both brought in line with the
    // clicked row before the editor opens.
    desk().currentPlayback = p.myPlaybackNumber;
    p.cuelist().setCurrentStep(1);
    p.msfgSequenceDetail->setCurrentCell(1, 8);
    p.grid->msfgSequenceDetail_Click();
    frmCommandViewer &editor = frmCommandViewer::instance();
    EXPECT_TRUE(editor.isVisible());
    // The editor's list words this command differently from the grid, which shows Goto Step for
    // it.
    EXPECT_EQ(editor.cmboCommandType->currentText(), QStringLiteral("Go to Step"))
        << "step 1 holds a Goto Step";
    EXPECT_TRUE(p.engine().gridStepPending());
}

TEST_F(PlaybackGridTest, ClicksBelowTheLastStepOrOnOtherColumnsOnlyMarkTheGridStep)
{
    frmPlayBackControl &p = smallCuelist();
    p.grid->displaySequenceData();
    QTableWidget *grid = p.msfgSequenceDetail;
    // Six rows leave rows 4 and 5 below the last of the three steps, so a click can land on a time
    // or name column that has no step behind it.
    grid->setRowCount(6);

    struct Case {
        int row, column;
    };
    // The first two clicks are in editable columns but below the steps; the third is on a real
    // step but in the step number column.
    for (const Case c : {Case {4, 3}, Case {5, 1}, Case {1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        p.engine().gridStepTaken();
        grid->setCurrentCell(c.row, c.column);
        p.grid->msfgSequenceDetail_Click();
        EXPECT_TRUE(p.engine().gridStepPending());
        EXPECT_FALSE(frmKeyPad::instance().isVisible());
        EXPECT_TRUE(p.txtSceneName->isHidden());
    }
}

TEST_F(PlaybackGridTest, AnEditedCellGoesIntoTheTableOfItsColumnOnly)
{
    // Each case names the edited column, its text and the value that each table of step 2 must
    // hold afterwards. The next scene is a whole number with halves rounded to even, so 2.5 gives
    // 2 and 3.5 gives 4. Columns 1 and 8 hold no number of the tables and change nothing. 7.25 is
    // exact in a float, which allows the plain equality checks.
    struct Case {
        int column;
        const char *text;
        float fadeUp, fadeDown, delayUp, delayDown, follow;
        int32_t next;
    };
    // Starting values: active fade up 1, active fade down 2, delays 3 and 4, follow 5, next 6.
    const Case cases[] = {
        {2, "7.25", 7.25f, 2, 3, 4, 5, 6},
        {3, "7.25", 1, 7.25f, 3, 4, 5, 6},
        {4, "7.25", 1, 2, 7.25f, 4, 5, 6},
        {5, "7.25", 1, 2, 3, 7.25f, 5, 6},
        {6, "2.5", 1, 2, 3, 4, 5, 2},
        {6, "3.5", 1, 2, 3, 4, 5, 4},
        {7, "7.25", 1, 2, 3, 4, 7.25f, 6},
        {1, "7.25", 1, 2, 3, 4, 5, 6},
        {8, "7.25", 1, 2, 3, 4, 5, 6},
    };
    frmPlayBackControl &p = makePlayback(12, 3);
    p.cuelist().setCurrentStep(2);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " text " << c.text);
        // The refill clears away the texts typed for the previous case, and the tables are then
        // set again so that every case starts from the same values.
        p.grid->displaySequenceData();
        p.cuelist().setFadeUpTime(2, 1);
        p.cuelist().setFadeDownTime(2, 2);
        p.cuelist().setDelayUpTime(2, 3);
        p.cuelist().setDelayDownTime(2, 4);
        p.cuelist().setFollowTime(2, 5);
        p.cuelist().setNextScene(2, 6);
        setCell(p, 2, c.column, QString::fromLatin1(c.text));
        // A decoy in the row of step 3: the row that is read follows from the current step, 2, and
        // not from where text was last typed.
        setCell(p, 3, c.column, QStringLiteral("9"));
        p.grid->updateTimingValues(c.column);
        EXPECT_EQ(p.cuelist().fadeUpTime(2), c.fadeUp);
        EXPECT_EQ(p.cuelist().fadeDownTime(2), c.fadeDown);
        EXPECT_EQ(p.cuelist().delayUpTime(2), c.delayUp);
        EXPECT_EQ(p.cuelist().delayDownTime(2), c.delayDown);
        EXPECT_EQ(p.cuelist().followTime(2), c.follow);
        EXPECT_EQ(p.cuelist().nextScene(2), c.next);
        EXPECT_EQ(p.cuelist().storedFadeUpTime(2), 0.0f) << "the stored fade up stays";
        EXPECT_EQ(p.cuelist().delayUpTime(3), 0.0f) << "another row's text changes nothing";
    }
}

TEST_F(PlaybackGridTest, TheCurrentStepsRowGoesIntoItsTablesWhateverRowIsNamed)
{
    frmPlayBackControl &p = makePlayback(12, 3);
    p.grid->displaySequenceData();
    p.cuelist().setCurrentStep(3);
    // Indexed by grid column; the first two entries only fill the places of the step and name
    // columns.
    const char *const texts[] = {"", "", "1.5", "2.25", "3", "4", "2", "6.5"};
    for (int c = 2; c <= 7; ++c) {
        setCell(p, 3, c, QString::fromLatin1(texts[c]));
        setCell(p, 1, c, QStringLiteral("9"));
    }
    // Row 1 is named while step 3 is current, and it is row 3 that is read. Unlike the
    // single-column update, this one also writes the stored fade times.
    p.grid->updateValuesForRow(1);
    EXPECT_EQ(p.cuelist().fadeUpTime(3), 1.5f);
    EXPECT_EQ(p.cuelist().storedFadeUpTime(3), 1.5f);
    EXPECT_EQ(p.cuelist().fadeDownTime(3), 2.25f);
    EXPECT_EQ(p.cuelist().storedFadeDownTime(3), 2.25f);
    EXPECT_EQ(p.cuelist().delayUpTime(3), 3.0f);
    EXPECT_EQ(p.cuelist().delayDownTime(3), 4.0f);
    EXPECT_EQ(p.cuelist().nextScene(3), 2);
    EXPECT_EQ(p.cuelist().followTime(3), 6.5f);
    EXPECT_EQ(p.cuelist().storedFadeUpTime(1), 0.0f) << "row 1 is only text";
    EXPECT_EQ(p.cuelist().nextScene(1), 0);
}

TEST_F(PlaybackGridTest, WithoutACurrentStepTheHeadingIsNotReadIntoStepZero)
{
    frmPlayBackControl &p = makePlayback(12, 3);
    p.grid->displaySequenceData();
    p.cuelist().setCurrentStep(0);
    // Values other than zero, so that a heading text read as a number and written to step 0 would
    // show up as a change.
    p.cuelist().setStoredFadeUpTime(0, 2.0f);
    p.cuelist().setFadeUpTime(0, 2.0f);
    p.cuelist().setFollowTime(0, 1.0f);
    // Both ways from the grid into the tables are tried, since each takes its row from the current
    // step and row 0 holds the headings.
    p.grid->updateTimingValues(2);
    p.grid->updateValuesForRow(1);
    EXPECT_EQ(p.cuelist().fadeUpTime(0), 2.0f);
    EXPECT_EQ(p.cuelist().storedFadeUpTime(0), 2.0f);
    EXPECT_EQ(p.cuelist().followTime(0), 1.0f);
    EXPECT_EQ(cell(p, 0, 2), QStringLiteral("Fade Up"));
}

} // namespace
} // namespace quill::test
