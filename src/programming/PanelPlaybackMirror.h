#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

namespace quill {

class Main;

// The current playback mirrored on the programming panel: the panel's controls that the
// current playback writes (its transition bars, times, step number and scene name, the
// transport and programming buttons, the dimmer and fade-time faders) are made here, under
// the panel's names for them, and the dimmer slider's handlers live here. The panel's
// transport lays them out and wires the rest. A controller parented to the panel.
class PanelPlaybackMirror : public QObject {
public:
    explicit PanelPlaybackMirror(Main &panel);

    // Like the bought bar: a value above the maximum is refused (false) and changes nothing.
    bool setBarValue(int index, int32_t value);
    void updateSequenceDetails(const QString &text);
    // The operator moved the dimmer slider: the current playback's dimmer takes the value.
    void sldrDimmer_Scroll();
    // Any change of its value, also one made by another window: the caption and colour.
    void sldrDimmer_Change(int32_t value);
    // The slider shows the current playback's dimmer; with no playback of that number it
    // keeps its place.
    void showCurrentPlaybackDimmer();

private:
    void createPlaybackMirror();

    Main &panel_;
    // What the dimmer slider last showed, for a current playback that has no window.
    int32_t shownPlaybackDimmer_ = 100;
};

} // namespace quill
