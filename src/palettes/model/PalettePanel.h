#pragma once

#include "palettes/model/clsPalettePreset.h"

#include <QString>
#include <cstdint>
#include <memory>

class QPushButton;
class QWidget;

namespace quill {

// What the control palette asks of the programming panel and of the panel's tools (the
// channel type window, the sequence wizard, the RGB editor). The panel's side is bound
// once when the desk is put together (programming/PalettePanelLink.h); the palette knows
// only this, so the two folders do not include each other both ways. Before the binding,
// and in desks without a panel, every call does nothing and every question answers no.
class PalettePanel {
public:
    // ---- the programming panel ----
    // A hand change recorded into the current step while the panel records automatically.
    virtual void autoRecord() = 0;
    // The pointer hidden while a pad is dragged, and shown again.
    virtual void HideMouse() = 0;
    virtual void ShowMouse() = 0;
    // The panel's one colour for a pressed button, and the button's own colour back.
    virtual void changeButtonColor(QPushButton *theButton) = 0;
    virtual void changeButtonColorBack(QPushButton *theButton) = 0;
    // A shape file laid into the current playback's steps for the selected fixtures.
    virtual bool ShapeGenerator(
        bool append, const QString &path, int32_t sizeX, int32_t sizeY, int32_t centreX, int32_t centreY)
        = 0;
    // The preset events of the sequence being built.
    virtual std::shared_ptr<EventCollection> eventCollection() = 0;
    virtual void setEventCollection(std::shared_ptr<EventCollection> events) = 0;
    virtual void saveAsFixtureData(const QString &path, const EventCollection &events, int32_t stepCount) = 0;
    virtual void play(int32_t chasertoplay, bool fromChaser) = 0;
    virtual void clkRefreshSequences_Click() = 0;
    // The panel's fixture groups: the Shift button, a group's button, delete and rename.
    virtual bool shiftButton() const = 0;
    virtual bool groupChecked(int32_t group) const = 0;
    // The group's button pressed, with Shift held when shift is true.
    virtual void selectGroup(int32_t group, bool shift) = 0;
    virtual void deleteAGroup(int32_t slot) = 0;
    virtual void renameAGroup(int32_t slot) = 0;
    virtual void listselect(bool fromListMouse, int32_t listIndex) = 0;
    // The control wing's encoders set fade times instead of pan and tilt.
    virtual bool wingFadeTimeAdjust() const = 0;
    virtual void setWingFadeTimeAdjust(bool on) = 0;
    // The panel's window, to place other windows beside it; nullptr: none.
    virtual const QWidget *panelWindow() const = 0;

    // ---- the panel's tools ----
    // The channel type window for the channel.
    virtual void openChannelType(int32_t channel) = 0;
    // A running sequence wizard moves on to its playing page.
    virtual void wizardPlaying() = 0;
    // The RGB editor: a profile file run without showing it, the editor shown with a file
    // opened (none: as it stands).
    virtual void executeRGBProfile(const QString &path) = 0;
    virtual void showRGBEditor(const QString &path) = 0;

protected:
    ~PalettePanel() = default;
};

PalettePanel &palettePanel();
// nullptr: back to no panel.
void bindPalettePanel(PalettePanel *panel);

} // namespace quill
