// The on-screen keypad: typing with its buttons and the numeric keypad, the 1000 limit,
// rounding to two decimals, and what Enter writes for each target (the programming panel's
// time boxes and the current playback's steps, a playback's grid, a group's crossfade).
#include "cuelist/frmKeyPad.h"
#include "core/DeskState.h"
#include "cuelist/PlaybackGridPane.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/frmPageSubmasters.h"
#include "programming/Main.h"
#include "support/PlaybackFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

namespace quill::test {
namespace {

// The keypad is one shared window: openFor sets the target and index, the helpers type into it,
// and Enter writes the value to that target. The same window is used again after Enter or close,
// so both have to leave its value box empty.
class frmKeyPadTest : public PlaybackFixture {
protected:
    static frmKeyPad &open(const QString &target, int32_t index)
    {
        frmKeyPad &keypad = frmKeyPad::instance();
        keypad.openFor(target, index, QPoint(100, 100));
        return keypad;
    }
    // Presses the buttons of a text of digits and points.
    static void type(frmKeyPad &keypad, const QString &text)
    {
        // cmdButton holds 1 to 9 at indexes 0 to 8, then 0 at 9 and the point at 10, so '7' clicks
        // index 6. Other characters must be kept out: digitValue() is -1 for a non-digit and the
        // index would run out of range.
        for (const QChar ch : text) {
            if (ch == QLatin1Char('.'))
                keypad.cmdButton[10]->click();
            else if (ch == QLatin1Char('0'))
                keypad.cmdButton[9]->click();
            else
                keypad.cmdButton[size_t(ch.digitValue() - 1)]->click();
        }
    }
    static void key(QWidget *to, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The event carries no text, so a line edit has nothing to insert from it and a digit can
        // appear only through the keypad's own key handling. sendEvent delivers it at once to the
        // given control, which needs no focus.
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
        QApplication::sendEvent(to, &press);
    }
    static QString box(size_t i) { return Main::instance().txtfadeTime[i]->text(); }
};

TEST_F(frmKeyPadTest, TheWindowIsASmallTopmostToolWindow)
{
    frmKeyPad &keypad = frmKeyPad::instance();
    EXPECT_EQ(keypad.windowTitle(), QStringLiteral("Enter Time"));
    EXPECT_TRUE(keypad.windowFlags() & Qt::WindowStaysOnTopHint);
    // The window type is a value within the masked bits, and Qt::Tool shares bits with other
    // types, so it is compared whole instead of tested like a single flag.
    EXPECT_EQ((keypad.windowFlags() & Qt::WindowType_Mask), Qt::Tool);
    EXPECT_FALSE(keypad.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(keypad.size(), QSize(109, 169));
    const std::vector<QString> captions {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "."};
    for (size_t i = 0; i < captions.size(); ++i)
        EXPECT_EQ(keypad.cmdButton[i]->text(), captions[i]);
    EXPECT_EQ(keypad.cmdBackSpace->text(), QStringLiteral("Back"));
    EXPECT_EQ(keypad.cmdClear->text(), QStringLiteral("Clear"));
    EXPECT_EQ(keypad.cmdEnter->text(), QStringLiteral("Enter"));
}

TEST_F(frmKeyPadTest, ButtonsTypeAndAValueAbove1000FallsBackToZero)
{
    frmKeyPad &keypad = open(QStringLiteral("scroll"), 0);
    std::vector<QString> shown;
    // The limit is checked after each press: "1", "10" and "100" pass, while the last 1 makes 1001
    // and the box falls back to "0".
    for (const char *digit : {"1", "0", "0", "1"}) {
        type(keypad, QLatin1String(digit));
        shown.push_back(keypad.txtValue->text());
    }
    EXPECT_EQ(shown, (std::vector<QString> {"1", "10", "100", "0"}));

    keypad.cmdClear->click();
    type(keypad, QStringLiteral("1000"));
    EXPECT_EQ(keypad.txtValue->text(), QStringLiteral("1000"));
    type(keypad, QStringLiteral(".5"));
    EXPECT_EQ(keypad.txtValue->text(), QStringLiteral("0")) << "1000.5 is above 1000";

    keypad.cmdClear->click();
    type(keypad, QStringLiteral("12.5"));
    keypad.cmdBackSpace->click();
    EXPECT_EQ(keypad.txtValue->text(), QStringLiteral("12."));
    keypad.cmdClear->click();
    EXPECT_EQ(keypad.txtValue->text(), QString());
    keypad.cmdBackSpace->click();
    EXPECT_EQ(keypad.txtValue->text(), QString()) << "Back on an empty box does nothing";
}

TEST_F(frmKeyPadTest, ValuesAreRoundedOnTheirDecimalsHalfToEven)
{
    struct Case {
        const char *text;
        double value;
    };
    // The rounding works on the typed decimals, not on the binary double: 2.675 as a double lies
    // just below the half and would give 2.67, yet 2.68 is expected. The exact half 1.005 goes to
    // the even 1.00, and 1.015 to 1.02. 0.1251 is past the half and goes up, and 999.999 carries
    // to 1000.
    for (const Case c : {Case {"0.125", 0.12}, Case {"0.375", 0.38}, Case {"2.675", 2.68},
             Case {"1.005", 1.0}, Case {"1.015", 1.02}, Case {"0.1251", 0.13}, Case {"7", 7.0},
             Case {".5", 0.5}, Case {"5.", 5.0}, Case {"0001.5", 1.5}, Case {"999.999", 1000.0}}) {
        const std::optional<double> v = frmKeyPad::roundedValue(QLatin1String(c.text));
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
    }
    // These give no value at all rather than 0, so a caller can tell them from a typed zero.
    for (const char *text : {"", ".", "..", "1.2.3", "1a"})
        EXPECT_FALSE(frmKeyPad::roundedValue(QLatin1String(text)).has_value()) << text;
}

// The fade down typed first stays when the fade up is typed after it.
TEST_F(frmKeyPadTest, AFadeUpForThePanelSetsItsBoxAndEveryStepOfARunningPlaybackOnly)
{
    frmPlayBackControl &p = makePlayback(3, 4);
    desk().currentPlayback = 3;
    p.cuelist().setCurrentStep(2);
    // A running playback is what makes Enter write all four steps; on a stopped one the time goes
    // to the current step only, as the next test shows.
    p.engine().resume();
    setFadeTimes(p, 3.0f, 3.0f);
    // Index 0 is the fade up box and index 1 the fade down box. Box 1 gets the same 3 that the
    // steps hold, so box and steps agree before Enter.
    Main::instance().txtfadeTime[1]->setText(QStringLiteral("3"));

    frmKeyPad &keypad = open(QStringLiteral("txtfadeTime"), 0);
    type(keypad, QStringLiteral(".5"));
    keypad.cmdEnter->click();

    EXPECT_EQ(box(0), QStringLiteral("0.5"));
    EXPECT_EQ(box(1), QStringLiteral("3"));
    for (int s = 1; s <= 4; ++s) {
        // Each step gives its fade times through two getters, and Enter has to change both fade
        // ups and neither fade down.
        EXPECT_EQ(p.cuelist().storedFadeUpTime(s), 0.5f) << s;
        EXPECT_EQ(p.cuelist().fadeUpTime(s), 0.5f) << s;
        EXPECT_EQ(p.cuelist().storedFadeDownTime(s), 3.0f) << s;
        EXPECT_EQ(p.cuelist().fadeDownTime(s), 3.0f) << s;
    }
    EXPECT_FALSE(keypad.isVisible());
    EXPECT_EQ(keypad.txtValue->text(), QString());
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(frmKeyPadTest, APanelTimeOnAStoppedPlaybackGoesIntoTheCurrentStepOnly)
{
    frmPlayBackControl &p = makePlayback(3, 4);
    desk().currentPlayback = 3;
    p.cuelist().setCurrentStep(2);
    setFadeTimes(p, 3.0f, 3.0f);

    // Index 2 is the delay up box. 0.375 is an exact half and rounds to the even 0.38, which both
    // the box and step 2 receive.
    frmKeyPad &keypad = open(QStringLiteral("txtfadeTime"), 2);
    type(keypad, QStringLiteral("0.375"));
    keypad.cmdEnter->click();

    EXPECT_EQ(box(2), QStringLiteral("0.38"));
    EXPECT_EQ(p.cuelist().delayUpTime(2), 0.38f);
    EXPECT_EQ(p.cuelist().delayUpTime(3), 0.0f);
    EXPECT_EQ(p.cuelist().storedFadeUpTime(3), 3.0f);
}

TEST_F(frmKeyPadTest, ATextThatIsNoNumberIsRefusedAndTheKeypadStays)
{
    frmKeyPad &keypad = open(QStringLiteral("txtfadeTime"), 4);
    const QString before = box(4);
    for (const char *typed : {"", ".", "1..2"}) {
        SCOPED_TRACE(typed);
        dialogs().clearRecord();
        keypad.cmdClear->click();
        type(keypad, QLatin1String(typed));
        // The answer to the message box is queued before Enter brings it up.
        dialogs().ok();
        keypad.cmdEnter->click();
        EXPECT_EQ(dialogs().messages(), (std::vector<QString> {"Not a numerical Value, Please Try Again"}));
        EXPECT_TRUE(keypad.isVisible());
        EXPECT_EQ(keypad.txtValue->text(), QLatin1String(typed));
        EXPECT_EQ(box(4), before);
    }
}

TEST_F(frmKeyPadTest, ScrollOnlyClosesTheKeypad)
{
    // The "scroll" target writes to no panel box, so all six texts are kept here and compared
    // after Enter.
    std::vector<QString> boxes;
    for (size_t i = 0; i < 6; ++i)
        boxes.push_back(box(i));
    frmKeyPad &keypad = open(QStringLiteral("scroll"), 0);
    type(keypad, QStringLiteral("2"));
    keypad.cmdEnter->click();
    EXPECT_FALSE(keypad.isVisible());
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(box(i), boxes[i]);
}

TEST_F(frmKeyPadTest, TheNumericKeypadActsAsTheButtons)
{
    frmKeyPad &keypad = open(QStringLiteral("txtfadeTime"), 3);
    // Keys reach the keypad whichever of its controls has the focus.
    key(keypad.txtValue, Qt::Key_7, Qt::KeypadModifier);
    EXPECT_EQ(keypad.txtValue->text(), QStringLiteral("7"));
    // The digits and the point above the letters type as well.
    key(keypad.cmdButton[0], Qt::Key_Period);
    key(keypad.cmdButton[0], Qt::Key_5);
    EXPECT_EQ(keypad.txtValue->text(), QStringLiteral("7.5"));
    key(keypad.cmdButton[0], Qt::Key_A);
    EXPECT_EQ(keypad.txtValue->text(), QStringLiteral("7.5")) << "a letter is no time";
    key(keypad.cmdEnter, Qt::Key_Return);
    EXPECT_EQ(box(3), QStringLiteral("7.5"));
    EXPECT_FALSE(keypad.isVisible());

    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    // Digits on the numeric keypad map to 96 plus the digit, so 9 gives 105, and KeypadModifier
    // tells them from the digit row, where 5 gives 53. A comma on the numeric keypad counts as the
    // point, and both Enter keys share 13.
    for (const Case c : {Case {Qt::Key_0, Qt::KeypadModifier, 96}, Case {Qt::Key_9, Qt::KeypadModifier, 105},
             Case {Qt::Key_Period, Qt::KeypadModifier, 110}, Case {Qt::Key_Comma, Qt::KeypadModifier, 110},
             Case {Qt::Key_Enter, Qt::KeypadModifier, 13}, Case {Qt::Key_Return, Qt::NoModifier, 13},
             Case {Qt::Key_Backspace, Qt::NoModifier, 8}, Case {Qt::Key_Delete, Qt::NoModifier, 46},
             Case {Qt::Key_Period, Qt::NoModifier, 190}, Case {Qt::Key_5, Qt::NoModifier, 53}}) {
        const QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(frmKeyPad::vbKeyCodeOf(e), c.code) << c.key;
    }

    frmKeyPad &again = open(QStringLiteral("scroll"), 0);
    // 97, 110 and 101 are 1, the point and 5 on the numeric keypad. The earlier Enter emptied the
    // box; otherwise they would be added behind 7.5.
    for (const int code : {97, 110, 101})
        again.Form_KeyDown(code);
    EXPECT_EQ(again.txtValue->text(), QStringLiteral("1.5"));
    again.Form_KeyDown(8);
    EXPECT_EQ(again.txtValue->text(), QStringLiteral("1."));
    again.Form_KeyDown(46);
    EXPECT_EQ(again.txtValue->text(), QString());
}

TEST_F(frmKeyPadTest, AGridValueGoesIntoTheSelectedCellAndTheCurrentStep)
{
    frmPlayBackControl &p = makePlayback(12, 3);
    desk().currentPlayback = 12;
    p.grid->displaySequenceData();
    p.cuelist().setCurrentStep(2);
    // Both fade up values are set and the grid is filled again, because Enter writes the row's
    // other cells back into the step as they are shown. Without the refill the row would still
    // show the old fade up.
    p.cuelist().setFadeUpTime(2, 1.5f);
    p.cuelist().setStoredFadeUpTime(2, 1.5f);
    p.grid->displaySequenceData();
    QTableWidget *grid = p.msfgSequenceDetail;

    // Row numbers equal step numbers here; column 4 is the delay up and column 5 the delay down.
    // setCurrentCell only picks the cell, and the click handler called next opens the keypad for
    // it.
    grid->setCurrentCell(2, 4);
    p.grid->msfgSequenceDetail_Click();
    frmKeyPad &keypad = frmKeyPad::instance();
    ASSERT_TRUE(keypad.isVisible());
    type(keypad, QStringLiteral("2.25"));
    keypad.cmdEnter->click();

    EXPECT_EQ(grid->item(2, 4)->text(), QStringLiteral("2.25"));
    EXPECT_EQ(p.cuelist().delayUpTime(2), 2.25f);
    EXPECT_EQ(p.cuelist().storedFadeUpTime(2), 1.5f) << "the rest of the row goes back as it was shown";
    EXPECT_FALSE(keypad.isVisible());

    // A cell of another step is only text until the grid is filled again.
    grid->setCurrentCell(3, 5);
    p.grid->msfgSequenceDetail_Click();
    type(keypad, QStringLiteral("4"));
    keypad.cmdEnter->click();
    EXPECT_EQ(grid->item(3, 5)->text(), QStringLiteral("4"));
    // Step 2 is still the current one, so the 4 typed into row 3 does not reach the cuelist, and
    // the refill shows the unchanged 0 as "00.0".
    EXPECT_EQ(p.cuelist().delayDownTime(3), 0.0f);
    p.grid->displaySequenceData();
    EXPECT_EQ(grid->item(3, 5)->text(), QStringLiteral("00.0"));
}

TEST_F(frmKeyPadTest, ACrossfadeTimeGoesToItsGroup)
{
    frmKeyPad &keypad = open(QStringLiteral("crossFade"), 3);
    type(keypad, QStringLiteral("2.5"));
    keypad.cmdEnter->click();
    EXPECT_EQ(frmPageSubmasters::instance().crossFadeTime(3), 2.5f);
    // The text is padded to two digits on each side of the point, so 2.5 reads "02.50".
    EXPECT_EQ(frmPageSubmasters::instance().crossFadeTimeText(3), QStringLiteral("02.50"));
    EXPECT_EQ(frmPageSubmasters::instance().crossFadeTime(2), 0.0f);
    EXPECT_FALSE(keypad.isVisible());
}

TEST_F(frmKeyPadTest, TheCloseBoxDropsTheTypedValue)
{
    frmKeyPad &keypad = open(QStringLiteral("txtfadeTime"), 0);
    const QString before = box(0);
    type(keypad, QStringLiteral("9"));
    keypad.close();
    // close() has to empty the box just as Enter does, because the next openFor works on this same
    // window.
    EXPECT_EQ(keypad.txtValue->text(), QString());
    EXPECT_EQ(box(0), before);
}

} // namespace
} // namespace quill::test
