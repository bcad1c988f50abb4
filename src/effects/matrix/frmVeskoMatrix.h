#pragma once

#include "effects/matrix/model/ClsMatrix.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;

namespace quill {

class ButtonPlus;

// The pixel-matrix window ("Vesko Matrix "): one pixel matrix of the patch (fixtures that
// share a matrix name as their layer, each on a column and row) chosen from its list, its
// size in cells and its grid. The control palette's Matrix tab opens it on the matrix the
// fixture layout shows, and the window reads the current playback's steps back into frames,
// one frame per step. The editor's panes (text, image, GIF, colour, audio), painting on the
// grid and the live mirror of the output are not built yet; the window says so in one line.
class frmVeskoMatrix : public QWidget {
    Q_OBJECT
public:
    static frmVeskoMatrix &instance();
    // The window when it has been created, else none; none is created.
    static frmVeskoMatrix *loaded();
    frmVeskoMatrix();

    // The grid's design size, twips.
    static constexpr int kGridWidthTwips = 5565;
    static constexpr int kGridHeightTwips = 5025;
    static constexpr double kCellGap = 2;

    ButtonPlus *cmboMatrixList = nullptr; // "Select Matrix Here" until a matrix is chosen
    QLineEdit *txtX = nullptr;
    QLineEdit *txtY = nullptr;
    QLabel *lblXCaption = nullptr;
    QWidget *PicMatrix = nullptr;
    QLabel *lblStep = nullptr;
    QLabel *lblNotBuilt = nullptr;

    // The chosen matrix; empty until one is.
    QString myMatrixName;
    // The frames read back from the playback; both hold the same store after a read.
    std::shared_ptr<ClsMatrix> pictureFrames;
    std::shared_ptr<ClsMatrix> textFrames;
    // The size the editor works in (10 x 10 until a matrix is chosen).
    ClsMatrix editorMatrix;
    int32_t gridWidth = 0;
    int32_t gridHeight = 0;
    double matrixCellWidth = 20;
    double matrixCellHeight = 20;

    // Refills the list, chooses the matrix named theMatrixLayer, else the first one listed,
    // and reads the current playback back into frames (also when none was chosen).
    void pickFirstMatrix(const QString &theMatrixLayer);
    void fillMatrixList();
    void selectMatrix(const QString &name);
    // The matrix's size from the size boxes; the grid is cleared.
    void resizeMatrix();
    // Steps of the current playback to frames: cell (row - 1) x width + column - 1 of frame
    // i - 1 takes the colour of the red, green and blue levels of step i of its fixture.
    void transferFromPlayback();
    void cmboMatrixList_ItemPicked(int index, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintGrid();
};

} // namespace quill
