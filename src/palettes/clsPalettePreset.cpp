/*
 * Records the look on the desk as a palette preset file and edits a cuelist's preset events by
 * step. makeCustomPresetFile walks the patched fixtures, asks returnAChannelForAPropertyName where
 * each listed type sits in a fixture's profile, and gathers records and a trailer that are encoded
 * and written in one go. The two event functions change the collection handed to them in place. A
 * single category text, shared by the whole program, is set through setActivePaletteCategory and
 * decides which events a removal without override takes.
 */
#include "palettes/clsPalettePreset.h"

#include "core/DeskState.h"
#include "core/RecordCodec.h"
#include "core/SafeFile.h"
#include "core/libParsePath.h"
#include "palettes/PresetFile.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace quill {
namespace {

// Built at the first call, so the getter and setter may run before other static objects exist.
QString &activeCategory()
{
    static QString category;
    return category;
}

} // namespace

FixtureListText::FixtureListText(const QString &text)
    : text_(trimBlanks(text))
{
}

FixtureListText &FixtureListText::operator=(const QString &text)
{
    text_ = trimBlanks(text);
    return *this;
}

QString activePaletteCategory()
{
    return activeCategory();
}

void setActivePaletteCategory(const QString &category)
{
    activeCategory() = category;
}

// The position returned counts from 1, which leaves 0 free for every failure: a fixture out of
// range, a slot out of range or without a profile, or no channel of that name.
int32_t clsPalettePreset::returnAChannelForAPropertyName(int32_t fixture, const QString &channelType)
{
    // Profiles name at most 36 channels here: the 37th slot is never searched.
    constexpr int kSearchedChannels = 36;
    DeskState &d = desk();
    if (fixture < 1 || fixture > d.fixtureCount)
        return 0;
    const int slot = d.fixtureProfileSlot[fixture];
    if (slot < 1 || slot > d.profileSlotCount() || !d.fixtureProfiles[size_t(slot)])
        return 0;
    const ClsFixture &profile = *d.fixtureProfiles[size_t(slot)];
    const QString wanted = trimBlanks(channelType);
    for (int c = 1; c <= kSearchedChannels; ++c) {
        if (trimBlanks(profile.Channel_prop(c)).compare(wanted, Qt::CaseInsensitive) == 0)
            return c;
    }
    return 0;
}

bool clsPalettePreset::makeCustomPresetFile(QString &path, const QString &visual,
    const QStringList &channelTypes, bool allFixtures, const SelectionTest &isSelected, QString *error)
{
    DeskState &d = desk();
    // path comes in as a bare name or a path and is overwritten below, so the base name has to be
    // taken from it first.
    const QString name
        = libParsePath::getPathPart(QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')), 4);
    const QString show = libParsePath::getPathPart(d.showFileName, 4);
    const QString folder
        = QDir(programFolder())
              .filePath(QStringLiteral("Palettes/") + show + QLatin1Char('/') + currentTypeName);
    path = QDir(folder).filePath(name + QStringLiteral(".USF"));

    presetfile::PresetFile preset;
    QString fixtures;
    for (int32_t n = 1; n <= d.fixtureCount; ++n) {
        // Fixtures 3 and 4 give " 3, 4,". The list is built apart from the records: a fixture with
        // none of the types is still listed, and one not selected still gets records.
        if (allFixtures || (isSelected && isSelected(n)))
            fixtures += QLatin1Char(' ') + QString::number(n) + QLatin1Char(',');
        const int slot = d.fixtureProfileSlot[n];
        for (const QString &type : channelTypes) {
            const int32_t i = returnAChannelForAPropertyName(n, type);
            if (i <= 0)
                continue;
            // Needs no check of its own: a position above 0 proves that the slot is in range and
            // holds a profile.
            const ClsFixture &profile = *d.fixtureProfiles[size_t(slot)];
            presetfile::PresetFixtureRecord r;
            r.fixtureName = d.fixtureAlias[n];
            r.fixtureNumber = n;
            // Both numbers count from 1, hence the less 1: start channel 101 and position 3 give
            // channel 103. A channel beyond the desk's range is still recorded, with the value 0.
            r.dmxChannel = d.fixtureStartChannel[n] + i - 1;
            r.value = r.dmxChannel >= 1 && r.dmxChannel <= d.channelCount ? d.dmxLevels[r.dmxChannel] : 0;
            r.channelName = profile.Channel_prop(i);
            preset.records.push_back(std::move(r));
        }
    }
    preset.trailer.presetName = name.isEmpty() ? QStringLiteral("renameScene") : name;
    preset.trailer.fixtureList = fixtures;
    preset.trailer.presetVisual
        = libParsePath::getPathPart(QString(visual).replace(QLatin1Char('/'), QLatin1Char('\\')), 6);

    // The categories' folders come with the palette; a show that has none yet gets the one
    // this preset goes to, so that the operator's first preset is not lost to it.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("The folder %1 could not be made").arg(safefile::shownPath(folder));
        return false;
    }
    return safefile::writeAtomically(path, presetfile::encode(preset), error);
}

void clsPalettePreset::removeEventIfInCurrentStep(EventCollection &events, int32_t step, bool override)
{
    const QString category = trimBlanks(activePaletteCategory());
    // Runs backwards because an erase shifts the later entries down; i stays one above the index
    // so that the unsigned counter can end at 0. With override the step is not looked at and the
    // whole collection empties, null entries included.
    for (size_t i = events.size(); i >= 1; --i) {
        const std::shared_ptr<clsEvent> &e = events[i - 1];
        const bool matches = e && e->eventStepNumber == step && trimBlanks(e->eventType) == category;
        if (override || matches)
            events.erase(events.begin() + std::ptrdiff_t(i - 1));
    }
}

void clsPalettePreset::changeMyStepNumber(EventCollection &events, int32_t fromStep, int32_t toStep)
{
    // The events themselves are changed, so every holder of these shared pointers sees the new
    // step. Events already on toStep stay and are joined by the moved ones.
    for (const std::shared_ptr<clsEvent> &e : events)
        if (e && e->eventStepNumber == fromStep)
            e->eventStepNumber = toStep;
}

} // namespace quill
