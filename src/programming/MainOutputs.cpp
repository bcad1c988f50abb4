// The panel's side of the DMX outputs: its names for the desk's outputs, and what the
// main window and the output clock ask of it.
#include "programming/Main.h"

#include "core/DeskState.h"
#include "engine/model/DmxOutputs.h"

#include <QCheckBox>
#include <QPushButton>

namespace quill {

bool &Main::DMXDongle()
{
    return dmxOutputs().DMXDongle;
}

std::vector<std::unique_ptr<clsBrevaneDongle>> &Main::dmxDongleCollection()
{
    return dmxOutputs().dmxDongleCollection;
}

int32_t &Main::copyLength()
{
    return dmxOutputs().copyLength;
}

bool &Main::artNetEnabled()
{
    return dmxOutputs().artNetEnabled;
}

clsBrevaneDongle *&Main::currentDmxClass()
{
    return dmxOutputs().currentDmxClass;
}

void Main::showCurrentPlaybackState()
{
    // Only for the lock and blackout buttons; the name is not shown here.
    returnSequenceNameForCurrentChaser();
}

void Main::requestClose()
{
    closeProgram(true, QString());
}

void Main::searchInterfaces()
{
    clkBrevaneDmxDongle_Click();
}

void Main::followCurrentPlayback()
{
    // Inside the tick only the number is compared; the button's text is made in the event
    // loop.
    if (desk().currentPlayback != lastCurrentPlayback_)
        currentPlaybackDisplay_.markStale();
}

void Main::showCurrentPlaybackName()
{
    const int32_t current = desk().currentPlayback;
    if (current == lastCurrentPlayback_)
        return;
    lastCurrentPlayback_ = current;
    if (cmdAllPlaybacks)
        cmdAllPlaybacks->setText(returnSequenceNameForCurrentChaser());
}

} // namespace quill
