// BEGIN playback control members
#include "programming/Main.h"
#include "programming/PanelPlaybackMirror.h"
#include "programming/PanelTransport.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace quill {
namespace {

constexpr int32_t kTopPriority = 10;
constexpr int32_t kDefaultPriority = 5;

// Works on a copy of the widget's palette, so its other colour roles stay as they were.
void setForeColor(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    w->setPalette(pal);
}

} // namespace

// Besides building the caption, this repaints the lock button, the blackout button and the
// playback dimmer, which is why showCurrentPlaybackState can call it and drop the result. Both
// buttons and playbackMirror must exist by then, as they are used without a check.
QString Main::returnSequenceNameForCurrentChaser()
{
    const auto &manager = frmPlayBackManager::instance();
    const int32_t n = desk().currentPlayback;
    const QString number = QString::number(n);

    QString text;
    const QString alias = manager.getPlaybackAlias(n);
    int32_t found = n;
    const QString sequence = manager.getCurrentSequence(n, found);
    // The alias wins over the sequence name, and an alias of "No" counts as none. Playback 3 with
    // neither alias nor sequence reads "Programmer - 3".
    if (!alias.isEmpty() && alias != QLatin1String("No"))
        text = alias;
    else if (!sequence.isEmpty())
        text = number + QStringLiteral(" - ") + libParsePath::getPathPart(paths::toStored(sequence), 4);
    else
        text = QStringLiteral("Programmer - ") + number;

    const int32_t priority = manager.reportPlayBackPriority(n);
    cmdAllPlaybacks->setCheckable(true);
    // Priority 10 shows the lock as checked and red, 5 as unchecked and grey. Another value, say
    // 7, leaves the button with the look it already had.
    if (priority == kTopPriority) {
        cmdAllPlaybacks->setChecked(true);
        setBackColor(cmdAllPlaybacks, rgbNumber(255, 0, 0));
    } else if (priority == kDefaultPriority) {
        cmdAllPlaybacks->setChecked(false);
        setBackColor(cmdAllPlaybacks, 0x404040);
    }

    cmdBlackOut->setCheckable(true);
    // The sense is reversed here: a false status checks the button and turns it black, a true one
    // unchecks it and turns it white.
    if (!manager.reportBlackoutStatus(n)) {
        cmdBlackOut->setChecked(true);
        cmdBlackOut->setThemeColor(rgbNumber(0, 0, 0));
    } else {
        cmdBlackOut->setChecked(false);
        cmdBlackOut->setThemeColor(rgbNumber(255, 255, 255));
    }
    playbackMirror->showCurrentPlaybackDimmer();
    return text;
}

// The playback acted on is the desk's current one; chasertoplay only decides whether the step
// number turns green. Without fromChaser no sequence is started, and only the panel's state and
// the shape range are brought up to date.
void Main::play(int32_t chasertoplay, bool fromChaser)
{
    const DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    const auto current = static_cast<int16_t>(d.currentPlayback);
    transport_->useseqfadecheck_Click();
    if (fromChaser) {
        // The panel started the playback itself: its loaded sequence plays from step 1,
        // as an Auto Trigger sequence on the times stored with it (not saved to the file).
        manager.playLoadedSequence(current, false, false, false);
        manager.setChaseMode(current, 1, false);
    }
    playing = true;
    if (chasertoplay == d.currentPlayback)
        setForeColor(stepNumber, QColor(0, 192, 0));
    // The movement generator works on the current playback's steps.
    ShapeGeneratorWin &shapes = ShapeGeneratorWin::instance();
    int32_t steps = 0;
    manager.giveMeMaxStepsInDoc(d.currentPlayback, steps);
    // The range spans the whole cuelist: 12 steps give 1 to 12. Both ends are set before
    // updateMyStepRange is called.
    shapes.stepStart = 1;
    shapes.stepEnd = steps;
    shapes.updateMyStepRange();
}

// Button 1 releases held channels and, with fromChase, also stops the loaded sequence. Button 2
// only refreshes the tool tip, and other values do nothing.
void Main::stopchase(int32_t button, bool fromChase)
{
    DeskState &d = desk();
    const int32_t current = d.currentPlayback;
    if (button == 1) {
        // Channels held by hand go back to the playback, except the stand-alone ones.
        for (int32_t c = 1; c <= d.channelCount; ++c) {
            // Channels count from 1 up to and including channelCount. Those owned by another
            // playback keep their hand-held state.
            if (d.channelOwnerPlayback[c] == current && !d.spotlightChannel[c])
                d.loneChannel[c] = false;
        }
        if (fromChase)
            frmPlayBackManager::instance().stopLoadedSequence(static_cast<int16_t>(current));
    } else if (button == 2) {
        const bool running = frmPlayBackManager::instance().getChaserFlag(current);
        BT_OFf->setToolTip(running ? QStringLiteral("Sequence Paused") : QStringLiteral("Sequence Resumed"));
        BT_OFf->update();
    }
}

} // namespace quill
// END playback control members
