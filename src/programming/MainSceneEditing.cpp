// BEGIN panel recording members
#include "programming/Main.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"

namespace quill {
namespace {

// The panel keeps no scene data: each command is one call on the current playback, by
// its number at the moment of the command. A failure the playback does not report itself
// is told here rather than let out of the menu's event.
template<class F> void onCurrentPlayback(F &&command)
{
    try {
        command(frmPlayBackManager::instance(), desk().currentPlayback);
    } catch (const std::exception &e) {
        frmPlayBackManager::instance().reportToOperator(describeError(e));
    }
}

} // namespace

// Every command here but Copy changes the cuelist, so a locked playback refuses it; Copy
// only reads the cuelist and may take a scene from a locked playback.

void Main::copyscene_Click()
{
    onCurrentPlayback([](frmPlayBackManager &m, int32_t n) { m.copyscene(n); });
}

void Main::pastescene_Click()
{
    if (!mayEditCurrentPlayback())
        return;
    onCurrentPlayback([](frmPlayBackManager &m, int32_t n) { m.pastescene(n); });
}

void Main::insertscene_Click()
{
    if (!mayEditCurrentPlayback())
        return;
    // An insert that fails leaves the cuelist as the playback left it, without a word.
    try {
        frmPlayBackManager::instance().insertscene(desk().currentPlayback, false);
    } catch (const std::exception &) {
    }
}

void Main::clkInsertBlackoutScene_Click()
{
    if (!mayEditCurrentPlayback())
        return;
    try {
        frmPlayBackManager::instance().insertscene(desk().currentPlayback, true);
    } catch (const std::exception &) {
    }
}

void Main::removescene_Click()
{
    if (!mayEditCurrentPlayback())
        return;
    onCurrentPlayback([](frmPlayBackManager &m, int32_t n) { m.deleteScene(n); });
}

} // namespace quill
// END panel recording members
