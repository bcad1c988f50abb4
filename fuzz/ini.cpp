// An INI file (quillmora.ini, the button desk's files): every key the file seems to hold is
// looked up, and a value the desk writes into it must read back, also after a save.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "core/IniFile.h"

namespace quill::fuzz {

int ini(const uint8_t *data, size_t size)
{
    prepareOnce();
    IniFile file = IniFile::fromBytes(bytesOf(data, size));

    // Look up what the lines look like: sections and keys as a reader would guess them.
    QString section = QStringLiteral("Main");
    int lookups = 0;
    for (const QString &line : file.lines()) {
        if (++lookups > 64)
            break;
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
            section = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
            continue;
        }
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (eq > 0)
            (void)file.value(section, t.left(eq));
    }

    const QString key = QStringLiteral("DMX Refresh Rate");
    const QString written = QStringLiteral("25");
    file.setValue(section, key, written);
    if (file.value(section, key) != written)
        fail("ini", QStringLiteral("a value written into section \"%1\" does not read back").arg(section));
    const IniFile saved = IniFile::fromBytes(file.toBytes());
    if (saved.value(section, key) != written)
        fail("ini",
            QStringLiteral("a value written into section \"%1\" does not read back after a save")
                .arg(section));
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(ini)
