// The movement shape file (.QSH): the whole decode, the byte-exact write back of a shape
// read whole, and the trailer that the control palette's offset editor reads and rewrites
// in place.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "effects/shapes/model/ShapeFile.h"
#include "effects/shapes/model/ShapeFileTrailer.h"

namespace quill::fuzz {

int shape(const uint8_t *data, size_t size)
{
    prepareOnce();
    const QByteArray bytes = bytesOf(data, size);
    QString error;
    const std::optional<int16_t> count = shapefile::checkedStepCount(bytes, &error);
    const std::optional<shapefile::ShapeFile> decoded = shapefile::decode(bytes, &error);
    if (decoded && !count)
        fail("shape", QStringLiteral("a shape is read whose step count is refused"));
    if (!decoded && error.isEmpty())
        fail("shape", QStringLiteral("a refused shape gives no reason"));

    QString trailerError;
    const std::optional<shapefile::ShapeTrailer> trailer = shapefile::readTrailer(bytes, &trailerError);
    if (trailer.has_value() != count.has_value())
        fail("shape", QStringLiteral("the trailer and the step count disagree on the file: ") + trailerError);
    if (trailer) {
        // A rewrite keeps every byte but the last three.
        shapefile::ShapeTrailer changed {
            uint8_t(trailer->shapeStepOffset + 1), int16_t(~trailer->shapeShiftLast)};
        const std::optional<QByteArray> rewritten = shapefile::withTrailer(bytes, changed, &trailerError);
        if (!rewritten || rewritten->size() != bytes.size()
            || rewritten->left(bytes.size() - shapefile::kTrailerSize)
                != bytes.left(bytes.size() - shapefile::kTrailerSize))
            fail("shape", QStringLiteral("the trailer's rewrite changed more than the trailer"));
        const std::optional<shapefile::ShapeTrailer> back = shapefile::readTrailer(*rewritten);
        if (!back || back->shapeStepOffset != changed.shapeStepOffset
            || back->shapeShiftLast != changed.shapeShiftLast)
            fail("shape", QStringLiteral("a rewritten trailer does not read back"));
    }
    if (!decoded)
        return 0;
    if (trailer->shapeStepOffset != decoded->shapeStepOffset
        || trailer->shapeShiftLast != decoded->shapeShiftLast)
        fail("shape", QStringLiteral("the trailer reads other settings than the whole file"));

    // Every byte of a shape file is a field: the writer gives the file back as it was.
    const std::optional<QByteArray> again = shapefile::encode(*decoded, &error);
    if (!again)
        fail("shape", QStringLiteral("a shape read from a file cannot be written back: ") + error);
    if (*again != bytes)
        fail("shape", QStringLiteral("a shape written back differs from its file"));
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(shape)
