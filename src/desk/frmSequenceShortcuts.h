#pragma once

#include "engine/OutputClock.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <vector>
#include <memory>

namespace quill {

class WebRemoteServer;

// The button desk: pages of sequence buttons. This holds what the playbacks tell the desk
// (a fade has ended, how far a fade-out has come) and the desk's tempo option; the pages
// and their buttons come with the button desk. Of the pages it keeps what the start-up
// and the settings need: the page folders, the current page's button files, the restore
// of the buttons that were on, and the web remote's server.
class frmSequenceShortcuts : public QWidget {
    Q_OBJECT
public:
    static frmSequenceShortcuts &instance();
    frmSequenceShortcuts();
    ~frmSequenceShortcuts() override;

    // ---- pages ----
    // The page folders of the show (Sequences\<currentShowName>), in tab order; the show
    // gets "Page 1" when it has none. Without a show name there are no pages.
    QStringList pages;
    QString currentPage;
    // The button files of the current page (sequence, multi, auto-pilot and timeline
    // buttons), by name.
    QStringList currentPageButtons;
    void loadPageButtons();
    // Loads the current page again (its button files) and redraws it.
    void pressActivePageButton();
    // The folder of a page of the current show.
    static QString pageFolder(const QString &page);
    // The folder of the current page, made when missing: where a sequence saved from a
    // playback goes. With no page chosen yet the desk takes its first page, as showing the
    // desk would (a show without page folders gets "Page 1" first), so the sequence lands
    // on a page the operator finds it on. Empty for a show without a name: it has no pages.
    QString currentPageFolder();
    // Every page in turn: the sequence buttons recorded "on" for that page in the show's
    // shortcutsStatus.ini are pressed again (loaded into a free playback and started, at
    // priority 10 when recorded "Locked"), unless their sequence already runs. A failure
    // says "StartupSequence: " and its description and ends the walk. Multi, auto-pilot
    // and timeline buttons come back with the desk's triggering.
    void startUpSequencesFromIniFile();
    bool firstLoad = false; // the restore has run
    bool restoreRunning = false;
    // The desk has a monitor of its own (dual view), set by the top bar's Programming Mode.
    bool dualViewMode = false;

    // ---- web remote ----
    // A port of 0 takes quillmora.ini [Webserver] "Port" (default "8080") when
    // [Webserver] "Enabled" is "True", else stays 0 and nothing starts. Otherwise a new
    // server serves the program folder's Web on that port (a running one is stopped).
    void StartServer(int32_t &port);
    void StopServer();
    // The address and port of the running server; empty and 0 when none runs.
    QString getIP() const;
    int32_t getPort() const;

    // A playback's fade has ended. Calls closer together than 0.8 s (unless byPass) only
    // defer the refresh of the page to checkDoneWithFadeDelay, so that a run of playbacks
    // finishing together redraws the page once.
    void doneWithFade(bool byPass);
    void checkDoneWithFadeDelay();
    // Redraws the running and fading marks of the current page's buttons without reloading
    // the page (after a playback was started, stopped or loaded).
    void refreshPageOnly();
    bool refreshPending() const { return refreshPending_; }
    int32_t pageRefreshCount() const { return pageRefreshCount_; }

    // How far (percent) the fade-out of a sequence file has come; 100 or more restores the
    // button's normal face. Keyed by the file-name part, as the buttons' tool tips are.
    void updateFadeOutText(const QString &sequenceFile, int32_t percent);
    int32_t fadeOutPercent(const QString &fileNamePart) const
    {
        return fadeOutPercent_.value(fileNamePart, -1);
    }

    // BEGIN pressed button members
    // The desk's pressed sequence buttons by sequence file (below the Sequences folder),
    // each with the playback that holds the file (0 none), and its multi and auto-pilot
    // buttons by file.
    struct PressedButton {
        QString sequenceFile;
        int32_t playback = 0;
    };
    std::vector<PressedButton> pressedButtons;
    QStringList multiButtons;
    QStringList autoPilotButtons;
    // Every pressed button is linked again with the playback that holds its file.
    void refreshCurrentlyPlaying();
    // Every pressed, multi and auto-pilot button is released and the page redrawn.
    void removeAllButtonCollections();
    // END pressed button members

    // "Global" (true) or "Audio Only" (false, chosen at start): whether a tempo from the
    // beat detector also reaches playbacks whose trigger is not Audio.
    bool optAllGlobal = false;

private:
    void refreshPage();
    std::unique_ptr<WebRemoteServer> webServer_;
    int64_t lastDoneWithFadeMs_ = -1;
    bool refreshPending_ = false;
    int32_t pageRefreshCount_ = 0;
    QHash<QString, int32_t> fadeOutPercent_;
    // Every output tick the desk finishes the page refresh it put off while playbacks were
    // fading. Last member: the clock stops calling before anything else of the desk goes.
    ClockChore<frmSequenceShortcuts> fadeDelayCheck_ {
        outputClock(), OutputClock::Stage::EveryTick, *this, &frmSequenceShortcuts::checkDoneWithFadeDelay};
};

} // namespace quill
