#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace quill {

// The button desk: pages of sequence buttons. This holds what the playbacks tell the desk
// (a fade has ended, how far a fade-out has come) and the desk's tempo option; the pages
// and their buttons come with the button desk.
class frmSequenceShortcuts : public QWidget {
    Q_OBJECT
public:
    static frmSequenceShortcuts &instance();
    frmSequenceShortcuts();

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
    int64_t lastDoneWithFadeMs_ = -1;
    bool refreshPending_ = false;
    int32_t pageRefreshCount_ = 0;
    QHash<QString, int32_t> fadeOutPercent_;
};

} // namespace quill
