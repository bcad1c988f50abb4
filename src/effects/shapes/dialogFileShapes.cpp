/*
 * Lists the shape files of one folder, previews the path of a clicked file and hands the chosen
 * file to the main window, which does the applying. The steps read from a file become lines and
 * labels in twips through shapesteps::previewPath, and drawPath paints them for both the widget
 * and the saved thumbnails. One shared window serves both apply modes, so the mode has to be set
 * before the operator applies anything. The thumbnail functions are static and work from the two
 * folders alone, without the window.
 */
#include "effects/shapes/dialogFileShapes.h"

#include "core/PathHelper.h"
#include "desk/DeskKeyDispatch.h"
#include "effects/shapes/FxWindowLook.h"
#include "engine/model/TicksWhileWaiting.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "show/Formontop.h"
#include "show/WindowRegistry.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

namespace quill {
namespace {

// The preview area: 2580 twips square, its drawing in twips.
constexpr int kPicture = 2580;

using fxlook::place;

// Coordinates arrive in twips and are converted here, while lineWidth is already in pixels. The
// white pen set for the lines also colours the step numbers, which are centred in boxes of 225 by
// 210 twips.
void drawPath(QPainter &p, const shapesteps::PathPreview &path, qreal lineWidth, bool numbers)
{
    const auto px = [](double t) { return twips::inPixels(t); };
    p.setPen(QPen(Qt::white, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const auto &l : path.lines)
        p.drawLine(QPointF(px(l.x1), px(l.y1)), QPointF(px(l.x2), px(l.y2)));
    if (!numbers)
        return;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    p.setFont(font);
    for (const auto &label : path.labels)
        p.drawText(QRectF(px(label.left), px(label.top), px(225), px(210)), Qt::AlignCenter,
            QString::number(label.step));
}

} // namespace

ShapePathPicture::ShapePathPicture(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
}

void ShapePathPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    drawPath(p, path, 2, true);
}

QImage ShapePathPicture::thumbnail(const shapefile::ShapeFile &shape)
{
    // 2580 twips at 15 to the pixel make a side of 172 pixels.
    const int side = twips::toPixelsRounded(kPicture);
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawPath(p, shapesteps::previewPath(shape.steps), 6, false);
    return image;
}

dialogFileShapes &dialogFileShapes::instance()
{
    return singletonWindow<dialogFileShapes>();
}

dialogFileShapes::dialogFileShapes()
{
    fxlook::makeToolWindow(this, QStringLiteral("dialogFileShapes"), QStringLiteral("Load New Shape"));

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    QAction *groups = menuBar->addAction(QStringLiteral("Select Fixtures by Groups"));
    groups->setObjectName(QStringLiteral("selectFixtures"));
    // The bar's height is needed first: the client area starts below it, and the window's fixed
    // height is the sum of both.
    const int top = menuBar->sizeHint().height();
    auto *client = new QWidget(this);
    client->setGeometry(0, top, twips::toPixelsRounded(5730), twips::toPixelsRounded(3420));
    menuBar->setGeometry(0, 0, client->width(), top);
    setFixedSize(client->width(), top + client->height());

    File1 = new QListWidget(client);
    File1->setObjectName(QStringLiteral("File1"));
    QFont listFont(QStringLiteral("MS Sans Serif"));
    listFont.setPointSizeF(9.75);
    listFont.setBold(true);
    File1->setFont(listFont);
    place(File1, 150, 180, 2730, 2580);
    Picture1 = new ShapePathPicture(client);
    place(Picture1, 2970, 180, kPicture, kPicture);
    cmdApply = new QPushButton(QStringLiteral("Apply Shape"), client);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    place(cmdApply, 150, 2880, 2730, 420);

    // A double click takes the same route as the Apply button, so both depend on the list's
    // current item.
    connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { cmdApply_Click(); });
    connect(cmdApply, &QPushButton::clicked, this, &dialogFileShapes::cmdApply_Click);
    connect(groups, &QAction::triggered, this, [this] {
        // Built anew each time, so it follows which group actions are visible at that moment.
        // QMenu does not take ownership of actions added this way, so they outlive this local
        // menu.
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("groupselect"));
        for (QAction *item : Main::instance().selectgroup)
            if (item && item->isVisible())
                menu.addAction(item);
        if (!menu.isEmpty())
            menu.exec(QCursor::pos());
    });
    refreshList();
    deskKeys::previewKeysOf(this, deskKeys::Route::Panel);
}

QString dialogFileShapes::shapesFolder()
{
    return paths::resolve(paths::inProgramFolder(QStringLiteral("Shapes")));
}

QString dialogFileShapes::picturesFolder()
{
    return paths::resolve(paths::inProgramFolder(QStringLiteral("images\\Shapes")));
}

QStringList dialogFileShapes::shapeFileNames()
{
    // The pattern also lets through longer endings such as .qsh1, and QDir ignores case unless
    // told otherwise, so this list is wider than what isShapeName accepts.
    return QDir(shapesFolder())
        .entryList({QStringLiteral("*.qsh*")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool dialogFileShapes::isShapeName(const QString &name)
{
    // Only the extension as the desk writes it gives a preview.
    return name.endsWith(QLatin1String(".QSH"), Qt::CaseSensitive);
}

void dialogFileShapes::refreshList()
{
    // Clearing drops the current item too, so an earlier choice does not survive a refresh.
    File1->clear();
    File1->addItems(shapeFileNames());
}

void dialogFileShapes::openPicker(bool append)
{
    // The window is a singleton, so this also switches the mode of a picker that is already open.
    dialogFileShapes &picker = instance();
    picker.myAppend = append;
    picker.refreshList();
    picker.show();
    Formontop::setFormOnTop(&picker, Formontop::kTopmost);
}

void dialogFileShapes::File1_Click()
{
    const QListWidgetItem *item = File1->currentItem();
    if (!item || !isShapeName(item->text()))
        return;
    QString error;
    const std::optional<shapefile::ShapeFile> shape
        = shapefile::readShapeFile(QDir(shapesFolder()).filePath(item->text()), &error);
    // A file that cannot be read is reported, and the preview keeps the path it showed before.
    if (!shape) {
        showMessage(item->text() + QStringLiteral(": ") + error);
        return;
    }
    Picture1->path = shapesteps::previewPath(shape->steps);
    Picture1->update();
}

void dialogFileShapes::cmdApply_Click()
{
    // Unlike the preview, applying does not check the extension: a listed file that gives no
    // preview is still handed on.
    const QListWidgetItem *item = File1->currentItem();
    if (!item)
        return;
    Main::instance().ShapeGenerator(myAppend, QDir(shapesFolder()).filePath(item->text()), 0, 0, 0, 0);
}

void dialogFileShapes::updateShapePictures()
{
    const QString pictures = picturesFolder();
    // mkpath also succeeds when the folder is already there, so this gives up only when the folder
    // cannot be made.
    if (!QDir().mkpath(pictures))
        return;
    const QDir shapes(shapesFolder());
    for (const QString &name : shapeFileNames()) {
        if (!isShapeName(name))
            continue;
        // A file that is no shape gets no picture; the others are drawn all the same.
        const std::optional<shapefile::ShapeFile> shape = shapefile::readShapeFile(shapes.filePath(name));
        if (!shape)
            continue;
        // The picture is encoded in memory first, so the file write receives finished bytes.
        // completeBaseName drops only the last ending: Big.Circle.QSH becomes Big.Circle.bmp.
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        ShapePathPicture::thumbnail(*shape).save(&buffer, "BMP");
        writeAtomicallyTicking(
            QDir(pictures).filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".bmp")), bmp);
    }
}

// The first name of the sorted list stands for the whole folder, which keeps the test to a single
// file lookup.
bool dialogFileShapes::checkIfDirecotoryWasCreated()
{
    const QStringList names = shapeFileNames();
    if (names.isEmpty())
        return true;
    return QFileInfo::exists(
        QDir(picturesFolder())
            .filePath(QFileInfo(names.front()).completeBaseName() + QStringLiteral(".bmp")));
}

void dialogFileShapes::makeMissingPictures()
{
    if (!checkIfDirecotoryWasCreated())
        updateShapePictures();
}

} // namespace quill
