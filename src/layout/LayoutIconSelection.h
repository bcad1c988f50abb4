#pragma once

#include "core/DeskSelection.h"

namespace quill::layout {

// The desk's selection as the layout's icons hold it: a fixture is selected when its icon
// is. The desk binds it when it is put together; a fixture without an icon is not selected.
const DeskSelection &layoutIconSelection();

} // namespace quill::layout
