// The programming panel's movement-shape operations: thin calls into the shape steps of
// src/effects/.
#include "core/DeskState.h"
#include "effects/shapes/DeskShapeSteps.h"
#include "effects/shapes/dialogFileShapes.h"
#include "effects/shapes/model/ShapeFile.h"
#include "effects/shapes/model/ShapeSteps.h"
#include "platform/model/DialogService.h"
#include "programming/Main.h"
#include "show/WindowRegistry.h"

#include <QDir>
#include <QFileInfo>

namespace quill {

bool Main::ShapeGenerator(
    bool append, const QString &path, int32_t sizeX, int32_t sizeY, int32_t centreX, int32_t centreY)
{
    shapesteps::ShapeRequest request;
    request.append = append;
    request.sizeX = sizeX;
    request.sizeY = sizeY;
    request.centreX = centreX;
    request.centreY = centreY;
    // The namespace must be spelled out: inside this member the plain name would find
    // Main::ShapeGenerator itself.
    return shapesteps::ShapeGenerator(desk(), shapesteps::deskShapeSteps(), path, request);
}

// A blank name asks the operator for a file; a given name is used without a dialog and so without
// an overwrite question. Returns true only once the file is written, false on a cancelled dialog
// or a failure.
bool Main::saveCurrentShapeFunction(const QString &name)
{
    DeskState &d = desk();
    QString path;
    if (name.trimmed().isEmpty()) {
        FileDialogRequest request;
        request.title = QStringLiteral("Save Sequence File");
        request.folder = dialogFileShapes::shapesFolder();
        request.filter = QStringLiteral("(*.QSH)|*.QSH");
        request.defaultExtension = QStringLiteral("*.QSH");
        request.fileName = QStringLiteral("*.QSH");
        request.confirmOverwrite = true;
        const std::optional<QString> chosen = dialogs().saveFile(request);
        // The dialog opens with "*.QSH" as its file name, so accepting it untouched returns the
        // pattern. A star in the name is therefore treated like a cancel, without a message.
        if (!chosen || chosen->trimmed().isEmpty() || QFileInfo(*chosen).fileName().contains(u'*'))
            return false;
        path = *chosen;
    } else {
        // The extension is always appended, so callers pass the name without it: "Circle" becomes
        // Circle.QSH in the shapes folder.
        path = QDir(dialogFileShapes::shapesFolder()).filePath(name + QStringLiteral(".QSH"));
    }
    d.currentFilePath = path;
    QString error;
    const std::optional<shapefile::ShapeFile> shape
        = shapesteps::captureShape(d, shapesteps::deskShapeSteps(), &error);
    // The sequence stays as unsaved as it was: the shape file is no save of it.
    if (!shape || !shapefile::writeShapeFile(path, *shape, &error)) {
        // Capture and write share one error text, and a failed capture skips the write, so the
        // message tells of whichever step failed.
        showMessage(QStringLiteral("Error saving shape: ") + error
            + QStringLiteral(" Source: saveCurrentShapeFunction"));
        return false;
    }
    dialogFileShapes::updateShapePictures();
    // A picker that does not exist or is hidden is left alone.
    if (dialogFileShapes *picker = windowSlot<dialogFileShapes>(); picker && picker->isVisible())
        picker->refreshList();
    return true;
}

} // namespace quill
