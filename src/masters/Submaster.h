#pragma once

#include "core/Table.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace quill {

// The "Playback Sub-Master Panel": one fader column per playback. It keeps the level of
// every channel in the step the playbacks last cut to; the fader columns come with the
// live masters.
class Submaster : public QWidget {
    Q_OBJECT
public:
    static Submaster &instance();
    Submaster();

    // Grows the memory to the desk's channel count and stores value for channel.
    void setMyValuemem(int16_t value, int32_t channel);
    // The same for channels 1..count at once (a step change): levels[c] is the value of
    // channel c and fits in 16 bits. Nothing happens for a count of 0 or less.
    void setMyValuemems(const int32_t *levels, int32_t count);
    int16_t myValuemem(int32_t channel) const;
    // One fader column per playback: its number, name and number text. The drawn faders
    // and buttons of a column come with the live masters.
    struct FaderColumn {
        int32_t playbackNumber = 0;
        QString name;
        QString numberText;
    };
    // Creates the column of that playback, or refreshes it when it exists.
    void loadAnotherFader(int32_t playbackNumber, const QString &name, const QString &numberText);
    const std::vector<FaderColumn> &faderColumns() const { return columns_; }
    // The playback whose fader column is shown in the active colour.
    void showActivePlayback(int32_t playbackNumber) { activePlayback_ = playbackNumber; }
    int32_t activePlayback() const { return activePlayback_; }

private:
    Table<int16_t> valueMem_;
    int32_t activePlayback_ = 0;
    std::vector<FaderColumn> columns_;
};

// The Grand Master window's own memory of the same levels.
class MasterFader : public QWidget {
    Q_OBJECT
public:
    static MasterFader &instance();
    MasterFader();

    void setMyValuemem(int16_t value, int32_t channel);
    void setMyValuemems(const int32_t *levels, int32_t count);
    int16_t myValuemem(int32_t channel) const;

private:
    Table<int16_t> valueMem_;
};

} // namespace quill
