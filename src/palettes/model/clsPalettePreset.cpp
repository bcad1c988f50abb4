#include "palettes/model/clsPalettePreset.h"

#include "core/BasicNumbers.h"
#include "core/ChannelClaims.h"
#include "core/DeskError.h"
#include "core/DeskSelection.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/Notices.h"
#include "core/PathHelper.h"
#include "core/RecordCodec.h"
#include "core/SafeFile.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "engine/model/TicksWhileWaiting.h"
#include "palettes/model/DefaultPresetLists.h"
#include "palettes/model/PresetDesk.h"
#include "palettes/model/PresetFile.h"
#include "palettes/model/PresetFixtures.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quill {

using namespace presetfixtures;

namespace {

QString &activeCategory()
{
    static QString category;
    return category;
}

// A desk without windows: what the engine meets before the desk library provides its own.
class NoPresetDesk final : public PresetDesk {
public:
    void selectOnly(const std::vector<int32_t> &) override { }
    void adjustPlayBackValuesInRealTime(int32_t, int32_t, int32_t) override { }
    PlaybackSteps &playbackSteps() override { return noPlaybackSteps(); }
    int32_t thecurrentStep(int32_t) const override { return 0; }
    bool getRecordPlusLast(int32_t) const override { return false; }
    void updatePlaybacksColorMixers(int32_t) override { }
    void sendEventToPlayback(int32_t, const std::shared_ptr<clsEvent> &) override { }
    bool paletteLiveMode() const override { return false; }
    void autoRecord() override { }
};

PresetDeskProvider &provided()
{
    static PresetDeskProvider provider = nullptr;
    return provider;
}

struct Category {
    const char *name;
    const char *folder;
};
// Compared exactly and in this order: the first match gives the folder text.
constexpr Category kCategories[] = {{"Color", "\\Color\\"}, {"Gobo", "\\Gobo\\"}, {"Shutter", "\\Shutter\\"},
    {"Beam", "\\Beam\\"}, {"User", "\\User\\"}, {"Position", "\\Position\\"}, {"Function", "\\Function\\"},
    {"ShapeShortcuts", "\\Shapes\\"}, {"RGBProfiles", "\\RGB\\"}, {"Rotation", "\\Rotation\\"},
    {"Speed", "\\Speed\\"}, {"Misc1", "\\Misc1\\"}, {"Misc2", "\\Misc2\\"}, {"Misc3", "\\Misc3\\"},
    {"Misc4", "\\Misc4\\"}, {"Misc5", "\\Misc5\\"}};

// The folders a show's presets live in, in the order they are made.
const char *const kShowFolders[] = {"Color", "Gobo", "Shutter", "Beam", "Function", "Rotation", "Speed",
    "Position", "User", "Misc1", "Misc2", "Misc3", "Misc4", "Misc5"};

const char *const kColourChannelNames[] = {"color", "color1", "color2", "red", "green", "blue", "cyan",
    "magenta", "yellow", "white", "white1", "amber"};

QString lowerTrim(const QString &text)
{
    return trimBlanks(text).toLower();
}

QString safeName(QString text)
{
    return miscGlobalFunctions::makeSafeFileName(text);
}

// The base name of a path the desk or the system gave (either separator).
QString basePart(const QString &text)
{
    return libParsePath::getPathPart(QString(text).replace(QLatin1Char('/'), QLatin1Char('\\')), 4);
}

// The base name of a preset's or a range's name: nothing up to its last backslash, nothing
// from its last dot on ("gobo3.bmp" is "gobo3", "Gobo 1.5" is "Gobo 1"). A "/" stays: it
// separates no folder in a name ("Red/Blue" is the preset Red+Blue once made file-safe).
QString nameBase(const QString &name)
{
    return libParsePath::getPathPart(name, 4);
}

// The first range of the profile's channel (1..36) whose base name matches, or 0.
// withSafeForms also compares the file-safe forms of both names, as a preset's file name
// carries the range's name in that form.
int firstMatchingRange(const ClsFixture &p, int channel, const QString &rangeName, bool withSafeForms)
{
    const QString wanted = lowerTrim(rangeName);
    if (wanted.isEmpty() || channel < 1 || channel >= ClsFixture::kNameSlots)
        return 0;
    const QString wantedSafe = lowerTrim(safeName(rangeName));
    for (int k = 1; k <= ClsFixture::kRanges; ++k) {
        const QString base = nameBase(p.properties(k, channel + 1));
        const QString have = lowerTrim(base);
        if (have.isEmpty())
            continue;
        if (have == wanted)
            return k;
        if (withSafeForms && (have == wantedSafe || lowerTrim(safeName(base)) == wantedSafe))
            return k;
    }
    return 0;
}

// The fixture numbers of a fixture list, in its order; entries that are no number are
// passed over.
std::vector<int32_t> fixturesOfList(const QString &list)
{
    std::vector<int32_t> numbers;
    for (const QString &entry : list.split(QLatin1Char(','))) {
        bool ok = false;
        const int32_t n = trimBlanks(entry).toInt(&ok);
        if (ok)
            numbers.push_back(n);
    }
    return numbers;
}

// A level out of a file or a caller, as a DMX level.
int32_t dmxLevel(int32_t level)
{
    return std::clamp<int32_t>(level, 0, 255);
}

void requireChannel(const DeskState &d, int32_t channel)
{
    if (channel < 1 || channel > d.channelCount)
        throw RangeError(QStringLiteral("Channel %1 lies outside the desk's %2 channels")
                             .arg(channel)
                             .arg(d.channelCount));
}

// The whole preset file, decoded; a failure throws with the reason.
presetfile::PresetFile readPreset(const QString &path, presetfile::CountRule rule)
{
    QByteArray bytes;
    QString error;
    if (!safefile::readAll(paths::resolve(path), bytes, &error))
        throw DeskError(error);
    std::optional<presetfile::PresetFile> preset = presetfile::decode(bytes, &error, rule);
    if (!preset)
        throw DeskError(error);
    return std::move(*preset);
}

// A colour number's text, as the palette gives it: digits with an optional sign and an
// optional fraction (the name has lost any dot and what follows it by then).
bool readsAsNumber(const QString &name, double &value)
{
    const QString t = trimBlanks(name);
    int i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    int digits = 0;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0 || i != t.size())
        return false;
    value = t.toDouble();
    return true;
}

} // namespace

void setPresetDeskProvider(PresetDeskProvider provider)
{
    provided() = provider;
}

PresetDesk &presetDesk()
{
    static NoPresetDesk none;
    return provided() ? provided()() : none;
}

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

PresetDesk &clsPalettePreset::neighbours() const
{
    return deskLink ? *deskLink : presetDesk();
}

// ---- categories and folders ----

QString clsPalettePreset::categoryFolderText(const QString &typeName)
{
    for (const Category &c : kCategories)
        if (typeName == QLatin1String(c.name))
            return QString::fromLatin1(c.folder);
    return {};
}

QString clsPalettePreset::setFilenameToLoadPresets(const QString &typeName)
{
    currentTypeName = typeName;
    return categoryFolderText(typeName);
}

QString clsPalettePreset::showPaletteFolder()
{
    // Without a show name this is Palettes itself, where such a desk's presets have always
    // gone. A name that would leave Palettes names no folder.
    const QString show = trimBlanks(nameBase(desk().showFileName));
    if (show.contains(QLatin1Char('/')) || show == u"..")
        return {};
    const QString palettes = QDir(programFolder()).filePath(QStringLiteral("Palettes"));
    return show.isEmpty() ? palettes : QDir(palettes).filePath(show);
}

QString clsPalettePreset::presetFilePath(const QString &presetName) const
{
    // Names and types also come from files (a sequence's events): one that would reach
    // outside the show's folder names no preset.
    const auto confined = [](const QString &part) {
        return !part.contains(QLatin1Char('/')) && !part.contains(QLatin1Char('\\'))
            && trimBlanks(part) != u".." && trimBlanks(part) != u".";
    };
    if (showPaletteFolder().isEmpty() || !confined(currentTypeName) || !confined(presetName))
        return {};
    return QDir(showPaletteFolder())
        .filePath(currentTypeName + QLatin1Char('/') + presetName + QStringLiteral(".USF"));
}

namespace {

bool showIsNamed()
{
    return !trimBlanks(nameBase(desk().showFileName)).isEmpty();
}

} // namespace

void clsPalettePreset::makePalleteDirectories()
{
    const QString show = showPaletteFolder();
    if (!showIsNamed() || show.isEmpty())
        return;
    // Each folder on its own: one that exists already, or cannot be made, does not stop
    // the others, so a partial tree is completed whenever this runs.
    QDir().mkdir(QDir(programFolder()).filePath(QStringLiteral("Palettes")));
    QDir().mkdir(show);
    for (const char *folder : kShowFolders)
        QDir().mkdir(QDir(show).filePath(QString::fromLatin1(folder)));
}

void clsPalettePreset::deletePalleteDirectories()
{
    const QString show = showPaletteFolder();
    if (!showIsNamed() || show.isEmpty())
        return;
    static const char *const emptied[] = {"Color", "Gobo", "Shutter", "Beam", "Function", "Rotation", "Speed",
        "User", "Position", "Misc1", "Misc2", "Misc3", "Misc4", "Misc5"};
    for (const char *folder : emptied) {
        QDir dir(paths::resolve(QDir(show).filePath(QString::fromLatin1(folder))));
        for (const QString &file : dir.entryList(QDir::Files | QDir::Hidden))
            dir.remove(file);
    }
}

bool clsPalettePreset::isColorChannelType(const QString &channelType)
{
    for (const char *name : kColourChannelNames)
        if (channelType == QLatin1String(name))
            return true;
    return false;
}

// ---- fixture lists and preset files ----

bool clsPalettePreset::isFixtureInList(QString &fixtureList, const QString &number)
{
    if (fixtureList.startsWith(QLatin1Char(',')))
        fixtureList.remove(0, 1);
    const QString wanted = trimBlanks(number);
    for (const QString &entry : fixtureList.split(QLatin1Char(',')))
        if (trimBlanks(entry) == wanted)
            return true;
    return false;
}

void clsPalettePreset::returnCheckBoxCollection(QString &presetName, QStringList &channelNames)
{
    presetName = nameBase(presetName).replace(QLatin1Char('/'), QLatin1Char('+'));
    const QString path = presetFilePath(presetName);
    if (!tables::fileExists(path))
        return;
    // The records the file holds; a count past its end names no more of them.
    const presetfile::PresetFile preset = readPreset(path, presetfile::CountRule::RecordsPresent);
    for (const presetfile::PresetFixtureRecord &r : preset.records)
        channelNames.push_back(r.channelName.leftJustified(presetfile::kTextWidth, QLatin1Char(' ')));
}

// ---- value-range lookups ----

int32_t clsPalettePreset::returnAChannelForAPropertyName(int32_t fixture, const QString &channelType)
{
    // Profiles name at most 36 channels here: the ranges of channel c sit in slot c + 1,
    // so the 37th channel has none and is never searched.
    constexpr int kSearchedChannels = 36;
    const ClsFixture *profile = profileOf(desk(), fixture);
    if (!profile)
        return 0;
    const QString wanted = lowerTrim(channelType);
    for (int c = 1; c <= kSearchedChannels; ++c) {
        if (lowerTrim(profile->Channel_prop(c)) == wanted)
            return c;
    }
    return 0;
}

int32_t clsPalettePreset::returnAValueForAPropertyName(
    int32_t fixture, const QString &rangeName, const QString &channelType)
{
    const DeskState &d = desk();
    const int32_t i = returnAChannelForAPropertyName(fixture, channelType);
    foundChannel = startChannelOf(d, fixture) + i - 1;
    const ClsFixture *p = profileOf(d, fixture);
    const int k = p && i > 0 ? firstMatchingRange(*p, i, rangeName, true) : 0;
    if (k == 0) {
        foundValue = kNotFound;
        return kNotFound;
    }
    foundValue = p->from(k, i + 1);
    foundFixtureList += listEntry(fixture);
    return p->too(k, i + 1);
}

int32_t clsPalettePreset::returnMaxandMinValuesForAPropertyName(
    int32_t fixture, const QString &rangeName, const QString &channelType, clsMinMax &limits)
{
    const DeskState &d = desk();
    const int32_t i = returnAChannelForAPropertyName(fixture, channelType);
    foundChannel = startChannelOf(d, fixture) + i - 1;
    const ClsFixture *p = profileOf(d, fixture);
    const int k = p && i > 0 ? firstMatchingRange(*p, i, rangeName, false) : 0;
    if (k == 0) {
        foundValue = kNotFound;
        return 0;
    }
    limits.min = p->from(k, i + 1);
    limits.MAX = p->too(k, i + 1);
    foundFixtureList += listEntry(fixture);
    return 0;
}

int32_t clsPalettePreset::returnAChannelNumberForAChannelName(const QString &channelName, int32_t fixture)
{
    // Every channel the profile has ranges for, and the names compared as the other lookups
    // compare them: a profile that spells "Red" has a red channel too.
    const DeskState &d = desk();
    const ClsFixture *p = profileOf(d, fixture);
    if (!p || p->ChannelsUsed < 1)
        return 0;
    const QString wanted = lowerTrim(channelName);
    const int last = std::min<int>(p->ChannelsUsed, ClsFixture::kNameSlots);
    for (int c = 1; c <= last; ++c)
        if (lowerTrim(p->Channel_prop(c)) == wanted)
            return startChannelOf(d, fixture) + c - 1;
    return 0;
}

QString clsPalettePreset::returnAPropertiesNameForAValue(int32_t level, int32_t fixture, int32_t channel)
{
    const DeskState &d = desk();
    const ClsFixture *p = profileOf(d, fixture);
    const int32_t c = channel - startChannelOf(d, fixture) + 1;
    if (!p || c < 1 || c >= ClsFixture::kNameSlots)
        return {};
    // The range that holds the level, whatever order the profile lists its ranges in.
    for (int k = 1; k <= ClsFixture::kRanges; ++k) {
        const int32_t from = p->from(k, c + 1);
        const int32_t too = p->too(k, c + 1);
        if (std::min(from, too) <= level && level <= std::max(from, too)
            && !trimBlanks(p->properties(k, c + 1)).isEmpty())
            return p->properties(k, c + 1);
    }
    return {};
}

// ---- applying a preset ----

namespace {

// One write of the preset engine: the live level, the owner and the current playback's
// running level; held by hand while the current playback runs and the palette is not live.
void presetWrite(DeskState &d, PresetDesk &link, int32_t channel, int32_t level, bool holdByHand)
{
    d.dmxLevels[channel] = level;
    d.channelOwnerPlayback[channel] = static_cast<int16_t>(d.currentPlayback);
    link.adjustPlayBackValuesInRealTime(d.currentPlayback, channel, level);
    if (holdByHand)
        d.loneChannel[channel] = true;
}

bool holdsByHand(const DeskState &d, PresetDesk &link)
{
    return !link.paletteLiveMode() && link.playbackSteps().getChaserFlag(d.currentPlayback);
}

// A colour number into the selected colour mixers the preset file did not colour. Every
// such fixture joins the event's list, whatever the name; levels change only for a name
// that is a colour number.
void mixNumericColour(DeskState &d, PresetDesk &link, const QString &name, bool addWhiteAmber,
    const std::vector<char> &colourSet, QString &fixtureList)
{
    double number = 0;
    const bool numeric = readsAsNumber(name, number);
    int32_t r = 0, g = 0, b = 0;
    if (numeric) {
        const double c = basic::roundHalfEven(number);
        if (c < std::numeric_limits<int32_t>::min() || c > std::numeric_limits<int32_t>::max())
            throw OverflowError(QStringLiteral("Overflow"));
        const auto colour = static_cast<int32_t>(c);
        r = colour & 255;
        g = (colour / 256) & 255;
        b = (colour / 65536) & 255;
    }
    const int32_t white = std::min({255, r, g, b});
    const int32_t fixtures = static_cast<int32_t>(colourSet.size()) - 1;
    for (int32_t f = 1; f <= fixtures; ++f) {
        if (colourSet[size_t(f)] || !deskSelection().isSelected(f))
            continue;
        const ClsFixture *p = profileOf(d, f);
        if (!d.colorMixChannel[f] && !(p && p->hasWhiteOrAmber()))
            continue;
        fixtureList += listEntry(f);
        if (!numeric || !p)
            continue;
        const int32_t start = d.fixtureStartChannel[f];
        const bool hold = holdsByHand(d, link);
        const auto write = [&](int32_t role, int32_t level) {
            if (role <= 0)
                return;
            int32_t channel = start + role - 1;
            requireChannel(d, channel);
            if (channelClaims().claim(d, channel))
                presetWrite(d, link, channel, level, hold);
        };
        if (p->colorChannel() != 0 || !p->rgbFixture()) {
            if (p->cmyFixture()) {
                write(p->cyanChannel(), std::abs(255 - r));
                write(p->YellowChannel(), std::abs(255 - b));
                write(p->magentaChannel(), std::abs(255 - g));
            }
            continue;
        }
        write(p->redChannel(), r);
        write(p->greenChannel(), g);
        write(p->blueChannel(), b);
        if (addWhiteAmber) {
            write(p->whiteChannel(), white);
            write(p->white1Channel(), white);
            write(p->amberChannel(), r);
        }
        if (p->rgbMulti()) {
            const int32_t cells[3][3] = {{p->redChannel1(), p->greenChannel1(), p->blueChannel1()},
                {p->redChannel2(), p->greenChannel2(), p->blueChannel2()},
                {p->redChannel3(), p->greenChannel3(), p->blueChannel3()}};
            for (const auto &cell : cells) {
                if (cell[0] <= 0)
                    continue;
                write(cell[0], r);
                write(cell[1], g);
                write(cell[2], b);
            }
        }
    }
}

} // namespace

void clsPalettePreset::executePreset(QString &presetName, int32_t &overrideValue, bool &addWhiteAmber)
{
    DeskState &d = desk();
    PresetDesk &link = neighbours();
    try {
        presetName = nameBase(presetName);
        presetName = safeName(presetName);
        const int32_t fixtures = fixturesInTables(d);
        std::vector<char> colourSet(size_t(std::max(fixtures, 0)) + 1, 0);
        QString fixtureList;

        const QString path = presetFilePath(presetName);
        if (!showPaletteFolder().isEmpty() && tables::fileExists(path)) {
            // Read whole before anything changes: a damaged file changes nothing. A count
            // past the records the file holds applies the records it holds, as its page
            // shows it.
            const presetfile::PresetFile preset = readPreset(path, presetfile::CountRule::RecordsPresent);
            for (const presetfile::PresetFixtureRecord &r : preset.records) {
                const int32_t f = r.fixtureNumber;
                if (f < 1 || f > fixtures || !deskSelection().isSelected(f))
                    continue;
                if (!isFixtureInList(fixtureList, QLatin1Char(' ') + QString::number(f)))
                    fixtureList += listEntry(f);
                returnAValueForAPropertyName(f, r.rangeName(), r.channelName);
                // A profile without a channel of the record's name has nothing to write:
                // the channel before the fixture's first belongs to another fixture.
                if (returnAChannelForAPropertyName(f, r.channelName) == 0)
                    continue;
                int32_t channel = foundChannel;
                if (channel < 1)
                    continue; // a fixture without a start channel has nothing to write
                requireChannel(d, channel);
                if (!channelClaims().claim(d, channel))
                    continue;
                const bool rangeFound = foundValue >= 0;
                const int32_t fromFile = rangeFound ? foundValue : r.value;
                const int32_t level = dmxLevel(overrideValue >= 0 ? overrideValue : fromFile);
                presetWrite(d, link, channel, level, holdsByHand(d, link));
                if (rangeFound && isColorChannelType(trimBlanks(r.channelName)))
                    colourSet[size_t(f)] = 1;
            }
        }

        mixNumericColour(d, link, presetName, addWhiteAmber, colourSet, fixtureList);
        link.updatePlaybacksColorMixers(d.currentPlayback);

        auto event = std::make_shared<clsEvent>();
        event->eventFixtureNumbers = fixtureList;
        event->eventType = currentTypeName;
        event->eventName = presetName;
        const int32_t steps = link.playbackSteps().getMaxSteps(d.currentPlayback);
        const int32_t step = link.thecurrentStep(d.currentPlayback);
        // The next recording appends a step after the last: the event belongs to that one.
        const bool appends = steps == 0 || (step == steps && link.getRecordPlusLast(d.currentPlayback));
        event->eventStepNumber = std::max(appends ? step + 1 : step, 1);
        link.autoRecord();
        event->justDelete = overrideValue > 0;
        link.sendEventToPlayback(d.currentPlayback, event);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in Execute Preset:") + describeError(e));
    }
}

QString clsPalettePreset::colortorgb(int32_t color)
{
    const int32_t r = color & 255;
    const int32_t g = (color / 256) & 255;
    const int32_t b = (color / 65536) & 255;
    return QStringLiteral("%1,%2,%3").arg(r).arg(g).arg(b);
}

// ---- writing a preset file ----

namespace {
const QString kNoShowFolder = QStringLiteral("The show's name names no folder under Palettes");

// Where a new preset goes: path (whose base part names the preset) becomes the preset's
// file in the category's folder of the show's palette; false with the message when the
// show names no palette folder.
bool placeNewPreset(
    const QString &paletteFolder, const QString &category, QString &path, QString &folder, QString *error)
{
    if (paletteFolder.isEmpty()) {
        if (error)
            *error = kNoShowFolder;
        return false;
    }
    folder = QDir(paletteFolder).filePath(category);
    path = QDir(folder).filePath(basePart(path) + QStringLiteral(".USF"));
    return true;
}

// Names the preset, its fixtures and its picture, and writes it. The categories' folders
// come with the palette; a show that has none yet gets the one this preset goes to, so
// that the operator's first preset is not lost to it.
bool writeNewPreset(presetfile::PresetFile &preset, const QString &name, const QString &fixtures,
    const QString &visual, const QString &folder, const QString &path, QString *error)
{
    preset.trailer.presetName = name.isEmpty() ? QStringLiteral("renameScene") : name;
    preset.trailer.fixtureList = fixtures;
    preset.trailer.presetVisual
        = libParsePath::getPathPart(QString(visual).replace(QLatin1Char('/'), QLatin1Char('\\')), 6);
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("The folder %1 could not be made").arg(safefile::shownPath(folder));
        return false;
    }
    return writeAtomicallyTicking(path, presetfile::encode(preset), error);
}
} // namespace

bool clsPalettePreset::makeCustomPresetFile(QString &path, const QString &visual,
    const QStringList &channelTypes, bool allFixtures, const SelectionTest &isSelected, QString *error)
{
    DeskState &d = desk();
    const QString name = basePart(path);
    QString folder;
    if (!placeNewPreset(showPaletteFolder(), currentTypeName, path, folder, error))
        return false;

    presetfile::PresetFile preset;
    const QString fixtures = currentLookFixtureList(allFixtures, isSelected);
    const int32_t count = fixturesInTables(d);
    for (int32_t n = 1; n <= count; ++n) {
        const ClsFixture *profile = profileOf(d, n);
        for (const QString &type : channelTypes) {
            const int32_t i = returnAChannelForAPropertyName(n, type);
            if (i <= 0)
                continue;
            presetfile::PresetFixtureRecord r;
            r.fixtureName = std::as_const(d).fixtureAlias[n];
            r.fixtureNumber = n;
            r.dmxChannel = d.fixtureStartChannel[n] + i - 1;
            r.value = r.dmxChannel >= 1 && r.dmxChannel <= d.channelCount ? d.dmxLevels[r.dmxChannel] : 0;
            r.channelName = profile->Channel_prop(i);
            preset.records.push_back(std::move(r));
        }
    }
    return writeNewPreset(preset, name, fixtures, visual, folder, path, error);
}

QString clsPalettePreset::currentLookFixtureList(bool allFixtures, const SelectionTest &isSelected)
{
    QString fixtures;
    const int32_t count = fixturesInTables(desk());
    for (int32_t n = 1; n <= count; ++n)
        if (allFixtures || (isSelected && isSelected(n)))
            fixtures += listEntry(n);
    return fixtures;
}

bool clsPalettePreset::currentLookRecordsAnything(const QStringList &channelTypes)
{
    const int32_t count = fixturesInTables(desk());
    for (int32_t n = 1; n <= count; ++n)
        for (const QString &type : channelTypes)
            if (returnAChannelForAPropertyName(n, type) > 0)
                return true;
    return false;
}

bool clsPalettePreset::makeCustomPresetFile(QString &path, const QString &visual,
    const QStringList &channelTypes, bool allFixtures, bool fromProfileRanges, QString *error)
{
    if (!fromProfileRanges)
        return makeCustomPresetFile(path, visual, channelTypes, allFixtures,
            SelectionTest([](int32_t n) { return deskSelection().isSelected(n); }), error);

    DeskState &d = desk();
    const QString name = basePart(path);
    QString folder;
    if (!placeNewPreset(showPaletteFolder(), currentTypeName, path, folder, error))
        return false;
    foundFixtureList.clear();

    presetfile::PresetFile preset;
    const int32_t count = fixturesInTables(d);
    for (int32_t n = 1; n <= count; ++n) {
        const ClsFixture *profile = profileOf(d, n);
        for (const QString &type : channelTypes) {
            const int32_t i = returnAChannelForAPropertyName(n, type);
            if (i <= 0)
                continue;
            returnAValueForAPropertyName(n, name, type);
            if (foundValue == kNotFound)
                continue;
            presetfile::PresetFixtureRecord r;
            r.fixtureName = std::as_const(d).fixtureAlias[n];
            r.fixtureNumber = n;
            r.dmxChannel = d.fixtureStartChannel[n] + i - 1;
            r.value = foundValue;
            // The name of the range the lookup found, as the profile spells it.
            r.propertyName = profile->properties(firstMatchingRange(*profile, i, name, true), i + 1);
            r.channelName = profile->Channel_prop(i);
            preset.records.push_back(std::move(r));
        }
    }
    return writeNewPreset(preset, name, foundFixtureList, visual, folder, path, error);
}

// ---- the default presets ----

void clsPalettePreset::addPropertiesToCollection()
{
    categoryLists_.rebuild(desk());
}

const QStringList &clsPalettePreset::propertiesOfCategory(const QString &category) const
{
    return categoryLists_.namesOf(category);
}

bool clsPalettePreset::writeDefaultPresets(QString &error, bool &folderMissing, QStringList &cutLists)
{
    DeskState &d = desk();
    const QString show = showPaletteFolder();
    // Without a named show there is no show to make presets for.
    if (!showIsNamed() || show.isEmpty())
        return true;
    const auto fileOf = [&show](const char *category, const QString &name) {
        return QDir(show).filePath(QString::fromLatin1(category) + QLatin1Char('/') + safeName(nameBase(name))
            + QStringLiteral(".USF"));
    };
    const auto folderReady = [&](const char *category) {
        if (QDir().mkpath(QDir(show).filePath(QString::fromLatin1(category))))
            return true;
        folderMissing = true;
        error = QStringLiteral("Path not found");
        return false;
    };
    for (int32_t i = 0; i < DefaultPresetLists::kCategories; ++i) {
        const auto list = static_cast<DefaultPresetLists::Category>(i);
        const char *category = DefaultPresetLists::categoryName(list);
        if (list == DefaultPresetLists::ShutterList) {
            if (d.fixtureCount <= 0)
                continue;
            for (const QString &name : categoryLists_.names(list)) {
                d.currentFilePath = fileOf(category, name);
                if (!folderReady(category))
                    return false;
                const presetfile::PresetFile preset = DefaultPresetLists::shutterPreset(d, name);
                const QString &fixtures = preset.trailer.fixtureList;
                if (!presetfile::fixtureListFits(fixtures))
                    cutLists.push_back(name);
                if (!writeAtomicallyTicking(d.currentFilePath, presetfile::encode(preset), &error))
                    return false;
            }
            continue;
        }
        for (const QString &name : categoryLists_.names(list)) {
            currentTypeName = QString::fromLatin1(category);
            d.currentFilePath = fileOf(category, name);
            if (!folderReady(category))
                return false;
            // The picture of a gobo keeps its extension (gobo3.bmp); the others show the name.
            const QString visual
                = list == DefaultPresetLists::GoboList ? safeName(name) : safeName(nameBase(name));
            QString path = d.currentFilePath;
            if (!makeCustomPresetFile(
                    path, visual, DefaultPresetLists::channelTypesOf(list), false, true, &error))
                return false;
            // The writer leaves the list it wrote in foundFixtureList.
            if (!presetfile::fixtureListFits(foundFixtureList))
                cutLists.push_back(name);
        }
    }
    return true;
}

bool clsPalettePreset::createPaletteFiles()
{
    const QString kFailed
        = QStringLiteral("Error Updating Palette Files, Most common Cause is a bad fixture profile:");
    bool done = false;
    QStringList cutLists;
    for (;;) {
        QString error;
        bool folderMissing = false;
        cutLists.clear();
        try {
            done = writeDefaultPresets(error, folderMissing, cutLists);
        } catch (const std::exception &e) {
            error = describeError(e);
        }
        if (done)
            break;
        const QString where = QStringLiteral(" file: ") + safefile::shownPath(desk().currentFilePath);
        if (!folderMissing) {
            showMessage(kFailed + error + where);
            break;
        }
        if (dialogs().messageBox(
                kFailed + QStringLiteral(" Would you like to try again? error:") + error + where,
                MsgButtons::YesNo)
            != DialogAnswer::Yes)
            break;
        makePalleteDirectories();
    }
    currentTypeName = QStringLiteral("Color");
    // One notice for the whole generation, not a box per preset.
    if (done && !cutLists.isEmpty())
        notices::report(
            QStringLiteral("These presets are for more fixtures than a preset file can list: %1. "
                           "Each lists the fixtures up to the last that fits, and its button shows "
                           "only while no fixture after that one is selected.")
                .arg(cutLists.join(QStringLiteral(", "))));
    return done;
}

bool clsPalettePreset::regenerateDefaultPresets(bool replaceExisting)
{
    if (replaceExisting)
        deletePalleteDirectories();
    makePalleteDirectories();
    addPropertiesToCollection();
    return createPaletteFiles();
}

// ---- preset events in steps ----

void clsPalettePreset::updatePresetIntoChaser(int32_t playback)
{
    // A copy: a replayed level may reach a playback that edits this very list.
    const EventCollection events = myEventCollection ? *myEventCollection : EventCollection {};
    for (const std::shared_ptr<clsEvent> &event : events) {
        if (!event)
            continue;
        myEventCls = event;
        // ".UQF" keeps a name with a dot whole when its base name is taken.
        QString fileName = trimBlanks(event->eventName) + QStringLiteral(".UQF");
        QString fixtures = trimBlanks(event->eventFixtureNumbers);
        QString type = trimBlanks(event->eventType);
        int32_t step = event->eventStepNumber;
        loadPresetIntoChaser(fileName, fixtures, type, step, playback);
    }
    myEventCls.reset();
}

namespace {

constexpr auto kReplayFailed = "Error loading Preset Fixture Data. Function Aborted ";

} // namespace

void clsPalettePreset::loadPresetIntoChaser(
    QString &fileName, QString &fixtureList, QString &eventType, int32_t &step, int32_t &playback)
{
    DeskState &d = desk();
    PresetDesk &link = neighbours();
    try {
        setFilenameToLoadPresets(eventType);
        fileName = nameBase(fileName);
        const QString path = presetFilePath(fileName);
        if (showPaletteFolder().isEmpty() || fileName.isEmpty() || !tables::fileExists(path))
            return;
        const presetfile::PresetFile preset = readPreset(path, presetfile::CountRule::RecordsPresent);
        fixtureList += QLatin1Char(',');
        const int32_t fixtures = fixturesInTables(d);
        for (const presetfile::PresetFixtureRecord &r : preset.records) {
            const int32_t f = r.fixtureNumber;
            if (f < 1 || f > fixtures || !isFixtureInList(fixtureList, QLatin1Char(' ') + QString::number(f)))
                continue;
            returnAValueForAPropertyName(f, r.rangeName(), r.channelName);
            int32_t channel = foundChannel;
            // The profile has no channel of the record's name.
            if (channel < d.fixtureStartChannel[f] || channel < 1 || channel > d.channelCount)
                continue;
            // Only the channels the playback owns are changed.
            if (d.channelOwnerPlayback[channel] != playback)
                continue;
            if (foundValue >= 0) {
                link.playbackSteps().recieveChaserValueData(channel, step, foundValue, playback);
                if (channelClaims().claim(d, channel))
                    d.channelOwnerPlayback[channel] = static_cast<int16_t>(playback);
                foundValue = 0;
                foundChannel = 0;
            } else {
                if (channelClaims().claim(d, channel))
                    d.channelOwnerPlayback[channel] = static_cast<int16_t>(playback);
                link.playbackSteps().recieveChaserValueData(channel, step, dmxLevel(r.value), playback);
            }
        }
    } catch (const std::exception &e) {
        showMessage(QString::fromLatin1(kReplayFailed) + describeError(e));
    }
}

void clsPalettePreset::executePresetOnChaser(
    QString &fileName, QString &fixtureList, QString &eventType, int32_t &step)
{
    DeskState &d = desk();
    PresetDesk &link = neighbours();
    try {
        setFilenameToLoadPresets(eventType);
        selectFixturesInList(fixtureList);
        fileName = nameBase(fileName);
        const QString path = presetFilePath(fileName);
        if (showPaletteFolder().isEmpty() || fileName.isEmpty() || !tables::fileExists(path))
            return;
        const presetfile::PresetFile preset = readPreset(path, presetfile::CountRule::RecordsPresent);
        const int32_t fixtures = fixturesInTables(d);
        for (const presetfile::PresetFixtureRecord &r : preset.records) {
            const int32_t f = r.fixtureNumber;
            if (f < 1 || f > fixtures || !deskSelection().isSelected(f))
                continue;
            returnAValueForAPropertyName(f, r.rangeName(), r.channelName);
            int32_t channel = foundChannel;
            if (channel < d.fixtureStartChannel[f] || channel < 1 || channel > d.channelCount)
                continue;
            if (foundValue >= 0) {
                link.playbackSteps().recieveChaserValueData(channel, step, foundValue, d.currentPlayback);
                if (channelClaims().claim(d, channel))
                    d.channelOwnerPlayback[channel] = static_cast<int16_t>(d.currentPlayback);
                foundValue = 0;
                foundChannel = 0;
            } else {
                link.playbackSteps().recieveChaserValueData(
                    channel, step, dmxLevel(r.value), d.currentPlayback);
                if (channelClaims().claim(d, channel))
                    d.channelOwnerPlayback[channel] = static_cast<int16_t>(d.currentPlayback);
            }
        }
    } catch (const std::exception &e) {
        showMessage(QString::fromLatin1(kReplayFailed) + describeError(e));
    }
}

void clsPalettePreset::selectFixturesInList(const QString &fixtureList)
{
    std::vector<int32_t> fixtures;
    for (int32_t f : fixturesOfList(fixtureList))
        if (f >= 1 && f <= fixturesInTables(desk()))
            fixtures.push_back(f);
    neighbours().selectOnly(fixtures);
}

void clsPalettePreset::removeEventIfInCurrentStep(EventCollection &events, int32_t step, bool override)
{
    const QString category = trimBlanks(activePaletteCategory());
    for (size_t i = events.size(); i >= 1; --i) {
        const std::shared_ptr<clsEvent> &e = events[i - 1];
        const bool matches = e && e->eventStepNumber == step && trimBlanks(e->eventType) == category;
        if (override || matches)
            events.erase(events.begin() + std::ptrdiff_t(i - 1));
    }
}

void clsPalettePreset::changeMyStepNumber(EventCollection &events, int32_t fromStep, int32_t toStep)
{
    for (const std::shared_ptr<clsEvent> &e : events)
        if (e && e->eventStepNumber == fromStep)
            e->eventStepNumber = toStep;
}

} // namespace quill
