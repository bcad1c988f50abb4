// Saving a playback as a desk button through "Sequence Properties" as the operator works
// it on a 1920 x 1080 screen: the programming panel's Save opens it, the name is typed into
// its box, its boxes ticked and its arrows clicked, "Save Sequence" clicked where it shows;
// then the page folder, the desk's buttons, the playback and the show file are checked.
// The button menu's "Adjust Fade In and Fade Out Times" and "Edit Button Sequence on
// Playback" on a button that is off press it first and go on from there.
#include "desk/sequenceProperties.h"
#include "core/DeskState.h"
#include "core/Notices.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskAutoPilotPane.h"
#include "desk/DeskButton.h"
#include "desk/frmAssignKeyboardShortcut.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "desk/model/PageSettings.h"
#include "desk/model/SequencePropertiesRules.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace quill::test {
namespace {

namespace dp = deskPages;

// Gives each test the show "Gig" with an empty "Page 1" folder and channels 1 to 8 patched, plus
// helpers that work the windows through real mouse and key events. The usual order in a test is:
// write the button files, record the playback, open the desk, open the dialog from the panel, then
// click and type. Button files have to be on disk before openDesk() if the test wants them on the
// page.
class SequencePropertiesTest : public PlaybackFixture {
protected:
    const QString show = QStringLiteral("Gig");

    // The base fixture is set up first and the show's name is put on top of its state. Both
    // folders are made here because the tests write into the page folder directly and look for the
    // show file in the other one.
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        desk().currentShowName = show;
        desk().showFileName = show + QStringLiteral(".QCF");
        QDir().mkpath(programPath(QStringLiteral("Configurations")));
        QDir().mkpath(dp::pageFolder(show, QStringLiteral("Page 1")));
        patchChannels(1, 8);
    }
    void TearDown() override
    {
        // A button menu opened by a right click is a popup, and one left open would take the mouse
        // events of the next test. Closing the top popup can bring another one forward, so the
        // active popup is asked for again after each close until there is none.
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
        PlaybackFixture::TearDown();
    }
    // Handles what is already due and then whatever those events posted in turn. It does not wait,
    // so a timer whose time has not come stays pending; checks that a timer is still active depend
    // on that.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    QString pageFile(const QString &name) const
    {
        return QDir(dp::pageFolder(show, QStringLiteral("Page 1"))).filePath(name);
    }
    QString showFile() const { return programPath(QStringLiteral("Configurations/Gig.QCF")); }
    // A one-step look on the page: channel 3 at 200, trigger Auto.
    void writeSequence(const QString &name)
    {
        // A failed ASSERT in a void helper leaves the helper only, and the test itself runs on. A
        // file that could not be written therefore shows up as this failure followed by later
        // ones, such as a button missing from the page.
        ASSERT_TRUE(writeLookSequence(show, QStringLiteral("Page 1"), name, 3, 200));
    }
    frmSequenceShortcuts &openDesk()
    {
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        // The size is fixed because the place of a new button is worked out from the width and
        // height of this window. The window is a single shared instance, so the reference returned
        // stays good for the later checks on the page.
        d.setGeometry(0, 0, 1920, 900);
        d.show();
        settle();
        return d;
    }
    static int32_t buttonIndex(const frmSequenceShortcuts &d, const QString &name)
    {
        // Buttons are numbered from 1, which leaves 0 free to mean that no button has the name.
        // Callers check for more than 0 before they use the number as an index into cmdSequence.
        for (int32_t i = 1; i <= d.currentPageButtonCount; ++i)
            if (d.buttonName(i) == name)
                return i;
        return 0;
    }
    // Playback 1 holds a recorded look on channels 1..2 and is the current playback.
    frmPlayBackControl &recordedPlayback()
    {
        // sequenceCreated stands for a look that is not saved yet. A successful save clears it,
        // while a failed write or a cancel has to leave it set, and the tests read it back for
        // that. The two levels differ, 255 and 128, so a test can tell from the saved file which
        // channel was kept.
        frmPlayBackControl &p = makePlayback(1, 1);
        own(p, 1, 2);
        setLevels(p, 1, {{1, 255}, {2, 128}});
        desk().currentPlayback = 1;
        desk().sequenceCreated = true;
        return p;
    }
    // The programming panel's save command as the operator gives it; the dialog opens.
    sequenceProperties &openFromPanel()
    {
        Main::instance().cmdSaveChanges->click();
        settle();
        // isLoaded() is asked before instance(), so its answer cannot be a result of the
        // instance() call. These are EXPECT checks because ASSERT can only be used in a function
        // that returns void, and this one has to return the dialog.
        EXPECT_TRUE(sequenceProperties::isLoaded());
        sequenceProperties &dialog = sequenceProperties::instance();
        EXPECT_TRUE(dialog.isVisible());
        return dialog;
    }
    static void click(QWidget *w, Qt::MouseButton button = Qt::LeftButton)
    {
        // QTest hands the event straight to the widget it is given, whether or not an operator
        // could reach it. These two checks make a click on a hidden or disabled control a failure.
        // The widget is not touched again after the click, since the click may close the dialog it
        // belongs to.
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString() << " is not on the screen";
        ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString() << " is disabled";
        QTest::mouseClick(w, button, Qt::NoModifier, w->rect().center());
        settle();
    }
    // A click into the name box, what it holds selected, then the name typed.
    static void typeName(sequenceProperties &dialog, const QString &name)
    {
        // The first key typed replaces the selected text, so the helper works the same on the grey
        // placeholder and on a name already there. An empty name would type nothing and leave the
        // old text standing; typeInto() is the helper that can empty a box.
        click(dialog.txtButtonName);
        QTest::keyClick(dialog.txtButtonName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog.txtButtonName, name);
    }
    // A box's text replaced as the operator does it: everything selected, the new text typed.
    static void typeInto(QLineEdit *box, const QString &text)
    {
        click(box);
        box->selectAll();
        QTest::keyClicks(box, text);
        // With an empty text no key is sent and the selected text would stay, so Delete removes
        // it. Otherwise the box passes through each partial text: "4.5" is seen as "4", then "4.",
        // then "4.5", and a handler that follows the text runs for each of them.
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        settle();
    }
};

TEST_F(SequencePropertiesTest, TheDialogShowsEveryControlInItsPlaceAndTheDefaultsOfAnOpening)
{
    recordedPlayback();
    openDesk();
    sequenceProperties &dialog = openFromPanel();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sequence Properties"));
    // The sizes are kept in twips, 1440 to the inch. At 96 dots per inch that is 15 to a pixel, so
    // 4875 by 6600 comes to 325 by 440 pixels.
    EXPECT_EQ(dialog.size(), QSize(twips::toPixelsRounded(4875), twips::toPixelsRounded(6600)));
    EXPECT_EQ(dialog.lblTitle->text(), QStringLiteral("~Save Sequence Button~"));
    EXPECT_EQ(dialog.fadeInCheck->text(), QStringLiteral("Cross Fade In/Out "));
    EXPECT_EQ(dialog.lblcrossFade->text(), QStringLiteral("Crossfade Time"));
    EXPECT_EQ(dialog.chkUseSeqqFadetime->text(), QStringLiteral("Use Sequence Fadetime"));
    EXPECT_EQ(dialog.chkUSeMotionFade->text(), QStringLiteral("Use Fade Scenes Setting"));
    EXPECT_EQ(dialog.optSaveOption[0]->text(), QStringLiteral("Default"));
    EXPECT_EQ(dialog.optSaveOption[1]->text(), QStringLiteral("Pan/Tilt Only"));
    EXPECT_EQ(dialog.optSaveOption[2]->text(), QStringLiteral("Color/Gobo Only"));
    EXPECT_EQ(dialog.optPlayStart[0]->text(), QStringLiteral("Auto Start"));
    EXPECT_EQ(dialog.optPlayStart[1]->text(), QStringLiteral("Audio"));
    EXPECT_EQ(dialog.optPlayStart[2]->text(), QStringLiteral("Manual Start"));
    EXPECT_EQ(dialog.cancelButton->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.saveButton->text(), QStringLiteral("Save Sequence"));
    EXPECT_TRUE(dialog.optSaveOption[0]->isChecked());
    EXPECT_TRUE(dialog.optPlayStart[0]->isChecked());
    EXPECT_TRUE(dialog.chkUseSeqqFadetime->isChecked());
    EXPECT_EQ(dialog.txtDefaultChaser->text(), QStringLiteral("1"));
    // The box holds its default although it is hidden, so its text is checked apart from its
    // visibility.
    EXPECT_FALSE(dialog.txtDefaultChaser->isVisible());
    // A playback without a sequence file: the grey placeholder, its fade times as they are.
    EXPECT_EQ(dialog.txtButtonName->text(), QStringLiteral("Enter Sequence Button Name Here"));
    EXPECT_EQ(dialog.txtButtonName->toolTip(), QStringLiteral("Enter the Button Name Here"));
    EXPECT_TRUE(dialog.txtButtonName->styleSheet().contains(QStringLiteral("#808080")));
    EXPECT_FALSE(dialog.hadSequenceFile());
    EXPECT_EQ(dialog.txtFadeInTimeValue->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.txtFadeOutTime->text(), QStringLiteral("0"));
    // Top to bottom, none covering another, all inside the dialog.
    const std::vector<QWidget *> order {dialog.lblTitle, dialog.fadeInCheck, dialog.txtFadeInTimeValue,
        dialog.lblSeconds, dialog.optSaveOption[0], dialog.optSaveOption[2], dialog.lblStart,
        dialog.optPlayStart[0], dialog.txtButtonName, dialog.saveButton};
    // Positions are mapped into the dialog first, because a control inside a frame reports its
    // place relative to that frame.
    for (size_t i = 0; i < order.size(); ++i) {
        const QRect r(order[i]->mapTo(&dialog, QPoint(0, 0)), order[i]->size());
        EXPECT_TRUE(dialog.rect().contains(r)) << order[i]->objectName().toStdString();
        if (i > 0) {
            const QRect above(order[i - 1]->mapTo(&dialog, QPoint(0, 0)), order[i - 1]->size());
            // QRect::bottom() is the last row inside the rectangle, not the one after it. A
            // control at y 10 with a height of 20 has its bottom at 29, so the next may start at
            // 29 and share that single row; anything higher up fails.
            EXPECT_GE(r.top(), above.bottom()) << order[i]->objectName().toStdString();
        }
    }
    saveWindowShot(&dialog, QStringLiteral("sequenceProperties"));
}

TEST_F(SequencePropertiesTest, AnUntouchedNameSavesTheDefaultButtonWithTwoBlanksAndTheNewButtonShows)
{
    // Four buttons on the page make the default name end in 5, because the number is the count of
    // buttons on the page plus one.
    for (const char *name : {"A", "B", "C", "D"})
        writeSequence(QString::fromLatin1(name));
    frmPlayBackControl &p = recordedPlayback();
    frmSequenceShortcuts &desk_ = openDesk();
    ASSERT_EQ(desk_.currentPageButtonCount, 4);
    sequenceProperties &dialog = openFromPanel();

    // The box still holds the placeholder text here. That text counts as no name given, so the
    // default name is used and "Enter Sequence Button Name Here" does not become a button.
    click(dialog.saveButton);

    const QString expected = QStringLiteral("Sequence  5");
    EXPECT_TRUE(QFile::exists(pageFile(expected + QStringLiteral(".QSQ"))));
    EXPECT_TRUE(QFile::exists(pageFile(expected + QStringLiteral(".UQF"))));
    // The playback now points at the new file, which ties it to the button just made.
    EXPECT_EQ(p.theSequenceFilename, pageFile(expected + QStringLiteral(".QSQ")));
    EXPECT_FALSE(desk().sequenceCreated);
    EXPECT_FALSE(dialog.isVisible());
    // The page was reloaded: the new button is on it, at the new-button place.
    const int32_t i = buttonIndex(desk_, expected);
    ASSERT_GT(i, 0) << "the new button is not on the page";
    EXPECT_TRUE(desk_.cmdSequence[size_t(i)]->isVisible());
    double top = 0;
    double left = 0;
    // The position comes back top first, then left, both in twips. At 15 twips to a pixel the 1920
    // by 900 page measures 28800 by 13500, which puts the button at left 27600 and top 12300, near
    // the lower right corner.
    ASSERT_TRUE(PageSettings::ofPage(show, QStringLiteral("Page 1")).readButtonPosition(expected, top, left));
    EXPECT_EQ(top, twips::fromPixels(desk_.height()) - 1200);
    EXPECT_EQ(left, twips::fromPixels(desk_.width()) - 1200);
    // The new-button area flashes for it until the operator clicks on the page.
    EXPECT_TRUE(desk_.flashButton);
    EXPECT_EQ(desk_.lastButtonIndex, i);
    EXPECT_TRUE(desk_.frmAutoPilot->tmrLapse->isActive());
    // The click is sent to the page itself at its centre, so no button lying there can take it.
    QTest::mouseClick(&desk_, Qt::LeftButton, Qt::NoModifier, QPoint(desk_.width() / 2, desk_.height() / 2));
    EXPECT_FALSE(desk_.flashButton);
    EXPECT_FALSE(desk_.frmAutoPilot->tmrLapse->isActive());
    // Home playback and start code went into the file.
    const auto file = readSequenceFile(pageFile(expected + QStringLiteral(".QSQ")));
    ASSERT_TRUE(file) << file.error.toStdString();
    // The stored fields are compared without the blanks around them. The home playback is the
    // current playback, 1. The trigger text "1" belongs to Auto Start, the option an opening
    // selects; Manual Start is stored as "0".
    EXPECT_EQ(file.value->homePlayback.trimmed(), QStringLiteral("1"));
    EXPECT_EQ(file.value->triggerText.trimmed(), QStringLiteral("1"));
    // The show was saved after the button.
    EXPECT_TRUE(QFile::exists(showFile()));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(SequencePropertiesTest, ATypedNameIsMadeSafeAndAnEmptyOrDotsOnlyNameIsRefused)
{
    // Each case sets either savedAs or message and leaves the other null; the loop reads message
    // to prepare an answer and savedAs to choose the checks.
    struct Case {
        const char *typed;
        const char *savedAs; // nullptr: refused
        const char *message;
    };
    // Characters that cannot be in a file name are swapped, not dropped: a slash becomes &, a
    // backslash ], an asterisk @ and a question mark &. Blanks at both ends go. The dots in the
    // third name may stay, because without the backslashes around them they no longer lead to
    // another folder. A name that is only dots has nothing else to hold it and is refused.
    const Case cases[] {
        {"Act 1/Red", "Act 1&Red", nullptr},
        {"  Blue Wash  ", "Blue Wash", nullptr},
        {"Back\\..\\Out", "Back]..]Out", nullptr},
        {"Strobe*?", "Strobe@&", nullptr},
        {"   ", nullptr, "Please enter a name for the new button: the name box is empty."},
        {"..", nullptr, "\"..\" cannot be the name of a button: please enter another name."},
    };
    recordedPlayback();
    openDesk();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // The record is cleared for each case, so the list of messages compared below belongs to
        // this name alone. The OK is prepared before the click because the message comes up while
        // the click is being handled.
        dialogs().clearRecord();
        if (c.message)
            dialogs().ok();
        // The refused names come last, and the second of them is typed while the dialog of the
        // first is still showing, so the panel's Save must also work with the dialog already open.
        sequenceProperties &dialog = openFromPanel();
        typeName(dialog, QString::fromUtf8(c.typed));
        // The placeholder is shown in grey; black marks the text as the operator's own name.
        EXPECT_TRUE(dialog.txtButtonName->styleSheet().contains(QStringLiteral("black")));
        click(dialog.saveButton);
        if (c.savedAs) {
            EXPECT_TRUE(QFile::exists(pageFile(QString::fromUtf8(c.savedAs) + QStringLiteral(".QSQ"))));
            EXPECT_TRUE(dialogs().messages().empty());
            EXPECT_FALSE(dialog.isVisible());
        } else {
            EXPECT_EQ(dialogs().messages(), std::vector<QString> {QString::fromUtf8(c.message)});
            // Refused before anything was written: the dialog stays for another name.
            EXPECT_TRUE(dialog.isVisible());
        }
    }
    // Nothing left the page folder, and nothing but the accepted names is in it.
    QStringList saved = QDir(dp::pageFolder(show, QStringLiteral("Page 1")))
                            .entryList({QStringLiteral("*.QSQ")}, QDir::Files, QDir::Name);
    EXPECT_EQ(saved,
        (QStringList {QStringLiteral("Act 1&Red.QSQ"), QStringLiteral("Back]..]Out.QSQ"),
            QStringLiteral("Blue Wash.QSQ"), QStringLiteral("Strobe@&.QSQ")}));
    EXPECT_FALSE(QFile::exists(programPath(QStringLiteral("Sequences/Gig/Out.QSQ"))));
}

TEST_F(SequencePropertiesTest, AFailedWriteIsToldAndNeitherThePageNorTheShowFollows)
{
    // A folder with the name of the target file stops the write on any platform and whatever
    // rights the user running the test has, which a write-protected file would not.
    frmPlayBackControl &p = recordedPlayback();
    frmSequenceShortcuts &desk_ = openDesk();
    sequenceProperties &dialog = openFromPanel();
    // A folder where the file would go: the write cannot put the file in its place.
    QDir().mkpath(pageFile(QStringLiteral("Wash.QSQ")));
    // A button file that arrives meanwhile would show with a reload of the page.
    writeSequence(QStringLiteral("Arrived"));
    typeName(dialog, QStringLiteral("Wash"));
    dialogs().ok();

    click(dialog.saveButton);

    // The count is asserted because the next check reads the first message, which must exist. Only
    // its beginning is compared.
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("Sequence Not Recognized ")))
        << dialogs().messages()[0].toStdString();
    EXPECT_TRUE(desk().sequenceCreated) << "the sequence is still unsaved";
    // The playback must not point at a file that was not written, so its file name stays as empty
    // as it was before the save.
    EXPECT_TRUE(p.theSequenceFilename.isEmpty());
    EXPECT_EQ(buttonIndex(desk_, QStringLiteral("Arrived")), 0) << "the page was reloaded";
    EXPECT_FALSE(QFile::exists(showFile())) << "the show was saved";
    EXPECT_TRUE(dialog.isVisible()) << "the dialog is back for another try";
    EXPECT_EQ(dialog.txtButtonName->text(), QStringLiteral("Wash"));
}

TEST_F(SequencePropertiesTest, EnterInTheNameBoxSavesAsTheButtonDoesWithTheOptionsChosen)
{
    frmPlayBackControl &p = recordedPlayback();
    // Channel 1 is a pan channel: "Color/Gobo Only" leaves it out and lets it go.
    desk().channelAttribute[1] = QStringLiteral("pan");
    openDesk();
    sequenceProperties &dialog = openFromPanel();
    // The options are chosen before the name is typed, because Return in the name box saves at
    // once with whatever is selected at that moment.
    click(dialog.optPlayStart[2]);
    click(dialog.optSaveOption[2]);
    typeName(dialog, QStringLiteral("Look"));
    QTest::keyClick(dialog.txtButtonName, Qt::Key_Return);
    settle();

    const auto file = readSequenceFile(pageFile(QStringLiteral("Look.QSQ")));
    ASSERT_TRUE(file) << file.error.toStdString();
    EXPECT_EQ(file.value->triggerText.trimmed(), QStringLiteral("0")) << "Manual Start";
    // Levels in a step count from 0, so levels[0] is channel 1 and levels[1] is channel 2. The
    // cast reads the stored byte as 0 to 255; taken as a signed byte, 128 would read as -128.
    // Channel 1 was recorded at 255, so the 0 can only come from leaving it out.
    EXPECT_EQ(uint8_t(file.value->steps[0].levels[0]), 0) << "the pan channel was left out";
    EXPECT_EQ(uint8_t(file.value->steps[0].levels[1]), 128);
    // Owner 0 means that no playback holds the channel. Channel 2 was saved and stays with
    // playback 1.
    EXPECT_EQ(desk().channelOwnerPlayback[1], 0);
    EXPECT_EQ(desk().channelOwnerPlayback[2], 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(p.theSequenceFilename, pageFile(QStringLiteral("Look.QSQ")));
}

TEST_F(SequencePropertiesTest, TheArrowsStepTheBoxesAndTheTimesReachTheCurrentPlayback)
{
    frmPlayBackControl &p = recordedPlayback();
    openDesk();
    sequenceProperties &dialog = openFromPanel();
    // The second arrows step by 1 and the others by 0.05. A second step that would pass below zero
    // leaves the box alone, so 00.50 stays, while the small step does go from 00.00 to -00.05. The
    // small step up leaves 75.00 as it is but takes 150.00 to 150.05, so 75 is not a general
    // ceiling. A text typed as "1.05" comes back padded, as "02.05".
    const struct {
        const char *start;
        UpDownPair *pair;
        bool up;
        const char *after;
    } cases[] {
        {"01.00", dialog.upDnSec, false, "00.00"},
        {"00.50", dialog.upDnSec, false, "00.50"},
        {"00.00", dialog.upDnMilSec, false, "-00.05"},
        {"75.00", dialog.upDnMilSec, true, "75.00"},
        {"150.00", dialog.upDnMilSec, true, "150.05"},
        {"12.50", dialog.upDnSec, true, "13.50"},
        {"1.05", dialog.udFadeOutSecond, true, "02.05"},
        {"02.00", dialog.upFadeoutFrame, false, "01.95"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.pair->objectName().toStdString());
        // upDnSec and upDnMilSec belong to the fade-in box, the other two pairs to the fade-out
        // box.
        QLineEdit *box = c.pair == dialog.upDnSec || c.pair == dialog.upDnMilSec ? dialog.txtFadeInTimeValue
                                                                                 : dialog.txtFadeOutTime;
        // The text is set directly, so every row starts from exactly this value and not from what
        // the row before it left.
        box->setText(QString::fromLatin1(c.start));
        click(c.up ? c.pair->up : c.pair->down);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.after));
    }

    // With the cross-fade box unchecked by the operator typing reaches nothing.
    click(dialog.fadeInCheck);
    // The steps below count on the box having been checked and this one click turning it off, so
    // the test stops here if that is not so. The sequence fade time box goes off with it.
    ASSERT_FALSE(dialog.fadeInCheck->isChecked());
    EXPECT_FALSE(dialog.chkUseSeqqFadetime->isChecked());
    EXPECT_FALSE(p.engine().overRideCrossFadeTimes());
    // The 3 stays in the box although the playback does not take it. It is the fade-in time that
    // arrives further down.
    typeInto(dialog.txtFadeInTimeValue, QStringLiteral("3"));
    EXPECT_FALSE(p.engine().overRideCrossFadeTimes());
    // Checked again: the times go with the next change.
    click(dialog.fadeInCheck);
    EXPECT_TRUE(p.engine().fadeFromCurrentScene());
    // A change in either box sends both times. Typing only the fade-out here therefore also
    // delivers the 3 typed while the box was unchecked, giving 3 up and 4.5 down.
    typeInto(dialog.txtFadeOutTime, QStringLiteral("4.5"));
    EXPECT_FLOAT_EQ(p.engine().fadeFromCurrentFadeUpTime(), 3.0f);
    EXPECT_FLOAT_EQ(p.engine().fadeFromCurrentFadeDownTime(), 4.5f);
    EXPECT_TRUE(p.engine().overRideCrossFadeTimes());
    // A fade-in of 0 (a snap in) still lets the fade-out be set; a negative time is shown
    // and not applied.
    typeInto(dialog.txtFadeInTimeValue, QStringLiteral("0"));
    typeInto(dialog.txtFadeOutTime, QStringLiteral("6"));
    EXPECT_FLOAT_EQ(p.engine().fadeFromCurrentFadeUpTime(), 0.0f);
    EXPECT_FLOAT_EQ(p.engine().fadeFromCurrentFadeDownTime(), 6.0f);
    // The box goes through "-" before it reads "-1". Neither may reach the playback, so the 6 set
    // before has to survive both.
    typeInto(dialog.txtFadeOutTime, QStringLiteral("-1"));
    EXPECT_FLOAT_EQ(p.engine().fadeFromCurrentFadeDownTime(), 6.0f);
    // The motion-fade box is the playback's flag.
    click(dialog.chkUSeMotionFade);
    // The flag is compared with the box and not with a fixed value, so the check holds whichever
    // state the opening gave the box.
    EXPECT_EQ(p.engine().useMotionfade(), dialog.chkUSeMotionFade->isChecked());
}

TEST_F(SequencePropertiesTest, CancelClosesWithoutSavingAndLeavesTheDeskInItsMode)
{
    recordedPlayback();
    openDesk();
    // Cancel and the close box, each from Programming Mode (where the operator records)
    // and from Playback Mode: nothing is saved and the mode stays.
    struct Case {
        const char *what;
        bool programming;
        bool closeBox;
    };
    const Case cases[] = {{"Cancel, programming", true, false}, {"close box, programming", true, true},
        {"Cancel, playback", false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.programming)
            frmTop::instance().cmdProgramingMode_Click();
        else
            frmTop::instance().cmdPlaybackMode_Click();
        // The mode is confirmed before the dialog opens; without that, finding the same mode after
        // the close would prove little.
        ASSERT_EQ(frmTop::instance().programingMode, c.programming);
        sequenceProperties &dialog = openFromPanel();
        typeName(dialog, QStringLiteral("Never"));
        if (c.closeBox)
            dialog.close();
        else
            click(dialog.cancelButton);
        // close() does not go through the click helper, so its events are handled here. The dialog
        // is gone after this, and the reference to it must not be used any more; the next case
        // opens a new one.
        settle();
        EXPECT_FALSE(sequenceProperties::isLoaded());
        EXPECT_FALSE(QFile::exists(pageFile(QStringLiteral("Never.QSQ"))));
        EXPECT_EQ(frmTop::instance().programingMode, c.programming);
        EXPECT_TRUE(desk().sequenceCreated);
    }
}

TEST_F(SequencePropertiesTest, AdjustFadeOnAButtonThatIsOffPressesItAndStoresTheTimesInItsFile)
{
    writeSequence(QStringLiteral("Intro"));
    frmSequenceShortcuts &d = openDesk();
    const int32_t i = buttonIndex(d, QStringLiteral("Intro"));
    ASSERT_GT(i, 0);
    ASSERT_EQ(d.buttonState(i), QStringLiteral("off"));
    DeskButton *b = d.cmdSequence[size_t(i)];
    QTest::mouseClick(b, Qt::RightButton, Qt::NoModifier, b->rect().center());
    settle();
    ASSERT_TRUE(d.clkMenu->isVisible());
    // The menu gives an action's rectangle in its own coordinates, so the centre of it is the
    // point to click on the menu.
    QTest::mouseClick(d.clkMenu, Qt::LeftButton, Qt::NoModifier,
        d.clkMenu->actionGeometry(d.buttonMenu->clkAdjustFadeInFadeOut).center());
    settle();

    // The button was pressed: its sequence plays on the current playback.
    EXPECT_EQ(d.buttonState(i), QStringLiteral("on"));
    // A number above 0 means that a playback is running this button's sequence.
    const int32_t playback = d.returnPlaybackForButton(QStringLiteral("Intro"));
    ASSERT_GT(playback, 0);
    EXPECT_EQ(desk().currentPlayback, playback);
    ASSERT_TRUE(sequenceProperties::isLoaded());
    sequenceProperties &dialog = sequenceProperties::instance();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.FadeChangeMode);
    EXPECT_EQ(dialog.lblTitle->text(), QStringLiteral("Adjust Fade In/Fade Out times"));
    // The dialog is the same one cut down from 6600 to 2150 twips in height, so the name and save
    // rows end up below its lower edge.
    EXPECT_EQ(dialog.height(), twips::toPixelsRounded(2150));
    // The dialog opens with its corner at the lower right corner of the button, in screen
    // coordinates.
    EXPECT_EQ(dialog.pos(), b->mapToGlobal(QPoint(b->width(), b->height())));
    // Only the cross-fade rows show.
    for (QWidget *w : {static_cast<QWidget *>(dialog.fadeInCheck),
             static_cast<QWidget *>(dialog.txtFadeOutTime), static_cast<QWidget *>(dialog.upFadeoutFrame)})
        EXPECT_TRUE(dialog.rect().contains(QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size())))
            << w->objectName().toStdString();
    // The save button is still a child of the dialog and may count as visible, so its rectangle is
    // tested against the dialog's instead.
    EXPECT_FALSE(dialog.rect().intersects(
        QRect(dialog.saveButton->mapTo(&dialog, QPoint(0, 0)), dialog.saveButton->size())));
    saveWindowShot(&dialog, QStringLiteral("sequenceProperties-fadeChange"));

    // The box is set, not clicked, so that it is on whatever state it opened in; the times reach
    // the playback only while it is checked.
    dialog.fadeInCheck->setChecked(true);
    typeInto(dialog.txtFadeInTimeValue, QStringLiteral("2.5"));
    typeInto(dialog.txtFadeOutTime, QStringLiteral("4"));
    frmPlayBackControl *p = frmPlayBackManager::instance().playbackWithNumber(playback);
    ASSERT_TRUE(p);
    // The time is already on the running playback before the dialog closes. The file is read only
    // after the close, which is when it is written.
    EXPECT_FLOAT_EQ(p->engine().fadeFromCurrentFadeUpTime(), 2.5f);
    const bool modeBefore = frmTop::instance().programingMode;
    dialog.close();
    settle();

    // The close stored the times in the button's file and left the mode alone.
    EXPECT_FALSE(sequenceProperties::isLoaded());
    EXPECT_EQ(frmTop::instance().programingMode, modeBefore);
    const auto file = readSequenceFile(pageFile(QStringLiteral("Intro.QSQ")));
    ASSERT_TRUE(file) << file.error.toStdString();
    EXPECT_FLOAT_EQ(file.value->fadeFromCurrentFadeUpTime, 2.5f);
    // The fade-up time is read as a number but the fade-down time is kept as text, so it is
    // compared as "4", the way it was typed.
    EXPECT_EQ(file.value->fadeFromCurrentFadeDownText.trimmed(), QStringLiteral("4"));
    // With one button on the page the default name would be "Sequence  2", which is what an
    // ordinary save under an untouched name would have left behind.
    EXPECT_FALSE(QFile::exists(pageFile(QStringLiteral("Sequence  2.QSQ")))) << "nothing new was saved";
}

TEST_F(SequencePropertiesTest, EditOnAButtonThatIsOffPressesItAndSwitchesToProgrammingMode)
{
    writeSequence(QStringLiteral("Intro"));
    writeSequence(QStringLiteral("Other"));
    frmSequenceShortcuts &d = openDesk();
    const int32_t other = buttonIndex(d, QStringLiteral("Other"));
    // The first button is pressed through its handler directly, as it only sets the scene; the
    // menu on the second button is what is being tested.
    d.buttonPress->cmdSequence_MouseUp(other, 1, 0, 0, 0);
    ASSERT_EQ(d.buttonState(other), QStringLiteral("on"));
    // The playback's number is kept now because the release is checked on the playback and not on
    // the button.
    const int32_t otherPlayback = d.returnPlaybackForButton(QStringLiteral("Other"));
    ASSERT_GT(otherPlayback, 0);
    // Playback Mode is chosen first, so that Programming Mode at the end can only come from the
    // edit command.
    frmTop::instance().cmdPlaybackMode_Click();
    const int32_t i = buttonIndex(d, QStringLiteral("Intro"));
    DeskButton *b = d.cmdSequence[size_t(i)];
    QTest::mouseClick(b, Qt::RightButton, Qt::NoModifier, b->rect().center());
    settle();
    ASSERT_TRUE(d.clkMenu->isVisible());
    QTest::mouseClick(d.clkMenu, Qt::LeftButton, Qt::NoModifier,
        d.clkMenu->actionGeometry(d.buttonMenu->cmdEditButton).center());
    settle();

    EXPECT_EQ(d.buttonState(i), QStringLiteral("on"));
    EXPECT_TRUE(frmPlayBackManager::instance().returnFadeOutStatus(otherPlayback))
        << "the page's other button was released";
    EXPECT_EQ(desk().currentPlayback, d.returnPlaybackForButton(QStringLiteral("Intro")));
    EXPECT_TRUE(frmTop::instance().programingMode);
    // Pressing the button from its menu must not leave the timer of buttonMoves running.
    EXPECT_FALSE(d.buttonMoves->buttonTimer->isActive());
}

TEST_F(SequencePropertiesTest, TheWingsSaveKeyOpensTheDialogAndSavesAtTheSecondPress)
{
    // One button on the page makes the default name of the second press "Sequence  2".
    writeSequence(QStringLiteral("A"));
    recordedPlayback();
    frmSequenceShortcuts &d = openDesk();
    // The flag is set before the first note, so the panel takes both notes with the wing present.
    frmTop::instance().QuillmoraControlWing = true;
    Main &panel = Main::instance();
    // The same three texts are sent for both presses. What differs is the state they meet: with no
    // dialog open the key opens it, and with the dialog open it saves.
    panel.recieveMidiNote(QStringLiteral("39"), QStringLiteral("1"), QStringLiteral("127"));
    settle();
    ASSERT_TRUE(sequenceProperties::isLoaded());
    ASSERT_TRUE(sequenceProperties::instance().isVisible());
    EXPECT_TRUE(dialogs().messages().empty());

    // The second press saves under the default name, and the new button is offered for a
    // wing key or fader in the MIDI assignment.
    panel.recieveMidiNote(QStringLiteral("39"), QStringLiteral("1"), QStringLiteral("127"));
    settle();
    EXPECT_TRUE(QFile::exists(pageFile(QStringLiteral("Sequence  2.QSQ"))));
    EXPECT_GT(buttonIndex(d, QStringLiteral("Sequence  2")), 0);
    // loaded() can return null when no such window is open, so the pointer is asserted before it
    // is used.
    frmAssignKeyboardShortcut *offer = frmAssignKeyboardShortcut::loaded();
    ASSERT_TRUE(offer);
    EXPECT_TRUE(offer->isVisible());
    EXPECT_EQ(offer->myShortcutName, QStringLiteral("Sequence  2"));
    EXPECT_EQ(offer->myMode, QStringLiteral("midi"));
    // The window is closed here because the fixture's clean-up closes popups only.
    offer->close();
    EXPECT_TRUE(dialogs().messages().empty());
}

// These are plain functions on texts and numbers, so the test does without the fixture, its
// folders and its windows.
TEST(SequencePropertiesRules, NamesAndStepTexts)
{
    // The argument is the number of buttons already on the page and the name carries the next one,
    // so an empty page gives 1.
    EXPECT_EQ(seqprops::defaultButtonName(0), QStringLiteral("Sequence  1"));
    EXPECT_EQ(seqprops::defaultButtonName(4), QStringLiteral("Sequence  5"));
    EXPECT_EQ(
        seqprops::buttonNameFromBox(seqprops::kNamePlaceholder, 9).name, QStringLiteral("Sequence  10"));
    // The whole part is padded to two digits behind the sign, and longer ones keep their digits.
    // -0.001 rounds to zero at two decimals and must then lose its minus sign, or the box would
    // show "-00.00".
    const struct {
        double value;
        const char *text;
    } texts[] {{1.05, "01.05"}, {-0.05, "-00.05"}, {120, "120.00"}, {0, "00.00"}, {-0.001, "00.00"}};
    for (const auto &t : texts)
        EXPECT_EQ(seqprops::stepText(t.value), QString::fromLatin1(t.text)) << t.value;
    EXPECT_EQ(seqprops::shortestTimeText(2.5f), QStringLiteral("2.5"));
    EXPECT_EQ(seqprops::shortestTimeText(1.0f), QStringLiteral("1"));
    // 0.1 has no exact float; printed with double precision it would come out as 0.10000000149.
    // The text has to be the short one that still stands for the same float.
    EXPECT_EQ(seqprops::shortestTimeText(0.1f), QStringLiteral("0.1"));
    // A box that holds no number steps from 0.
    EXPECT_EQ(
        seqprops::stepBox(QStringLiteral("abc"), seqprops::StepControl::SecondUp), QStringLiteral("01.00"));
    // An empty box also counts as 0, and one second less would be negative. The empty result means
    // that the box is to be left as it is, as with 00.50 in the dialog.
    EXPECT_EQ(seqprops::stepBox(QStringLiteral(""), seqprops::StepControl::SecondDown), std::nullopt);
}

} // namespace
} // namespace quill::test
