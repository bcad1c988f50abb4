#include "effects/SoundToLight.h"

#include "core/DeskError.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/Clock.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QTimer>
#include <exception>

namespace quill {

namespace {

constexpr int32_t kDeskLampLit = 16711680;
constexpr int32_t kDeskLampOut = 16512;

} // namespace

BeatDetect &BeatDetect::instance()
{
    return singletonWindow<BeatDetect>();
}

BeatDetect::BeatDetect()
{
    setObjectName(QStringLiteral("BeatDetect"));
    HiTime1 = new QTimer(this);
    HiTime1->setObjectName(QStringLiteral("HiTime1"));
    HiTime1->setInterval(BeatClock::kTickMs);
    connect(HiTime1, &QTimer::timeout, this, [this] { HiTime1_Timer(); });
}

void BeatDetect::startForMatrix()
{
    if (analysisRunning)
        return;
    analysisRunning = true;
    ++startCount_;
}

void BeatDetect::ButtonPlus1_Click()
{
    analysisRunning = false;
    beats_.stopEmulating();
    HiTime1->stop();
}

void BeatDetect::cmdBPM_Click()
{
    // The first tap only starts the clock: the tempo the playbacks have stays theirs.
    if (beats_.tap(clock().elapsedMs()))
        frmPlayBackManager::instance().setFadeTime(beats_.wholeBpm());
    HiTime1->start();
    showOnDesk(true);
}

void BeatDetect::startEmulator()
{
    beats_.startEmulating(clock().elapsedMs());
    if (!HiTime1->isActive())
        HiTime1->start();
}

void BeatDetect::HiTime1_Timer()
{
    const BeatClock::Tick t = beats_.tick(clock().elapsedMs());
    if (t.beat)
        beatFired();
    else if (t.lampOut)
        showOnDesk(false);
}

void BeatDetect::beatFired()
{
    // A beat comes every few hundred milliseconds: a failure is said once a beat on the
    // status line, never in a box that would stop the beats.
    try {
        frmPlayBackManager::instance().setFadeTime(beats_.wholeBpm());
        showOnDesk(true);
        frmSequenceShortcuts::instance().recieveBeat();
    } catch (const std::exception &e) {
        miscGlobalFunctions::showStatusText(QStringLiteral("Beat: ") + describeError(e));
    }
}

void BeatDetect::showOnDesk(bool lit)
{
    ButtonPlus *tap = frmSequenceShortcuts::instance().cmdTap;
    if (!tap)
        return;
    tap->setThemeColor(lit ? kDeskLampLit : kDeskLampOut);
    tap->setText(beats_.caption());
}

} // namespace quill
