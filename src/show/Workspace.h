#pragma once

// The workspace on the screen: collecting the places of the desk's windows into workspace
// records and placing the windows from them, and the panel's save and load commands. The
// records and their file are core/WorkspaceFile.h.

#include "core/WorkspaceFile.h"

#include <QString>
#include <vector>

class QWidget;

namespace quill::workspace {

// The desk's loaded windows, in the order the desk keeps them: its windows by name, the
// playback windows in the order of the playback registry.
std::vector<QWidget *> loadedWindows();

// One record per visible window of the list, numbered from 1. A window that stands where a
// workspace brought it onto this screen is written with that workspace's place.
std::vector<WorkspaceRecord> collectWorkspace(
    const std::vector<QWidget *> &windows, const QString &showFileName);

// Shows and places every loaded window each record names (a window not loaded is loaded
// first, where the desk can create it), whole on this screen; the main window keeps its
// place.
void applyWorkspace(const std::vector<WorkspaceRecord> &records);

// The panel's commands: ask for the file, then write or restore. Cancel does nothing; a
// file that cannot be written or is not a workspace is reported and changes nothing.
void saveWorkspace();
void loadWorkspace();

} // namespace quill::workspace
