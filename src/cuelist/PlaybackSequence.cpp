#include "cuelist/frmPlayBackControl.h"

#include "cuelist/DeskPlaybackVerbs.h"
#include "cuelist/PlaybackGridPane.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/SafeFile.h"
#include "cuelist/model/PlaybackEntryRecording.h"
#include "cuelist/model/PlaybackEntryRelease.h"
#include "cuelist/model/PlaybackEntryScenes.h"
#include "cuelist/model/PlaybackSequenceSupport.h"
#include "cuelist/model/SequenceFile.h"
#include "effects/SoundToLight.h"
#include "engine/frmPlayBackManager.h"
#include "platform/Slider.h"
#include "programming/Main.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>

namespace quill {

bool frmPlayBackControl::loadSeqenceIntoMemory(const QString &sequenceName, int32_t crossFade)
{
    // The loaded playback is the current one now: the panel and the window's heading name
    // the sequence it holds, not the one it held before.
    return loadDeskSequence(entry(), sequenceName, crossFade);
}

// ---- what the window and the panel show of a sequence loading ----

void frmPlayBackControl::motionfadeTaken(bool useMotionfade)
{
    chkUseMotionfade->setChecked(useMotionfade);
}

void frmPlayBackControl::clearLoadedSequence()
{
    playbackentry::clearLoadedSequence(entry());
}

QString frmPlayBackControl::recordAndAddRefusal() const
{
    return playbackentry::recordAndAddRefusal(entry());
}

void frmPlayBackControl::recordScene(bool addscene)
{
    playbackentry::recordScene(entry(), addscene);
}

} // namespace quill
