#pragma once

#include <QWidget>

namespace quill {

// The movement-shape generator. While the operator drags its centre or sizes a shape, a
// playback's fade from the current output captures nothing (the generator is writing the
// output itself). The generator comes with the movement effects.
class ShapeGeneratorWin : public QWidget {
    Q_OBJECT
public:
    static ShapeGeneratorWin &instance();
    ShapeGeneratorWin();

    bool movingCenter = false;
    bool sizingShape = false;
};

} // namespace quill
