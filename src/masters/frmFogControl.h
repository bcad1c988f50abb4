#pragma once

#include "masters/model/FogTimer.h"

#include <QWidget>
#include <cstdint>

class QLabel;

namespace quill {

class fogController;

// The "Fog Control" panel: a borderless child window of the main window that hosts the
// one fog control, fogController1, and turns its events into levels: a hit fogs every
// fog channel and runs every haze-fan channel, held against the playbacks; a release
// gives them back. The three settings (output, duration, pause) are kept in quillmora.ini
// [Fog Controller]. The look of the desk loads it hidden; the programming panel's Insert
// key fogs through it, shown or not.
class frmFogControl : public QWidget {
    Q_OBJECT
public:
    static frmFogControl &instance();
    static bool isLoaded();
    frmFogControl();
    ~frmFogControl() override;

    static constexpr int kDesignWidth = 3885; // twips
    static constexpr int kDesignHeight = 3150;
    inline static const QString kSection = QStringLiteral("Fog Controller");

    fogController *fogController1 = nullptr;
    QLabel *Label3 = nullptr;

    // The table of release levels grows with the desk's channels.
    void redimFoggers(int32_t totalNumber) { channels_.redimFoggers(totalNumber); }
    const Table<int32_t> &foggers() const { return channels_.foggers; }

    // The control's events.
    void hitFog();
    void releaseFog();
    // The three settings into quillmora.ini, as the unload does.
    void saveFogSettings();
    // The window is put away: settings and place stored.
    void Form_Unload();
    // Its place as it loads: the left edge of the screen, a quarter of its width, a fifth
    // of its height, its top with the strobe controller's.
    void placeWindow();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    FogChannels channels_;
};

} // namespace quill
