/*
 * Runs the path from a model file on disk to an object of the show. Choosing a folder refills both
 * lists; clicking a file puts a preview into the scene under a reserved id and remembers the full
 * path; inserting takes the preview out, checks the scales and the path, and tries the object in
 * the scene before the show's list gets it. Folder, model path and colour stay in the window
 * between these steps, so an insert uses the last file clicked, not a selection read from the
 * list.
 */
#include "visualiser/frmInsertObject.h"

#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Visualiser.h"
#include "show/WindowRegistry.h"
#include "visualiser/model/ModelFolders.h"
#include "visualiser/model/SceneBuild.h"
#include "visualiser/model/SceneEditing.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

namespace quill {
namespace {

QString objectsFolder()
{
    return programFolder() + QStringLiteral("/3dObjects");
}

// Both limits are shut out: 0.5 and 999 pass, 0 and 1000 do not. Text that yields no number gives
// the same empty result, so the caller needs one test per box.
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
    // Reads the slot directly, so that no window is made just to be closed. close() runs
    // closeEvent, which empties this same slot, and WA_DeleteOnClose has Qt delete the window
    // afterwards.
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
    // Label i sits in column 2i and its box in 2i + 1, so z takes columns 4 and 5, which fills the
    // six columns the heading spans.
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
    // The item's text must stay the bare file name, since the click handler joins it to dirPath_.
    connect(fl3dsFilelist, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { fl3dsFilelist_Click(item->text()); });
    connect(cmdSelectColor, &QPushButton::clicked, this, &frmInsertObject::cmdSelectColor_Click);
    connect(
        CmdInsertCurrentModel, &QPushButton::clicked, this, &frmInsertObject::CmdInsertCurrentModel_Click);

    // toString() makes a copy of the path before the call, which matters because setDirPath clears
    // the list and so deletes the item.
    connect(dirList, &QListWidget::itemActivated, this,
        [this](QListWidgetItem *item) { setDirPath(item->data(Qt::UserRole).toString()); });
    resize(560, 420);

    // Needs both lists to exist already, as it fills them. A refusal here leads to the folder
    // being made and chosen once more; if that fails too, the lists stay empty.
    if (!setDirPath(objectsFolder())) {
        QDir().mkpath(objectsFolder());
        setDirPath(objectsFolder());
    }
}

bool frmInsertObject::setDirPath(const QString &folder)
{
    const std::vector<scene::FolderEntry> entries = scene::folderListEntries(programFolder(), folder);
    // Tested before the list is cleared, so that a refused folder leaves the lists and dirPath_ as
    // they were.
    if (entries.empty())
        return false;
    const QSignalBlocker quiet(dirList);
    dirList->clear();
    // The indent is for show only, three spaces a level (depth 2 gives six); the path to use
    // travels in Qt::UserRole. Each open entry overwrites dirPath_, so the deepest one stands at
    // the end.
    for (const scene::FolderEntry &e : entries) {
        auto *item = new QListWidgetItem(
            style()->standardIcon(e.open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon),
            QString(e.depth * 3, QLatin1Char(' ')) + e.name, dirList);
        item->setData(Qt::UserRole, e.path);
        item->setToolTip(e.path);
        if (e.open)
            dirPath_ = e.path;
    }
    // The chosen folder is the last of the open ones.
    for (int row = 0; row < dirList->count(); ++row)
        if (dirList->item(row)->data(Qt::UserRole).toString() == dirPath_)
            dirList->setCurrentRow(row);
    // Called by hand, because the list's signals are blocked here.
    dirList_Change();
    return true;
}

void frmInsertObject::dirList_Change()
{
    // currentModelPath_ is left alone, so a model clicked earlier can still be inserted after a
    // change of folder.
    fl3dsFilelist->clear();
    fl3dsFilelist->addItems(scene::modelFilesIn(dirPath_));
}

void frmInsertObject::fl3dsFilelist_Click(const QString &file)
{
    Visualiser &v = visualiser();
    // All previews share one id, so the last one has to go before the next is added.
    v.removeObject(Visualiser::kPreviewObjectId);
    v.refresh();
    currentModelPath_ = dirPath_ + QLatin1Char('/') + file;
    SceneObjectLook red;
    // The preview has a fixed size and colour; the scale boxes and colour_ count only at the
    // insert.
    red.sizeX = red.sizeY = red.sizeZ = 40;
    red.red = 1;
    v.addObject(
        Visualiser::kPreviewObjectId, red, currentModelPath_, QString::number(Visualiser::kPreviewObjectId));
}

void frmInsertObject::cmdSelectColor_Click()
{
    if (const std::optional<int32_t> c = dialogs().chooseColor(colour_))
        colour_ = *c;
    // The lowest byte of colour_ is red, then green, then blue, while the style sheet wants red
    // first: 0x0080FF becomes #ff8000. After a cancelled dialog the button shows the colour kept
    // from before.
    cmdSelectColor->setStyleSheet(QStringLiteral("background-color: #%1%2%3")
                                      .arg(colour_ & 0xFF, 2, 16, QLatin1Char('0'))
                                      .arg((colour_ >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                                      .arg((colour_ >> 16) & 0xFF, 2, 16, QLatin1Char('0')));
}

void frmInsertObject::CmdInsertCurrentModel_Click()
{
    Visualiser &v = visualiser();
    // Done ahead of the checks, so the preview is gone even when the insert is refused.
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
    // The show keeps the model's path below the program folder; a model from elsewhere
    // would be saved under a path that names nothing. The folder list stays inside.
    const QString relative = QDir(programFolder()).relativeFilePath(currentModelPath_);
    // relativeFilePath gives an absolute path back when the model is on another Windows drive,
    // hence the second test.
    if (relative.startsWith(QStringLiteral("..")) || QDir::isAbsolutePath(relative)) {
        dialogs().messageBox(
            QStringLiteral("A model can only be inserted from a folder of the program folder."));
        return;
    }
    DeskState &d = desk();
    clsThreeDObject o;
    o.fileNamePath = paths::toStored(QLatin1Char('/') + relative);
    o.objectAlias = o.fileNamePath;
    o.ObjectColor = colour_;
    o.ScaleX = *sx;
    o.ScaleY = *sy;
    o.Scalez = *sz;
    // Ids follow the position in objectList, counted from 1: with four objects there, the new one
    // is 5 and named "object5". This holds only because the object is appended below once the
    // scene has taken it.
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
