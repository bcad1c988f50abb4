#include "effects/matrix/frmVeskoMatrix.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/Notices.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/ClsFixture.h"
#include "layout/fixture.h"
#include "platform/ButtonPlus.h"
#include "platform/Twips.h"
#include "platform/VbColour.h"
#include "show/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace quill {
namespace {

constexpr const char *kNoMatrix = "Select Matrix Here";
constexpr const char *kMatrixCell = "YesMatrix";
constexpr int32_t kGridGrey = 8421504;

QPointer<frmVeskoMatrix> &theWindow()
{
    static QPointer<frmVeskoMatrix> window;
    return window;
}

int px(int twips)
{
    return twips::toPixelsRounded(twips);
}

int16_t wholeSize(const QLineEdit *box)
{
    const double v = basic::roundHalfEven(basic::val(box->text()));
    return static_cast<int16_t>(std::clamp(v, 0.0, 32767.0));
}

} // namespace

frmVeskoMatrix &frmVeskoMatrix::instance()
{
    QPointer<frmVeskoMatrix> &w = theWindow();
    if (!w) {
        w = new frmVeskoMatrix();
        registerWindow(w);
    }
    return *w;
}

frmVeskoMatrix *frmVeskoMatrix::loaded()
{
    return theWindow();
}

frmVeskoMatrix::frmVeskoMatrix()
{
    setObjectName(QStringLiteral("frmVeskoMatrix"));
    setWindowTitle(QStringLiteral("Vesko Matrix "));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#frmVeskoMatrix { background: #404040; } QLabel { color: white; }"));

    // The top row: the matrix list, its size, the step the grid shows.
    cmboMatrixList = new ButtonPlus(QLatin1String(kNoMatrix), this);
    cmboMatrixList->setObjectName(QStringLiteral("cmboMatrixList"));
    cmboMatrixList->setGeometry(px(120), px(120), px(2400), px(360));
    connect(cmboMatrixList, &ButtonPlus::Dropdown, this, &frmVeskoMatrix::fillMatrixList);
    connect(cmboMatrixList, &ButtonPlus::ItemPicked, this, &frmVeskoMatrix::cmboMatrixList_ItemPicked);
    txtX = new QLineEdit(QStringLiteral("10"), this);
    txtX->setObjectName(QStringLiteral("txtX"));
    txtX->setGeometry(px(2640), px(120), px(600), px(360));
    lblXCaption = new QLabel(QStringLiteral("X"), this);
    lblXCaption->setObjectName(QStringLiteral("lblXCaption"));
    lblXCaption->setAlignment(Qt::AlignCenter);
    lblXCaption->setGeometry(px(3240), px(120), px(300), px(360));
    txtY = new QLineEdit(QStringLiteral("10"), this);
    txtY->setObjectName(QStringLiteral("txtY"));
    txtY->setGeometry(px(3540), px(120), px(600), px(360));
    // A size typed into a box is the grid's size, as the up-downs would make it.
    connect(txtX, &QLineEdit::editingFinished, this, &frmVeskoMatrix::resizeMatrix);
    connect(txtY, &QLineEdit::editingFinished, this, &frmVeskoMatrix::resizeMatrix);
    lblStep = new QLabel(QStringLiteral("1"), this);
    lblStep->setObjectName(QStringLiteral("lblStep"));
    lblStep->setAlignment(Qt::AlignCenter);
    lblStep->setGeometry(px(4800), px(120), px(885), px(360));

    PicMatrix = new QWidget(this);
    PicMatrix->setObjectName(QStringLiteral("PicMatrix"));
    PicMatrix->setGeometry(px(120), px(600), px(kGridWidthTwips), px(kGridHeightTwips));
    PicMatrix->installEventFilter(this);

    lblNotBuilt = new QLabel(notices::notBuiltYetText(QStringLiteral("Vesko Matrix "),
                                 QStringLiteral("The pixel-matrix editor (its panes, painting, live mirror)")),
        this);
    lblNotBuilt->setObjectName(QStringLiteral("lblNotBuilt"));
    lblNotBuilt->setWordWrap(true);
    lblNotBuilt->setGeometry(px(120), px(600 + kGridHeightTwips + 60), px(kGridWidthTwips), px(600));

    setFixedSize(px(kGridWidthTwips + 240), px(600 + kGridHeightTwips + 720));

    editorMatrix.setWidth(10);
    editorMatrix.setHeight(10);
    resizeMatrix();
    fillMatrixList();
    transferFromPlayback();
}

void frmVeskoMatrix::fillMatrixList()
{
    const DeskState &d = desk();
    cmboMatrixList->clearList();
    QStringList listed;
    for (int32_t j = 1; j <= d.fixtureCount; ++j) {
        if (d.fixtureMatrixFlag[j] != QLatin1String(kMatrixCell))
            continue;
        const QString name = d.fixtureLayer[j];
        // Each matrix once, in the order of its lowest fixture number.
        if (listed.contains(name))
            continue;
        listed << name;
        cmboMatrixList->addListItem(QStringLiteral("matrix") + name, name);
    }
}

void frmVeskoMatrix::pickFirstMatrix(const QString &theMatrixLayer)
{
    fillMatrixList();
    int chosen = 0;
    for (int i = 1; i <= cmboMatrixList->itemCount() && chosen == 0; ++i)
        if (cmboMatrixList->itemText(i) == theMatrixLayer)
            chosen = i;
    if (chosen == 0 && cmboMatrixList->itemCount() > 0)
        chosen = 1;
    if (chosen > 0) {
        const QString name = cmboMatrixList->itemText(chosen);
        cmboMatrixList->setText(name);
        selectMatrix(name);
        myMatrixName = name;
    }
    transferFromPlayback();
}

void frmVeskoMatrix::cmboMatrixList_ItemPicked(int, const QString &text)
{
    cmboMatrixList->setText(text);
    selectMatrix(text);
    myMatrixName = text;
    transferFromPlayback();
}

void frmVeskoMatrix::selectMatrix(const QString &name)
{
    cmboMatrixList->setText(name);
    const auto [w, h] = fixture::instance().getMatrixSize(name);
    txtX->setText(QString::number(w));
    txtY->setText(QString::number(h));
    resizeMatrix();
}

void frmVeskoMatrix::resizeMatrix()
{
    const int16_t w = wholeSize(txtX);
    const int16_t h = wholeSize(txtY);
    editorMatrix.setWidth(w);
    editorMatrix.setHeight(h);
    gridWidth = w;
    gridHeight = h;
    // A size of 0 has no cells to draw; the grid stays grey.
    const QSize grid = PicMatrix->size();
    matrixCellWidth = w > 0 ? (grid.width() - kCellGap * w) / w : 0;
    matrixCellHeight = h > 0 ? (grid.height() - kCellGap * h) / h : 0;
    PicMatrix->update();
}

void frmVeskoMatrix::transferFromPlayback()
{
    const DeskState &d = desk();
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    const int32_t playback = d.currentPlayback;
    const int32_t steps = manager.getMaxSteps(playback);
    auto store = std::make_shared<ClsMatrix>();
    const int32_t width = editorMatrix.Width();
    const QString matrix = cmboMatrixList->text();
    for (int32_t i = 1; i <= steps; ++i) {
        auto frame = std::make_shared<ClsColours>();
        for (int32_t j = 1; j <= d.fixtureCount; ++j) {
            if (d.fixtureLayer[j] != matrix || d.fixtureMatrixFlag[j] != QLatin1String(kMatrixCell))
                continue;
            const int32_t slot = d.fixtureProfileSlot[j];
            if (slot < 1 || slot > d.profileSlotCount())
                continue;
            const ClsFixture &profile = desk().profile(slot);
            const int32_t start = d.fixtureStartChannel[j];
            const auto level = [&](int32_t role) {
                return role > 0 ? int32_t(manager.sendChaserValueFromPlayback(start + role - 1, i, playback))
                                : 0;
            };
            const int32_t red = level(profile.redChannel());
            const int32_t blue = level(profile.blueChannel());
            const int32_t green = level(profile.greenChannel());
            const int32_t cell = (d.fixtureMatrixY[j] - 1) * width + d.fixtureMatrixX[j] - 1;
            // A fixture off the grid (no column or row yet) has no cell to colour.
            if (cell >= 0 && d.fixtureMatrixX[j] >= 1 && d.fixtureMatrixY[j] >= 1)
                frame->SetColor(cell, red + green * 256 + blue * 65536);
        }
        store->SetFrame(i - 1, frame);
    }
    pictureFrames = store;
    textFrames = store;
}

bool frmVeskoMatrix::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PicMatrix && event->type() == QEvent::Paint) {
        paintGrid();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmVeskoMatrix::paintGrid()
{
    // A cleared grid: the grey ground with the cells of the matrix in black.
    QPainter p(PicMatrix);
    p.fillRect(PicMatrix->rect(), fromColourNumber(kGridGrey));
    if (gridWidth <= 0 || gridHeight <= 0 || matrixCellWidth <= 0 || matrixCellHeight <= 0)
        return;
    for (int32_t r = 0; r < gridHeight; ++r)
        for (int32_t c = 0; c < gridWidth; ++c)
            p.fillRect(QRectF((kCellGap + matrixCellWidth) * c, (kCellGap + matrixCellHeight) * r,
                           matrixCellWidth, matrixCellHeight),
                Qt::black);
}

} // namespace quill
