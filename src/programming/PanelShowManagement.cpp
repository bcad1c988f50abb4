// The palette's "Re-Create all assigned Sequences With updated Palete Preset information":
// every sequence button of the show that stores preset events is loaded into its playback,
// its events are written into its steps again with the presets as they are now, and the
// sequences the operator agrees to replace are saved with their companions in one edit.
#include "programming/PanelShowManagement.h"

#include "core/DeskError.h"
#include "core/DeskSelection.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "cuelist/model/PlaybackEntryFiles.h"
#include "cuelist/model/PlaybackSequenceSupport.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/model/DeskPages.h"
#include "desk/model/PageEditJournal.h"
#include "engine/frmPlayBackManager.h"
#include "palettes/frmPalettes.h"
#include "palettes/model/PresetDesk.h"
#include "palettes/model/PresetEventFile.h"
#include "palettes/model/clsPalettePreset.h"
#include "platform/model/DialogService.h"
#include "platform/model/Trash.h"
#include "programming/Main.h"
#include "show/Formontop.h"
#include "show/ShowBackup.h"
#include "show/ShowManagement.h"
#include "show/Workspace.h"
#include "show/frmWorkingDialog.h"

#include <QDir>
#include <QFileInfo>
#include <new>
#include <optional>

namespace quill {
namespace {

const QString kWorking = QStringLiteral("Working....... Please Wait.");

// The sequence file beside a companion: the same drive, folder and base name.
QString sequenceOf(const QString &companion)
{
    return libParsePath::getPathPart(companion, 7) + QStringLiteral(".QSQ");
}

// The sequence buttons of the show's pages that have a companion of preset events, by
// their companion's path: a sequence without events has nothing to be re-created from.
QStringList assignedSequenceCompanions(const QString &show)
{
    QStringList companions;
    for (const QString &page : deskPages::loadPageFolders(show)) {
        const QDir folder(deskPages::pageFolder(show, page));
        for (const deskPages::ButtonFile &button : deskPages::listButtonFiles(folder.path())) {
            if (button.kind != deskPages::ButtonKind::Sequence)
                continue;
            const QString companion = playbackseq::companionPath(folder.filePath(button.fileName));
            if (tables::fileExists(companion))
                companions.push_back(companion);
        }
    }
    return companions;
}

// Loads the sequence of the companion path into the playback its file names, without a
// fade and with every channel released first, and writes each of its events into its step
// with the preset as it is now. The playback it was loaded into, none when it did not load.
frmPlayBackControl *regenerateOnItsPlayback(clsPalettePreset &engine, const QString &companion)
{
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    const QString sequence = sequenceOf(companion);
    d.currentPlayback = miscGlobalFunctions::readSequencePlaybackNumber(sequence);
    if (d.currentPlayback < 1)
        return nullptr;
    for (int32_t c = 1; c <= d.channelCount; ++c)
        d.channelOwnerPlayback[c] = 0;
    int32_t playback = d.currentPlayback;
    if (manager.loadSequenceInDoc(playback, sequence, true, false, 0) < 1)
        return nullptr;
    frmPlayBackControl *window = manager.playbackWithNumber(playback);
    if (!window)
        return nullptr;
    d.currentPlayback = playback;
    // The load read the companion into the playback's own list; the palette's engine works
    // through a copy, so that the replay cannot change the list it walks.
    const std::shared_ptr<EventCollection> loaded = playbackentry::presetEvents(window->entry());
    const EventCollection events = loaded ? *loaded : EventCollection {};
    for (const std::shared_ptr<clsEvent> &event : events) {
        if (!event)
            continue;
        engine.myEventCls = event;
        QString name = event->eventName.trimmed() + QStringLiteral(".UQF");
        QString fixtures = event->eventFixtureNumbers;
        QString type = event->eventType.trimmed();
        int32_t step = event->eventStepNumber;
        engine.executePresetOnChaser(name, fixtures, type, step);
    }
    engine.myEventCls.reset();
    return window;
}

} // namespace

PanelShowManagement::PanelShowManagement(Main &panel)
    : QObject(&panel)
{
}

void PanelShowManagement::loadConfiguration(const QString &fileName, int16_t Action)
{
    showmanagement::loadConfiguration(fileName, Action);
}

bool PanelShowManagement::saveConfiguration(bool askForOverwrite, bool askForFilename, bool renaming)
{
    return showmanagement::saveConfiguration(askForOverwrite, askForFilename, renaming);
}

void PanelShowManagement::resaveShow(const QString &newConfigName)
{
    showmanagement::resaveShow(newConfigName);
}

bool PanelShowManagement::backUpConfiguration(bool showResult)
{
    return showbackup::backUpConfiguration(showResult);
}

void PanelShowManagement::loadTheConfiguration(bool ask, const QString &fileName)
{
    showmanagement::loadTheConfiguration(ask, fileName);
}

void PanelShowManagement::LOADCONFIG_Click()
{
    // Whatever the rebuild lets through is told here, alone, and the panel stays usable.
    try {
        loadTheConfiguration(true, QString());
    } catch (const DeskError &e) {
        showMessage(e.description());
    } catch (const std::bad_alloc &) {
        showMessage(QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        showMessage(QString::fromLocal8Bit(e.what()));
    }
}

void PanelShowManagement::saveWorkspace()
{
    workspace::saveWorkspace();
}

void PanelShowManagement::loadWorkspace()
{
    workspace::loadWorkspace();
}

void PanelShowManagement::clkRefreshSequences_Click()
{
    if (dialogs().messageBox(
            QStringLiteral("Would you like to Backup current show before you alter sequences?"),
            MsgButtons::YesNo)
            == DialogAnswer::Yes
        && !backUpConfiguration(false)) {
        showMessage(QStringLiteral("The show could not be backed up; no sequence was altered."));
        return;
    }
    refreshAssignedSequences();
}

void PanelShowManagement::refreshAssignedSequences()
{
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    const QString show = d.currentShowName;
    // A show never saved has no folder of its own: the pages' reader would make one.
    if (show.trimmed().isEmpty()) {
        showMessage(QStringLiteral(
            "The show has no name yet, so it has no buttons: there is no sequence to re-create."));
        return;
    }
    QStringList companions;
    try {
        companions = assignedSequenceCompanions(show);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("The show's pages could not be read: ") + describeError(e));
        return;
    }
    if (companions.isEmpty()) {
        showMessage(
            QStringLiteral("No button of this show holds preset events: there is no sequence to re-create."));
        return;
    }

    frmWorkingDialog &working = frmWorkingDialog::instance();
    working.showWorking(kWorking);
    Formontop::setFormOnTop(&working, Formontop::kTopmost);
    clsPalettePreset &engine = frmPalettes::instance().myPaletteCls();
    // The replay names each event's category on the palette's engine; the page shown keeps
    // its own, as the operator keeps the selection.
    const QString typeShown = engine.currentTypeName;
    // The layout's selection, given back once the events have selected their fixtures.
    const std::vector<int32_t> selection = deskSelection().selectedFixtures(desk().fixtureCount);
    const bool outputRan = manager.HiResTimer1.isActive();

    // Every sequence agreed to lands with its companion in one edit: all of them, or none.
    PageEditJournal edit(deskPages::showFolder(show), trash());
    QStringList failed;
    int32_t agreed = 0;
    for (const QString &companion : companions) {
        // No tick runs between the load, the replay and the bytes that are to be saved.
        manager.HiResTimer1.stop();
        std::optional<playbackentry::FilesForSave> files;
        QString why;
        try {
            // The file keeps the home playback it was stored with.
            const SequenceResult<SequenceFile> stored = readSequenceFile(sequenceOf(companion));
            const int32_t home = stored ? stored.value->homePlayback.trimmed().toInt() : 0;
            if (frmPlayBackControl *window = regenerateOnItsPlayback(engine, companion))
                files = playbackentry::filesForSave(window->entry(), home);
            else
                why = QStringLiteral("it could not be loaded");
        } catch (const std::exception &e) {
            why = describeError(e);
        }
        if (outputRan)
            manager.HiResTimer1.start();
        const QString name = QFileInfo(companion).completeBaseName();
        if (!files) {
            failed.push_back(QStringLiteral("%1 (%2)").arg(name, why));
            continue;
        }
        // The file is there: it is the button's own. The box names the button it asks for.
        working.hide();
        const DialogAnswer answer = dialogs().messageBox(
            QStringLiteral(
                "Button Name Already Exists, would you like to replace the current Button Sequence"),
            MsgButtons::YesNo, name);
        working.showWorking(kWorking);
        if (answer != DialogAnswer::Yes)
            continue;
        edit.writeFile(files->sequencePath, files->sequence);
        edit.writeFile(files->companionPath, files->events);
        for (const QString &event : files->shortenedEvents)
            manager.reportToOperator(presetevents::shortenedEventNotice(event, files->companionPath));
        ++agreed;
    }
    const QString error = agreed > 0 ? edit.commit() : QString();
    engine.setFilenameToLoadPresets(typeShown);
    presetDesk().selectOnly(selection);
    working.unload();
    if (!error.isEmpty()) {
        // An edit that could not be taken back says so itself: the rest lands at the next
        // page load.
        const bool asTheyWere = !error.contains(QStringLiteral("The rest of the edit is made"));
        showMessage(
            (asTheyWere ? QStringLiteral("The sequences were not re-created; their files are as they were: ")
                        : QStringLiteral("The re-created sequences are not all saved yet: "))
            + error);
        return;
    }
    if (!failed.isEmpty())
        showMessage(QStringLiteral("These sequences could not be re-created and were left as they were: ")
            + failed.join(QStringLiteral(", ")));
}

} // namespace quill
