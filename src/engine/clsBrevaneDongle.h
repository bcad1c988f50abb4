#pragma once

#include <QString>
#include <cstdint>

namespace quill {

// One attached USB-DMX interface.
class clsBrevaneDongle {
public:
    clsBrevaneDongle();
    ~clsBrevaneDongle();

    QString mySerialNumber;
    // The 1-based DMX universe the interface outputs.
    int32_t myUniverseNumber = 1;
};

} // namespace quill
