/*
 * Carries the control palette's requests to the programming panel, the channel properties window,
 * the sequence wizard and the RGB editor. The adapter keeps no state of its own: each call looks
 * up the window it needs and works on that window's data, so a flag or collection set here is the
 * one the panel's own code reads. Most calls pass straight through, while selecting a group,
 * telling the wizard and opening the RGB editor add a condition or an order of steps.
 */
#include "programming/PalettePanelLink.h"

#include "palettes/model/PalettePanel.h"
#include "programming/Main.h"
#include "programming/PROPTYPE.h"
#include "programming/PanelFixtureCommands.h"
#include "programming/PanelShowManagement.h"
#include "programming/frmRGBEditor.h"
#include "programming/frmSequenceWizard.h"
#include "programming/model/SequenceWizardSteps.h"

#include <QAction>
#include <QFileInfo>
#include <utility>

namespace quill {
namespace {

// Sits in the unnamed namespace, so other files reach it only as a PalettePanel, through
// deskPalettePanel().
class DeskPalettePanel final : public PalettePanel {
public:
    void autoRecord() override { Main::instance().autoRecord(); }
    void HideMouse() override { Main::instance().HideMouse(); }
    void ShowMouse() override { Main::instance().ShowMouse(); }
    void changeButtonColor(QPushButton *theButton) override { Main::instance().changeButtonColor(theButton); }
    void changeButtonColorBack(QPushButton *theButton) override
    {
        Main::instance().changeButtonColorBack(theButton);
    }
    bool ShapeGenerator(bool append, const QString &path, int32_t sizeX, int32_t sizeY, int32_t centreX,
        int32_t centreY) override
    {
        return Main::instance().ShapeGenerator(append, path, sizeX, sizeY, centreX, centreY);
    }
    // The caller shares ownership, so a collection it holds stays alive after setEventCollection
    // puts another in the panel.
    std::shared_ptr<EventCollection> eventCollection() override { return Main::instance().eventCollection; }
    void setEventCollection(std::shared_ptr<EventCollection> events) override
    {
        Main::instance().eventCollection = std::move(events);
    }
    void saveAsFixtureData(const QString &path, const EventCollection &events, int32_t stepCount) override
    {
        Main::instance().saveAsFixtureData(path, events, stepCount);
    }
    void play(int32_t chasertoplay, bool fromChaser) override
    {
        Main::instance().play(chasertoplay, fromChaser);
    }
    void clkRefreshSequences_Click() override
    {
        Main::instance().showManagement->clkRefreshSequences_Click();
    }
    bool shiftButton() const override { return Main::instance().shiftButton; }
    bool groupChecked(int32_t group) const override
    {
        const Main &panel = Main::instance();
        // The sign is tested before the cast, which would turn -1 into a huge index. Menu items
        // are made on demand, so a group without one reads as unchecked: with items 0 to 3, group
        // 4 gives false.
        return group >= 0 && size_t(group) < panel.selectgroup.size()
            && panel.selectgroup[size_t(group)]->isChecked();
    }
    void selectGroup(int32_t group, bool shift) override
    {
        Main &panel = Main::instance();
        // selectgroup_Click takes no shift argument but reads this panel flag, so it must be set
        // before the call.
        panel.shiftButton = shift;
        panel.fixtureCommands->selectgroup_Click(group);
        // Cleared whatever it was before, so that the next group chosen from the menu replaces the
        // selection instead of joining it.
        panel.shiftButton = false;
    }
    void deleteAGroup(int32_t slot) override { Main::instance().deleteAGroup(slot); }
    void renameAGroup(int32_t slot) override { Main::instance().renameAGroup(slot); }
    void listselect(bool fromListMouse, int32_t listIndex) override
    {
        Main::instance().listselect(fromListMouse, listIndex);
    }
    bool wingFadeTimeAdjust() const override { return Main::instance().wingFadeTimeAdjust; }
    void setWingFadeTimeAdjust(bool on) override { Main::instance().wingFadeTimeAdjust = on; }
    const QWidget *panelWindow() const override { return &Main::instance(); }

    void openChannelType(int32_t channel) override { PROPTYPE::instance().openFor(channel); }
    void wizardPlaying() override
    {
        if (frmSequenceWizard::isActive())
            frmSequenceWizard::instance().recieveStateChange(seqwizard::kPlaying);
    }
    void executeRGBProfile(const QString &path) override { frmRGBEditor::instance().executeRGBProfile(path); }
    void showRGBEditor(const QString &path) override
    {
        frmRGBEditor &editor = frmRGBEditor::instance();
        // An empty path, a missing file or a folder loads nothing, and the editor still opens with
        // what it has.
        if (!path.isEmpty() && QFileInfo(path).isFile())
            editor.openRGBShortcut(path);
        editor.showOnTop();
    }
};

} // namespace

PalettePanel &deskPalettePanel()
{
    // Built on the first call and kept until the program ends; callers share this one object and
    // must not delete it.
    static DeskPalettePanel panel;
    return panel;
}

} // namespace quill
