#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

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

// The caption that names what the desk outputs: the search's when a USB interface is
// active; with Art-Net alone "...Art-Net Output ", so that a desk sending Art-Net never
// says it outputs nothing.
QString outputCaption(
    bool usbActive, bool artNetOn, int major, int minor, int revision, const QString &showFileName);

// Writes the output caption on the panel the last search wrote to and on the status line.
// Art-Net switching on or off calls it, as the end of every search does.
// The caption of the outputs as they are now, with the show's name.
QString currentOutputCaption();
void showOutputCaption();
// The same on the panel alone, for a show loaded or saved under another name (the status
// line then says the show's own line).
void showOutputCaptionOnPanel();

// The universe an interface outputs on a desk of channelCount channels: its own, lowered
// to the desk's last universe, and never below 1.
int32_t universeOnDesk(int32_t universe, int32_t channelCount);

// The whole search over dmxOutputs() at once (InterfaceSearch, every step): a collection of
// every interface that opens (position n is device n - 1), serial and universe read, the
// captions on panel (the programming panel; none: the status text only). The output clock
// runs on; between two of its ticks the collection is whole. An error is passed on to the
// caller, with what was found so far kept.
void run(QWidget *panel);

// Counts the searches: a new number means every interface object of the last collection
// is gone, even where a new one took its address.
uint64_t collectionGeneration();

// The search as the desk runs it outside start-up (after the output tick, after a device
// change): an error is reported with the hardware message, and the output goes on with
// the interfaces that work.
void runReportingErrors();
// Ends a search that failed and says so: the hardware message and the error's description.
void reportHardwareError(const QString &description);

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

// One search of the USB-DMX interfaces, device index by device index, over the collection
// the output step walks. The output clock is never stopped for it, and between two steps
// (and inside a dialog a step shows) the tick finds the collection whole: the interface
// of the index being searched leaves its place only within that step, those not reached
// yet keep their output with the port they have, and places past the last device found
// go when the search is over. Each step costs one device's open, serial query and user-area
// read, each bounded in time by the interface driver; a device that keeps talking or
// answers too slowly is closed, its place left empty, and the operator told after the
// search. The desk has one; a search begun while another is under way (between its steps,
// or from a dialog inside one) takes it over.
class InterfaceSearch {
public:
    static InterfaceSearch &instance();

    // Starts a search from device index 0 (the timing window's own port is let go first).
    void begin();
    // Searches the next device index; false once the search is over: no device at that
    // index, or one that would not open (the devices after it stay unsearched).
    bool step();
    // Drops the places past the last device found, sets the copy length, writes the
    // captions (on panel too, when given), makes sure the output clock runs and reports the
    // devices that did not answer.
    void finish(QWidget *panel);
    // Ends the search where it is, without its captions.
    void abandon();
    // Between begin() and the end of the search.
    bool active() const { return active_; }
    // The device index the next step searches.
    int32_t nextIndex() const { return index_; }

private:
    // Closes the interface at position (0-based) and leaves its place empty.
    void retire(size_t position);
    // The same from position to the end; true when one was there.
    bool retireFrom(size_t position);

    bool active_ = false;
    // Counts the searches begun, so that a step can tell it was taken over meanwhile.
    uint64_t searchNumber_ = 0;
    int32_t index_ = 0;
    int32_t channelCount_ = 0;
    // 1-based positions of devices that did not answer in time.
    std::vector<int32_t> unanswered_;
};

// Asks for one interface search once the current output tick is over. Called by an
// interface from inside the tick: the search replaces the collection the tick is walking
// and must not run there. Further requests before the search ran are ignored.
void requestInterfaceSearchAfterTick();
// Whether a requested search has not run yet.
bool interfaceSearchPending();

} // namespace quill
