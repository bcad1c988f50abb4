// The program itself, started with nobody at the desk: its own program folder, the
// offscreen platform (or an X server of the test's own), and a start-up show that does not load or is
// missing. The desk must come up and send Art-Net to 127.0.0.1 while its messages wait for someone to press
// OK, and end in order when the computer ends it (a shutdown's SIGTERM) while they wait. The test runs in a
// network namespace of its own (tests/support/private-network.sh), so that it can take the Art-Net port on
// the loopback without meeting another test or anything outside.
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/IniFile.h"
#include "core/ShowFile.h"
#include "platform/model/ArtNetOutput.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <sys/types.h>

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
    // How it ended once the signal came.
    bool ended = false;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
};

// How a run is ended once its frames came, given the program's process.
using EndOfRun = std::function<void(QProcess &desk)>;

// Starts the program in its folder as a desk with nobody at it and counts the ArtDmx
// frames that reach 127.0.0.1 (up to three), with the time of the first one; then the end
// comes. On the offscreen platform unless the environment given names another.
DeskRun runUnattended(const QTemporaryDir &folder, const QString &program, const EndOfRun &end,
    const QProcessEnvironment &platform = {})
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
    for (const QString &key : platform.keys())
        environment.insert(key, platform.value(key));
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
    if (run.stillRunning)
        end(desk);
    run.ended = desk.waitForFinished(20000);
    if (!run.ended) {
        desk.kill();
        desk.waitForFinished(10000);
    }
    run.exitStatus = desk.exitStatus();
    run.exitCode = desk.exitCode();
    run.said = desk.readAll();
    return run;
}

// The end by a signal: SIGKILL as a power cut would end it, or the computer's own requests
// to end it.
DeskRun runUnattended(const QTemporaryDir &folder, const QString &program, int endSignal)
{
    return runUnattended(
        folder, program, [endSignal](QProcess &desk) { ::kill(pid_t(desk.processId()), endSignal); });
}

// An X server of the test's own (Xvfb picks a free display and says which), for a desk on
// Qt's xcb platform: the display whose end a test can bring about.
class OwnDisplay {
public:
    bool start()
    {
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("1920x1080x24")});
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start();
        if (!server_.waitForStarted(10000))
            return false;
        QByteArray said;
        QElapsedTimer waited;
        waited.start();
        while (!said.contains('\n') && waited.elapsed() < 10000 && server_.state() == QProcess::Running) {
            server_.waitForReadyRead(100);
            said += server_.readAllStandardOutput();
        }
        name_ = u':' + QString::fromLatin1(said.trimmed());
        return said.contains('\n');
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment e;
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        e.insert(QStringLiteral("DISPLAY"), name_);
        return e;
    }
    // The server ends at once, as a crashed one does.
    void end()
    {
        server_.kill();
        server_.waitForFinished(10000);
    }
    ~OwnDisplay()
    {
        if (server_.state() != QProcess::NotRunning)
            end();
    }

private:
    QProcess server_;
    QString name_;
};

} // namespace

// A desk in its own folder, with Art-Net on to 127.0.0.1 and a start-up show that does not
// load; the program folder is the executable's own, so the program runs from a copy there.
struct UnattendedFolder {
    QTemporaryDir folder;
    QString program;
    QString iniPath;
    QString showPath;
    QByteArray settings = "[StartupConfig]\r\nFile=Gala.QCF\r\n"
                          "[ArtNet]\r\nEnabled=True\r\nDestination=127.0.0.1\r\n";

    bool make()
    {
        if (!folder.isValid())
            return false;
        program = folder.filePath(QStringLiteral("quillmora"));
        iniPath = folder.filePath(QStringLiteral("quillmora.ini"));
        showPath = folder.filePath(QStringLiteral("Configurations/Gala.QCF"));
        if (!QFile::copy(QStringLiteral(QUILL_PROGRAM), program)
            || !QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner))
            return false;
        quill::test::writeFile(iniPath, settings);
        return QDir(folder.path()).mkpath(QStringLiteral("Configurations"));
    }
};

// What an end in order leaves, as the operator's close does after Yes: the live masters'
// settings, the interface state and the windows' places kept beside what was there, the
// instance lock gone, the show as it was.
void expectEndedInOrder(const UnattendedFolder &desk, const QByteArray &show)
{
    using quill::IniFile;
    EXPECT_EQ(IniFile::readString(desk.iniPath, "Interface", "On", "?"), QStringLiteral("0"));
    EXPECT_EQ(IniFile::readString(desk.iniPath, "Strobe", "Rate", "?"), QStringLiteral("100"))
        << "the strobe's settings are kept as its window's unload keeps them";
    EXPECT_EQ(IniFile::readString(desk.iniPath, "StartupConfig", "File", "?"), QStringLiteral("Gala.QCF"));
    EXPECT_EQ(IniFile::readString(desk.iniPath, "ArtNet", "Destination", "?"), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(
        quill::test::readFile(desk.folder.filePath(QStringLiteral("home/config/Quillmora/quillmora.conf")))
            .contains("frmFogControl="))
        << "the place the fog machine's window keeps at its unload is in the per-user store";
    EXPECT_FALSE(QFile::exists(desk.folder.filePath(QStringLiteral("quillmora.lock"))));
    EXPECT_TRUE(quill::test::readFile(desk.showPath) == show) << "the show file stays as it was";
}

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
        UnattendedFolder desk;
        ASSERT_TRUE(desk.make());
        const QString &iniPath = desk.iniPath;
        const QString &showPath = desk.showPath;
        const QByteArray &settings = desk.settings;
        if (c.show)
            quill::test::writeFile(showPath, *c.show);

        const DeskRun run = runUnattended(desk.folder, desk.program, SIGKILL);
        EXPECT_TRUE(run.stillRunning) << "the desk ended: " << run.said.toStdString();
        EXPECT_GE(run.frames, 3) << "no Art-Net from the desk in " << kPatienceMs
                                 << " ms: " << run.said.toStdString();
        ::testing::Test::RecordProperty(std::string("first_artdmx_ms_") + c.name, int(run.firstFrameMs));
        std::cout << c.name << ": first ArtDmx frame " << run.firstFrameMs << " ms after the start\n";
        if (c.show) {
            EXPECT_TRUE(quill::test::readFile(showPath) == *c.show) << "the show file stays as it was";
        } else {
            EXPECT_EQ(QDir(desk.folder.filePath(QStringLiteral("Configurations"))).entryList(QDir::Files),
                QStringList {})
                << "no show is made in its place";
        }
        EXPECT_TRUE(quill::test::readFile(iniPath) == settings) << "the settings stay as they were";
    }
}

// The computer ends the desk while its message about the start-up show waits for an OK:
// a shutdown or logout (SIGTERM), the terminal it was started from closing (SIGHUP), Ctrl+C
// there (SIGINT). Each ends it in order, as the operator's close does after Yes, and the
// exit is its own.
TEST(UnattendedStart, TheComputersEndEndsTheDeskInOrderWhileItsMessagesWait)
{
    const QByteArray damaged = QByteArrayLiteral("This is no show") + QByteArray(3000, '\x7f');
    struct Case {
        const char *name;
        int signal;
    };
    for (const Case &c : {Case {"SIGTERM", SIGTERM}, Case {"SIGHUP", SIGHUP}, Case {"SIGINT", SIGINT}}) {
        SCOPED_TRACE(c.name);
        UnattendedFolder desk;
        ASSERT_TRUE(desk.make());
        quill::test::writeFile(desk.showPath, damaged);

        const DeskRun run = runUnattended(desk.folder, desk.program, c.signal);
        ASSERT_TRUE(run.stillRunning) << "the desk ended before the signal: " << run.said.toStdString();
        ASSERT_TRUE(run.ended) << "the desk did not end within 20 s of the signal";
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << "the signal ended it on the spot";
        EXPECT_EQ(run.exitCode, 0) << run.said.toStdString();
        expectEndedInOrder(desk, damaged);
    }
}

// The display the desk stands on goes (its X server ends, as at a logout or when the
// graphics driver fails) while the desk plays its show, and while its message about the
// start-up show waits for an OK. The platform ends the program then (exit status 1), and
// first the desk ends in order as for the computer's end, from inside the box's wait where
// one waits, and nothing hangs.
TEST(UnattendedStart, ADeskWhoseDisplayGoesEndsInOrder)
{
    const QByteArray damaged = QByteArrayLiteral("This is no show") + QByteArray(3000, '\x7f');
    struct Case {
        const char *name;
        bool showLoads;
        const char *theme; // the platform theme, or the platform's own choice
    };
    // The GTK theme opens an X connection of its own, whose handler of the end hears of it
    // first and would end the program at once.
    for (const Case &c : {Case {"WhileItPlays", true, nullptr}, Case {"WhileItsMessageWaits", false, nullptr},
             Case {"UnderTheGtkThemeWhileItPlays", true, "gtk3"},
             Case {"UnderTheGtkThemeWhileItsMessageWaits", false, "gtk3"}}) {
        SCOPED_TRACE(c.name);
        UnattendedFolder desk;
        ASSERT_TRUE(desk.make());
        if (c.showLoads) {
            // A universe with nothing patched, as a new show has it.
            quill::DeskState &d = quill::desk();
            quill::tables::redimForMoreUniverses(d, quill::DeskState::kUniverseSize);
            quill::tables::clearShowTables(d, 1, quill::DeskState::kUniverseSize, false);
            ASSERT_TRUE(quill::showfile::saveShowFile(desk.showPath)) << "an empty show to start with";
        } else
            quill::test::writeFile(desk.showPath, damaged);
        const QByteArray show = quill::test::readFile(desk.showPath);
        OwnDisplay display;
        ASSERT_TRUE(display.start()) << "Xvfb did not start";
        QProcessEnvironment platform = display.environment();
        if (c.theme)
            platform.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QString::fromLatin1(c.theme));

        const DeskRun run = runUnattended(
            desk.folder, desk.program,
            [&](QProcess &) {
                // A show that loads is through its start-up road soon after its first frames.
                if (c.showLoads)
                    QThread::msleep(3000);
                display.end();
            },
            platform);
        ASSERT_TRUE(run.stillRunning) << "the desk ended before its display: " << run.said.toStdString();
        ASSERT_TRUE(run.ended) << "the desk did not end within 20 s of its display";
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << run.said.toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.said.toStdString();
        EXPECT_TRUE(run.said.contains("the display is gone; the desk ends in order"))
            << run.said.toStdString();
        EXPECT_FALSE(run.said.contains("hung")) << run.said.toStdString();
        expectEndedInOrder(desk, show);
    }
}
