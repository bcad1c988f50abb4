#include "layout/FixtureRemoval.h"

#include "core/DeskError.h"
#include "core/DeskTables.h"
#include "layout/FixtureLayout.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "layout/model/FixtureTypeDetection.h"
#include "palettes/frmPalettes.h"
#include "platform/model/DialogService.h"
#include "programming/Main.h"
#include "show/ShowManagement.h"
#include "show/frmWorkingDialog.h"
#include "visualiser/ovixVisualizerForm.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace quill::layout {

namespace {

// Slot 25 is never dropped by the compaction, used or not; shows rely on the slot layout
// the desk has always produced.
constexpr int kNeverDroppedSlot = 25;

// The first loaded profile whose trimmed name is the channel's trimmed type, or none.
const ClsFixture *profileOfType(DeskState &d, const QString &type)
{
    const int last = std::min<int>(d.profileCount, d.profileSlotCount());
    for (int i = 1; i <= last; ++i) {
        const ClsFixture &p = d.profile(i);
        if (p.Name.trimmed() == type)
            return &p;
    }
    return nullptr;
}

void freeChannels(DeskState &d, int32_t start, int32_t count)
{
    const int32_t last = std::min<int32_t>(start + count - 1, d.channelCount);
    for (int32_t c = std::max<int32_t>(start, 1); c <= last; ++c) {
        d.setChannelAttribute(c, QStringLiteral("none"));
        d.channelColorText[c] = QStringLiteral("0");
        d.channelFixtureLabel[c].clear();
        d.channelFixtureType[c].clear();
        d.channelFade[c] = false;
        d.strobeIntensityFlag[c] = false;
        d.strobeRateFlag[c] = false;
        d.strobeLowValue[c] = 0;
        d.strobeHighValue[c] = 0;
        d.strobeRangeChannel[c] = false;
        // A free channel held by locate or the spotlight, or still owned by a playback,
        // would stay frozen or claimed for the next fixture patched onto it.
        d.loneChannel[c] = false;
        d.spotlightChannel[c] = false;
        d.channelOwnerPlayback[c] = 0;
    }
}

void clearFixtureEntries(DeskState &d, int32_t n)
{
    tables::clearFixtureRoleChannels(d, n);
    d.fixtureAlias[n].clear();
    d.fixtureView[n].clear();
    d.fixtureMatrixFlag[n].clear();
    d.fixtureLayer[n].clear();
    d.fixtureIconTop[n] = 0;
    d.fixtureIconLeft[n] = 0;
    d.fixtureSceneRotX[n] = 0;
    d.fixtureSceneRotY[n] = 0;
    d.fixtureSceneRotZ[n] = 0;
    d.fixtureSceneHeight[n] = 0;
    d.fixtureMatrixX[n] = 0;
    d.fixtureMatrixY[n] = 0;
}

void moveFixtureEntry(DeskState &d, int32_t to, int32_t from)
{
    d.fixtureAlias[to] = std::as_const(d).fixtureAlias[from];
    d.fixtureIconTop[to] = d.fixtureIconTop[from];
    d.fixtureIconLeft[to] = d.fixtureIconLeft[from];
    d.fixtureView[to] = std::as_const(d).fixtureView[from];
    d.fixtureSceneRotX[to] = d.fixtureSceneRotX[from];
    d.fixtureSceneRotY[to] = d.fixtureSceneRotY[from];
    d.fixtureSceneRotZ[to] = d.fixtureSceneRotZ[from];
    d.fixtureSceneHeight[to] = d.fixtureSceneHeight[from];
    d.fixtureMatrixFlag[to] = std::as_const(d).fixtureMatrixFlag[from];
    d.fixtureMatrixX[to] = d.fixtureMatrixX[from];
    d.fixtureMatrixY[to] = d.fixtureMatrixY[from];
    d.fixtureLayer[to] = std::as_const(d).fixtureLayer[from];
    d.fixtureStartChannel[to] = d.fixtureStartChannel[from];
}

QString questionName(const DeskState &d, int32_t f)
{
    const int32_t start = d.fixtureStartChannel[f];
    if (start >= 1 && start <= d.channelCount)
        return d.channelFixtureLabel[start].trimmed();
    return d.fixtureAlias[f].trimmed();
}

} // namespace

QString renumberMembers(const QString &members, int32_t r)
{
    QString out;
    const QStringList tokens = members.split(u',', Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        bool isNumber = false;
        const int member = token.trimmed().toInt(&isNumber);
        if (!isNumber) {
            out += token + u',';
            continue;
        }
        if (member == r)
            continue;
        out += QString::number(member > r ? member - 1 : member) + u',';
    }
    return out;
}

void dropUnusedProfiles(DeskState &d)
{
    QSet<QString> used;
    for (int32_t c = 1; c <= d.channelCount; ++c)
        if (std::as_const(d).channelAttribute[c] != u"none"
            && !std::as_const(d).channelFixtureType[c].isEmpty())
            used.insert(std::as_const(d).channelFixtureType[c].trimmed());
    if (used.isEmpty())
        return;
    auto &table = d.fixtureProfiles;
    auto droppable = [&](int i) {
        const FixtureProfilePtr &p = table[static_cast<size_t>(i)];
        return i != kNeverDroppedSlot && p && p->taken && !used.contains(p->Name.trimmed());
    };
    for (int i = 1; i <= d.profileSlotCount(); ++i) {
        // A profile that moves into slot i is examined too, so one pass drops them all.
        for (int left = d.profileSlotCount() - i + 1; left > 0 && droppable(i); --left) {
            table.removeSlot(static_cast<size_t>(i)); // the empty slot at the end reads as a blank profile
            d.profileCount = std::max(d.profileCount - 1, 0);
        }
    }
}

void removeAFixture(DeskState &d, fixture &window, int32_t r)
{
    if (r < 1 || r > d.fixtureCount)
        return;
    frmWorkingDialog::instance().showWorking(QStringLiteral("Removing: ") + std::as_const(d).fixtureAlias[r]);
    window.Simulation_timer.stop();

    const int32_t start = d.fixtureStartChannel[r];
    if (start >= 1 && start <= d.channelCount) {
        if (const ClsFixture *p = profileOfType(d, std::as_const(d).channelFixtureType[start].trimmed()))
            freeChannels(d, start, p->ChannelsUsed);
    }
    clearFixtureEntries(d, r);

    for (int g = 1; g <= d.groupMembers.upper(); ++g)
        if (!d.groupMembers[g].isEmpty())
            d.groupMembers[g] = renumberMembers(d.groupMembers[g], r);

    const int32_t last = d.fixtureCount;
    for (int32_t n = r; n < last; ++n)
        moveFixtureEntry(d, n, n + 1);
    // The vacated last number must not keep a copy of the fixture moved out of it.
    clearFixtureEntries(d, last);
    d.fixtureStartChannel[last] = 0;
    d.fixtureProfileSlot[last] = 0;

    // The highest icon goes; the remaining icons take the moved entries at the rebuild.
    if (window.iconCount() > last)
        window.Flable.resize(static_cast<size_t>(last));
    d.fixtureCount = static_cast<int16_t>(last - 1);
    frmWorkingDialog::instance().setCaption(QStringLiteral("Working.... Please Wait"));
}

void refreshAfterRemoveAFixture(DeskState &d, fixture &window)
{
    // Selection flags belong to icon numbers, and the numbers now name other fixtures: a
    // kept flag would leave a fixture selected that the operator never picked.
    for (FixtureIcon &icon : window.Flable) {
        icon.isSelected(false);
        icon.isMoving = false;
    }
    fixture_layout(d, window, 1, d.fixtureCount, false);
    FixtureList::instance().reloadWindow();
    window.setFixturePosition();
    // The presets follow the renumbered fixtures: regenerated over the existing files, so
    // the operator's own presets stay.
    frmPalettes::instance().myPaletteCls().regenerateDefaultPresets(false);
    // The box of the removal goes once the windows show the fixtures left.
    frmWorkingDialog::unloadIfShown();
    d.showChanged = true;
    dropUnusedProfiles(d);
    refreshLoadedFixtureTypes(d, iconNamesOf(window));
    // The fixture picked last may be gone or carry another number now: nothing is picked,
    // so no command acts on a fixture the operator did not choose.
    d.currentFixtureNumber = 0;
    d.currentFixtureStartChannel = 0;
    d.currentFixtureProfileSlot = 0;
    // The save clears the unsaved flag only when it wrote the file: a show without a name
    // yet keeps the removal unsaved, so the close still asks about it.
    showmanagement::saveConfiguration(false, false, false);
    window.Simulation_timer.start();
}

void removeFixturesAndRebuild(DeskState &d, fixture &window, std::vector<int32_t> numbers)
{
    // The scene names fixtures by number and the removal renumbers them: the visualiser
    // reads its placement back while the numbers still mean what they meant, and comes back
    // built from the rig that is left.
    const bool visualiserWasOpen = ovixVisualizerForm::isLoaded();
    ovixVisualizerForm::unloadIfLoaded();
    std::sort(numbers.begin(), numbers.end(), std::greater<>());
    // A located fixture gets its levels back while its number still names it.
    Main::instance().highLightFixture(0, true);
    try {
        for (int32_t f : numbers)
            removeAFixture(d, window, f);
    } catch (const DeskError &e) {
        frmWorkingDialog::unloadIfShown();
        showMessage(QStringLiteral("remove Fixture: ") + e.description());
    }
    refreshAfterRemoveAFixture(d, window);
    if (visualiserWasOpen)
        ovixVisualizerForm::openFresh();
}

bool removeSelectedFixtures(DeskState &d, fixture &window, const std::vector<int32_t> &fixtures)
{
    try {
        if (d.fixtureCount < 2) {
            showMessage(QStringLiteral("Cannot Remove Last Fixture, Use 'Create new Show/Configuration"));
            return false;
        }
        std::vector<int32_t> numbers;
        for (int32_t f : fixtures)
            if (f >= 1 && f <= d.fixtureCount
                && std::find(numbers.begin(), numbers.end(), f) == numbers.end())
                numbers.push_back(f);
        const QString name = numbers.empty() ? QString() : questionName(d, numbers.back());
        if (dialogs().messageBox(
                QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENTLY SELECTED FIXTURE(s): ") + name,
                MsgButtons::YesNo)
            != DialogAnswer::Yes)
            return false;
        removeFixturesAndRebuild(d, window, std::move(numbers));
        return true;
    } catch (const DeskError &e) {
        frmWorkingDialog::unloadIfShown();
        showMessage(QStringLiteral("remove Fixture: ") + e.description());
        return false;
    }
}

} // namespace quill::layout
