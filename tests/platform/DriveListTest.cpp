/*
 * Runs a table of mount points, file system types and mount flags through isOfferedDrive and
 * compares each verdict with the expected one. Place and type both count: tmpfs is offered at
 * /mnt/ramdisk but refused at /tmp, while proc is refused even under /mnt.
 */
#include "platform/model/DriveList.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// Which mounted volumes the backup window offers as drives.
TEST(DriveList, OffersTheDrivesAnOperatorCarriesAShowOnAndNotTheSystemsOwn)
{
    const struct {
        const char *root;
        const char *type;
        bool readOnly;
        // Separate from readOnly: the LOCKED row differs from STICK in this flag and its path, and
        // a mount that is not read-only is still refused.
        bool writable;
        bool offered;
    } cases[] = {
        {"/media/op/STICK", "vfat", false, true, true},
        {"/run/media/op/CARD", "exfat", false, true, true},
        {"/mnt/ramdisk", "tmpfs", false, true, true},
        {"/mnt/second", "ext4", false, true, true},
        {"/home", "ext4", false, true, true},
        {"/", "ext4", false, true, false},
        {"/boot/efi", "vfat", false, true, false},
        {"/dev/shm", "tmpfs", false, true, false},
        {"/run", "tmpfs", false, true, false},
        {"/run/user/1000", "tmpfs", false, true, false},
        {"/tmp", "tmpfs", false, true, false},
        {"/sys/fs/cgroup", "cgroup2", false, true, false},
        {"/mnt/proc", "proc", false, true, false},
        {"/media/op/CDROM", "iso9660", true, false, false},
        {"/media/op/LOCKED", "vfat", false, false, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isOfferedDrive(QString::fromUtf8(c.root), c.type, c.readOnly, c.writable), c.offered)
            << c.root;
}

} // namespace
} // namespace quill
