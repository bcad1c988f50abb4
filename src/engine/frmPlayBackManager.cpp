#include "engine/frmPlayBackManager.h"

#include "core/WindowRegistry.h"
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

void frmPlayBackManager::setStatusCaption(const QString &text)
{
    setWindowTitle(text);
}

} // namespace quill
