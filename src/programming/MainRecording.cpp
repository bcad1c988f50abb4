// BEGIN panel recording members
#include "programming/Main.h"

#include "core/ChannelClaims.h"
#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/frmMultiWizard.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/model/DialogService.h"
#include "programming/model/PanelRecording.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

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

} // namespace

void Main::createRecordingControls()
{
    bt_store->setToolTip(QStringLiteral("Record Over current scene"));
    cmdRecordAndAddScene->setToolTip(QStringLiteral("Record scene and add new scene"));
    cmdSaveChanges->setText(QStringLiteral("Save Sequence As Button"));
    cmdSaveChanges->setToolTip(
        QStringLiteral("Save the current look or sequence as a button to the playback screen."));
    cmdSaveMulti = new QPushButton(QStringLiteral("Save Multi"), this);
    cmdSaveMulti->setObjectName(QStringLiteral("cmdSaveMulti"));
    cmdSaveMulti->setToolTip(
        QStringLiteral("This will save all the playbacks running, automatically creating a multi button."));
    cmdBPM = new ButtonPlus(QStringLiteral("Static Snapshot"), this);
    cmdBPM->setObjectName(QStringLiteral("cmdBPM"));
    cmdBPM->setToolTip(QStringLiteral("Satic Snap Shot of current scene. Will Save to Button."));

    connect(bt_store, &QPushButton::clicked, this, [this] { bt_store_Click(); });
    connect(cmdRecordAndAddScene, &QPushButton::clicked, this, [this] { cmdRecordAndAddScene_Click(); });
    connect(cmdSaveChanges, &QPushButton::clicked, this, [this] { cmdSaveChanges_Click(); });
    connect(cmdSaveMulti, &QPushButton::clicked, this, [this] { cmdSaveMulti_Click(); });
    // The record and save buttons take the panel's pressed look while held.
    for (QPushButton *b : {bt_store, cmdRecordAndAddScene, cmdSaveChanges}) {
        connect(b, &QPushButton::pressed, this, [this, b] { changeButtonColor(b); });
        connect(b, &QPushButton::released, this, [this, b] { changeButtonColorBack(b); });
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

bool Main::checkPriorities(int32_t &theChannel)
{
    return channelClaims().claim(desk(), theChannel);
}

void Main::autoRecord()
{
    if (!mayEditCurrentPlayback())
        return;
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    const int32_t current = d.currentPlayback;
    int32_t steps = 0;
    manager.giveMeMaxStepsInDoc(current, steps);
    if (!panelrecording::mayRecordLive(manager.getChaserFlag(current), steps))
        return;
    d.sequenceCreated = true;
    const int32_t step = panelrecording::stepOfReplacedEvents(
        manager.thecurrentStep(current), steps, manager.getRecordPlusLast(current));
    if (eventCollection)
        clsPalettePreset::removeEventIfInCurrentStep(*eventCollection, step, false);
    manager.updateSceneValues(current);
    cmdSaveChanges->setText(QStringLiteral("Save Changes as Button"));
}

void Main::bt_store_Click()
{
    if (!mayEditCurrentPlayback())
        return;
    DeskState &d = desk();
    d.sequenceCreated = true;
    frmPlayBackManager::instance().pressRecord(static_cast<int16_t>(d.currentPlayback), false);
    cmdSaveChanges->setText(QStringLiteral("Save Changes As Button"));
}

void Main::cmdRecordAndAddScene_Click()
{
    if (!mayEditCurrentPlayback())
        return;
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    const int32_t n = d.currentPlayback;
    if (const frmPlayBackControl *w = manager.playbackWithNumber(n)) {
        if (const QString why = w->recordAndAddRefusal(); !why.isEmpty()) {
            showMessage(why);
            return;
        }
    }
    d.sequenceCreated = true;
    // A name typed since the current scene was shown is the name of the look on stage,
    // which this Rec+ makes a scene of; the scene the typing renamed keeps its own.
    std::optional<TypedSceneName> typed;
    typed.swap(typedSceneName);
    const QString name = txtSequenceDetails->text();
    if (typed && typed->playback == n && typed->step >= 1)
        manager.setSceneName(n, typed->step, typed->nameBefore);
    const int32_t before = manager.thecurrentStep(n);
    manager.pressRecord(static_cast<int16_t>(n), true);
    const int32_t made = manager.thecurrentStep(d.currentPlayback);
    if (typed && made == before) {
        // Nothing was recorded: the typing stays where it was.
        if (typed->step >= 1)
            manager.setSceneName(typed->playback, typed->step, name);
        typedSceneName = typed;
    } else if (typed && typed->playback == d.currentPlayback && !name.trimmed().isEmpty()) {
        manager.setSceneName(d.currentPlayback, made, name);
    }
    manager.updateDisplayData(d.currentPlayback);
}

void Main::cmdSaveChanges_Click()
{
    SaveSeq_Click();
}

void Main::cmdSaveMulti_Click()
{
    if (!panelrecording::maySaveMulti(frmPlayBackManager::instance().returnNumberOfPlaybacksActive())) {
        showMessage(QStringLiteral("More Than 1 Playback must be active to Save Multi button"));
        return;
    }
    frmMultiWizard &wizard = frmMultiWizard::instance();
    wizard.setWizardMode(QStringLiteral("multiPlaybackMode"));
    wizard.show();
}

void Main::cmdBPM_MouseDown()
{
    // "NEW Playback": a hidden playback, or a new one, becomes the empty current playback.
    cmdCreateNew_Click(0);
    takeStaticSnapshot();
    cmdSaveChanges_Click();
}

void Main::cmdBPM_MouseUp()
{
    cmdBPM->setThemeColor(0x404040);
}

void Main::takeStaticSnapshot()
{
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    const auto current = static_cast<int16_t>(d.currentPlayback);
    for (int32_t c = 1; c <= d.channelCount; ++c)
        if (d.channelOwnerPlayback[c] > 0)
            d.channelOwnerPlayback[c] = current;
    // The events are taken from a copy of each list: handing an event to the new playback
    // may change the list it came from (the new playback's own among them).
    for (int32_t i = 1; i <= manager.DocumentCount && i < int32_t(manager.playbackWindows.size()); ++i) {
        frmPlayBackControl *w = manager.playbackWindows[size_t(i)];
        if (!w)
            continue;
        const std::shared_ptr<EventCollection> events = w->returnCollection();
        if (!events)
            continue;
        const EventCollection copy = *events;
        for (const std::shared_ptr<clsEvent> &event : copy)
            manager.sendEventToPlayback(current, event);
    }
}

} // namespace quill
// END panel recording members
