#pragma once

#include "effects/matrix/model/MatrixAddressing.h"

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

class QLabel;
class QRadioButton;

namespace quill {

class ButtonPlus;

// The matrix addressing window ("Matrix Addressing"): the cells of one pixel matrix as
// boxes (the fixture's place in the matrix and its start channel), renumbered in one of the
// eight standard orders from the two direction menus and the Horizontal / Vertical choice,
// or two pixels exchanged by dragging one onto the other. The cells it writes, and the
// members' icons on the fixture layout's 270-twip grid, are the patch's; the show saves
// them.
class frmMatrixAddressing : public QWidget {
    Q_OBJECT
public:
    static frmMatrixAddressing &instance();
    frmMatrixAddressing();

    static constexpr int kWidthTwips = 13755;
    static constexpr int kHeightTwips = 9570;
    static constexpr int kPictureLeftTwips = 2430;
    static constexpr int kPictureTopTwips = 45;
    static constexpr double kCellGap = 2;
    static constexpr int32_t kBoxColour = 128; // dark red

    QLabel *lblMatrixName = nullptr;
    QLabel *Label1 = nullptr; // "Horizontal Direction"
    ButtonPlus *cmdLeftRight = nullptr;
    QLabel *Label2 = nullptr; // "Vertical Direction"
    ButtonPlus *cmdTopToBottom = nullptr;
    std::array<QRadioButton *, 2> optHorizontalVerticle {};
    QWidget *PicMatrix = nullptr;
    QLabel *Label3 = nullptr;

    // The matrix whose cells the window lays out; its size and members from the patch.
    // Called before the window is shown; draws nothing.
    void setMatrixName(const QString &name);
    QString matrixName;
    int32_t matrixWidth = 1;
    int32_t matrixHeight = 1;
    matrix::MatrixMembers members;
    float matrixCellWidth = 0;
    float matrixCellHeight = 0;
    int32_t dragFixture = 0;
    int32_t dragColumn = 0;
    int32_t dragRow = 0;

    // The order the captions and the option pair name, applied to every member.
    void applyAddressingOrder();
    // The pixel picked up, and where it is dropped (grid pixels).
    void pickUp(const QPointF &at);
    void dropAt(const QPointF &at);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void drawMatrixCells(QWidget *on);
    std::pair<int32_t, int32_t> cellAt(const QPointF &at) const;
};

} // namespace quill
