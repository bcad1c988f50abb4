#include "show/DeskComposition.h"

#include "core/ChannelClaims.h"
#include "core/DeskError.h"
#include "cuelist/clsEventEngine.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "cuelist/model/PlaybackHandLevel.h"
#include "cuelist/model/PlaybackLevels.h"
#include "cuelist/model/PlaybackSet.h"
#include "cuelist/model/PlaybackTransportOps.h"
#include "cuelist/model/SequencePanel.h"
#include "desk/frmSequenceShortcuts.h"
#include "effects/audio/BeatDetect.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "engine/DeskPlaybackSteps.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/OutputClock.h"
#include "engine/model/PanelLink.h"
#include "layout/LayoutIconSelection.h"
#include "masters/MIDIEngine.h"
#include "masters/MasterFader.h"
#include "masters/Submaster.h"
#include "masters/frmTop.h"
#include "palettes/PresetDeskLink.h"
#include "palettes/frmShowPresetData.h"
#include "palettes/model/PalettePanel.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/AudioInput.h"
#include "programming/Main.h"
#include "programming/PalettePanelLink.h"
#include "scheduler/Scheduler.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <climits>
#include <memory>

namespace quill {
namespace {

// The playbacks as the priority rule sees them: the playback manager's by number.
struct DeskClaimPlaybacks final : ChannelClaims::Playbacks {
    int32_t priority(int32_t playback) const override
    {
        return frmPlayBackManager::instance().reportPlayBackPriority(playback);
    }
    bool holdsSequence(int32_t playback) const override
    {
        int32_t found = playback;
        return !frmPlayBackManager::instance().getCurrentSequence(playback, found).isEmpty();
    }
    bool running(int32_t playback) const override
    {
        return frmPlayBackManager::instance().getChaserFlag(playback);
    }
};

// The grand master as hand levels meet it: its window's fader, while the window is made.
struct DeskHandLevelMaster final : HandLevelMaster {
    void undimOwnOutput(int32_t channel) override { MasterFader::undimOwnOutput(channel); }
    void holdHandLevel(int32_t channel) override { MasterFader::holdHandLevel(channel); }
};

// A playback's transport meets the scheduler's real-time recording, the shape generator
// and the control wing here.
struct DeskPlaybackTransport final : PlaybackTransportDesk {
    void recordTransport(const QString &kind) override
    {
        // The file name is the text the scheduler's replay matches on, spelling included.
        if (Scheduler::isLoaded() && Scheduler::instance().myRecordMode)
            Scheduler::instance().recordEvent(QStringLiteral("Not Apllicable"), kind);
    }
    bool liveLookUsable() override
    {
        // While the shape generator sizes a shape or moves its centre it writes the output
        // itself; what it shows then is no look to start from.
        const ShapeGeneratorWin &shapes = ShapeGeneratorWin::instance();
        return !shapes.sizingShape && !shapes.movingCenter;
    }
    void wingIndicatorsOff() override
    {
        if (!frmTop::instance().QuillmoraControlWing)
            return;
        for (int32_t k = 0; k < 8; ++k)
            MIDIEngine::sendWingNoteOff(1, 52 + 5 * k, 0);
    }
    void panelStepCleared() override { Main::instance().stepNumber->setText(QStringLiteral("0")); }
    void panelDimmerShown(int32_t value) override { Main::instance().sldrDimmer->setValueTo(value); }
    void panelPauseShown(bool held) override
    {
        setBackColor(Main::instance().cmdPause, held ? rgbNumber(255, 0, 0) : rgbNumber(128, 128, 128));
    }
    void panelBlackoutShown(int32_t colour) override { Main::instance().cmdBlackOut->setThemeColor(colour); }
    void makeWindow(PlaybackSet::Entry &playback) override
    {
        const frmPlayBackManager &manager = frmPlayBackManager::instance();
        for (int32_t i = 1; i <= manager.DocumentCount; ++i)
            if (manager.playbackAt(i) == &playback) {
                manager.playbackWindow(i);
                return;
            }
    }
    void panelShowsPlayback(PlaybackSet::Entry &playback) override { showPlaybackOnPanel(playback); }
    void fadeOutDone() override { frmSequenceShortcuts::instance().doneWithFade(false); }
    void takeStepMemories(const int32_t *levelRow, int32_t channels) override
    {
        // A stored level is whole already: of the conversion to a memory only its range
        // check is left, not the rounding. The memories take the levels up to the first one
        // beyond 16 bits, which fails the step change before the grand master takes any.
        const int32_t *first = levelRow + 1;
        const int32_t *last = first + channels;
        const int32_t *beyond
            = std::find_if(first, last, [](int32_t level) { return level < INT16_MIN || level > INT16_MAX; });
        Submaster::instance().setMyValuemems(levelRow, static_cast<int32_t>(beyond - first));
        if (beyond != last)
            throw OverflowError(QStringLiteral("Overflow"));
    }
    void takeStepBaseLevels(int32_t playback, const int32_t *levelRow) override
    {
        MasterFader::instance().takeStepLevels(playback, levelRow);
    }
    void runStepCommand(const QString &command, int32_t playback, const QString &sequenceFile) override
    {
        // One executor serves every playback: what it refused once it keeps by playback.
        if (!stepCommands_)
            stepCommands_ = std::make_unique<clsEventEngine>();
        stepCommands_->readAndExecuteEventString(command, playback, sequenceFile);
    }

private:
    std::unique_ptr<clsEventEngine> stepCommands_;
};

// The fade-time fader's desk: the programming panel's fade slider and time boxes, and the
// desk window's "Global" option.
struct DeskFadeTime final : FadeTimeDesk {
    bool panelFadeHeld() const override { return Main::instance().mouseDownOnFade; }
    bool tempoReachesEveryPlayback() const override { return frmSequenceShortcuts::instance().optAllGlobal; }
    QString panelTimeText(int32_t box) const override
    {
        const Main &panel = Main::instance();
        return box >= 0 && size_t(box) < panel.txtfadeTime.size() && panel.txtfadeTime[size_t(box)]
            ? panel.txtfadeTime[size_t(box)]->text()
            : QString();
    }
};

// What a playback's sequence tells the programming panel and asks of it: its step
// tables, its "  Fade Scenes" box and the preset events it edits.
struct DeskSequencePanel final : SequencePanel {
    void sizeStepTables() override
    {
        Main &panel = Main::instance();
        panel.reDimMyVariables(panel.checkForLargestChaser());
    }
    void takeStepTimes(int32_t playback, int32_t step, const DeskStepTables::StepTimes &times) override
    {
        Main::instance().storeDeskStepTimes(playback, step, times);
    }
    void showMotionFade(bool on) override
    {
        Main &panel = Main::instance();
        if (panel.chkFade)
            panel.chkFade->setChecked(on);
    }
    void editPresetEvents(const std::shared_ptr<EventCollection> &events) override
    {
        Main::instance().eventCollection = events;
    }
    void sequenceCleared() override
    {
        // With none current nothing takes the time: for playback 0 the desk would put it
        // on every playback and switch off their sequences' own times.
        Main &panel = Main::instance();
        if (desk().currentPlayback != 0)
            frmPlayBackManager::instance().setFadeTimeSliderValue(
                desk().currentPlayback, panel.sldrFadetime->Value());
        for (size_t box = 2; box <= 5; ++box)
            panel.txtfadeTime[box]->setText(QStringLiteral("0"));
    }
};

std::unique_ptr<TickEngines> &engines()
{
    static std::unique_ptr<TickEngines> e;
    return e;
}

} // namespace

TickEngines::TickEngines()
    : soundInput(audioInput(), soundToLight)
    , soundToMatrix(outputClock(), soundInput.engine())
    , matrixMirror(outputClock(), deskPlaybackSteps())
    , schedule(schedulePort, outputClock())
{
    soundToLight.matrices = &soundToMatrix;
    // The sound-to-matrix levels came in between two ticks: drawn first, the whole tick
    // sees them as though written before it began (the playbacks over their own channels,
    // the colour texts, the matrix mirror, the frame). The playbacks follow them.
    PlaybackSet &playbacks = playbackSet();
    OutputClock *clock = playbacks.clock();
    playbacks.attach(nullptr);
    playbacks.attach(clock);
}

namespace {

// The playbacks' sound-to-matrix effects are drawn by the desk's runner and start the sound
// input; a preset event recorded shows in the preset-event grid.
struct DeskPlaybackEffects final : PlaybackEffectsDesk {
    SoundToMatrixRunner &soundToMatrixRunner() override { return tickEngines().soundToMatrix; }
    void listenForMatrix() override { BeatDetect::instance().startForMatrix(); }
    void presetEventTaken() override
    {
        if (frmShowPresetData::isLoaded() && frmShowPresetData::instance().isVisible())
            frmShowPresetData::instance().updateGridData(false);
    }
};

} // namespace

void bindDeskPorts()
{
    // Every preset engine reaches the desk's selection, priorities and playbacks here, and
    // the output side the panel (its close, the current playback's state, the interface
    // search after a failure).
    setPresetDeskProvider(&deskPresets);
    // The control palette reaches the programming panel and its tools here.
    bindPalettePanel(&deskPalettePanel());
    setPanelProvider([]() -> PanelLink & { return Main::instance(); });
    // Every generator and window asks the layout's icons which fixtures are selected.
    bindDeskSelection(&layout::layoutIconSelection());
    // Every hand control asks the one priority rule, over the desk's playbacks.
    static const DeskClaimPlaybacks playbacks;
    bindChannelClaims(&playbacks);
    // A level set by hand goes into the playback under the grand master.
    static DeskHandLevelMaster grandMaster;
    bindHandLevelMaster(&grandMaster);
    // A playback's transport records, fades and clears through the desk's neighbours.
    static DeskPlaybackTransport transport;
    bindPlaybackTransportDesk(&transport);
    // The fade-time fader of every playback asks the panel and the desk window here.
    static const DeskFadeTime fadeTime;
    bindFadeTimeDesk(&fadeTime);
    // A sequence loading into a playback fills the panel's tables, window or none.
    static DeskSequencePanel sequences;
    bindSequencePanel(&sequences);
    // A playback's effects and preset events, window or none.
    static DeskPlaybackEffects effects;
    bindPlaybackEffectsDesk(&effects);
}

void composeDesk()
{
    bindDeskPorts();
    if (!engines())
        engines() = std::make_unique<TickEngines>();
}

TickEngines &tickEngines()
{
    composeDesk();
    return *engines();
}

void dropTickEngines()
{
    engines().reset();
}

} // namespace quill
