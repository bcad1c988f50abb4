#pragma once

#include "cuelist/frmPlayBackControl.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace quill {

class frmPlayBackManager;

// The playback command interface: how every other part of the desk addresses a playback by
// its number. The main window offers it (it derives from this class), so the operations keep
// the names the desk has always called; they act on the playback set's entries, and where a
// playback's window must show something, on that window.
class PlaybackCommandInterface {
public:
    // Each acts on the playback with that number: the first with the number, every such
    // playback, or every playback of the registry, as noted. A number no playback has does
    // nothing, and a query then answers 0, false or empty; only the operations marked
    // "creates" make a missing playback, once.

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

protected:
    PlaybackCommandInterface() = default;
    ~PlaybackCommandInterface() = default;

private:
    // The main window that offers these operations, for its registry and its status line.
    frmPlayBackManager &manager();
    const frmPlayBackManager &manager() const;
};

} // namespace quill
