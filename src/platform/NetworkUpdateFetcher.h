#pragma once

#include "platform/model/UpdateFetcher.h"

namespace quill {

// The update server over Qt Network, on a thread of its own: the replies are read there as
// they arrive (at most one read buffer held by Qt, one guard's limit by the sink), the sinks
// parse and write there, and the timers of each fetch's deadline and idle time run there.
// The GUI thread, which runs the output clock, only starts and cancels fetches and receives
// a progress report now and then and one result per fetch, so whatever a server sends (a
// flood, a trickle, nothing) no tick waits for it.
std::unique_ptr<UpdateFetcher> makeNetworkUpdateFetcher();

} // namespace quill
