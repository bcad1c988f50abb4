// The button desk's page edits under SIGKILL: tools/page-kill runs this program in a loop of
// renames, moves, copies, deletes, bump flags, bindings, timers and group edits on a show of
// two pages, kills it at random moments (or lets it kill itself at a chosen file change),
// and after each kill recovers the show as a page load does and checks that it is whole.
//
//   page_edit_soak --folder DIR --setup                 a fresh show in the program folder DIR
//   page_edit_soak --folder DIR --run [--seed N] [--edits N] [--stop-at K]
//                  edits until killed, for N edits at most; with --stop-at the process
//                  SIGKILLs itself just before its K-th file change
//   page_edit_soak --folder DIR --check                 recovers, then prints "consistent" or
//                  every fault found, and exits 0 or 1
//
// Whole means: no journal and no staged file is left; every sequence button has its
// companion with the same identity and every companion its sequence; no button is lost;
// every button has its place on its page and the group its place lies in; every button
// section of a page has its button; the groups are numbered 1..n with nothing left of a
// higher number; every key and MIDI binding is complete in both directions and names a
// button of its page; every timer names a button of its page, and its record names the
// timer's action.
#include "core/IniFile.h"
#include "core/SafeFile.h"
#include "desk/model/ButtonCommands.h"
#include "desk/model/ButtonGroups.h"
#include "desk/model/ButtonTimers.h"
#include "desk/model/DeskPages.h"
#include "desk/model/PageEditJournal.h"
#include "desk/model/PageSettings.h"
#include "desk/model/ShortcutBindings.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Trash.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>
#include <csignal>
#include <cstdio>
#include <optional>

using namespace quill;

namespace {

// Setup, editor and checker all take the show's name from here, so a folder prepared by --setup is
// the one --run edits and --check reads.
const QString kShow = QStringLiteral("Soak");
// Exactly two pages are assumed further down: setup deals the buttons out with (id - 1) % 2, the
// editor draws a page with pick(2), and a move goes to whichever page is not the source.
const QStringList kPages = {QStringLiteral("Page 1"), QStringLiteral("Page 2")};
// Setup writes the ids 1 to kButtons and the check looks for the same range, so a show set up with
// another count has to be set up again. Ids start at 1 because identityIn returns 0 for a file
// that names none.
constexpr int kButtons = 8;
// A button's corner lies 100 twips off the 1000-twip grid the groups are drawn on, so the
// corner and the point 10 twips inside it always fall in the same group.
const ButtonCommands::Place kNewButtonPlace {9100, 18100};

// The trash of the soak: a folder beside the show.
class FolderTrash final : public Trash {
public:
    explicit FolderTrash(QString folder)
        : folder_(std::move(folder))
    {
        QDir().mkpath(folder_);
    }
    // Only an existing plain file is taken; a folder or an absent path gives false and nothing is
    // touched.
    bool moveToTrash(const QString &path) override
    {
        if (!QFileInfo(path).isFile())
            return false;
        // The random prefix keeps files of the same name apart: a Button 1.QSQ deleted from each
        // page ends up as two files in the trash, and neither replaces the other.
        const QString target = QDir(folder_).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces)
            + QLatin1Char('_') + QFileInfo(path).fileName());
        return safefile::renameFile(path, target, false);
    }

private:
    QString folder_;
};

QString showFolder()
{
    return deskPages::showFolder(kShow);
}

QString pageFile(const QString &page)
{
    return PageSettings::ofPage(kShow, page).path();
}

// The first line carries the identity and the rest is filler: id 3 with "steps" gives "steps 3", a
// newline and 4096 times x. Since the id is in the contents and not in the file name, a button can
// be followed through renames and moves.
QByteArray identityOf(int id, const char *what)
{
    // Some bytes, so that a write takes a moment a kill can fall into.
    return QByteArray(what) + ' ' + QByteArray::number(id) + '\n' + QByteArray(4096, 'x');
}

// The identity a button file names ("steps 3"), 0 when none.
int identityIn(const QString &path, const char *what)
{
    QByteArray bytes;
    if (!safefile::readAll(path, bytes))
        return 0;
    // Without a newline indexOf gives -1 and left then yields nothing, so a file cut off inside
    // its first line counts as having no identity. The same 0 comes back for an unreadable file,
    // another prefix or a number that does not parse.
    const QByteArray head = bytes.left(bytes.indexOf('\n'));
    const QByteArray prefix = QByteArray(what) + ' ';
    return head.startsWith(prefix) ? head.mid(prefix.size()).toInt() : 0;
}

// A button as found on disk: the name comes from its file and the page's settings section, the id
// from inside the sequence file. Two entries with the same id are two copies of one button.
struct Button {
    QString name;
    int id = 0;
    double top = 0; // "x"
    double left = 0; // "y"
};

// The sequence buttons of a page, with their places as stored.
std::vector<Button> buttonsOf(const QString &page)
{
    std::vector<Button> out;
    IniFile ini;
    IniFile::load(pageFile(page), ini);
    for (const deskPages::ButtonFile &f : deskPages::listButtonFiles(deskPages::pageFolder(kShow, page))) {
        Button b;
        b.name = f.name;
        b.id = identityIn(QDir(deskPages::pageFolder(kShow, page)).filePath(f.fileName), "steps");
        // An absent position reads as 0. No place used in this program is 0 (setup starts at 1100,
        // moved buttons get kNewButtonPlace), so the checker can take 0 for both values as a
        // button that lost its place. Note the naming: "x" holds the distance from the top and "y"
        // the one from the left.
        b.top = ini.value(f.name, QStringLiteral("x")).value_or(QStringLiteral("0")).trimmed().toDouble();
        b.left = ini.value(f.name, QStringLiteral("y")).value_or(QStringLiteral("0")).trimmed().toDouble();
        out.push_back(b);
    }
    return out;
}

std::vector<ButtonPlace> placesOf(const std::vector<Button> &buttons)
{
    std::vector<ButtonPlace> places;
    // ButtonPlace takes left before top, the reverse of the order in Button.
    for (const Button &b : buttons)
        places.push_back({b.name, b.left, b.top});
    return places;
}

// Counts from A, so n must stay within 0 to 25 to give a name the checker's pattern ^[A-Z]$
// accepts. Setup uses 1 to 8 (B to I) and the editor 1 to 20 (B to U).
QString keyOf(int n)
{
    return QString(QChar(u'A' + n));
}

// Gives the section name of a note on channel 1, for example "37,1" for n = 1. The checker tells
// MIDI sections from button sections by this form of two numbers and a comma.
QString noteOf(int n)
{
    return QString::number(36 + n) + QStringLiteral(",1");
}

// Writes the button files at once but gathers positions, bindings and timers in memory, and saves
// those five settings files only after the last button. Returns 0, or 2 when one of these saves
// fails, which main passes on as the exit code.
int setup()
{
    // The old show goes first, with any journal or staged file in it; otherwise a later recovery
    // could replay edits of the earlier show onto the new one.
    QDir(showFolder()).removeRecursively();
    for (const QString &page : kPages)
        QDir().mkpath(deskPages::pageFolder(kShow, page));
    // Two groups on Page 1, one on Page 2.
    IniFile p1;
    IniFile p2;
    const auto group = [](IniFile &ini, int n, int top, int left, int width, int height) {
        const QString s = QString::number(n);
        ini.setValue(s, QStringLiteral("top"), QString::number(top));
        ini.setValue(s, QStringLiteral("left"), QString::number(left));
        ini.setValue(s, QStringLiteral("width"), QString::number(width));
        ini.setValue(s, QStringLiteral("height"), QString::number(height));
        ini.setValue(s, QStringLiteral("name"), QStringLiteral("Group %1").arg(n));
    };
    // The groups must be in the settings before the buttons are placed, because the loop below
    // asks ButtonGroups which group each button's point falls in.
    group(p1, 1, 1000, 1000, 4000, 2000);
    group(p1, 2, 4000, 1000, 3000, 3000);
    group(p2, 1, 1000, 6000, 5000, 3000);
    IniFile keys;
    IniFile notes;
    IniFile timers;
    for (int id = 1; id <= kButtons; ++id) {
        // Odd ids go to Page 1 and even ids to Page 2, four buttons on each.
        const QString page = kPages[(id - 1) % 2];
        const QString name = QStringLiteral("Button %1").arg(id);
        const QString folder = deskPages::pageFolder(kShow, page);
        safefile::writeAtomically(
            QDir(folder).filePath(name + QStringLiteral(".QSQ")), identityOf(id, "steps"));
        safefile::writeAtomically(
            QDir(folder).filePath(name + QStringLiteral(".UQF")), identityOf(id, "events"));
        IniFile &settings = page == kPages[0] ? p1 : p2;
        // The slot is the button's rank on its page. Button 3 has slot 1, so top 4100 and left
        // 3100, inside the rectangle of group 2 on Page 1 (top 4000, left 1000, 3000 by 3000).
        // Button 5 has slot 2, so top 1100 and left 5100, just right of group 1, which ends at
        // 5000: the show starts with buttons both inside and outside groups.
        const int slot = (id - 1) / 2;
        const double top = 1100 + 1000 * (slot % 2) * 3;
        const double left = 1100 + 1000 * slot * 2;
        ButtonGroups g;
        g.load(settings);
        // The group number is stored along with the position, and the checker later computes it
        // again from the shapes and compares the two.
        PageSettings::writeButtonPosition(settings, name, top, left, g.groupAtPoint(left, top));
        // A binding is three entries, and the checker asks for all of them. For button 1 they are
        // [B] Page 1 = Button 1, [B] TriggerButton 1 = 1 and, in reverse, [Button 1] Page 1 = B.
        // The page is the key within the section, so the same key can work a different button on
        // each page.
        keys.setValue(keyOf(id), page, name);
        keys.setValue(keyOf(id), QStringLiteral("Trigger") + name, QStringLiteral("1"));
        keys.setValue(name, page, keyOf(id));
        notes.setValue(noteOf(id), page, name);
        notes.setValue(noteOf(id), QStringLiteral("Channel"), QStringLiteral("1"));
        notes.setValue(noteOf(id), QStringLiteral("Trigger") + name, QStringLiteral("0"));
        notes.setValue(name, page, noteOf(id));
        ButtonTimerSettings t;
        t.on.days[0] = true;
        // The section of an action is named after its time, so each button gets a minute of its
        // own, 20:01 to 20:08; with a shared minute the later button would overwrite the action of
        // the earlier one.
        t.on.time = QTime(20, id);
        const QString action = buttonTimers::actionSection(t.on.time, QStringLiteral("Daily"));
        timers.setValue(action, QStringLiteral("PageName"), page);
        timers.setValue(action, QStringLiteral("Button"), name);
        timers.setValue(action, QStringLiteral("Status"), QStringLiteral("ON"));
        // The record points at the action section by name, and the action names the page and
        // button in turn. The checker follows this link from the record to the action's button.
        timers.setValue(buttonTimers::recordSection(page, name), QStringLiteral("TimeOnDaily"), action);
        timers.setValue(
            buttonTimers::recordSection(page, name), QStringLiteral("Active"), QStringLiteral("True"));
    }
    const bool saved = IniFile::save(pageFile(kPages[0]), p1) && IniFile::save(pageFile(kPages[1]), p2)
        && IniFile::save(deskPages::keyboardShortcutsFile(kShow), keys)
        && IniFile::save(deskPages::midiShortcutsFile(kShow), notes)
        && IniFile::save(ButtonTimers::fileOfShow(kShow), timers);
    if (!saved) {
        std::fprintf(stderr, "page_edit_soak: the show could not be written\n");
        return 2;
    }
    return 0;
}

// ---- the edits ----

class Editor {
public:
    Editor(Trash &trash, quint32 seed)
        : commands_(kShow, trash)
        , random_(seed)
    {
    }

    // Of ten equally likely draws, renames take three and moves two, and each other kind takes
    // one. On a page without buttons the edits that need a button do nothing, but the draw still
    // counts towards --edits.
    void editOnce()
    {
        const QString page = kPages[pick(2)];
        const std::vector<Button> buttons = buttonsOf(page);
        switch (pick(10)) {
        case 0:
        case 1:
        case 2:
            if (!buttons.empty())
                rename(page, buttons[pick(int(buttons.size()))]);
            break;
        case 3:
        case 4:
            if (!buttons.empty())
                move(page, buttons[pick(int(buttons.size()))]);
            break;
        case 5:
            removeADuplicate();
            break;
        case 6:
            groupEdit(page, buttons);
            break;
        case 7:
            if (!buttons.empty())
                bump(page, buttons[pick(int(buttons.size()))]);
            break;
        case 8:
            if (!buttons.empty())
                bind(page, buttons[pick(int(buttons.size()))]);
            break;
        case 9:
            if (!buttons.empty())
                timer(page, buttons[pick(int(buttons.size()))]);
            break;
        }
    }

private:
    // Gives 0 to n - 1, from the one generator seeded by --seed. Callers that index a list with
    // the result must first make sure it is not empty.
    int pick(int n) { return int(random_.bounded(quint32(n))); }

    void say(const QString &what, const QString &error)
    {
        if (!error.isEmpty())
            std::fprintf(stderr, "page_edit_soak: %s: %s\n", qPrintable(what), qPrintable(error));
    }

    void rename(const QString &page, const Button &b)
    {
        // The new name keeps the id for a reader's benefit, as in "Cue 3 v4711", but nothing
        // parses it: the checker goes by the file's contents.
        const QString to = QStringLiteral("Cue %1 v%2").arg(b.id).arg(random_.generate() % 100000);
        say(QStringLiteral("rename"), commands_.renameButton(page, b.name, to));
    }

    // A move is a copy to the other page followed by the removal of the source. A kill between the
    // two leaves both copies with the same id, which the checker accepts, since it asks only that
    // each id exists somewhere.
    void move(const QString &page, const Button &b)
    {
        const QString other = page == kPages[0] ? kPages[1] : kPages[0];
        const ButtonCommands::CopyResult copy = commands_.copyButton(page, b.name, other, kNewButtonPlace);
        say(QStringLiteral("copy"), copy.error);
        // Without a finished copy the source must stay, or the button would be gone from both
        // pages.
        if (!copy.error.isEmpty() || copy.kind == ButtonKind::None)
            return;
        QString error;
        // The removal is told the name the copy reports for the other page, not b.name, as the two
        // need not be equal.
        commands_.removeMovedSource(page, b.name, copy.kind, other, copy.targetName.trimmed(), &error);
        say(QStringLiteral("move"), error);
    }

    // A copy left by a move cut off before its source went: one of the two goes, so that
    // the show does not grow without end.
    void removeADuplicate()
    {
        QMap<int, QStringList> where;
        // Page and name are joined by a tab, which no name made here contains, and split again
        // below.
        for (const QString &page : kPages)
            for (const Button &b : buttonsOf(page))
                where[b.id] << page + QLatin1Char('\t') + b.name;
        // The map is ordered by id, so the lowest duplicated id is dealt with first, and one call
        // deletes one copy at most. An id is touched only when it has two copies or more, so one
        // always remains: with "Button 3" on both pages, a draw of 1 deletes the one listed
        // second, on Page 2.
        for (const QStringList &copies : where) {
            if (copies.size() < 2)
                continue;
            const QStringList one = copies[pick(int(copies.size()))].split(QLatin1Char('\t'));
            QString error;
            commands_.deleteButton(one[0], one[1], ButtonKind::Sequence, &error);
            say(QStringLiteral("delete"), error);
            return;
        }
    }

    void groupEdit(const QString &page, const std::vector<Button> &buttons)
    {
        try {
            ButtonGroups groups;
            groups.load(pageFile(page));
            const int count = groups.pageGroupCount();
            const int what = pick(3);
            // A group is deleted only while another remains and added only below five, so from the
            // one or two groups of setup a page stays between one and five. A draw that is not
            // allowed becomes a rename: with one group left, what = 0 falls through to the last
            // branch.
            if (what == 0 && count > 1) {
                // The buttons' places go along with each group edit, because a new, changed or
                // removed group can alter the number of the group a button lies in, and the
                // checker compares that number with the stored one.
                ButtonGroups::deleteGroup(pageFile(page), 1 + pick(count), placesOf(buttons));
            } else if (what == 1 && count < 5) {
                const int n = groups.startNewGroup(1000.0 * pick(16), 1000.0 * pick(8));
                // The shape has to be complete before storeGroup is called; it gets 2000 to 5000
                // twips in width and 2000 to 4000 in height, in whole grid steps, so no button
                // corner lies on an edge.
                groups.shape(n).width = 1000.0 * (2 + pick(4));
                groups.shape(n).height = 1000.0 * (2 + pick(3));
                groups.storeGroup(pageFile(page), n, int32_t(random_.generate() & 0xFFFFFF),
                    QStringLiteral("Group %1").arg(pick(1000)), placesOf(buttons));
            } else if (count > 0) {
                groups.storeGroup(pageFile(page), 1 + pick(count), std::nullopt,
                    QStringLiteral("Group %1").arg(pick(1000)), placesOf(buttons));
            }
        } catch (const std::exception &e) {
            say(QStringLiteral("group"), QString::fromLocal8Bit(e.what()));
        }
    }

    void bump(const QString &page, const Button &b)
    {
        try {
            PageSettings settings = PageSettings::ofPage(kShow, page);
            // The flag is flipped and not set to a drawn value, so each call asks for a real
            // change.
            settings.setBump(b.name, !settings.isBump(b.name));
        } catch (const std::exception &e) {
            say(QStringLiteral("bump"), QString::fromLocal8Bit(e.what()));
        }
    }

    // A key and a MIDI note through the assignment dialog's writers.
    void bind(const QString &page, const Button &b)
    {
        // One draw serves both bindings: n = 5 gives key F and note 41 on channel 1, the section
        // "41,1". With only 20 choices, buttons often take a key or note that another one holds,
        // so displaced bindings are exercised too.
        const int n = 1 + pick(20);
        // The note the button has now is read first, because midiAssign takes it as well as the
        // new one.
        const QString present = shortcutBindings::midiBinding(kShow, page, b.name);
        shortcutBindings::saveKeyboardShortcut(kShow, page, keyOf(n), b.name, pick(2) == 0);
        shortcutBindings::midiAssign(
            kShow, page, present, b.name, QStringLiteral("1"), QString::number(36 + n), pick(2) == 0);
    }

    void timer(const QString &page, const Button &b)
    {
        ButtonTimerSettings t;
        t.on.days[size_t(pick(buttonTimers::kDayCount))] = true;
        t.on.time = QTime(pick(24), pick(60));
        // A minute another timer holds is refused; that is no fault of the show.
        ButtonTimers(ButtonTimers::fileOfShow(kShow)).save(page, b.name, t);
    }

    ButtonCommands commands_;
    QRandomGenerator random_;
};

// Edits the show until the count is reached or the process dies. Returning 0 says only that the
// loop ended; whether the show is whole is for --check to find out.
int run(Trash &trash, quint32 seed, qint64 edits, int stopAt)
{
    if (stopAt > 0) {
        // The hook's lambda captures nothing, so its counter and limit are static. With K = 1 the
        // first file change already ends the process.
        static int changes = 0;
        static int last = 0;
        last = stopAt;
        // The hook is set before the recovery below, so file changes made by the recovery count
        // towards K as well and a kill can fall into the recovery itself. SIGKILL cannot be
        // caught, so no destructor or cleanup runs, as with a kill from outside.
        safefile::setFaultHook([](safefile::FileChange, const QString &) {
            if (++changes >= last)
                std::raise(SIGKILL);
            return QString();
        });
    }
    // What the last run left half-made is finished first, as a page load does.
    ButtonCommands(kShow, trash).recoverEdits();
    Editor editor(trash, seed);
    for (qint64 i = 0; i < edits; ++i)
        editor.editOnce();
    return 0;
}

// ---- the check ----

class Checker {
public:
    QStringList faults;

    void check(Trash &trash)
    {
        // Recovery must come before any test: a journal or staged file is expected after a kill
        // and becomes a fault only if it is still there afterwards. Any message from the recovery
        // counts as a fault too.
        const QString recovered = ButtonCommands(kShow, trash).recoverEdits();
        if (!recovered.isEmpty())
            faults << QStringLiteral("recovery said: ") + recovered;
        leftovers();
        // The ids of both pages go into one set, because a button may have moved to the other page
        // or exist on both.
        QSet<int> ids;
        IniFile keys;
        IniFile notes;
        IniFile timers;
        load(deskPages::keyboardShortcutsFile(kShow), keys);
        load(deskPages::midiShortcutsFile(kShow), notes);
        load(ButtonTimers::fileOfShow(kShow), timers);
        for (const QString &page : kPages) {
            const std::vector<Button> buttons = buttonsOf(page);
            QSet<QString> names;
            for (const Button &b : buttons) {
                names.insert(b.name);
                ids.insert(b.id);
            }
            files(page, buttons);
            settings(page, buttons, names);
            bindings(page, names, keys, QRegularExpression(QStringLiteral("^[A-Z]$")), QStringLiteral("key"));
            bindings(page, names, notes, QRegularExpression(QStringLiteral("^\\d+,\\d+$")),
                QStringLiteral("MIDI"));
            buttonTimers(page, names, timers);
        }
        for (int id = 1; id <= kButtons; ++id) {
            if (!ids.contains(id))
                faults << QStringLiteral("button %1 is lost").arg(id);
        }
    }

private:
    void load(const QString &path, IniFile &ini)
    {
        QString error;
        if (!IniFile::load(path, ini, &error))
            faults << QStringLiteral("%1 cannot be read: %2").arg(path, error);
    }

    void leftovers()
    {
        // Hidden files and subfolders are searched too. The journal is matched by the start of its
        // name, so a file that only adds something to that name is also found.
        QDirIterator it(showFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = QFileInfo(path).fileName();
            if (name.endsWith(PageEditJournal::stagedSuffix())
                || name.startsWith(PageEditJournal::fileName()))
                faults << QStringLiteral("left behind: ") + QDir(showFolder()).relativeFilePath(path);
        }
    }

    void files(const QString &page, const std::vector<Button> &buttons)
    {
        const QDir folder(deskPages::pageFolder(kShow, page));
        for (const Button &b : buttons) {
            if (b.id == 0)
                faults << QStringLiteral("%1/%2 names no button").arg(page, b.name);
            // An absent or unreadable companion reads as 0 and so differs from any real id; a
            // companion left over from another button differs by its own number.
            if (identityIn(folder.filePath(b.name + QStringLiteral(".UQF")), "events") != b.id)
                faults << QStringLiteral("%1/%2 has not its own companion").arg(page, b.name);
        }
        // The loop above starts from the sequences and cannot see a companion that stands alone,
        // so this one goes the other way.
        for (const QString &uqf : folder.entryList({QStringLiteral("*.UQF")}, QDir::Files)) {
            if (!QFileInfo::exists(
                    folder.filePath(QFileInfo(uqf).completeBaseName() + QStringLiteral(".QSQ"))))
                faults << QStringLiteral("%1/%2 is a companion without its sequence").arg(page, uqf);
        }
    }

    void settings(const QString &page, const std::vector<Button> &buttons, const QSet<QString> &names)
    {
        IniFile ini;
        load(pageFile(page), ini);
        ButtonGroups groups;
        try {
            groups.load(ini);
        } catch (const std::exception &e) {
            faults << QStringLiteral("%1: the groups cannot be read: %2")
                          .arg(page, QString::fromLocal8Bit(e.what()));
            // Without readable groups neither the group count nor a button's expected group is
            // known, so the rest of the page's settings is not judged.
            return;
        }
        const int count = groups.pageGroupCount();
        for (int n = 1; n <= count; ++n) {
            for (const char *key : {"top", "left", "width", "height"}) {
                if (!ini.value(QString::number(n), QLatin1String(key)))
                    faults
                        << QStringLiteral("%1: group %2 has no %3").arg(page).arg(n).arg(QLatin1String(key));
            }
        }
        // A section whose name is a whole number belongs to a group, and any other to a button.
        // Past the last group a section may still hold SubMaster, but no other group key: with two
        // groups, a "top" left in [3] is a fault.
        for (const QString &section : ini.sectionNames()) {
            bool isNumber = false;
            const int n = section.toInt(&isNumber);
            if (isNumber) {
                if (n > count)
                    for (const char *key : ButtonGroups::kGroupKeys)
                        if (ini.value(section, QLatin1String(key))
                            && QLatin1String(key) != QLatin1String("SubMaster"))
                            faults << QStringLiteral("%1: group %2 is left past the last group %3")
                                          .arg(page, section)
                                          .arg(count);
                continue;
            }
            if (section.compare(QStringLiteral("ReleaseorStack"), Qt::CaseInsensitive) != 0
                && !names.contains(section))
                faults << QStringLiteral("%1: [%2] names no button of the page").arg(page, section);
        }
        for (const Button &b : buttons) {
            if (b.top == 0 && b.left == 0) {
                faults << QStringLiteral("%1/%2 has no place").arg(page, b.name);
                continue;
            }
            // An absent entry becomes "?", which never equals a number, so it is reported like a
            // wrong group.
            const QString stored
                = ini.value(b.name, QStringLiteral("group")).value_or(QStringLiteral("?")).trimmed();
            // Button 1 of the fresh show, at 1100 and 1100, is tested at 1110 and 1110, which lies
            // in group 1, and so must have "1" stored.
            const int expected = groups.groupAtPoint(b.left + 10, b.top + 10);
            if (stored != QString::number(expected))
                faults << QStringLiteral("%1/%2 stores group %3 but lies in group %4")
                              .arg(page, b.name, stored)
                              .arg(expected);
        }
    }

    // Every forward entry [binding] <page> = button has its reverse [button] <page> =
    // binding and its trigger, and names a button of the page; every reverse entry of the
    // page has its forward entry.
    void bindings(const QString &page, const QSet<QString> &names, const IniFile &ini,
        const QRegularExpression &bindingName, const QString &what)
    {
        for (const QString &section : ini.sectionNames()) {
            const auto value = ini.value(section, page);
            if (!value || value->isEmpty())
                continue;
            // The pattern decides the direction of an entry: "B" or "37,1" is a binding that names
            // a button, "Button 1" is a button that names its binding. A button named like a key
            // or note would be taken for a binding.
            if (bindingName.match(section).hasMatch()) {
                if (section == page)
                    continue;
                if (!names.contains(*value))
                    faults << QStringLiteral("%1 %2 on %3 works %4, which is no button there")
                                  .arg(what, section, page, *value);
                // An absent reverse entry compares unequal as well, so a half-written binding and
                // one that points elsewhere are both caught here. Of the trigger only its presence
                // is asked, as both 0 and 1 are valid.
                if (ini.value(*value, page) != section)
                    faults << QStringLiteral("%1 %2 on %3 works %4 but %4 says %5")
                                  .arg(what, section, page, *value,
                                      ini.value(*value, page).value_or(QStringLiteral("nothing")));
                if (!ini.value(section, QStringLiteral("Trigger") + *value))
                    faults << QStringLiteral("%1 %2 on %3 has no trigger for %4")
                                  .arg(what, section, page, *value);
            } else if (section != page) {
                if (!names.contains(section))
                    faults << QStringLiteral("%1 of %2 on %3 is kept for no button").arg(what, section, page);
                if (ini.value(*value, page) != section)
                    faults << QStringLiteral("%1 of %2 on %3 is %4, which works %5")
                                  .arg(what, section, page, *value,
                                      ini.value(*value, page).value_or(QStringLiteral("nothing")));
            }
        }
    }

    void buttonTimers(const QString &page, const QSet<QString> &names, const IniFile &ini)
    {
        // The comma closes the page's name, so a page whose name merely begins with this one does
        // not match. From "Page 1,Button 3" the rest after the prefix is the button, "Button 3".
        const QString record = page + QLatin1Char(',');
        for (const QString &section : ini.sectionNames()) {
            if (const auto p = ini.value(section, QStringLiteral("PageName")); p && p->trimmed() == page) {
                const QString button = ini.value(section, QStringLiteral("Button")).value_or(QString());
                if (!names.contains(button))
                    faults << QStringLiteral("timer %1 presses %2 on %3, which is no button there")
                                  .arg(section, button, page);
            }
            if (!section.startsWith(record))
                continue;
            const QString button = section.mid(record.size());
            if (!names.contains(button))
                faults << QStringLiteral("timers of %1 on %2 are kept for no button").arg(button, page);
            for (const QString &key : ini.keys(section)) {
                // Only these keys hold the name of an action section; others in the record, such
                // as Active, are plain settings.
                if (!key.startsWith(QStringLiteral("TimeOn")) && !key.startsWith(QStringLiteral("TimeOff")))
                    continue;
                const QString action = ini.value(section, key).value_or(QString());
                // This also reports a record whose action section is gone, since an absent button
                // never equals the record's.
                if (ini.value(action, QStringLiteral("Button")) != button)
                    faults << QStringLiteral("timers of %1 on %2 name %3, which presses %4")
                                  .arg(button, page, action,
                                      ini.value(action, QStringLiteral("Button"))
                                          .value_or(QStringLiteral("nothing")));
            }
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString folder;
    enum class Mode { None, Setup, Run, Check } mode = Mode::None;
    quint32 seed = 1;
    qint64 edits = 1000000;
    int stopAt = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        // Takes the following argument and moves i past it, so the loop does not read a value as
        // an option. At the end of the line it gives an empty string: a number then becomes 0, and
        // an empty folder leads to the usage text.
        const auto next = [&] { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == u"--folder")
            folder = next();
        else if (a == u"--setup")
            mode = Mode::Setup;
        else if (a == u"--run")
            mode = Mode::Run;
        else if (a == u"--check")
            mode = Mode::Check;
        else if (a == u"--seed")
            seed = next().toUInt();
        else if (a == u"--edits")
            edits = next().toLongLong();
        else if (a == u"--stop-at")
            stopAt = next().toInt();
        else {
            std::fprintf(stderr, "page_edit_soak: unknown argument %s\n", qPrintable(a));
            return 2;
        }
    }
    if (folder.isEmpty() || mode == Mode::None) {
        std::fprintf(stderr,
            "usage: page_edit_soak --folder DIR (--setup | --run [--seed N] [--edits N] "
            "[--stop-at K] | --check)\n");
        return 2;
    }
    // The program folder has to be set before any mode runs, because the show's paths are asked
    // from deskPages and not built from the folder given here.
    setProgramFolder(QDir(folder).absolutePath());
    FolderTrash trash(QDir(folder).filePath(QStringLiteral("trash")));
    switch (mode) {
    case Mode::Setup:
        return setup();
    case Mode::Run:
        return run(trash, seed, edits, stopAt);
    case Mode::Check: {
        Checker checker;
        checker.check(trash);
        // The faults go to standard output and the exit code tells the caller the result: 0 for a
        // whole show, 1 for faults. The 2 used elsewhere means that the arguments were wrong or
        // setup failed.
        if (checker.faults.isEmpty()) {
            std::printf("consistent\n");
            return 0;
        }
        for (const QString &f : checker.faults)
            std::printf("%s\n", qPrintable(f));
        return 1;
    }
    case Mode::None:
        break;
    }
    return 2;
}
