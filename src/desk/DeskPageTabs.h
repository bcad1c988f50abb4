#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QAction;
class QFrame;
class QMenu;

namespace quill {

class frmSequenceShortcuts;
class ButtonPlus;

// The page tabs along the top of the desk: one tab a page folder of the show, the page menu
// of a tab, and the page commands (new, rename, duplicate, delete).
class DeskPageTabs {
public:
    explicit DeskPageTabs(frmSequenceShortcuts &desk);
    // The strip with its "Add New Page" tab and the page menu.
    void createTabs();

    // Rebuilds the page tabs from the page folders (and empties shortcutCollection).
    void loadPageButtons();
    // The page's key binding, else its MIDI binding, else empty.
    QString returnPageShortcut(const QString &page) const;
    // Shows the page of the green tab again.
    void pressActivePageButton();
    // Shows the current page again through its tab, when the desk is visible.
    void refreshCurrentPage();
    // Shows the first page whose tab caption begins with the text.
    void pressPageButton(const QString &text);
    // ---- page commands ----
    // Tab 0 ("Add New Page"), or any tab while no page tab exists, asks for a new page;
    // another tab shows its page.
    void cmdPages_Click(int32_t index);
    // A right press on a page tab opens the page menu for its page.
    void cmdPages_MouseDown(int32_t index, int32_t button);
    void clkRenamePage_Click();
    void clkDeletePage_Click();
    void clkDuplicatePage_Click();
    // The new-show command: every page and the show's desk files go, "Page 1" is made.
    void deleteAllPages();
    QFrame *frmPages = nullptr;
    std::vector<ButtonPlus *> cmdPages; // 0: "Add New Page"
    QMenu *clkPageMenu = nullptr;
    QAction *clkRenamePage = nullptr;
    QAction *clkDeletePage = nullptr;
    QAction *clkAssignKeyboardShortcutPage = nullptr;
    QAction *clkAssignMidiShortcutForPage = nullptr;
    QAction *clkDuplicatePage = nullptr;

    // Tab i stands at 45 + 1395 i.
    void layoutTabs();

private:
    void colourTabs(int32_t green);
    void deleteCurrentPage();
    QStringList pageButtonNames() const;
    frmSequenceShortcuts &desk_;
};

} // namespace quill
