/*
 * Drives the update check from the top bar's Help menu to its last message, with the real network
 * fetcher against an HTTP server on the loopback address. A test sets the server's answers, queues
 * the operator's replies to the dialogs, runs checkForUpdate and then compares the messages, the
 * requests and the files left on disk. The replies must be queued before the check starts, because
 * it runs to its end inside that call. The fixture stores the server's address and the public key
 * in the settings and keeps the secret key, with which serveSetup signs. A listener on the output
 * clock measures whether a slow or flooding server holds up the ticks.
 */
#include "core/IniFile.h"
#include "engine/model/OutputClock.h"
#include "maintenance/frmAutoUpdate.h"
#include "masters/TopBarDesk.h"
#include "platform/NetworkUpdateFetcher.h"
#include "platform/model/ProgramFolder.h"
#include "support/FileFaults.h"
#include "support/LoopbackHttpServer.h"
#include "support/Sanitizers.h"
#include "support/SigningKeys.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <sodium.h>

namespace quill::test {
namespace {

// The signature is served at this path with kSignatureSuffix added.
const QString kSetupPath = QStringLiteral("/") + update::kSetupFileName;

// The resident memory of this process in kilobytes.
qint64 residentKb()
{
    // A negative figure means that the memory could not be read. It is passed on as -1, since -1 /
    // 1024 would be 0 and look like a measurement.
    const int64_t bytes = residentBytes();
    return bytes < 0 ? -1 : bytes / 1024;
}

// The output clock's ticks while it is held: how many, the longest gap between two, and the
// highest resident memory seen at a tick.
class TickWatch final : public OutputClock::Listener {
public:
    TickWatch()
    {
        // The clock holds a plain pointer to this object, so the destructor has to take it off
        // again.
        outputClock().addListener(OutputClock::Stage::EveryTick, this);
        since_.start();
    }
    ~TickWatch() { outputClock().removeListener(this); }
    void outputTick() override
    {
        const qint64 now = since_.elapsed();
        // The first tick only sets the starting point: the wait between construction and that tick
        // is not a gap between two ticks.
        if (ticks > 0)
            longestGapMs = std::max(longestGapMs, now - lastMs_);
        lastMs_ = now;
        ++ticks;
        highestKb = std::max(highestKb, residentKb());
    }

    int ticks = 0;
    qint64 longestGapMs = 0;
    qint64 highestKb = 0;

private:
    QElapsedTimer since_;
    qint64 lastMs_ = 0;
};

class UpdateFlowTest : public TopBarDesk {
protected:
    void SetUp() override
    {
        TopBarDesk::SetUp();
        // The real network, against the loopback server only.
        installUpdateFetcher(makeNetworkUpdateFetcher());
        bringUpDesk();
        ASSERT_GE(sodium_init(), 0);
        const test::SigningKeys keys = test::SigningKeys::make();
        publicKey_ = keys.publicKey;
        secretKey_ = keys.secretKey;
        setServer(server_.address().toString());
        // Stored as hexadecimal digits, the form that parsePublicKey reads.
        IniFile::writeString(iniPath(), update::kSettingsSection, update::kPublicKeyKey,
            QString::fromLatin1(publicKey_.toHex()));
    }

    void TearDown() override
    {
        TopBarDesk::TearDown();
        // The fetcher was installed outside the fixture and would stay after it, so the network
        // one is replaced once the desk is down.
        installUpdateFetcher(makeNoUpdateFetcher());
    }

    void setServer(const QString &address)
    {
        IniFile::writeString(iniPath(), update::kSettingsSection, update::kServerKey, address);
    }

    void serveVersion(const update::Version &v)
    {
        server_.answer(QStringLiteral("/currentVersion.ini"),
            {200,
                QStringLiteral("[CurrentVersion]\r\ntheMajor=%1\r\ntheMinor=%2\r\ntheRev=%3\r\n")
                    .arg(v.major)
                    .arg(v.minor)
                    .arg(v.rev)
                    .toLatin1(),
                {}, true, {}});
    }
    // One revision above the running version, so the tests hold whatever version the program has.
    static update::Version newer()
    {
        update::Version v = frmAutoUpdate::runningVersion();
        ++v.rev;
        return v;
    }

    // A setup program of that many bytes in the test's own folder, served with its signature.
    QString serveSetup(qint64 bytes, bool signedByMaker = true)
    {
        const QString path = outside_.filePath(QStringLiteral("setup.bin"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray block(1 << 20, '\0');
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i * 31 + 7);
        // Writes blocks of 1 MiB and cuts the last one: 3000017 bytes are two full blocks and
        // 902865 bytes. After the last block the remainder is zero or negative, which ends the
        // loop.
        for (qint64 left = bytes; left > 0; left -= block.size())
            file.write(block.constData(), std::min<qint64>(left, block.size()));
        file.close();
        QByteArray signature = update::signFile(path, secretKey_);
        // The changed signature keeps its length, so it gets as far as the verification and fails
        // there.
        if (!signedByMaker)
            signature[0] = char(signature[0] ^ 1);
        server_.answer(kSetupPath, {200, {}, path, true, {}});
        server_.answer(kSetupPath + update::kSignatureSuffix, {200, signature, {}, true, {}});
        return path;
    }

    // Help > "Check For Update" on the top bar, then the events until the check is over.
    void checkForUpdate()
    {
        frmTop &top = frmTop::instance();
        // The spy is set up before the menu is used, because the check may end while the menu
        // choice is still being handled. In that case the signal is already recorded, and waiting
        // for another would run into the timeout.
        QSignalSpy ended(&frmAutoUpdate::instance(), &frmAutoUpdate::checkEnded);
        click(top.cmdTop[9]);
        chooseFrom(top.clkHelp, QStringLiteral("Check For Update"));
        if (ended.isEmpty()) {
            ASSERT_TRUE(ended.wait(60000)) << "the check never ended";
        }
    }

    static QString keptSetup()
    {
        return QDir(frmAutoUpdate::updatesFolder()).filePath(update::kSetupFileName);
    }
    static QStringList updateFiles()
    {
        // A folder that does not exist also gives an empty list, so the check for no files holds
        // whether or not the updates folder was made.
        return QDir(frmAutoUpdate::updatesFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    LoopbackHttpServer server_;
    QTemporaryDir outside_;
    QByteArray publicKey_;
    QByteArray secretKey_;
};

TEST_F(UpdateFlowTest, SameOrOlderVersionsAreNotOffered)
{
    const update::Version running = frmAutoUpdate::runningVersion();
    update::Version older = running;
    // The revision 99 is higher than the running one is likely to be, and the lower minor must
    // still decide. The running minor has to be at least 1, since a negative number is refused as
    // a version file.
    older.minor -= 1;
    older.rev = 99;
    for (const update::Version &server : {running, older}) {
        serveVersion(server);
        // Messages add up over the checks, so each turn starts with an empty record.
        dialogs().clearRecord();
        dialogs().ok();
        checkForUpdate();
        EXPECT_EQ(dialogs().messages(), std::vector<QString> {update::noUpdateText(running, server)});
    }
    // The requests cover both turns: one version file each, and neither the setup program nor its
    // signature.
    EXPECT_EQ(server_.requested(), QStringList({"/currentVersion.ini", "/currentVersion.ini"}));
    EXPECT_FALSE(frmAutoUpdate::instance().isVisible());
}

TEST_F(UpdateFlowTest, ANewerVersionIsOfferedAndRefusingLeavesOnlyTheVersionFile)
{
    serveVersion(newer());
    // The setup program is there to be had, so a download after No would show up in the requests.
    serveSetup(1000);
    dialogs().answer(DialogAnswer::No);
    checkForUpdate();
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {update::offerText(newer())});
    EXPECT_TRUE(QFile::exists(programPath(update::kVersionFileName)));
    EXPECT_TRUE(updateFiles().isEmpty());
    EXPECT_EQ(server_.requested(), QStringList {"/currentVersion.ini"});
}

TEST_F(UpdateFlowTest, AVerifiedDownloadIsKeptInThePrivateFolderAndNeverStarted)
{
    serveVersion(newer());
    const QString original = serveSetup(3 * 1000 * 1000 + 17);
    // Yes accepts the offer, and ok closes the message that reports the outcome.
    dialogs().answer(DialogAnswer::Yes).ok();
    checkForUpdate();
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString>({update::offerText(newer()), update::keptText(keptSetup())}));
    EXPECT_EQ(updateFiles(), QStringList {update::kSetupFileName}) << "no partial file";
    EXPECT_EQ(readFile(keptSetup()), readFile(original));
    const QFile::Permissions p = QFile::permissions(keptSetup());
    EXPECT_FALSE(p & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)) << "never executable";
    EXPECT_FALSE(p & (QFile::ReadOther | QFile::ReadGroup));
    EXPECT_EQ(frmAutoUpdate::instance().bytesReceived, 3000017);
    EXPECT_EQ(frmAutoUpdate::instance().expectedBytes, 3000017);
    // 3000017 bytes are 3.000017 megabytes, shown as 3. Only the beginning of the label is
    // compared.
    EXPECT_TRUE(
        frmAutoUpdate::instance().lblStatus->text().startsWith(QStringLiteral("3 of 3 megabytes completed")));
    EXPECT_FALSE(frmAutoUpdate::instance().isVisible());
}

TEST_F(UpdateFlowTest, ABadSignatureDeletesTheDownloadAndTellsTheOperator)
{
    serveVersion(newer());
    serveSetup(200000, false);
    dialogs().answer(DialogAnswer::Yes).ok();
    checkForUpdate();
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString>({update::offerText(newer()), update::verificationFailedText()}));
    EXPECT_TRUE(updateFiles().isEmpty());
}

TEST_F(UpdateFlowTest, AMissingSignatureOrKeyKeepsNothing)
{
    serveVersion(newer());
    serveSetup(5000);
    // This has to follow serveSetup, which puts a good signature at the same path.
    server_.answer(kSetupPath + update::kSignatureSuffix, {404, "<html>Not Found</html>", {}, true, {}});
    dialogs().answer(DialogAnswer::Yes).ok();
    checkForUpdate();
    ASSERT_EQ(dialogs().messages().size(), 2u);
    // The first message is the offer and the second the outcome, where the reason follows the
    // fixed text.
    EXPECT_TRUE(dialogs().messages()[1].startsWith(update::verificationFailedText()));
    EXPECT_TRUE(updateFiles().isEmpty());

    // Serves the good signature again, so that the missing key is the only thing left to object
    // to.
    serveSetup(5000);
    IniFile::writeString(iniPath(), update::kSettingsSection, update::kPublicKeyKey, QString());
    dialogs().clearRecord();
    dialogs().answer(DialogAnswer::Yes).ok();
    checkForUpdate();
    ASSERT_EQ(dialogs().messages().size(), 2u);
    EXPECT_TRUE(dialogs().messages()[1].contains(QStringLiteral("No maker's key is set")));
    EXPECT_TRUE(updateFiles().isEmpty());
}

TEST_F(UpdateFlowTest, ErrorPagesAndAnAbsentServerAreErrorsNotVersions)
{
    struct Case {
        const char *name;
        LoopbackHttpServer::Answer answer;
        QString text;
    };
    // The 500 page carries a well-formed version 99.0.0, so the HTTP status has to be judged
    // before the body. An empty body with status 200 is reported like a missing connection.
    const std::vector<Case> cases = {
        {"404 page", {404, "<html>Not Found</html>", {}, true, {}},
            update::badVersionFileText(QStringLiteral("HTTP 404 Not Found"))},
        {"500 page", {500, "[CurrentVersion]\ntheMajor=99\ntheMinor=0\ntheRev=0\n", {}, true, {}},
            update::badVersionFileText(QStringLiteral("HTTP 500 Internal Server Error"))},
        {"HTML with 200", {200, "<html>Welcome</html>", {}, true, {}},
            update::badVersionFileText(QStringLiteral("the version file has no theMajor"))},
        {"empty", {200, "", {}, true, {}}, update::noConnectionText()},
    };
    for (const Case &c : cases) {
        server_.answer(QStringLiteral("/currentVersion.ini"), c.answer);
        dialogs().clearRecord();
        dialogs().ok();
        checkForUpdate();
        EXPECT_EQ(dialogs().messages(), std::vector<QString> {c.text}) << c.name;
    }
    // Nothing listens on this port any more.
    QTcpServer gone;
    // Port 0 lets the system choose a free port; once the listener is closed, a connection to that
    // number finds nobody.
    ASSERT_TRUE(gone.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    const quint16 port = gone.serverPort();
    gone.close();
    setServer(QStringLiteral("http://127.0.0.1:%1").arg(port));
    dialogs().clearRecord();
    dialogs().ok();
    checkForUpdate();
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {update::noConnectionText()});
    EXPECT_TRUE(updateFiles().isEmpty());
}

TEST_F(UpdateFlowTest, AnErrorPageInPlaceOfTheSetupProgramKeepsNothing)
{
    serveVersion(newer());
    server_.answer(kSetupPath, {404, "<html>Not Found</html>", {}, true, {}});
    dialogs().answer(DialogAnswer::Yes).ok();
    checkForUpdate();
    ASSERT_EQ(dialogs().messages().size(), 2u);
    EXPECT_EQ(dialogs().messages()[1],
        QStringLiteral("The setup program could not be downloaded (HTTP 404 Not Found). Nothing was kept."));
    EXPECT_TRUE(updateFiles().isEmpty());
}

TEST_F(UpdateFlowTest, CancelDuringTheDownloadAbortsAndKeepsNoFile)
{
    serveVersion(newer());
    // Large enough that the download is still running when Cancel is pressed after the first
    // megabyte.
    serveSetup(40 * 1000 * 1000);
    frmAutoUpdate &window = frmAutoUpdate::instance();
    bool cancelled = false;
    // The operator presses Cancel once the first megabyte has arrived.
    QObject::connect(window.ProgressBar1, &QProgressBar::valueChanged, &window, [&](int kb) {
        if (!cancelled && kb > 1000) {
            // Set before the click, so that a further change of the bar's value cannot press
            // Cancel a second time.
            cancelled = true;
            EXPECT_TRUE(window.isVisible());
            saveWindowShot(&window, QStringLiteral("frmAutoUpdate-downloading"));
            click(window.cmdCancel);
        }
    });
    // Only the offer gets a reply: a cancelled download is expected to end without another
    // message.
    dialogs().answer(DialogAnswer::Yes);
    checkForUpdate();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(window.downloading());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(updateFiles().isEmpty());
    // Fewer bytes than the whole program show that the transfer was cut short and not merely
    // thrown away at its end.
    EXPECT_LT(window.bytesReceived, 40 * 1000 * 1000);
}

TEST_F(UpdateFlowTest, TheOutputKeepsItsTicksWhateverTheServerSends)
{
    frmAutoUpdate &window = frmAutoUpdate::instance();
    // Short times, so that a trickle and a silent server are refused within the test; the
    // trickle's byte every 100 ms is far inside the idle time, even on a loaded machine.
    window.limits.version.overallMs = window.limits.signature.overallMs = 2500;
    // The setup program gets a shorter idle time only; its overall time stays as it was.
    window.limits.version.idleMs = window.limits.signature.idleMs = window.limits.setup.idleMs = 2000;
    const qint64 flood = 400LL * 1000 * 1000;
    const QString versionPath = QStringLiteral("/") + update::kVersionFileName;
    const QString signaturePath = kSetupPath + update::kSignatureSuffix;
    // A complete version file in itself, and newer than the running one: if it were accepted
    // before the rest had been judged, an offer would appear in place of the refusal.
    const QByteArray versionHead = "[CurrentVersion]\r\ntheMajor=99\r\ntheMinor=0\r\ntheRev=0\r\n";
    const QString signatureRefused = update::verificationFailedText()
        + QStringLiteral(" (The server's signature file is larger than 160 bytes: it is not one.)");
    struct Case {
        const char *name;
        QString path;
        LoopbackHttpServer::Answer answer;
        QString refusal;
    };
    // The version file's rows come first, because a row that reaches the setup program leaves a
    // version file in the program folder, where the earlier rows expect none.
    const std::vector<Case> cases = {
        {"a 400 MB version file, announced", versionPath, {200, versionHead, {}, true, {}, flood},
            update::versionRefusedText(QStringLiteral("it is larger than 16 KiB"))},
        {"a 400 MB version file, unannounced", versionPath, {200, versionHead, {}, false, {}, flood},
            update::versionRefusedText(QStringLiteral("it is larger than 16 KiB"))},
        {"a version file a byte at a time", versionPath, {200, versionHead, {}, false, {}, 0, 100},
            update::versionRefusedText(QStringLiteral("it did not arrive within 2.5 s"))},
        {"a version file that never comes", versionPath, {200, versionHead, {}, true, {}, 0, 0, true},
            update::versionRefusedText(QStringLiteral("nothing arrived for 2 s"))},
        {"a 100 MB signature, unannounced", signaturePath, {200, {}, {}, false, {}, 100LL * 1000 * 1000},
            signatureRefused},
        {"a 100 MB signature, announced", signaturePath, {200, {}, {}, true, {}, 100LL * 1000 * 1000},
            signatureRefused},
        {"a signature a byte at a time", signaturePath, {200, "0123", {}, false, {}, 0, 100},
            update::verificationFailedText()
                + QStringLiteral(" (The server's signature was refused: it did not arrive within 2.5 s.)")},
        {"a setup program that stops coming", kSetupPath, {200, "MZ", {}, true, {}, 0, 0, true},
            QStringLiteral(
                "The setup program could not be downloaded (nothing arrived for 2 s). Nothing was kept.")},
    };
    OutputTimer &timer = frmPlayBackManager::instance().HiResTimer1;
    timer.setInterval(OutputClock::kDesignIntervalMs);
    timer.start();
    // Runs across all rows, including the time between two checks, while the watch inside the loop
    // judges one row alone.
    TickWatch wholeTest;
    for (const Case &c : cases) {
        // A refused version file ends the check at once with one message. The other rows pass it
        // and need a Yes to the offer before the bad answer is met.
        const bool throughTheSetup = c.path != versionPath;
        serveVersion(newer());
        serveSetup(5000);
        // Replaces one of the good answers just set, so each row has a single fault and nothing
        // remains from the row before.
        server_.answer(c.path, c.answer);
        dialogs().clearRecord();
        if (throughTheSetup)
            dialogs().answer(DialogAnswer::Yes);
        dialogs().ok();
        // Read only in the memory check below, which is left out of builds with the address
        // sanitizer.
        [[maybe_unused]] const qint64 before = residentKb();
        TickWatch watch;
        checkForUpdate();
        std::vector<QString> expected {c.refusal};
        if (throughTheSetup)
            expected.insert(expected.begin(), update::offerText(newer()));
        EXPECT_EQ(dialogs().messages(), expected) << c.name;
        // Nothing the server sent lands in the program folder.
        EXPECT_EQ(QFile::exists(programPath(update::kVersionFileName)), throughTheSetup) << c.name;
        EXPECT_TRUE(updateFiles().isEmpty()) << c.name;
        // A tick is 50 ms: a held output went seconds without one; here the gaps stay within
        // what a loaded machine's scheduling costs, whatever the server does.
        EXPECT_LT(watch.longestGapMs, 40 * OutputClock::kDesignIntervalMs) << c.name;
#if !defined(__SANITIZE_ADDRESS__)
        // 64 * 1024 kB are 64 MiB, well below the 100 and 400 MB bodies, so holding one of them
        // whole in memory would show.
        EXPECT_LT(watch.highestKb - before, 64 * 1024)
            << c.name << ": resident memory grew by " << (watch.highestKb - before) << " kB";
#endif
    }
    timer.stop();
    // The trickle and the silence alone last seconds: the clock ticked right through them.
    EXPECT_GT(wholeTest.ticks, 40);
    EXPECT_LT(wholeTest.longestGapMs, 40 * OutputClock::kDesignIntervalMs);
}

TEST_F(UpdateFlowTest, ASetupDownloadOntoAFullDiskSaysTheSystemsReason)
{
    serveVersion(newer());
    serveSetup(3 * 1000 * 1000);
    FileFaults faults;
    // Room for a few chunks, then the disk is full.
    faults.fullDisk(4);
    dialogs().answer(DialogAnswer::Yes).ok();
    checkForUpdate();
    ASSERT_EQ(dialogs().messages().size(), 2u);
    // The message names the partial file, since that is the one being written when the space runs
    // out.
    EXPECT_EQ(dialogs().messages()[1],
        QStringLiteral("The setup program cannot be written to %1: No space left on device")
            .arg(QDir::toNativeSeparators(keptSetup() + QStringLiteral(".part"))));
    // Shows that the simulated fault was really met during the download.
    EXPECT_FALSE(faults.refused.isEmpty());
    EXPECT_TRUE(updateFiles().isEmpty());
    EXPECT_FALSE(frmAutoUpdate::instance().isVisible());
}

TEST_F(UpdateFlowTest, AHundredMegabyteDownloadKeepsMemoryFlat)
{
    QUILL_SKIP_MEMORY_FIGURES_UNDER_SANITIZER();
    const qint64 size = 100LL * 1000 * 1000;
    serveVersion(newer());
    serveSetup(size);
    qint64 highest = 0;
    // Taken after the setup program has been written and signed, so that this work does not count
    // as growth.
    const qint64 before = residentKb();
    frmAutoUpdate &window = frmAutoUpdate::instance();
    // Memory is sampled at each change of the progress bar, that is while the body is arriving; a
    // figure taken afterwards could miss a peak.
    QObject::connect(window.ProgressBar1, &QProgressBar::valueChanged, &window,
        [&](int) { highest = std::max(highest, residentKb()); });
    dialogs().answer(DialogAnswer::Yes).ok();
    checkForUpdate();
    EXPECT_EQ(QFileInfo(keptSetup()).size(), size);
    ASSERT_EQ(dialogs().messages().size(), 2u);
    EXPECT_EQ(dialogs().messages()[1], update::keptText(keptSetup()));
    // Chunks go to disk as they arrive: the whole body is never in memory.
    EXPECT_LT(highest - before, 32 * 1024) << "resident memory grew by " << (highest - before) << " kB";
    std::printf("100 MB download: resident memory %lld kB before, at most %lld kB during\n",
        (long long)before, (long long)highest);
}

} // namespace
} // namespace quill::test
