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

void Main::copyscene_Click()
{
    onCurrentPlayback([](frmPlayBackManager &m, int32_t n) { m.copyscene(n); });
}

void Main::pastescene_Click()
{
    onCurrentPlayback([](frmPlayBackManager &m, int32_t n) { m.pastescene(n); });
}

void Main::insertscene_Click()
{
    // An insert that fails leaves the cuelist as the playback left it, without a word.
    try {
        frmPlayBackManager::instance().insertscene(desk().currentPlayback, false);
    } catch (const std::exception &) {
    }
}

void Main::clkInsertBlackoutScene_Click()
{
    try {
        frmPlayBackManager::instance().insertscene(desk().currentPlayback, true);
    } catch (const std::exception &) {
    }
}

void Main::removescene_Click()
{
    onCurrentPlayback([](frmPlayBackManager &m, int32_t n) { m.deleteScene(n); });
}

} // namespace quill
// END panel recording members
