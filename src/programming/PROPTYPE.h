#pragma once

#include <QWidget>
#include <cstdint>

class QCheckBox;
class QPushButton;

namespace quill {

// The channel properties window: whether one DMX channel fades between steps and whether
// its output is inverted, and, to read only, whether the masters scale it. One window
// that shows one channel at a time; its caption is the channel's number, and the edits
// write to the channel the caption names.
class PROPTYPE : public QWidget {
    Q_OBJECT
public:
    static PROPTYPE &instance();
    PROPTYPE();

    // Fills the window for channel (1..channelCount): caption and the three boxes.
    void updatePropWindow(int32_t channel);
    // The control palette's road: filled for the channel and shown modeless. A window that
    // was closed counts as a change of the show when it opens again.
    void openFor(int32_t channel);
    // The channel the window shows; it outlives closing.
    int32_t channel() const { return channel_; }

    QCheckBox *fade = nullptr; // "Fade Channel"
    QCheckBox *INVALL = nullptr; // "Invert Channel Output"
    QCheckBox *chkIsFadeOutChannel = nullptr; // "Fade Out Channel", read only
    QPushButton *cmdClose = nullptr;

    void fade_Click();
    void INVALL_Click();
    void cmdClose_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    // The channel named by the caption, or 0 when the caption names no channel of the desk.
    int32_t captionChannel() const;
    int32_t channel_ = 0;
};

} // namespace quill
