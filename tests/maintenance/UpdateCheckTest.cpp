/*
 * Exercises the comparison of version numbers, the reading of the version file, the operator's
 * texts, and the signing and verifying of a file with libsodium keys. The first tests are tables
 * of plain values and need neither files nor keys. The signature tests share a fixture that makes
 * a new key pair and a new 200000-byte file for each test, so one test may alter its file without
 * disturbing the next. They sign with signFile and give the result to verifyFile, or pass keys and
 * signatures through the forms in which they are stored.
 */
#include "maintenance/model/UpdateCheck.h"

#include "support/SigningKeys.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sodium.h>

namespace quill::update {
namespace {

TEST(UpdateCheck, ANewerReleaseIsOfferedOnlyByItsNumbersInOrder)
{
    // Against 3.2.4 a row can be lower in one place and higher in a later one: for 3.1.99 the
    // minor 1 against 2 must settle it, whatever the revision.
    const Version running {3, 2, 4};
    const struct {
        Version server;
        bool newer;
    } cases[] = {
        {{3, 2, 5}, true},
        {{3, 3, 0}, true},
        {{4, 0, 0}, true},
        {{3, 2, 4}, false},
        {{2, 9, 9}, false}, // a greater minor or revision never outweighs a smaller major
        {{3, 1, 99}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isNewer(c.server, running), c.newer) << versionText(c.server).toStdString();
}

TEST(UpdateCheck, TheVersionFileNeedsAllThreeWholeNumbers)
{
    // Section and key names count in any letter case, and lines may end in CR LF or LF. A word or
    // a negative number in one place makes the whole file unusable.
    const struct {
        const char *bytes;
        std::optional<Version> version;
    } cases[] = {
        {"[CurrentVersion]\r\ntheMajor=3\r\ntheMinor=2\r\ntheRev=5\r\n", Version {3, 2, 5}},
        {"[currentversion]\nTHEMAJOR = 4\ntheminor=0\nTheRev=0\n", Version {4, 0, 0}},
        // Only theRev: compared as 2.0.9 it would say "No Update Needed!"; it is no version file.
        {"[CurrentVersion]\ntheRev=9\n", std::nullopt},
        {"<html><body>404 Not Found</body></html>", std::nullopt},
        {"", std::nullopt},
        {"[CurrentVersion]\ntheMajor=three\ntheMinor=2\ntheRev=5\n", std::nullopt},
        {"[CurrentVersion]\ntheMajor=-3\ntheMinor=2\ntheRev=5\n", std::nullopt},
        {"[Other]\ntheMajor=3\ntheMinor=2\ntheRev=5\n", std::nullopt},
    };
    for (const auto &c : cases) {
        const VersionFileResult r = readVersionFile(QByteArray(c.bytes));
        EXPECT_EQ(r.version, c.version) << c.bytes;
        // A version and a problem text exclude each other: a refused file must say why, and an
        // accepted one must leave the text empty.
        EXPECT_EQ(r.problem.isEmpty(), c.version.has_value()) << c.bytes;
    }
}

TEST(UpdateCheck, OperatorTexts)
{
    EXPECT_EQ(noUpdateText({3, 2, 4}, {3, 2, 4}),
        QStringLiteral("No Update Needed! You have the latest Version: 3.2.4 Server Version: 3.2.4."));
    EXPECT_EQ(offerText({3, 2, 5}),
        QStringLiteral(
            "A newer version: 3.2.5  is available, would you like to download and install it now?"));
    EXPECT_EQ(noConnectionText(), QStringLiteral(" Could not get internet connection."));
}

TEST(UpdateCheck, ProgressInMegabytesToTwoDecimals)
{
    // A megabyte is 1000000 bytes here: 1065536 bytes are 1.065536, shown as 1.07. Trailing zeros
    // go, so 12500000 gives 12.5 and 3000000 gives 3.
    const struct {
        int64_t received, expected;
        const char *text;
    } cases[] = {
        {1000000 + 65536, 12500000, "1.07 of 12.5 megabytes completed"},
        {50000, 12500000, "0.05 of 12.5 megabytes completed"},
        {0, 0, "0 of 0 megabytes completed"},
        {125000, 3000000, "0.12 of 3 megabytes completed"}, // 0.125 to the even neighbour
        {100000000, 100000000, "100 of 100 megabytes completed"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(progressText(c.received, c.expected), QLatin1String(c.text));
    // The decimal sign applies to both figures.
    EXPECT_EQ(progressText(1065536, 12500000, QLatin1Char(',')),
        QStringLiteral("1,07 of 12,5 megabytes completed"));
}

class SignatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // sodium_init returns 1 when the library is already set up, as it is from the second test
        // on, and a negative number only on failure.
        ASSERT_GE(sodium_init(), 0);
        const test::SigningKeys keys = test::SigningKeys::make();
        publicKey_ = keys.publicKey;
        secretKey_ = keys.secretKey;
        path_ = dir_.filePath(QStringLiteral("setup.bin"));
        // Past one read chunk, so the multi-part hashing is exercised.
        QByteArray body(200000, '\0');
        for (int i = 0; i < body.size(); ++i)
            body[i] = char(i * 7);
        test::writeFile(path_, body);
    }
    QTemporaryDir dir_;
    QString path_;
    QByteArray publicKey_;
    QByteArray secretKey_;
};

TEST_F(SignatureTest, OnlyTheMakersSignatureOverTheWholeFileIsValid)
{
    // Signed while the file is whole; each check below then changes one thing.
    const QByteArray signature = signFile(path_, secretKey_);
    ASSERT_EQ(signature.size(), crypto_sign_BYTES);
    EXPECT_EQ(verifyFile(path_, signature, publicKey_), Verdict::Valid);

    QByteArray flipped = signature;
    // Flipping a bit changes the byte whatever the random key made of it, where a fixed value
    // might happen to match.
    flipped[10] = char(flipped[10] ^ 1);
    EXPECT_EQ(verifyFile(path_, flipped, publicKey_), Verdict::Invalid);

    EXPECT_EQ(verifyFile(path_, signature, test::SigningKeys::make().publicKey), Verdict::Invalid);

    QByteArray body = test::readFile(path_);
    // Byte 150000 lies deep in the file, so a check of its beginning alone would miss the change.
    body[150000] = char(body[150000] ^ 0x80);
    test::writeFile(path_, body);
    EXPECT_EQ(verifyFile(path_, signature, publicKey_), Verdict::Invalid) << "one changed byte";

    // The file on disk is still the altered one, so NoKey and BadSignatureFile must win over
    // Invalid.
    EXPECT_EQ(
        verifyFile(dir_.filePath(QStringLiteral("missing")), signature, publicKey_), Verdict::Unreadable);
    EXPECT_EQ(verifyFile(path_, signature, QByteArray()), Verdict::NoKey);
    EXPECT_EQ(verifyFile(path_, QByteArray(12, 'x'), publicKey_), Verdict::BadSignatureFile);
}

TEST_F(SignatureTest, KeysAndSignaturesAsTheyAreStored)
{
    const QByteArray signature = signFile(path_, secretKey_);
    EXPECT_EQ(parsePublicKey(QString::fromLatin1(publicKey_.toHex())), publicKey_);
    EXPECT_EQ(parsePublicKey(QStringLiteral("  ") + QString::fromLatin1(publicKey_.toHex().toUpper()) + "\n"),
        publicKey_);
    EXPECT_EQ(parsePublicKey(QString()), std::nullopt);
    // A key is 32 bytes or 64 digits: 62 digits are one byte short, while the next row has the
    // right length but no hexadecimal digits.
    EXPECT_EQ(parsePublicKey(QString::fromLatin1(publicKey_.toHex().left(62))), std::nullopt);
    EXPECT_EQ(parsePublicKey(QString(64, QLatin1Char('g'))), std::nullopt);
    EXPECT_EQ(parseSignature(signature), signature);
    // The same signature may come as raw bytes or as hexadecimal digits with a line end after
    // them.
    EXPECT_EQ(parseSignature(signature.toHex() + "\r\n"), signature);
    EXPECT_EQ(parseSignature("<html>Not Found</html>"), std::nullopt);
}

} // namespace
} // namespace quill::update
