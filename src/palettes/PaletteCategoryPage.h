#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace quill {

class ButtonPlus;
class frmPalettes;

// The palette's tabs as they open their pages: each tab names the preset category the
// palette's preset engine loads from, lights itself red, lights its wing key and builds its
// page (a category's presets, the groups, the M FX and RGB FX shapes and profiles, the
// live playbacks, the Matrix page's presets under the pixel-matrix window).
//
// A controller of the palette's own tabs, parented to the palette: the tabs stay the
// palette's controls.
class PaletteCategoryPage : public QObject {
    Q_OBJECT
public:
    explicit PaletteCategoryPage(frmPalettes &palette);

    // The Clicks of the tabs (other windows call them as well).
    void cmdColor_Click();
    void cmdGobo_Click();
    void cmdShutter_Click();
    void cmdBeam_Click();
    void cmdFunction_Click();
    void cmdRotation_Click();
    void cmdSpeed_Click();
    void cmdPosition_Click();
    void cmdGroups_Click();
    void cmdMovements_Click();
    void cmdRGB_Click();
    void cmdMisc2_Click();
    void cmdMisc3_Click();
    void cmdMisc4_Click();
    // The press of the Matrix, User 3 and LIVE! tabs: the page at once, and the Tab Menu
    // for a right press on the first two.
    void cmdMisc_MouseDown(ButtonPlus *tab, int button);
    // Opens a category page of preset buttons (Color and its kind). mayAsk false: the
    // desk opens it, not the operator; a show without the category's folder then shows the
    // create button alone instead of asking.
    void openCategoryPage(ButtonPlus *tab, const QString &category, bool colorPage, bool mayAsk = true);
    // The tab of the last Misc press, for "Rename Tab".
    QString tabToRename;
    // The hidden file list the category pages point at their folder ("*.USF").
    struct FileList {
        QString Path;
        QString Pattern = QStringLiteral("*.USF");
        QStringList entries;
        void refresh();
    } flbPaleteHolder;
    // The show's palette folder (native path), with the category's folder text appended.
    QString showPaletteFolder(const QString &folderText = {}) const;

private:
    frmPalettes &w_;
};

} // namespace quill
