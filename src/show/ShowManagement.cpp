#include "show/ShowManagement.h"

#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/IniWriteBehind.h"
#include "core/PathHelper.h"
#include "core/RecordCodec.h"
#include "core/SafeFile.h"
#include "core/ShowFile.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackEntryRelease.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/InterfaceSearch.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/TicksWhileWaiting.h"
#include "layout/FixtureLayout.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "maintenance/frmQuillmoraSplash.h"
#include "masters/frmTop.h"
#include "palettes/PaletteCategoryPage.h"
#include "palettes/frmPalettes.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "programming/PanelFixtureLayout.h"
#include "programming/PanelTransport.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"
#include "visualiser/ovixVisualizerForm.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <algorithm>

namespace quill::showmanagement {

namespace {

const QString kLoadError = QStringLiteral("Error loading Configuration File ");
const QString kShowExtension = QStringLiteral(".QCF");
const QString kStartupSection = QStringLiteral("StartupConfig");
const QString kStartupKey = QStringLiteral("File");
const QString kNotCopied = QStringLiteral("Show Not Fully Copied and Renamed:");

QString configurationsFolder()
{
    return QDir(programFolder()).filePath(QStringLiteral("Configurations"));
}

// Two folder paths naming the same existing folder (symbolic links and case resolved).
bool sameFolder(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(paths::resolve(a)).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(paths::resolve(b)).canonicalFilePath();
}

bool inConfigurations(const QString &file)
{
    return sameFolder(QFileInfo(paths::resolve(file)).absolutePath(), configurationsFolder());
}

void setShowName(const QString &fileNameWithExtension)
{
    DeskState &d = desk();
    d.showFileName = fileNameWithExtension;
    d.currentShowName = libParsePath::getPathPart(fileNameWithExtension, 4);
}

void recordStartupShow()
{
    // Written behind: the show's own file is what a save waits for; the next start's name
    // lands within the write-behind's delay, without holding the output for a second sync.
    miscGlobalFunctions::writeIniStringBehind(
        iniFilePath(), kStartupSection, kStartupKey, desk().showFileName);
}

// A name of one folder level: no separators, not "." or "..", something left after trimming.
bool isPlainName(const QString &name)
{
    const QString t = trimBlanks(name);
    return !t.isEmpty() && t != u"." && t != u".." && !t.contains(u'/') && !t.contains(u'\\');
}

// The file name the imported show takes in Configurations: its own name, or when a
// different show already has that name, the first free "<name> (n).QCF". An identical file
// of the same name is the same show and is used as it is.
QString importName(const QString &sourceFile, const QByteArray &bytes, bool &alreadyThere)
{
    const QFileInfo source(sourceFile);
    const QString base = source.completeBaseName();
    const QString suffix = source.suffix().isEmpty() ? kShowExtension : u'.' + source.suffix();
    const QDir folder(configurationsFolder());
    for (int n = 1; n < 1000; ++n) {
        QString name = n == 1 ? base + suffix : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        const QString existing = paths::resolve(folder.filePath(name));
        if (!QFileInfo::exists(existing)) {
            alreadyThere = false;
            return name;
        }
        QByteArray present;
        if (safefile::readAll(existing, present) && present == bytes) {
            alreadyThere = true;
            return QFileInfo(existing).fileName();
        }
    }
    return {};
}

// Copies the folder tree source into target, replacing files of the same name. False with
// the reason at the first failure.
bool copyTree(const QString &source, const QString &target, QString &error)
{
    const QDir from(source);
    if (!from.exists()) {
        error = QStringLiteral("Path not found: ") + paths::toStored(source);
        return false;
    }
    if (!QDir().mkpath(target)) {
        error = QStringLiteral("Path not found: ") + paths::toStored(target);
        return false;
    }
    const QFileInfoList entries = from.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &e : entries) {
        const QString to = QDir(target).filePath(e.fileName());
        if (e.isDir()) {
            if (!copyTree(e.filePath(), to, error))
                return false;
            continue;
        }
        QByteArray bytes;
        QString why;
        if (!safefile::readAll(e.filePath(), bytes, &why) || !safefile::writeAtomically(to, bytes, &why)) {
            error = why;
            return false;
        }
    }
    return true;
}

void copyShowFolder(const QString &area, const QString &oldName, const QString &newName)
{
    const QString root = paths::inProgramFolder(area);
    QString error;
    bool ok = false;
    if (!isPlainName(oldName) || !isPlainName(newName)) {
        // An empty old name would copy the whole area into the new show's folder.
        error = QStringLiteral("Bad file name or number");
    } else {
        const QString target = QDir(root).filePath(trimBlanks(newName));
        if (!QDir().mkpath(target))
            error = QStringLiteral("Path not found: ") + paths::toStored(target);
        else {
            // A synced write per file: hundreds of files on a USB stick take minutes, and
            // the files are on the disk already, so the output goes on while they copy.
            const QString source = paths::resolve(QDir(root).filePath(oldName));
            waitTicking([&] { ok = copyTree(source, target, error); });
        }
    }
    if (!ok)
        showMessage(kNotCopied + error);
}

// The file name the save dialog's answer stands for: relative names lie in Configurations,
// and a name without the show extension gets it, as the dialog's default extension does.
QString showPathFromDialog(const QString &answer)
{
    QString path = paths::toNative(answer);
    if (QFileInfo(path).isRelative())
        path = QDir(configurationsFolder()).filePath(path);
    if (QFileInfo(path).suffix().compare(u"QCF", Qt::CaseInsensitive) != 0)
        path += kShowExtension;
    return path;
}

// Rebuilds the sync links: a channel another synced channel follows is a sync source.
void findSyncChannels(DeskState &d)
{
    for (int c = 1; c <= d.channelCount; ++c)
        d.syncSourceChannel[c] = false;
    for (int c = 1; c <= d.channelCount; ++c) {
        const int source = d.channelSyncSource[c];
        if (d.channelSynced[c] && source >= 1 && source <= d.channelCount)
            d.syncSourceChannel[source] = true;
    }
}

} // namespace

void rebuildAroundShow()
{
    Main &panel = Main::instance();
    DeskState &d = desk();
    panel.fixtureLayout->layoutIconCount = d.fixtureCount;
    panel.fixture_layout(1, false);
    for (int p = 1; p <= d.profileSlotCount(); ++p)
        d.profile(p).findColorGoboDimmerChannels();
    // One walk over the labels for the whole rig; the searches of the loop change none.
    const layout::ChannelLabelIndex labels(d);
    const layout::IconNameSource iconName = layout::iconNamesOf(fixture::instance());
    // Counted wider than a fixture number: the last of a full rig is the largest one.
    for (int32_t n = 1; n <= d.fixtureCount; ++n) {
        const auto f = static_cast<int16_t>(n);
        tables::clearFixtureRoleChannels(d, f);
        panel.findPanandTilt(f);
        if (d.fixtureAreaMaxX[f] == 0)
            panel.resetAreaLimitsForFixture(f);
        panel.findIfBeamHasShutter(f);
        panel.findifcolormixer(f);
        layout::findlightclass(d, f, iconName(f), labels);
        panel.findPanandTilt(f);
    }
    for (int c = 1; c <= d.channelCount; ++c)
        d.channelFixtureNumber[c] = 0;
    panel.getFixtureDimmersandFoggers();
    findSyncChannels(d);
    for (int c = 1; c <= d.channelCount; ++c) {
        if (d.strobeLowValue[c] > 0)
            d.strobeRangeChannel[c] = true;
    }
    // The mirror's first tick after the load then finds its plans made.
    fixture::instance().mirrorPlan.prepare(d);
    showTablesInWindows();
}

void showTablesInWindows()
{
    const DeskState &d = desk();
    fixture &layoutWindow = fixture::instance();
    // Icons past the show's fixtures belong to a show before; while they stay, the layout
    // also refuses to place the icons it has.
    const auto icons = static_cast<size_t>(std::max<int32_t>(d.fixtureCount, 0)) + 1;
    if (layoutWindow.Flable.size() > icons)
        layoutWindow.Flable.resize(icons);
    layoutWindow.setFixturePosition();
    layoutWindow.update();

    // The group menu: one item per named group, and no group of a show before.
    Main &panel = Main::instance();
    for (size_t g = 1; g < panel.selectgroup.size(); ++g)
        panel.selectgroup[g]->setText(QString());
    for (int g = 1; g <= d.groupNames.upper(); ++g) {
        if (!trimBlanks(d.groupNames[g]).isEmpty())
            panel.fixtureLayout->createGroupMenuItem(g, d.groupNames[g]);
    }

    FixtureList::instance().showFixtureRows();
    frmTop::instance().refreshViewButtons();
}

QString showStatusLine()
{
    // The status line is the main window's caption, which also says where the output goes:
    // a save or a load that wrote the bare show line over it would hide that Art-Net (or the
    // USB interface) still sends.
    return interfaceSearch::currentOutputCaption();
}

// Names each value range of the show's own profile slots on the splash while the show
// moves in, so a long load visibly progresses.
static void showLoadedTraits()
{
    DeskState &d = desk();
    const int last = std::min(d.profileSlotCount(), 25);
    for (int p = 1; p <= last; ++p) {
        const ClsFixture &profile = d.profile(p);
        if (!profile.taken)
            continue;
        for (int s = 1; s <= 32; ++s) {
            for (int r = 1; r <= ClsFixture::kRanges; ++r) {
                const QString name = profile.properties(r, s);
                if (!name.isEmpty())
                    frmQuillmoraSplash::showStatus(QStringLiteral("LOADING FIXTURE TRAITS ")
                        + QStringLiteral(" '") + name + QStringLiteral("'"));
            }
        }
    }
}

void loadConfiguration(const QString &fileName, int16_t action)
{
    // The desk's pages of the show before are whole before another show moves in.
    iniWriteBehind().flushAll();
    // The visualiser's placement reaches the patch tables before they are replaced.
    ovixVisualizerForm::unloadIfLoaded();
    DeskState &d = desk();
    QString chosen = fileName;
    if (action == 1) {
        FileDialogRequest request;
        request.title = QStringLiteral("Load Show / Configuration");
        request.folder = configurationsFolder();
        request.filter = QStringLiteral("*.QCF");
        request.defaultExtension = QStringLiteral("QCF");
        request.fileName = QStringLiteral("*.QCF");
        const std::optional<QString> answer = dialogs().openFile(request);
        if (!answer) {
            showMessage(kLoadError + QStringLiteral("Cancel was selected."));
            d.showLoadOk = false;
            return;
        }
        chosen = *answer;
    }
    d.currentFilePath = chosen;

    // The output clock runs through the load: nothing here waits on the event loop but the
    // operator's messages, and the rig must not freeze while one waits. The tick reads the
    // tables only within their sizes, which the show's preparation changes in one go.
    OutputTimer &output = frmPlayBackManager::instance().HiResTimer1;
    MirrorTimer &mirror = fixture::instance().Simulation_timer;
    const bool mirrorWasOn = mirror.isActive();
    mirror.stop();

    // The bare pattern of an untouched dialog names no file: nothing to read.
    if (trimBlanks(chosen).compare(u"*.QCF", Qt::CaseInsensitive) != 0) {
        const QString path = paths::resolve(chosen);
        // The panel sizes and empties the tables, and with them the playback windows and
        // the shortcut lists that show them, before the show moves in.
        const auto preparePanel = [](int32_t channels) {
            // The show before's cues go with it: every playback stops and lets its
            // sequence and channels go (its window stays), and the button desk takes the
            // show before's page away before any refresh could write its buttons' state
            // into the new show's folder.
            playbackSet().forEach([](PlaybackSet::Entry &p) { playbackentry::releaseSequence(p); });
            if (frmSequenceShortcuts *buttonDesk = windowSlot<frmSequenceShortcuts>())
                buttonDesk->putPageAway();
            Main &panel = Main::instance();
            panel.redimForMoreUniverses(channels);
            frmPlayBackManager::instance().resizeMyArrays();
            panel.clear(1, channels, false);
        };
        if (!showfile::loadShowFile(path, preparePanel)) {
            // Refused before the desk was touched: the show, its name and quillmora.ini
            // stay as they were, so the output can go on with the show it had.
            d.showLoadOk = false;
            if (mirrorWasOn)
                mirror.start();
            return;
        }
        showLoadedTraits();
        if (inConfigurations(path)) {
            setShowName(QFileInfo(path).fileName());
            recordStartupShow();
        } else {
            QByteArray bytes;
            QString error;
            bool alreadyThere = false;
            QString name;
            bool imported = safefile::readAll(path, bytes, &error);
            if (imported) {
                name = importName(path, bytes, alreadyThere);
                if (name.isEmpty()) {
                    imported = false;
                    error = QStringLiteral("No free name for the show in Configurations");
                }
            }
            if (imported && !alreadyThere)
                imported
                    = safefile::writeAtomically(QDir(configurationsFolder()).filePath(name), bytes, &error);
            if (imported) {
                setShowName(name);
                recordStartupShow();
            } else {
                // The show is loaded but has no file of its own yet: it takes a name no other
                // show has, is marked unsaved, and the next start still opens the old one.
                bool unused = false;
                const QString fallback = importName(path, QByteArray(), unused);
                if (!fallback.isEmpty())
                    setShowName(fallback);
                d.showChanged = true;
                showMessage(QStringLiteral("The show could not be copied into Configurations: ") + error);
            }
        }
        miscGlobalFunctions::showStatusText(showStatusLine());
        interfaceSearch::showOutputCaptionOnPanel();
    }
    frmTop::instance().switchSoftwareMode();
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    buttonDesk.loadPageButtons();
    // The desk shows the loaded show's first page, as at start-up: the page of the show
    // before is no page of this one.
    if (buttonDesk.pageTabs->cmdPages.size() > 1)
        buttonDesk.pageTabs->cmdPages_Click(1);
    d.showLoadOk = true;
    frmQuillmoraSplash::closeSplash();
    if (!output.isActive())
        output.start();
    mirror.start();
}

bool saveConfiguration(bool askForOverwrite, bool askForFilename, bool renaming)
{
    // A save is the operator's word that the show on the disk is the show on the desk, and
    // a renaming save copies the show's folders. What is written behind goes to the disk
    // first; the output goes on while it does, and while the show file is written.
    iniWriteBehind().startWriteAll();
    waitTicking([] { iniWriteBehind().waitForWrites(); });
    iniWriteBehind().settle();
    if (askForFilename || renaming)
        ovixVisualizerForm::unloadIfLoaded(); // its placement goes into the saved show
    DeskState &d = desk();
    QString target;
    if (askForFilename) {
        FileDialogRequest request;
        request.title = QStringLiteral("Name and Save Show/Configuration File");
        request.folder = configurationsFolder();
        request.filter = QStringLiteral("(*.QCF)|*.QCF");
        request.defaultExtension = QStringLiteral("*.QCF");
        request.fileName = d.showFileName;
        request.confirmOverwrite = askForOverwrite;
        const std::optional<QString> answer = dialogs().saveFile(request);
        if (!answer || trimBlanks(*answer).isEmpty())
            return false;
        target = showPathFromDialog(*answer);
    } else {
        // No show name: there is no file to write, as with any invalid file name.
        if (!showHasName())
            return false;
        target = QDir(configurationsFolder()).filePath(d.showFileName);
    }
    d.currentFilePath = target;
    const QString newName = QFileInfo(target).fileName();
    if (trimBlanks(QFileInfo(target).completeBaseName()).isEmpty())
        return false;

    if (!showfile::saveShowFile(target, &waitTicking))
        return false;
    if (!inConfigurations(target))
        return true; // an exported copy: the show keeps its name, folders and start-up entry

    const bool renamed = newName != d.showFileName;
    const bool hadName = showHasName();
    if (renaming && renamed)
        resaveShow(libParsePath::getPathPart(newName, 4));
    setShowName(newName);
    recordStartupShow();
    d.showChanged = false;
    // A show named by its first save gets its palette folders now, as a new show does: its
    // presets have their place, a backup carries them, and its next load asks nothing.
    if (!hadName)
        clsPalettePreset::makePalleteDirectories();
    // The captions name the show: they say its new name now, as after a load, not at the
    // next search.
    if (renamed) {
        miscGlobalFunctions::showStatusText(showStatusLine());
        interfaceSearch::showOutputCaptionOnPanel();
    }
    return true;
}

bool showHasName()
{
    return !trimBlanks(libParsePath::getPathPart(desk().showFileName, 4)).isEmpty();
}

void resaveShow(const QString &newConfigName)
{
    const QString oldName = desk().currentShowName;
    // A show that never had a name has no folders of its own to carry over.
    if (trimBlanks(oldName).isEmpty())
        return;
    copyShowFolder(QStringLiteral("Sequences"), oldName, newConfigName);
    copyShowFolder(QStringLiteral("Palettes"), oldName, newConfigName);
}

void loadTheConfiguration(bool ask, const QString &fileName)
{
    Main &panel = Main::instance();
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    fixture &layoutWindow = fixture::instance();
    // The output clock is not stopped: it keeps the rig lit while a message of the load
    // waits.
    layoutWindow.Simulation_timer.stop();
    // The web remote goes off for the load and stays off: its pages were the old show's.
    frmSequenceShortcuts::instance().StopServer();

    loadConfiguration(fileName, ask ? 1 : 0);
    DeskState &d = desk();
    if (d.showLoadOk) {
        rebuildAroundShow();
        FixtureList &list = FixtureList::instance();
        list.reloadWindow();
        list.show();
    }

    manager.refreshShortcuts(1, true);
    if (!manager.HiResTimer1.isActive())
        manager.HiResTimer1.start();
    layoutWindow.Simulation_timer.start();
    frmTop::instance().cmdProgramingMode_Click();
    // The palette shows the loaded show's colours. A show that came without its palette
    // folders is offered them here, instead of at the operator's first preset; a refused
    // load leaves the show before, which was offered them when it came.
    frmPalettes &palette = frmPalettes::instance();
    palette.categoryPage->openCategoryPage(palette.cmdColor, QStringLiteral("Color"), true, d.showLoadOk);
    manager.clkAddPlaybackControl(0, true, false, false);
    panel.refreshLoadedFixtureTypes();
    // The panel names the playback it now acts on, none of the show before's.
    panel.cmdAllPlaybacks->setText(panel.returnSequenceNameForCurrentChaser());
}

void startNewShow()
{
    // The visualiser's placement goes into the tables before they are emptied; read back
    // after the clear, it would put the old rig's places into the new show.
    ovixVisualizerForm::unloadIfLoaded();
    DeskState &d = desk();
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    Main &panel = Main::instance();
    // The current playback's loaded sequence is emptied; its window stays.
    if (PlaybackSet::Entry *p = playbackSet().withNumber(d.currentPlayback))
        playbackentry::clearLoadedSequence(*p);
    panel.clear(1, d.channelCount, true);
    // Before the name changes: a face refreshed while the new show is named would write an
    // old button's state into the new show's folder, which may not exist yet.
    frmSequenceShortcuts::instance().putPageAway();
    d.showFileName = QStringLiteral("newConfiguration.QCF");
    d.currentShowName = libParsePath::getPathPart(d.showFileName, 4);
    d.showChanged = true;
    // Cancel in the save dialog leaves the new show unsaved under its working name.
    saveConfiguration(true, true, false);

    // The new show's palette folders, where its presets will be kept.
    clsPalettePreset::makePalleteDirectories();

    manager.refreshShortcuts(1, true);
    // The same rebuild as after a load, on the emptied tables: no icon, row, group or view
    // of the old show stays in a window, and the profiles find their role channels again.
    rebuildAroundShow();
    fixture::instance().show();
    frmTop &top = frmTop::instance();
    top.cmdPlaybackMode_Click();
    top.cmdProgramingMode_Click();
    top.switchSoftwareMode();
    panel.transport().cmdCreateNew_Click(0);
    miscGlobalFunctions::showStatusText(showStatusLine());
    // The new show's presets start from scratch, from what the (emptied) patch names.
    frmPalettes::instance().myPaletteCls().regenerateDefaultPresets(true);
    // The button desk of the new show starts empty, with its one first page: whatever an
    // earlier show of that name left in its desk folder goes; the old show's desk is not
    // touched, as it lives in its own folder.
    frmSequenceShortcuts::instance().deleteAllPages();
}

} // namespace quill::showmanagement
