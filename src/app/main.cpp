// The desk program: one GUI process, one main window that frames the others.
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "engine/frmPlayBackManager.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmora"));
    QApplication::setOrganizationName(QStringLiteral("Quillmora"));

    using namespace quill;
    // The program folder is the executable's; a first start on an empty one makes the
    // desk's folders and still comes up.
    if (!ensureProgramFolders())
        showMessage(QStringLiteral("The program folder %1 cannot be written; shows cannot be saved.").arg(programFolder()));

    tables::redimForMoreUniverses(desk(), DeskState::kUniverseSize);

    auto &window = frmPlayBackManager::instance();
    window.show();
    return QApplication::exec();
}
