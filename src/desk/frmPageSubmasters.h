#pragma once

#include "platform/Slider.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>

namespace quill {

// The group-submaster window. The playbacks read its grand-master fader for their dimmer
// factor; the groups' own faders come with the button desk.
class frmPageSubmasters : public QWidget {
    Q_OBJECT
public:
    static frmPageSubmasters &instance();
    frmPageSubmasters();

    // 0..100, 100 at start. Moving it rescales every playback at once.
    Slider *sldrGrandMaster = nullptr;
    int32_t grandMasterValue() const { return sldrGrandMaster->Value(); }
    void setGrandMaster(int32_t value);

    // A group's crossfade time in seconds, typed on the keypad; shown as "00.00" on the
    // group's name strip once the groups' strips are built with the button desk.
    void updateCrossFadeTime(int32_t index, float theTime);
    float crossFadeTime(int32_t index) const;
    QString crossFadeTimeText(int32_t index) const;

private:
    void grandMasterChanged(int32_t value);

    struct GroupCrossFade {
        float seconds = 0.0f;
        QString text;
    };
    std::map<int32_t, GroupCrossFade> crossFades_;
};

} // namespace quill
