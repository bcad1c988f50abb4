/*
 * Answers which addresses the computer has and whether servers may leave the loopback, through one
 * replaceable service. The default made on first use gives an empty list and false, so listening
 * more widely takes an explicit install.
 */
#include "platform/model/NetworkAddresses.h"

#include "platform/model/ServiceSlot.h"

namespace quill {
namespace {

class LoopbackOnly final : public NetworkAddresses {
public:
    std::vector<Address> ipv4Addresses() const override { return {}; }
    bool mayListenBeyondLoopback() const override { return false; }
};

ServiceSlot<NetworkAddresses> &addressSlot()
{
    static ServiceSlot<NetworkAddresses> s(&makeLoopbackOnlyNetworkAddresses);
    return s;
}

} // namespace

NetworkAddresses &networkAddresses()
{
    return addressSlot().get();
}

void installNetworkAddresses(std::unique_ptr<NetworkAddresses> addresses)
{
    addressSlot().install(std::move(addresses));
}

std::unique_ptr<NetworkAddresses> makeLoopbackOnlyNetworkAddresses()
{
    return std::make_unique<LoopbackOnly>();
}

} // namespace quill
