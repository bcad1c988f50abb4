#pragma once

#include <QString>
#include <cstdint>

class QPainter;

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
    // The system button-face colour: the gradient's end until the caller sets its own.
    static constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000FU);

    cLogo();

    QString Caption() const { return caption_; }
    void setCaption(const QString &text) { caption_ = text; }
    QString secondCaption() const { return secondCaption_; }
    void setSecondCaption(const QString &text) { secondCaption_ = text; }
    void setDrawingObject(PictureBox *target) { target_ = target; }

    // Setting a new colour redraws at once when a target is set; the same colour again
    // draws nothing. A system colour is looked up when it is set, not at each drawing.
    int32_t StartColor() const { return startColour_; }
    void setStartColor(int32_t colour);
    int32_t EndColor() const { return endColour_; }
    void setEndColor(int32_t colour);

    // Gradient from StartColor at the bottom towards EndColor at the top, then the captions.
    // Without a target, or with one less than a pixel high, nothing is drawn.
    void Draw();

    // A colour's red, green and blue, 0..255 each.
    struct Components {
        int r = 0;
        int g = 0;
        int b = 0;
    };

private:
    void drawCaptions(const PictureBox &target, QPainter &painter, int hp) const;

    QString caption_;
    QString secondCaption_;
    PictureBox *target_ = nullptr;
    int32_t startColour_ = 0;
    int32_t endColour_ = kButtonFace;
    Components start_;
    Components end_;
};

} // namespace quill
