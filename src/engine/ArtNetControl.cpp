#include "engine/ArtNetControl.h"

#include "core/DeskError.h"
#include "core/miscGlobalFunctions.h"
#include "engine/DmxOutputs.h"
#include "engine/InterfaceSearch.h"
#include "platform/ArtNetOutput.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <exception>

namespace quill {
QString artNetDestination()
{
    return miscGlobalFunctions::readIniString(
        iniFilePath(), QStringLiteral("ArtNet"), QStringLiteral("Destination"), kDefaultArtNetDestination);
}

bool startArtNet(ArtNetNotice notice)
{
    try {
        const QString destination = artNetDestination();
        {
            // The output sender may be inside a flush; a new destination takes effect
            // between two frames.
            const DmxOutputs::DeviceLock devices = dmxOutputs().lockDevices();
            ArtNetOutput &out = artNetOutput();
            if (!artNetInitSucceeded(out.ArtNetInit(destination)))
                return false;
            // Routed and cleared before the output step may feed it.
            out.ArtNetSetTxPipeUniverse(0, 0);
            out.ArtNetClearDataBuffer(0);
            dmxOutputs().artNetEnabled = true;
        }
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
