// The show's button timers as a file: when an action is due and how often the clock check
// carries it out, what a save writes and takes away, the clashes it refuses and the broken
// entries a load leaves out, and the schedule the clock check reads: the file held in
// memory, read once and again on change, never by the check itself. No window: the file on
// a temporary folder.
#include "desk/model/ButtonTimers.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quill {
namespace {

namespace bt = buttonTimers;

// Every test starts on a fresh folder, since gtest builds a new fixture object for each one. No
// timer file exists there until write() or a save makes it. The tests then run the code under test
// on path() and check the result from outside, through value(), sections() and bytes().
class ButtonTimersTest : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath(QStringLiteral("buttonTimers.ini")); }
    // WriteOnly truncates, so the text replaces the whole file. The file closes when f goes out of
    // scope, so the text is on disk before the code under test opens it. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void write(const QByteArray &text)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // A file that cannot be opened gives the same empty array as an empty one, so a
    // before-and-after comparison tells something only once the file has content.
    QByteArray bytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString value(const QString &section, const QString &key) const
    {
        return IniFile::readString(path(), section, key, QStringLiteral("<none>"));
    }
    // The names come in file order and the tests compare them as lists, so the place where a save
    // puts a section counts too. The check is an EXPECT because gtest's ASSERT macros need a
    // function returning void.
    QStringList sections() const
    {
        IniFile ini;
        EXPECT_TRUE(IniFile::load(path(), ini));
        return ini.sectionNames();
    }
    // Index 0 of days is Daily and 2 to 7 are Monday to Saturday, so {0, 2} checks Daily and
    // Monday. One time serves all the days of a side.
    static TimerSide side(QTime time, std::initializer_list<int> days)
    {
        TimerSide s;
        s.time = time;
        for (int d : days)
            s.days[size_t(d)] = true;
        return s;
    }
    // Monday 5 January 2026 and the days after it.
    static QDateTime at(int day, int h, int m, int s = 0)
    {
        // The day is the date in January: 6 and 13 are both Tuesdays, 8 is a Thursday and 9 a
        // Friday.
        return QDateTime(QDate(2026, 1, day), QTime(h, m, s));
    }

    // Deletes the folder and all in it when the fixture goes.
    QTemporaryDir dir_;
};

// These texts become section names in the file, so the same minute must give the same text each
// time. Seconds are cut, not rounded: 09:59:59 stays 09:59 AM. Midnight counts as 12 AM and noon
// as 12 PM.
TEST(ButtonTimerWords, TimesAndDaysAreWrittenInOneFormOnEverySystem)
{
    EXPECT_EQ(bt::timeText(QTime(20, 15)), QStringLiteral("08:15 PM"));
    EXPECT_EQ(bt::timeText(QTime(0, 5)), QStringLiteral("12:05 AM"));
    EXPECT_EQ(bt::timeText(QTime(12, 0)), QStringLiteral("12:00 PM"));
    EXPECT_EQ(bt::timeText(QTime(9, 59, 59)), QStringLiteral("09:59 AM"));
    EXPECT_EQ(bt::weekdayWord(QDate(2026, 1, 4)), QStringLiteral("Sunday"));
    EXPECT_EQ(bt::weekdayWord(QDate(2026, 1, 5)), QStringLiteral("Monday"));
    EXPECT_EQ(bt::weekdayWord(QDate(2026, 1, 10)), QStringLiteral("Saturday"));

    // Reading is more lenient than writing: small letters, outer spaces, a one-digit hour and the
    // 24-hour form all pass. With AM or PM the hour must lie between 1 and 12, so 13:00 PM and
    // 00:10 AM give no time rather than a corrected one.
    const struct {
        const char *text;
        std::optional<QTime> time;
    } cases[] {
        {"08:15 PM", QTime(20, 15)},
        {"08:15 pm", QTime(20, 15)},
        {"12:30 AM", QTime(0, 30)},
        {"12:30 PM", QTime(12, 30)},
        {" 7:05 AM ", QTime(7, 5)},
        {"20:15", QTime(20, 15)},
        {"13:00 PM", std::nullopt},
        {"00:10 AM", std::nullopt},
        {"08:61 PM", std::nullopt},
        {"08:15 XM", std::nullopt},
        {"8.15 PM", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bt::parseTimeText(QString::fromLatin1(c.text)), c.time);
    }
}

// The section name carries the minute and the day, and the keys below it say which button to
// switch. dueEvent() finds the action for a moment, and TimerFiring then decides whether it still
// has to be carried out.
TEST_F(ButtonTimersTest, EachActionFiresOnceInItsMinuteAndAgainTheNextDayOnlyOnItsDaysAndPages)
{
    write("[08:15 PM,Daily]\r\nPageName=Page 1\r\nButton=Strobe\r\nStatus=ON\r\n"
          "[11:00 PM,Friday]\r\nPageName=Page 1\r\nButton=Strobe\r\nStatus=OFF\r\n"
          "[09:00 PM,Daily]\r\nPageName=Page 1\r\nButton=A\r\nStatus=ON\r\n"
          "[09:00 PM,Monday]\r\nPageName=Page 1\r\nButton=B\r\nStatus=ON\r\n"
          "[10:00 PM,Tuesday]\r\nPageName=Gone\r\nButton=X\r\nStatus=ON\r\n"
          "[06:00 AM,Daily]\r\nPageName=Page 2\r\nButton=Wash\r\nStatus=on\r\n"
          "[07:00 AM,Daily]\r\nPageName=Page 2\r\nStatus=ON\r\n");
    const ButtonTimers timers(path());
    const QStringList pages {QStringLiteral("Page 1"), QStringLiteral("Page 2")};
    // The rows form one sequence, so their order matters: 20:15:01 is silent only because 20:15:00
    // fired just before it. They do not run in date order; after 9 January comes 5 January again.
    const struct {
        QDateTime now;
        const char *button; // fired, or nullptr
        bool on;
        bool problem;
    } checks[] {
        {at(5, 20, 14, 59), nullptr, false, false}, {at(5, 20, 15, 0), "Strobe", true, false},
        {at(5, 20, 15, 1), nullptr, false, false}, // the next check within the minute
        {at(5, 20, 15, 59), nullptr, false, false}, // after the operator released it by hand
        {at(5, 20, 16, 0), nullptr, false, false},
        {at(6, 20, 15, 30), "Strobe", true, false}, // the next day: the same action again
        {at(7, 20, 15, 2), "Strobe", true, false},
        {at(8, 23, 0, 30), nullptr, false, false}, // Thursday: the off action is Friday's only
        {at(9, 23, 0, 30), "Strobe", false, false},
        {at(5, 21, 0, 10), "A", true, false}, // Monday: the Daily action of the minute wins
        {at(6, 22, 0, 0), nullptr, false, true}, // a page the show does not have
        {at(6, 22, 0, 5), nullptr, false, false}, // said once
        {at(7, 6, 0, 0), "Wash", false, false}, // "on" is not "ON": it switches off
        {at(7, 7, 0, 0), nullptr, false, false}, // no button named
    };
    // One object goes through all the rows, as it remembers what was already fired or reported. A
    // new one per row would fire again at 20:15:01.
    TimerFiring firing;
    for (const auto &c : checks) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        // The lookup alone still finds the Strobe action at 20:15:59; it is decide() that holds it
        // back.
        const TimerFiring::Decision d = firing.decide(timers.dueEvent(c.now), c.now, pages);
        if (c.button) {
            // An ASSERT, because the next lines read through d.fire, which must not be done when
            // it is empty.
            ASSERT_TRUE(d.fire);
            EXPECT_EQ(d.fire->button, QLatin1String(c.button));
            EXPECT_EQ(d.fire->switchOn, c.on);
        } else {
            EXPECT_FALSE(d.fire);
        }
        EXPECT_EQ(!d.problem.isEmpty(), c.problem) << d.problem.toStdString();
    }
    // The missing page was reported on Tuesday 6 January and then kept quiet. A week later the
    // same action is due on a new date, so the problem is told once more.
    EXPECT_EQ(firing.decide(timers.dueEvent(at(13, 22, 0, 0)), at(13, 22, 0, 0), pages).problem,
        QStringLiteral(
            "Button timer 10:00 PM,Tuesday: the show has no page \"Gone\"; button \"X\" was not switched."));
}

// Saving replaces all of a button's entries: its record, named "page,button", and its action
// sections, named "time,day". The stale Sunday action has no record pointing to it, so it can be
// found only by its PageName and Button.
TEST_F(ButtonTimersTest, ASaveWritesTheCheckedDaysAndTakesAwayEverythingTheButtonHadBefore)
{
    // Another button's timer, and what an older save left of Strobe: a Sunday its record no
    // longer names.
    write("[07:00 AM,Daily]\r\nPageName=Page 1\r\nButton=Wash\r\nStatus=ON\r\n"
          "[Page 1,Wash]\r\nTimeOnDaily=07:00 AM,Daily\r\nActive=True\r\n"
          "[06:00 AM,Sunday]\r\nPageName=Page 1\r\nButton=Strobe\r\nStatus=ON\r\n");
    const ButtonTimers timers(path());
    ButtonTimerSettings s;
    // The 42 seconds do not reach the file: the section is named 08:15 PM,Daily.
    s.on = side(QTime(20, 15, 42), {0, 2}); // Daily and Monday: Daily alone is written
    s.off = side(QTime(23, 0), {6});
    // An empty text means the save went through; otherwise it holds the message for the user.
    EXPECT_EQ(timers.save(QStringLiteral("Page 1"), QStringLiteral("Strobe"), s), QString());

    // The other button's sections keep their place at the top, and the new ones follow: the on
    // action, the record, then the off action.
    EXPECT_EQ(sections(),
        (QStringList {QStringLiteral("07:00 AM,Daily"), QStringLiteral("Page 1,Wash"),
            QStringLiteral("08:15 PM,Daily"), QStringLiteral("Page 1,Strobe"),
            QStringLiteral("11:00 PM,Friday")}));
    EXPECT_EQ(value("08:15 PM,Daily", "PageName"), QStringLiteral("Page 1"));
    EXPECT_EQ(value("08:15 PM,Daily", "Button"), QStringLiteral("Strobe"));
    EXPECT_EQ(value("08:15 PM,Daily", "Status"), QStringLiteral("ON"));
    EXPECT_EQ(value("11:00 PM,Friday", "Status"), QStringLiteral("OFF"));
    IniFile ini;
    ASSERT_TRUE(IniFile::load(path(), ini));
    EXPECT_EQ(ini.keys(QStringLiteral("Page 1,Strobe")),
        (QStringList {
            QStringLiteral("TimeOnDaily"), QStringLiteral("Active"), QStringLiteral("TimeOffFriday")}));
    // The value in the record is the name of the action's section, which ties the two together.
    EXPECT_EQ(value("Page 1,Strobe", "TimeOnDaily"), QStringLiteral("08:15 PM,Daily"));
    EXPECT_EQ(value("Page 1,Strobe", "Active"), QStringLiteral("True"));
    EXPECT_EQ(value("Page 1,Strobe", "TimeOffFriday"), QStringLiteral("11:00 PM,Friday"));

    // Daily unchecked for Tuesday at another time, the off side cleared: the old actions go
    // and stop firing; the other button keeps its own.
    s.on = side(QTime(7, 30), {3});
    s.off = TimerSide {};
    EXPECT_EQ(timers.save(QStringLiteral("Page 1"), QStringLiteral("Strobe"), s), QString());
    EXPECT_EQ(sections(),
        (QStringList {QStringLiteral("07:00 AM,Daily"), QStringLiteral("Page 1,Wash"),
            QStringLiteral("07:30 AM,Tuesday"), QStringLiteral("Page 1,Strobe")}));
    // Monday 20:15 and Friday 23:00 were both due after the first save. The same timers object
    // answers from the file as it stands now.
    EXPECT_FALSE(timers.dueEvent(at(5, 20, 15)));
    EXPECT_FALSE(timers.dueEvent(at(9, 23, 0)));
    // Button names come back in small letters, so a caller must look them up that way.
    EXPECT_EQ(timers.activeButtons(QStringLiteral("Page 1")),
        (QSet<QString> {QStringLiteral("wash"), QStringLiteral("strobe")}));

    // Nothing checked: the button has no entry left; an empty name writes nothing.
    EXPECT_EQ(
        timers.save(QStringLiteral("Page 1"), QStringLiteral("Strobe"), ButtonTimerSettings {}), QString());
    EXPECT_EQ(sections(), (QStringList {QStringLiteral("07:00 AM,Daily"), QStringLiteral("Page 1,Wash")}));
    const QByteArray before = bytes();
    s.on = side(QTime(9, 0), {0});
    // Leaving out the name is not an error: the answer is empty as after a good save, and the
    // bytes below show that the file was left alone.
    EXPECT_EQ(timers.save(QStringLiteral("Page 1"), QString(), s), QString());
    EXPECT_EQ(bytes(), before);
}

// Daily covers every weekday, so it clashes with a single day at the same minute whichever of the
// two is already in the file. A button's own on and off sides are held against each other too.
TEST_F(ButtonTimersTest, ASecondActionAtTheSameMinuteAndDayIsRefusedAndNothingIsWritten)
{
    write("[08:15 PM,Daily]\r\nPageName=Page 1\r\nButton=Wash\r\nStatus=ON\r\n"
          "[09:00 PM,Monday]\r\nPageName=Page 2\r\nButton=Fog\r\nStatus=OFF\r\n");
    const QByteArray before = bytes();
    const ButtonTimers timers(path());
    const struct {
        const char *name;
        ButtonTimerSettings settings;
        const char *refusal; // nullptr: saved
    } cases[] {
        {"Monday beside another's Daily", {side(QTime(20, 15), {2}), {}},
            "Another timer acts at 08:15 PM on Daily already: it turns button \"Wash\" of page \"Page 1\" "
            "ON. "
            "Only one timer can act at the same minute and day; choose another time or day."},
        {"Daily beside another's Monday", {{}, side(QTime(21, 0), {0})},
            "Another timer acts at 09:00 PM on Monday already: it turns button \"Fog\" of page \"Page 2\" "
            "OFF. "
            "Only one timer can act at the same minute and day; choose another time or day."},
        {"its own on and off at one minute", {side(QTime(6, 0), {4}), side(QTime(6, 0), {0})},
            "Turn On and Turn OFF of this button are both at 06:00 AM on Daily. "
            "Choose another time for one of them."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(timers.save(QStringLiteral("Page 1"), QStringLiteral("Strobe"), c.settings),
            QLatin1String(c.refusal));
        // Also keeps the cases independent: each one starts from the same file because the one
        // before it wrote nothing.
        EXPECT_EQ(bytes(), before);
    }
    // Another weekday at the same minute is free; so is the button's own minute on a save
    // that replaces it.
    ButtonTimerSettings free {side(QTime(21, 0), {3}), side(QTime(20, 16), {0})};
    EXPECT_EQ(timers.save(QStringLiteral("Page 1"), QStringLiteral("Strobe"), free), QString());
    // The file now holds exactly these actions, yet they count as no clash, because they belong to
    // the button being saved. Without that exception no timer could be saved twice.
    EXPECT_TRUE(timers.conflicts(QStringLiteral("Page 1"), QStringLiteral("Strobe"), free).empty());
    EXPECT_EQ(timers.save(QStringLiteral("Page 1"), QStringLiteral("Strobe"), free), QString());
}

// A load goes by the button's record, not by the action sections: Friday 07:45 is read although
// the file has no section for it.
TEST_F(ButtonTimersTest, ABrokenEntryIsLeftOutAndTheRestOfTheFileKept)
{
    write("[Page 1,Strobe]\r\nTimeOnDaily=xx:yy PM,Daily\r\nTimeOnMonday=07:30 AM,Monday\r\n"
          "TimeOnFriday=07:45 AM,Friday\r\nActive=True\r\nTimeOffSaturday=11:00 PM,Saturday\r\n"
          "[07:30 AM,Monday]\r\nPageName=Page 1\r\nButton=Strobe\r\nStatus=ON\r\n");
    const QByteArray before = bytes();
    const ButtonTimers::Loaded l
        = ButtonTimers(path()).load(QStringLiteral("Page 1"), QStringLiteral("Strobe"));
    // One unreadable entry is no file error; it is listed by key and value, and the other days
    // still load.
    EXPECT_EQ(l.fileError, QString());
    EXPECT_EQ(l.brokenEntries, QStringList {QStringLiteral("TimeOnDaily = \"xx:yy PM,Daily\"")});
    EXPECT_FALSE(l.settings.on.days[0]);
    EXPECT_TRUE(l.settings.on.days[2]);
    EXPECT_TRUE(l.settings.on.days[6]);
    // A side has room for a single time, so Monday's 07:30 gives way to Friday's 07:45.
    EXPECT_EQ(l.settings.on.time, QTime(7, 45)) << "the last day read sets the time";
    EXPECT_TRUE(l.settings.off.days[7]);
    EXPECT_EQ(l.settings.off.time, QTime(23, 0));
    EXPECT_EQ(bytes(), before) << "a load never changes the file";

    // A record the file does not have shows nothing checked.
    const ButtonTimers::Loaded none
        = ButtonTimers(path()).load(QStringLiteral("Page 1"), QStringLiteral("Wash"));
    EXPECT_FALSE(none.settings.on.any() || none.settings.off.any());
    EXPECT_TRUE(none.brokenEntries.isEmpty());

    // A file that cannot be read is reported and never replaced.
    const QString folder = dir_.filePath(QStringLiteral("unreadable.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const ButtonTimers unreadable(folder);
    EXPECT_FALSE(unreadable.load(QStringLiteral("Page 1"), QStringLiteral("Strobe")).fileError.isEmpty());
    ButtonTimerSettings s {side(QTime(9, 0), {0}), {}};
    EXPECT_FALSE(unreadable.save(QStringLiteral("Page 1"), QStringLiteral("Strobe"), s).isEmpty());
    QString error;
    // Nothing due and a failed read both give an empty result; only the error text tells them
    // apart.
    EXPECT_FALSE(unreadable.dueEvent(at(5, 9, 0), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// An action keeps its section name, which holds just time and day, and only its PageName or Button
// changes. The record's section is named after page and button, so it has to move to a new name.
TEST_F(ButtonTimersTest, ARenameOrMoveTakesTheRecordAndTheActionsOfThePageAlong)
{
    write("[08:15 PM,Daily]\r\nPageName=Page 1\r\nButton=Strobe\r\nStatus=ON\r\n"
          "[09:00 PM,Daily]\r\nPageName=Page 2\r\nButton=Strobe\r\nStatus=ON\r\n"
          "[Page 1,Strobe]\r\nTimeOnDaily=08:15 PM,Daily\r\nActive=True\r\n");
    EXPECT_EQ(ButtonTimers(path()).rename(
                  QStringLiteral("Page 1"), QStringLiteral("Strobe"), QStringLiteral("Flash")),
        QString());
    EXPECT_EQ(value("08:15 PM,Daily", "Button"), QStringLiteral("Flash"));
    EXPECT_EQ(value("09:00 PM,Daily", "Button"), QStringLiteral("Strobe"))
        << "another page's button keeps it";
    EXPECT_EQ(value("Page 1,Flash", "TimeOnDaily"), QStringLiteral("08:15 PM,Daily"));
    EXPECT_EQ(value("Page 1,Flash", "Active"), QStringLiteral("True"));
    EXPECT_EQ(value("Page 1,Strobe", "Active"), QStringLiteral("<none>"));

    // Moved to another page, under the name it has there.
    EXPECT_EQ(ButtonTimers(path()).move(QStringLiteral("Page 1"), QStringLiteral("Flash"),
                  QStringLiteral("Page 3"), QStringLiteral("Flash 2")),
        QString());
    EXPECT_EQ(value("08:15 PM,Daily", "PageName"), QStringLiteral("Page 3"));
    EXPECT_EQ(value("08:15 PM,Daily", "Button"), QStringLiteral("Flash 2"));
    EXPECT_EQ(value("Page 3,Flash 2", "TimeOnDaily"), QStringLiteral("08:15 PM,Daily"));
    EXPECT_EQ(value("Page 1,Flash", "TimeOnDaily"), QStringLiteral("<none>"));
    EXPECT_EQ(value("09:00 PM,Daily", "PageName"), QStringLiteral("Page 2"));
}

// follow() is called at each clock check and starts a read only when one is needed. dueEvent()
// answers from memory alone, and settle() brings a pending read to its end so that the test can
// see the result.
TEST_F(ButtonTimersTest, TheScheduleReadsTheFileOnceAndAgainOnlyWhenItChanged)
{
    write("[08:15 PM,Daily]\r\nPageName=Page 1\r\nButton=Strobe\r\nStatus=ON\r\n");
    ButtonTimerSchedule schedule;
    schedule.follow(path());
    EXPECT_FALSE(schedule.dueEvent(at(5, 20, 15))) << "the read runs once the check is over";
    schedule.settle();
    EXPECT_EQ(schedule.reads(), 1u);
    std::optional<TimerEvent> due = schedule.dueEvent(at(5, 20, 15, 30));
    ASSERT_TRUE(due);
    EXPECT_EQ(due->button, QStringLiteral("Strobe"));
    EXPECT_TRUE(due->switchOn);
    EXPECT_FALSE(schedule.dueEvent(at(5, 20, 16)));

    // Checked again and again on a file that stands: nothing is read.
    for (int i = 0; i < 50; ++i) {
        schedule.follow(path());
        schedule.dueEvent(at(5, 20, 15));
    }
    schedule.settle();
    EXPECT_EQ(schedule.reads(), 1u);
    EXPECT_TRUE(schedule.watched().contains(path())) << "the file system watches the file";
    // A save puts a new file in the place of the old one, which a watch on the file alone could
    // miss.
    EXPECT_TRUE(schedule.watched().contains(dir_.path())) << "and its folder";

    // The desk's own save is read at the next check.
    ButtonTimerSettings s {side(QTime(21, 0), {0}), {}};
    ASSERT_EQ(ButtonTimers(path()).save(QStringLiteral("Page 1"), QStringLiteral("Wash"), s), QString());
    // No reread() is needed here: follow() notices by itself that the desk has saved.
    schedule.follow(path());
    schedule.settle();
    EXPECT_EQ(schedule.reads(), 2u);
    due = schedule.dueEvent(at(6, 21, 0));
    ASSERT_TRUE(due);
    EXPECT_EQ(due->button, QStringLiteral("Wash"));
    EXPECT_TRUE(schedule.dueEvent(at(6, 20, 15))) << "the other action stays";
    EXPECT_TRUE(schedule.watched().contains(path())) << "the new file is watched, not the one it replaced";

    // A change from outside the desk is read when the file system tells of it.
    write("[09:00 AM,Tuesday]\r\nPageName=Page 2\r\nButton=Fog\r\nStatus=OFF\r\n");
    // Called directly in place of the file system's notice, so the test does not depend on when
    // that arrives.
    schedule.reread();
    schedule.settle();
    EXPECT_FALSE(schedule.dueEvent(at(6, 21, 0)));
    due = schedule.dueEvent(at(6, 9, 0));
    ASSERT_TRUE(due);
    EXPECT_EQ(due->page, QStringLiteral("Page 2"));
    EXPECT_FALSE(due->switchOn);
}

TEST_F(ButtonTimersTest, TheScheduleFollowsAnotherFileAfreshAndSaysWhyItCannotReadOne)
{
    write("[08:15 PM,Daily]\r\nPageName=Page 1\r\nButton=Strobe\r\nStatus=ON\r\n");
    ButtonTimerSchedule schedule;
    schedule.follow(path());
    schedule.settle();
    ASSERT_TRUE(schedule.dueEvent(at(5, 20, 15)));

    struct Case {
        const char *what;
        QString file;
        bool readable;
    };
    // Neither the file nor its folder exists. That is a show without timers, so no error is
    // expected.
    const QString missing = dir_.filePath(QStringLiteral("Other/buttonTimers.ini"));
    const QString folder = dir_.filePath(QStringLiteral("unreadable.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const Case cases[] = {
        {"another show without a file", missing, true},
        {"a file that cannot be read", folder, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Changing the file drops the held actions at once, before the new read is done, so an
        // action of the previous show cannot fire in between.
        schedule.follow(c.file);
        EXPECT_FALSE(schedule.dueEvent(at(5, 20, 15))) << "nothing of the file followed before";
        schedule.settle();
        QString error;
        EXPECT_FALSE(schedule.dueEvent(at(5, 20, 15), &error));
        EXPECT_EQ(error.isEmpty(), c.readable);
    }
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "nothing replaced it";

    // A read still under way when the schedule moves on counts for nothing.
    schedule.follow(path());
    // There is no settle() between the two calls, so the first read is still open. If its result
    // were taken, Strobe would be due at 20:15 in a show that has no timers.
    schedule.follow(missing);
    schedule.settle();
    EXPECT_FALSE(schedule.dueEvent(at(5, 20, 15)));
}

} // namespace
} // namespace quill
