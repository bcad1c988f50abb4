// BEGIN panel transport members
// What of the transport stays on the panel: the pressed look every window's buttons share,
// the grand blackout's state, the desk step tables, and the transport commands other windows
// give, each handed to the transport.
#include "programming/Main.h"

#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/VbColour.h"
#include "programming/PanelTransport.h"

#include <QPushButton>
#include <algorithm>

namespace quill {
namespace {

constexpr int32_t kNormal = 0x404040;
constexpr int32_t kWhite = 0xFFFFFF;

// The theme colour of a skinnable button, the back colour of a plain one.
int32_t themeColourOf(const QPushButton *b)
{
    if (const auto *plus = qobject_cast<const ButtonPlus *>(b))
        return plus->hasThemeColor() ? plus->themeColor() : kNormal;
    return backColor(b);
}

void setThemeColourOf(QPushButton *b, int32_t colour)
{
    if (auto *plus = qobject_cast<ButtonPlus *>(b))
        plus->setThemeColor(colour);
    else
        setBackColor(b, colour);
}

} // namespace

// ---- pressed look ----

void Main::changeButtonColor(QPushButton *theButton)
{
    if (!theButton)
        return;
    pressedButtonColor = themeColourOf(theButton);
    setThemeColourOf(theButton, kWhite);
}

void Main::changeButtonColorBack(QPushButton *theButton)
{
    if (!theButton)
        return;
    setThemeColourOf(theButton, pressedButtonColor);
}

bool Main::returnGrandBlackoutState() const
{
    return desk().grandBlackout;
}

// ---- the transport's commands given by other windows ----

void Main::selectCurrentChaserActiveFixtures()
{
    transport_->selectCurrentChaserActiveFixtures();
}

void Main::setFadeTimeSlider(int32_t value)
{
    transport_->setFadeTimeSlider(value);
}

// ---- desk step tables ----

int32_t Main::checkForLargestChaser() const
{
    std::vector<int32_t> steps;
    playbackSet().forEach([&](const PlaybackSet::Entry &p) { steps.push_back(p.cuelist.stepCount()); });
    return DeskStepTables::largestChaser(steps);
}

void Main::reDimMyVariables(int32_t n)
{
    const std::vector<int32_t> numbers = PanelTransport::shownPlaybackNumbers();
    const int32_t highest = numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end());
    deskStepTables_->reDim(n, highest);
}

void Main::storeDeskStepTimes(int32_t playback, int32_t step, const DeskStepTables::StepTimes &times)
{
    deskStepTables_->storeStep(playback, step, times);
}

} // namespace quill
// END panel transport members
