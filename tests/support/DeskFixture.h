#pragma once

#include "support/CoreDeskFixture.h"

namespace quill::test {

// The fixture of the window tests: everything CoreDeskFixture gives, and a reset of the
// desk that drops every window as well, before the tables start over.
class DeskFixture : public CoreDeskFixture {
protected:
    void startDeskOver() override;
};

} // namespace quill::test
