/*
 * Turns the published pages and buttons into the script text the browser page reads.
 * encodeDataReply walks the pages in order, takes each page's encoding and, through
 * GetJSButtonArray, those of its buttons, and joins them into two flat arrays. The setters here
 * empty their object's cache and the next EncodeJSON refills it, with texts escaped by quoteJS on
 * the way in.
 */
#include "desk/model/WebRemotePages.h"

namespace quill::webremote {
namespace {

const QString kSeparator = QStringLiteral(",\r\n");

QString boolText(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QString escapeJS(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'"' || u == u'\'') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u < 0x20 || u == 0x7f || u == u'<' || u == u'>' || u > 0x7e) {
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

QString quoteJS(const QString &text)
{
    return QLatin1Char('"') + escapeJS(text) + QLatin1Char('"');
}

void clsButtonInfo::setCaption(const QString &value)
{
    caption_ = value;
    // Empty means stale: a finished encoding has at least its braces, so the two can't be
    // confused.
    cache_.clear();
}

void clsButtonInfo::setIsOn(bool value)
{
    isOn_ = value;
    cache_.clear();
}

void clsButtonInfo::setIsLocked(bool value)
{
    isLocked_ = value;
    cache_.clear();
}

void clsButtonInfo::setButtonType(int32_t value)
{
    buttonType_ = value;
    cache_.clear();
}

const QString &clsButtonInfo::EncodeJSON(const QString &pageId, const QString &buttonId) const
{
    // The cache belongs to the ids it was made with: a button always answers for the page
    // and id it was published under.
    if (cache_.isEmpty())
        cache_ = QStringLiteral("{sPageID: ") + quoteJS(pageId) + QStringLiteral(", sButtonID: ")
            + quoteJS(buttonId) + QStringLiteral(", sCaption: ") + quoteJS(caption_)
            + QStringLiteral(", bIsOn: ") + boolText(isOn_) + QStringLiteral(", bIsLocked: ")
            + boolText(isLocked_) + QStringLiteral(", nButtonType: ") + QString::number(buttonType_)
            + QLatin1Char('}');
    // Refers to the cache itself, so a later setter empties the text the caller holds.
    return cache_;
}

void clsPageInfo::setName(const QString &value)
{
    name_ = value;
    cache_.clear();
}

const QString &clsPageInfo::EncodeJSON(const QString &pageId) const
{
    if (cache_.isEmpty())
        cache_ = QStringLiteral("{sID: ") + quoteJS(pageId) + QStringLiteral(", sName: ") + quoteJS(name_)
            + QLatin1Char('}');
    return cache_;
}

QString clsPageInfo::GetJSButtonArray(const QString &pageId) const
{
    QStringList parts;
    // order() lists just the ids that have an object, so find() gives no null here.
    for (const QString &id : buttons_.order())
        parts << buttons_.find(id)->EncodeJSON(pageId, id);
    return parts.join(kSeparator);
}

QString PublishedPages::encodeDataReply() const
{
    QStringList pageParts;
    QStringList buttonParts;
    for (const QString &id : pages_.order()) {
        const clsPageInfo *page = pages_.find(id);
        pageParts << page->EncodeJSON(id);
        const QString buttons = page->GetJSButtonArray(id);
        // A page without buttons yields an empty text; joining it would put two separators in a
        // row, a hole in the script's array.
        if (!buttons.isEmpty())
            buttonParts << buttons;
    }
    return QStringLiteral("{  bSuccess: true, aPages: [\r\n") + pageParts.join(kSeparator)
        + QStringLiteral("\r\n], aButtons: [\r\n") + buttonParts.join(kSeparator)
        + QStringLiteral("\r\n], sPageTitle: ") + quoteJS(title_) + QStringLiteral(" }");
}

} // namespace quill::webremote
