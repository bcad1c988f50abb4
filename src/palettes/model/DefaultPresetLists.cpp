/*
 * Collects the names that the loaded fixture profiles give to their channel ranges into one list
 * per preset category, and builds a shutter preset from such a name. rebuild walks the profiles in
 * slot order and refills all the lists in lists_; namesOf then answers from what the last rebuild
 * left there. shutterPreset does not use the lists: it goes through the fixtures and searches each
 * profile's shutter ranges for the name.
 */
#include "palettes/model/DefaultPresetLists.h"

#include "core/DeskState.h"
#include "core/RecordCodec.h"
#include "fixtures/model/ClsFixture.h"
#include "palettes/model/PresetFile.h"
#include "palettes/model/PresetFixtures.h"

#include <QSet>
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace quill {

using namespace presetfixtures;

namespace {

// The position in this table is the category's index: categoryName reads it with the Category
// value, and namesOf uses the same position in lists_. A new category has to be entered at the
// same place in all of them.
const char *const kGeneratedCategories[]
    = {"Color", "Gobo", "Shutter", "Beam", "Function", "Rotation", "Speed"};

} // namespace

// Shutter has no channel types here and gets the empty list. The lists are static, so the returned
// reference stays valid.
const QStringList &DefaultPresetLists::channelTypesOf(Category list)
{
    static const QStringList color = {QStringLiteral("color"), QStringLiteral("color1"),
        QStringLiteral("color2"), QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue"),
        QStringLiteral("amber"), QStringLiteral("white"), QStringLiteral("white1")};
    static const QStringList gobo
        = {QStringLiteral("gobo"), QStringLiteral("gobo1"), QStringLiteral("gobo2")};
    static const QStringList beam = {QStringLiteral("dimmer"), QStringLiteral("iris"),
        QStringLiteral("effects wheel"), QStringLiteral("prism"), QStringLiteral("focus"),
        QStringLiteral("intensity"), QStringLiteral("frost"), QStringLiteral("zoom")};
    static const QStringList function = {QStringLiteral("color function"), QStringLiteral("gobo function"),
        QStringLiteral("color function 1"), QStringLiteral("color function 2"), QStringLiteral("control")};
    static const QStringList rotation = {QStringLiteral("rotating gobo"), QStringLiteral("gobo rotation"),
        QStringLiteral("rotation fine"), QStringLiteral("gobo1 rotation"), QStringLiteral("gobo2 rotation"),
        QStringLiteral("prism rotation"), QStringLiteral("prism rotate")};
    static const QStringList speed = {QStringLiteral("m speed")};
    static const QStringList none;
    switch (list) {
    case ColorList:
        return color;
    case GoboList:
        return gobo;
    case BeamList:
        return beam;
    case FunctionList:
        return function;
    case RotationList:
        return rotation;
    case SpeedList:
        return speed;
    case ShutterList:
    case kCategories:
        break;
    }
    return none;
}

const char *DefaultPresetLists::categoryName(Category list)
{
    // The index is not checked, so the caller must pass one of the real lists, not the end marker
    // kCategories.
    return kGeneratedCategories[size_t(list)];
}

namespace {

// One category list: names in the order first offered, each once whatever its letter case.
class NameList {
public:
    // Binds to the target list and empties it at once, so creating a NameList already discards the
    // names of the previous rebuild.
    explicit NameList(QStringList &names)
        : names_(names)
    {
        names_.clear();
    }
    void offer(const QString &name)
    {
        if (trimBlanks(name).isEmpty())
            return;
        // The key ignores letter case but not blanks: after "Red", a "RED" is dropped, while "Red
        // " with a trailing blank counts as another name. The spelling offered first is the one
        // kept.
        const QString key = name.toLower();
        if (keys_.contains(key))
            return;
        keys_.insert(key);
        names_.push_back(name);
    }

private:
    QStringList &names_;
    QSet<QString> keys_;
};

} // namespace

void DefaultPresetLists::rebuild(const DeskState &d)
{
    using Role = ClsFixture::Role;
    std::vector<const ClsFixture *> profiles;
    // Slots count from 1, and the smaller of the two counts keeps the index inside the table.
    // Empty slots are passed over.
    for (int slot = 1; slot <= std::min(d.profileCount, d.profileSlotCount()); ++slot)
        if (const ClsFixture *p = d.fixtureProfiles[size_t(slot)].get())
            profiles.push_back(p);

    // The names of range k of channel c; a channel whose ranges lie outside the profile's
    // table (its 37th) names none.
    const auto rangeName = [](const ClsFixture &p, int32_t c, int k) {
        // The ranges of channel c are kept in column c + 1. A channel number below 1 gives an
        // empty name as well, which offer ignores.
        return c >= 1 && c < ClsFixture::kNameSlots ? p.properties(k, c + 1) : QString();
    };
    // The order of the loops sets the order of the names: everything from the first profile, role
    // by role, comes before anything from the second. Called with a single role, it takes that
    // role through all profiles before the next call starts another.
    const auto pass = [&](NameList &list, std::initializer_list<Role> roles) {
        for (const ClsFixture *p : profiles)
            for (Role role : roles)
                for (int k = 1; k <= ClsFixture::kRanges; ++k)
                    list.offer(rangeName(*p, p->role(role), k));
    };
    // All the lists are emptied here, before any pass, so a category that finds no names ends up
    // empty and does not keep old ones.
    NameList color(lists_[ColorList]);
    NameList gobo(lists_[GoboList]);
    NameList shutter(lists_[ShutterList]);
    NameList beam(lists_[BeamList]);
    NameList function(lists_[FunctionList]);
    NameList rotation(lists_[RotationList]);
    NameList speed(lists_[SpeedList]);

    pass(color,
        {Role::colorChannel, Role::colorChannel1, Role::colorChannel2, Role::redChannel, Role::blueChannel,
            Role::greenChannel, Role::whiteChannel, Role::white1Channel, Role::amberChannel});
    pass(gobo, {Role::goboChannel, Role::goboChannel1, Role::goboChannel2});
    pass(shutter, {Role::shutterChannel});
    // Focus and dimmer range by range, then each of the other beam channels whole.
    for (const ClsFixture *p : profiles)
        for (int k = 1; k <= ClsFixture::kRanges; ++k) {
            // The two channels alternate: focus range 1, dimmer range 1, focus range 2 and so on,
            // within each profile.
            beam.offer(rangeName(*p, p->focusChannel(), k));
            beam.offer(rangeName(*p, p->dimmmerChannel(), k));
        }
    // One pass per role, so iris names from every profile come before those of the next role.
    // Going over the dimmer again makes no duplicates, because NameList drops names it already
    // holds.
    for (Role role :
        {Role::irisChannel, Role::dimmmerChannel, Role::prismChannel, Role::frostChannel, Role::zoomChannel})
        pass(beam, {role});
    for (Role role : {Role::controlChannel, Role::theColorFunctionChannel, Role::colorFunction1,
             Role::colorFunction2, Role::goboFunctionChannel})
        pass(function, {role});
    for (Role role : {Role::goboRotationChannel, Role::gobo1RotationChannel, Role::gobo2RotationChannel,
             Role::prismRotationChannel, Role::effectRotationChannel})
        pass(rotation, {role});
    pass(speed, {Role::speedChannel});
}

const QStringList &DefaultPresetLists::namesOf(const QString &category) const
{
    static const QStringList none;
    // The comparison is exact, letter case included: "Color" finds its list, "color" gets the
    // empty one. The reference points into lists_, so its contents change with the next rebuild.
    for (size_t i = 0; i < lists_.size(); ++i)
        if (category == QLatin1String(kGeneratedCategories[i]))
            return lists_[i];
    return none;
}

// Each fixture with a usable shutter channel gets a record, whether or not its profile knows the
// name. Only the fixtures with a match get a value from the profile and an entry in the trailer's
// fixture list.
presetfile::PresetFile DefaultPresetLists::shutterPreset(const DeskState &d, const QString &name)
{
    presetfile::PresetFile preset;
    preset.trailerWithoutRecords = true;
    QString fixtures;
    const int32_t count = fixturesInTables(d);
    for (int32_t k = 1; k <= count; ++k) {
        const ClsFixture *p = profileOf(d, k);
        // A fixture without a profile is treated like one without a shutter channel and skipped.
        const int32_t s = p ? p->shutterChannel() : 0;
        if (s <= 0 || s >= ClsFixture::kNameSlots)
            continue;
        presetfile::PresetFixtureRecord r;
        r.fixtureName = std::as_const(d).fixtureAlias[k];
        r.fixtureNumber = k;
        // Both numbers count from 1, hence the - 1: a fixture starting at 101 with its shutter on
        // channel 3 uses 103.
        r.dmxChannel = d.fixtureStartChannel[k] + s - 1;
        r.channelName = p->Channel_prop(s);
        // Stays in the record if no range below carries the name.
        r.propertyName = QStringLiteral("none");
        // Here the name must be the range's own, letter case and blanks included.
        for (int range = 1; range <= ClsFixture::kRanges; ++range) {
            const QString have = p->properties(range, s + 1);
            if (!trimBlanks(have).isEmpty() && have == name) {
                r.value = p->from(range, s + 1);
                r.propertyName = have;
                fixtures += listEntry(k);
                // The first matching range wins, which also keeps the fixture from being listed
                // twice.
                break;
            }
        }
        preset.records.push_back(std::move(r));
    }
    preset.trailer.presetName = name;
    preset.trailer.presetVisual = name;
    preset.trailer.fixtureList = fixtures;
    return preset;
}

} // namespace quill
