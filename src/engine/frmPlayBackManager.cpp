#include "engine/frmPlayBackManager.h"

#include "core/WindowRegistry.h"
#include "engine/clsBrevaneDongle.h"
#include "programming/Main.h"
#include "platform/DialogService.h"

#include <QMdiArea>

namespace quill {

frmPlayBackManager &frmPlayBackManager::instance()
{
    return singletonWindow<frmPlayBackManager>();
}

frmPlayBackManager::frmPlayBackManager()
    : workspace_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmPlayBackManager"));
    setWindowTitle(kProgramTitle);
    setCentralWidget(workspace_);
    resize(1280, 800);
    HiResTimer1.setTimerType(Qt::PreciseTimer);
    HiResTimer1.setInterval(50);
}

frmPlayBackManager::~frmPlayBackManager() = default;

bool frmPlayBackManager::getChaserFlag(int32_t) const
{
    return false;
}

void frmPlayBackManager::reDimAllPlaybackControls() { }

void frmPlayBackManager::refreshShortcuts(int32_t, bool) { }

void frmPlayBackManager::stopDMXOutput()
{
    // Called by an interface from inside the output step: the interface objects must live
    // on until the step is over, so only the switch goes off here and the collection is
    // dropped after the tick.
    Main::instance().DMXDongle = false;
    setWindowTitle(QStringLiteral("Dmx to USB Interface Disconected, Please Check USB Cable"));
}

void frmPlayBackManager::setStatusCaption(const QString &text)
{
    setWindowTitle(text);
}

} // namespace quill
