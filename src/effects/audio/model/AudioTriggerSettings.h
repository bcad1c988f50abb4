#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace quill {

// The Audio Trigger window's settings as quillmora.ini [Audio Trigger] keeps them, and the
// menu items they name. The four menu settings are kept as the text stored (a value that
// names no item leaves its menu without a check mark); the numbers are the sliders'.
struct AudioTriggerSettings {
    static constexpr const char *kSection = "Audio Trigger";
    // The device box's caption before any device is chosen.
    static constexpr const char *kNoDevice = "Sound Device";

    struct Response {
        const char *value; // stored
        const char *caption; // menu item
        int32_t pollMs;
    };
    static constexpr std::array<Response, 4> kResponses {{
        {"lowTimer", "Low", 30},
        {"medTimer", "Medium", 20},
        {"highTimer", "High", 15},
        {"xtremeTimer", "Xtreme", 3},
    }};
    // The poll interval when "Response" names no item.
    static constexpr int32_t kDesignPollMs = 20;

    struct Style {
        const char *value;
        const char *caption;
        int32_t frequency; // the band's first slot
        const char *skip; // the number written into the skip box
    };
    static constexpr std::array<Style, 8> kStyles {{
        {"uniStyle", "Universal", 6, "0"},
        {"lStyle", "Latin", 9, "0"},
        {"rStyle", "Rap", 4, "2"},
        {"hStyle", "House", 8, "0"},
        {"tStyle", "Trance", 6, "0"},
        {"vStyle", "Vesko", 9, "0"},
        {"cStyle", "Country", 5, "1"},
        {"rockStyle", "Rock", 5, "0"},
    }};

    struct TriggerType {
        const char *value;
        const char *caption;
    };
    static constexpr std::array<TriggerType, 3> kTriggerTypes {{
        {"stepTrigger", "Step Per Trigger"},
        {"bpmAdjust", "BPM Adjust Per Trigger"},
        {"bpmWithEmulation", "BPM Adjust with Averaging"},
    }};

    QString response = QStringLiteral("highTimer");
    QString triggerType = QStringLiteral("stepTrigger");
    QString threshold = QStringLiteral("False"); // "True": automatic adjust
    QString musicStyle = QStringLiteral("uniStyle");
    int32_t range = 8;
    int32_t frequency = 6;
    int32_t thresholdNum = 2500;
    int32_t sensitivity = 200;
    QString soundCard; // the device box's caption; empty before any choice

    // The poll interval "Response" gives, kDesignPollMs when it names no item.
    int32_t pollMs() const;
    // Index into kResponses, kStyles, kTriggerTypes of the stored text; -1 for none.
    int responseIndex() const;
    int styleIndex() const;
    int triggerTypeIndex() const;

    // Reads the section; a missing file or key gives its default. A stored number that
    // is not a number gives the fallbacks of a damaged section (range 15, frequency 60
    // brought into the slider's range, threshold 500) and false.
    static bool load(const QString &iniPath, AudioTriggerSettings &out);
    // Stores the four menu settings, and with everything also the numbers and the device
    // ("Sound Device" when none was chosen), written behind in one edit of the file: a
    // menu click while the show runs must not hold the output for a synced write. A read
    // of a key gives the stored value at once; a write that fails is told on the status
    // line when it fails, as the write-behind tells it.
    void save(const QString &iniPath, bool everything) const;
};

} // namespace quill
