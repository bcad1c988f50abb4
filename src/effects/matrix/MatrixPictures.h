#pragma once

#include "effects/matrix/model/ClsMatrix.h"
#include "effects/matrix/model/MatrixRaster.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

// The pixel-matrix editor's pictures at the edge of Qt's: rasters to and from QImage, the
// message drawn in a font for the scrolling text, the frames of an animated GIF decoded one
// by one in memory, and the two picture libraries read from their folders. No window: the
// editor and the tests call these.
namespace quill::matrix {

Raster fromImage(const QImage &image);
QImage toImage(const Raster &raster);

// The text pane's work picture: the message in the font and text colour on the background,
// (2W + w) x 3H pixels with its line's top-left at (W, H + offset); w is the message's
// width in the font.
Raster drawTextWork(const QString &message, const QFont &font, int32_t textColour, int32_t background,
    int32_t width, int32_t height, int32_t offset);

// The file's frames, each decoded alone from the one-frame GIF its blocks make; the frames
// before a fault stay and fault says what stopped the reading.
QList<QImage> loadGifFrames(const QString &path, QString *fault);
// Each frame picture drawn stretched over a W x H picture of the background colour (its
// transparent pixels show the background), one pixel a cell; frames 0 to last.
std::shared_ptr<ClsMatrix> buildGifFrames(
    const QList<QImage> &pictures, int32_t last, int32_t width, int32_t height, int32_t background);

// A library file must be smaller than this many bytes.
inline constexpr qint64 kLibraryFileLimit = 50000;
// The message that names a library file too large to use.
QString tooLargeMessage(const QString &path);

struct LibraryPicture {
    QString name; // file name with extension
    QImage picture; // as loaded (a GIF's first frame)
};
struct Library {
    QList<LibraryPicture> pictures;
    // Files left out, a line each; none of them is deleted.
    QStringList tooLarge; // full paths of files of 50,000 bytes or more (images only)
    QStringList notPictures; // names of files that are no picture or too many pixels
};
// The folder's files in name order, created when missing. The image library refuses
// files of 50,000 bytes or more; both refuse files that are no picture or whose pixels
// exceed kMostPicturePixels.
Library loadLibrary(const QString &folder, bool limitFileSize);

// The 50 x 50 thumbnail of a picture, kept in proportion on black.
QImage thumbnail(const QImage &picture);

} // namespace quill::matrix
