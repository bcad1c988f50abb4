#include "platform/NetlinkDeviceNotices.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quill {
namespace {

// The kernel's own multicast group of uevents (udev's processed ones are group 2).
constexpr unsigned kKernelEvents = 1;

class NetlinkDeviceNotices final : public DeviceNotices {
public:
    NetlinkDeviceNotices()
    {
        fd_ = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
        if (fd_ < 0)
            return;
        sockaddr_nl address {};
        address.nl_family = AF_NETLINK;
        address.nl_groups = kKernelEvents;
        if (::bind(fd_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { read(); });
    }
    ~NetlinkDeviceNotices() override
    {
        notifier_.reset();
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool tells() const override { return fd_ >= 0; }
    void setListener(std::function<void()> changed) override { changed_ = std::move(changed); }

private:
    void read()
    {
        bool changed = false;
        for (;;) {
            sockaddr_nl from {};
            iovec part {buffer_.data(), buffer_.size()};
            msghdr message {};
            message.msg_name = &from;
            message.msg_namelen = sizeof from;
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            const ssize_t n = ::recvmsg(fd_, &message, MSG_DONTWAIT);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                // Events were lost while the queue was full: any of them may have been a
                // device, so the watch looks.
                changed = changed || errno == ENOBUFS;
                break;
            }
            // Only the kernel speaks on this group; a cut-off event is read as far as it goes.
            if (from.nl_pid == 0 && n > 0)
                changed = changed || isDeviceChangeEvent({buffer_.data(), size_t(n)});
        }
        if (changed && changed_)
            changed_();
    }

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> changed_;
    std::array<char, 8192> buffer_ {};
};

} // namespace

std::unique_ptr<DeviceNotices> makeNetlinkDeviceNotices()
{
    return std::make_unique<NetlinkDeviceNotices>();
}

} // namespace quill
