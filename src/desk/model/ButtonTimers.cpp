/*
 * Edits the INI file whose sections switch desk buttons by the clock, and finds the action due at
 * a given minute. The file methods of ButtonTimers load it afresh on each call, change the copy in
 * memory, and write it back only when its bytes differ. A successful save raises a counter for the
 * whole program, which ButtonTimerSchedule::follow compares to learn that it must read again. The
 * schedule loads on one worker thread and takes results back through queued calls, so its dueEvent
 * looks only at memory. TimerFiring then lets a due event through once within its minute.
 */
#include "desk/model/ButtonTimers.h"

#include "desk/model/DeskPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QRegularExpression>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <mutex>

namespace quill {
namespace buttonTimers {

const QStringList &dayWords()
{
    static const QStringList words {QStringLiteral("Daily"), QStringLiteral("Sunday"),
        QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
        QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday")};
    return words;
}

// Index 0, Daily, never comes out: Monday gives 1 % 7 + 1 = 2 and Sunday 7 % 7 + 1 = 1. The date
// has to be valid, as an invalid one has day 0 and would pass for a Sunday.
QString weekdayWord(const QDate &date)
{
    // Qt counts Monday 1 .. Sunday 7; the words run Sunday .. Saturday.
    return dayWords().at(date.dayOfWeek() % 7 + 1);
}

QString timeText(const QTime &time)
{
    // Always the English designators: the file has to match itself on every system.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    // Hour 0 is written as 12 AM and hour 12 as 12 PM; 20:15 becomes 08:15 PM. The zero padding
    // matters because this text becomes part of a section name that is later looked up as text.
    return QStringLiteral("%1:%2 %3")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

std::optional<QTime> parseTimeText(const QString &text)
{
    // The last group takes what follows the minutes without the spaces around it: empty for a
    // 24-hour time, "pm" for 8:15pm.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*(.*?)\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const QString designator = m.captured(3);
    if (minute > 59)
        return std::nullopt;
    if (designator.isEmpty()) {
        if (hour > 23)
            return std::nullopt;
        return QTime(hour, minute);
    }
    const QLocale system = QLocale::system();
    const auto is = [&designator](const QString &word) {
        return !word.isEmpty() && designator.compare(word, Qt::CaseInsensitive) == 0;
    };
    const bool am = is(QStringLiteral("AM")) || is(system.amText());
    const bool pm = is(QStringLiteral("PM")) || is(system.pmText());
    // A designator limits the hour to 1 to 12, so 13:00 PM is refused. Below, hour % 12 turns 12
    // into 0: 12:05 AM gives 00:05, 12:05 PM gives 12:05 and 8:15 PM gives 20:15.
    if ((!am && !pm) || hour < 1 || hour > 12)
        return std::nullopt;
    return QTime((hour % 12) + (pm ? 12 : 0), minute);
}

QString actionSection(const QTime &time, const QString &dayWord)
{
    return timeText(time) + QLatin1Char(',') + dayWord;
}

QString recordSection(const QString &page, const QString &button)
{
    return page + QLatin1Char(',') + button;
}

bool daysOverlap(const QString &a, const QString &b)
{
    const QString daily = dayWords().constFirst();
    return a.compare(b, Qt::CaseInsensitive) == 0 || a.compare(daily, Qt::CaseInsensitive) == 0
        || b.compare(daily, Qt::CaseInsensitive) == 0;
}

} // namespace buttonTimers

namespace {

using namespace buttonTimers;

const QString kPageName = QStringLiteral("PageName");
const QString kButton = QStringLiteral("Button");
const QString kStatus = QStringLiteral("Status");
const QString kActive = QStringLiteral("Active");
// The keys of a record are one of these two with a day word behind it, such as TimeOnDaily or
// TimeOffMonday.
const QString kTimeOn = QStringLiteral("TimeOn");
const QString kTimeOff = QStringLiteral("TimeOff");
const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");

// A key as the desk's INI reader gives it: at most 254 characters, empty when missing.
QString read(const IniFile &ini, const QString &section, const QString &key)
{
    return ini.value(section, key).value_or(QString()).left(IniFile::kMaxValueLength);
}

// True for an action section that names exactly this button; only the page is compared without the
// spaces around it. Records are written without a PageName, so a walk over all sections passes
// them by when the page has a name.
bool switchesButton(const IniFile &ini, const QString &section, const QString &page, const QString &button)
{
    return read(ini, section, kPageName).trimmed() == page.trimmed() && read(ini, section, kButton) == button;
}

// An action section that names a page or a button holds its minute.
bool holdsMinute(const IniFile &ini, const QString &section)
{
    // One of the two names is enough to block the minute for other timers, while dueEvent needs
    // both before it acts.
    return !read(ini, section, kPageName).isEmpty() || !read(ini, section, kButton).isEmpty();
}

// Drops the seconds, so that two times within one minute compare equal in findConflicts. An
// invalid time, such as the one of a side that was never set, becomes midnight.
QTime toMinute(const QTime &t)
{
    return t.isValid() ? QTime(t.hour(), t.minute()) : QTime(0, 0);
}

void removeWholeSection(IniFile &ini, const QString &section)
{
    // The first section of a name is the one read; repeats of it go as well.
    while (ini.sectionNames().contains(section.trimmed(), Qt::CaseInsensitive))
        ini.removeSection(section);
}

} // namespace

bool TimerSide::any() const
{
    return std::any_of(days.begin(), days.end(), [](bool d) { return d; });
}

QStringList TimerSide::writtenDays() const
{
    // Weekdays returned beside Daily would overlap with it in findConflicts, and the side would be
    // reported as clashing with itself.
    if (days[0])
        return {dayWords().constFirst()};
    QStringList out;
    for (int i = 1; i < kDayCount; ++i)
        if (days[size_t(i)])
            out << dayWords().at(i);
    return out;
}

QString ButtonTimers::fileOfShow(const QString &show)
{
    return QDir(deskPages::showFolder(show)).filePath(QStringLiteral("buttonTimers.ini"));
}

namespace {

std::atomic<uint64_t> gSavesMade {0};

bool saveTimerFile(const QString &path, const IniFile &ini, QString *error)
{
    const bool saved = IniFile::save(path, ini, error);
    // A failed save is not counted, so it makes no schedule read again. Relaxed order is enough
    // for a number that only tells that a save took place.
    if (saved)
        gSavesMade.fetch_add(1, std::memory_order_relaxed);
    return saved;
}

} // namespace

uint64_t ButtonTimers::savesMade()
{
    return gSavesMade.load(std::memory_order_relaxed);
}

ButtonTimers::ButtonTimers(QString path)
    : path_(std::move(path))
{
}

ButtonTimers::Loaded ButtonTimers::load(const QString &page, const QString &button) const
{
    Loaded out;
    IniFile ini;
    if (!IniFile::load(path_, ini, &out.fileError))
        return out;
    const QString record = recordSection(page, button);
    for (int side = 0; side < 2; ++side) {
        TimerSide &s = side == 0 ? out.settings.on : out.settings.off;
        const QString prefix = side == 0 ? kTimeOn : kTimeOff;
        for (int i = 0; i < kDayCount; ++i) {
            // The day comes from the key and only the time from the value, so the day word behind
            // the value's comma is not looked at.
            const QString key = prefix + dayWords().at(i);
            const QString value = read(ini, record, key).trimmed();
            if (value.isEmpty())
                continue;
            // The value names the action's section: the time, a comma, the day.
            const std::optional<QTime> time = parseTimeText(value.section(QLatin1Char(','), 0, 0));
            if (!time) {
                out.brokenEntries << QStringLiteral("%1 = \"%2\"").arg(key, value);
                continue;
            }
            // Days are walked from Daily to Saturday: with Monday at 08:00 AM and Friday at 09:00
            // AM both days are checked and the side shows 09:00 AM.
            s.days[size_t(i)] = true;
            s.time = *time; // the last day found sets the time
        }
    }
    return out;
}

void ButtonTimers::removeButton(IniFile &ini, const QString &page, const QString &button)
{
    // Every action that switches the button, not only those its record names: what an
    // older save left for days since unchecked or a time since changed would fire on.
    const QStringList sections = ini.sectionNames();
    // Walks the list of names taken beforehand, because sections leave ini during the loop.
    for (const QString &section : sections) {
        if (switchesButton(ini, section, page, button))
            removeWholeSection(ini, section);
    }
    removeWholeSection(ini, recordSection(page, button));
}

// Expects an ini from which the button's own entries are gone, otherwise a timer saved before
// would clash with itself; conflicts and save both call removeButton first. The result lists the
// switch-on side before the switch-off side.
std::vector<ButtonTimers::Conflict> ButtonTimers::findConflicts(
    const IniFile &ini, const QString &page, const QString &button, const ButtonTimerSettings &settings)
{
    std::vector<Conflict> out;
    struct Written {
        QTime time;
        QString day;
        QString section;
    };
    std::vector<Written> written;
    for (int side = 0; side < 2; ++side) {
        const TimerSide &s = side == 0 ? settings.on : settings.off;
        const QTime time = toMinute(s.time);
        for (const QString &day : s.writtenDays()) {
            const QString section = actionSection(time, day);
            // A Daily action is checked against all eight sections of its minute, a Monday action
            // only against those of Daily and Monday.
            for (const QString &other : dayWords()) {
                const QString held = actionSection(time, other);
                if (daysOverlap(day, other) && holdsMinute(ini, held)) {
                    out.push_back({section, held, read(ini, held, kPageName), read(ini, held, kButton),
                        read(ini, held, kStatus), false});
                }
            }
            // The button's own two sides are compared here, since neither is in ini. The days of
            // one side never overlap each other, so a hit means that switch-off meets switch-on;
            // that is why the entry carries the status ON.
            for (const Written &w : written) {
                if (w.time == time && daysOverlap(w.day, day))
                    out.push_back({section, w.section, page, button, kOn, true});
            }
            written.push_back({time, day, section});
        }
    }
    return out;
}

std::vector<ButtonTimers::Conflict> ButtonTimers::conflicts(
    const QString &page, const QString &button, const ButtonTimerSettings &settings) const
{
    IniFile ini;
    if (!IniFile::load(path_, ini))
        return {};
    // Only the copy in memory loses the button's entries; the file stays as it is.
    removeButton(ini, page, button);
    return findConflicts(ini, page, button, settings);
}

QString ButtonTimers::conflictText(const Conflict &c)
{
    // Takes a section name apart at its first comma: "08:15 PM,Monday" gives the time "08:15 PM"
    // and the day "Monday".
    const QString when = c.section.section(QLatin1Char(','), 0, 0);
    const QString day = c.section.section(QLatin1Char(','), 1);
    if (c.ownOtherSide)
        return QStringLiteral("Turn On and Turn OFF of this button are both at %1 on %2. "
                              "Choose another time for one of them.")
            .arg(when, day);
    // Names the day of the section that holds the minute, which can differ from the day asked for:
    // a Monday timer blocked by a daily one reads "on Daily".
    return QStringLiteral("Another timer acts at %1 on %2 already: it turns button \"%3\" of page \"%4\" %5. "
                          "Only one timer can act at the same minute and day; choose another time or day.")
        .arg(when, c.heldBy.section(QLatin1Char(','), 1), c.button, c.page, c.status);
}

// An empty result means no error, also when there was nothing to write.
QString ButtonTimers::save(
    const QString &page, const QString &button, const ButtonTimerSettings &settings) const
{
    if (button.isEmpty())
        return {};
    IniFile ini;
    QString error;
    if (!IniFile::load(path_, ini, &error))
        return error;
    // Kept for the comparison at the end: an edit that leaves the same bytes is not written, and
    // the save count does not move.
    const QByteArray before = ini.toBytes();
    removeButton(ini, page, button);
    const std::vector<Conflict> clash = findConflicts(ini, page, button, settings);
    // The first clash is enough to refuse. The entries removed above are missing only from the
    // local ini, so the button's old timers stay in the file.
    if (!clash.empty())
        return conflictText(clash.front());

    const QString record = recordSection(page, button);
    for (int side = 0; side < 2; ++side) {
        const TimerSide &s = side == 0 ? settings.on : settings.off;
        for (const QString &day : s.writtenDays()) {
            // A switch-on at 20:15 on Monday and Friday writes the sections "08:15 PM,Monday" and
            // "08:15 PM,Friday", and the record keys TimeOnMonday and TimeOnFriday that hold those
            // names.
            const QString section = actionSection(toMinute(s.time), day);
            ini.setValue(section, kPageName, page);
            ini.setValue(section, kButton, button);
            ini.setValue(section, kStatus, side == 0 ? kOn : kOff);
            ini.setValue(record, (side == 0 ? kTimeOn : kTimeOff) + day, section);
            // Set by the switch-on side alone, so a button that only has a switch-off time is not
            // among activeButtons. An earlier value went with the record in removeButton.
            if (side == 0)
                ini.setValue(record, kActive, QStringLiteral("True"));
        }
    }
    if (ini.toBytes() == before)
        return {};
    if (!saveTimerFile(path_, ini, &error))
        return error;
    return {};
}

QString ButtonTimers::remove(const QString &page, const QString &button) const
{
    // Settings without a checked day have nothing to write or to clash with, so save only takes
    // the old entries out.
    return save(page, button, ButtonTimerSettings {});
}

QString ButtonTimers::rename(const QString &page, const QString &oldName, const QString &newName) const
{
    return move(page, oldName, page, newName);
}

QString ButtonTimers::move(
    const QString &page, const QString &name, const QString &newPage, const QString &newName) const
{
    if (page == newPage && name == newName)
        return {};
    IniFile ini;
    QString error;
    if (!IniFile::load(path_, ini, &error))
        return error;
    const QByteArray before = ini.toBytes();
    moveButton(ini, page, name, newPage, newName);
    // A button without timers leaves the bytes unchanged, so moving or renaming it saves nothing.
    if (ini.toBytes() == before)
        return {};
    if (!saveTimerFile(path_, ini, &error))
        return error;
    return {};
}

void ButtonTimers::moveButton(
    IniFile &ini, const QString &page, const QString &name, const QString &newPage, const QString &newName)
{
    // Needed before the steps below: with equal names the record would be copied onto itself and
    // then removed.
    if (page == newPage && name == newName)
        return;
    const QString oldRecord = recordSection(page, name);
    const QString newRecord = recordSection(newPage, newName);
    const QStringList recordKeys = ini.keys(oldRecord);
    // The record is copied before it is removed. Its values can go over unchanged, because they
    // name action sections by time and day; those sections keep their names and only have their
    // page and button rewritten below.
    for (const QString &key : recordKeys)
        ini.setValue(newRecord, key, ini.value(oldRecord, key).value_or(QString()));
    removeWholeSection(ini, oldRecord);
    for (const QString &section : ini.sectionNames()) {
        if (switchesButton(ini, section, page, name)) {
            ini.setValue(section, kPageName, newPage);
            ini.setValue(section, kButton, newName);
        }
    }
}

QSet<QString> ButtonTimers::activeButtons(const QString &page) const
{
    QSet<QString> out;
    IniFile ini;
    if (!IniFile::load(path_, ini))
        return out;
    // Page names may hold commas themselves; the record is found by its whole name.
    const QString prefix = recordSection(page.trimmed(), QString());
    // For the page Main the prefix is "Main,", so the record "Main,Blue" adds "blue". The prefix
    // alone is not enough: the section must also read Active True.
    for (const QString &section : ini.sectionNames()) {
        if (section.startsWith(prefix, Qt::CaseInsensitive)
            && read(ini, section, kActive).trimmed().compare(QStringLiteral("True"), Qt::CaseInsensitive)
                == 0)
            out.insert(section.mid(prefix.size()).toLower());
    }
    return out;
}

std::optional<TimerEvent> ButtonTimers::dueEvent(const IniFile &ini, const QDateTime &now)
{
    const QTime minute = toMinute(now.time());
    QString section = actionSection(minute, dayWords().constFirst());
    // On a Monday at 20:15:40 this looks at "08:15 PM,Daily" first and then at "08:15 PM,Monday".
    // A Daily section with only one of the two names still hides the weekday's, and the minute
    // then has no event.
    if (!holdsMinute(ini, section))
        section = actionSection(minute, weekdayWord(now.date()));
    TimerEvent e;
    e.section = section;
    e.page = read(ini, section, kPageName);
    e.button = read(ini, section, kButton);
    if (e.page.isEmpty() || e.button.isEmpty())
        return std::nullopt;
    // Any other status, a missing one included, switches the button off.
    e.switchOn = read(ini, section, kStatus) == kOn;
    return e;
}

// Loads the file on the calling thread; the schedule passes its copy in memory to the static form
// instead.
std::optional<TimerEvent> ButtonTimers::dueEvent(const QDateTime &now, QString *error) const
{
    IniFile ini;
    if (!IniFile::load(path_, ini, error))
        return std::nullopt;
    return dueEvent(ini, now);
}

TimerFiring::Decision TimerFiring::decide(
    const std::optional<TimerEvent> &due, const QDateTime &now, const QStringList &pages)
{
    Decision out;
    if (!due)
        return out;
    // Checks at 20:15:10 and 20:15:11 build the same key, so the second one finds its action done
    // already.
    const QString key = now.date().toString(Qt::ISODate) + QLatin1Char(' ')
        + now.time().toString(QStringLiteral("HH:mm")) + QLatin1Char('|') + due->page + QLatin1Char('|')
        + due->button + QLatin1Char('|') + (due->switchOn ? QStringLiteral("True") : QStringLiteral("False"));
    if (key == lastTimerEventKey_)
        return out;
    // Stored before the page is looked up, so a missing page is reported once and not again at
    // every check of that minute.
    lastTimerEventKey_ = key;
    if (!pages.contains(due->page)) {
        out.problem
            = QStringLiteral("Button timer %1: the show has no page \"%2\"; button \"%3\" was not switched.")
                  .arg(due->section, due->page, due->button);
        return out;
    }
    out.fire = due;
    return out;
}

// =========================================================================================
// ButtonTimerSchedule
// =========================================================================================

namespace {

// One thread for the reads of every schedule: a read is a few kilobytes, and one after
// another they never compete with the desk for its cores.
QThreadPool &timerFileReader()
{
    // Made on first use and never deleted, so no pool destructor waits for a read at the program's
    // exit.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setObjectName(QStringLiteral("button timer file reads"));
        return p;
    }();
    return *pool;
}

} // namespace

// Where a read's result goes: the schedule while it lives. The worker posts under the
// lock, and the destructor clears the owner under it, so a post never reaches a schedule
// being destroyed; a call posted before is dropped with the schedule's context object.
struct ButtonTimerSchedule::Mailbox {
    std::mutex mutex;
    ButtonTimerSchedule *owner = nullptr;

    // Called on the worker thread. The queued call runs take in the thread of context_, so the
    // schedule's own fields need no lock.
    void post(uint64_t request, IniFile ini, QString error)
    {
        const std::lock_guard lock(mutex);
        if (ButtonTimerSchedule *target = owner)
            QMetaObject::invokeMethod(
                &target->context_,
                [target, request, ini = std::move(ini), error = std::move(error)]() mutable {
                    target->take(request, std::move(ini), std::move(error));
                },
                Qt::QueuedConnection);
    }
};

ButtonTimerSchedule::ButtonTimerSchedule()
    : mailbox_(std::make_shared<Mailbox>())
{
    mailbox_->owner = this;
    const auto changed = [this](const QString &) { reread(); };
    QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, &context_, changed);
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, &context_, changed);
}

ButtonTimerSchedule::~ButtonTimerSchedule()
{
    // A read under way holds its own share of the mailbox, so it can end after the schedule is
    // gone; it then finds no owner and its result is dropped.
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->owner = nullptr;
}

void ButtonTimerSchedule::follow(const QString &path)
{
    // The count covers every timer file, so a save for another show also makes this one read
    // again. It is noted before the read starts: a save after this point moves the count and is
    // seen by the next follow.
    const uint64_t saves = ButtonTimers::savesMade();
    if (path == path_ && saves == savesSeen_)
        return;
    savesSeen_ = saves;
    const bool newFile = path != path_;
    if (newFile) {
        // What was read of another file says nothing about this one.
        path_ = path;
        ini_ = IniFile();
        error_.clear();
    }
    // Called from the tick: the watch and the read start once control is back in the event
    // loop, so that not even a thread's start or a look at the folder waits in it.
    QMetaObject::invokeMethod(
        &context_,
        [this, newFile] {
            if (newFile)
                watch();
            startRead();
        },
        Qt::QueuedConnection);
}

std::optional<TimerEvent> ButtonTimerSchedule::dueEvent(const QDateTime &now, QString *error) const
{
    // The reason of a failed read is given on each call until a later read succeeds or another
    // file is followed.
    if (!error_.isEmpty()) {
        if (error)
            *error = error_;
        return std::nullopt;
    }
    return ButtonTimers::dueEvent(ini_, now);
}

void ButtonTimerSchedule::reread()
{
    if (!path_.isEmpty())
        startRead();
}

void ButtonTimerSchedule::startRead()
{
    // Only the latest read counts: one started before a later change may find the file as
    // it was.
    const uint64_t request = ++request_;
    // The worker gets copies of the path and the mailbox pointer but not the schedule itself, so
    // it touches none of its members. A failed load is posted as an empty file with its error.
    timerFileReader().start([mailbox = mailbox_, path = path_, request] {
        IniFile ini;
        QString error;
        if (!IniFile::load(path, ini, &error))
            ini = IniFile();
        mailbox->post(request, std::move(ini), std::move(error));
    });
}

void ButtonTimerSchedule::take(uint64_t request, IniFile ini, QString error)
{
    // With reads 4 and 5 started, request_ is 5: the result of 4 is dropped without being counted
    // in reads_.
    if (request != request_)
        return;
    ini_ = std::move(ini);
    error_ = std::move(error);
    ++reads_;
    // A save through a temporary file puts a new file in the old one's place, which the
    // file system no longer watches.
    watch();
}

void ButtonTimerSchedule::settle()
{
    // First what follow left for the event loop, then the reads it and others started.
    QCoreApplication::sendPostedEvents(&context_);
    // Once the pool is idle, the finished reads have posted their results, and the second delivery
    // hands them to take. The pool is shared, so this also waits for the reads of other schedules.
    timerFileReader().waitForDone();
    QCoreApplication::sendPostedEvents(&context_);
}

QStringList ButtonTimerSchedule::watched() const
{
    return watcher_.files() + watcher_.directories();
}

void ButtonTimerSchedule::watch()
{
    const QStringList before = watched();
    // Old paths go first, since another file may be followed by now. Both lists are checked for
    // being empty because Qt warns about an empty one.
    if (!before.isEmpty())
        watcher_.removePaths(before);
    if (path_.isEmpty())
        return;
    const QFileInfo file(path_);
    QStringList paths;
    // The folder tells of the file's coming, going and being replaced.
    if (file.dir().exists())
        paths << file.dir().path();
    // While the file is missing only its folder is watched. The folder's notice on the file's
    // arrival leads through reread and take back here, where the file is added.
    if (file.exists())
        paths << file.filePath();
    if (!paths.isEmpty())
        watcher_.addPaths(paths);
}

} // namespace quill
