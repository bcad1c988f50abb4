#pragma once

#include "platform/model/DialogService.h"

#include <QPoint>
#include <QWidget>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quill {

// "Command Builder": edits the command of the current step of the desk's current playback
// as its four comma-separated fields (type, parameter one, parameter two, notes). One
// window; it reads the step's command each time it opens and writes it back on Save.
class frmCommandViewer : public QWidget {
    Q_OBJECT
public:
    static frmCommandViewer &instance();
    frmCommandViewer();

    // The sequence grid's "Command" column opens the editor here: placed at the mouse
    // (screen pixels), loaded with the current step's command, shown and kept on top.
    static frmCommandViewer &openAt(QPoint screenPos);

    // The list's entries in order; "None" (entry 9) stands for a step without a command.
    static constexpr int kNoneEntry = 9;
    static constexpr int kEntryCount = 18;
    // The command type an entry stores; -1 for "None".
    static int typeOfEntry(int entry);
    // The entry of a command type, -1 for a type without one (below 0 or above 16).
    static int entryOfType(int type);

    // Labels and file dialog for the selected entry; no selection changes nothing.
    void setupForm();
    // Fills the list and shows the current step's command.
    void Form_Load();
    void cmboCommandType_Click();
    void cmdOpenFile_Click();
    // Stores the command into the current step and closes the window.
    void cmdSave_Click();
    // The playback's grid shows the stored command.
    void Form_Unload();

    QComboBox *cmboCommandType = nullptr;
    QLabel *lblParam1 = nullptr;
    QLineEdit *txtParamOne = nullptr;
    QPushButton *cmdOpenFile = nullptr;
    QLabel *lblParam2 = nullptr;
    QLineEdit *txtParam2 = nullptr;
    QPlainTextEdit *txtNotes = nullptr;
    QPushButton *cmdSave = nullptr;
    // The file dialog for parameter one: its filter, preset file name and start folder
    // stay from one use to the next while the window is open.
    FileDialogRequest cdSearchFile;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The type field as it was read when the stored type has no entry of its own; Save
    // with no entry chosen keeps it.
    QString unlistedType_;
};

} // namespace quill
