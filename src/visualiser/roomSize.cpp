/*
 * Builds a small fixed-size dialog that edits two kinds of data on two different schedules. A wall
 * picture goes into the desk's wall table as soon as a file is chosen, while the three sizes stay
 * in their text boxes until OK checks them, sends them to the visualiser and has its window loaded
 * anew. Both the preview and the choice of a picture reach the table through one index, the row of
 * the wall list. The window deletes itself on closing, so each opening after that starts from a
 * new one.
 */
#include "visualiser/roomSize.h"

#include "core/DeskState.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Visualiser.h"
#include "show/WindowRegistry.h"
#include "visualiser/model/SceneEditing.h"
#include "visualiser/ovixVisualizerForm.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

namespace quill {
namespace {

// Returns a reference, so assigning to the result writes straight into the desk's table. Index 5
// and any number without a case end at the floor, which is why callers turn away -1 (no row)
// first.
QString &wallOf(clsWallTextures &w, int index)
{
    switch (index) {
    case 0:
        return w.ceiling;
    case 1:
        return w.rightWall;
    case 2:
        return w.leftWall;
    case 3:
        return w.backWall;
    case 4:
        return w.frontWall;
    default:
        return w.floor;
    }
}

} // namespace

roomSize &roomSize::instance()
{
    return singletonWindow<roomSize>();
}

roomSize &roomSize::open()
{
    roomSize &d = instance();
    const Visualiser &v = visualiser();
    // The boxes are filled on each call, so sizes typed into a dialog that is still open give way
    // to the scene's. Six significant digits are shown, which hides a float's tail: 0.1f reads
    // 0.1.
    d.txtRoomHeigth->setText(QString::number(static_cast<double>(v.roomHeight())));
    d.txtroomWidth->setText(QString::number(static_cast<double>(v.roomWidth())));
    d.txtRoomDepth->setText(QString::number(static_cast<double>(v.roomDepth())));
    d.show();
    d.raise();
    return d;
}

roomSize::roomSize()
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("roomSize"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Room Size"));
    auto *grid = new QGridLayout(this);
    const auto box = [&](int row, const QString &label, const char *name) {
        grid->addWidget(new QLabel(label, this), row, 0);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        grid->addWidget(edit, row, 1);
        return edit;
    };
    txtroomWidth = box(0, QStringLiteral("Room Width"), "txtroomWidth");
    txtRoomHeigth = box(1, QStringLiteral("Room Heigth"), "txtRoomHeigth");
    txtRoomDepth = box(2, QStringLiteral("Room Depth"), "txtRoomDepth");
    lstWalls = new QListWidget(this);
    lstWalls->setObjectName(QStringLiteral("lstWalls"));
    // The order of these rows is the index wallOf() switches on; moving one here without its case
    // there would store a picture on another wall.
    lstWalls->addItems({QStringLiteral("Cieling"), QStringLiteral("Right Wall"), QStringLiteral("Left Wall"),
        QStringLiteral("Back Wall"), QStringLiteral("Front Wall"), QStringLiteral("Floor")});
    grid->addWidget(lstWalls, 3, 0, 1, 2);
    imgWallTexturePreview = new QLabel(this);
    imgWallTexturePreview->setObjectName(QStringLiteral("imgWallTexturePreview"));
    imgWallTexturePreview->setFixedSize(160, 160);
    // With the fixed size above, a bitmap of any dimensions is stretched to 160 by 160 and cannot
    // push the layout apart.
    imgWallTexturePreview->setScaledContents(true);
    imgWallTexturePreview->setFrameShape(QFrame::Box);
    grid->addWidget(imgWallTexturePreview, 0, 2, 4, 1);
    cmdSelectTexture = new QPushButton(QStringLiteral("Select Wall Texture for Selected Wall"), this);
    cmdSelectTexture->setObjectName(QStringLiteral("cmdSelectTexture"));
    grid->addWidget(cmdSelectTexture, 4, 0, 1, 3);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    grid->addWidget(okButton, 5, 1);
    grid->addWidget(cancelButton, 5, 2);
    connect(lstWalls, &QListWidget::itemClicked, this, [this] { showWallPreview(lstWalls->currentRow()); });
    connect(cmdSelectTexture, &QPushButton::clicked, this, &roomSize::cmdSelectTexture_Click);
    connect(okButton, &QPushButton::clicked, this, &roomSize::okButton_Click);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    // Taken last, since the size hint counts only what the layout holds by then.
    setFixedSize(sizeHint());
}

void roomSize::showWallPreview(int index)
{
    if (index < 0)
        return;
    const QString path = wallOf(desk().wallImages(), index).trimmed();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        imgWallTexturePreview->setPixmap(QPixmap(path));
}

void roomSize::cmdSelectTexture_Click()
{
    const int index = lstWalls->currentRow();
    // A list can keep a current row whose selection was taken away, so both are asked. The row
    // test comes first because currentItem() is null at -1.
    if (index < 0 || !lstWalls->currentItem()->isSelected()) {
        dialogs().messageBox(QStringLiteral("Please Select at least One Item in the listbox Above"));
        return;
    }
    FileDialogRequest request;
    request.title = QStringLiteral("Select Wall Texture");
    request.folder = programFolder() + QStringLiteral("/3dObjects/Wall Textures");
    request.filter = QStringLiteral("*.bmp");
    const std::optional<QString> chosen = dialogs().openFile(request);
    if (!chosen || chosen->isEmpty())
        return; // a closed dialog changes nothing
    imgWallTexturePreview->setPixmap(QPixmap(*chosen));
    // Stored without waiting for OK; Cancel only closes the window and does not put the former
    // path back.
    wallOf(desk().wallImages(), index) = *chosen;
}

void roomSize::okButton_Click()
{
    // Each text must give a value before it is compared, so the test below can read all three:
    // "abc" is refused as no number, "0" as not above 0.
    const std::optional<double> h = scene::coordinateValue(txtRoomHeigth->text());
    const std::optional<double> w = scene::coordinateValue(txtroomWidth->text());
    const std::optional<double> d = scene::coordinateValue(txtRoomDepth->text());
    if (!h || !w || !d || *h <= 0 || *w <= 0 || *d <= 0) {
        dialogs().messageBox(QStringLiteral("The room's width, height and depth must be numbers above 0."));
        return;
    }
    // The arguments go height, width, depth, unlike the boxes on screen. The new size is sent
    // before openFresh() so that the window loaded next is built with it.
    ovixVisualizerForm::instance().changeRoomSize(float(*h), float(*w), float(*d));
    ovixVisualizerForm::openFresh();
    desk().showChanged = true;
    close();
}

void roomSize::closeEvent(QCloseEvent *event)
{
    // Gone from the slot at once: the next opening loads a fresh one.
    if (windowSlot<roomSize>() == this)
        windowSlot<roomSize>() = nullptr;
    QWidget::closeEvent(event);
}

} // namespace quill
