#pragma once

#include <QList>
#include <QString>
#include <memory>

namespace quill {

// The drives a show can be backed up to and restored from: every mounted volume the desk's
// user can write that an operator would carry a show on (a USB stick, a card, a second
// disk, a RAM disk mounted for the purpose), not the system disk's root or its folders. The program and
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
// Whether a mounted volume is offered: writable, not one of the system's own file systems
// (proc, sysfs, ...), not "/" nor mounted in a system folder (/dev, /run, /boot, /tmp, ...),
// removable media under /run/media excepted.
bool isOfferedDrive(const QString &root, const QByteArray &fileSystemType, bool readOnly, bool writable);
// The system's mounted volumes (QStorageInfo) that isOfferedDrive offers.
std::unique_ptr<DriveList> makeMountedDriveList();

} // namespace quill
