#pragma once

#include "platform/model/NetworkAddresses.h"

#include <memory>

namespace quill {

// The system's interfaces (QNetworkInterface); servers may listen on them. The program
// installs it at start.
std::unique_ptr<NetworkAddresses> makeSystemNetworkAddresses();

} // namespace quill
