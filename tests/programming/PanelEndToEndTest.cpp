// The desk used end to end from the programming panel: fixtures patched onto the layout,
// their levels set by hand under the priority check, two scenes recorded into playback 1,
// the sequence saved, the desk cleared, the sequence loaded again and played: the USB-DMX
// interface receives the recorded looks.
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/sequenceProperties.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/PatchFixtures.h"
#include "layout/fixture.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "programming/PanelRecorder.h"
#include "programming/PanelTransport.h"
#include "support/PatchHelpers.h"
#include "support/PlaybackFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace quill::test {
namespace {

class PanelEndToEndTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        QDir().mkpath(programFolder() + QStringLiteral("/Sequences/Gala"));
    }

    // Three RGB pars with a dimmer, channels 1-4, 5-8 and 9-12.
    void patchPars()
    {
        patchFixturesOf(dialogs(), QStringLiteral("Par"), {"dimmer", "red", "green", "blue"}, 1, 3,
            patch::deskPatchHooks());
    }

    // What a channel fader does: the level is written only when the priority check lets
    // the current playback take the channel, which then owns it.
    static void setByHand(int32_t channel, int32_t level)
    {
        int32_t c = channel;
        if (Main::instance().checkPriorities(c)) {
            desk().dmxLevels[c] = level;
            desk().channelOwnerPlayback[c] = desk().currentPlayback;
        }
    }
    static void setLook(const std::vector<int> &levels)
    {
        for (size_t i = 0; i < levels.size(); ++i)
            setByHand(static_cast<int32_t>(i) + 1, levels[i]);
    }
};

TEST_F(PanelEndToEndTest, TwoScenesRecordedOnThePanelAreSavedLoadedAgainAndPlayedToTheInterface)
{
    patchPars();
    DeskState &d = desk();
    ASSERT_EQ(d.fixtureCount, 3);
    fixture &layout = fixture::instance();
    ASSERT_EQ(layout.iconCount(), 4) << "each patched fixture has its icon on the layout";

    Main &panel = Main::instance();
    makePlayback(1, 0);
    d.currentPlayback = 1;
    // Short fades (two ticks at 50 ms): the recorded steps take the panel's times.
    panel.txtfadeTime[0]->setText(QStringLiteral("0.1"));
    panel.txtfadeTime[1]->setText(QStringLiteral("0.1"));

    // Scene 1: every par at full in red. Scene 2: the pars in blue at half.
    const std::vector<int> warm {255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0};
    const std::vector<int> cool {128, 0, 0, 255, 128, 0, 0, 255, 128, 0, 0, 255};
    setLook(warm);
    panel.cmdRecordAndAddScene->click();
    // A first take of scene 2, then recorded over with the look it keeps.
    setLook({10, 20, 30, 40});
    panel.cmdRecordAndAddScene->click();
    setLook(cool);
    panel.bt_store->click();
    frmPlayBackControl &recorded = *frmPlayBackManager::instance().playbackWithNumber(1);
    ASSERT_EQ(recorded.cuelist().stepCount(), 2);
    for (int c = 1; c <= 12; ++c) {
        EXPECT_EQ(recorded.cuelist().level(c, 1), warm[size_t(c - 1)]) << "scene 1, channel " << c;
        EXPECT_EQ(recorded.cuelist().level(c, 2), cool[size_t(c - 1)]) << "scene 2, channel " << c;
    }
    EXPECT_TRUE(d.sequenceCreated);

    // Saved through the panel's Save Sequence: the save dialog names the button, and the
    // sequence lands on the desk's first page.
    d.showFileName = QStringLiteral("Gala.QCF");
    d.currentShowName = QStringLiteral("Gala");
    QDir().mkpath(programFolder() + QStringLiteral("/Configurations"));
    const QString path = programFolder() + QStringLiteral("/Sequences/Gala/Page 1/Looks.QSQ");
    panel.recorder().SaveSeq_Click();
    ASSERT_TRUE(sequenceProperties::isLoaded());
    sequenceProperties &save = sequenceProperties::instance();
    save.txtButtonName->setText(QStringLiteral("Looks"));
    save.saveButton->click();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_FALSE(d.sequenceCreated) << "the save cleared the flag";

    // CLEAR ALL empties the playbacks and gives their channels back.
    panel.transport().cmdCreateNew_Click(2);
    EXPECT_EQ(frmPlayBackManager::instance().playbackWithNumber(1)->cuelist().stepCount(), 0);
    for (int c = 1; c <= 12; ++c)
        EXPECT_NE(d.channelOwnerPlayback[c], 1) << "channel " << c << " released";

    // Loaded again into playback 1, which starts it; then the panel plays it.
    int32_t doc = 1;
    ASSERT_EQ(frmPlayBackManager::instance().loadSequenceInDoc(doc, path, false, false, 100), 1);
    d.currentPlayback = 1;
    frmPlayBackControl &loaded = *frmPlayBackManager::instance().playbackWithNumber(1);
    EXPECT_EQ(loaded.cuelist().stepCount(), 2);

    // The first tick cuts to scene 1; the cuelist then crossfades to scene 2 and back.
    std::vector<std::vector<int>> frames;
    for (int t = 0; t < 12; ++t)
        frames.push_back(tickAndRead(12));
    EXPECT_EQ(frames.front(), warm) << "scene 1 reaches the interface";
    const auto reached = std::find(frames.begin(), frames.end(), cool);
    ASSERT_NE(reached, frames.end()) << "scene 2 reaches the interface";
    EXPECT_NE(std::find(reached, frames.end(), warm), frames.end()) << "and the cuelist wraps to scene 1";
    for (int c = 1; c <= 12; ++c)
        EXPECT_EQ(d.channelOwnerPlayback[c], 1) << "the loaded cuelist owns channel " << c;
}

} // namespace
} // namespace quill::test
