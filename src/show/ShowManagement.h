#pragma once

#include <QString>
#include <cstdint>

// Moving a show between the desk and its file, and the show-level commands around that:
// the load with the desk rebuilt around the new show and the carrying of a show's folders
// to a new name. The programming panel's members of the same names call these.
//
// Where a show lives: its file in the program folder's Configurations folder, named by
// showFileName; its button desk and palettes in Sequences\<currentShowName> and
// Palettes\<currentShowName>. quillmora.ini [StartupConfig] "File" names the show the next
// start opens, and is written only once a show has been saved or loaded in full.
namespace quill::showmanagement {

// The status line of a loaded show: "Quillmora Stage Doviziro Controller 0.10 || Show
// Name: <show>" (minor version and revision written together).
QString showStatusLine();

// action 1 asks for the file with the open dialog (fileName is ignored), 0 loads fileName.
// Sets showLoadOk. A file that cannot be read or is not a show is refused with "Error
// loading Configuration File " and the reason before anything changes: the desk keeps its
// show, its name and quillmora.ini. A show taken from outside Configurations is imported
// there under its own name (or a free variant of it), so the next save writes the imported
// show and never the file of the show that was loaded before.
void loadConfiguration(const QString &fileName, int16_t action);

// Writes the current show. askForFilename asks for the name (askForOverwrite makes the
// dialog confirm replacing a file); otherwise Configurations\showFileName is written. The
// file is replaced only once the new one is complete. Cancel saves nothing. With renaming,
// a new name carries the show's folders over (resaveShow). A file written outside
// Configurations is an exported copy: the show keeps its name. A new name shows in the
// captions at once. True when a file was written.
bool saveConfiguration(bool askForOverwrite, bool askForFilename, bool renaming);
// The show has a name of its own (showFileName names something), so a save can write it
// without asking for one.
bool showHasName();

// Copies the show's folders under Sequences and Palettes to folders named newConfigName
// (files of the same name are overwritten, the old folders stay). Each failed copy says
// "Show Not Fully Copied and Renamed:" and the reason, and the next one is still tried.
// A show that was never named has no folders: nothing is copied and nothing said.
void resaveShow(const QString &newConfigName);

// Rebuilds what depends on a loaded show: the layout's icons and fixture types, the
// group menu, role and sync channels, strobe ranges, the fixture list and the top bar's
// views. The load, the start-up and the new show call it once the tables hold the show.
void rebuildAroundShow();
// A new, empty show in place of the loaded one (the confirmed "new show" of the programming
// panel): the tables cleared to one universe, saved under the name the operator gives it
// (or left unsaved as newConfiguration on Cancel), the windows rebuilt around it, its
// default presets made and its button desk emptied.
void startNewShow();

// Every window that shows the show's tables shows them again, and nothing of a show
// before: one layout icon per fixture (icons past fixtureCount go), the group menu's named
// groups, the fixture list's rows and the top bar's view buttons. The icons themselves
// are built by the layout (Main::fixture_layout); the patch builds its new ones and then
// calls this.
void showTablesInWindows();

// The load of another show with everything that depends on it rebuilt: layout icons and
// fixture types, group menu, role and sync channels, strobe ranges; the output and mirror
// timers are off until the new show is complete and on again afterwards whatever the
// outcome, and at least one playback window exists at the end.
void loadTheConfiguration(bool ask, const QString &fileName);

} // namespace quill::showmanagement
