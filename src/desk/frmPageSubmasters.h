#pragma once

#include "platform/Slider.h"

#include <QWidget>
#include <cstdint>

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

private:
    void grandMasterChanged(int32_t value);
};

} // namespace quill
