#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>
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

// The preset engine a playback owns: the cuelist's preset events. Reading and applying
// them comes with the palette presets.
// The collection is shared: the programming panel edits the same one it is handed.
class clsPalettePreset {
public:
    std::shared_ptr<EventCollection> myEventCollection = std::make_shared<EventCollection>();
    int32_t myPlayback = 0;
    // The palette category whose folder this engine's preset files go to and come from
    // ("Color", "Position", "User", ...).
    QString currentTypeName;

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
    // The first of channels 1..36 of the fixture's profile whose attribute name equals the
    // type, blanks and letter case aside; 0 when none does.
    static int32_t returnAChannelForAPropertyName(int32_t fixture, const QString &channelType);

    // Goes through events from the last to the first and removes each one when override
    // is set, or when it lies on step and its type (blanks trimmed) is the control
    // palette's active category (blanks trimmed).
    static void removeEventIfInCurrentStep(EventCollection &events, int32_t step, bool override);
    // Every event of events on step fromStep moves to toStep (its scene moved).
    static void changeMyStepNumber(EventCollection &events, int32_t fromStep, int32_t toStep);
};

// The palette category whose page the control palette shows ("Color", "Gobo", ...): the
// preset events that recording and scene removal replace are those of this category.
// Empty while no palette page was opened.
QString activePaletteCategory();
void setActivePaletteCategory(const QString &category);

} // namespace quill
