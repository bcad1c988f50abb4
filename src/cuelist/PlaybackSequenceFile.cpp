#include "cuelist/frmPlayBackControl.h"

#include "cuelist/PlaybackGridPane.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/PathHelper.h"
#include "core/SafeFile.h"
#include "core/libParsePath.h"
#include "cuelist/model/PlaybackEntryCaption.h"
#include "cuelist/model/PlaybackEntryFiles.h"
#include "cuelist/model/SequenceFile.h"
#include "cuelist/model/clsBpmTimer.h"
#include "desk/frmSequenceShortcuts.h"
#include "effects/SoundToLight.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/TicksWhileWaiting.h"
#include "masters/Submaster.h"
#include "platform/model/DialogService.h"
#include "programming/Main.h"
#include "show/Formontop.h"

#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <algorithm>
#include <vector>

namespace quill {

namespace {

const QString kSequenceFilter = QStringLiteral("(*.QSQ)|*.QSQ");
const QString kSequenceExtension = QStringLiteral("*.QSQ");

QString storedPath(QString path)
{
    return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString baseNameOf(const QString &path)
{
    return libParsePath::getPathPart(storedPath(path), 4);
}

// The folder of the button desk's current page, where a sequence saved from a playback
// becomes a button; a show without a name has no pages, and its sequences go to the show
// folder.
QString currentPageFolder()
{
    const QString page = frmSequenceShortcuts::instance().currentPageFolder();
    return page.isEmpty() ? playbackentry::showSequenceFolder() : page;
}

} // namespace

void frmPlayBackControl::loadSequence()
{
    engine_.pause();
    FileDialogRequest request;
    request.title = QStringLiteral("Load Sequence File");
    request.folder = playbackentry::showSequenceFolder();
    request.filter = kSequenceFilter;
    request.defaultExtension = kSequenceExtension;
    request.fileName = kSequenceExtension;
    const std::optional<QString> chosen = dialogs().openFile(request);
    if (!chosen || chosen->trimmed().isEmpty())
        return;
    desk().currentFilePath = *chosen;
    // A refused file is not started: the playback goes on with what it had.
    if (!loadSeqenceIntoMemory(*chosen, 0))
        return;
    playbackentry::takeFileCaption(entry(), *chosen);
    grid->displaySequenceData();

    QWidget *submasters = &Submaster::instance();
    Formontop::setFormOnTop(submasters, Formontop::kNotTopmost);
    const DialogAnswer answer = dialogs().messageBox(
        QStringLiteral("Would you like this Sequence Cuelist played back with Auto Trigger activated?"),
        MsgButtons::YesNo);
    Formontop::setFormOnTop(submasters, Formontop::kTopmost);
    engine_.pause();
    const bool autoTrigger = answer == DialogAnswer::Yes;
    const int32_t option = autoTrigger ? 0 : 1;
    optMode[size_t(option)]->setChecked(true);
    transport->optMode_Click(option);
    fadeFromCurrent(1, true, 0);
    engine_.changeOption(&PlaybackOptions::autoAdvance, autoTrigger);
}

bool frmPlayBackControl::saveSequence(int32_t saveToPlayback, const QString &autoPlay, int32_t saveMode,
    bool doNotAsk, const QString &fileName, bool replaceAgreed)
{
    auto &manager = frmPlayBackManager::instance();
    DeskState &d = desk();
    const QString failed = QStringLiteral("Sequence Not Recognized ");
    try {
        const QString page = currentPageFolder();
        QDir().mkpath(page);

        QString target;
        if (fileName.isEmpty())
            target = theSequenceFilename;
        else if (QDir::isAbsolutePath(paths::toNative(fileName)) && tables::fileExists(fileName))
            // A full path of an existing file; a bare button name never means a file
            // wherever the program happens to run.
            target = fileName;
        else if (saveMode == -1)
            target = playbackentry::showSequencePath(fileName);
        else
            target = QDir(page).filePath(fileName + QStringLiteral(".QSQ"));
        // A copy saved under another name leaves the playback on its own file.
        const bool copyOnly = saveMode == -1 && !fileName.isEmpty();
        const QString ownFile = theSequenceFilename;

        if (!doNotAsk) {
            FileDialogRequest request;
            request.title = QStringLiteral("Save Sequence File");
            request.folder = page;
            request.filter = kSequenceFilter;
            request.defaultExtension = kSequenceExtension;
            request.fileName = target;
            const std::optional<QString> chosen = dialogs().saveFile(request);
            // Cancel saves nothing.
            if (!chosen)
                return false;
            // A bare name typed into the dialog names a file in the folder it showed.
            target = *chosen;
            if (!target.trimmed().isEmpty() && QDir::isRelativePath(paths::toNative(target)))
                target = QDir(page).filePath(paths::toNative(target));
        }
        if (target.trimmed().isEmpty()) {
            manager.reportToOperator(
                failed + QStringLiteral("The sequence has no file name to be saved under"));
            return false;
        }

        // The question is asked only while the desk's file-dialog path (currentFilePath) is
        // set. An existing file is always replaced as a whole, never only written over at
        // its start.
        if (!replaceAgreed && !d.currentFilePath.isEmpty() && tables::fileExists(target)) {
            const DialogAnswer answer = dialogs().messageBox(
                QStringLiteral(
                    "Button Name Already Exists, would you like to replace the current Button Sequence"),
                MsgButtons::YesNo);
            if (answer != DialogAnswer::Yes)
                return false;
        }

        const bool newFile = !tables::fileExists(target);
        QString error;
        QStringList told;
        const bool written = PlaybackSet::saveSequence(entry(), target,
            {.homePlayback = QString::number(saveToPlayback), .autoPlay = autoPlay, .saveMode = saveMode},
            &error, &told);
        for (const QString &text : told)
            manager.reportToOperator(text);
        if (!written) {
            manager.reportToOperator(error);
            return false;
        }
        if (showPlaybackShortcuts)
            loadShortcutsOnFrame();
        if (copyOnly)
            theSequenceFilename = ownFile;
        // A file new on the desk's current page is a new button: it gets the new-button
        // place there. The sequence is saved whatever becomes of that place.
        else if (newFile
            && QDir::cleanPath(QFileInfo(target).absolutePath())
                == QDir::cleanPath(QDir(page).absolutePath())) {
            try {
                frmSequenceShortcuts::instance().saveNewButtonPosition(baseNameOf(target), false);
            } catch (const std::exception &e) {
                manager.reportToOperator(
                    QStringLiteral("The new button's place could not be stored: ") + describeError(e));
            }
        }
        return true;
    } catch (const std::exception &e) {
        manager.reportToOperator(failed + describeError(e));
        return false;
    }
}

void frmPlayBackControl::saveUseSequenceFadetime()
{
    QString error;
    if (!PlaybackSet::saveStartSettings(entry(), &error) && !error.isEmpty())
        frmPlayBackManager::instance().reportToOperator(error);
}

void frmPlayBackControl::SaveUseSequenceFadetimeShort()
{
    if (tables::fileExists(theSequenceFilename)) {
        try {
            QByteArray bytes;
            QString error;
            if (!safefile::readAll(theSequenceFilename, bytes, &error))
                throw DeskError(error);
            const SequenceResult<SequenceShape> shape = decodeSequenceShape(bytes);
            if (!shape)
                throw DeskError(shape.error);
            // A Play Trigger stored as "2" would come back as Audio: the file keeps what the
            // playback shows.
            setTriggerText(bytes, *shape.value, playbackentry::shownTriggerText(entry()));
            if (!writeAtomicallyTicking(theSequenceFilename, bytes, &error))
                throw DeskError(QStringLiteral("The sequence file %1 could not be written: %2")
                                    .arg(theSequenceFilename, error));
        } catch (const std::exception &e) {
            frmPlayBackManager::instance().reportToOperator(
                QStringLiteral("ERROR IN SaveUseSequenceFadetimeShort ") + describeError(e));
        }
    }
    bpmTimer().resetBPM(BeatDetect::instance().getBpm());
}

} // namespace quill
