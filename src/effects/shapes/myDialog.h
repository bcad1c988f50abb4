#pragma once

#include <QWidget>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace quill {

class UpDownPair;

// "Shape Properties" / "FX Properties": confirms a movement shape or a channel wave chosen in
// the Advanced FX Tool with its two sizes (a wave's maximum and minimum) and its number of
// steps. Opening it changes no step of any playback, shown or not; OK stores the sizes and
// steps as the generator's parameters, writes the effect into the current playback and
// plays it; Cancel closes it and leaves the playback as it was. Shown without blocking the
// desk.
class myDialog : public QWidget {
    Q_OBJECT
public:
    static myDialog &instance();
    myDialog();

    QLabel *lblX = nullptr;
    QLineEdit *TxtSize = nullptr;
    QSlider *sldrX = nullptr;
    QLabel *lblY = nullptr;
    QLineEdit *txtSize1 = nullptr;
    QSlider *sldrY = nullptr;
    QLabel *lblNumSteps = nullptr;
    QLineEdit *txtSteps = nullptr;
    UpDownPair *UpDown1 = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *cancelButton = nullptr;

    // Shows the dialog from its design values for a movement shape (loadMode 0) or a
    // channel wave (1): caption, labels, 128 and 128 (a wave's minimum 1), 20 steps.
    void open(int32_t loadMode);
    void OKButton_Click();
    void cancelButton_Click();

    // A size box's number within 0..255: above 255 is 255, below 0 is 0 (not 255: a
    // negative size is no size), a text that is no number 0.
    static int32_t sizeOf(const QString &text);

private:
    void keepSizeInRange(QLineEdit *box);
};

} // namespace quill
