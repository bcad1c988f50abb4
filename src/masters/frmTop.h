#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace quill {

// The top bar. What the playbacks use of it: whether the control wing is in use, and the
// wing's Auto GO key. The bar's buttons and clock come with the live masters.
class frmTop : public QWidget {
    Q_OBJECT
public:
    static frmTop &instance();
    frmTop();

    bool QuillmoraControlWing = false;
    // "autogo" lights (onState) or darkens the wing's Auto GO key; other names do nothing.
    void switchWingButton(const QString &name, bool onState);

    // BEGIN view button members
    // The view buttons: button 0 is "View 1", the others carry the names of the further
    // views and pixel matrices (the layout's fixtureSlotName, in slot order). Only their
    // captions and colours are kept here; the bar's own buttons come with the top bar.
    static constexpr uint32_t kViewButtonColour = 0xC0C0C0;
    static constexpr uint32_t kShownViewColour = 0x404000;
    struct ViewButton {
        QString caption;
        uint32_t colour = kViewButtonColour;
    };
    std::vector<ViewButton> cmdLayers {{QStringLiteral("View 1"), kViewButtonColour}};
    // The buttons again from the view names; a button keeps its colour by its caption.
    void refreshViewButtons();
    // Every button to the default colour, then buttons 1 and up captioned name lit.
    void changeButtonColors(const QString &name);
    // The first lit button handled as a click: the layout shows that view again.
    void refreshCurrentLayer();
    // A click on view button index: the layout shows its view, the buttons follow.
    void cmdLayers_Click(int index);
    // END view button members
};

// The desk's MIDI engine: what the playbacks send to the control wing.
namespace MIDIEngine {
// One Note Off (status 128 + channel) while the control wing is in use; otherwise nothing.
void sendWingNoteOff(int32_t channel, int32_t note, int32_t velocity);
} // namespace MIDIEngine

} // namespace quill
