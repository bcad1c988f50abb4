#pragma once

#include <cstdint>

// A message pump for loops that build many controls, so the window stays responsive.
namespace quill::newDoEvents {

// Whether events may be waiting. Qt cannot tell whether posted events wait without
// processing them, so this is 1 whenever an application object exists, else 0.
int32_t postedMessagesWaiting();

// Processes the waiting events, unless an outer call is already doing so: a handler that
// runs inside the pump and calls this returns at once instead of pumping again.
void doEventsIfPending();

// Whether a call of doEventsIfPending is processing events right now.
bool isPumping();

} // namespace quill::newDoEvents
