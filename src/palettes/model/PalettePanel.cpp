/*
 * Keeps the one panel that palette code reaches through palettePanel(), starting with an object
 * whose methods do nothing. bindPalettePanel swaps the pointer, and later calls go to the new
 * panel.
 */
#include "palettes/model/PalettePanel.h"

namespace quill {
namespace {

class NoPanel final : public PalettePanel {
public:
    void autoRecord() override { }
    void HideMouse() override { }
    void ShowMouse() override { }
    void changeButtonColor(QPushButton *) override { }
    void changeButtonColorBack(QPushButton *) override { }
    bool ShapeGenerator(bool, const QString &, int32_t, int32_t, int32_t, int32_t) override { return false; }
    std::shared_ptr<EventCollection> eventCollection() override { return nullptr; }
    // The collection is dropped, so eventCollection() still answers null after a set; callers have
    // to test for that.
    void setEventCollection(std::shared_ptr<EventCollection>) override { }
    void saveAsFixtureData(const QString &, const EventCollection &, int32_t) override { }
    void play(int32_t, bool) override { }
    void clkRefreshSequences_Click() override { }
    bool shiftButton() const override { return false; }
    bool groupChecked(int32_t) const override { return false; }
    void selectGroup(int32_t, bool) override { }
    void deleteAGroup(int32_t) override { }
    void renameAGroup(int32_t) override { }
    void listselect(bool, int32_t) override { }
    bool wingFadeTimeAdjust() const override { return false; }
    void setWingFadeTimeAdjust(bool) override { }
    const QWidget *panelWindow() const override { return nullptr; }
    void openChannelType(int32_t) override { }
    void wizardPlaying() override { }
    void executeRGBProfile(const QString &) override { }
    void showRGBEditor(const QString &) override { }
};

PalettePanel &noPanel()
{
    static NoPanel none;
    return none;
}

// Returns the pointer by reference so that binding can assign it. The static is set up on first
// use, so calls during start-up already find a panel.
PalettePanel *&bound()
{
    static PalettePanel *panel = &noPanel();
    return panel;
}

} // namespace

PalettePanel &palettePanel()
{
    return *bound();
}

void bindPalettePanel(PalettePanel *panel)
{
    // Null is never stored, which lets palettePanel() dereference unchecked. The panel is not
    // owned and must stay alive while bound.
    bound() = panel ? panel : &noPanel();
}

} // namespace quill
