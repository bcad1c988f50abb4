#pragma once

#include "effects/audio/model/SoundToMatrixSetup.h"

#include <QWidget>
#include <cstdint>

class QLabel;
class QPushButton;

namespace quill {

class ButtonPlus;
class frmVeskoMatrix;

// The matrix editor's Audio pane ("Sound To Matrix"): the sound-to-matrix effect picked
// from its list, its front and background colours, and "Preview Audio Matrix", which
// writes the step that starts the effect into the current playback and plays it. The
// sound input fills the editor's pane with it; the step writing is SoundToMatrixSetup's.
class SoundToMatrixPane : public QWidget {
    Q_OBJECT
public:
    SoundToMatrixPane(frmVeskoMatrix &editor, QWidget &pane);

    // The pane of the editor, when the sound input filled it.
    static SoundToMatrixPane *of(const frmVeskoMatrix &editor);
    // What the editor's hook is handed: the pane filled, and its preview.
    static void fill(frmVeskoMatrix &editor, QWidget &pane);
    static void preview(frmVeskoMatrix &editor);

    QLabel *lblSoundtoMatrix = nullptr;
    ButtonPlus *cmdPickSoundToMatrix = nullptr;
    QPushButton *cmdPreviewSoundToMatrix = nullptr;
    QPushButton *pctFrontColor = nullptr;
    QPushButton *pctBackColor = nullptr;
    QLabel *lblFrontColor = nullptr;
    QLabel *lblBackColor = nullptr;
    QLabel *lblHint = nullptr;

    const SoundToMatrixSetup &setup() const { return setup_; }

    // The eight effects, in the order of their mode numbers.
    void fillSoundEffectList();
    void cmdPickSoundToMatrix_ItemPicked(int index);
    // A swatch clicked: the colour dialog; a colour chosen stops the running effect,
    // rewrites the step and plays it. A cancelled dialog changes nothing.
    void pctFrontColor_Click();
    void pctBackColor_Click();
    // The step written and the playback played; before an effect is picked nothing is
    // written, and the pane says so.
    void cmdPreviewSoundToMatrix_Click();

private:
    void chooseColour(bool front);
    void showSwatches();

    frmVeskoMatrix &editor_;
    SoundToMatrixSetup setup_;
};

} // namespace quill
