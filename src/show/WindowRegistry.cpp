#include "show/WindowRegistry.h"

#include "core/DeskState.h"
#include "core/IniWriteBehind.h"
#include "core/miscGlobalFunctions.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputClock.h"
#include "show/DeskComposition.h"
#include "show/clsScrolling.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <vector>

namespace quill {
namespace {
std::vector<QPointer<QWidget>> &windows()
{
    static std::vector<QPointer<QWidget>> w;
    return w;
}
} // namespace

void registerWindow(QWidget *window)
{
    windows().emplace_back(window);
}

void hostInWorkspace(QWidget *window)
{
    if (QMdiArea *area = frmPlayBackManager::instance().workspace()) {
        QMdiSubWindow *frame = area->addSubWindow(window, Qt::FramelessWindowHint);
        frame->hide();
    }
}

void dropAllWindows()
{
    // Newest first: a window made later may hang off one made earlier.
    auto list = std::move(windows());
    windows().clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        delete it->data();
}

QList<QWidget *> windowsNamed(const QString &name)
{
    QList<QWidget *> out;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return out;
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == name)
            out << w;
    return out;
}

void resetDesk()
{
    // Levels still written behind reach their files while the desk that set them is there.
    iniWriteBehind().reset();
    dropAllWindows();
    // The engines the windows showed go after them.
    dropTickEngines();
    // The outputs and the clock are the desk's too; their listeners went with the windows.
    outputClock().reset();
    dmxOutputs().reset();
    resetDeskState();
    miscGlobalFunctions::resetTokenScans();
    hookModule::unhookWindow();
}

} // namespace quill
