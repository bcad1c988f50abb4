#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quill {

// What the naming dialog's OK does; the opener sets it before showing the dialog:
//   the fixture's current name (its start channel's label)  renames that fixture
//   Dialog::kSequenceRenameMode                              renames Dialog::originalName
//   empty                                                    labels the current playback
// The fixture rename empties it; otherwise it keeps its last value.
extern QString dialogMode;
// The master shortcuts' shared edit index; the fixture rename's opener stores the fixture's
// start channel in it.
extern int32_t editedShortcutIndex;

// The naming dialog: one entry, its OK chosen by dialogMode. Not modal: the desk goes on
// while it is open. One instance, loaded on first use and unloaded when it closes, so each
// opening starts from the design texts.
//
// Names are the desk's keys: a fixture is found by its label, so a fixture name is never
// empty and never one another fixture or channel carries; a sequence keeps its folder,
// takes a name that is a safe file name, and its preset-event companion (.UQF) moves with
// it; no rename ever replaces another file.
class Dialog : public QWidget {
    Q_OBJECT
public:
    static inline const QString kSequenceRenameMode = QStringLiteral("iamgoingtorenameasequenceonplayback");

    static Dialog &instance();
    Dialog();
    ~Dialog() override;

    // For the sequence rename: the sequence file below the Sequences folder, extension
    // included, e.g. "Show\Page 1\Chase.QSQ".
    QString originalName;

    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

    void OKButton_Click();
    void CancelButton_Click();

private:
    void renameFixture();
    void renameSequence();
    void labelPlayback();
    // Hidden at once, deleted once control is back in the event loop.
    void unload();
};

} // namespace quill
