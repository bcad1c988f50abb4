#pragma once

#include <array>
#include <cstdint>

namespace quill {

// The USB ids of the FTDI chips the USB-DMX driver opens (platform/FtdiDmxPort.cpp): FTDI's
// own vendor id with the products libftdi knows as its chips. The udev rule the program
// ships (resources/udev/60-quillmora-ftdi.rules) gives the operator these devices and no
// others; a test keeps the two lists together.
struct UsbId {
    uint16_t vendor;
    uint16_t product;
    const char *chip;
};

inline constexpr std::array<UsbId, 5> kFtdiDmxInterfaceIds {{
    {0x0403, 0x6001, "FT232R, FT245R"},
    {0x0403, 0x6010, "FT2232"},
    {0x0403, 0x6011, "FT4232H"},
    {0x0403, 0x6014, "FT232H"},
    {0x0403, 0x6015, "FT-X series"},
}};

constexpr bool isFtdiDmxInterface(uint16_t vendor, uint16_t product)
{
    for (const UsbId &id : kFtdiDmxInterfaceIds)
        if (id.vendor == vendor && id.product == product)
            return true;
    return false;
}

} // namespace quill
