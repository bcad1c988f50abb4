// The program itself, started with nobody at the desk: its own program folder, the
// offscreen platform, and a start-up show that does not load or is missing. The desk must come up and
// send Art-Net to 127.0.0.1 while its messages wait for someone to press OK. The test runs
// in a network namespace of its own (tests/support/private-network.sh), so that it can take
// the Art-Net port on the loopback without meeting another test or anything outside.
#include "platform/model/ArtNetOutput.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>

namespace {

// Long enough for a loaded machine: the desk starts its output a second after its windows
// are up. A desk held in a box before its output never sends, however long the wait.
constexpr qint64 kPatienceMs = 30000;

bool isArtDmx(const QByteArray &packet)
{
    // "Art-Net" and a zero, then the operation code 0x5000 low byte first.
    return packet.size() >= 18 && packet.startsWith(QByteArrayLiteral("Art-Net\0"))
        && quint8(packet[8]) == 0x00 && quint8(packet[9]) == 0x50;
}

// What one start of the program gave.
struct DeskRun {
    int frames = 0;
    qint64 firstFrameMs = -1;
    bool stillRunning = false;
    QByteArray said; // what the program wrote to its output
};

// Starts the program in its folder as a desk with nobody at it and counts the ArtDmx
// frames that reach 127.0.0.1 (up to three), with the time of the first one; the program
// is killed afterwards, as a power cut would end it.
DeskRun runUnattended(const QTemporaryDir &folder, const QString &program)
{
    DeskRun run;
    QUdpSocket receiver;
    if (!receiver.bind(QHostAddress::LocalHost, quill::kArtNetUdpPort)) {
        ADD_FAILURE() << "127.0.0.1:" << quill::kArtNetUdpPort
                      << " is taken: " << receiver.errorString().toStdString();
        return run;
    }
    QProcess desk;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The per-user store of window places goes to the test's folder, not the user's.
    environment.insert(QStringLiteral("HOME"), folder.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("home/config")));
    desk.setProcessEnvironment(environment);
    desk.setWorkingDirectory(folder.path());
    desk.setProcessChannelMode(QProcess::MergedChannels);
    // Nobody at the desk: no key, no click, nothing on its input.
    desk.setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer sinceStart;
    desk.start(program, {});
    sinceStart.start();
    if (!desk.waitForStarted(10000)) {
        ADD_FAILURE() << desk.errorString().toStdString();
        return run;
    }
    while (run.frames < 3 && sinceStart.elapsed() < kPatienceMs && desk.state() == QProcess::Running) {
        if (!receiver.waitForReadyRead(100))
            continue;
        while (receiver.hasPendingDatagrams()) {
            if (!isArtDmx(receiver.receiveDatagram().data()))
                continue;
            if (run.frames++ == 0)
                run.firstFrameMs = sinceStart.elapsed();
        }
    }
    run.stillRunning = desk.state() == QProcess::Running;
    desk.kill();
    desk.waitForFinished(10000);
    run.said = desk.readAll();
    return run;
}

} // namespace

// The start-up show named in quillmora.ini is damaged, or gone: the desk says so in boxes
// (and asks for a show) only once its output runs, and Art-Net frames arrive while those
// wait for a key nobody presses. The settings and the show stay as they were.
TEST(UnattendedStart, ADeskWithABadStartupShowSendsArtNetWithNoKeyPressed)
{
    QByteArray damaged = QByteArrayLiteral("This is no show");
    damaged.append(QByteArray(3000, '\x7f'));
    struct Case {
        const char *name;
        std::optional<QByteArray> show; // nothing: the file is missing
    };
    for (const Case &c : {Case {"Damaged", damaged}, Case {"Missing", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // The program folder is the executable's own: the program runs from a copy there.
        const QString program = folder.filePath(QStringLiteral("quillmora"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILL_PROGRAM), program));
        ASSERT_TRUE(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString iniPath = folder.filePath(QStringLiteral("quillmora.ini"));
        const QByteArray settings = "[StartupConfig]\r\nFile=Gala.QCF\r\n"
                                    "[ArtNet]\r\nEnabled=True\r\nDestination=127.0.0.1\r\n";
        quill::test::writeFile(iniPath, settings);
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Configurations")));
        const QString showPath = folder.filePath(QStringLiteral("Configurations/Gala.QCF"));
        if (c.show)
            quill::test::writeFile(showPath, *c.show);

        const DeskRun run = runUnattended(folder, program);
        EXPECT_TRUE(run.stillRunning) << "the desk ended: " << run.said.toStdString();
        EXPECT_GE(run.frames, 3) << "no Art-Net from the desk in " << kPatienceMs
                                 << " ms: " << run.said.toStdString();
        ::testing::Test::RecordProperty(std::string("first_artdmx_ms_") + c.name, int(run.firstFrameMs));
        std::cout << c.name << ": first ArtDmx frame " << run.firstFrameMs << " ms after the start\n";
        if (c.show) {
            EXPECT_TRUE(quill::test::readFile(showPath) == *c.show) << "the show file stays as it was";
        } else {
            EXPECT_EQ(QDir(folder.filePath(QStringLiteral("Configurations"))).entryList(QDir::Files),
                QStringList {})
                << "no show is made in its place";
        }
        EXPECT_TRUE(quill::test::readFile(iniPath) == settings) << "the settings stay as they were";
    }
}
