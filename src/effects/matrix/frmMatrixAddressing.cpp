/*
 * Shows one matrix's fixtures as numbered boxes and changes which cell a fixture has, either by a
 * whole reordering or by exchanging two. The cells live in the desk state: assignMatrixCells and
 * swapCells work on them there, and drawMatrixCells reads them back at the next paint, so the
 * window keeps the member range and the matrix size but no cells. setMatrixName has to come before
 * the window is shown, since showEvent and the mouse handling look things up by matrixName.
 * PicMatrix has no class of its own; its painting and mouse input arrive through eventFilter.
 */
#include "effects/matrix/frmMatrixAddressing.h"

#include "core/DeskState.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "platform/ButtonPlus.h"
#include "platform/VbColour.h"
#include "platform/model/Twips.h"
#include "show/WindowRegistry.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

namespace quill {
namespace {

int px(int twips)
{
    return twips::toPixelsRounded(twips);
}

} // namespace

frmMatrixAddressing &frmMatrixAddressing::instance()
{
    return singletonWindow<frmMatrixAddressing>();
}

frmMatrixAddressing::frmMatrixAddressing()
{
    setObjectName(QStringLiteral("frmMatrixAddressing"));
    setWindowTitle(QStringLiteral("Matrix Addressing"));
    // A QWidget subclass paints a style sheet's background only with this attribute; the #name
    // selector keeps the grey off the child widgets.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        QStringLiteral("QWidget#frmMatrixAddressing { background: #404040; } QLabel, QRadioButton { "
                       "color: white; }"));
    const int left = 8;
    const int column = px(kPictureLeftTwips) - 2 * left;
    lblMatrixName = new QLabel(this);
    lblMatrixName->setObjectName(QStringLiteral("lblMatrixName"));
    QFont big(QStringLiteral("Arial"));
    big.setPointSizeF(14.25);
    big.setBold(true);
    lblMatrixName->setFont(big);
    lblMatrixName->setAlignment(Qt::AlignCenter);
    lblMatrixName->setGeometry(left, 8, column, 30);
    Label1 = new QLabel(QStringLiteral("Horizontal Direction"), this);
    Label1->setGeometry(left, 48, column, 20);
    cmdLeftRight = new ButtonPlus(matrix::kLeftToRight, this);
    cmdLeftRight->setObjectName(QStringLiteral("cmdLeftRight"));
    cmdLeftRight->setGeometry(left, 70, column, 26);
    Label2 = new QLabel(QStringLiteral("Vertical Direction"), this);
    Label2->setGeometry(left, 104, column, 20);
    cmdTopToBottom = new ButtonPlus(matrix::kTopToBottom, this);
    cmdTopToBottom->setObjectName(QStringLiteral("cmdTopToBottom"));
    cmdTopToBottom->setGeometry(left, 126, column, 26);
    const QString options[] = {QStringLiteral("Horizontal"), QStringLiteral("Vertical")};
    for (size_t i = 0; i < 2; ++i) {
        optHorizontalVerticle[i] = new QRadioButton(options[i], this);
        optHorizontalVerticle[i]->setObjectName(QStringLiteral("optHorizontalVerticle%1").arg(i));
        optHorizontalVerticle[i]->setGeometry(left, 162 + int(i) * 24, column, 22);
        connect(optHorizontalVerticle[i], &QRadioButton::clicked, this,
            &frmMatrixAddressing::applyAddressingOrder);
    }
    Label3 = new QLabel(
        QStringLiteral("The Boxes on the right indicate each LED pixel. The number indicates the "
                       "fixture or pixel number. Click on any position and drag it to the desired "
                       "position. This matrix can be edited at anytime. Use the Drop down boxes for "
                       "standard configurations."),
        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    Label3->setGeometry(left, 220, column, 220);
    for (ButtonPlus *menu : {cmdLeftRight, cmdTopToBottom}) {
        // The caption is set first because applyAddressingOrder reads the order from the two
        // captions, not from the picked item.
        connect(menu, &ButtonPlus::ItemPicked, this, [this, menu](int, const QString &text) {
            menu->setText(text);
            applyAddressingOrder();
        });
    }

    PicMatrix = new QWidget(this);
    PicMatrix->setObjectName(QStringLiteral("PicMatrix"));
    PicMatrix->move(px(kPictureLeftTwips), px(kPictureTopTwips));
    PicMatrix->installEventFilter(this);
    resize(px(kWidthTwips), px(kHeightTwips));
}

// The lists are emptied before they are filled, or a reopened window would list its entries twice.
// Setting the captions and the option here renumbers nothing: that hangs on ItemPicked and
// clicked, and setChecked does not emit clicked.
void frmMatrixAddressing::showEvent(QShowEvent *event)
{
    // Each opening starts from the design choices and shows the stored cells as they are.
    cmdLeftRight->clearList();
    cmdLeftRight->addListItem(QStringLiteral("LeftToRight"), matrix::kLeftToRight);
    cmdLeftRight->addListItem(QStringLiteral("RightToLeft"), matrix::kRightToLeft);
    cmdTopToBottom->clearList();
    cmdTopToBottom->addListItem(QStringLiteral("TopToBottom"), matrix::kTopToBottom);
    cmdTopToBottom->addListItem(QStringLiteral("BottomToTop"), matrix::kBottomToTop);
    cmdLeftRight->setText(matrix::kLeftToRight);
    cmdTopToBottom->setText(matrix::kTopToBottom);
    {
        const QSignalBlocker quiet(optHorizontalVerticle[0]);
        optHorizontalVerticle[0]->setChecked(true);
    }
    members = matrix::findMatrixDimension(desk(), matrixName, members);
    lblMatrixName->setText(matrixName);
    PicMatrix->update();
    QWidget::showEvent(event);
}

void frmMatrixAddressing::setMatrixName(const QString &name)
{
    matrixName = name;
    members = matrix::findMatrixDimension(desk(), name, members);
    matrixWidth = members.width;
    matrixHeight = members.height;
    lblMatrixName->setText(name);
    PicMatrix->update();
}

void frmMatrixAddressing::resizeEvent(QResizeEvent *event)
{
    // The picture starts 2,430 twips from the left, so taking off 2,725 leaves a margin of 295 on
    // the right. At 2,700 twips or less in either direction the picture keeps its last size.
    if (width() > px(2700) && height() > px(2700))
        PicMatrix->resize(width() - px(2725), height() - px(675));
    QWidget::resizeEvent(event);
}

void frmMatrixAddressing::closeEvent(QCloseEvent *event)
{
    // The editor's grid takes its own cell sizes again.
    if (frmVeskoMatrix *editor = frmVeskoMatrix::loaded(); editor && editor->isVisible())
        editor->resizeMatrix();
    QWidget::closeEvent(event);
}

void frmMatrixAddressing::applyAddressingOrder()
{
    matrix::AddressingOrder order;
    const QString across = cmdLeftRight->text();
    const QString down = cmdTopToBottom->text();
    // Each caption must be one of its two known texts, or nothing is written. Past this test, not
    // left-to-right can be read as right-to-left.
    if ((across != matrix::kLeftToRight && across != matrix::kRightToLeft)
        || (down != matrix::kTopToBottom && down != matrix::kBottomToTop))
        return;
    order.leftToRight = across == matrix::kLeftToRight;
    order.topToBottom = down == matrix::kTopToBottom;
    order.horizontal = !optHorizontalVerticle[1]->isChecked();
    members = matrix::assignMatrixCells(desk(), matrixName, order);
    matrixWidth = members.width;
    matrixHeight = members.height;
    PicMatrix->update();
}

// Works from the picture's present size, so it needs no earlier paint. With 10 columns in 500
// pixels w is (500 - 20) / 10 = 48, and with the gap a cell takes 50 pixels. A negative index in
// the result means no cell, which both callers test for.
std::pair<int32_t, int32_t> frmMatrixAddressing::cellAt(const QPointF &at) const
{
    const float w = float(PicMatrix->width() - kCellGap * matrixWidth) / float(matrixWidth);
    const float h = float(PicMatrix->height() - kCellGap * matrixHeight) / float(matrixHeight);
    return {matrix::cellUnder(at.x(), w + kCellGap, matrixWidth),
        matrix::cellUnder(at.y(), h + kCellGap, matrixHeight)};
}

void frmMatrixAddressing::pickUp(const QPointF &at)
{
    PicMatrix->setCursor(Qt::SizeAllCursor);
    const auto [c, r] = cellAt(at);
    // Cells are counted from 0 on the screen and from 1 in the patch, hence the + 1. Outside the
    // cells dragFixture becomes 0, which makes the later drop do nothing.
    dragFixture = c >= 0 && r >= 0 ? matrix::findFixtureAtCell(desk(), matrixName, c + 1, r + 1) : 0;
    dragColumn = std::max(0, c);
    dragRow = std::max(0, r);
}

void frmMatrixAddressing::dropAt(const QPointF &at)
{
    PicMatrix->unsetCursor();
    const auto [c, r] = cellAt(at);
    const int32_t target = c >= 0 && r >= 0 ? matrix::findFixtureAtCell(desk(), matrixName, c + 1, r + 1) : 0;
    // Both ends must name a fixture and the exchange must succeed before the drag is forgotten.
    // After a failed drop the old values stay until the next press overwrites them.
    if (dragFixture >= 1 && target >= 1 && matrix::swapCells(desk(), matrixName, dragFixture, target)) {
        dragFixture = 0;
        dragColumn = 0;
        dragRow = 0;
        PicMatrix->update();
    }
}

// Paint, press and release are consumed here, so PicMatrix's own handlers do not see them. Drawing
// on it from a filter works because its paint event is being delivered at that moment.
bool frmMatrixAddressing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PicMatrix) {
        switch (event->type()) {
        case QEvent::Paint:
            drawMatrixCells(PicMatrix);
            return true;
        case QEvent::MouseButtonPress:
            pickUp(static_cast<QMouseEvent *>(event)->position());
            return true;
        case QEvent::MouseButtonRelease:
            dropAt(static_cast<QMouseEvent *>(event)->position());
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmMatrixAddressing::drawMatrixCells(QWidget *on)
{
    QPainter p(on);
    p.fillRect(on->rect(), Qt::black);
    if (!members.any)
        return;
    const DeskState &d = desk();
    matrixCellWidth = float(on->width() - kCellGap * matrixWidth) / float(matrixWidth);
    matrixCellHeight = float(on->height() - kCellGap * matrixHeight) / float(matrixHeight);
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(5);
    p.setFont(small);
    const int line = QFontMetrics(small).height();
    for (int32_t j = members.firstMember; j <= members.lastMember; ++j) {
        // Fixtures inside the range that are not of this matrix are skipped, yet they still count
        // in the number drawn: with firstMember 12, fixture 14 is numbered 3 whether or not 13
        // belongs to the matrix.
        if (d.fixtureMatrixFlag[j] != u"YesMatrix" || d.fixtureLayer[j] != matrixName)
            continue;
        const QRectF box((matrixCellWidth + kCellGap) * (d.fixtureMatrixX[j] - 1),
            (matrixCellHeight + kCellGap) * (d.fixtureMatrixY[j] - 1), matrixCellWidth, matrixCellHeight);
        p.fillRect(box, fromColourNumber(kBoxColour));
        p.setPen(Qt::white);
        // drawText takes the baseline, not the top, so the first line stands one line height down
        // and the second two.
        p.drawText(box.topLeft() + QPointF(2, line), QString::number(j - members.firstMember + 1));
        p.drawText(box.topLeft() + QPointF(2, 2 * line), matrix::channelLabel(d.fixtureStartChannel[j]));
    }
}

} // namespace quill
