// A DDL fixture description, imported as the profile editor imports the file.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "fixtures/model/DdlImport.h"
#include "fixtures/model/FixtureProfileFile.h"

namespace quill::fuzz {

int ddl(const uint8_t *data, size_t size)
{
    prepareOnce();
    // The import reads only from a path: its line splitting and code page are part of it.
    const QString path = scratchFile(QStringLiteral("input.DDL"), bytesOf(data, size));
    ProfileEditorFields fields;
    const ddl::DdlResult result = ddl::importDdlProfile(path, fields, QStringLiteral("profiles@example.org"));
    if (result.outcome == ddl::DdlOutcome::NoFile)
        fail("ddl", QStringLiteral("the import did not find the file it was given"));
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(ddl)
