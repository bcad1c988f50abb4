#pragma once

#include "programming/Main.h"

#include <QObject>

class QAction;
class QMenu;

namespace quill {

// The programming panel's menus. The panel shows no menu bar: each menu pops up from the
// control of another window that names it (the Advanced menu from the top bar's "Tools",
// the fixture menu from the fixture window). Commands whose window is not built yet are
// there with their captions and do nothing more than their own bookkeeping.
class Main::PanelMenus : public QObject {
    Q_OBJECT
public:
    explicit PanelMenus(Main *panel);

    QMenu *fileMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *Prefrences = nullptr; // "Advanced"
    QMenu *editfixture = nullptr;

    QAction *clearall = nullptr;
    QAction *clearsequence = nullptr;
    QAction *STOREall = nullptr;
    QAction *clkBackupConfig = nullptr;
    QAction *Programmende = nullptr;
    QAction *clkShowPresetData = nullptr;
    QAction *ovixVisualizer = nullptr;
    QAction *clkRGBEditor = nullptr;
    QAction *clkTimeLineEditor = nullptr;
    QAction *clkViewVeskoPixel = nullptr;
    QAction *clkViewDmxOutWindow = nullptr;
    QAction *shapegenmenu = nullptr;
    QAction *clkChangeTextBackColor = nullptr;
    QAction *clkChangeTextColor = nullptr;
    QAction *removefixture = nullptr;
    QAction *clkDeleteMatrix = nullptr;
    QAction *clkViewStrobeSettings = nullptr;

    // Commands of the panel's hidden tool bar that record that their window was opened.
    void showAudioTrigger();
    void showSubmasterPanel();
    void showMasterShortcuts();

private:
    QAction *add(QMenu *menu, const QString &name, const QString &caption, bool visible = true);
    Main *panel_;
};

} // namespace quill
