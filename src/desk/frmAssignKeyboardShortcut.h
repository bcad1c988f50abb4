#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quill {

// The small modeless dialog that binds a desk button, a page or a group command to a key
// of the computer keyboard ("keyboard" mode) or to a MIDI note or controller ("midi"
// mode). The desk's button and page menus open it afresh for what was clicked. In keyboard
// mode the key pressed is shown and Save stores it in the show's keyboardShortcuts.ini; in
// MIDI mode the next message is shown (learned through recieveMidi) and Save hands it to
// the desk's midiAssign. Nothing is stored or removed before Save or Delete.
class frmAssignKeyboardShortcut : public QWidget {
    Q_OBJECT
public:
    static frmAssignKeyboardShortcut &instance();
    // The dialog when it has been made, else null; the MIDI engine asks without making it.
    static frmAssignKeyboardShortcut *loaded();
    frmAssignKeyboardShortcut();
    ~frmAssignKeyboardShortcut() override;

    // What the dialog binds: the button (or group command; empty for the page), the page,
    // its binding now (a key name or note,channel), "keyboard" or "midi", and the stored
    // trigger mode ("1" latch, "0" bump, empty). Shows them as the dialog loads.
    void setParamaters(const QString &theShortcutName, const QString &theCurrentPage,
        const QString &theCurrentShortcut, const QString &theMyMode, const QString &latch);

    // Every MIDI message while the dialog is visible, before the receivers run; the dialog
    // rewrites the channel as bindings store it, so the later receivers see it that way.
    void recieveMidi(QString &note, QString &channel, QString &velocity);

    // A key pressed in keyboard mode (virtual-key code and shift bits): shown as its key
    // name, after the operator agreed to take it from another button of the page.
    void Form_KeyDown(int16_t keyCode, int16_t shift);

    void chkBumpLatch_Click(int index);
    void cmdSaveShortcut_Click();
    void cmdDeleteShortcut_Click();

    // The "Latch" box: the trigger mode a save stores.
    bool latchChecked() const;

    QString myShortcutName;
    QString myCurrentPage;
    QString myCurrentShortcut;
    QString myMode;
    QString myLatch;
    bool shiftDown = false;

    QLabel *lblInstructions = nullptr;
    QLabel *lblNameLable = nullptr;
    QLabel *lblSequenceName = nullptr;
    QLabel *lblKey = nullptr;
    QLabel *lblNoteLabel = nullptr;
    QLabel *lblNote = nullptr;
    QLabel *lblChannelLbl = nullptr;
    QLabel *lblChannel = nullptr;
    std::array<QCheckBox *, 2> chkBumpLatch {}; // 0 "Latch", 1 "Bump"
    QPushButton *cmdSaveShortcut = nullptr;
    QPushButton *cmdDeleteShortcut = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void unload();
    bool wingMode() const;
    QString wingLabel(const QString &noteChannel) const;
};

} // namespace quill
