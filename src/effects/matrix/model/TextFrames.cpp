/*
 * Cuts a drawn message into the frames of a scrolling text and settles the message's letter case.
 * buildTextFrames moves the window's offset over the work picture, and appendWindow copies the
 * pixels at that offset into a new frame of the store. The case side is separate: convertCase
 * hands title case to Titulo, which asks IsRomanic and IsPreposition about its words, and both
 * search the bar-separated lists.
 */
#include "effects/matrix/model/TextFrames.h"

#include <QStringList>

namespace quill::matrix {
namespace {

const QString kRomanNumerals = QStringLiteral("II|III|IV|VI|VII|VIII|IX|XI|XII|");
const QString kSmallWords = QStringLiteral(
    "a|ante|bajo|con|contra|de|desde|hasta|para|por|segun|sin|sobre|tras|y|al|la|el|en|del|los|"
    "las|que|es|");
const QString kNamePrefix = QStringLiteral("Santa|");

bool inList(const QString &list, const QString &word)
{
    // Whole entries are compared, so "co" is not found through "con"; the empty part after the
    // closing bar is dropped.
    return list.split(QLatin1Char('|'), Qt::SkipEmptyParts).contains(word);
}

void appendWindow(ClsMatrix &store, const Raster &work, int32_t width, int32_t height, int32_t x0, int32_t y0)
{
    auto frame = std::make_shared<ClsColours>();
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
            frame->SetColor(y * width + x, work.pixel(x0 + x, y0 + y));
    store.SetFrame(store.Count(), frame);
}

} // namespace

std::shared_ptr<ClsMatrix> buildTextFrames(
    const Raster &work, int32_t width, int32_t height, TextDirection direction, bool swing)
{
    auto store = std::make_shared<ClsMatrix>();
    store->setWidth(int16_t(width));
    store->setHeight(int16_t(height));
    if (width <= 0 || height <= 0)
        return store;
    if (direction == TextDirection::Left || direction == TextDirection::Right) {
        // The last offset with the window still inside the picture. A matrix 16 wide and a message
        // of 40 make a picture of 72, so offsets 0 to 56 give 57 frames; a picture narrower than
        // the matrix makes this negative and no frame is added.
        const int32_t last = work.width() - width;
        const bool rightwards = direction == TextDirection::Right;
        const int32_t from = rightwards ? last : 0;
        const int32_t step = rightwards ? -1 : 1;
        for (int32_t x0 = from; rightwards ? x0 >= 0 : x0 <= last; x0 += step)
            appendWindow(*store, work, width, height, x0, height);
        // The way back starts at the offset where the first run ended, so the turning frame is
        // stored twice.
        if (swing) {
            const int32_t back = rightwards ? 0 : last;
            for (int32_t x0 = back; rightwards ? x0 <= last : x0 >= 0; x0 -= step)
                appendWindow(*store, work, width, height, x0, height);
        }
        return store;
    }
    const int32_t last = work.height() - height;
    const bool downwards = direction == TextDirection::Down;
    for (int32_t y0 = downwards ? last : 0; downwards ? y0 >= 0 : y0 <= last; y0 += downwards ? -1 : 1)
        appendWindow(*store, work, width, height, width, y0);
    return store;
}

QString convertCase(const QString &message, TextCase choice)
{
    switch (choice) {
    case TextCase::Upper:
        return message.toUpper();
    case TextCase::Lower:
        return message.toLower();
    case TextCase::Proper:
        return Titulo(message);
    case TextCase::AsTyped:
        break;
    }
    return message;
}

bool IsRomanic(const QString &word)
{
    const QString w = word.trimmed();
    return !w.isEmpty() && inList(kRomanNumerals, w.toUpper());
}

bool IsPreposition(const QString &word, bool isName)
{
    const QString w = word.trimmed();
    if (w.isEmpty())
        return false;
    // The list as stored has "Santa" with its capital, so a lower-case word never finds it;
    // kept as it was.
    return inList(isName ? kNamePrefix + kSmallWords : kSmallWords, w.toLower());
}

QString Titulo(const QString &expresion)
{
    const QString text = expresion.trimmed().toLower();
    if (text.isEmpty())
        return {};
    QStringList words;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The text is already in lower case here, so "PLAZA de carlos III" comes out as "Plaza de
        // Carlos III". A small word stays small even in first place.
        if (IsRomanic(word))
            words << word.toUpper();
        else if (!IsPreposition(word, false))
            words << word.left(1).toUpper() + word.mid(1);
        else
            words << word;
    }
    return words.join(QLatin1Char(' '));
}

} // namespace quill::matrix
