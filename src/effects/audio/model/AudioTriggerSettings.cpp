/*
 * Carries the settings between their ini section and the struct, and finds the table entry that a
 * stored text names. Loading starts from the struct's defaults, which also stand in for absent
 * keys, and takes over the four numbers together or not at all. Menu texts pass through unchecked
 * in both directions, so an unknown one survives a load and a save.
 */
#include "effects/audio/model/AudioTriggerSettings.h"

#include "core/IniFile.h"
#include "core/miscGlobalFunctions.h"

namespace quill {

namespace {

// The comparison is exact, case included: "highTimer" gives 2 in the response table, "hightimer"
// gives -1.
template<class Table> int indexOf(const Table &table, const QString &value)
{
    for (size_t i = 0; i < table.size(); ++i)
        if (value == QLatin1String(table[i].value))
            return int(i);
    return -1;
}

QString section()
{
    return QString::fromLatin1(AudioTriggerSettings::kSection);
}

} // namespace

int32_t AudioTriggerSettings::pollMs() const
{
    const int i = responseIndex();
    return i < 0 ? kDesignPollMs : kResponses[size_t(i)].pollMs;
}

int AudioTriggerSettings::responseIndex() const
{
    return indexOf(kResponses, response);
}

int AudioTriggerSettings::styleIndex() const
{
    return indexOf(kStyles, musicStyle);
}

int AudioTriggerSettings::triggerTypeIndex() const
{
    return indexOf(kTriggerTypes, triggerType);
}

bool AudioTriggerSettings::load(const QString &iniPath, AudioTriggerSettings &out)
{
    out = AudioTriggerSettings();
    const QString s = section();
    auto text = [&](const char *key, const QString &def) {
        return IniFile::readString(iniPath, s, QString::fromLatin1(key), def);
    };
    out.response = text("Response", out.response);
    out.triggerType = text("Trigger Type", out.triggerType);
    out.threshold = text("Threshold", out.threshold);
    out.musicStyle = text("Music Style", out.musicStyle);
    out.soundCard = text("SoundCard", QString());
    bool allNumbers = true;
    auto number = [&](const char *key, int32_t def) {
        bool ok = false;
        // Text such as "12.5" or an empty value clears ok, and the line below keeps that failure
        // whatever the later keys hold.
        const int32_t v = text(key, QString::number(def)).trimmed().toInt(&ok);
        allNumbers = allNumbers && ok;
        return v;
    };
    const int32_t range = number("Range", out.range);
    const int32_t frequency = number("Frequency", out.frequency);
    const int32_t thresholdNum = number("ThresholdNum", out.thresholdNum);
    const int32_t sensitivity = number("Sensitivity", out.sensitivity);
    // One unreadable number discards all four: with a bad Range, a stored Frequency of 9 still
    // becomes 60. Sensitivity stays at its default of 200, and the texts read above are kept.
    if (!allNumbers) {
        out.range = 15;
        out.frequency = 60;
        out.thresholdNum = 500;
        return false;
    }
    out.range = range;
    out.frequency = frequency;
    out.thresholdNum = thresholdNum;
    out.sensitivity = sensitivity;
    return true;
}

void AudioTriggerSettings::save(const QString &iniPath, bool everything) const
{
    const QString s = section();
    const auto store = [&](const char *key, const QString &value) {
        miscGlobalFunctions::writeIniStringBehind(iniPath, s, QString::fromLatin1(key), value);
    };
    store("Response", response);
    store("Trigger Type", triggerType);
    store("Threshold", threshold);
    store("Music Style", musicStyle);
    // Stopping here leaves the numbers and the device in the file as they were.
    if (!everything)
        return;
    store("Range", QString::number(range));
    store("Frequency", QString::number(frequency));
    store("ThresholdNum", QString::number(thresholdNum));
    // An empty choice is stored as the box's caption, so a later load returns that caption and not
    // an empty string.
    store("SoundCard", soundCard.isEmpty() ? QString::fromLatin1(kNoDevice) : soundCard);
    store("Sensitivity", QString::number(sensitivity));
}

} // namespace quill
