#pragma once

#include "effects/shapes/model/ShapeFile.h"
#include "effects/shapes/model/ShapeSteps.h"

#include <QImage>
#include <QString>
#include <QWidget>

class QListWidget;
class QMenuBar;
class QPushButton;

namespace quill {

// The preview of a shape's path on black: white lines from step to step and the white step
// numbers. The pictures for the palette's shape buttons are the same drawing with lines 6
// pixels wide and no numbers.
class ShapePathPicture : public QWidget {
    Q_OBJECT
public:
    explicit ShapePathPicture(QWidget *parent);
    shapesteps::PathPreview path;

    // The preview picture of a shape, 172 pixels square, drawn offscreen.
    static QImage thumbnail(const shapefile::ShapeFile &shape);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// "Load New Shape": the shape files of the Shapes folder with the path of the one clicked,
// and "Apply Shape", which lays it onto the selected fixtures from step 1 or after the
// current playback's last step (myAppend, as the Advanced FX Tool's menu opened it). It
// also makes the preview pictures images\Shapes\<name>.bmp the control palette's shape
// buttons show: offscreen, without showing a window. Keys go to the programming panel's
// desk keys.
class dialogFileShapes : public QWidget {
    Q_OBJECT
public:
    static dialogFileShapes &instance();
    dialogFileShapes();

    QMenuBar *menuBar = nullptr;
    QListWidget *File1 = nullptr;
    ShapePathPicture *Picture1 = nullptr;
    QPushButton *cmdApply = nullptr;
    bool myAppend = false;

    // Shows the picker (kept on top) to apply from step 1 or after the last step.
    static void openPicker(bool append);
    // The files listed afresh.
    void refreshList();
    void File1_Click();
    void cmdApply_Click();

    // Every listed shape file's preview picture drawn and saved again.
    static void updateShapePictures();
    // The first listed shape file has its picture; an empty folder answers true (there is
    // nothing to draw and nothing to say).
    static bool checkIfDirecotoryWasCreated();
    // At start-up: the pictures drawn when the first listed file has none.
    static void makeMissingPictures();

    static QString shapesFolder();
    static QString picturesFolder();
    // The shape files of the Shapes folder, by name (any case of the extension).
    static QStringList shapeFileNames();

private:
    static bool isShapeName(const QString &name);
};

} // namespace quill
