// The sound-to-matrix set-up as an operator meets it in the running desk: a 4 x 2 matrix of
// RGB pixels patched, the editor opened from the top bar's Tools, its Audio pane chosen,
// "Color Flash" picked from "Pick Audio Mode" and a red front colour chosen from the
// swatch: the current playback's step carries " 14,Wall,255,0" and plays, the step starts
// the effect and the sound input, and the clicks of a click track flash the matrix red
// cell by cell out of the USB-DMX interface and Art-Net while the grid mirrors it.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "effects/audio/BeatDetect.h"
#include "effects/audio/SoundToMatrixPane.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/PatchFixtures.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "support/AudioSignals.h"
#include "support/FakeArtNetOutput.h"
#include "support/FakeAudioInput.h"
#include "support/RoadRig.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace quill::test {
namespace {

constexpr int kWidth = 4;
constexpr int kPixels = 8;

// seconds of clicks at bpm whose tone sits in the first band a 4-wide matrix draws (slot
// 30 of the spectrum, about 323 Hz), a faint tone between them.
std::vector<AudioBlock> bandClicks(double bpm, double seconds)
{
    const double blockSeconds = double(AudioFormat::kBlockSamples) / AudioFormat::kSampleRate;
    const double beat = 60.0 / bpm;
    std::vector<AudioBlock> blocks;
    double next = 0.0;
    for (double t = 0.0; t < seconds; t += blockSeconds) {
        const bool click = t >= next;
        if (click)
            next += beat;
        blocks.push_back(cosineBlock(click ? 20000.0 : 20.0, 30));
    }
    return blocks;
}

class MatrixAudioRoadTest : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        openDesk();
        patchRgbMatrix(QStringLiteral("Wall"), kWidth, kPixels);
    }

    void TearDown() override
    {
        closePopups();
        DeskRoadFixture::TearDown();
    }

    frmVeskoMatrix &openEditor() { return openMatrixEditor(QStringLiteral("Wall")); }

    static QString sceneOfStep(int32_t step)
    {
        const frmPlayBackControl *p = frmPlayBackManager::instance().playbackWithNumber(1);
        return p && step >= 1 && step <= p->cuelist().stepCount() ? p->cuelist().command(step) : QString();
    }
};

TEST_F(MatrixAudioRoadTest, ColorFlashFromTheAudioPaneFlashesTheMatrixOnTheClicksOfBothOutputs)
{
    frmVeskoMatrix &w = openEditor();
    click(w.cmdAudio);
    SoundToMatrixPane *pane = SoundToMatrixPane::of(w);
    ASSERT_NE(pane, nullptr) << "the sound input filled the Audio pane";
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->lblSoundtoMatrix->text(), QStringLiteral("Sound To Matrix"));
    EXPECT_EQ(pane->cmdPickSoundToMatrix->text(), QStringLiteral("Pick Audio Mode"));
    EXPECT_EQ(pane->cmdPickSoundToMatrix->itemCount(), 8);
    expectReachable(&w, QStringLiteral("frmVeskoMatrix with its Audio pane"));

    // Before an effect is picked the preview writes nothing.
    auto &manager = frmPlayBackManager::instance();
    const int32_t stepsBefore = manager.getMaxSteps(1);
    click(pane->cmdPreviewSoundToMatrix);
    EXPECT_EQ(manager.getMaxSteps(1), stepsBefore);
    EXPECT_TRUE(pane->lblHint->text().contains(QStringLiteral("Pick Audio Mode")));

    RoadRig::chooseFromList(pane->cmdPickSoundToMatrix, QStringLiteral("Color Flash"));
    EXPECT_EQ(pane->cmdPickSoundToMatrix->text(), QStringLiteral("Color Flash"));
    EXPECT_EQ(manager.getMaxSteps(1), stepsBefore) << "a pick writes nothing";

    // A red front colour from the swatch's dialog: the step is written and played.
    fakeAudio().feed(bandClicks(128, 6));
    dialogs().color(255);
    click(pane->pctFrontColor);
    EXPECT_EQ(manager.getMaxSteps(1), 1) << "a playback without steps records one first";
    EXPECT_EQ(sceneOfStep(1), QStringLiteral(" 14,Wall,255,0"));
    EXPECT_TRUE(manager.getChaserFlag(1) || manager.returnCurrentStep(1) >= 0);
    RoadRig::runOutput(3);
    frmPlayBackControl *one = manager.playbackWithNumber(1);
    ASSERT_NE(one, nullptr);
    ASSERT_TRUE(one->returnAudioToMatrixStatus()) << "the step started the effect";
    BeatDetect &trigger = BeatDetect::instance();
    ASSERT_TRUE(trigger.listening()) << "and the sound input for it";

    // The clicks flash every pixel red alike, on both outputs; green and blue stay dark.
    int brightest = 0;
    bool mirrored = false;
    for (int poll = 0; poll < 200; ++poll) {
        clock().advanceMs(trigger.Timer1.interval());
        trigger.Timer1_Timer();
        if (poll % 3 != 0)
            continue;
        RoadRig::runOutput(1);
        const std::vector<int> usb = rig().usbLevels(3 * kPixels);

        for (int j = 0; j < kPixels; ++j) {
            ASSERT_EQ(usb[size_t(3 * j)], usb[0]) << "pixel " << j + 1 << ", poll " << poll;
            ASSERT_EQ(usb[size_t(3 * j + 1)], 0);
            ASSERT_EQ(usb[size_t(3 * j + 2)], 0);
        }
        const std::vector<int32_t> artNet
            = FakeArtNetOutput::levels(rig().artNet()->flushes.back(), 3 * kPixels);
        EXPECT_EQ(std::vector<int>(artNet.begin(), artNet.end()), usb);
        if (usb[0] > brightest) {
            brightest = usb[0];
            // The grid shows the live red of the first cell.
            const QImage grid = w.PicMatrix->grab().toImage();
            const QColor cell = grid.pixelColor(int(w.matrixCellWidth / 2), int(w.matrixCellHeight / 2));
            mirrored = mirrored || (cell.red() == usb[0] && cell.green() == 0 && cell.blue() == 0);
        }
    }
    EXPECT_GT(brightest, 0) << "the red of Color Flash";
    EXPECT_TRUE(mirrored) << "the grid mirrors the flashing matrix";
    saveWindowShot(&w, roadShotName(QStringLiteral("frmVeskoMatrix-Audio")));

    // Another effect picked switches the running one off: the matrix goes dark once.
    RoadRig::chooseFromList(pane->cmdPickSoundToMatrix, QStringLiteral("Level Meter"));
    EXPECT_FALSE(one->returnAudioToMatrixStatus());
    RoadRig::runOutput(2);
    EXPECT_EQ(rig().usbLevels(3 * kPixels), std::vector<int>(3 * kPixels, 0));
    // Its preview rewrites the step, which starts it again.
    click(pane->cmdPreviewSoundToMatrix);
    EXPECT_EQ(sceneOfStep(1), QStringLiteral(" 16,Wall,255,0"));
    RoadRig::runOutput(3);
    EXPECT_TRUE(one->returnAudioToMatrixStatus());
}

} // namespace
} // namespace quill::test
