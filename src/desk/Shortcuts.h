#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class QPushButton;
class QScrollArea;

namespace quill {

// "MASTER Shortcuts": one button for each of the 511 master shortcuts of the show, built
// from shortcutSequencePath (button k is entry k + 1; its tool tip holds the sequence
// reference). Pressing a button loads its sequence into the playback the sequence file
// names as its home and starts it there. DMX-input events press them by their sequence;
// the playback refresh marks the ones whose sequence plays. The window reads the table,
// never writes it; it is rebuilt from the table at every load.
class Shortcuts : public QWidget {
    Q_OBJECT
public:
    static Shortcuts &instance();
    static bool isLoaded();
    // The window closed and built again from the table (after an assignment changed).
    static void reload();

    // Index 0 is the template (caption "Shortcut", never shown); 1..511 the buttons.
    std::vector<QPushButton *> ShortcutCommand;
    // quillmora.ini [Shortcuts] "ShowNumbers": captions of assigned buttons end in "-"
    // and their number.
    bool showNumbers = false;
    // The buttons scroll inside it.
    QScrollArea *shortcutArea = nullptr;

    // With the left button (1) the button is pressed: its sequence plays on its home
    // playback, which becomes the current playback. A sequence file that has gone is told
    // and its assignment removed.
    // A running schedule stops first; the operator's press is recorded while the scheduler
    // records (x kPressedByCode marks a press made by code, which is not).
    void ShortcutCommand_MouseDown(int32_t index, int32_t button, int32_t shift, double x, double y);
    static constexpr double kPressedByCode = 22222222;
    // Buttons whose reference runs on a playback turn blue when theSequence is running;
    // every other assigned button is orange.
    void checkActivePlaybacks(const QString &theSequence);
    // The reference of a full path below the program's Sequences folder; empty for a path
    // elsewhere.
    static QString extractFolderAndSequence(const QString &fullPath);
    // A DMX-input "Sequence Shortcut" event: the button whose reference is the file name
    // (trimmed) is pressed as the event always pressed it; false when none has it.
    bool pressBySequence(const QString &fileName);
    // An assignment removed: the button shows unassigned, in the system's button colour.
    void clearButton(int32_t index);

private:
    Shortcuts();
    void Form_Load();
    void setAssignedColour(QPushButton *button, bool playing);
};

} // namespace quill
