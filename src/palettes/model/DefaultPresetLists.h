#pragma once

// What the show's default presets are made of: the names of each generated category,
// gathered from the value ranges of the loaded profiles, the channel types each category
// records, and the Shutter presets, which name the shutter channel of every fixture.
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>

namespace quill {

struct DeskState;
namespace presetfile {
struct PresetFile;
}

class DefaultPresetLists {
public:
    // The generated categories, in the order their folders are written.
    enum Category {
        ColorList,
        GoboList,
        ShutterList,
        BeamList,
        FunctionList,
        RotationList,
        SpeedList,
        kCategories
    };

    // The category's folder name ("Color", "Gobo", ...).
    static const char *categoryName(Category list);
    // The channel types a generated category records; none for Shutter, which has its own
    // writer (shutterPreset).
    static const QStringList &channelTypesOf(Category list);
    // The Shutter preset of that name: a record for the shutter channel of every patched
    // fixture that has one, at the level of the range that bears the name exactly (level 0
    // and "none" where it has none); the fixtures with such a range make its fixture list.
    static presetfile::PresetFile shutterPreset(const DeskState &d, const QString &name);

    // Rebuilds the seven lists from the value-range names of every loaded profile's
    // channels of each category: each name once, letter case aside, in the order first met.
    void rebuild(const DeskState &d);
    const QStringList &names(Category list) const { return lists_[size_t(list)]; }
    // The list of the category of that name as the last rebuild left it; empty for any
    // other category.
    const QStringList &namesOf(const QString &category) const;

private:
    std::array<QStringList, kCategories> lists_;
};

} // namespace quill
