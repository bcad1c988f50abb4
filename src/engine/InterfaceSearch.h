#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QMenu;
class QWidget;

namespace quill {

// The search for the attached USB-DMX interfaces and what hangs off it: the output
// menus of the programming panel and the deferred search an interface asks for from
// inside the output tick.
namespace interfaceSearch {

// The caption the search ends with: "...USB TO DMX Activated " or "...No DMX Output ",
// then major.minor with the revision run on after the minor version, " || Show Name: " and
// the show file's base name.
QString finalCaption(bool activated, int major, int minor, int revision, const QString &showFileName);

// The universe an interface outputs on a desk of channelCount channels: its own, lowered
// to the desk's last universe, and never below 1.
int32_t universeOnDesk(int32_t universe, int32_t channelCount);

// The whole search over dmxOutputs(): output timer off, a new collection of every
// interface that opens (position n is device n - 1), serial and universe read, the
// captions on panel (the programming panel; none: the status text only), output timer
// on. An error is passed on to the caller, with the output timer left off.
void run(QWidget *panel);

// Counts the searches: a new number means every interface object of the last collection
// is gone, even where a new one took its address.
uint64_t collectionGeneration();

// The search as the desk runs it outside start-up (after the output tick, after a device
// change): an error is reported with the hardware message and the output timer is
// started again, so the playbacks keep running without USB output.
void runReportingErrors();

// ---- the "Dmx View" submenu of the programming panel's "Advanced" menu ----
struct DmxViewMenuHandlers {
    std::function<void()> clkPatchList; // "Patch List"
    std::function<void()> dmxChannelConfigurationClick; // "DMX Channel Configuration"
};
// Adds the submenu "Dmx View" with its two items to advanced and returns it.
QMenu *addDmxViewMenu(QMenu &advanced, const DmxViewMenuHandlers &handlers);

// "Patch List": shows the patch list window and keeps it on top of the others.
void showPatchList(QWidget &frmPatchDetails);

// "DMX Channel Configuration": the patch dialog opens modeless in its channel
// configuration state, which only its opening reads.
template<class Dialog> void showDmxChannelConfiguration(Dialog &newWhat)
{
    newWhat.myState = 1;
    newWhat.show();
    newWhat.myState = 0;
}

} // namespace interfaceSearch

// Asks for one interface search once the current output tick is over. Called by an
// interface from inside the tick: the search replaces the collection the tick is walking
// and must not run there. Further requests before the search ran are ignored.
void requestInterfaceSearchAfterTick();
// Whether a requested search has not run yet.
bool interfaceSearchPending();

} // namespace quill
