#pragma once

#include "cuelist/frmPlayBackControl.h"
#include "engine/PlaybackCommandInterface.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputClock.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QMdiArea;

namespace quill {

// The main window: it frames every other window of the desk as a child window, keeps the
// registry of playback windows (each the view of its playback in the playback set, whose
// engines the output clock runs), shows a hidden playback once its engine runs, and takes
// the USB output down when an interface keeps failing. The rest of the desk
// addresses a playback by its number through the operations here; each finds the
// playback window with that number and passes the call on. All of it runs on the GUI
// thread.
class frmPlayBackManager : public QMainWindow,
                           public PlaybackCommandInterface,
                           private DmxOutputs::FailureListener {
    Q_OBJECT
public:
    static frmPlayBackManager &instance();

    frmPlayBackManager();
    ~frmPlayBackManager() override;

    QMdiArea *workspace() const { return workspace_; }

    // The opening: the place the operator left it at comes back (unless no monitor shows
    // it any more), the top bar goes across its top and the window opens maximised.
    void Form_Load();
    // The place is kept for the next run.
    void Form_Unload();

    // ---- playback registry ----
    // Entries 1..DocumentCount in creation order; entry 0 is never used. A playback's
    // window is made the first time it is asked for (playbackWindow), so an entry holds
    // none until then; it is empty again once its playback has ended. Asking for a view
    // changes no playback, so the const lookups may make one.
    mutable std::vector<QPointer<frmPlayBackControl>> playbackWindows {nullptr};
    int32_t DocumentCount = 0;
    // The window of the playback at registry index 1..DocumentCount, made (showing its
    // playback as it stands, hidden) the first time it is asked for; none for an index
    // whose playback has ended. Asked for where the playback is shown or its window's
    // own controls are reached.
    frmPlayBackControl *playbackWindow(int32_t index) const;
    // The playback at registry index, or none once it has ended.
    PlaybackSet::Entry *playbackAt(int32_t index) const;
    // Its window when one has been made (a playback never shown has none): nothing is made.
    frmPlayBackControl *madeWindow(int32_t index) const;

    // Reserves a hidden playback or creates one: forceNumber 0 any playback, above 0
    // playback forceNumber, below 0 none. A playback made here gets its window only when
    // it is to be shown (makeVisible); otherwise once it is shown or runs.
    void clkAddPlaybackControl(int32_t forceNumber, bool fromMain, bool makeVisible, bool livePlayback);
    // Loads a sequence file into playback doc, or with doc 0 into the first playback that
    // neither runs nor holds a sequence (created when there is none); doc ends as the
    // playback's number, which is also returned.
    int32_t loadSequenceInDoc(int32_t &doc, const QString &sequenceName, bool doNotFadeCurrent,
        bool crossFade, int32_t sentDimmerValue);
    // Number of the first shown playback in registry order; 1 when none is shown.
    int32_t returnFirstPlayback() const;
    int32_t returnNumberOfPlaybacksActive() const;
    // Registry index of the first playback titled exactly so; 1 when none is.
    int32_t returnDocNumberWithCaption(const QString &Caption) const;
    // Unloads every playback window; the next creation starts the registry again at 1.
    void reDimAllPlaybackControls();
    int32_t getMaxSteps(int32_t theDoc) const;
    // Leaves theAmount as it is when no playback has the number.
    void giveMeMaxStepsInDoc(int32_t theDoc, int32_t &theAmount) const;

    // The window of the first playback with that number in registry order (made when it
    // has none yet), or none. Whether a playback exists is the playback set's to say.
    frmPlayBackControl *playbackWithNumber(int32_t number) const;
    // The first playback with that number, created once when it is missing (with no window
    // unless makeVisible shows it). When it still cannot be found the operator is told and
    // none is returned: a number of 0 or less names no playback that could be made.
    PlaybackSet::Entry *findOrCreatePlayback(int32_t number, bool fromMain, bool makeVisible);
    // A playback unloads (its window, when it has one, goes with it): the registry counts
    // one entry less.
    void playbackUnloaded(const PlaybackSet::Entry *playback);

    // ---- playback commands ----
    bool getChaserFlag(int32_t n) const;
    // Toggles the engine of the first playback with number n, or of the first playback at
    // all with allFlag.
    void setTimerStatus(int32_t n, bool allFlag);
    // allFlag: toggles every playback's engine; otherwise the first with number n.
    void setPause(int32_t n, bool allFlag);
    // Master Pause: while any playback runs, every running one is paused and remembered;
    // pressed again while none runs, those it paused run on. A stopped playback it did not
    // pause, or one that holds another sequence since, is never started by it.
    void masterPause();
    int16_t returnCurrentStep(int16_t n) const;
    int32_t thecurrentStep(int32_t n) const;
    int32_t theNextStep(int32_t n) const;
    int32_t reportPlayBackPriority(int32_t n) const;
    bool reportBlackoutStatus(int32_t n) const;
    bool getRecordPlusLast(int32_t n) const;
    // The loaded sequence of the first playback n (empty while it fades out to clear);
    // number receives that playback's number.
    QString getCurrentSequence(int32_t n, int32_t &number) const;
    bool checkForShowPlaybackShortcuts(int32_t n) const;
    // fileName is relative to the Sequences folder; n receives the number of the playback
    // found and stays as it is when none is.
    bool returnIfFilenameIsRunning(const QString &fileName, int32_t &n) const;
    bool returnIfFilenameIsLoaded(const QString &fileName, int32_t &n) const;
    // "No" for a playback that is neither live nor altered, else its live name; empty text
    // when no playback has the number.
    QString getPlaybackAlias(int32_t n) const;
    // Every shown playback that is live or altered, in registry order.
    void returnLivePlaybacks(std::vector<clsLivePlayback> &collection) const;
    void setoverRideCrossFadeTimes(int32_t n, bool state);
    void setfadeInStatusfadeTimes(float upTime, float downTime, int32_t n);
    void getfadeInStatusfadeTimes(float &upTime, float &downTime, int32_t n) const;
    void setFadeInStatus(int32_t n, bool status);
    bool returnFadeOutStatus(int32_t n) const;
    bool getSequencefadetimeStatus(int32_t n) const;
    bool getUseMotionfade(int32_t n) const;
    void showPlayback(int32_t n);
    void hidePlayback(int32_t n);
    // The numbered playback (the first one only) or, with allPlaybacks, every playback
    // reloads its shortcut buttons.
    void refreshShortcuts(int32_t playbackNumber, bool allPlaybacks);
    // The grand master moved: every playback rescales its output.
    void adjustGranmaster();
    // The grand master window's fader moved: every playback keeps the fixtures' dimmer
    // channels under it.
    void adjustMasterDimmer();
    // The level another shown playback holds for the channel in its current step, asked
    // from the newest window down (the caller's own playback skipped); -1 when none has
    // the channel in its sequence. stacked is true when a playback answered.
    int32_t returnValueforStep1(int32_t channel, int32_t callingPlayback, bool &stacked) const;

    // Fields hosted for other windows.
    int32_t sceneMemoryBelongsToPlayBackNumber = 0;
    int32_t sceneCopiedFrom = 0;
    // The 3-D visualiser window is loaded: the window tells it as it loads and unloads.
    bool VisualizerVisible() const { return visualizerVisible_; }
    void visualiserLoaded(bool loaded) { visualizerVisible_ = loaded; }

    // ---- output clock ----
    // The output clock's precise timer (at the DMX refresh interval); every fade of the
    // desk is counted in its ticks. It is outputClock()'s own.
    OutputTimer &HiResTimer1;
    // One tick of the output clock: engine ticks of the running playbacks, the output
    // step, the listeners, the notices.
    void HiResTimer1_Timer();
    int32_t choreTickCount() const;
    // A message meant for the operator: shown at once outside the tick. Inside the tick,
    // where nothing may wait on a dialog, it is queued and shown after the tick, once for
    // as long as the same failure repeats tick after tick.
    void reportToOperator(const QString &text);

    // Takes the interfaces that kept failing out of the output: the caption tells the
    // operator to check the cable and they are dropped (once no interface is inside a call
    // any more); the USB switch goes off when no working interface is left.
    void stopDMXOutput();

    // The status line of the desk outside one-console mode: the main window's caption. It
    // reads what the desk said last (setStatusCaption; from the start, the show's line of
    // the show loaded, or of an unnamed one), then each remark that stands, after " || ".
    void setStatusCaption(const QString &text);
    // A remark of a topic ("MIDI", "Art-Net") stands on the status line until its topic
    // says otherwise: what the start-up had to say about a device is still there once the
    // show's line is shown. An empty text takes the topic's remark away.
    void setStatusRemark(const QString &topic, const QString &text);
    QString statusRemark(const QString &topic) const;

protected:
    // Closing the main window never closes it: the programming panel's close decides
    // whether the program ends.
    void closeEvent(QCloseEvent *event) override;

private:
    bool visualizerVisible_ = false;
    // The playback of each registry entry, beside playbackWindows; the playback set owns it.
    std::vector<std::weak_ptr<PlaybackSet::Entry>> playbackEntries_ {{}};
    // A refresh of the shortcut buttons passed over the playback before its window was
    // made: the window loads them as it is made.
    mutable std::vector<bool> shortcutsToLoad_ {false};
    // A new playback at the next registry index, its window not made yet.
    PlaybackSet::Entry &createPlayback(int32_t number);
    // The same, shown: its window is made and comes up.
    frmPlayBackControl *createShownPlayback(int32_t number);
    static void applyLiveMarking(PlaybackSet::Entry &p, bool livePlayback, const int32_t *heading);
    int32_t loadSequenceOnce(int32_t &doc, const QString &sequenceName, bool doNotFadeCurrent, bool crossFade,
        int32_t sentDimmerValue, bool retried);
    bool findFileInPlaybacks(const QString &fileName, int32_t &n, bool mustRun) const;

    // After the engines of a tick: every hidden playback whose engine the tick found
    // running is shown, in registry order.
    void showRunningPlaybacks();
    // A playback the tick found running but hidden, shown behind the operator's windows.
    void showBehind(frmPlayBackControl *w);
    // An interface kept failing: it leaves the output and the interfaces are searched
    // again after the tick.
    void interfaceFailed() override;

    QMdiArea *workspace_ = nullptr;
    // A playback being shown behind by the clock: its activation chooses no playback.
    bool showingBehind_ = false;
    bool dropInterfacesPosted_ = false;
    void showStatusLine();
    QString statusText_;
    std::vector<std::pair<QString, QString>> statusRemarks_; // topic, text; in the order said
    // The playbacks Master Pause paused, with the sequence each held then.
    transport::MasterPause masterPause_;
    ClockChore<frmPlayBackManager> showRunning_ {
        outputClock(), OutputClock::Stage::FollowOutput, *this, &frmPlayBackManager::showRunningPlaybacks};
};

} // namespace quill
