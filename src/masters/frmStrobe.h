#pragma once

#include <QPushButton>
#include <QWidget>
#include <array>

namespace quill {

// The strobe controller, as far as the layout's selection reaches it: its two buttons
// say whether they act on the selected fixtures or on all of them. The strobe chase
// itself comes with the live masters.
class frmStrobe : public QWidget {
    Q_OBJECT
public:
    static frmStrobe &instance();
    frmStrobe();

    // 0: the chase button, 1: the strobe button.
    std::array<QPushButton *, 2> StrobeButton {};
    // The captions for a selection (true) or for none.
    void showSelectionCaptions(bool anySelected);
};

} // namespace quill
