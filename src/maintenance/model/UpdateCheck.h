#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// The update check's rules, without the network: the version file the update server
// publishes, the comparison with the running version, the operator's texts, the download's
// progress line and the signature check of a downloaded setup program.
//
// The version file "currentVersion.ini":
//   [CurrentVersion]
//   theMajor=3
//   theMinor=2
//   theRev=5
// The setup program's signature is an Ed25519 signature in libsodium's multi-part form
// (Ed25519ph: crypto_sign_init/update/final_create over the whole file), served beside the
// program as "<name>.sig": 64 raw bytes, or their 128 hexadecimal digits. The public key is
// the setting "PublicKey" of [Update] in quillmora.ini, 64 hexadecimal digits; the server's
// address is "Server" of the same section, empty in a new program folder.
namespace quill::update {

inline const QString kSettingsSection = QStringLiteral("Update");
inline const QString kServerKey = QStringLiteral("Server");
inline const QString kPublicKeyKey = QStringLiteral("PublicKey");
inline const QString kVersionFileName = QStringLiteral("currentVersion.ini");
inline const QString kSetupFileName = QStringLiteral("Quillmora Setup.exe");
inline const QString kSignatureSuffix = QStringLiteral(".sig");

struct Version {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t rev = 0;
    friend bool operator==(const Version &, const Version &) = default;
};

// Whether server is a newer release than running: a greater major, or the same major and a
// greater minor, or both the same and a greater revision.
bool isNewer(const Version &server, const Version &running);
QString versionText(const Version &v); // "3.2.4"

// A version file read: the version, or why it cannot be compared. A file that is not one
// (an error page, an empty reply, a key missing or not a whole number) is an error, never
// an old version that would say "No Update Needed!".
struct VersionFileResult {
    std::optional<Version> version;
    QString problem;
};
VersionFileResult readVersionFile(const QByteArray &bytes);

// The operator's texts.
QString noConnectionText(); // " Could not get internet connection."
QString noServerText();
QString noUpdateText(const Version &running, const Version &server);
QString offerText(const Version &server);
QString badVersionFileText(const QString &problem);
QString verificationFailedText();
QString keptText(const QString &path);

// "1.07 of 12.5 megabytes completed": both to two decimals (half to even) without trailing
// zeros, with the locale's decimal separator.
QString progressText(int64_t received, int64_t expected, QChar decimalPoint = QLatin1Char('.'));

// The signature check.
enum class Verdict { Valid, Invalid, NoKey, BadSignatureFile, Unreadable };
// 32 bytes from 64 hexadecimal digits (blanks around are ignored), or nothing.
std::optional<QByteArray> parsePublicKey(const QString &text);
// 64 bytes from the raw signature or its hexadecimal digits, or nothing.
std::optional<QByteArray> parseSignature(const QByteArray &bytes);
// Reads the file in chunks, so a setup program of any size is never held whole in memory.
Verdict verifyFile(const QString &path, const QByteArray &signature, const QByteArray &publicKey);

// Signs a file as the maker does (for the tests' servers and the maker's own tool).
QByteArray signFile(const QString &path, const QByteArray &secretKey);

} // namespace quill::update
