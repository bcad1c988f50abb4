#include "support/DeskFixture.h"

#include "show/WindowRegistry.h"

namespace quill::test {

void DeskFixture::startDeskOver()
{
    resetDesk();
}

} // namespace quill::test
