#pragma once

#include <QWidget>
#include <cstdint>

namespace quill {

// The programming panel. It carries the show-wide operations of the desk core; each is a
// thin call into the module of its own subsystem, with what concerns windows added here.
class Main : public QWidget {
    Q_OBJECT
public:
    static Main &instance();
    Main();

    // Grows or shrinks every table to numberOfChannels and unloads the playback windows so
    // they size their own state again.
    void redimForMoreUniverses(int32_t &numberOfChannels);
    // Empties the show over fixtures and channels fromhowmany..tohowmany; with reDimMe the
    // desk goes back to one universe.
    void clear(int32_t fromhowmany, int32_t tohowmany, bool reDimMe);
    void setOriginalPostionForAllFixtures();
    static bool FileExists(const QString &fileName);
    void resetAreaLimitsForFixture(int32_t fixture);
};

} // namespace quill
