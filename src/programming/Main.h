#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

namespace quill {

class clsBrevaneDongle;

// The programming panel. It carries the show-wide operations of the desk core and of
// other subsystems; each is a thin call into the module of its own subsystem's folder,
// with what concerns windows added here. Members are grouped by subsystem.
class Main : public QWidget {
    Q_OBJECT
public:
    static Main &instance();
    Main();
    ~Main() override;

    // ---- desk core: tables ----
    // Grows or shrinks every table to numberOfChannels and unloads the playback windows so
    // they size their own state again.
    void redimForMoreUniverses(int32_t &numberOfChannels);
    // Empties the show over fixtures and channels fromhowmany..tohowmany; with reDimMe the
    // desk goes back to one universe.
    void clear(int32_t fromhowmany, int32_t tohowmany, bool reDimMe);
    void setOriginalPostionForAllFixtures();
    static bool FileExists(const QString &fileName);
    void resetAreaLimitsForFixture(int32_t fixture);

    // ---- DMX output: interfaces and Art-Net ----
    // True while at least one USB-DMX interface is open.
    bool DMXDongle = false;
    // The open interfaces, in the order the search opened them (position n is device n - 1).
    std::vector<std::unique_ptr<clsBrevaneDongle>> dmxDongleCollection;
    // Bytes of the level table copied per universe (512 levels of 4 bytes).
    int32_t copyLength = 2048;
    bool artNetEnabled = false;
    // The interface the output step is serving.
    clsBrevaneDongle *currentDmxClass = nullptr;
    // BEGIN interface search members
    // END interface search members

    // ---- show load, save and management; naming and confirmation dialogs ----
    // BEGIN show management members
    // END show management members

    // ---- start-up, shutdown, panel menus, settings, user modes ----
    // BEGIN start-up members
    // END start-up members

    // ---- fixture layout and patching ----
    // BEGIN fixture layout members
    // END fixture layout members
};

} // namespace quill
