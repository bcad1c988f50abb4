#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/DeskPlaybackVerbs.h"
#include "cuelist/model/PlaybackEntryCaption.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "cuelist/model/PlaybackEntryScenes.h"
#include "cuelist/model/PlaybackEntrySteps.h"
#include "effects/SoundToLight.h"
#include "engine/frmPlayBackManager.h"
#include "masters/Submaster.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "programming/Main.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QIcon>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>
#include <utility>

namespace quill {
namespace {

constexpr int32_t kActiveBackColour = rgbNumber(192, 64, 0);
constexpr int32_t kIdleBackColour = 0x404040;
constexpr int32_t kShortcutColour = rgbNumber(255, 128, 0);
constexpr int32_t kRunningShortcutColour = rgbNumber(0, 0, 255);
// The slider's value range; its low end is the larger number.
constexpr int32_t kFadeSliderTop = 5000;
constexpr int32_t kPauseStoppedColour = rgbNumber(255, 0, 0);
constexpr int32_t kPauseRunningColour = rgbNumber(128, 128, 128);

[[noreturn]] void outOfRange()
{
    throw RangeError(QStringLiteral("Subscript out of range"));
}

// Release builds do not check the tables: the channel numbers that reach these
// operations from outside are checked here, so that every build fails the same way.
void requireChannel(const frmPlayBackControl &p, int32_t channel)
{
    if (channel < 1 || channel > desk().channelCount || channel > p.engine().channels()
        || channel > p.cuelist().levelChannels())
        outOfRange();
}

// The grid's background beyond its cells: the cells keep their own colours.
void setGridBackColorBkg(QTableWidget *grid, int32_t colour)
{
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Window, fromColourNumber(colour));
    grid->setPalette(pal);
    grid->setProperty("BackColorBkg", colour);
}

void paintWindowColours(frmPlayBackControl &w, int32_t colour)
{
    setBackColor(&w, colour);
    setBackColor(w.frmShorstcuts, colour);
    setGridBackColorBkg(w.msfgSequenceDetail, colour);
}

// Every playback window back to the workspace grey (the main window's resetBackColor).
void resetPlaybackBackColours()
{
    const auto &manager = frmPlayBackManager::instance();
    // A window made later starts in that grey.
    for (int32_t i = 1; i <= manager.DocumentCount; ++i) {
        if (frmPlayBackControl *w = manager.madeWindow(i))
            paintWindowColours(*w, kIdleBackColour);
    }
}

// The window's icon: a running playback shows a green one, a stopped one a red one. The
// window asks for it on every step change, so each look is drawn once and shared; the
// application keeps them, so that they go before the GUI does.
const QIcon &stateIcon(bool running)
{
    struct StateIcons : QObject {
        using QObject::QObject;
        QIcon running = filled(QColor(0, 192, 0));
        QIcon stopped = filled(QColor(192, 0, 0));
        static QIcon filled(const QColor &colour)
        {
            QPixmap pixmap(16, 16);
            pixmap.fill(colour);
            return QIcon(pixmap);
        }
    };
    static QPointer<StateIcons> icons;
    if (!icons)
        icons = new StateIcons(QCoreApplication::instance());
    return running ? icons->running : icons->stopped;
}

} // namespace

// ---- identity and window ----

void frmPlayBackControl::Form_Activate()
{
    desk().currentPlayback = myPlaybackNumber;
    showSequenceName();
    Submaster::instance().showActivePlayback(myPlaybackNumber);
    resetPlaybackBackColours();
    paintWindowColours(*this, kActiveBackColour);
}

void frmPlayBackControl::showSequenceName()
{
    quill::showSequenceName(entry());
}

// ---- status getters ----

bool frmPlayBackControl::returnAudioToMatrixStatus() const
{
    return playbackentry::soundToMatrixActive(entry());
}

void frmPlayBackControl::recieveAudioData(const std::vector<float> &theData)
{
    soundToMatrix().recieveAudioData(theData);
}

void frmPlayBackControl::checkActivePlaybacks(const QString &theSequence)
{
    for (size_t i = 1; i < shortcutButtons.size(); ++i) {
        if (shortcutButtons[i])
            setBackColor(shortcutButtons[i], kShortcutColour);
    }
    int32_t running = 0;
    if (frmPlayBackManager::instance().returnIfFilenameIsRunning(theSequence, running)) {
        for (size_t i = 1; i < shortcutButtons.size(); ++i) {
            if (shortcutButtons[i] && shortcutButtons[i]->toolTip() == theSequence) {
                setBackColor(shortcutButtons[i], kRunningShortcutColour);
                break;
            }
        }
    }
    const QIcon &icon = stateIcon(engine_.timerStatus() == -1);
    if (windowIcon().cacheKey() != icon.cacheKey())
        setWindowIcon(icon);
}

// ---- engine control ----

QString frmPlayBackControl::returnCurrentSequence(bool overRide) const
{
    return playbackentry::currentSequence(entry(), overRide);
}

void frmPlayBackControl::setUseSequenceFadetime(bool valueBool)
{
    playbacklevels::useSequenceFadeTime(entry(), valueBool);
}

void frmPlayBackControl::sequenceFadeTimeTaken(bool useSequenceFadeTime)
{
    transport->ckForceFadeTime->setChecked(useSequenceFadeTime);
    // Without the sequence's own times the step takes the slider's.
    if (!useSequenceFadeTime)
        transport->vsliderFadeTime_Changed();
}

// ---- step times, names and commands ----

void frmPlayBackControl::setAllFadeValues(int32_t txtIndex)
{
    if (txtIndex < 0 || txtIndex > 4)
        return;
    playbacklevels::setEveryStepTime(
        entry(), txtIndex, Main::instance().txtfadeTime[size_t(txtIndex)]->text());
}

void frmPlayBackControl::giveMeFadeTimes(
    int32_t forStep, float &fadeup, float &fadedown, float &delaydown, float &delayup, float &follow) const
{
    const playbacklevels::StepTimes t = playbacklevels::stepTimes(entry(), forStep);
    fadeup = t.fadeUp;
    fadedown = t.fadeDown;
    delaydown = t.delayDown;
    delayup = t.delayUp;
    follow = t.follow;
}

void frmPlayBackControl::setMyFadeTimes(
    int32_t &forStep, float fadeup, float fadedown, float delaydown, float delayup, float follow)
{
    playbacklevels::takeStepTimes(entry(), forStep, {fadeup, fadedown, delaydown, delayup, follow});
}

// ---- live edits of one channel ----

void frmPlayBackControl::adjustChaserValuesInRealTime(int32_t theChannelNumber, int32_t)
{
    try {
        if (recordPlusLast)
            return;
        requireChannel(*this, theChannelNumber);
        // The callers have stored the new level in the output already.
        PlaybackSet::takeHandLevel(*entry_, theChannelNumber, desk().dmxLevels[theChannelNumber]);
    } catch (const std::exception &e) {
        frmPlayBackManager::instance().reportToOperator(
            QStringLiteral("Error in AdjustAllValues:") + describeError(e));
    }
}

} // namespace quill
