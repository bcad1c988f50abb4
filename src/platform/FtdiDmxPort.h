#pragma once

#include "platform/model/DmxPort.h"

#include <memory>

namespace quill {

// The real interfaces, through libftdi1. Only the program installs it.
std::unique_ptr<DmxPort> makeFtdiDmxPort();

} // namespace quill
