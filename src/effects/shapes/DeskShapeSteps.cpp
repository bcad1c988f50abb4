/*
 * Connects the shape operations to the desk's live windows by forwarding the calls of the
 * ShapeDesk interface to their single instances. The adapter has no state of its own and looks its
 * targets up at the time of a call. Filling the other fixtures makes a round trip: the shape
 * generator's method calls back into the shape operations with this same adapter.
 */
#include "effects/shapes/DeskShapeSteps.h"

#include "core/ChannelClaims.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "engine/DeskPlaybackSteps.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "programming/Main.h"

namespace quill::shapesteps {
namespace {

class DeskNeighbours final : public ShapeDesk {
public:
    PlaybackSteps &playbackSteps() override { return deskPlaybackSteps(); }
    void fillInOtherActiveFixturesOnCurrentPlayback(int32_t k) override
    {
        ShapeGeneratorWin::instance().fillInOtherActiveFixturesOnCurrentPlayback(k);
    }
    void localCentre(int32_t k, int32_t &x, int32_t &y) const override
    {
        const ShapeGeneratorWin &shapes = ShapeGeneratorWin::instance();
        x = shapes.getLocalX(k);
        y = shapes.getLocalY(k);
    }
    void returnXYCenter(int32_t n, int32_t k, int32_t &x, int32_t &y) const override
    {
        manager().returnXYCenter(n, k, x, y);
    }
    void reDimForLongestSequence() override
    {
        Main &panel = Main::instance();
        // The longest sequence is found first, as its result is the size passed on.
        panel.reDimMyVariables(panel.checkForLargestChaser());
    }
    void SendMefadeTimeFromMain(int32_t n, bool allSteps) override
    {
        manager().SendMefadeTimeFromMain(n, allSteps ? -1 : 0);
    }

private:
    static frmPlayBackManager &manager() { return frmPlayBackManager::instance(); }
};

} // namespace

ShapeDesk &deskShapeSteps()
{
    // Built on the first call and shared by later ones, so the reference stays valid after the
    // return.
    static DeskNeighbours neighbours;
    return neighbours;
}

} // namespace quill::shapesteps
