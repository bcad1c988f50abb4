#pragma once

#include "core/Table.h"

#include <QWidget>
#include <cstdint>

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
    int16_t myValuemem(int32_t channel) const;
    // The playback whose fader column is shown in the active colour.
    void showActivePlayback(int32_t playbackNumber) { activePlayback_ = playbackNumber; }
    int32_t activePlayback() const { return activePlayback_; }

private:
    Table<int16_t> valueMem_;
    int32_t activePlayback_ = 0;
};

// The Grand Master window's own memory of the same levels.
class MasterFader : public QWidget {
    Q_OBJECT
public:
    static MasterFader &instance();
    MasterFader();

    void setMyValuemem(int16_t value, int32_t channel);
    int16_t myValuemem(int32_t channel) const;

private:
    Table<int16_t> valueMem_;
};

} // namespace quill
