#pragma once

#include "core/Table.h"
#include "masters/MasterFader.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QScrollBar;

namespace quill {

class Slider;

// The "Playback Sub-Master Panel": one column per playback, side by side in the order the
// playbacks were made: its number, its level, a fader that is the playback's dimmer, its
// name, "GO!" and "Menu". Taking a running playback's fader to 0 stops it; moving that
// fader up again starts it with a fade from the current look, but only a playback the
// fader stopped. The current playback's column stands out. A sizable tool window kept on
// top, created once and only hidden when closed.
class Submaster : public QWidget {
    Q_OBJECT
public:
    static Submaster &instance();
    Submaster();
    ~Submaster() override;

    // Design size of the window and of one column, in twips; columns stand 750 apart.
    static constexpr int kWidth = 9135;
    static constexpr int kHeight = 4335;
    static constexpr int kColumnWidth = 735;
    static constexpr int kColumnHeight = 3930;
    static constexpr int kColumnStep = 750;
    static constexpr uint32_t kColumnColour = 0x808080;
    static constexpr uint32_t kActiveColour = 0x40C0; // red + 256 x green + 65536 x blue

    // Grows the memory to the desk's channel count and stores value for channel.
    void setMyValuemem(int16_t value, int32_t channel);
    // The same for channels 1..count at once (a step change): levels[c] is the value of
    // channel c and fits in 16 bits. Nothing happens for a count of 0 or less.
    void setMyValuemems(const int32_t *levels, int32_t count);
    int16_t myValuemem(int32_t channel) const;

    // What a fader's restart mark says: the column was built (Shortcut), the fader stopped
    // its playback (False), or it started it again (True).
    enum class RestartMark { Shortcut, False, True };

    // One column: the controls of its playback, the names they have always had.
    struct FaderColumn {
        int32_t playbackNumber = 0;
        QString name;
        QString numberText;
        QFrame *shpPlayBackground = nullptr;
        QLabel *Label1 = nullptr; // the playback's number
        QLabel *Chmastelabel = nullptr; // the level, "100%"
        Slider *VSlider1 = nullptr;
        QLabel *chasernamelbl = nullptr;
        QPushButton *cmdGo = nullptr; // "GO!"
        QPushButton *cmdPlayPause = nullptr; // "Menu"
        RestartMark restartMark = RestartMark::Shortcut;
        int leftTwips = 0;
    };
    // Builds the column of that playback, or gives the one it has its name and number
    // text anew: a column keeps its place and its fader.
    void loadAnotherFader(int32_t playbackNumber, const QString &name, const QString &numberText);
    const std::vector<FaderColumn> &faderColumns() const { return columns_; }
    // The column of the playback, or none.
    FaderColumn *column(int32_t playbackNumber);
    // The playback whose column is shown in the active colour.
    void showActivePlayback(int32_t playbackNumber);
    int32_t activePlayback() const { return activePlayback_; }

    // The fader of column n moved by the operator (or a DMX-input event as if it had):
    // the playback's dimmer, and the stop at 0 and the start again.
    void VSlider1_Scroll(int32_t n);
    // Any change of that fader (the program's too): the level text and the dimmer only.
    void VSlider1_Change(int32_t n);
    void cmdGo_Click(int32_t n);
    void cmdPlayPause_Click(int32_t n);
    // The panel's own "Menu": the current playback's menu.
    void clkMenu_Click();
    // The programming panel's command: shows the panel, on top.
    void openWindow();

    QMenuBar *menuBar = nullptr;
    QAction *clkMenu = nullptr;
    QScrollArea *columnArea = nullptr;
    QScrollBar *HScroll1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildColumn(FaderColumn &c, int leftTwips);
    void showLevel(FaderColumn &c, int32_t value);
    void paintColumn(FaderColumn &c, uint32_t colour);

    Table<int16_t> valueMem_;
    int32_t activePlayback_ = 0;
    std::vector<FaderColumn> columns_;
    int lastLeftTwips_ = -1; // the left of the column built last; none yet
    QWidget *columnsHost_ = nullptr;
    bool loaded_ = false;
};

} // namespace quill
