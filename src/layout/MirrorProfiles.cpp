#include "layout/MirrorProfiles.h"

#include "core/BasicNumbers.h"

#include <cmath>

namespace quill::layout {

namespace {

// While an entry holds its copy of a text, the profile cannot change that text in place (a
// shared text is copied on write): the same characters at the same place are the same text.
bool sameText(const QString &held, const QString &now)
{
    return held.constData() == now.constData() && held.size() == now.size();
}

} // namespace

std::optional<uint32_t> MirrorProfiles::colourNumber(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The colour texts the playbacks write are plain decimals: read those without Qt's
    // general number parser.
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        i = 1;
    }
    if (i < text.size() && text.size() - i <= 10) {
        int64_t v = 0;
        qsizetype j = i;
        for (; j < text.size(); ++j) {
            const char16_t ch = text[j].unicode();
            if (ch < u'0' || ch > u'9')
                break;
            v = v * 10 + (ch - u'0');
        }
        if (j == text.size()) {
            v = negative ? -v : v;
            if (v < INT32_MIN || v > INT32_MAX)
                return std::nullopt;
            return static_cast<uint32_t>(static_cast<int32_t>(v));
        }
    }
    if (text.startsWith(u"&H", Qt::CaseInsensitive)) {
        bool ok = false;
        const uint32_t v = text.mid(2).toUInt(&ok, 16);
        return ok ? std::optional<uint32_t>(v) : std::nullopt;
    }
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    const double rounded = basic::roundHalfEven(v);
    if (rounded < INT32_MIN || rounded > INT32_MAX)
        return std::nullopt;
    return static_cast<uint32_t>(static_cast<int32_t>(rounded));
}

bool MirrorProfiles::current(const Channel &c, const ClsFixture &profile, int32_t k, const QString &nameText)
{
    if (!sameText(c.nameText, nameText))
        return false;
    for (size_t r = 0; r < c.rangeTexts.size(); ++r)
        if (!sameText(c.rangeTexts[r], profile.properties(static_cast<int>(r) + 1, k + 2)))
            return false;
    return true;
}

void MirrorProfiles::workOut(Channel &c, const ClsFixture &profile, int32_t k, const QString &nameText)
{
    c = Channel {};
    c.nameText = nameText;
    const QStringView name = QStringView(nameText).trimmed();
    c.dimmer = name == u"dimmer";
    if (name == u"color" || name == u"strobe intensity" || c.dimmer)
        c.role = Role::Colour;
    else if (name == u"gobo")
        c.role = Role::Gobo;
    // The value ranges of a channel sit one slot above its name; the last channel a profile
    // can hold has none.
    const int rangeSlot = k + 2;
    c.hasRanges = rangeSlot <= ClsFixture::kNameSlots;
    if (!c.hasRanges)
        return;
    // Of any other channel only the first range is looked at.
    const int walked = c.role == Role::Other ? 1 : ClsFixture::kRanges;
    for (int r = 1; r <= walked; ++r) {
        c.rangeTexts.push_back(profile.properties(r, rangeSlot));
        const QStringView rangeName = QStringView(c.rangeTexts.back()).trimmed();
        if (rangeName.isEmpty())
            break;
        if (c.role == Role::Other) {
            c.firstRangeNamed = true;
            break;
        }
        c.ranges.push_back(
            {rangeName.toString(), c.role == Role::Colour ? colourNumber(rangeName) : std::nullopt});
    }
    if (!c.ranges.empty())
        c.firstRangeNamed = true;
}

const MirrorProfiles::Channel &MirrorProfiles::channel(
    int slot, const ClsFixture &profile, int32_t k, const QString &nameText)
{
    if (static_cast<int>(slots_.size()) <= slot)
        slots_.resize(static_cast<size_t>(slot) + 1);
    std::vector<Entry> &channels = slots_[static_cast<size_t>(slot)];
    if (static_cast<int32_t>(channels.size()) <= k)
        channels.resize(static_cast<size_t>(k) + 1);
    Entry &e = channels[static_cast<size_t>(k)];
    if (!e.known || !current(e.channel, profile, k, nameText)) {
        workOut(e.channel, profile, k, nameText);
        e.known = true;
    }
    return e.channel;
}

void MirrorProfiles::prepare(DeskState &d)
{
    for (int slot = 1; slot <= d.profileSlotCount(); ++slot) {
        const ClsFixture &profile = d.profile(slot);
        const int channels = std::min<int>(profile.ChannelsUsed, ClsFixture::kNameSlots);
        for (int32_t k = 0; k < channels; ++k)
            channel(slot, profile, k, profile.Channel_prop(k + 1));
    }
}

} // namespace quill::layout
