// The programming panel's per-channel menu, "Set Viv-Evudi Values": it hangs in the fixture
// menu that the layout pops up on a fixture, lists that fixture's channels so that the
// operator can choose the current channel, and opens the channel properties window for it.
#include "programming/PanelMenus.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/miscGlobalFunctions.h"
#include "fixtures/model/ClsFixture.h"
#include "platform/model/DialogService.h"
#include "programming/PROPTYPE.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <utility>

namespace quill {
namespace {

// How many channels the picked fixture has (0 when none is picked).
int32_t pickedFixtureChannels(const DeskState &d)
{
    const int slot = d.currentFixtureProfileSlot;
    if (d.currentFixtureStartChannel < 1 || slot < 1 || slot > d.profileSlotCount()
        || !d.fixtureProfiles[static_cast<size_t>(slot)])
        return 0;
    return d.fixtureProfiles[static_cast<size_t>(slot)]->ChannelsUsed;
}

} // namespace

void Main::PanelMenus::buildChannelMenu()
{
    mnuChannel = editfixture->addMenu(QStringLiteral("Set Viv-Evudi Values"));
    mnuChannel->setObjectName(QStringLiteral("mnuChannel"));
    // Owned by the menus, not by the sub-menu, whose refill clears its entries.
    clkViewProps = new QAction(QStringLiteral("View Properties for Current Channel"), this);
    clkViewProps->setObjectName(QStringLiteral("clkViewProps"));
    connect(clkViewProps, &QAction::triggered, this, [this] { clkViewProps_Click(); });
    // The channels are those of the fixture picked when the menu opens.
    connect(mnuChannel, &QMenu::aboutToShow, this, [this] { fillChannelMenu(); });
    fillChannelMenu();
}

void Main::PanelMenus::fillChannelMenu()
{
    DeskState &d = desk();
    mnuChannel->removeAction(clkViewProps);
    mnuChannel->clear();
    for (QActionGroup *old : mnuChannel->findChildren<QActionGroup *>(Qt::FindDirectChildrenOnly))
        delete old;
    const int32_t channels = pickedFixtureChannels(d);
    if (d.currentChannel < 0 || d.currentChannel >= channels)
        d.currentChannel = 0;
    auto *choice = new QActionGroup(mnuChannel);
    for (int32_t k = 0; k < channels; ++k) {
        const int32_t channel = d.currentFixtureStartChannel + k;
        if (channel > d.channelCount)
            break;
        QAction *a = mnuChannel->addAction(miscGlobalFunctions::formatChannelAddress(channel)
            + QStringLiteral("  ") + std::as_const(d).channelAttribute[channel]);
        a->setObjectName(QStringLiteral("clkChannel%1").arg(k + 1));
        a->setCheckable(true);
        a->setChecked(k == d.currentChannel);
        choice->addAction(a);
        connect(a, &QAction::triggered, this, [k] { desk().currentChannel = k; });
    }
    if (channels > 0)
        mnuChannel->addSeparator();
    mnuChannel->addAction(clkViewProps);
}

void Main::PanelMenus::clkViewProps_Click()
{
    try {
        const DeskState &d = desk();
        const int32_t channel = d.currentFixtureStartChannel + d.currentChannel;
        if (d.currentFixtureStartChannel < 1 || channel < 1 || channel > d.channelCount)
            throw DeskError(
                QStringLiteral("No fixture is picked on the layout, so there is no current channel."));
        PROPTYPE &window = PROPTYPE::instance();
        // Loaded afresh for each opening, and modal: the operator closes it before going on.
        if (window.isVisible())
            window.close();
        window.setWindowModality(Qt::ApplicationModal);
        window.updatePropWindow(channel);
        window.setWindowTitle(QString::number(channel));
        window.show();
        window.raise();
        window.activateWindow();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error in view Properties: ") + describeError(e));
    }
}

} // namespace quill
