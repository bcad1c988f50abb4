#pragma once

#include <QString>
#include <QWidget>

namespace quill {

// The dialog that binds a key or a MIDI message to a desk button, a page or a bump.
class frmAssignKeyboardShortcut : public QWidget {
    Q_OBJECT
public:
    static frmAssignKeyboardShortcut &instance();
    // The dialog when it has been made, else null; the MIDI engine asks without making it.
    static frmAssignKeyboardShortcut *loaded();
    frmAssignKeyboardShortcut();

    // Every MIDI message while the dialog is visible, before the receivers run; the dialog
    // may rewrite the channel the later receivers see.
    void recieveMidi(QString &note, QString &channel, QString &velocity);
};

} // namespace quill
