#pragma once

#include <QList>
#include <QString>
#include <memory>

namespace quill {

// The drives a show can be backed up to and restored from: every mounted volume the desk's
// user can write (a USB stick, a card, a second disk, the system disk). The program and
// every caller that has nothing installed see the system's mounted volumes; tests install
// a list of temporary folders, so no test ever writes to a real drive.
struct DriveEntry {
    QString root; // the volume's mount point, "/" separated
    QString caption; // as the drive button shows it: the volume's name and its mount point
};

class DriveList {
public:
    virtual ~DriveList() = default;
    virtual QList<DriveEntry> writableDrives() = 0;
};

DriveList &driveList();
void installDriveList(std::unique_ptr<DriveList> service);
// The system's mounted volumes (QStorageInfo), without the system's own pseudo file
// systems, read-only ones and those the user cannot write.
std::unique_ptr<DriveList> makeMountedDriveList();

} // namespace quill
