#pragma once

namespace quill {

// What every start does before the first window shows: the desk's folders exist under the
// program folder (a first start on an empty folder makes them) and the channel tables hold
// one universe. False when a folder could not be made; the operator has been told.
bool prepareDesk();

} // namespace quill
