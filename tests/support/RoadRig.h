#pragma once

#include <QPoint>
#include <QString>
#include <initializer_list>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QWidget;

namespace quill {
class ButtonPlus;
}

namespace quill::test {

class FakeArtNetOutput;
class FakeDmxPort;
class ScriptedDialogService;

// The rig a road test sets its desk up with, as an operator would: fixtures of the
// desk's shipped profiles patched (through the profile editor's library and the patch
// dialog, or through the patch operation that dialog calls), fixtures selected on the
// layout with the mouse, the USB-DMX interface of universe 1 and Art-Net to this machine,
// output ticks, and what the outputs received. The desk's windows must be open (the
// start-up road's arrangement) before the patching and the selection.
class RoadRig {
public:
    RoadRig(FakeDmxPort &port, ScriptedDialogService &dialogs);
    ~RoadRig();
    RoadRig(const RoadRig &) = delete;
    RoadRig &operator=(const RoadRig &) = delete;

    // ---- the operator's hand ----
    // A press and release of the button at a point of a control; the control's window
    // becomes the active one first, as the desktop's window manager makes it.
    static void clickAt(QWidget *control, QPoint at, Qt::MouseButton button = Qt::LeftButton);
    static void click(QWidget *control, Qt::MouseButton button = Qt::LeftButton);
    // Chooses action in a menu that is open on the screen: the click lands on its place.
    static void chooseInOpenMenu(QMenu *menu, QAction *action);
    // Opens the drop-down list of a list button with a click on it and chooses the entry
    // of that text in it (the list closes unchosen when it has none).
    static void chooseFromList(ButtonPlus *button, const QString &text);

    // ---- the shipped files ----
    // A file the program folder ships with (under resources/), in the source tree, from its
    // path in the program folder ("Quillmora Help/help.htm").
    static QString shippedFile(const QString &relative);
    // Copies a shipped file into the program folder, to its own place there.
    static void installShippedFile(const QString &relative);
    // A profile file the desk ships (resources/Fixtures/Quillmora), in the source tree.
    static QString shippedProfile(const QString &file);
    // Copies shipped profile files into the program folder, where the library finds them.
    static void installShipped(std::initializer_list<const char *> files);
    // count fixtures of the shipped profile named profile from channel start, as the
    // operator patches them: the library's Quillmora maker, the profile, "Load", the start
    // and count typed into the patch dialog, no automatic groups, OK. Without scripted,
    // the boxes of the patch are left to whoever answers the installed dialog service.
    void patchThroughLibrary(const QString &profile, int start, int count, bool scripted = true);
    // A matrix of width x height fixtures of the shipped profile from channel start, the
    // same road with "MATRIX" ticked, the size and the matrix name typed into the dialog;
    // the addressing window the patch opens next is closed unchanged.
    void patchMatrixThroughLibrary(
        const QString &profile, int start, int width, int height, const QString &name);
    // The same through the patch operation the dialog calls, with the profile file as the
    // library loads it (its name, channels and ranges of motion), onto "View 1".
    void patchShipped(const QString &file, int start, int count);
    // Fixture first by a click on its icon, the others added with Ctrl held.
    static void selectOnLayout(std::initializer_list<int> fixtures);

    // ---- the outputs ----
    // The fake port's first interface opened as the USB-DMX interface of universe 1.
    void connectUsb();
    // Art-Net switched on to 127.0.0.1, received by a recording fake.
    void connectArtNet();
    // Both, as connectUsb and connectArtNet.
    void connectOutputs();
    // Output ticks, as the output timer runs them, then the event loop's turn.
    static void runOutput(int ticks);
    // One output tick; the levels of channels 1..n, or of the channels given, of the
    // interface's last frame.
    std::vector<int> tickAndRead(int n);
    std::vector<int> tickAndRead(std::initializer_list<int> channels);
    // The levels of the channels (1-based) in the interface's last frame, and in the last
    // Art-Net packet of universe 1; empty before the first.
    std::vector<int> usbLevels(std::initializer_list<int> channels) const;
    std::vector<int> usbLevels(int n) const; // channels 1..n
    std::vector<int> artNetLevels(std::initializer_list<int> channels) const;
    FakeArtNetOutput *artNet() const { return artNet_; }

private:
    std::vector<int> usbLevels(const std::vector<int> &channels) const;
    // The library's Quillmora maker, the profile, "Load": the patch dialog comes up.
    static void openPatchDialog(const QString &profile);
    static void typeInto(QLineEdit *box, const QString &text);

    FakeDmxPort *port_;
    ScriptedDialogService &dialogs_;
    FakeArtNetOutput *artNet_ = nullptr;
    bool usbConnected_ = false;
};

} // namespace quill::test
