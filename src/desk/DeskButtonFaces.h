#pragma once

#include "desk/model/ButtonFace.h"

#include <QString>
#include <cstdint>

class QMenu;

namespace quill {

class frmSequenceShortcuts;

// The faces of the desk's buttons: what each prints over its state picture and the wing
// key it lights, the button's own input events around the click (mouse-down, double click,
// arrow keys) and the scene list a playing button opens.
class DeskButtonFaces {
public:
    explicit DeskButtonFaces(frmSequenceShortcuts &desk);

    // Prints over the button's state picture its name (in two halves when too wide),
    // "FADING OUT" with fading, its key, MIDI note or wing key, and the clock mark of an
    // active daily timer; with the wing on and the desk shown, the wing key bound to the
    // button lights while it plays. Callers pass an empty
    // text.
    void drawButtonFace(int32_t index, bool fading, const QString &text);
    // The click of a desk button (mouse button, modifiers, point in the button, twips).
    void cmdSequence_MouseDown(int32_t index, int32_t button, int32_t shift, double x, double y);
    // Every pressed button's playback refreshes its channels (taking over what its
    // priority allows), the wing lights the group keys of the page's running buttons, the
    // tabs and the page's faces follow; the pressed buttons are linked again with the
    // playbacks that hold their files.
    void refreshCurrentlyPlaying();
    // The button's daily timer is active: "Active" of [<page>,<name>] in the show's
    // buttonTimers.ini is "True".
    bool isButtonTimerActive(const QString &name, const QString &page) const;
    // What the face of a button prints, from its state, bindings and timer.
    buttonFace::Inputs faceInputs(int32_t index, bool fading) const;
    // The highlighted button (the next cue) of a button group of the page; 0 none.
    int32_t returnButtonIndexForGroup(int32_t theGroup) const;
    // "bump" of the button in the current page's settings.
    bool isBumpButton(const QString &name) const;
    // The double click of a bump button presses it again; arrow keys on a playing button
    // step its playback (37 back, 38 GO, 39 forward).
    void cmdSequence_DblClick(int32_t index);
    void cmdSequence_KeyDown(int32_t index, int32_t keyCode, int32_t shift);
    void stepPlaybackFromKey(int32_t keyCode, int32_t playback);
    // The scene list of a playing button: its playback's steps by name ("Scene n" when
    // unnamed), the current step checked, "GO/PAUSE" last. Made on first use.
    QMenu *cmdSceneList = nullptr;
    void fillSceneList(int32_t playback);
    void showSceneList(int32_t index); // below the button, opened
    void hideSceneList();
    // A scene fades the desk's current playback to that step and holds it there;
    // "GO/PAUSE" runs it as a chase and toggles its pause.
    void cmdSceneList_ItemClick(int32_t position, const QString &caption);

private:
    frmSequenceShortcuts &desk_;
};

} // namespace quill
