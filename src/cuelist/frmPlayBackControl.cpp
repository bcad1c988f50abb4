#include "cuelist/frmPlayBackControl.h"

#include "core/DeskState.h"
#include "core/miscGlobalFunctions.h"
#include "engine/frmPlayBackManager.h"

#include <QColor>
#include <QPalette>

namespace quill {

frmPlayBackControl::frmPlayBackControl(QWidget *parent)
    : QMdiSubWindow(parent)
{
    setObjectName(QStringLiteral("frmPlayBackControl"));
    // No border and no close box: a playback lives until the registry unloads it.
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral(" "));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    setPalette(pal);
    setAutoFillBackground(true);
    // 11535 x 5010 twips at 15 twips a pixel.
    resize(769, 334);
    hide();
}

frmPlayBackControl::~frmPlayBackControl() = default;

void frmPlayBackControl::setMyPlayBackNumber(int32_t numberToSetTo)
{
    if (numberToSetTo >= 1 && numberToSetTo <= 8) {
        isMainPlayback = true;
        deskSlot = numberToSetTo;
    } else {
        deskSlot = 1;
    }
    myPlaybackNumber = numberToSetTo;
    // Kept out of sight until its window settings place it: a hidden window is enough.
    hide();
}

void frmPlayBackControl::unloadWindow()
{
    miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("SET"));
    auto &manager = frmPlayBackManager::instance();
    miscGlobalFunctions::saveRestoreFormPosition(&manager, QStringLiteral("SET"));
    manager.playbackWindowUnloaded(this);
    timerStatus = 0;
    // Taking this playback's levels out of the output comes with the engine's clearValues.
    hide();
    deleteLater();
}

void frmPlayBackControl::setCaption(const QString &theCaption)
{
    setWindowTitle(theCaption);
    originalHeading = theCaption;
}

QString frmPlayBackControl::returnCurrentSequence(bool overRide) const
{
    if (!overRide && stopAndClearAfterFadeOut)
        return {};
    return theSequenceFilename;
}

void frmPlayBackControl::loadSeqenceIntoMemory(const QString &sequenceName, bool)
{
    theSequenceFilename = sequenceName;
    desk().currentPlayback = myPlaybackNumber;
}

void frmPlayBackControl::clearLoadedSequence()
{
    stepCount = 0;
    currentStep = 0;
    setFadeStatus(false);
    theSequenceFilename.clear();
    // So that the next press of the playback's blackout darkens.
    blackoutReleased = true;
    recordPlusLast = false;
    playbackPriority = 5;
    iAmLivePlayback = false;
    alteredPlayback = false;
}

void frmPlayBackControl::setTimerStatus()
{
    timerStatus = timerStatus != 0 ? 0 : -1;
}

void frmPlayBackControl::tmrPlayBackEvent_Timer()
{
    // The engine's tick (counters, fades into dmxLevels, step advance) joins here with
    // the playback engine; until then a running playback holds its levels.
}

void frmPlayBackControl::loadShortcutsOnFrame() { }

} // namespace quill
