/*
 * Exercises the limits put on a fetch, the texts for a refused one, and the receivers that take a
 * body in chunks. Times are passed in as plain milliseconds and bodies are fed by hand, so no
 * network or clock is involved. A body gets take for each chunk and then complete, or discard when
 * its fetch failed; the setup download is opened with begin first. Its bytes stay in a partial
 * file until keep has judged the signature, and SignatureBody shares that download so that the end
 * of the signature's fetch settles what becomes of it.
 */
#include "maintenance/model/UpdateFetch.h"

#include "support/FileFaults.h"
#include "support/SigningKeys.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sodium.h>

namespace quill::update {
namespace {

TEST(FetchGuard, RefusesPastItsSizeItsOverallTimeAndItsIdleTime)
{
    // 100 bytes at most, 3000 ms for the whole fetch and 1000 ms without an arrival.
    const FetchLimits limits {100, 3000, 1000};
    // (milliseconds since the request, bytes arrived then; -1 bytes: a timer check only)
    struct Event {
        int64_t atMs;
        int64_t bytes;
    };
    // The size limit may be reached but the time limits may not: 60 + 40 = 100 bytes pass and 101
    // do not, while 999 ms of silence pass and 1000 ms are Stalled.
    const struct {
        const char *name;
        std::vector<Event> events;
        Refusal last;
    } cases[] = {
        {"within the limits", {{10, 60}, {20, 40}, {1019, -1}}, Refusal::None},
        {"arrivals keep it going", {{900, 10}, {1800, 10}, {2700, 10}, {2999, -1}}, Refusal::None},
        {"one byte past the size", {{10, 60}, {20, 41}}, Refusal::TooLarge},
        // One byte every 500 ms never lets the idle time run out, but the whole time does.
        {"a trickle", {{500, 1}, {1000, 1}, {1500, 1}, {2000, 1}, {2500, 1}, {3000, 1}}, Refusal::TimedOut},
        {"a trickle seen by the timer", {{500, 1}, {1000, 1}, {1500, 1}, {2000, 1}, {2500, 1}, {3000, -1}},
            Refusal::TimedOut},
        {"silence after the head", {{999, -1}, {1000, -1}}, Refusal::Stalled},
        {"silence after some bytes", {{800, 10}, {1799, -1}, {1800, -1}}, Refusal::Stalled},
        {"an empty read keeps no one waiting", {{800, 10}, {1700, 0}, {1800, -1}}, Refusal::Stalled},
        // However late the timer comes, the limit that ran out first is the one named.
        {"a silence seen late", {{800, 10}, {5000, -1}}, Refusal::Stalled},
        {"a trickle seen late", {{500, 1}, {1000, 1}, {1500, 1}, {2000, 1}, {2500, 1}, {9000, -1}},
            Refusal::TimedOut},
    };
    for (const auto &c : cases) {
        // The request starts at 0. In "a silence seen late" the idle time ended at 800 + 1000 =
        // 1800, before the whole time at 3000, so Stalled is named at 5000. In the late trickle it
        // would have ended at 2500 + 1000 = 3500, after 3000, so TimedOut is named.
        FetchGuard guard(limits, 0);
        Refusal last = Refusal::None;
        // A count of zero still goes through arrived, which must not restart the idle time for it.
        // Only the answer to the last event is compared.
        for (const Event &e : c.events)
            last = e.bytes < 0 ? guard.check(e.atMs) : guard.arrived(e.bytes, e.atMs);
        EXPECT_EQ(last, c.last) << c.name;
    }
}

TEST(FetchGuard, AnnouncedLengthsTheRoomOfAReadAndTheNextCheck)
{
    // The start is 5000, not 0, so the deadlines must be counted from the request: the whole time
    // ends at 8000.
    FetchGuard guard({100, 3000, 1000}, 5000);
    // A length of -1 means that none was announced. It passes here, and the size is then held by
    // counting what arrives.
    EXPECT_EQ(guard.announced(-1), Refusal::None);
    EXPECT_EQ(guard.announced(100), Refusal::None);
    EXPECT_EQ(guard.announced(400LL * 1000 * 1000), Refusal::TooLarge);
    // A read never takes more than shows the limit passed.
    EXPECT_EQ(guard.room(), 101);
    EXPECT_EQ(guard.msToNextCheck(5000), 1000);
    EXPECT_EQ(guard.arrived(90, 5400), Refusal::None);
    // 100 - 90 leaves 10 bytes, and one more is allowed so that a read can show the limit passed.
    EXPECT_EQ(guard.room(), 11);
    EXPECT_EQ(guard.msToNextCheck(5400), 1000) << "the idle time starts again at each arrival";
    EXPECT_EQ(guard.arrived(1, 6300), Refusal::None);
    EXPECT_EQ(guard.arrived(1, 7200), Refusal::None);
    // The whole time ends at 5000 + 3000 = 8000, which is 800 ms away; the idle time would last
    // until 7200 + 1000 = 8200.
    EXPECT_EQ(guard.msToNextCheck(7200), 800) << "then the whole time is nearer";
    // With both deadlines gone by, the wait is 0 and not a negative number.
    EXPECT_EQ(guard.msToNextCheck(9000), 0);
}

TEST(FetchTexts, TheReasonOfEachRefusal)
{
    using O = FetchResult::Outcome;
    const FetchLimits limits {16 * 1024, 20000, 1500};
    const auto result = [](O outcome, const char *reason = "", const char *status = "") {
        FetchResult r;
        r.outcome = outcome;
        r.reason = QString::fromLatin1(reason);
        r.statusLine = QString::fromLatin1(status);
        return r;
    };
    // The size and time refusals take their figures from the limits passed in, an HTTP error shows
    // its status line, and NotKept and Broken pass their reason on. Done and Cancelled have
    // nothing to explain and give an empty text.
    const struct {
        FetchResult result;
        const char *text;
    } cases[] = {
        {result(O::TooLarge), "it is larger than 16 KiB"},
        {result(O::TimedOut), "it did not arrive within 20 s"},
        {result(O::Stalled), "nothing arrived for 1.5 s"},
        {result(O::HttpError, "", "HTTP 404 Not Found"), "HTTP 404 Not Found"},
        {result(O::NotKept, "No space left on device"), "No space left on device"},
        {result(O::Broken, "Connection closed"), "Connection closed"},
        {result(O::Done), ""},
        {result(O::Cancelled), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(refusalReason(c.result, limits), QLatin1String(c.text)) << c.text;
    // 160 bytes leave room for a signature as 128 hexadecimal digits with a line end.
    EXPECT_EQ(sizeText(kMaxSignatureBytes), QStringLiteral("160 bytes"));
    EXPECT_EQ(sizeText(kSetupLimits.maxBytes), QStringLiteral("1 GiB"));
    // Sizes step by 1024 here, unlike the progress text, which counts in millions of bytes.
    EXPECT_EQ(sizeText(3 * 1024 * 1024), QStringLiteral("3 MiB"));
    EXPECT_EQ(versionRefusedText(QStringLiteral("it is larger than 16 KiB")),
        QStringLiteral("The update server's version file was not read: it is larger than 16 KiB."));
}

TEST(VersionFileBody, OnlyAVersionFileBecomesTheLocalCopy)
{
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("currentVersion.ini"));
    const struct {
        const char *bytes;
        bool kept;
    } cases[] = {
        {"[CurrentVersion]\r\ntheMajor=3\r\ntheMinor=2\r\ntheRev=5\r\n", true},
        {"<html><body>Welcome</body></html>", false},
        {"", false},
    };
    for (const auto &c : cases) {
        // The rows share one path, so the copy kept by the first row has to go before the next row
        // looks for it.
        QFile::remove(local);
        VersionFileBody body(local);
        ASSERT_TRUE(body.take(c.bytes, qint64(qstrlen(c.bytes))).isEmpty());
        // Bytes that are no version file are not a refusal of the fetch: complete still returns an
        // empty text, and the missing version and the missing local copy tell the difference.
        EXPECT_TRUE(body.complete().isEmpty());
        EXPECT_EQ(body.result.version.has_value(), c.kept) << c.bytes;
        EXPECT_EQ(QFile::exists(local), c.kept) << c.bytes;
        if (c.kept) {
            EXPECT_EQ(test::readFile(local), QByteArray(c.bytes));
        }
    }
}

class SetupDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(sodium_init(), 0);
        const test::SigningKeys keys = test::SigningKeys::make();
        publicKey_ = keys.publicKey;
        secretKey_ = keys.secretKey;
        body_.resize(300000);
        for (int i = 0; i < body_.size(); ++i)
            body_[i] = char(i * 13 + 1);
        // The original exists only to be signed. It is removed again so that files() lists nothing
        // but what a download left behind.
        const QString original = dir_.filePath(QStringLiteral("original.bin"));
        test::writeFile(original, body_);
        signature_ = signFile(original, secretKey_);
        QFile::remove(original);
        path_ = dir_.filePath(QStringLiteral("Quillmora Setup.exe"));
    }

    // The body in the chunks a network would bring; the first refusal, or empty.
    QString feed(SetupDownload &download, qsizetype chunk = 65536)
    {
        // begin has to succeed before the first take. An empty text means success throughout, so
        // the first text that is not empty ends the feeding, and the caller has to discard what
        // was written.
        if (QString refused = download.begin(); !refused.isEmpty())
            return refused;
        // The last chunk is cut to what is left: with 65536 bytes a chunk, 300000 bytes make four
        // full chunks and one of 37856.
        for (qsizetype at = 0; at < body_.size(); at += chunk) {
            if (QString refused = download.take(body_.constData() + at, std::min(chunk, body_.size() - at));
                !refused.isEmpty())
                return refused;
        }
        return download.complete();
    }
    // Hidden files are listed too, so a partial file cannot escape the checks by its name.
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir_;
    QByteArray publicKey_, secretKey_, body_, signature_;
    QString path_;
};

TEST_F(SetupDownloadTest, OnlyTheMakersSignatureGivesTheDownloadItsName)
{
    test::writeFile(path_, "an older setup program");
    QByteArray otherSigner = signature_;
    otherSigner[3] = char(otherSigner[3] ^ 1);
    // The valid signature stands last because its download replaces the older program that the
    // rows before it expect to find unchanged.
    const struct {
        const char *name;
        QByteArray signature;
        QByteArray key;
        Verdict verdict;
    } cases[] = {
        {"another signature", otherSigner, publicKey_, Verdict::Invalid},
        {"no key", signature_, {}, Verdict::NoKey},
        {"no signature", QByteArray(12, 'x'), publicKey_, Verdict::BadSignatureFile},
        {"the maker's", signature_, publicKey_, Verdict::Valid},
    };
    for (const auto &c : cases) {
        SetupDownload download(path_);
        // Chunks of 4093 bytes do not divide the body evenly: 73 full ones are followed by one of
        // 1211 bytes.
        ASSERT_EQ(feed(download, 4093), QString()) << c.name;
        // Even a complete download stays under its partial name until keep has judged it.
        EXPECT_TRUE(QFile::exists(download.partialPath())) << c.name;
        QString error;
        EXPECT_EQ(download.keep(c.signature, c.key, &error), c.verdict) << c.name;
        EXPECT_EQ(files(), QStringList {QStringLiteral("Quillmora Setup.exe")})
            << c.name << ": no partial file";
        // The older one stays until the verified one replaces it.
        EXPECT_EQ(
            test::readFile(path_), c.verdict == Verdict::Valid ? body_ : QByteArray("an older setup program"))
            << c.name;
    }
    // The last row was the valid one, so these are the permissions of the kept download.
    const QFile::Permissions p = QFile::permissions(path_);
    EXPECT_FALSE(p & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)) << "never executable";
}

TEST_F(SetupDownloadTest, AFullDiskOrAFolderThatRefusesTheNameSaysTheSystemsReasonAndKeepsNothing)
{
    {
        test::FileFaults faults;
        faults.fullDisk(2);
        SetupDownload download(path_);
        EXPECT_EQ(feed(download), QStringLiteral("No space left on device"));
        // feed stops at the refusal and cleans nothing up, so the partial file is dropped here.
        download.discard();
        EXPECT_TRUE(files().isEmpty());
    }
    {
        test::FileFaults faults;
        SetupDownload download(path_);
        ASSERT_EQ(feed(download), QString());
        // The folder turns read-only only after the body is written, so that the failure falls in
        // keep. The signature is right, yet the verdict is Unreadable, because the file could not
        // take its name.
        faults.readOnly(dir_.path());
        QString error;
        EXPECT_EQ(download.keep(signature_, publicKey_, &error), Verdict::Unreadable);
        EXPECT_EQ(error, QStringLiteral("Permission denied"));
        faults.clear();
        EXPECT_TRUE(files().isEmpty());
    }
}

TEST_F(SetupDownloadTest, TheSignatureBodyKeepsOrDropsTheDownload)
{
    const struct {
        const char *name;
        QByteArray signatureFile;
        // An empty optional is what parsePublicKey returns for a setting that holds no usable key.
        std::optional<QByteArray> key;
        bool fetched; // false: the signature's fetch failed
        Verdict verdict;
    } cases[] = {
        {"hexadecimal digits", signature_.toHex() + "\r\n", publicKey_, true, Verdict::Valid},
        {"raw bytes", signature_, publicKey_, true, Verdict::Valid},
        {"an error page", "<html>Not Found</html>", publicKey_, true, Verdict::BadSignatureFile},
        {"no key", signature_, std::nullopt, true, Verdict::NoKey},
        {"a fetch that failed", signature_, publicKey_, false, Verdict::BadSignatureFile},
    };
    for (const auto &c : cases) {
        // A row with a valid signature leaves its file behind, and the refused rows expect an
        // empty folder.
        QFile::remove(path_);
        auto download = std::make_shared<SetupDownload>(path_);
        ASSERT_EQ(feed(*download), QString()) << c.name;
        SignatureBody signature(download, c.key);
        ASSERT_TRUE(signature.take(c.signatureFile.constData(), c.signatureFile.size()).isEmpty());
        // In the failed fetch the bytes taken are a right signature. They must not count without
        // complete, so discard has to drop the setup program as well.
        if (c.fetched)
            EXPECT_TRUE(signature.complete().isEmpty());
        else
            signature.discard();
        EXPECT_EQ(signature.verdict, c.verdict) << c.name;
        EXPECT_EQ(files(),
            c.verdict == Verdict::Valid ? QStringList {QStringLiteral("Quillmora Setup.exe")} : QStringList())
            << c.name;
    }
}

} // namespace
} // namespace quill::update
