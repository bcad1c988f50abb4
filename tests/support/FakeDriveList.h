#pragma once

#include "platform/model/DriveList.h"

namespace quill::test {

// The drives a test offers the backup windows: folders of its own, none by default, so
// that no test writes to a real drive.
class FakeDriveList final : public DriveList {
public:
    QList<DriveEntry> drives;
    QList<DriveEntry> writableDrives() override { return drives; }
};

} // namespace quill::test
