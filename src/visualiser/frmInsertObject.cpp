#include "visualiser/frmInsertObject.h"

#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"
#include "platform/Visualiser.h"
#include "show/WindowRegistry.h"
#include "visualiser/model/SceneBuild.h"
#include "visualiser/model/SceneEditing.h"

#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace quill {
namespace {

QString objectsFolder()
{
    return programFolder() + QStringLiteral("/3dObjects");
}

std::optional<float> scaleOf(const QLineEdit *box)
{
    const std::optional<double> v = scene::coordinateValue(box->text());
    if (!v || *v <= 0 || *v >= 1000)
        return std::nullopt;
    return static_cast<float>(*v);
}

} // namespace

frmInsertObject &frmInsertObject::instance()
{
    return singletonWindow<frmInsertObject>();
}

void frmInsertObject::unloadIfLoaded()
{
    if (QPointer<frmInsertObject> &slot = windowSlot<frmInsertObject>())
        slot->close();
}

frmInsertObject::frmInsertObject()
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmInsertObject"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Insert .3ds Object From File"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Folders"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral(".3ds Files"), this), 0, 1);
    dirList = new QListWidget(this);
    dirList->setObjectName(QStringLiteral("dirList"));
    fl3dsFilelist = new QListWidget(this);
    fl3dsFilelist->setObjectName(QStringLiteral("fl3dsFilelist"));
    grid->addWidget(dirList, 1, 0);
    grid->addWidget(fl3dsFilelist, 1, 1);
    auto *scales = new QGridLayout;
    scales->addWidget(new QLabel(QStringLiteral("Scale Model"), this), 0, 0, 1, 6);
    const char *axes[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        scales->addWidget(new QLabel(QLatin1String(axes[i]), this), 1, 2 * i);
        txtScale[size_t(i)] = new QLineEdit(QStringLiteral("100"), this);
        txtScale[size_t(i)]->setObjectName(QStringLiteral("txtScale_%1").arg(i));
        scales->addWidget(txtScale[size_t(i)], 1, 2 * i + 1);
    }
    grid->addLayout(scales, 2, 0, 1, 2);
    cmdSelectColor = new QPushButton(QStringLiteral("Select Color"), this);
    cmdSelectColor->setObjectName(QStringLiteral("cmdSelectColor"));
    CmdInsertCurrentModel = new QPushButton(QStringLiteral("Insert Current Object"), this);
    CmdInsertCurrentModel->setObjectName(QStringLiteral("CmdInsertCurrentModel"));
    grid->addWidget(cmdSelectColor, 3, 0);
    grid->addWidget(CmdInsertCurrentModel, 3, 1);
    connect(dirList, &QListWidget::currentRowChanged, this, &frmInsertObject::dirList_Change);
    connect(fl3dsFilelist, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { fl3dsFilelist_Click(item->text()); });
    connect(cmdSelectColor, &QPushButton::clicked, this, &frmInsertObject::cmdSelectColor_Click);
    connect(
        CmdInsertCurrentModel, &QPushButton::clicked, this, &frmInsertObject::CmdInsertCurrentModel_Click);

    QDir().mkpath(objectsFolder());
    dirList->addItem(QStringLiteral("."));
    QDirIterator it(objectsFolder(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList folders;
    while (it.hasNext())
        folders << QDir(objectsFolder()).relativeFilePath(it.next());
    folders.sort(Qt::CaseInsensitive);
    dirList->addItems(folders);
    dirList->setCurrentRow(0);
    resize(560, 420);
}

QString frmInsertObject::folder() const
{
    const QListWidgetItem *item = dirList->currentItem();
    if (!item || item->text() == QStringLiteral("."))
        return objectsFolder();
    return objectsFolder() + QLatin1Char('/') + item->text();
}

void frmInsertObject::dirList_Change()
{
    fl3dsFilelist->clear();
    const QDir dir(folder());
    fl3dsFilelist->addItems(dir.entryList(
        {QStringLiteral("*.3ds"), QStringLiteral("*.3DS")}, QDir::Files | QDir::Hidden, QDir::Name));
}

void frmInsertObject::fl3dsFilelist_Click(const QString &file)
{
    Visualiser &v = visualiser();
    v.removeObject(Visualiser::kPreviewObjectId);
    v.refresh();
    currentModelPath_ = folder() + QLatin1Char('/') + file;
    SceneObjectLook red;
    red.sizeX = red.sizeY = red.sizeZ = 40;
    red.red = 1;
    v.addObject(
        Visualiser::kPreviewObjectId, red, currentModelPath_, QString::number(Visualiser::kPreviewObjectId));
}

void frmInsertObject::cmdSelectColor_Click()
{
    if (const std::optional<int32_t> c = dialogs().chooseColor(colour_))
        colour_ = *c;
    cmdSelectColor->setStyleSheet(QStringLiteral("background-color: #%1%2%3")
                                      .arg(colour_ & 0xFF, 2, 16, QLatin1Char('0'))
                                      .arg((colour_ >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                                      .arg((colour_ >> 16) & 0xFF, 2, 16, QLatin1Char('0')));
}

void frmInsertObject::CmdInsertCurrentModel_Click()
{
    Visualiser &v = visualiser();
    v.removeObject(Visualiser::kPreviewObjectId);
    v.refresh();
    if (currentModelPath_.isEmpty())
        return;
    const std::optional<float> sx = scaleOf(txtScale[0]), sy = scaleOf(txtScale[1]),
                               sz = scaleOf(txtScale[2]);
    if (!sx || !sy || !sz) {
        dialogs().messageBox(QStringLiteral("Please enter a scale above 0 and below 1000 for x, y and z."));
        return;
    }
    DeskState &d = desk();
    clsThreeDObject o;
    o.fileNamePath
        = paths::toStored(QLatin1Char('/') + QDir(programFolder()).relativeFilePath(currentModelPath_));
    o.objectAlias = o.fileNamePath;
    o.ObjectColor = colour_;
    o.ScaleX = *sx;
    o.ScaleY = *sy;
    o.Scalez = *sz;
    const auto id = static_cast<int16_t>(d.objectList.size() + 1);
    const QString answer
        = v.addObject(id, scene::objectLook(o), currentModelPath_, QStringLiteral("object%1").arg(id));
    v.refresh();
    if (answer == kObjectAdded) {
        d.objectList.push_back(o);
    } else {
        // The object is not the show's: the scene must not keep it either (a model it could
        // not read stands there as a box).
        v.removeObject(id);
        v.refresh();
        dialogs().messageBox(answer);
    }
}

void frmInsertObject::closeEvent(QCloseEvent *event)
{
    // Gone from the slot at once: the next opening loads a fresh one.
    if (windowSlot<frmInsertObject>() == this)
        windowSlot<frmInsertObject>() = nullptr;
    QWidget::closeEvent(event);
}

} // namespace quill
