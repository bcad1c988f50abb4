#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace quill {

// This computer's own network addresses, and whether a server of the desk may listen beyond
// the loopback. Only the program installs the real one (the system's interfaces); until
// then, and in every test, the service lists no address and keeps every server on
// 127.0.0.1, so no test can listen on a network.
class NetworkAddresses {
public:
    struct Address {
        QString interfaceName; // "eth0", "wlan0"
        QString ipv4; // dotted
    };

    virtual ~NetworkAddresses() = default;

    // The IPv4 addresses of the interfaces that are up and running, the loopback left out,
    // in the system's order.
    virtual std::vector<Address> ipv4Addresses() const = 0;
    virtual bool mayListenBeyondLoopback() const = 0;
};

NetworkAddresses &networkAddresses();
void installNetworkAddresses(std::unique_ptr<NetworkAddresses> addresses);

// The one that lists nothing and keeps servers on the loopback.
std::unique_ptr<NetworkAddresses> makeLoopbackOnlyNetworkAddresses();

} // namespace quill
