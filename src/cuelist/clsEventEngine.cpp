#include "cuelist/clsEventEngine.h"

namespace quill {

void clsEventEngine::readAndExecuteEventString(const QString &, int32_t, const QString &) { } // STUB

} // namespace quill
