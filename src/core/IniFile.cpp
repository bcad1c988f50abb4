#include "core/IniFile.h"

#include "core/Cp1252.h"
#include "core/IniWriteBehind.h"
#include "core/PathHelper.h"
#include "core/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <time.h>

namespace quill {
namespace {

// The files last read by readString, parsed. A fader on a MIDI wing asks its binding file
// for every value it sends, hundreds a second, and the settings are read wherever they are
// needed: each read must not open and parse the file again. An entry counts while the file
// is the one it was read from (device, inode, size, change times); a file changed within a
// moment of its read is not kept, since a second change inside the file system's time step
// would leave those times as they were.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};
    bool operator==(const FileIdentity &o) const
    {
        return device == o.device && inode == o.inode && size == o.size
            && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
            && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<FileIdentity> identityOf(const QString &file)
{
    struct stat st { };
    if (::stat(QFile::encodeName(file).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileIdentity {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// How close to its read a change makes a file too fresh to keep, in nanoseconds.
std::atomic<int64_t> gFreshChangeNs {200'000'000};
std::atomic<uint64_t> gFileReads {0};

bool changedJustBefore(const FileIdentity &id)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const auto ns = [](const timespec &t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return ns(now) - std::max(ns(id.modified), ns(id.changed))
        < gFreshChangeNs.load(std::memory_order_relaxed);
}

struct ReadCache {
    static constexpr qsizetype kFiles = 16;
    struct Entry {
        FileIdentity identity;
        IniFile ini;
    };
    std::mutex mutex;
    QHash<QString, Entry> files;
};

ReadCache &readCache()
{
    static ReadCache cache;
    return cache;
}

void forgetRead(const QString &file)
{
    ReadCache &cache = readCache();
    const std::lock_guard lock(cache.mutex);
    cache.files.remove(file);
}

// The section name of a header line ("[Name]", blanks allowed around and inside the
// brackets), or nothing for any other line.
std::optional<QString> sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

struct KeyLine {
    QString key;
    QString value;
};

std::optional<KeyLine> keyLine(const QString &line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'['))
        return std::nullopt;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    KeyLine k {t.left(eq).trimmed(), t.mid(eq + 1).trimmed()};
    const QString &v = k.value;
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        k.value = v.mid(1, v.size() - 2);
    return k;
}

// A line end inside a name or value would start a line of its own (a key nobody wrote).
QString oneLine(const QString &text)
{
    QString t = text;
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile IniFile::fromBytes(const QByteArray &bytes)
{
    IniFile ini;
    const QString text = cp1252::decode(bytes);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        ini.lines_.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        ini.lines_.append(text.mid(start));
    return ini;
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (const QString &line : lines_) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return cp1252::encode(text);
}

qsizetype IniFile::findSection(const QString &section) const
{
    const QString wanted = section.trimmed();
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i]);
        if (name && sameName(*name, wanted))
            return i;
    }
    return -1;
}

qsizetype IniFile::findKey(qsizetype header, const QString &key) const
{
    const QString wanted = key.trimmed();
    for (qsizetype i = header + 1; i < lines_.size() && !sectionName(lines_[i]); ++i) {
        const auto k = keyLine(lines_[i]);
        if (k && sameName(k->key, wanted))
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype line = findKey(header, key);
    if (line < 0)
        return std::nullopt;
    return keyLine(lines_[line])->value;
}

void IniFile::setValue(const QString &sectionText, const QString &keyText, const QString &valueText)
{
    const QString section = oneLine(sectionText);
    const QString key = oneLine(keyText);
    const QString value = oneLine(valueText);
    const qsizetype header = findSection(section);
    if (header < 0) {
        lines_.append(u'[' + section.trimmed() + u']');
        lines_.append(key.trimmed() + u'=' + value);
        return;
    }
    const qsizetype line = findKey(header, key);
    if (line >= 0) {
        // The stored spelling of the key stays, so a file edited by hand keeps its look.
        lines_[line] = keyLine(lines_[line])->key + u'=' + value;
        return;
    }
    // After the section's last line that holds anything, so the blank line that usually
    // separates it from the next section stays where it is.
    qsizetype insertAt = header + 1;
    for (qsizetype i = header + 1; i < lines_.size() && !sectionName(lines_[i]); ++i) {
        if (!lines_[i].trimmed().isEmpty())
            insertAt = i + 1;
    }
    lines_.insert(insertAt, key.trimmed() + u'=' + value);
}

QString IniFile::readString(
    const QString &path, const QString &section, const QString &key, const QString &defaultValue)
{
    std::optional<QString> stored;
    if (!path.isEmpty()) {
        // A value waiting to be written is what the file will hold: read as the file will
        // give it back, without waiting for the disk. The waiting values change only their
        // own keys, so any other key is read from the file as it is.
        if (const std::optional<QString> waiting = valueWaitingToBeWritten(path, section, key)) {
            IniFile one;
            one.setValue(section, key, *waiting);
            return fromBytes(one.toBytes()).value(section, key).value_or(defaultValue).left(kMaxValueLength);
        }
        const QString file = paths::resolve(path);
        const std::optional<FileIdentity> identity = identityOf(file);
        ReadCache &cache = readCache();
        std::unique_lock lock(cache.mutex);
        const auto known = identity ? cache.files.constFind(file) : cache.files.cend();
        if (known != cache.files.cend() && known->identity == *identity) {
            stored = known->ini.value(section, key);
        } else {
            cache.files.remove(file);
            lock.unlock();
            QByteArray bytes;
            if (identity && safefile::readAsItStands(file, bytes)) {
                gFileReads.fetch_add(1, std::memory_order_relaxed);
                IniFile ini = fromBytes(bytes);
                stored = ini.value(section, key);
                // Kept only when the file is still the one the times named before the read.
                if (!changedJustBefore(*identity) && identityOf(file) == identity) {
                    lock.lock();
                    if (cache.files.size() >= ReadCache::kFiles)
                        cache.files.erase(cache.files.begin());
                    cache.files.insert(file, ReadCache::Entry {*identity, std::move(ini)});
                }
            }
        }
    }
    return stored.value_or(defaultValue).left(kMaxValueLength);
}

void IniFile::removeKey(const QString &section, const QString &key)
{
    // Every line of the key goes, in every section of the name: a key written twice (by
    // hand, or by an older writer) would otherwise come back the moment its first line went.
    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    bool inSection = false;
    for (qsizetype i = 0; i < lines_.size();) {
        if (const auto name = sectionName(lines_[i])) {
            inSection = sameName(*name, wantedSection);
        } else if (inSection) {
            const auto k = keyLine(lines_[i]);
            if (k && sameName(k->key, wantedKey)) {
                lines_.removeAt(i);
                continue;
            }
        }
        ++i;
    }
}

void IniFile::removeSection(const QString &section)
{
    // Every section of the name goes, for the same reason as a repeated key.
    for (qsizetype header = findSection(section); header >= 0; header = findSection(section)) {
        qsizetype end = header + 1;
        while (end < lines_.size() && !sectionName(lines_[end]))
            ++end;
        lines_.remove(header, end - header);
    }
}

bool IniFile::sectionHasKeys(const QString &section) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return false;
    for (qsizetype i = header + 1; i < lines_.size() && !sectionName(lines_[i]); ++i) {
        if (keyLine(lines_[i]))
            return true;
    }
    return false;
}

bool IniFile::load(const QString &path, IniFile &ini, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("No file name");
        return false;
    }
    // Before the existence test: a pending value may be what creates the file.
    flushPendingWrites(path);
    const QString file = paths::resolve(path);
    QByteArray bytes;
    if (QFileInfo::exists(file) && !safefile::readAll(file, bytes, error))
        return false;
    ini = fromBytes(bytes);
    return true;
}

uint64_t IniFile::fileReads()
{
    return gFileReads.load(std::memory_order_relaxed);
}

void IniFile::setFreshChangeWindowMs(int ms)
{
    gFreshChangeNs.store(int64_t(std::max(ms, 0)) * 1'000'000, std::memory_order_relaxed);
}

bool IniFile::exists(const QString &path)
{
    if (!path.isEmpty())
        flushPendingWrites(path);
    return !path.isEmpty() && QFileInfo::exists(paths::resolve(path));
}

bool IniFile::save(const QString &path, const IniFile &ini, QString *error)
{
    const QString file = paths::resolve(path);
    forgetRead(file);
    return safefile::writeAtomically(file, ini.toBytes(), error);
}

bool IniFile::writeString(
    const QString &path, const QString &section, const QString &key, const QString &value, QString *error)
{
    return editFile(
        path, [&](IniFile &ini) { ini.setValue(section, key, value); }, error);
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    for (const QString &line : lines_) {
        if (const auto name = sectionName(line))
            names << *name;
    }
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList found;
    const qsizetype header = findSection(section);
    if (header < 0)
        return found;
    for (qsizetype i = header + 1; i < lines_.size() && !sectionName(lines_[i]); ++i) {
        if (const auto k = keyLine(lines_[i]))
            found << k->key;
    }
    return found;
}

} // namespace quill
