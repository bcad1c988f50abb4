/*
 * Lists the computer's IPv4 addresses from Qt's network interfaces, each paired with its
 * interface's readable name. The interfaces are asked anew at each call, so a cable plugged in
 * later shows up in the next list.
 */
#include "platform/SystemNetworkAddresses.h"

#include <QNetworkInterface>

namespace quill {
namespace {

class SystemNetworkAddresses final : public NetworkAddresses {
public:
    std::vector<Address> ipv4Addresses() const override
    {
        std::vector<Address> out;
        const auto usable = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
        for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
            // Both flags must be set: an interface that is up but not running fails the
            // comparison, though its masked flags are not zero.
            if ((i.flags() & usable) != usable || (i.flags() & QNetworkInterface::IsLoopBack))
                continue;
            for (const QNetworkAddressEntry &entry : i.addressEntries()) {
                const QHostAddress a = entry.ip();
                if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
                    out.push_back({i.humanReadableName(), a.toString()});
            }
        }
        return out;
    }
    bool mayListenBeyondLoopback() const override { return true; }
};

} // namespace

std::unique_ptr<NetworkAddresses> makeSystemNetworkAddresses()
{
    return std::make_unique<SystemNetworkAddresses>();
}

} // namespace quill
