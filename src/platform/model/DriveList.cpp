#include "platform/model/DriveList.h"

#include "platform/model/ServiceSlot.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace quill {
namespace {

class MountedDriveList final : public DriveList {
public:
    QList<DriveEntry> writableDrives() override
    {
        QList<DriveEntry> drives;
        for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
            if (!v.isValid() || !v.isReady()
                || !isOfferedDrive(
                    v.rootPath(), v.fileSystemType(), v.isReadOnly(), QFileInfo(v.rootPath()).isWritable()))
                continue;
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

bool isOfferedDrive(const QString &root, const QByteArray &fileSystemType, bool readOnly, bool writable)
{
    // The system's own file systems hold nothing an operator carries away. A RAM disk
    // (tmpfs, ramfs) is offered where an operator mounts one.
    static const QList<QByteArray> pseudo = {"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2",
        "overlay", "squashfs", "autofs", "mqueue", "debugfs", "tracefs", "securityfs", "pstore", "bpf",
        "configfs", "fusectl", "hugetlbfs", "binfmt_misc", "efivarfs", "nsfs", "rpc_pipefs", "nfsd"};
    // The system disk's root and the system's folders: a show backed up there is not on a
    // drive that moves to another computer. Removable media the desktop mounts under
    // /run/media are offered.
    static const QStringList systemFolders
        = {QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"), QStringLiteral("/run"),
            QStringLiteral("/boot"), QStringLiteral("/efi"), QStringLiteral("/snap"), QStringLiteral("/var"),
            QStringLiteral("/usr"), QStringLiteral("/etc"), QStringLiteral("/tmp"), QStringLiteral("/opt")};
    if (readOnly || !writable || pseudo.contains(fileSystemType))
        return false;
    const QString path = QDir::cleanPath(root);
    if (path == QLatin1String("/") || path.isEmpty())
        return false;
    if (path.startsWith(QStringLiteral("/run/media/")))
        return true;
    return std::none_of(systemFolders.begin(), systemFolders.end(),
        [&](const QString &f) { return path == f || path.startsWith(f + QLatin1Char('/')); });
}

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
