/*
 * Lists the mounted volumes the user can write to, read afresh at each call, behind one shared
 * slot whose default factory makes this system list.
 */
#include "platform/DriveList.h"

#include "platform/ServiceSlot.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace quill {
namespace {

class MountedDriveList final : public DriveList {
public:
    QList<DriveEntry> writableDrives() override
    {
        static const QList<QByteArray> pseudo = {"proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "cgroup",
            "cgroup2", "overlay", "squashfs", "autofs", "mqueue", "debugfs", "tracefs", "securityfs",
            "pstore", "bpf", "configfs", "fusectl", "hugetlbfs", "binfmt_misc", "efivarfs", "ramfs", "nsfs"};
        QList<DriveEntry> drives;
        for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
            if (!v.isValid() || !v.isReady() || v.isReadOnly() || pseudo.contains(v.fileSystemType()))
                continue;
            // A volume mounted read-write can still have a root folder closed to this user; only
            // the root is tested, so a writable subfolder alone does not count.
            if (!QFileInfo(v.rootPath()).isWritable())
                continue;
            // Qt gives the root path as display name when a volume has no name, so "/" becomes
            // "[/]" and not "/ [/]"; a volume STICK at /media/STICK becomes "STICK
            // [/media/STICK]".
            const QString name
                = v.displayName() == v.rootPath() ? QString() : v.displayName() + QLatin1Char(' ');
            drives.push_back({v.rootPath(), name + QLatin1Char('[') + v.rootPath() + QLatin1Char(']')});
        }
        return drives;
    }
};

ServiceSlot<DriveList> &slot()
{
    static ServiceSlot<DriveList> s(&makeMountedDriveList);
    return s;
}

} // namespace

DriveList &driveList()
{
    return slot().get();
}

void installDriveList(std::unique_ptr<DriveList> service)
{
    slot().install(std::move(service));
}

std::unique_ptr<DriveList> makeMountedDriveList()
{
    return std::make_unique<MountedDriveList>();
}

} // namespace quill
