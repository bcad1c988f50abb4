// The update server's answers: any bytes as the version file "currentVersion.ini" and as a
// setup program's signature file. A version is read only from a file with all three keys as
// whole numbers, and a signature is 64 bytes or nothing.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "maintenance/model/UpdateCheck.h"

namespace quill::fuzz {

int update_version(const uint8_t *data, size_t size)
{
    prepareOnce();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const update::VersionFileResult r = update::readVersionFile(bytes);
    if (r.version.has_value() == !r.problem.isEmpty())
        fail("update_version", QStringLiteral("a version and a problem, or neither"));
    if (r.version) {
        const update::Version v = *r.version;
        if (v.major < 0 || v.minor < 0 || v.rev < 0)
            fail("update_version", QStringLiteral("a negative version ") + update::versionText(v));
        const update::Version running {3, 2, 4};
        if (update::isNewer(v, running) && update::isNewer(running, v))
            fail("update_version", QStringLiteral("newer both ways: ") + update::versionText(v));
        if (update::isNewer(v, v))
            fail("update_version", QStringLiteral("newer than itself: ") + update::versionText(v));
    }
    const std::optional<QByteArray> signature = update::parseSignature(bytes);
    if (signature && signature->size() != 64)
        fail("update_version", QStringLiteral("a signature of %1 bytes").arg(signature->size()));
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(update_version)
