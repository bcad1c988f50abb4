#pragma once

#include <QObject>

namespace quill {

class frmPalettes;

// The Groups page: one page button per named fixture group of the show, indexed by the
// group number. A press selects the group as the programming panel's Groups menu does; the
// frames show the group chosen last.
//
// A controller of the page's buttons, parented to the palette.
class PaletteGroupsPage : public QObject {
    Q_OBJECT
public:
    explicit PaletteGroupsPage(frmPalettes &palette);

    void showGroupsPage();
    void highlightSelectedGroups();

private:
    frmPalettes &w_;
};

} // namespace quill
