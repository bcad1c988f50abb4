#pragma once

#include "palettes/model/DefaultPresetLists.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quill {

// The fixture list of a preset event ("3,4,7,"), kept without the blanks around it however
// it was given: a list made from the layout's selection (" 3, 4,") and the same list read
// back from a companion file must compare equal, or the playback would keep both events.
class FixtureListText {
public:
    FixtureListText() = default;
    FixtureListText(const QString &text);
    FixtureListText(const char *text)
        : FixtureListText(QString::fromLatin1(text))
    {
    }
    FixtureListText &operator=(const QString &text);

    operator const QString &() const { return text_; }
    const QString &text() const { return text_; }
    qsizetype size() const { return text_.size(); }
    bool isEmpty() const { return text_.isEmpty(); }

    friend bool operator==(const FixtureListText &a, const FixtureListText &b) { return a.text_ == b.text_; }
    friend bool operator==(const FixtureListText &a, const QString &b) { return a.text_ == b; }
    friend bool operator==(const FixtureListText &a, QLatin1String b) { return a.text_ == b; }

private:
    QString text_;
};

// A preset event of a cuelist: a palette preset, a saved movement shape ("m-fx") or a
// precalculated shape ("shapes") applied to some fixtures in one step. A plain record: a
// new event holds 0, empty texts and false everywhere.
struct clsEvent {
    QString eventType;
    FixtureListText eventFixtureNumbers; // fixture numbers, each followed by a comma
    QString eventName; // the preset's (shape's, profile's) name
    int32_t eventStepNumber = 0;
    // Shape parameters, kept in the companion file's shape text.
    int32_t xCenter = 0;
    int32_t yCenter = 0;
    int32_t shapeOffset = 0;
    int32_t shapeDirection = 0;
    int32_t shapeSpeed = 0;
    int32_t theXSize = 0;
    int32_t theYSize = 0;
    // Carried with the event and written back unchanged; nothing sets them.
    float shortcutLeft = 0;
    float shortcutTop = 0;
    // Not stored in the companion file.
    int32_t fixtureOffset = 0;
    QString eventChannelName;
    bool justDelete = false; // only removes matching events, is not stored
};

using EventCollection = std::vector<std::shared_ptr<clsEvent>>;

class PresetDesk;

// A value range's lowest and highest level.
struct clsMinMax {
    int32_t min = 0;
    int32_t MAX = 0;
};

// The preset engine. Every window that applies or stores presets holds its own (the
// control palette's is frmPalettes::myPaletteCls(), each playback has one for its
// cuelist's preset events), so each has its own active category and its own outcome of
// the last range lookup. A preset names levels, not numbers: each record names its
// fixture, the channel by attribute name and the level by the name of a value range, and
// the level is found again in the fixture's current profile whenever the preset is
// applied, so an edited profile changes every preset and every sequence that uses it.
// The collection is shared: the programming panel edits the same one it is handed.
class clsPalettePreset {
public:
    // The not-found value of a range lookup.
    static constexpr int32_t kNotFound = -9999999;

    std::shared_ptr<EventCollection> myEventCollection = std::make_shared<EventCollection>();
    int32_t myPlayback = 0;
    // The palette category whose folder this engine's preset files go to and come from
    // ("Color", "Position", "User", ...), and the type of the preset events it records.
    // Any text a caller gives is kept as it is, also one that names no category.
    QString currentTypeName;
    // The outcome of the last range lookup, read by the caller right after the call:
    // the range's lowest level (kNotFound when none was found), the absolute channel of
    // the fixture's channel of the type asked for (the channel before the fixture's first
    // when its profile has none), and every fixture a lookup found a range on.
    int32_t foundValue = 0;
    int32_t foundChannel = 0;
    QString foundFixtureList;
    // The event being replayed into the steps; none outside a replay.
    std::shared_ptr<clsEvent> myEventCls;
    // The desk this engine applies presets to; none: presetDesk().
    PresetDesk *deskLink = nullptr;

    // ---- categories and folders ----

    // Sets currentTypeName to the type name, whatever it is, and returns the folder text of
    // the category ("\Color\" for "Color"); empty for a name that is no category, the
    // letter case included ("color", "Groups").
    QString setFilenameToLoadPresets(const QString &typeName);
    static QString categoryFolderText(const QString &typeName);
    // Palettes\<show> under the program folder, the show being the base name of the show
    // file (Palettes itself while no show is named); empty for a name that would leave it.
    static QString showPaletteFolder();
    // The preset file of a name in the folder named by currentTypeName itself.
    QString presetFilePath(const QString &presetName) const;
    // Creates Palettes, the show's folder and its 14 category folders, whichever are
    // missing; nothing while no show is named. Failures are passed over one by one.
    static void makePalleteDirectories();
    // Deletes every file of the show's 14 category folders; the folders and the show
    // folder's own files (presets.ini) stay.
    static void deletePalleteDirectories();
    // One of the 12 colour channel names ("color", "red", "white1", "amber", ...), exactly:
    // no trimming, no case folding.
    static bool isColorChannelType(const QString &channelType);

    // ---- fixture lists and preset files ----

    // Whether the fixture list (" 1, 15,") holds the number (" 5") as a whole entry, both
    // with their blanks trimmed. A list that starts with a comma loses that comma.
    static bool isFixtureInList(QString &fixtureList, const QString &number);
    // The channel names the records of a preset hold, one per record, as stored. The name
    // becomes its base name with "/" as "+"; a missing file adds nothing; a file that cannot
    // be read throws DeskError with the reason, for the caller to report.
    void returnCheckBoxCollection(QString &presetName, QStringList &channelNames);

    // ---- value-range lookups ----

    // The first of channels 1..36 of the fixture's profile whose attribute name equals the
    // type, blanks and letter case aside; 0 when none does.
    static int32_t returnAChannelForAPropertyName(int32_t fixture, const QString &channelType);
    // The highest level of the first range of that name on the fixture's channel of the
    // type; kNotFound when none. Sets foundValue to the range's lowest level (kNotFound)
    // and foundChannel, and lists the fixture in foundFixtureList when found. A range
    // matches by its base name (red.bmp is red), blanks and letter case aside; the range
    // name is also tried in its file-safe form, and so is the profile's ("1/2 Red" is found
    // as the preset "1+2 Red" whose file carries that name).
    int32_t returnAValueForAPropertyName(
        int32_t fixture, const QString &rangeName, const QString &channelType);
    // The lowest and highest level of that range into limits (untouched when none); sets
    // foundChannel and foundFixtureList as above and foundValue only when nothing is found.
    // Always 0.
    int32_t returnMaxandMinValuesForAPropertyName(
        int32_t fixture, const QString &rangeName, const QString &channelType, clsMinMax &limits);
    // The absolute channel of the fixture's channel of that name, letter case and blanks
    // aside; 0 when none.
    static int32_t returnAChannelNumberForAChannelName(const QString &channelName, int32_t fixture);
    // The name of the range of the fixture's absolute channel that holds the level; empty
    // when none does.
    static QString returnAPropertiesNameForAValue(int32_t level, int32_t fixture, int32_t channel);

    // ---- applying a preset ----

    // Applies the preset of the active category to the selected fixtures: each record's
    // level is found again by range name in the fixture's current profile (its stored
    // value when the range is gone), written under the priority check into the live levels,
    // the owner table and the current playback; a preset whose name is a colour number also
    // mixes that colour into the selected colour mixers the file did not colour. Then the
    // look is recorded and the current playback gets a preset event. presetName receives
    // the normalised name (base name, file-safe); overrideValue 0 and above replaces every
    // level of the file (above 0 the event only removes the ones it replaces);
    // addWhiteAmber adds white and amber to the mixing. A file that cannot be read is
    // reported as "Error in Execute Preset:" with the reason and changes nothing.
    void executePreset(QString &presetName, int32_t &overrideValue, bool &addWhiteAmber);
    // The colour number as "r,g,b" (red in its low byte, blue in its third).
    static QString colortorgb(int32_t color);

    // Whether fixture n counts as selected (the layout's icons know it; this engine does
    // not reach the window).
    using SelectionTest = std::function<bool(int32_t fixture)>;

    // The preset file of the look on the desk now: Palettes\<show>\<currentTypeName>\<name>.USF
    // under the program folder, name being the base name of path, which receives the full
    // path. For every patched fixture, selected or not, and every listed channel type its
    // profile has, one record of the live level; the trailer names the selected fixtures,
    // or every patched one with allFixtures. With no record the file is empty (0 bytes).
    // The file replaces one of that name as a whole, only once it is complete. False with
    // a description in error when the file could not be written.
    bool makeCustomPresetFile(QString &path, const QString &visual, const QStringList &channelTypes,
        bool allFixtures, const SelectionTest &isSelected, QString *error = nullptr);
    // What such a preset would be, asked before it is written: the fixture list its trailer
    // names (every patched fixture with allFixtures, else the selected ones), and whether
    // it holds any record (some patched fixture's profile has a channel of a listed type).
    static QString currentLookFixtureList(bool allFixtures, const SelectionTest &isSelected);
    static bool currentLookRecordsAnything(const QStringList &channelTypes);
    // The same with fromProfileRanges: each record holds the lowest level of the range that
    // bears the preset's name on that channel of the fixture's profile, a fixture and type
    // without such a range get no record, and the trailer lists the fixtures found.
    bool makeCustomPresetFile(QString &path, const QString &visual, const QStringList &channelTypes,
        bool allFixtures, bool fromProfileRanges, QString *error = nullptr);

    // ---- the default presets ----

    // Rebuilds the seven category lists (Color, Gobo, Shutter, Beam, Function, Rotation,
    // Speed) from the value-range names of every loaded profile's channels of each
    // category: each name once, letter case aside, in the order first met.
    void addPropertiesToCollection();
    // The list of a generated category as the last addPropertiesToCollection left it;
    // empty for any other category.
    const QStringList &propertiesOfCategory(const QString &category) const;
    // Writes one preset per name of each list into the category's folder of the show:
    // for every patched fixture and every channel type of the category its profile has, a
    // record of the range that bears the name; Shutter presets name the shutter channel of
    // every fixture that has one (level 0 and "none" where the range is missing). Each file
    // replaces its old one only once it is complete. The first failure stops it with a
    // message; a category folder that cannot be made offers to make the folders and start
    // again. True when every file was written. currentTypeName is "Color" afterwards.
    bool createPaletteFiles();
    // The whole regeneration of the show's default presets, as the palette's commands
    // "Re-Generate Palette Presets from Current Fixture Profile Information" and "Auto
    // Regenerate All Presets from Fixture Profile Information" run it (behind their
    // question and please-wait box): with replaceExisting every preset file of the show
    // goes first (the operator's own as well); then the folders, the lists, the files.
    bool regenerateDefaultPresets(bool replaceExisting);

    // ---- preset events in steps ----

    // Replays every event of myEventCollection, in order, into the steps of the playback
    // (after it loaded a sequence and its events): each event's preset is read again and
    // its levels, found again by range name, go into the event's step for the channels
    // that playback owns.
    void updatePresetIntoChaser(int32_t playback);
    // One event into step of playback: the preset fileName (its base name; the caller's
    // text becomes it) of category eventType for the fixtures of fixtureList. A missing
    // file changes nothing; records a damaged file does not hold are not read.
    void loadPresetIntoChaser(
        QString &fileName, QString &fixtureList, QString &eventType, int32_t &step, int32_t &playback);
    // One event into step of the current playback, whatever playback owns the channels;
    // the event's fixtures are left selected (rebuilding a sequence from its events).
    void executePresetOnChaser(QString &fileName, QString &fixtureList, QString &eventType, int32_t &step);
    // The layout's selection becomes the fixtures of the list (1..fixtureCount).
    void selectFixturesInList(const QString &fixtureList);

    // Goes through events from the last to the first and removes each one when override
    // is set, or when it lies on step and its type (blanks trimmed) is the control
    // palette's active category (blanks trimmed).
    static void removeEventIfInCurrentStep(EventCollection &events, int32_t step, bool override);
    // Every event of events on step fromStep moves to toStep (its scene moved).
    static void changeMyStepNumber(EventCollection &events, int32_t fromStep, int32_t toStep);

private:
    PresetDesk &neighbours() const;
    // One pass of the generation; false with the reason and whether a folder was missing.
    // cutLists receives the presets whose fixture list was too long for the file.
    bool writeDefaultPresets(QString &error, bool &folderMissing, QStringList &cutLists);

    DefaultPresetLists categoryLists_;
};

// The palette category whose page the control palette shows ("Color", "Gobo", ...): the
// preset events that recording and scene removal replace are those of this category.
// Empty while no palette page was opened.
QString activePaletteCategory();
void setActivePaletteCategory(const QString &category);

} // namespace quill
