#include "engine/ArtNetControl.h"

#include "core/DeskError.h"
#include "core/miscGlobalFunctions.h"
#include "engine/InterfaceSearch.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputSender.h"
#include "platform/model/ArtNetOutput.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <algorithm>
#include <exception>

namespace quill {
QString artNetDestination()
{
    return miscGlobalFunctions::readIniString(
        iniFilePath(), QStringLiteral("ArtNet"), QStringLiteral("Destination"), kDefaultArtNetDestination);
}

int32_t artNetKeepAliveMs()
{
    const QString text = miscGlobalFunctions::readIniString(
        iniFilePath(), QStringLiteral("ArtNet"), QStringLiteral("Keep Alive"), QString());
    bool ok = false;
    const int ms = text.trimmed().toInt(&ok);
    if (!ok || ms < 0)
        return kArtNetKeepAliveMs;
    return std::min(ms, kArtNetLongestKeepAliveMs);
}

bool startArtNet(ArtNetNotice notice)
{
    try {
        const QString destination = artNetDestination();
        const int32_t keepAlive = artNetKeepAliveMs();
        {
            // The output sender may be inside a flush; a new destination takes effect
            // between two frames.
            const DmxOutputs::DeviceLock devices = dmxOutputs().lockDevices();
            ArtNetOutput &out = artNetOutput();
            out.setKeepAliveMs(keepAlive);
            if (!artNetInitSucceeded(out.ArtNetInit(destination)))
                return false;
            // Routed and cleared before the output step may feed it.
            out.ArtNetSetTxPipeUniverse(0, 0);
            out.ArtNetClearDataBuffer(0);
            dmxOutputs().artNetEnabled = true;
        }
        // A desk at rest would otherwise send the new destination nothing until the next
        // keep-alive.
        outputSender().outputsRestarted();
        interfaceSearch::showOutputCaption();
        if (notice == ArtNetNotice::StatusLine)
            miscGlobalFunctions::showStatusRemark(kArtNetStatusTopic, kArtNetStartedText);
        else
            showMessage(kArtNetStartedText);
        return true;
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error setting up ArtNet Drivers: ") + describeError(e));
        return false;
    }
}

void stopArtNet()
{
    try {
        {
            const DmxOutputs::DeviceLock devices = dmxOutputs().lockDevices();
            // Off first, so that no output step hands levels to an output that has ended.
            dmxOutputs().artNetEnabled = false;
            artNetOutput().ArtNetEnd();
        }
        miscGlobalFunctions::showStatusRemark(kArtNetStatusTopic, QString());
        interfaceSearch::showOutputCaption();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error setting up ArtNet Drivers: ") + describeError(e));
    }
}

} // namespace quill
