#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace quill {

// The desk's INI files (quillmora.ini, the button desk's files) with the rules of the
// Windows private-profile functions they were first written with, because existing files
// and every caller depend on them; QSettings would quote, escape and reorder.
//   - sections and keys match without regard to case; the first section of a name counts
//   - blanks and tabs around keys and values are dropped; a value in matching double or
//     single quotes loses them
//   - a line starting with ';' is a comment; lines without '=' are not keys
//   - a value read is at most 254 characters (the desk's read buffer; longer values in
//     existing files are cut there, as they always were), the default too
//   - a write keeps every other line as it was, replaces a key's line in place, appends a
//     missing key at the end of its section and a missing section at the end of the file
//   - the file is Windows-1252 text with CR LF line ends
// Every read, edit and existence test of a file first lands what the write-behind
// (core/IniWriteBehind.h) still holds for it.
class IniFile {
public:
    static constexpr int kMaxValueLength = 254;

    // The stored text, or the default when the file, section or key is missing.
    static QString readString(
        const QString &path, const QString &section, const QString &key, const QString &defaultValue);
    // Creates the file, section and key as needed and saves through a temporary file, so an
    // interrupted write leaves the old file. False when the file could not be read or saved
    // (an existing file that cannot be read is left alone rather than replaced), with the
    // system's reason in error.
    static bool writeString(const QString &path, const QString &section, const QString &key,
        const QString &value, QString *error = nullptr);

    IniFile() = default;
    static IniFile fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;

    // The value of the key (not cut to the read length), or nothing when the section or key
    // is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    // The key's lines go, every one of them when the key is written twice, also from a
    // repeated section of the name; nothing when the section or key is missing.
    void removeKey(const QString &section, const QString &key);
    // The section's header and every line up to the next section go, for every section of
    // the name.
    void removeSection(const QString &section);
    // Whether the section exists and holds at least one key.
    bool sectionHasKeys(const QString &section) const;

    // Reads the file (a missing file is empty), lets edit change it and saves it through a
    // temporary file once, however many keys edit touched. False when the file could not
    // be read or saved, with the reason in error; an existing file that cannot be read is
    // left alone. An existing file whose lines the edit left as they were is not written:
    // it keeps its bytes, a damaged one too, and a value written again costs no save.
    template<class Edit> static bool editFile(const QString &path, Edit &&edit, QString *error = nullptr)
    {
        IniFile ini;
        if (!load(path, ini, error))
            return false;
        const QStringList before = ini.lines_;
        edit(ini);
        if (ini.lines_ == before && exists(path))
            return true;
        return save(path, ini, error);
    }
    static bool load(const QString &path, IniFile &ini, QString *error = nullptr);
    // How many times readString has opened and parsed a file since the program started: a
    // file it read before and that has not changed since is answered from that read.
    static uint64_t fileReads();
    // A file changed less than this long before its read is read again the next time,
    // since a second change within the file system's time step would leave its times as
    // they were (200 ms; tests that watch the reads set 0).
    static void setFreshChangeWindowMs(int ms);
    static bool save(const QString &path, const IniFile &ini, QString *error = nullptr);
    static bool exists(const QString &path);

    const QStringList &lines() const { return lines_; }

    // The section names in file order, and the keys of one section in its order.
    QStringList sectionNames() const;
    QStringList keys(const QString &section) const;

private:
    // Index of the first line of the section's header, or -1.
    qsizetype findSection(const QString &section) const;
    // Index of the key's line inside the section starting at header, or -1.
    qsizetype findKey(qsizetype header, const QString &key) const;

    QStringList lines_;
};

} // namespace quill
