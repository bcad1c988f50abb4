// The movement shapes the generator writes into the current playback's steps: one table of
// points per selected fixture (effects/PrecalculatedShapes), written as pan and tilt levels
// where the priority check lets the playback take the channels.
#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "effects/PrecalculatedShapes.h"
#include "effects/ShapeGeneratorWin.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "platform/DialogService.h"
#include "programming/Main.h"

#include <QRandomGenerator>
#include <exception>

namespace quill {
namespace {

// Fixture numbers start at 1 and index Flable directly, so with an iconCount of 5 only 1 to 4 can
// be selected. A number outside that range gives false, which lets callers loop up to fixtureCount
// even when there are fewer icons.
bool fixtureSelected(int32_t k)
{
    const fixture &layout = fixture::instance();
    return k >= 1 && k < layout.iconCount() && layout.Flable[size_t(k)].isSelected();
}

// The channels of fixture k: its start channel and the channels its profile uses.
std::pair<int32_t, int32_t> fixtureChannels(const DeskState &d, int32_t k)
{
    const int slot = d.fixtureProfileSlot[k];
    // A slot of 0, one past the slot count or one with an empty entry all count as no profile.
    const bool hasProfile = slot >= 1 && slot <= d.profileSlotCount() && d.fixtureProfiles[size_t(slot)];
    const int32_t first = d.fixtureStartChannel[k];
    const int32_t used = hasProfile ? d.fixtureProfiles[size_t(slot)]->ChannelsUsed : 0;
    // A start channel of 10 with 4 channels used gives 10 to 13, cut off at the desk's last
    // channel. Without a profile the pair is 10 and 9, an empty range, so the callers' loops do
    // nothing.
    return {first, std::min(first + used - 1, d.channelCount)};
}

// Only the start of the name is compared, in lower case, so "pan fine" counts as movement as well.
bool isMovementChannel(const QString &attribute)
{
    return attribute.left(3) == QLatin1String("pan") || attribute.left(4) == QLatin1String("tilt");
}

} // namespace

// drawCircle replaces this centre for a fixture with pan and tilt channels, except while
// movingCenter is set on a playback whose chaser flag is set.
void ShapeGeneratorWin::setCenter(int32_t x, int32_t y)
{
    shapeCenterX = x;
    shapeCenterY = y;
}

// Works in two passes: the points of each selected fixture are calculated first, because their
// number decides how many steps the second pass writes. An exception ends the drawing with a
// message, and steps already written stay written.
void ShapeGeneratorWin::drawCircle(
    int32_t sizeX, int32_t sizeY, int32_t panMultiplier, int32_t tiltMultiplier, bool useSetCenter)
{
    try {
        DeskState &d = desk();
        auto &manager = frmPlayBackManager::instance();
        Main &panel = Main::instance();
        int32_t steps = manager.getMaxSteps(d.currentPlayback);
        if (steps == 0)
            steps = 20;
        // Element 0 stays unused so that the fixture number is the index; the entries of
        // unselected fixtures stay empty.
        std::vector<std::vector<shapes::ShapePoint>> points(size_t(d.fixtureCount) + 1);
        size_t lastCount = 0;
        for (int32_t k = 1; k <= d.fixtureCount; ++k) {
            if (!fixtureSelected(k))
                continue;
            // Put back for each fixture, or one without pan and tilt would inherit the centre of
            // the fixture before it.
            if (!useSetCenter)
                shapeCenterX = shapeCenterY = 127;
            const int32_t pan = d.fixturePanChannel[k];
            const int32_t tilt = d.fixtureTiltChannel[k];
            if (pan > 0 && tilt > 0) {
                // With the chaser flag clear, the shape is centred on where the fixture points
                // now, read from the output levels.
                if (!manager.getChaserFlag(d.currentPlayback)) {
                    shapeCenterX = d.dmxLevels[pan];
                    shapeCenterY = d.dmxLevels[tilt];
                } else if (!movingCenter) {
                    manager.returnXYCenter(d.currentPlayback, k, shapeCenterX, shapeCenterY);
                }
            }
            // Only a centre of 0 on both axes is replaced by the middle of the 0 to 255 range; 0
            // and 40 stays as it is.
            if (shapeCenterX == 0 && shapeCenterY == 0)
                shapeCenterX = shapeCenterY = 127;
            points[size_t(k)] = shapes::shapePoints(
                steps, sizeX, sizeY, panMultiplier, tiltMultiplier, sineMode, shapeCenterX, shapeCenterY);
            lastCount = points[size_t(k)].size();
        }
        // A shape of fewer points than steps shortens the playback to the points it has.
        int32_t written = steps;
        // Asked again instead of using steps: a playback that reports 0 was given 20 above, and it
        // must not be shortened on that account.
        const int32_t reported = manager.getMaxSteps(d.currentPlayback);
        if (lastCount > 0 && reported > int32_t(lastCount)) {
            written = int32_t(lastCount) - 1;
            manager.setMaxStepsValue(d.currentPlayback, written);
        }
        for (int32_t k = 1; k <= d.fixtureCount; ++k) {
            if (fixtureSelected(k)) {
                const auto [first, last] = fixtureChannels(d, k);
                for (int32_t s = 1; s <= written; ++s) {
                    int32_t pan = d.fixturePanChannel[k];
                    const int32_t tilt = d.fixtureTiltChannel[k];
                    const size_t p = size_t(s - 1);
                    // Steps count from 1 and points from 0, so step 1 takes point 0. The priority
                    // answer for pan decides for tilt too, so both are written or neither is.
                    if (pan > 0 && tilt > 0 && p < points[size_t(k)].size() && panel.checkPriorities(pan)) {
                        const auto n = static_cast<int16_t>(d.currentPlayback);
                        manager.recieveChaserValueData(pan, s, points[size_t(k)][p].pan, n);
                        manager.recieveChaserValueData(tilt, s, points[size_t(k)][p].tilt, n);
                        d.channelOwnerPlayback[pan] = static_cast<int16_t>(d.currentPlayback);
                        d.channelOwnerPlayback[tilt] = static_cast<int16_t>(d.currentPlayback);
                    }
                    // The fixture's other channels keep their look in the new steps.
                    for (int32_t ch = first; ch <= last; ++ch) {
                        if (ch < 1)
                            continue;
                        const int16_t v = manager.sendChaserValueFromPlayback(ch, s, d.currentPlayback);
                        // checkPriorities gets a copy, so the loop's channel number cannot be
                        // changed by the call.
                        int32_t checked = ch;
                        if (isMovementChannel(d.channelAttribute[ch]) || !panel.checkPriorities(checked))
                            continue;
                        // Only a step that holds 0 is filled: with the output at 200, a 0 becomes
                        // 200 while a recorded 90 stays 90. The channel must also belong to this
                        // playback, so levels that come from another one are not copied in.
                        if (v == 0 && d.channelOwnerPlayback[ch] == d.currentPlayback && d.dmxLevels[ch] > 0)
                            manager.recieveChaserValueData(
                                ch, s, d.dmxLevels[ch], static_cast<int16_t>(d.currentPlayback));
                    }
                }
            }
            fillInOtherActiveFixturesOnCurrentPlayback(k);
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in DrawCircle: ") + QString::fromLocal8Bit(e.what()));
    }
}

// Does for one unselected fixture what drawCircle does for the other channels of a selected one.
// It catches its own exceptions, so a failure here shows a message and drawCircle goes on with the
// next fixture.
void ShapeGeneratorWin::fillInOtherActiveFixturesOnCurrentPlayback(int32_t k)
{
    if (fixtureSelected(k))
        return;
    try {
        DeskState &d = desk();
        auto &manager = frmPlayBackManager::instance();
        Main &panel = Main::instance();
        const auto [first, last] = fixtureChannels(d, k);
        // Read anew, so a count that drawCircle has just shortened is the one that bounds this
        // loop.
        const int32_t steps = manager.getMaxSteps(d.currentPlayback);
        for (int32_t s = 1; s <= steps; ++s) {
            for (int32_t ch = std::max(first, 1); ch <= last; ++ch) {
                if (d.dmxLevels[ch] <= 0 || d.channelOwnerPlayback[ch] != d.currentPlayback)
                    continue;
                int32_t checked = ch;
                if (!panel.checkPriorities(checked))
                    continue;
                if (manager.sendChaserValueFromPlayback(ch, s, d.currentPlayback) == 0)
                    manager.recieveChaserValueData(
                        ch, s, d.dmxLevels[ch], static_cast<int16_t>(d.currentPlayback));
            }
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("error in fillInOtherActiveFixturesOnCurrentPlayback: ")
            + QString::fromLocal8Bit(e.what()));
    }
}

void ShapeGeneratorWin::createShape(int32_t panMultiplier, int32_t tiltMultiplier)
{
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    // The step count has to be set before drawCircle, which asks the playback for it and makes
    // that many points.
    manager.setMaxStepsValue(d.currentPlayback, shapeSteps);
    stepEnd = shapeSteps;
    updateMyStepRange();
    // A negative size draws nothing, but the step count and the From and To boxes have changed by
    // then; a size of 0 is still drawn.
    if (shapeSizeX < 0 || shapeSizeY < 0)
        return;
    // The size boxes give the whole width; the shape swings half of it about its centre.
    drawCircle(
        basic::cint(shapeSizeX / 2.0), basic::cint(shapeSizeY / 2.0), panMultiplier, tiltMultiplier, true);
    // Started last, once the steps hold the shape, and only when the chaser flag is clear.
    if (!manager.getChaserFlag(d.currentPlayback))
        manager.playLoadedSequence(static_cast<int16_t>(d.currentPlayback), true, true, false);
}

// Returns false for a name that is not a precalculated shape, with nothing changed. True means
// that the shape was found, not that it was drawn, since drawCircle reports its errors to the
// operator and returns nothing.
bool ShapeGeneratorWin::makePrecalculatedShape(const QString &paletteName)
{
    const shapes::PrecalculatedShape *shape = shapes::findPrecalculatedShape(paletteName);
    if (!shape)
        return false;
    // Set before createShape because drawCircle passes sineMode on to the points; a shape marked
    // Unchanged keeps the mode of the one before.
    if (shape->panCurve != shapes::PanCurve::Unchanged)
        sineMode = shape->panCurve == shapes::PanCurve::Sine;
    const int32_t steps = frmPlayBackManager::instance().getMaxSteps(desk().currentPlayback);
    QRandomGenerator *random = QRandomGenerator::global();
    const shapes::Multipliers m
        = shapes::multipliersFor(*shape, steps, random->generateDouble(), random->generateDouble());
    createShape(m.pan, m.tilt);
    return true;
}

} // namespace quill
