#pragma once

#include "cuelist/frmPlayBackControl.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputClock.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <cstdint>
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
class frmPlayBackManager : public QMainWindow, private DmxOutputs::FailureListener {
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
    // Entries 1..DocumentCount in creation order; entry 0 is never used. An entry is empty
    // once its window has gone.
    std::vector<QPointer<frmPlayBackControl>> playbackWindows {nullptr};
    int32_t DocumentCount = 0;

    // Reserves a hidden playback window or creates one: forceNumber 0 any playback, above
    // 0 playback forceNumber, below 0 none.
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

    // The first playback window with that number in registry order, or none.
    frmPlayBackControl *playbackWithNumber(int32_t number) const;
    // The same, creating the playback once when it is missing (hidden unless makeVisible).
    // When it still cannot be found the operator is told and none is returned: a number of
    // 0 or less names no playback that could be made.
    frmPlayBackControl *findOrCreatePlayback(int32_t number, bool fromMain, bool makeVisible);
    // A playback window unloads: the registry counts one entry less.
    void playbackWindowUnloaded(frmPlayBackControl *window);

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

    // BEGIN playback command members
    // Each finds its playback window by number and passes the call on: the first window with
    // the number, every such window, or every window of the registry, as noted. A number no
    // window has does nothing, and a query then answers 0, false or empty; only the
    // operations marked "creates" make a missing playback, once.

    // Transport and running state.
    // First window n; with none, the desk's current playback (created once when missing)
    // plays instead, without the fade from the current look and without the reload.
    void playLoadedSequence(int16_t n, bool fadeFrom, bool autoMode, bool fromStack);
    // Creates n hidden when missing, then steps it forward or back.
    void StepFoward(int16_t n);
    void stepBackWards(int16_t n);
    void setCurrentStep(int16_t n, int32_t step);
    void setWaitForGO(int16_t n, bool value);
    void setChaseMode(int16_t n, int32_t chaseMode, bool save);
    // Clears the first playback n below priority 10; one at priority 10 is passed over.
    void stopLoadedSequence(int16_t n);
    void fadeOutSequence(int16_t n);
    // All windows.
    void theBeat(bool fromMain);

    // Loading, clearing and saving.
    void loadSequence(int32_t n);
    void clearSequenceInChaser(int16_t n);
    // Saved without the save dialog when fileName is given.
    bool saveSequence(int32_t n, int32_t saveToPlayback, const QString &autoPlay, int32_t saveMode,
        const QString &fileName);
    // doNotAsk true shows the save dialog (so that a new sequence gets a name); false saves
    // to the loaded file as playback n's own.
    bool saveTheSequence(int16_t n, bool doNotAsk);
    void saveUseFadetime(int32_t n); // every window n
    // Saves every shown playback as "<name> <number>" in the show's folder and lists each
    // in the desk's multiCollection, for one multi-sequence button. False, after the save
    // has said why, at the first playback that could not be saved.
    bool saveMultiSequences(const QString &autoPlay, const QString &name);
    void checkForActivePlaybacks(int32_t n, const QString &sequence);
    void refreshPlaybackChannels(int32_t n); // every window n, each then takes over
    // The first window whose loaded file's base name, trimmed, is sequenceName.
    void refreshPlaybackUsingSequence(const QString &sequenceName);
    void refreshVisiblePlaybacks();
    // The first window with that base name that is altered takes its channels from its
    // file again and is no longer altered; false when there is none.
    bool refreshAlteredPlayback(const QString &sequenceBaseName);
    void resizeMyArrays(); // all windows, 20 steps each

    // Steps and scenes.
    // Creates n (shown) when missing; the desk's current playback 0 first becomes 1.
    void pressRecord(int16_t n, bool addFlag);
    void deleteScene(int32_t n);
    void insertscene(int32_t n, bool blackoutScene);
    void copyscene(int32_t n);
    void pastescene(int32_t n);
    void setSceneName(int32_t n, int32_t step, const QString &name);
    QString getSceneName(int32_t n, int32_t step) const;
    void setSceneStringLong(int32_t n, const QString &text, int32_t step);
    QString getSceneStringLong(int32_t n) const;
    void updateSceneValues(int32_t n);
    void setMaxStepsValue(int32_t n, int32_t stepCount);
    void setAllStepsFadeTime(int32_t n, int32_t textIndex);
    // Both create the desk's current playback when the registry is empty. A channel of 0
    // or less is not programmed; the answer is always false.
    bool recieveChaserValueData(int32_t channel, int32_t step, int32_t value, int16_t n);
    int16_t sendChaserValueFromPlayback(int32_t channel, int32_t step, int32_t n);
    void adjustPlayBackValuesInRealTime(int32_t n, int32_t channel, int32_t value);
    // Every window n: the step-command column of its grid is clicked.
    void ShowEditCommandDialog(int32_t n);

    // Fades, fade times and cross-fades.
    void fadeFromCurrent(int16_t n, int32_t targetStep);
    void fadeFromCurrentOverride(int16_t n, int32_t targetStep, float crossFadeTime);
    // Every window n; a time above 0 also starts a fade from the current look to step 1.
    void setCurrentCrossfadeTime(int32_t n, float crossFadeTime);
    bool getFadeInStatus(int32_t n);
    void SendMefadeTimeFromMain(int32_t n, int16_t allSteps);
    // The step's five times of the first source playback go to the first target playback
    // (all 0 when there is no source).
    void returnFadeTimes(int16_t sourceN, int32_t step, int32_t targetN);
    void setUseSequenceFadetime(int32_t n, bool flag);
    void setUseMotionfade(int32_t n, bool flag);
    void setFadeTime(int32_t bpm); // all windows
    // n 0: every window, each then leaving its sequence's own fade times.
    void setFadeTimeSliderValue(int32_t n, int32_t value);
    void increaseFadeTimeSliderValue(int32_t n);
    void decreaseFadeTimeSliderValue(int32_t n);
    // Every window whose current sequence has that base name; a name of one character or
    // none reaches no window.
    void setCrossFade(float position, const QString &sequenceName);
    void setLiveCrossFadeFlag(bool status, const QString &sequenceName, float fadeOverrideTime);

    // Dimmer, priority, blackout and channels.
    void setDimmerValue(int32_t value, int32_t n);
    int16_t getDimmerValue(int32_t n) const;
    double getSliderValue(int32_t n) const;
    void setPlaybackPriority(int32_t n, int32_t priority, bool refresh);
    // The first window n, or with allFlag every shown window.
    void blackOutPlaybacks(int32_t n, bool state, bool allFlag, bool bypassValues, bool bypassSwitch);
    // Every window whose number owns the channel.
    void movePanAndTilt(int32_t increment, int32_t channel);
    void returnXYCenter(int32_t n, int32_t fixture, int32_t &x, int32_t &y) const;
    void updatePlaybacksColorMixers(int32_t n); // every window n

    // Queries.
    bool getCurrentAutoGo(int32_t n) const;
    // True for Play Trigger.
    bool returnGoMode(int32_t n) const;
    int16_t returnChaseType(int32_t n) const; // every window n, the last one's answer
    std::shared_ptr<EventCollection> getMyEventCollection(int32_t n);

    // Live playbacks, events and the audio matrix.
    // From the control palette in live mode: names the live playback it reserves (n
    // receives its number) and gives it a first step unless the change came from a shape.
    void setPlaybackAlias(const QString &name, int32_t &n, const QString &source);
    // After a preset press in live mode: the live playback n records the look as its
    // scene (replacing it, not adding one); nothing outside live mode or on another
    // playback.
    void pressRecordInLiveMode(int32_t n);
    void sendEventToPlayback(int32_t n, const std::shared_ptr<clsEvent> &event);
    void startAudioMatrix(
        const QString &matrixName, int32_t frontColor, int32_t backColor, int32_t eqType, int32_t n);
    void stopAudioMatrix(int32_t n); // every window n

    // Window display.
    void showPlaybackMenu(int32_t n); // every window n
    // The first shown window n; a hidden one is passed over.
    void updateDisplayData(int16_t n);
    void resetBackColor();
    void UpdateMainDisplay(int32_t n);
    // END playback command members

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
    template<class F> void forEachWithNumber(int32_t n, F &&f) const;
    frmPlayBackControl *createPlaybackWindow(int32_t number);
    void applyLiveMarking(frmPlayBackControl &w, bool livePlayback, const int32_t *heading);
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
