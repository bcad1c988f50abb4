#include "engine/frmPlayBackManager.h"

namespace quill {

void frmPlayBackManager::adjustGranmaster() { } // STUB

} // namespace quill
