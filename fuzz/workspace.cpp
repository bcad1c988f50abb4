// The workspace file (.QWS): the decode, and the windows it names written back (numbered
// as a save numbers them) and read again.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "core/WorkspaceFile.h"

namespace quill::fuzz {

int workspace(const uint8_t *data, size_t size)
{
    prepareOnce();
    std::vector<workspace::WorkspaceRecord> records;
    QString error;
    if (!workspace::decodeWorkspace(bytesOf(data, size), records, error))
        return 0;
    for (size_t i = 0; i < records.size(); ++i)
        records[i].Number = static_cast<int32_t>(i + 1);
    std::vector<workspace::WorkspaceRecord> reread;
    if (!workspace::decodeWorkspace(workspace::encodeWorkspace(records), reread, error))
        fail("workspace", QStringLiteral("a workspace the desk wrote is refused: ") + error);
    if (reread.size() != records.size())
        fail("workspace",
            QStringLiteral("%1 windows written back read as %2").arg(records.size()).arg(reread.size()));
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(workspace)
