#pragma once

#include <QWidget>
#include <cstdint>

class QLineEdit;
#include <utility>
#include <vector>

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

    // The steps of the current playback the generator writes into, first and last; the
    // panel sets them when the playback starts.
    int32_t stepStart = 1;
    int32_t stepEnd = 0;
    // Shows stepStart and stepEnd in the From and To boxes.
    void updateMyStepRange();
    QLineEdit *txtFrom = nullptr;
    QLineEdit *txtTo = nullptr;
    // The pan and tilt channels of the fixtures selected in the fixture list, in row order;
    // a fixture without pan or tilt gives 0 there.
    void getCHannelsForSelectedFixtures();
    std::vector<int32_t> selectedPanChannels;
    std::vector<int32_t> selectedTiltChannels;
    // "Refresh Shape": the preview shows where the collected fixtures point now (pan, tilt
    // levels). Drawing the shape from the cuelist's steps comes with the movement effects.
    void RefreshShape();
    std::vector<std::pair<int32_t, int32_t>> previewPoints;
};

} // namespace quill
