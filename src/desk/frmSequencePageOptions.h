#pragma once

#include "core/DeskError.h"

#include <QString>
#include <QWidget>

class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace quill {

// A purely numeric page name, which the page list cannot hold as an item key.
class NumericPageKeyError : public DeskError {
public:
    using DeskError::DeskError;
};

// "Move/Copy  Button": copies a desk button to the page chosen in the drop-down list and,
// when the operator says so, removes it from its own page. A tool window, not modal: the
// desk stays usable while it is open. It works from its own copy of the source page and
// button name, taken when it was opened, whatever the desk shows meanwhile.
class frmSequencePageOptions : public QWidget {
    Q_OBJECT
public:
    static frmSequencePageOptions &instance();
    static bool isLoaded();
    frmSequencePageOptions();
    ~frmSequencePageOptions() override;

    // The page the button comes from.
    QString currentPageName;

    QLineEdit *txtSequenceName = nullptr; // the button's name
    QToolButton *cmdPageList = nullptr; // its caption is the target page
    QMenu *pageListMenu = nullptr; // one item per page
    QPushButton *cmdMove = nullptr; // "Copy / Move Button"
    QPushButton *cmdCancel = nullptr;

    // Adds a page to the list (caption and key the page name) and shows the list's first
    // page as the target. A purely numeric page name cannot be a key of the list: that
    // throws NumericPageKeyError.
    void AddPage(const QString &pageName);
    void cmdPageList_ButtonMenuClick(const QString &caption);
    void cmdMove_Click();
    void cmdCancel_Click();

private:
    // Hidden at once, deleted once control is back in the event loop: the next opening
    // starts from a fresh list.
    void unload();
};

} // namespace quill
