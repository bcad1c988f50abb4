#include "programming/PanelMenus.h"

#include "core/UserModes.h"
#include "core/miscGlobalFunctions.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QMenu>

namespace quill {
namespace {

// The key is only ever set: closing the window leaves it.
void recordWindowOpened(const QString &key)
{
    miscGlobalFunctions::writeIniString(
        iniFilePath(), QStringLiteral("Windows"), key, QStringLiteral("True"));
}

} // namespace

Main::PanelMenus *Main::makeMenus(Main *panel)
{
    return new PanelMenus(panel);
}

Main::PanelMenus::PanelMenus(Main *panel)
    : QObject(panel)
    , panel_(panel)
{
    setObjectName(QStringLiteral("PanelMenus"));
    fileMenu = new QMenu(QStringLiteral("File"), panel);
    fileMenu->setObjectName(QStringLiteral("mnuFile"));
    editMenu = new QMenu(QStringLiteral("Edit"), panel);
    editMenu->setObjectName(QStringLiteral("mnuEdit"));
    Prefrences = new QMenu(QStringLiteral("Advanced"), panel);
    Prefrences->setObjectName(QStringLiteral("Prefrences"));
    editfixture = new QMenu(QStringLiteral("Fixture"), panel);
    editfixture->setObjectName(QStringLiteral("editfixture"));

    clearall = add(
        fileMenu, QStringLiteral("clearall"), QStringLiteral("Clear Configuration / Start New Show"), false);
    clearsequence = add(
        fileMenu, QStringLiteral("clearsequence"), QStringLiteral("Clear Sequence / New Sequence "), false);
    STOREall = add(fileMenu, QStringLiteral("STOREall"), QStringLiteral("Save Configuration"), false);
    clkBackupConfig = add(
        fileMenu, QStringLiteral("clkBackupConfig"), QStringLiteral("Backup Current configuration"), false);
    Programmende = add(fileMenu, QStringLiteral("Programmende"), QStringLiteral("Quit"));
    connect(Programmende, &QAction::triggered, panel, [panel] { panel->Programmende_Click(); });

    clkShowPresetData
        = add(editMenu, QStringLiteral("clkShowPresetData"), QStringLiteral("Show Embeded Preset Data"));

    ovixVisualizer = add(Prefrences, QStringLiteral("ovixVisualizer"),
        QStringLiteral("Ovix Visualizer  / Offline Visualizer"), false);
    clkRGBEditor = add(Prefrences, QStringLiteral("clkRGBEditor"), QStringLiteral("L.E.D. / RGB Editor"));
    clkViewVeskoPixel = add(Prefrences, QStringLiteral("clkViewVeskoPixel"), QStringLiteral("Vesko Matrix "));
    clkViewDmxOutWindow
        = add(Prefrences, QStringLiteral("clkViewDmxOutWindow"), QStringLiteral("Dmx Output Window"));
    shapegenmenu = add(Prefrences, QStringLiteral("shapegenmenu"), QStringLiteral("Advanced FX Tool"));
    clkTimeLineEditor
        = add(Prefrences, QStringLiteral("clkTimeLineEditor"), QStringLiteral("TimeLine Editor"), false);

    clkChangeTextBackColor
        = add(editfixture, QStringLiteral("clkChangeTextBackColor"), QStringLiteral("Change Text BackColor"));
    clkChangeTextColor
        = add(editfixture, QStringLiteral("clkChangeTextColor"), QStringLiteral("Change Text Color"), false);
    removefixture = add(
        editfixture, QStringLiteral("removefixture"), QStringLiteral("Remove Currently Selected Fixture(s)"));
    clkDeleteMatrix
        = add(editfixture, QStringLiteral("clkDeleteMatrix"), QStringLiteral("Remove This MATRIX"));
    // The start-up hides it for good: the strobe settings live in the strobe window.
    clkViewStrobeSettings
        = add(editfixture, QStringLiteral("clkViewStrobeSettings"), QStringLiteral("Strobe Settings"), false);

    // Files come from the file manager; the panel takes one at a time.
    panel->setAcceptDrops(true);
    userModes::applyTo(panel);
}

QAction *Main::PanelMenus::add(QMenu *menu, const QString &name, const QString &caption, bool visible)
{
    // Parented to the panel, so the user modes find the guarded ones among its children.
    auto *a = new QAction(caption, panel_);
    a->setObjectName(name);
    a->setVisible(visible);
    menu->addAction(a);
    return a;
}

void Main::PanelMenus::showAudioTrigger()
{
    recordWindowOpened(QStringLiteral("AudioTrigger"));
}

void Main::PanelMenus::showSubmasterPanel()
{
    recordWindowOpened(QStringLiteral("subMaster"));
}

void Main::PanelMenus::showMasterShortcuts()
{
    recordWindowOpened(QStringLiteral("Shortcuts"));
}

} // namespace quill
