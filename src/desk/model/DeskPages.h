#pragma once

#include "desk/model/ButtonCommands.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace quill::deskPages {

// The button desk's pages as folders and files. A page is the folder
// Sequences/<show>/<page> below the program folder and every button a file in it, so the
// desk shows whatever the folders hold when a page is loaded. Plain functions over the
// file system: the desk window calls them and shows their result.

// Sizes and places of the desk in twips.
inline constexpr int32_t kButtonSize = 1125; // a button is square
inline constexpr int32_t kTemplateTop = 585; // the first grid row
inline constexpr int32_t kTemplateLeft = -kButtonSize; // the hidden template, off the page
inline constexpr int32_t kGridGap = 30;
// The bottom strip (tap sync, the auto-pilot list) stands this far above the desk's lower
// edge, over the page.
inline constexpr int32_t kBottomStripFromBottom = 850;
inline constexpr int32_t kPoolSize = 300; // button controls made at load and reused
inline constexpr int32_t kTabLeft = 45;
inline constexpr int32_t kTabWidth = 1395;
inline constexpr int32_t kTabHeight = 450;

// The kinds of desk button, as the button commands name them.
using ButtonKind = ::quill::ButtonKind;

// One button of a page: its name (the file name without its last extension) and file.
struct ButtonFile {
    QString name;
    QString fileName;
    ButtonKind kind = ButtonKind::Sequence;
};

// The patterns of the four kinds, in the order a page lists them: sequence buttons, then
// auto-pilot, multi and timeline buttons.
QString patternOf(ButtonKind kind);
// "off"/"on", "auto off"/"auto on", "multi off"/"multi on", "timeline off"/"timeline on".
QString offState(ButtonKind kind);
QString onState(ButtonKind kind);
// The kind a state text belongs to; Sequence for "off", "on" and anything unknown.
ButtonKind kindOfState(const QString &state);
bool isOnState(const QString &state);

QString showFolder(const QString &show);
QString pageFolder(const QString &show, const QString &page);
QString keyboardShortcutsFile(const QString &show);
QString midiShortcutsFile(const QString &show);
// The show's shortcutsStatus.ini: each button's state, lock and auto-pilot, which the next
// start brings back.
QString statusFile(const QString &show);
// One entry of the status file, written behind (IniWriteBehind.h): a button press must not
// wait for the disk, and the next start reads what the last press left.
void storeStatus(const QString &show, const QString &section, const QString &key, const QString &value);

// The page folders of the show in tab order (by name, without regard to case). A show
// folder without any page gets "Page 1" holding copies of the files that lie in the show
// folder itself (a desk whose buttons lay there moves onto its first page; the files also
// stay). What a page duplicate cut off by a kill left goes. Throws DeskError when the show
// folder or "Page 1" cannot be made.
QStringList loadPageFolders(const QString &show);

// The buttons of a page folder in control order: every sequence button (.QSQ) by name,
// then the auto-pilot (.QTO), multi (.MUL) and timeline (.QSC) buttons, each by name;
// hidden files count, the patterns match without regard to case. A sequence's .UQF
// companion is no button.
std::vector<ButtonFile> listButtonFiles(const QString &folder);
// The kind of the first file of that name in the page folder, testing .QSQ, .QTO, .MUL,
// .QSC in turn; false when none exists.
bool findButtonKind(const QString &folder, const QString &name, ButtonKind &kind);

// Buttons per grid row for a desk of that width: width / button - 1, rounded half to even
// (11 for 14,025 twips, 24 for 28,656), and at least 1 so that a narrow desk still lays
// its buttons out, one under the other.
int32_t buttonsPerRow(double deskWidthTwips);

// The grid of a page: buttons without a stored place are put one after the other, q - 1
// in the first row (the template before button 1 takes the row's first place) and q in
// each later row, 30 twips apart.
class GridPlacer {
public:
    struct Place {
        double top = 0;
        double left = 0;
    };
    // Button index (1 up) with perRow q, after a button whose left is previousLeft (for
    // index 1 the template's, -1125).
    Place place(int32_t index, int32_t perRow, double previousLeft);
    double rowTop() const { return rowTop_; }

private:
    double rowTop_ = kTemplateTop;
};

// The page's binding as its tab shows it: its key in keyboardShortcuts.ini ([page] page),
// else its MIDI note in MIDIShortcuts.ini, else empty.
QString pageShortcut(const QString &show, const QString &page);
// The bindings of every page, as pageShortcut gives them, with each binding file read once:
// a desk of hundreds of pages shows its tabs without reading the files once a tab.
QStringList pageShortcuts(const QString &show, const QStringList &pages);
// "Page 1()" / "Page 1(G)" / "Page 1(36,1)".
QString tabCaption(const QString &page, const QString &shortcut);

// A page name as the operator typed it, made a folder name: "." becomes "," and "/" and
// "\" become "&", so a name never reaches outside the show folder or another folder;
// blanks around it go. Empty when nothing is left.
QString pageNameFromTyped(const QString &typed);

// ---- page commands on the folders ----
// Creates the page folder; throws DeskError when it exists or cannot be made.
void createPage(const QString &show, const QString &name);
// Renames the page folder and moves the page's own bindings and its buttons' bindings, on
// states and timers from the old name to the new one, in one edit that lands whole or not
// at all. False, with
// nothing changed, when a file or folder of the new name exists already. Throws DeskError
// with the file and the system's reason when the edit cannot be made. buttonNames are the
// page's buttons (names as on the desk).
bool renamePage(
    const QString &show, const QString &oldName, const QString &newName, const QStringList &buttonNames);
// A file path that lies in the page's folder, as it lies after a rename of the page: the
// same path in the new folder, absolute or relative to the shows' folder as it was given.
// Any other path as it was.
QString pathAfterRename(
    const QString &path, const QString &show, const QString &oldName, const QString &newName);
// Copies the page with all its files to "<page> Copy"; throws DeskError when that exists
// already or a copy fails, and then no copy stays. The copy takes its name only when
// whole, so a desk killed half-way shows no copy either.
QString duplicatePage(const QString &show, const QString &page);
// Removes the page's buttons' key and MIDI bindings on that page, then its files and its
// folder, in one edit. Throws DeskError when the folder is missing or cannot be removed, or
// the bindings cannot be written (and then the page is as it was).
void deletePage(const QString &show, const QString &page, const QStringList &buttonNames);
// Every page folder and every file directly in the show folder go; errors are skipped
// one by one. Nothing for an empty show name.
void deleteAllPages(const QString &show, const QStringList &pages);

} // namespace quill::deskPages
