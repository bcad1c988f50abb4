/*
 * Switches the computer off or restarts it through whichever implementation the slot holds. The
 * slot's default refuses by returning false, and the one that runs systemctl acts only after it
 * was made and installed explicitly.
 */
#include "platform/model/PowerControl.h"

#include "platform/model/ServiceSlot.h"

#include <QProcess>
#include <QStringList>

namespace quill {
namespace {

class NullPowerControl final : public PowerControl {
public:
    bool powerOff() override { return false; }
    bool restart(bool) override { return false; }
};

class SystemPowerControl final : public PowerControl {
public:
    bool powerOff() override
    {
        // True means only that the systemctl process was started; its exit code is not seen here,
        // so a request the system refuses afterwards still counts as handed on.
        return QProcess::startDetached(QStringLiteral("systemctl"), {QStringLiteral("poweroff")});
    }
    bool restart(bool force) override
    {
        QStringList args {QStringLiteral("reboot")};
        if (force)
            args << QStringLiteral("--force");
        return QProcess::startDetached(QStringLiteral("systemctl"), args);
    }
};

ServiceSlot<PowerControl> &powerSlot()
{
    static ServiceSlot<PowerControl> s(&makeNullPowerControl);
    return s;
}

} // namespace

PowerControl &powerControl()
{
    return powerSlot().get();
}

void installPowerControl(std::unique_ptr<PowerControl> control)
{
    powerSlot().install(std::move(control));
}

std::unique_ptr<PowerControl> makeNullPowerControl()
{
    return std::make_unique<NullPowerControl>();
}

std::unique_ptr<PowerControl> makeSystemPowerControl()
{
    return std::make_unique<SystemPowerControl>();
}

} // namespace quill
