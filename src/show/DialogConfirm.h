#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace quill {

// The confirmation dialog: one question, and what its OK carries out given by the opener
// (ask); it is not modal and knows none of the windows it acts on. An OK that fails says
// "Error clearing sequence " with the reason and stays open; what was done stays done.
class DialogConfirm : public QWidget {
    Q_OBJECT
public:
    static inline const QString kClearPlaybackQuestion
        = QStringLiteral("Are you sure you want to clear Loaded Sequence and Release Current Playback?");
    static inline const QString kNewShowQuestion = QStringLiteral(
        "Are you sure you want to Clear Loaded Configuration/Show and Start a New Configuration/Show?");

    static DialogConfirm &instance();
    DialogConfirm();
    ~DialogConfirm() override;

    QLabel *Dialoglabel = nullptr;
    // Push buttons in the desk's skin (theme colour 128, 255, 128 on 64, 64, 64); the
    // drop-down ButtonPlus would open its list on every press.
    QPushButton *OkButton = nullptr;
    QPushButton *cancelButton = nullptr;
    // Kept for the openers that set it; nothing reads it.
    std::vector<int32_t> ChaserValues;

    // Shows the question under the caption; OK then runs onOk and closes the dialog.
    void ask(const QString &caption, const QString &question, std::function<void()> onOk);

    void OkButton_Click();
    void cancelButton_Click();

private:
    void unload();

    QString question_;
    std::function<void()> onOk_;
};

} // namespace quill
