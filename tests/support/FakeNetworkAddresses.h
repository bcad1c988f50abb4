#pragma once

#include "platform/model/NetworkAddresses.h"

#include <utility>
#include <vector>

namespace quill::test {

// This computer's addresses as a test says they are. Servers stay on the loopback all the
// same: a test never listens on a network.
class FakeNetworkAddresses final : public NetworkAddresses {
public:
    explicit FakeNetworkAddresses(std::vector<Address> addresses)
        : addresses_(std::move(addresses))
    {
    }
    std::vector<Address> ipv4Addresses() const override { return addresses_; }
    bool mayListenBeyondLoopback() const override { return false; }

private:
    std::vector<Address> addresses_;
};

} // namespace quill::test
