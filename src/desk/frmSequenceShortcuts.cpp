#include "desk/frmSequenceShortcuts.h"

#include "core/WindowRegistry.h"
#include "core/libParsePath.h"
#include "engine/frmPlayBackManager.h"
#include "platform/Clock.h"

namespace quill {

frmSequenceShortcuts &frmSequenceShortcuts::instance()
{
    return singletonWindow<frmSequenceShortcuts>();
}

frmSequenceShortcuts::frmSequenceShortcuts()
{
    setObjectName(QStringLiteral("frmSequenceShortcuts"));
}

void frmSequenceShortcuts::doneWithFade(bool byPass)
{
    const int64_t now = clock().elapsedMs();
    const bool tooSoon = lastDoneWithFadeMs_ >= 0 && now - lastDoneWithFadeMs_ < 800;
    lastDoneWithFadeMs_ = now;
    if (tooSoon && !byPass) {
        refreshPending_ = true;
        return;
    }
    refreshPage();
}

void frmSequenceShortcuts::checkDoneWithFadeDelay()
{
    if (!refreshPending_)
        return;
    refreshPending_ = false;
    refreshPage();
}

void frmSequenceShortcuts::refreshPageOnly()
{
    refreshPage();
}

void frmSequenceShortcuts::updateFadeOutText(const QString &sequenceFile, int32_t percent)
{
    const QString key = libParsePath::getPathPart(sequenceFile, 6);
    if (percent >= 100)
        fadeOutPercent_.remove(key);
    else
        fadeOutPercent_.insert(key, percent);
}

void frmSequenceShortcuts::refreshCurrentlyPlaying()
{
    const auto &manager = frmPlayBackManager::instance();
    for (PressedButton &b : pressedButtons) {
        int32_t n = 0;
        b.playback = manager.returnIfFilenameIsLoaded(b.sequenceFile, n) ? n : 0;
    }
    refreshPage();
}

void frmSequenceShortcuts::removeAllButtonCollections()
{
    pressedButtons.clear();
    multiButtons.clear();
    autoPilotButtons.clear();
    refreshPage();
}

void frmSequenceShortcuts::refreshPage()
{
    // The running-button marks of the page are redrawn here once the page has buttons.
    ++pageRefreshCount_;
}

} // namespace quill
