#pragma once

#include <QMdiSubWindow>
#include <QString>
#include <cstdint>

namespace quill {

// A playback's number and display name, handed out for the live or altered playbacks
// that are shown (the control palette lists the names and keeps the numbers).
struct clsLivePlayback {
    int32_t myPlaybackNumber = 0;
    QString myPlaybackName;
};

// One playback: its cuelist, its engine state and its window. The main window creates it
// as a child window of its workspace, keeps it in the playback registry and addresses it
// by its number. This class holds the playback's identity and the state the registry,
// the output tick and the playback commands read and write; the cuelist tables, the
// engine's fades and the window's controls join it with that work.
class frmPlayBackControl : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit frmPlayBackControl(QWidget *parent = nullptr);
    ~frmPlayBackControl() override;

    // ---- identity ----
    // The registry index as decimal text, set once at creation.
    QString Tag;
    int32_t myPlaybackNumber = 0;
    // Playbacks 1 to 8 are the desk's main playbacks and mirror on the programming panel.
    bool isMainPlayback = false;
    int32_t deskSlot = 0;
    // Called once by the main window when it creates the window.
    void setMyPlayBackNumber(int32_t numberToSetTo);
    // The window's Unload: its place is stored, the registry counts one playback less,
    // the engine stops and the window goes (deleted once control is back in the event
    // loop, so that an unload reached from one of its own handlers is safe).
    void unloadWindow();

    // Shown in the workspace. Tested on the window's own flag, so that a playback counts
    // as shown while the main window itself is hidden (as at start-up and in tests).
    bool Visible() const { return !isHidden(); }
    QString Caption() const { return windowTitle(); }
    // Title and heading together.
    void setCaption(const QString &theCaption);

    QString originalHeading;
    QString PlaybackAlias;
    bool iAmLivePlayback = false;
    bool alteredPlayback = false;
    QString livePlaybackName;

    // ---- loaded sequence ----
    QString theSequenceFilename;
    int32_t stepCount = 0;
    int32_t currentStep = 0;
    int32_t nextStep = 0;
    // Empty text while the playback fades out to clear (it then counts as free) unless
    // overRide is true; otherwise the loaded file.
    QString returnCurrentSequence(bool overRide) const;
    // Remembers the file as the loaded sequence and makes this the desk's current
    // playback. Reading the file into the cuelist and claiming its channels come with
    // the sequence file work.
    void loadSeqenceIntoMemory(const QString &sequenceName, bool crossFade);
    // Forgets the loaded sequence: no steps, no file, blackout released, priority 5, not
    // live and not altered.
    void clearLoadedSequence();
    int32_t giveMeMaxStep() const { return stepCount; }
    int32_t returnMyCurrentStep() const { return currentStep; }
    int32_t returnMyNextStep() const { return nextStep; }

    // ---- running state ----
    // True while the playback's engine runs.
    bool getTimerStatus() const { return timerStatus != 0; }
    // Starts a stopped engine and stops a running one.
    void setTimerStatus();
    // One engine tick, called by the output tick while the engine runs.
    void tmrPlayBackEvent_Timer();
    int16_t timerStatus = 0; // -1 running, 0 stopped

    int32_t playbackPriority = 5;
    int32_t returnMyPlayBackPriority() const { return playbackPriority; }
    bool blackoutReleased = false;
    bool returnMyBlackOutStatus() const { return blackoutReleased; }
    bool recordPlusLast = false;
    bool getRecordPlusLast() const { return recordPlusLast; }
    void setRecordPlusLast(bool theBool) { recordPlusLast = theBool; }
    bool showPlaybackShortcuts = false;
    bool getShowPlaybackShortcuts() const { return showPlaybackShortcuts; }

    // ---- fades ----
    bool autoAdvance = true;
    bool useSequenceFadeTime = true;
    bool getUseSequenceFadetime() const { return useSequenceFadeTime; }
    bool useMotionfade = true;
    bool fadeFromCurrentScene = false;
    void setFadeStatus(bool theStatus) { fadeFromCurrentScene = theStatus; }
    bool overRideCrossFadeTimes = false;
    float fadeFromCurrentFadeUpTime = 0.0f; // seconds
    float fadeFromCurrentFadeDownTime = 0.0f;
    bool stopAndClearAfterFadeOut = false;

    // ---- shortcut frame ----
    // Reloads the playback's shortcut buttons; the shortcut frame comes with the cuelist
    // work and has no buttons to reload yet.
    void loadShortcutsOnFrame();
};

} // namespace quill
