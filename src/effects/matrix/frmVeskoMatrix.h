#pragma once

#include "effects/matrix/MatrixColourPane.h"
#include "effects/matrix/MatrixPictureOptions.h"
#include "effects/matrix/MatrixTextPane.h"
#include "effects/matrix/model/ClsMatrix.h"
#include "effects/matrix/model/MatrixMirrorRunner.h"
#include "effects/matrix/model/MatrixRaster.h"
#include "effects/matrix/model/PictureFrames.h"
#include "effects/matrix/model/TextFrames.h"
#include "effects/matrix/model/modGradient.h"
#include "engine/model/OutputClock.h"

#include <QFont>
#include <QImage>
#include <QLine>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;

namespace quill {

class ButtonPlus;
class Slider;

namespace matrix {
class PointerStrip;
}

// The pixel-matrix editor ("Vesko Matrix "): one pixel matrix of the patch chosen from its
// list, its grid of cells painted by the live mirror of the output while the window is
// visible, painting with the mouse, and five panes that make frames (scrolling text,
// library pictures, animated GIFs, colour gradients and the sound-to-matrix effects, whose
// pane the sound input fills). The preview runs the generator of the lit pane and writes
// its frames as chaser steps of the current playback; the transport buttons and the chase
// speed act on that playback. The generators themselves are the foundation's
// (effects/matrix/model); this window holds their options and shows their results.
class frmVeskoMatrix : public QWidget {
    Q_OBJECT
public:
    static frmVeskoMatrix &instance();
    // The window when it has been created, else none; none is created.
    static frmVeskoMatrix *loaded();
    // After a mode switch. In Playback Mode a shown editor standing over the button desk's
    // "New Button Area", or the places nearest to it, steps left of them: the buttons
    // "Create Button" saves land there. Back
    // in Programming Mode, one standing over the palette or the panel takes its first place
    // again.
    static void stepAsideOfTheMode(bool playbackMode);
    frmVeskoMatrix();
    ~frmVeskoMatrix() override;

    // Design sizes, twips.
    static constexpr int kGridWidthTwips = 5565;
    static constexpr int kGridHeightTwips = 5025;
    static constexpr double kCellGap = 2;
    // The grid column folded no narrower than this, and the grid no lower, pixels.
    static constexpr int kNarrowestColumn = 160;
    static constexpr int kLowestGrid = 96;
    // How far the picture options' controls reach down below the Color pane, pixels.
    static constexpr int kOptionsInUseHeight = 204;
    // A pane button lit, and unlit.
    static constexpr int32_t kLit = 255;
    static constexpr int32_t kUnlit = 8421504;
    // A generator or direction button chosen, and the others.
    static constexpr int32_t kChosen = 255;
    static constexpr int32_t kGeneratorIdle = 16512;
    static constexpr int32_t kDirectionIdle = 16576;

    enum class Pane { Text, Image, Gif, Color, Audio };
    using ColourGenerator = MatrixColourPane::ColourGenerator;

    // ---- the matrix, the grid and the transport ----
    ButtonPlus *cmboMatrixList = nullptr; // "Select Matrix Here" until a matrix is chosen
    QLineEdit *txtX = nullptr;
    QLineEdit *txtY = nullptr;
    QScrollBar *UpDownX = nullptr;
    QScrollBar *UpDownY = nullptr;
    QLabel *lblXCaption = nullptr;
    QWidget *PicMatrix = nullptr;
    QLabel *lblStep = nullptr;
    std::array<ButtonPlus *, 5> paneButtons {}; // cmdText, cmdImage, cmdGif, cmdColor, cmdAudio
    ButtonPlus *cmdText = nullptr;
    ButtonPlus *cmdImage = nullptr;
    ButtonPlus *cmdGif = nullptr;
    ButtonPlus *cmdColor = nullptr;
    ButtonPlus *cmdAudio = nullptr;
    // The panes: each holds its own controls and choices.
    MatrixTextPane *frmTextMatrix = nullptr;
    QWidget *frmImage = nullptr;
    QWidget *frmGif = nullptr;
    MatrixColourPane *frmImage1Matrix = nullptr;
    QWidget *frmSoundToMatrix = nullptr;
    MatrixPictureOptions *frmRotateandScroll = nullptr;
    QPushButton *cmdPreview = nullptr;
    QPushButton *cmdEditMatrix = nullptr;
    QPushButton *cmdCreatePreset = nullptr;
    QPushButton *cmdBack = nullptr;
    QPushButton *cmdFwd = nullptr;
    QPushButton *cmdPlay = nullptr;
    QPushButton *cmdStop = nullptr;
    QPushButton *cmdRecordAndAddScene = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdCreateNew = nullptr;
    Slider *HSsldVelocity = nullptr;
    QLabel *lblChaseSpeed = nullptr; // "Chase Speed"
    QLabel *lblChaseFadeTIme = nullptr;
    QLabel *lblStatus = nullptr; // what a library load left out, said in one line

    // ---- the picture libraries ----
    QListWidget *ListView1 = nullptr;
    QListWidget *gifListView = nullptr;
    QMenu *clkImageMenu = nullptr; // "Delete File"
    QMenu *clkGifMenu = nullptr; // "Delete Gif"

    // ---- state ----
    // The chosen matrix; empty until one is.
    QString myMatrixName;
    // The frames the panes make; after a read-back both hold the same store.
    std::shared_ptr<ClsMatrix> pictureFrames;
    std::shared_ptr<ClsMatrix> textFrames;
    FramePtr editFrame;
    // The size the editor works in (10 x 10 until a matrix is chosen).
    ClsMatrix editorMatrix;
    int32_t gridWidth = 0;
    int32_t gridHeight = 0;
    double matrixCellWidth = 20;
    double matrixCellHeight = 20;
    // The cell colour of a left-button paint: the Color pane's sliders set it.
    int32_t matrixPaintColor = 16777215;
    // The source picture of the picture animation (a library picture or the gradient).
    matrix::Raster PicFrom;
    // The loaded GIF's frame pictures.
    QList<QImage> AnimatedGIF;

    Pane pane() const { return pane_; }
    // Forwards to the panes' choices, for the preview and the sound input.
    ColourGenerator colourGenerator() const { return frmImage1Matrix->colourGenerator(); }
    const QFont &drawingFont() const { return frmTextMatrix->drawingFont(); }

    // The sound input fills the Audio pane and answers its preview: the pane is handed to
    // the filler once, and the preview runs before the frames are written.
    using AudioPaneFiller = std::function<void(frmVeskoMatrix &, QWidget &pane)>;
    using AudioPreview = std::function<void(frmVeskoMatrix &)>;
    static void setAudioPane(AudioPaneFiller filler, AudioPreview preview);

    // Refills the list, chooses the matrix named theMatrixLayer, else the first one listed,
    // and reads the current playback back into frames (also when none was chosen).
    void pickFirstMatrix(const QString &theMatrixLayer);
    void fillMatrixList();
    void selectMatrix(const QString &name);
    // The matrix's size from the size boxes; a size of 0 or of more than 32,767 cells is
    // refused with "error Resizing Matrix:" and changes nothing.
    void resizeMatrix();
    void resizeGrid();
    // Lays the window out for a room of that inside size, or as designed without one: the
    // panes whole at the right, the grid column beside them as wide and as high as the
    // room leaves it, folded into more rows where it is narrow. Never smaller than the
    // panes and the folded column at their least.
    void fitTo(QSize room);
    // Steps of the current playback to frames, one frame per step.
    void transferFromPlayback();
    // The frames of the chosen store to steps of the current playback: preview shows the
    // step of lblStep, else the frames become the whole sequence and play from step 1. An
    // empty store leaves the playback as it was.
    void writeFramesToPlayback(bool preview);
    // Whether the chosen matrix has pixels that a dimmer or a shutter keeps dark whatever
    // colour the frames write: told on the desk's status line under kGatedTopic.
    void tellGatedPixels();
    static inline const QString kGatedTopic = QStringLiteral("Matrix");
    void cmboMatrixList_ItemPicked(int index, const QString &text);
    void showPane(Pane pane);
    void cmdPreview_Click();
    void cmdEditMatrix_Click();
    // The live mirror's last tick (the desk's matrix mirror runs it on the output clock)
    // onto the grid and the step label.
    void showMirror();
    const matrix::MatrixMirror &mirror() const;

    // The generators of the panes, as the preview runs them.
    void buildTextFrames();
    void buildPictureFrames();
    void buildGifFrames();
    // The libraries from their folders.
    void loadMatrixImages();
    void loadMatrixGifs();
    bool loadGifFrames(const QString &path);
    // A file dropped on a library list: copied in under its own name.
    void dropIntoLibrary(QListWidget *list, const QString &file);
    void deleteFromLibrary(QListWidget *list);
    // Painting: a cell under the point takes the paint colour (left) or black (right).
    void paintAt(const QPointF &at, Qt::MouseButton button, bool release);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTopAndGrid();
    void buildTransport();
    void buildLibraryPanes();
    void placePictureOptions();
    void mainInit();
    void paintGrid();
    // The grid as last painted: a paint draws only the cells whose colour changed since and
    // copies the rest (a large matrix has thousands of cells).
    struct GridPicture {
        QImage image;
        int32_t columns = 0;
        int32_t rows = 0;
        double cellWidth = 0;
        double cellHeight = 0;
        std::vector<int32_t> shown; // per cell, packed colour; -1 until painted
        std::vector<int32_t> wanted;
    };
    GridPicture gridPicture_;
    int32_t stepShown() const;
    void chaseSpeedScroll();
    void recordAndAddScene();
    void clearAll();
    void createPreset();
    void refreshLibraryList(QListWidget *list, const QString &folder, bool limitSize);
    QString libraryFolder(const QListWidget *list) const;
    void pickLibraryPicture(QListWidgetItem *item);
    void pickGif(QListWidgetItem *item);
    std::shared_ptr<ClsMatrix> storeToWrite() const;

    Pane pane_ = Pane::Image;
    bool gifLoaded_ = false;
    bool placedOnDesk_ = false; // given its first place beside the desk's windows
    int paneLeft_ = 0; // where the panes stand, pixels (fitTo)
    int colourOptionsGap_ = 6; // between the Color pane and the picture options below it
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The chosen matrix, here and for the mirror.
    void chooseMatrix(const QString &name);
    matrix::MatrixMirrorRunner &mirror_;
    // Shows each tick's mirror, after the mirror ran.
    ClockChore<frmVeskoMatrix> mirrorChore_;
};

} // namespace quill
