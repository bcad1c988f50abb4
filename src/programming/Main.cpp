#include "programming/Main.h"

#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/WindowRegistry.h"
#include "engine/clsBrevaneDongle.h"
#include "engine/frmPlayBackManager.h"
#include "platform/DialogService.h"

namespace quill {

Main &Main::instance()
{
    return singletonWindow<Main>();
}

Main::Main()
{
    setObjectName(QStringLiteral("Main"));
}

Main::~Main() = default;

void Main::redimForMoreUniverses(int32_t &numberOfChannels)
{
    tables::redimForMoreUniverses(desk(), numberOfChannels);
    frmPlayBackManager::instance().reDimAllPlaybackControls();
}

void Main::clear(int32_t fromhowmany, int32_t tohowmany, bool reDimMe)
{
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    const bool running = manager.getChaserFlag(d.currentPlayback);
    if (running)
        showMessage(
            QStringLiteral("Please stop all Playbacks before clearing Configuration. Please Try Again"));
    tables::clearShowTables(d, fromhowmany, tohowmany, running);

    if (reDimMe) {
        // No tick may see the tables half resized.
        manager.HiResTimer1.stop();
        int32_t channels = DeskState::kUniverseSize;
        redimForMoreUniverses(channels);
        manager.HiResTimer1.start();
    }
    manager.refreshShortcuts(1, true);
}

void Main::setOriginalPostionForAllFixtures()
{
    tables::setOriginalPostionForAllFixtures(desk());
}

bool Main::FileExists(const QString &fileName)
{
    return tables::fileExists(fileName);
}

void Main::resetAreaLimitsForFixture(int32_t fixture)
{
    tables::resetAreaLimitsForFixture(desk(), fixture);
}

// BEGIN interface search members
// END interface search members

// BEGIN show management members
// END show management members

// BEGIN start-up members
// END start-up members

// BEGIN fixture layout members
// END fixture layout members

} // namespace quill
