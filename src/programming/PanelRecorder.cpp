// The programming panel's recording: record over and record-and-add of the current scene,
// the saves of the current look or sequence as a button (one playback, several, the static
// snapshot), and the scene commands of the Edit menu. Each command is a call on the current
// playback, refused while that playback is locked.
#include "programming/PanelRecorder.h"

#include "programming/Main.h"
#include "programming/PanelTransport.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "cuelist/model/PlaybackEntryRecording.h"
#include "desk/frmMultiWizard.h"
#include "desk/sequenceProperties.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/model/DialogService.h"
#include "programming/model/PanelRecording.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <optional>

namespace quill {
namespace {

// Hands the presses and releases of any mouse button on a control to the panel.
class MouseButtonsFilter : public QObject {
public:
    MouseButtonsFilter(QObject *parent, std::function<void(QEvent::Type)> handler)
        : QObject(parent)
        , handler_(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
            handler_(event->type());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QEvent::Type)> handler_;
};

// The panel keeps no scene data: each command is one call on the current playback, by
// its number at the moment of the command. A failure the playback does not report itself
// is told here rather than let out of the menu's event.
template<class F> void onCurrentPlayback(F &&command)
{
    try {
        command(frmPlayBackManager::instance(), desk().currentPlayback);
    } catch (const std::exception &e) {
        frmPlayBackManager::instance().reportToOperator(describeError(e));
    }
}

} // namespace

PanelRecorder::PanelRecorder(Main &panel)
    : QObject(&panel)
    , panel_(panel)
{
    panel_.bt_store->setToolTip(QStringLiteral("Record Over current scene"));
    panel_.cmdRecordAndAddScene->setToolTip(QStringLiteral("Record scene and add new scene"));
    panel_.cmdSaveChanges->setText(QStringLiteral("Save Sequence As Button"));
    panel_.cmdSaveChanges->setToolTip(
        QStringLiteral("Save the current look or sequence as a button to the playback screen."));
    cmdSaveMulti = new QPushButton(QStringLiteral("Save Multi"), &panel);
    cmdSaveMulti->setObjectName(QStringLiteral("cmdSaveMulti"));
    cmdSaveMulti->setToolTip(
        QStringLiteral("This will save all the playbacks running, automatically creating a multi button."));
    cmdBPM = new ButtonPlus(QStringLiteral("Static Snapshot"), &panel);
    cmdBPM->setObjectName(QStringLiteral("cmdBPM"));
    cmdBPM->setToolTip(QStringLiteral("Satic Snap Shot of current scene. Will Save to Button."));

    connect(panel_.bt_store, &QPushButton::clicked, this, [this] { bt_store_Click(); });
    connect(
        panel_.cmdRecordAndAddScene, &QPushButton::clicked, this, [this] { cmdRecordAndAddScene_Click(); });
    connect(panel_.cmdSaveChanges, &QPushButton::clicked, this, [this] { cmdSaveChanges_Click(); });
    connect(cmdSaveMulti, &QPushButton::clicked, this, [this] { cmdSaveMulti_Click(); });
    // The record and save buttons take the panel's pressed look while held.
    for (QPushButton *b : {panel_.bt_store, panel_.cmdRecordAndAddScene, panel_.cmdSaveChanges}) {
        connect(b, &QPushButton::pressed, this, [this, b] { panel_.changeButtonColor(b); });
        connect(b, &QPushButton::released, this, [this, b] { panel_.changeButtonColorBack(b); });
    }
    // Any mouse button takes the snapshot, on the press; a push button's own signals only
    // come for the left one.
    cmdBPM->installEventFilter(new MouseButtonsFilter(this, [this](QEvent::Type type) {
        if (type == QEvent::MouseButtonPress)
            cmdBPM_MouseDown();
        else if (type == QEvent::MouseButtonRelease)
            cmdBPM_MouseUp();
    }));
}

void PanelRecorder::bt_store_Click()
{
    if (!panel_.transport().mayEditCurrentPlayback())
        return;
    DeskState &d = desk();
    d.sequenceCreated = true;
    frmPlayBackManager::instance().pressRecord(static_cast<int16_t>(d.currentPlayback), false);
    panel_.cmdSaveChanges->setText(QStringLiteral("Save Changes As Button"));
}

void PanelRecorder::cmdRecordAndAddScene_Click()
{
    if (!panel_.transport().mayEditCurrentPlayback())
        return;
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    const int32_t n = d.currentPlayback;
    if (const PlaybackSet::Entry *p = playbackSet().withNumber(n)) {
        if (const QString why = playbackentry::recordAndAddRefusal(*p); !why.isEmpty()) {
            showMessage(why);
            return;
        }
    }
    d.sequenceCreated = true;
    // A name typed since the current scene was shown is the name of the look on stage,
    // which this Rec+ makes a scene of; the scene the typing renamed keeps its own.
    std::optional<Main::TypedSceneName> typed;
    typed.swap(panel_.typedSceneName);
    const QString name = panel_.txtSequenceDetails->text();
    if (typed && typed->playback == n && typed->step >= 1)
        manager.setSceneName(n, typed->step, typed->nameBefore);
    const int32_t before = manager.thecurrentStep(n);
    manager.pressRecord(static_cast<int16_t>(n), true);
    const int32_t made = manager.thecurrentStep(d.currentPlayback);
    if (typed && made == before) {
        // Nothing was recorded: the typing stays where it was.
        if (typed->step >= 1)
            manager.setSceneName(typed->playback, typed->step, name);
        panel_.typedSceneName = typed;
    } else if (typed && typed->playback == d.currentPlayback && !name.trimmed().isEmpty()) {
        manager.setSceneName(d.currentPlayback, made, name);
    }
    manager.updateDisplayData(d.currentPlayback);
}

void PanelRecorder::cmdSaveChanges_Click()
{
    SaveSeq_Click();
}

void PanelRecorder::cmdSaveMulti_Click()
{
    if (!panelrecording::maySaveMulti(frmPlayBackManager::instance().returnNumberOfPlaybacksActive())) {
        showMessage(QStringLiteral("More Than 1 Playback must be active to Save Multi button"));
        return;
    }
    frmMultiWizard &wizard = frmMultiWizard::instance();
    wizard.setWizardMode(QStringLiteral("multiPlaybackMode"));
    wizard.show();
}

void PanelRecorder::cmdBPM_MouseDown()
{
    // "NEW Playback": a hidden playback, or a new one, becomes the empty current playback.
    panel_.transport().cmdCreateNew_Click(0);
    takeStaticSnapshot();
    cmdSaveChanges_Click();
}

void PanelRecorder::cmdBPM_MouseUp()
{
    cmdBPM->setThemeColor(0x404040);
}

void PanelRecorder::takeStaticSnapshot()
{
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    const auto current = static_cast<int16_t>(d.currentPlayback);
    for (int32_t c = 1; c <= d.channelCount; ++c)
        if (d.channelOwnerPlayback[c] > 0)
            d.channelOwnerPlayback[c] = current;
    // The events are taken from a copy of each list: handing an event to the new playback
    // may change the list it came from (the new playback's own among them).
    playbackSet().forEach([&](PlaybackSet::Entry &p) {
        const std::shared_ptr<EventCollection> events = playbackentry::presetEvents(p);
        if (!events)
            return;
        const EventCollection copy = *events;
        for (const std::shared_ptr<clsEvent> &event : copy)
            manager.sendEventToPlayback(current, event);
    });
}

// Every scene command but Copy changes the cuelist, so a locked playback refuses it; Copy
// only reads the cuelist and may take a scene from a locked playback.

void PanelRecorder::copyscene_Click()
{
    onCurrentPlayback([](frmPlayBackManager &m, int32_t n) { m.copyscene(n); });
}

void PanelRecorder::pastescene_Click()
{
    if (!panel_.transport().mayEditCurrentPlayback())
        return;
    onCurrentPlayback([](frmPlayBackManager &m, int32_t n) { m.pastescene(n); });
}

void PanelRecorder::insertscene_Click()
{
    if (!panel_.transport().mayEditCurrentPlayback())
        return;
    // An insert that fails leaves the cuelist as the playback left it, without a word.
    try {
        frmPlayBackManager::instance().insertscene(desk().currentPlayback, false);
    } catch (const std::exception &) {
    }
}

void PanelRecorder::clkInsertBlackoutScene_Click()
{
    if (!panel_.transport().mayEditCurrentPlayback())
        return;
    try {
        frmPlayBackManager::instance().insertscene(desk().currentPlayback, true);
    } catch (const std::exception &) {
    }
}

void PanelRecorder::removescene_Click()
{
    if (!panel_.transport().mayEditCurrentPlayback())
        return;
    onCurrentPlayback([](frmPlayBackManager &m, int32_t n) { m.deleteScene(n); });
}

void PanelRecorder::SaveSeq_Click()
{
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    if (panel_.chkUseFadetime)
        panel_.chkUseFadetime->setChecked(false);
    const auto current = static_cast<int16_t>(d.currentPlayback);
    if (manager.getMaxSteps(current) == 0)
        manager.pressRecord(current, true);
    // The save dialog names the button and writes the sequence with its preset events;
    // pressRecord may have made the current playback, so it is read again.
    sequenceProperties::openForPlayback(d.currentPlayback);
    frmTop &top = frmTop::instance();
    if (top.getDualMode())
        top.cmdProgramingMode_Click();
}

} // namespace quill
