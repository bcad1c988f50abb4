/*
 * Converts between Qt images and the editor's rasters and colour frames, and reads GIFs and
 * picture folders from disk. The functions share no state; pixels pass through qtColour() and
 * packed(), so the swap of byte order stays in one place. An animated GIF goes through
 * loadGifFrames() and then buildGifFrames(), which fits its pictures to the matrix. Unreadable
 * input is reported in the results, as a fault text or a list of file names, next to whatever
 * could be read.
 */
#include "effects/matrix/MatrixPictures.h"

#include "effects/matrix/model/GifBlocks.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

namespace quill::matrix {
namespace {

// A packed colour (red low) and a Qt RGB value (red high) are the same three bytes in
// the other order.
QRgb qtColour(int32_t packed)
{
    // Packed red 0x0000FF becomes 0xFFFF0000, as qRgb() also sets full alpha.
    return qRgb(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

int32_t packed(QRgb c)
{
    return rgb(qRed(c), qGreen(c), qBlue(c));
}

} // namespace

Raster fromImage(const QImage &image)
{
    // RGB32 holds one 32-bit word a pixel, which is what allows a scan line to be read as QRgb
    // below.
    const QImage rgb32 = image.convertToFormat(QImage::Format_RGB32);
    Raster r(rgb32.width(), rgb32.height());
    for (int y = 0; y < rgb32.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb32.constScanLine(y));
        for (int x = 0; x < rgb32.width(); ++x)
            r.setPixel(x, y, packed(line[x]));
    }
    return r;
}

QImage toImage(const Raster &raster)
{
    // The new image's memory is uninitialised, so the loops must write each pixel.
    QImage image(raster.width(), raster.height(), QImage::Format_RGB32);
    for (int y = 0; y < raster.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < raster.width(); ++x)
            line[x] = qtColour(raster.pixel(x, y));
    }
    return image;
}

Raster drawTextWork(const QString &message, const QFont &font, int32_t textColour, int32_t background,
    int32_t width, int32_t height, int32_t offset)
{
    const QFontMetrics metrics(font);
    const int32_t w = message.isEmpty() ? 0 : metrics.horizontalAdvance(message);
    // Leaves one matrix width free on both sides and one height above and below. A 16 x 8 matrix
    // with a message 40 pixels wide gives 72 x 24.
    QImage work(2 * width + w, 3 * height, QImage::Format_RGB32);
    work.fill(qtColour(background));
    if (!message.isEmpty() && !work.isNull()) {
        QPainter p(&work);
        p.setFont(font);
        p.setPen(QColor(qtColour(textColour)));
        // drawText() takes the baseline, so the ascent is added to bring the top of the line to
        // height + offset.
        p.drawText(QPoint(width, height + offset + metrics.ascent()), message);
    }
    return fromImage(work);
}

// The fault pointer is written without a null test, so callers must pass a string.
QList<QImage> loadGifFrames(const QString &path, QString *fault)
{
    QList<QImage> pictures;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *fault = f.errorString();
        return pictures;
    }
    // The fault of the split is copied first; a frame that fails to decode later replaces it and
    // ends the loop, keeping the earlier pictures.
    const gif::Frames split = gif::splitFrames(f.readAll());
    *fault = split.fault;
    for (const QByteArray &frame : split.frames) {
        QImage picture = QImage::fromData(frame, "GIF");
        if (picture.isNull()) {
            *fault = QStringLiteral("a frame that does not decode");
            break;
        }
        pictures.append(picture);
    }
    return pictures;
}

// The index last is inclusive and may exceed the list: with 3 pictures, 5 gives 3 frames, and -1
// gives none.
std::shared_ptr<ClsMatrix> buildGifFrames(
    const QList<QImage> &pictures, int32_t last, int32_t width, int32_t height, int32_t background)
{
    auto store = std::make_shared<ClsMatrix>();
    store->setWidth(int16_t(width));
    store->setHeight(int16_t(height));
    if (width <= 0 || height <= 0)
        return store;
    QImage final(width, height, QImage::Format_RGB32);
    for (int32_t k = 0; k <= last && k < pictures.size(); ++k) {
        // The same image serves all frames, so without this fill the previous frame would show
        // through transparent pixels.
        final.fill(qtColour(background));
        {
            // The inner block ends the painter before the pixels are read back.
            QPainter p(&final);
            p.drawImage(QRect(0, 0, width, height), pictures[k]);
        }
        auto frame = std::make_shared<ClsColours>();
        // Cells are numbered row by row: in a matrix 16 wide, x = 3, y = 2 is cell 35.
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y < height; ++y)
                frame->SetColor(y * width + x, packed(final.pixel(x, y)));
        store->SetFrame(store->Count(), frame);
    }
    return store;
}

QString tooLargeMessage(const QString &path)
{
    return QStringLiteral(" FILE: ") + path
        + QStringLiteral("  This File Is too large, reduce resolution and then try again.");
}

Library loadLibrary(const QString &folder, bool limitFileSize)
{
    Library library;
    QDir dir(folder);
    if (!dir.exists())
        QDir().mkpath(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        // Tested before the file is opened; 49,999 bytes pass and 50,000 do not.
        if (limitFileSize && file.size() >= kLibraryFileLimit) {
            library.tooLarge << QDir::toNativeSeparators(file.absoluteFilePath());
            continue;
        }
        QImageReader reader(file.absoluteFilePath());
        // The size is asked for before the pixels are decoded, so an oversized picture is refused
        // without that cost. The product is taken in 64 bits because 50000 x 50000 would overflow
        // an int.
        const QSize size = reader.size();
        if (!size.isValid() || int64_t(size.width()) * size.height() > kMostPicturePixels) {
            library.notPictures << file.fileName();
            continue;
        }
        const QImage picture = reader.read();
        if (picture.isNull()) {
            library.notPictures << file.fileName();
            continue;
        }
        library.pictures.append({file.fileName(), picture});
    }
    return library;
}

QImage thumbnail(const QImage &picture)
{
    QImage thumb(50, 50, QImage::Format_RGB32);
    thumb.fill(Qt::black);
    // A 100 x 40 picture shrinks to 50 x 20 and is drawn at (0, 15), leaving black bands above and
    // below.
    const QImage scaled = picture.scaled(50, 50, Qt::KeepAspectRatio, Qt::FastTransformation);
    QPainter p(&thumb);
    p.drawImage((50 - scaled.width()) / 2, (50 - scaled.height()) / 2, scaled);
    return thumb;
}

} // namespace quill::matrix
