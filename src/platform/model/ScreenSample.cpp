/*
 * Reads one screen pixel's colour through a replaceable service. The default answers -1, which
 * lies outside the packed colours 0 to 16777215, so a caller can tell "not readable" from black,
 * which is 0.
 */
#include "platform/model/ScreenSample.h"

#include "platform/model/ServiceSlot.h"

namespace quill {
namespace {

class NullScreenSample final : public ScreenSample {
public:
    int32_t colourAt(const QPoint &) override { return -1; }
};

ServiceSlot<ScreenSample> &slot()
{
    static ServiceSlot<ScreenSample> s(&makeNullScreenSample);
    return s;
}

} // namespace

std::unique_ptr<ScreenSample> makeNullScreenSample()
{
    return std::make_unique<NullScreenSample>();
}

ScreenSample &screenSample()
{
    return slot().get();
}

void installScreenSample(std::unique_ptr<ScreenSample> service)
{
    slot().install(std::move(service));
}

} // namespace quill
