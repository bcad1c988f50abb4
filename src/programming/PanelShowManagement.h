#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

namespace quill {

class Main;

// The programming panel's show management: loading, saving, renaming and backing up the
// show, the load with the desk rebuilt around it, the re-creation of the show's sequences
// with the presets as they are now, and the workspace file. Each is a thin call into the
// show's own modules. A controller parented to the panel.
class PanelShowManagement : public QObject {
public:
    explicit PanelShowManagement(Main &panel);

    // Reads a show: Action 1 asks for the file, 0 loads fileName. Callers test showLoadOk.
    void loadConfiguration(const QString &fileName, int16_t Action);
    // Writes the show; true when a file was written (Cancel writes nothing).
    bool saveConfiguration(bool askForOverwrite, bool askForFilename, bool renaming);
    // Copies the show's Sequences and Palettes folders to folders of the new name.
    void resaveShow(const QString &newConfigName);
    // Backs the show up into Backup\<show>; true when everything was copied.
    bool backUpConfiguration(bool showResult);
    // Offers a backup, then re-creates every sequence button of the show that stores
    // preset events from those events and the presets as they are now.
    void clkRefreshSequences_Click();
    // The re-creation without the offer: each sequence on its own playback, the replace
    // question for each, and the agreed files written in one edit, all or none.
    void refreshAssignedSequences();
    // The load of another show with the desk rebuilt around it.
    void loadTheConfiguration(bool ask, const QString &fileName);
    // "Load Configuration": the load with its rebuild, asking for the file.
    void LOADCONFIG_Click();
    // The workspace file: where the visible windows stand. No control offers them yet.
    void saveWorkspace();
    void loadWorkspace();
};

} // namespace quill
