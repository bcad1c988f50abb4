#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <cstdint>

namespace quill {

class frmPalettes;

// The palette's preset pages: one button per preset file of the open category that applies
// to the selected fixtures, in rows or at the places the operator moved them to, the
// presets of the current step framed; the LIVE! page of the live playbacks; the press of a
// preset and the page's background.
//
// A controller of the palette's shared preset buttons, parented to the palette: the buttons
// stay the palette's, which every page fills.
class PalettePresetPage : public QObject {
    Q_OBJECT
public:
    explicit PalettePresetPage(frmPalettes &palette);

    // A preset file that cannot be read gets no button; the operator is told which files
    // and why in one notice, once per file as it stands (a page opened again, or another
    // file going bad, does not repeat what was said).
    void buildPresetPage();
    bool readPresetPosition(const QString &presetName, float &top, float &left) const;
    void savePresetPosition(const QString &presetName);
    void enablePresetButtons(bool enabled);
    void snapToPresetGrid(float x, float y, float step);
    // The frames of the presets recorded on the current step turn cyan.
    void updateCurrentActivePalettePreset();
    // The LIVE! page: one button per live playback.
    void showLivePlaybackButtons();
    // Clears live playback button index, or with all every one of them.
    void clearLivePresets(int32_t index, bool all);
    // The background of the page: its mouse press and move.
    void Form_MouseDown(int button, int shift, float x, float y);
    void Form_MouseMove(int button, int shift, float x, float y);
    // A preset pressed on the page: its name on the live playback, the preset applied to
    // the selected fixtures and recorded on the current step, the live record.
    void applyPresetOfButton(int32_t index, const QString &aliasName);

private:
    frmPalettes &w_;
    // The unreadable preset files the operator was told of: path, size and time written.
    QSet<QString> reportedPresetFiles_;
};

} // namespace quill
