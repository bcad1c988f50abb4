#pragma once

#include <QString>
#include <cstdint>

namespace quill {

class PictureBox;

// Paints a vertical two-colour gradient into a picture box, in bands, and writes two
// captions over it in white, turned to read upwards: the group submasters' name strips
// (group name below, crossfade time above). Colours are colour numbers
// (red + 256 x green + 65536 x blue); a system colour (&H80000000 + index) takes the
// colour the desk's palette gives it now. Nothing here owns a widget: the target is the
// caller's and keeps what was drawn.
class cLogo {
public:
    cLogo();

    QString Caption() const { return caption_; }
    void setCaption(const QString &text) { caption_ = text; }
    QString secondCaption() const { return secondCaption_; }
    void setSecondCaption(const QString &text) { secondCaption_ = text; }
    void setDrawingObject(PictureBox *target) { target_ = target; }

    // Setting a new colour redraws at once when a target is set; the same colour again
    // draws nothing.
    int32_t StartColor() const { return startColour_; }
    void setStartColor(int32_t colour);
    int32_t EndColor() const { return endColour_; }
    void setEndColor(int32_t colour);

    // Gradient from StartColor at the bottom towards EndColor at the top, then the captions.
    void Draw();

private:
    QString caption_;
    QString secondCaption_;
    PictureBox *target_ = nullptr;
    int32_t startColour_ = 0;
    int32_t endColour_ = 0;
};

} // namespace quill
