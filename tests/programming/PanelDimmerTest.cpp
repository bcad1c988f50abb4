// The playback dimmer from the programming panel on a show of twelve dimmers and four RGB
// pars patched from the shipped profiles: a scene recorded on the panel and started, then
// the panel's dimmer slider moved by the operator scales the intensity channels at the
// interface (the dimmers and the pars' own dimmer channels), the playback window's own slider and the grand
// master meet it, and the slider keeps its place when the desk changes mode and when the playback is stopped.
#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/frmPageSubmasters.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/PatchFixtures.h"
#include "fixtures/model/FixtureProfileFile.h"
#include "masters/frmTop.h"
#include "platform/Slider.h"
#include "programming/Main.h"
#include "support/PatchHelpers.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace quill::test {
namespace {

constexpr int kDimmers = 12;
constexpr int kPars = 4;
constexpr int kParChannels = 5; // dimmer, red, green, blue, shutter
constexpr int kChannels = kDimmers + kPars * kParChannels;
constexpr int kFirstPar = kDimmers + 1;

QString shippedProfile(const QString &file)
{
    const QByteArray golden = qgetenv("QUILL_TEST_GOLDEN_DIR");
    const QString resources = golden.isEmpty()
        ? QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../resources")
        : QString::fromLocal8Bit(golden) + QStringLiteral("/../../resources");
    return QDir(resources).absoluteFilePath(QStringLiteral("Fixtures/Quillmora/") + file);
}

class PanelDimmerTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        patchShipped(QStringLiteral("Quillmora Dimmer.FIX"), 1, kDimmers);
        patchShipped(QStringLiteral("Quillmora RGB Par.FIX"), kFirstPar, kPars);
    }

    // Patches count fixtures of a shipped profile from channel start, with the profile's
    // name and channel names as its file holds them.
    void patchShipped(const QString &file, int start, int count)
    {
        ClsFixture profile;
        ProfileEditorFields fields;
        decodeProfileFile(readFile(shippedProfile(file)), ProfileReader::LoadFixtureSub, profile, fields);
        QStringList attributes;
        for (int c = 1; c <= fields.channelCountText.toInt(); ++c)
            attributes << fields.grid[size_t(c - 1)].attribute;
        ASSERT_FALSE(attributes.isEmpty()) << file.toStdString();
        const patch::PatchResult r = patchFixturesOf(
            dialogs(), fields.nameText.trimmed(), attributes, start, count, patch::deskPatchHooks());
        ASSERT_EQ(r.end, patch::PatchEnd::Patched) << file.toStdString();
    }

    // The recorded look: each dimmer at 200; each par's dimmer full, red 200, green 100,
    // blue 50 and its shutter open.
    static std::vector<int> look()
    {
        std::vector<int> levels(size_t(kDimmers), 200);
        for (int p = 0; p < kPars; ++p)
            levels.insert(levels.end(), {255, 200, 100, 50, 255});
        return levels;
    }

    // The look through a dimmer of `percent` with the grand master at `grandMaster`: the
    // intensity channels times the factor, rounded half to even. A par has a dimmer of its
    // own, so its dimmer channel is its intensity: its colours and shutter go out as stored.
    static std::vector<int> lookAt(int percent, int grandMaster = 100)
    {
        std::vector<int> levels = look();
        // The desk works the product in Single: 255 at 90 % is 229.5, which goes to 230.
        const auto factor = static_cast<float>(grandMaster / 100.0 * percent / 100.0);
        for (size_t i = 0; i < levels.size(); ++i) {
            const bool intensity = i < size_t(kDimmers) || (i - size_t(kDimmers)) % kParChannels == 0;
            if (intensity)
                levels[i] = int(basic::roundHalfEven(double(float(levels[i]) * factor)));
        }
        return levels;
    }

    // Records the look into playback 1 from the panel and starts it with GO.
    frmPlayBackControl &recordAndGo()
    {
        Main &panel = Main::instance();
        makePlayback(1, 0);
        desk().currentPlayback = 1;
        const std::vector<int> levels = look();
        for (size_t i = 0; i < levels.size(); ++i) {
            int32_t c = int32_t(i) + 1;
            if (panel.checkPriorities(c)) {
                desk().dmxLevels[c] = levels[i];
                desk().channelOwnerPlayback[c] = 1;
            }
        }
        panel.cmdRecordAndAddScene->click();
        frmPlayBackControl &p = *frmPlayBackManager::instance().playbackWithNumber(1);
        p.transport->cmdGo->click();
        return p;
    }

    // A few ticks for the playback's steady output, then the interface's frame.
    std::vector<int> steadyOutput()
    {
        std::vector<int> frame;
        for (int t = 0; t < 3; ++t)
            frame = tickAndRead(kChannels);
        return frame;
    }

    static Slider &panelDimmer() { return *Main::instance().sldrDimmer; }
};

TEST_F(PanelDimmerTest, ThePanelsDimmerScalesTheIntensityAtTheInterface)
{
    DeskState &d = desk();
    ASSERT_EQ(d.fixtureCount, kDimmers + kPars);
    frmPlayBackControl &p = recordAndGo();
    ASSERT_EQ(p.cuelist().stepCount(), 1);
    ASSERT_EQ(steadyOutput(), look()) << "the scene reaches the interface at full";

    // A drag to 25 %: the dimmer channels follow at once, before any tick.
    panelDimmer().scrollTo(25);
    EXPECT_EQ(p.getDimmerValue(), 25);
    EXPECT_EQ(p.transport->sliderDimmer->Value(), 25) << "the playback's own slider shows the panel's dimmer";
    for (int f = 1; f <= kDimmers; ++f)
        EXPECT_EQ(d.dmxLevels[f], 50) << "dimmer " << f << " rescaled at once";
    for (int f = 0; f < kPars; ++f)
        EXPECT_EQ(d.dmxLevels[kFirstPar + f * kParChannels], 64) << "par " << f + 1 << "'s dimmer, 63.75";
    EXPECT_EQ(steadyOutput(), lookAt(25));
    EXPECT_EQ(Main::instance().lblPlaybackDimmer->text(), QStringLiteral("Playback Dimmer: 25%"));

    // The keys move the slider without a drag: End to full, Home to black. End is the desk's
    // BPM tap as well.
    QTest::keyClick(&panelDimmer(), Qt::Key_End);
    EXPECT_EQ(p.getDimmerValue(), 100);
    EXPECT_EQ(steadyOutput(), look());
    QTest::keyClick(&panelDimmer(), Qt::Key_Home);
    EXPECT_EQ(p.getDimmerValue(), 0);
    EXPECT_EQ(steadyOutput(), lookAt(0));

    // A click on the slider's groove, at its position on the panel.
    Main::instance().resize(1280, 160);
    Main::instance().show();
    QTest::keyClick(&panelDimmer(), Qt::Key_End);
    const QRect groove = panelDimmer().rect();
    QTest::mouseClick(&panelDimmer(), Qt::LeftButton, {}, QPoint(groove.left() + 2, groove.center().y()));
    const int clicked = panelDimmer().value();
    ASSERT_LT(clicked, 100) << "the click moved the slider";
    EXPECT_EQ(p.getDimmerValue(), clicked);
    EXPECT_EQ(steadyOutput(), lookAt(clicked));
    saveWindowShot(&Main::instance(), QStringLiteral("panel-playback-dimmer"));
}

TEST_F(PanelDimmerTest, ThePlaybacksOwnSliderAndTheGrandMasterMeetThePanelsDimmer)
{
    frmPlayBackControl &p = recordAndGo();
    steadyOutput();

    p.transport->sliderDimmer->scrollTo(50);
    EXPECT_EQ(panelDimmer().value(), 50) << "the panel mirrors the current playback's dimmer";
    EXPECT_EQ(steadyOutput(), lookAt(50));

    frmPageSubmasters::instance().setGrandMaster(50);
    EXPECT_EQ(desk().dmxLevels[1], 50) << "the grand master rescales the dimmers at once";
    EXPECT_EQ(steadyOutput(), lookAt(50, 50));
    EXPECT_EQ(panelDimmer().value(), 50) << "the grand master is no playback dimmer";

    frmPageSubmasters::instance().setGrandMaster(100);
    panelDimmer().scrollTo(80);
    EXPECT_EQ(p.transport->sliderDimmer->Value(), 80);
    EXPECT_EQ(steadyOutput(), lookAt(80));
}

TEST_F(PanelDimmerTest, TheSliderKeepsItsPlaceThroughAModeChangeAndAStop)
{
    frmPlayBackControl &p = recordAndGo();
    steadyOutput();
    panelDimmer().scrollTo(40);
    ASSERT_EQ(steadyOutput(), lookAt(40));

    frmTop &top = frmTop::instance();
    top.cmdPlaybackMode_Click();
    EXPECT_EQ(panelDimmer().value(), 40) << "Playback Mode";
    EXPECT_EQ(steadyOutput(), lookAt(40));
    top.cmdProgramingMode_Click();
    EXPECT_EQ(panelDimmer().value(), 40) << "Programming Mode";
    EXPECT_EQ(p.getDimmerValue(), 40);
    EXPECT_EQ(steadyOutput(), lookAt(40));

    // A current playback number with no playback behind it has no dimmer to show.
    desk().currentPlayback = 7;
    top.cmdProgramingMode_Click();
    EXPECT_EQ(panelDimmer().value(), 40) << "no playback 7: the slider stays, it does not fall to 0";
    desk().currentPlayback = 1;

    // STOP on the panel: the playback's output goes to rest, its dimmer stays.
    QTest::mouseClick(Main::instance().BT_OFf, Qt::LeftButton);
    EXPECT_FALSE(p.getTimerStatus());
    EXPECT_EQ(panelDimmer().value(), 40) << "after STOP";
    EXPECT_EQ(p.getDimmerValue(), 40);
    EXPECT_EQ(steadyOutput(), std::vector<int>(size_t(kChannels), 0)) << "stopped: the channels rest";

    p.transport->cmdGo->click();
    EXPECT_EQ(steadyOutput(), lookAt(40)) << "GO again plays at the dimmer the operator left";
}

} // namespace
} // namespace quill::test
