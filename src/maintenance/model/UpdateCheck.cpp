/*
 * Decides from plain bytes and files whether an update is offered and whether a setup program
 * carries the right signature. readVersionFile() turns the server's reply into a Version,
 * isNewer() compares it with the running one, and the text functions word the result.
 * parsePublicKey() and parseSignature() bring their input to the exact lengths verifyFile()
 * demands. verifyFile() and signFile() share feedFile(), so both compute the signature over the
 * same chunked reading of the file.
 */
#include "maintenance/model/UpdateCheck.h"

#include "core/BasicNumbers.h"
#include "core/IniFile.h"

#include <QFile>
#include <cctype>
#include <sodium.h>

namespace quill::update {
namespace {

bool sodiumReady()
{
    // sodium_init() gives 0 the first time, 1 when the library is already initialised and -1 on
    // failure, so 1 must count as ready too. The static keeps the first answer for the life of the
    // process.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> fromHex(const QByteArray &text, int bytes)
{
    const QByteArray t = text.trimmed();
    if (t.size() != bytes * 2)
        return std::nullopt;
    // QByteArray::fromHex() skips characters that are not hexadecimal digits, so a mistyped key
    // would come out shorter than the length just checked. Each digit is therefore tested first.
    for (char c : t) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    return QByteArray::fromHex(t);
}

QString twoDecimals(double v, QChar decimalPoint)
{
    // The 'f' format with two decimals writes a point whatever the locale, so the loop below stops
    // there at the latest and whole zeros survive: 12.5 gives "12.50", then "12.5"; 10 gives
    // "10.00", "10.", then "10".
    QString text = QString::number(basic::roundHalfEven(v * 100) / 100, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}

// Feeds the whole file, chunk by chunk, into the multi-part signature state; false when the
// file cannot be read to its end.
bool feedFile(const QString &path, crypto_sign_state &state)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Starts the state afresh, so the caller passes it in uninitialised. After a false return it
    // covers part of the file at most and must not be finalised.
    crypto_sign_init(&state);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        crypto_sign_update(&state, reinterpret_cast<const unsigned char *>(chunk.constData()), size_t(n));
    }
}

} // namespace

bool isNewer(const Version &server, const Version &running)
{
    // The first field that differs decides, so 3.0.0 is newer than 2.9.9. Equal versions are not
    // newer.
    if (server.major != running.major)
        return server.major > running.major;
    if (server.minor != running.minor)
        return server.minor > running.minor;
    return server.rev > running.rev;
}

QString versionText(const Version &v)
{
    return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.rev);
}

VersionFileResult readVersionFile(const QByteArray &bytes)
{
    VersionFileResult result;
    if (bytes.trimmed().isEmpty()) {
        result.problem = QStringLiteral("the version file is empty");
        return result;
    }
    const IniFile ini = IniFile::fromBytes(bytes);
    Version v;
    // The table points into the local v, which reaches the result after all three keys have been
    // read. A failure on the third key therefore leaves result.version empty, not half filled.
    const struct {
        const char *key;
        int32_t *field;
    } keys[] = {{"theMajor", &v.major}, {"theMinor", &v.minor}, {"theRev", &v.rev}};
    for (const auto &k : keys) {
        const std::optional<QString> text = ini.value(QStringLiteral("CurrentVersion"), QLatin1String(k.key));
        if (!text) {
            result.problem = QStringLiteral("the version file has no %1").arg(QLatin1String(k.key));
            return result;
        }
        bool ok = false;
        // toInt() also fails on a number too large for an int, so an overflowing value is refused
        // like a word. The sign needs its own test, because "-1" converts without error.
        const int value = text->left(IniFile::kMaxValueLength).trimmed().toInt(&ok);
        if (!ok || value < 0) {
            result.problem = QStringLiteral("%1 is not a whole number").arg(QLatin1String(k.key));
            return result;
        }
        *k.field = value;
    }
    result.version = v;
    return result;
}

QString noConnectionText()
{
    return QStringLiteral(" Could not get internet connection.");
}

QString noServerText()
{
    return QStringLiteral("No update server is set: enter its address as Server in the [Update] section of "
                          "quillmora.ini.");
}

QString noUpdateText(const Version &running, const Version &server)
{
    return QStringLiteral("No Update Needed! You have the latest Version: ") + versionText(running)
        + QStringLiteral(" Server Version: ") + versionText(server) + QLatin1Char('.');
}

QString offerText(const Version &server)
{
    return QStringLiteral("A newer version: ") + versionText(server)
        + QStringLiteral("  is available, would you like to download and install it now?");
}

QString badVersionFileText(const QString &problem)
{
    return QStringLiteral("The update server's answer is not a version file (%1).").arg(problem);
}

QString verificationFailedText()
{
    return QStringLiteral(
        "The downloaded setup program failed verification: its signature does not match the "
        "maker's key. It has been deleted.");
}

QString keptText(const QString &path)
{
    return QStringLiteral(
               "The setup program was downloaded and its signature verified. The desk does not start "
               "it: install it when the show is over. It is kept in ")
        + path;
}

QString progressText(int64_t received, int64_t expected, QChar decimalPoint)
{
    // Megabytes here are 1,000,000 bytes, unlike the 1024-based units of sizeText(): 1070000 of
    // 12500000 bytes reads "1.07 of 12.5".
    return twoDecimals(double(received) / 1e6, decimalPoint) + QStringLiteral(" of ")
        + twoDecimals(double(expected) / 1e6, decimalPoint) + QStringLiteral(" megabytes completed");
}

std::optional<QByteArray> parsePublicKey(const QString &text)
{
    // toLatin1() turns characters outside Latin-1 into '?', which the digit test in fromHex() then
    // refuses.
    return fromHex(text.toLatin1(), crypto_sign_PUBLICKEYBYTES);
}

std::optional<QByteArray> parseSignature(const QByteArray &bytes)
{
    // The raw form is recognised by its length and taken untrimmed, since a signature byte may
    // happen to equal a blank. Raw bytes with a line end after them match neither form and give
    // nothing.
    if (bytes.size() == crypto_sign_BYTES)
        return bytes;
    return fromHex(bytes, crypto_sign_BYTES);
}

Verdict verifyFile(const QString &path, const QByteArray &signature, const QByteArray &publicKey)
{
    // The lengths are checked before the file is read because libsodium takes bare pointers and
    // reads a fixed number of bytes from each. A library that cannot start is also reported as
    // NoKey.
    if (!sodiumReady() || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return Verdict::NoKey;
    if (signature.size() != crypto_sign_BYTES)
        return Verdict::BadSignatureFile;
    crypto_sign_state state;
    if (!feedFile(path, state))
        return Verdict::Unreadable;
    const int ok
        = crypto_sign_final_verify(&state, reinterpret_cast<const unsigned char *>(signature.constData()),
            reinterpret_cast<const unsigned char *>(publicKey.constData()));
    return ok == 0 ? Verdict::Valid : Verdict::Invalid;
}

QByteArray signFile(const QString &path, const QByteArray &secretKey)
{
    crypto_sign_state state;
    // feedFile() stands last, so a wrong key length costs no reading and the state is complete
    // once this test is passed. An empty result means that no signature was made.
    if (!sodiumReady() || secretKey.size() != crypto_sign_SECRETKEYBYTES || !feedFile(path, state))
        return {};
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_final_create(&state, reinterpret_cast<unsigned char *>(signature.data()), nullptr,
        reinterpret_cast<const unsigned char *>(secretKey.constData()));
    return signature;
}

} // namespace quill::update
