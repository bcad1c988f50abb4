/*
 * Holds the process's one desk state and the helpers that keep its tables consistent. Profiles and
 * wall textures are created blank on first use, so callers get a reference without testing for
 * null. Attribute texts and free flags change together, or the flags are rebuilt from the texts.
 */
#include "core/DeskState.h"

#include <utility>

namespace quill {

DeskState::DeskState()
{
    setProfileSlotCount(kClearedProfileSlots);
}

ClsFixture &DeskState::profile(int slot)
{
    // Index 0 exists in the table but is refused: with 25 slots, 1 to 25 pass while 0 and 26
    // throw.
    if (slot < 1 || slot > profileSlotCount())
        throw RangeError(QStringLiteral("Subscript out of range (profile slot %1)").arg(slot));
    // Looking at a slot that holds a profile writes nothing.
    const auto at = static_cast<size_t>(slot);
    if (!fixtureProfiles[at])
        fixtureProfiles.set(at, std::make_shared<ClsFixture>());
    return *fixtureProfiles[at];
}

void DeskState::setProfileSlotCount(int n)
{
    // One entry more than n, for the unused index 0: 25 slots make 26 entries, and a negative n
    // leaves index 0 alone.
    fixtureProfiles.resize(static_cast<size_t>(std::max(n, 0)) + 1);
}

namespace {
bool isFreeAttribute(const QString &attribute)
{
    return attribute == QLatin1String("none");
}
} // namespace

void DeskState::setChannelAttribute(int32_t c, const QString &attribute)
{
    channelAttribute.set(c, attribute);
    channelFree[c] = isFreeAttribute(attribute);
}

void DeskState::refreshChannelFree()
{
    channelFree.resize(channelAttribute.upper());
    for (int32_t c = 0; c <= channelAttribute.upper(); ++c)
        channelFree[c] = isFreeAttribute(std::as_const(channelAttribute)[c]);
}

void DeskState::compactTexts()
{
    for (Table<QString> *t : {&channelAttribute, &channelColorText, &channelFixtureLabel, &channelFixtureType,
             &channelReservedText, &shortcutSequencePath, &pilotConfigPath, &fixtureAlias, &fixtureSlotName,
             &fixtureView, &fixtureLayer, &fixtureMatrixFlag})
        t->compact();
}

clsWallTextures &DeskState::wallImages()
{
    if (!myClsWallImages)
        myClsWallImages.emplace();
    return *myClsWallImages;
}

ClsFixture &DeskState::editedProfile()
{
    if (!editedProfileRef)
        editedProfileRef = std::make_shared<ClsFixture>();
    return *editedProfileRef;
}

namespace {
std::unique_ptr<DeskState> &instance()
{
    static std::unique_ptr<DeskState> state = std::make_unique<DeskState>();
    return state;
}
} // namespace

DeskState &desk()
{
    return *instance();
}

void resetDeskState()
{
    // The new state is built before the old one is destroyed; references taken from desk() earlier
    // dangle afterwards.
    instance() = std::make_unique<DeskState>();
}

} // namespace quill
