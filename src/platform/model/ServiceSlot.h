#pragma once

#include <memory>

namespace quill {

// Holds the one instance of a platform service. The program installs the real ones at
// start; tests install fakes; whoever asks before anything was installed gets the default
// the service names (for devices and the network: one that does nothing).
template<class Service> class ServiceSlot {
public:
    using Factory = std::unique_ptr<Service> (*)();
    explicit constexpr ServiceSlot(Factory makeDefault)
        : makeDefault_(makeDefault)
    {
    }

    Service &get()
    {
        if (!service_)
            service_ = makeDefault_();
        return *service_;
    }
    void install(std::unique_ptr<Service> service) { service_ = std::move(service); }
    // The service installed (nullptr when none was asked for yet); the next get() makes the
    // default.
    std::unique_ptr<Service> take() { return std::move(service_); }

private:
    Factory makeDefault_;
    std::unique_ptr<Service> service_;
};

} // namespace quill
