#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

class QKeyEvent;
class QLineEdit;
class QPoint;
class QPushButton;

namespace quill {

// The on-screen keypad "Enter Time": a time typed with the mouse or the keyboard's numeric
// keypad goes, rounded to two decimals, to the target its opener named. One instance, a
// small topmost tool window; the opener sets the target fields and places it.
class frmKeyPad : public QWidget {
    Q_OBJECT
public:
    static frmKeyPad &instance();
    frmKeyPad();

    // The target: "txtfadeTime", "theGrid", "crossFade" or "scroll" (writes nothing).
    QString textBoxName;
    // The panel's fade-time box, the grid column or the group number; 0 for "scroll".
    int32_t theTxtIndex = 0;

    QLineEdit *txtValue = nullptr;
    // 0..8 the digits 1..9, 9 the digit 0, 10 the point.
    std::array<QPushButton *, 11> cmdButton {};
    QPushButton *cmdBackSpace = nullptr; // "Back"
    QPushButton *cmdClear = nullptr;
    QPushButton *cmdEnter = nullptr;

    // Sets the target, puts the top-left corner of the keypad's frame (its title bar's, under a
    // window manager) at a screen point and shows it.
    void openFor(const QString &target, int32_t index, const QPoint &topLeft);

    void cmdButton_Click(int32_t index);
    void cmdBackSpace_Click();
    void cmdClear_Click();
    // Takes the value: written to the target and the keypad closes; a text that is no
    // number is refused with a message and the keypad stays open with it.
    void cmdEnter_Click();
    // A text whose value is above 1000 falls back to "0".
    void txtValue_Change();
    // Every key comes here before the keypad's controls see it, as a virtual key code:
    // numeric keypad 0-9 (96..105) and its point (110), Enter (13), Backspace (8), Delete (46).
    void Form_KeyDown(int vbKeyCode);

    // The virtual key code of a Qt key event; 0 for keys the keypad has no code for.
    static int vbKeyCodeOf(const QKeyEvent &event);
    // The typed text as a number rounded to two decimals, halves to the even neighbour;
    // nothing when the text is not a number.
    static std::optional<double> roundedValue(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void appendText(const QString &text);
    // "Enter" succeeded: the box empties and the keypad goes.
    void unload();
};

} // namespace quill
