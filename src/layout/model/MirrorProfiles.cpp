/*
 * Turns the text of fixture profiles into roles, range bounds, colours and picture paths, so that
 * a mirror pass need not parse it. channel keeps one result per profile slot and channel, and
 * calls workOut only for an entry not yet known. A slot's results are dropped when its profile
 * object or revision changes, and all of them when the program folder moves. beginPass therefore
 * belongs before the lookups of a pass.
 */
#include "layout/model/MirrorProfiles.h"

#include "core/BasicNumbers.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "platform/model/ProgramFolder.h"

#include <cmath>

namespace quill::layout {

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
    // Ten digits at most fit int64_t with ease, so the sum cannot overflow before the range test.
    // Longer texts, and those with another character, fall through to the parsers below.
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
            // Negative numbers keep their 32-bit pattern: "-1" gives 0xFFFFFFFF.
            return static_cast<uint32_t>(static_cast<int32_t>(v));
        }
    }
    // "&HFF" gives 255; anything after the prefix that is not a hexadecimal number gives no
    // colour.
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
    // Tested after rounding, since converting a double outside the int32_t range is undefined.
    if (rounded < INT32_MIN || rounded > INT32_MAX)
        return std::nullopt;
    return static_cast<uint32_t>(static_cast<int32_t>(rounded));
}

void MirrorProfiles::workOut(Channel &c, const ClsFixture &profile, int32_t k)
{
    c = Channel {};
    // k counts from 0 and name slots from 1, so channel 0 has its name in slot 1 and its ranges in
    // slot 2. Names are compared with their case: "Dimmer" is not "dimmer".
    const QString nameText = profile.Channel_prop(k + 1);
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
        const QString text = profile.properties(r, rangeSlot);
        const QStringView rangeName = QStringView(text).trimmed();
        // The first blank name ends the list, so ranges after a gap are not read.
        if (rangeName.isEmpty())
            break;
        if (c.role == Role::Other) {
            c.firstRangeNamed = true;
            break;
        }
        Range range;
        range.from = profile.from(r, rangeSlot);
        range.too = profile.too(r, rangeSlot);
        if (c.role == Role::Colour) {
            // A name that is no number leaves the colour empty, but the range is still kept with
            // its bounds.
            range.colour = colourNumber(rangeName);
        } else {
            range.goboPath = paths::inProgramFolder(QStringLiteral("images/") + rangeName.toString());
            range.goboFileColour
                = colourNumber(libParsePath::getPathPart(paths::toStored(range.goboPath), 6));
        }
        c.ranges.push_back(std::move(range));
    }
    if (!c.ranges.empty())
        c.firstRangeNamed = true;
}

const MirrorProfiles::Channel &MirrorProfiles::channel(int slot, const ClsFixture &profile, int32_t k)
{
    if (static_cast<int>(slots_.size()) <= slot)
        slots_.resize(static_cast<size_t>(slot) + 1);
    Slot &held = slots_[static_cast<size_t>(slot)];
    // The address alone would miss an edit made in place, and the revision alone a different
    // profile put into the slot. Clearing ends references handed out earlier for this slot.
    if (held.profile != &profile || held.revision != profile.revision()) {
        held.profile = &profile;
        held.revision = profile.revision();
        held.channels.clear();
    }
    if (static_cast<int32_t>(held.channels.size()) <= k)
        held.channels.resize(static_cast<size_t>(k) + 1);
    Entry &e = held.channels[static_cast<size_t>(k)];
    if (!e.known) {
        workOut(e.channel, profile, k);
        e.known = true;
    }
    return e.channel;
}

void MirrorProfiles::workOutSlot(int slot, const ClsFixture &profile, int32_t count)
{
    // Running downwards, the first call sizes the list for all the channels: with count 20 it asks
    // for k = 19 and makes 20 entries. A count of 0 does nothing.
    for (int32_t k = count - 1; k >= 0; --k)
        channel(slot, profile, k);
}

void MirrorProfiles::beginPass()
{
    const QString folder = programFolder();
    // Gobo paths contain the folder, so a move makes them stale. The raised generation makes
    // MirrorPlan::beginPass drop its plans, and making those again refills the emptied slots.
    if (folder != programFolder_) {
        programFolder_ = folder;
        slots_.clear();
        ++generation_;
    }
}

void MirrorProfiles::prepare(DeskState &d)
{
    beginPass();
    for (int slot = 1; slot <= d.profileSlotCount(); ++slot) {
        const ClsFixture &profile = d.profile(slot);
        // The channel count is capped because workOut reads name slot k + 1, which must not pass
        // kNameSlots.
        const int channels = std::min<int>(profile.ChannelsUsed, ClsFixture::kNameSlots);
        for (int32_t k = 0; k < channels; ++k)
            channel(slot, profile, k);
    }
}

} // namespace quill::layout
