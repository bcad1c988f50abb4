// The desk program: one GUI process, one main window that frames the others.
#include "core/Startup.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ArtNetOutput.h"
#include "platform/DmxPort.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmora"));
    QApplication::setOrganizationName(QStringLiteral("Quillmora"));

    // The program folder is the executable's; a first start on an empty one makes the
    // desk's folders and still comes up.
    // Only the program talks to real interfaces and the network; every test installs fakes.
    quill::installDmxPort(quill::makeFtdiDmxPort());
    quill::installArtNetOutput(std::make_unique<quill::UdpArtNetOutput>());
    quill::prepareDesk();
    quill::frmPlayBackManager::instance().show();
    return QApplication::exec();
}
