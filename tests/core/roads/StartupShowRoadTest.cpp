#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/ShowFile.h"
#include "desk/frmSequenceShortcuts.h"
#include "fixtures/PatchFixtures.h"
#include "layout/fixture.h"
#include "layout/model/FixtureTypeDetection.h"
#include "masters/frmTop.h"
#include "platform/model/ArtNetOutput.h"
#include "show/StartupRoad.h"
#include "show/UserModes.h"
#include "show/WindowRegistry.h"
#include "support/DeskFixture.h"
#include "support/FakeArtNetOutput.h"
#include "support/PatchHelpers.h"
#include "support/WindowChecks.h"

#include "DeskArrangement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <memory>

namespace quill::test {
namespace {

// The start-up road of a desk that starts in Playback Mode, on the road's screen.
class StartupShowRoadTest : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        userModes::resetState();
        installArtNetOutput(std::make_unique<FakeArtNetOutput>());
    }
    void TearDown() override
    {
        StartupRoad::releaseInstanceLock();
        userModes::resetState();
        installArtNetOutput(nullptr);
        DeskFixture::TearDown();
    }
    // Three pars saved by the desk's own writer as Configurations/<name>; the desk starts over.
    void saveParShow(const QString &name)
    {
        tables::redimForMoreUniverses(desk(), 512);
        patch::PatchHooks hooks;
        hooks.refreshFixtureTypes = [] {
            layout::refreshLoadedFixtureTypes(
                desk(), [](int32_t f) { return layout::aliasIconName(desk(), f); });
        };
        patchFixturesOf(dialogs(), QStringLiteral("Par"), {"dimmer", "red", "green", "blue"}, 1, 3, hooks);
        ASSERT_TRUE(showfile::saveShowFile(programPath(QStringLiteral("Configurations/") + name)));
        resetDesk();
        dialogs().clearRecord();
    }
};

// A show picked in the start-up's open dialog comes up in Playback Mode: the button desk
// stands whole on the screen, and no palette or layout of the loaded show covers it.
TEST_F(StartupShowRoadTest, AShowChosenAtTheStartLeavesTheButtonDeskWholeAndUncovered)
{
    saveParShow(QStringLiteral("Gala.QCF"));
    StartupRoad road;
    ASSERT_EQ(road.run(), StartupRoad::Outcome::Running);
    ASSERT_FALSE(frmTop::instance().inProgrammingMode());
    dialogs().file(programPath(QStringLiteral("Configurations/Gala.QCF")));
    ASSERT_EQ(road.runHardwareSteps(), StartupRoad::Outcome::Running);
    ASSERT_EQ(desk().showFileName, QStringLiteral("Gala.QCF"));
    QApplication::processEvents();

    EXPECT_FALSE(frmTop::instance().inProgrammingMode());
    const auto shown = [](QWidget &w) { return w.isVisible() && frameOf(&w)->isVisible(); };
    EXPECT_FALSE(shown(frmTop::controlPalette())) << "the control palette stands over the button desk";
    EXPECT_FALSE(shown(fixture::instance())) << "the fixture layout stands over the button desk";
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    ASSERT_TRUE(shown(buttonDesk));
    QWidget *frame = frameOf(&buttonDesk);
    const QRect onScreen(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(onScreen))
        << "the button desk at " << onScreen.x() << "," << onScreen.y() << " " << onScreen.width() << "x"
        << onScreen.height() << " on " << roadScreenName().toStdString();
    const WindowCheckReport report = checkControlsReachable(&buttonDesk);
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace quill::test
