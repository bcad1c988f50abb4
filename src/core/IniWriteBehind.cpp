#include "core/IniWriteBehind.h"

#include "core/IniFile.h"
#include "core/Notices.h"
#include "core/PathHelper.h"
#include "core/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <utility>

namespace quill {
namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString IniWriteBehind::keyOf(const QString &path)
{
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(paths::resolve(path)).absoluteFilePath());
}

void IniWriteBehind::setValue(
    const QString &path, const QString &section, const QString &key, const QString &value)
{
    owner_.store(std::this_thread::get_id());
    File &file = files_[keyOf(path)];
    if (file.entries.empty())
        file.path = path;
    bool found = false;
    for (Entry &e : file.entries) {
        if (sameName(e.section, section) && sameName(e.key, key)) {
            e.value = value;
            found = true;
            break;
        }
    }
    if (!found)
        file.entries.push_back({section, key, value});
    pending_.store(true);
    arm();
}

void IniWriteBehind::arm()
{
    if (armed_)
        return;
    armed_ = true;
    // Without an event loop (a tool, a plain test) the values wait for the next flush.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (!timer_) {
        timer_ = new QTimer(app);
        timer_->setSingleShot(true);
        QObject::connect(timer_, &QTimer::timeout, app, [this] { timerFired(); });
    }
    timer_->start(kDelayMs);
}

void IniWriteBehind::timerFired()
{
    armed_ = false;
    flushAll();
}

bool IniWriteBehind::hasPending(const QString &path) const
{
    return files_.count(keyOf(path)) > 0;
}

bool IniWriteBehind::flush(const QString &path)
{
    if (files_.empty())
        return true;
    const QString key = keyOf(path);
    const auto found = files_.find(key);
    if (found == files_.end())
        return true;
    // Out of the table before the write: the write reads and saves the same file through
    // the file edge, which asks here again and must find nothing.
    File file = std::move(found->second);
    files_.erase(found);
    pending_.store(!files_.empty());
    return write(key, std::move(file));
}

void IniWriteBehind::flushUnder(const QString &folder)
{
    if (files_.empty() || folder.isEmpty())
        return;
    const QString prefix = keyOf(folder) + QLatin1Char('/');
    QStringList below;
    for (const auto &[key, file] : files_) {
        if (key.startsWith(prefix))
            below << file.path;
    }
    for (const QString &path : below)
        flush(path);
}

void IniWriteBehind::flushAll()
{
    // All taken at once: a value that arrives while a failed write's message is shown
    // waits for the next flush instead of extending this one.
    std::map<QString, File> all = std::exchange(files_, {});
    pending_.store(false);
    for (auto &[key, file] : all)
        write(key, std::move(file));
}

void IniWriteBehind::reset()
{
    if (timer_)
        timer_->stop();
    armed_ = false;
    flushAll();
    failing_.clear();
}

void IniWriteBehind::flushBeforeAccess(const QString &path)
{
    if (!pending_.load())
        return;
    if (owner_.load() != std::this_thread::get_id())
        return;
    flush(path);
}

bool IniWriteBehind::write(const QString &key, File file)
{
    QString error;
    const bool saved = IniFile::editFile(
        file.path,
        [&](IniFile &ini) {
            for (const Entry &e : file.entries)
                ini.setValue(e.section, e.key, e.value);
        },
        &error);
    if (saved) {
        failing_.removeAll(key);
        return true;
    }
    if (failing_.contains(key))
        return false;
    failing_ << key;
    QStringList where;
    for (const Entry &e : file.entries)
        where << QStringLiteral("[%1] \"%2\"").arg(e.section, e.key);
    notices::report(QStringLiteral("The settings could not be saved in %1 (%2): %3")
                        .arg(safefile::shownPath(file.path), where.join(QStringLiteral(", ")), error));
    return false;
}

IniWriteBehind &iniWriteBehind()
{
    static IniWriteBehind writeBehind;
    return writeBehind;
}

void flushPendingWrites(const QString &path)
{
    iniWriteBehind().flushBeforeAccess(path);
}

} // namespace quill
