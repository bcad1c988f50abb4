#pragma once

#include <QObject>

class QPushButton;

namespace quill {

class ButtonPlus;
class Main;

// The programming panel's recording: the record and save buttons, the static snapshot and
// the scene commands of the Edit menu. The record buttons are among the controls the
// panel keeps for the playbacks; this controller, parented to the panel, makes the two
// save buttons of its own, wires all of them and holds their handlers.
class PanelRecorder : public QObject {
public:
    explicit PanelRecorder(Main &panel);

    QPushButton *cmdSaveMulti = nullptr; // "Save Multi"
    ButtonPlus *cmdBPM = nullptr; // "Static Snapshot"

    // "Record Over current scene".
    void bt_store_Click();
    // "Record scene and add new scene".
    void cmdRecordAndAddScene_Click();
    // "Save Sequence As Button": the save-sequence command.
    void cmdSaveChanges_Click();
    void cmdSaveMulti_Click();
    // The Static Snapshot: a new playback takes every owned channel and every preset event,
    // then the look is saved as a button.
    void cmdBPM_MouseDown();
    void cmdBPM_MouseUp();
    void takeStaticSnapshot();
    // "Save Sequence": records a first scene into an empty current playback and opens the
    // save dialog for it.
    void SaveSeq_Click();

    // ---- scene editing (the Edit menu) ----
    void copyscene_Click();
    void pastescene_Click();
    void insertscene_Click();
    void clkInsertBlackoutScene_Click();
    void removescene_Click();

private:
    Main &panel_;
};

} // namespace quill
