// Backup, restore and the matrix image library's drop under SIGKILL: tools/backup-kill runs
// this program in a loop of one of the three, kills it at random moments, and after each
// kill checks, as the next start, backup or drop finds it, that the old copy or the new one
// is whole and that nothing of the cut-off run is left.
//
//   backup_kill_soak --folder DIR --setup
//       two versions A and B of show "Club" in DIR/programA and DIR/programB, a backup of
//       each on DIR/driveA and DIR/driveB, DIR/program holding A, DIR/drive a backup of A,
//       two pictures DIR/pictures{A,B}/pic.gif and the library DIR/library holding A's
//   backup_kill_soak --folder DIR --run restore|backup|drop [--seed N]
//       until killed: restores of A and B in turn into DIR/program (each start first
//       finishes what the last one left), backups of programA and programB in turn to
//       DIR/drive, drops of the two pictures in turn into DIR/library
//   backup_kill_soak --folder DIR --check restore|backup|drop
//       what the next start (restore), the restore window and the next backup (backup) or
//       the next drop (drop) find: prints "whole A" or "whole B" when one is, then every
//       fault, and exits 0 only when there is none
//   backup_kill_soak --folder DIR --once restore|backup|drop
//       one run, printing what the operator is told (for the full and the read-only disk)
#include "core/SafeFile.h"
#include "effects/matrix/model/LibraryDrop.h"
#include "maintenance/model/BackupRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>
#include <map>

using namespace quill;

namespace {

const QString kShow = QStringLiteral("Club");
using Tree = std::map<QString, QByteArray>;

QString folder;
QString at(const QString &relative)
{
    return QDir(folder).filePath(relative);
}

// Every file below root (hidden ones too) with its bytes; folders that hold nothing count
// as themselves, so that an empty litter folder is seen.
Tree treeOf(const QString &root)
{
    Tree tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    const int cut = int(QDir::cleanPath(root).size()) + 1;
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = info.filePath().mid(cut);
        if (info.isDir()) {
            if (QDir(info.filePath())
                    .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                tree[relative + QLatin1Char('/')] = {};
            continue;
        }
        QFile f(info.filePath());
        tree[relative] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    return tree;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A show of some 120 files and about a megabyte: long enough to copy that a kill falls into
// every phase. The merged pieces (settings, show file, shapes, RGB, images) have the same
// names in both versions; the sequence and palette trees differ in their files too.
void makeProgram(const QString &program, char version)
{
    QRandomGenerator random {quint32(version)};
    const auto bytes = [&](int size) {
        QByteArray b(size, version);
        for (int i = 0; i < size; i += 97)
            b[i] = char(random.bounded(256));
        return b;
    };
    write(program + QStringLiteral("/quillmora.ini"),
        QByteArray("[Startup]\r\nShow=Club\r\nVersion=") + version + "\r\n");
    write(program + QStringLiteral("/Configurations/Club.QCF"), bytes(20000));
    for (int page = 1; page <= 6; ++page)
        for (int b = 1; b <= 10; ++b)
            write(program
                    + QStringLiteral("/Sequences/Club/Page%1/%2%3.QSQ")
                          .arg(page)
                          .arg(QLatin1Char(version))
                          .arg(b),
                bytes(6000 + 500 * b));
    for (int p = 1; p <= 20; ++p)
        write(program + QStringLiteral("/Palettes/Club/Colour/%1%2.USF").arg(QLatin1Char(version)).arg(p),
            bytes(3000));
    for (int s = 1; s <= 20; ++s)
        write(program + QStringLiteral("/Shapes/shape%1.QSH").arg(s), bytes(4000));
    for (int r = 1; r <= 10; ++r)
        write(program + QStringLiteral("/RGB/chase%1.QCP").arg(r), bytes(2000));
    for (int i = 1; i <= 10; ++i) {
        write(program + QStringLiteral("/Images/RGB/wheel%1.bmp").arg(i), bytes(8000));
        write(program + QStringLiteral("/Images/Fixture Icons/icon%1.bmp").arg(i), bytes(3000));
    }
}

void say(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

int setup()
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (char v : {'A', 'B'}) {
        const QString program = at(QStringLiteral("program") + QLatin1Char(v));
        makeProgram(program, v);
        const backup::Outcome out
            = backup::backupShow(program, at(QStringLiteral("drive") + QLatin1Char(v)), kShow);
        if (!out.ok) {
            say(QStringLiteral("setup: ") + out.error);
            return 2;
        }
        QByteArray picture(40000, v);
        picture.replace(0, 6, "GIF89a");
        write(at(QStringLiteral("pictures") + QLatin1Char(v) + QStringLiteral("/pic.gif")), picture);
    }
    makeProgram(at(QStringLiteral("program")), 'A');
    if (!backup::backupShow(at(QStringLiteral("programA")), at(QStringLiteral("drive")), kShow).ok)
        return 2;
    if (!matrix::dropIntoLibrary(at(QStringLiteral("picturesA/pic.gif")), at(QStringLiteral("library")))
             .isEmpty())
        return 2;
    return 0;
}

QString backupOf(const QString &drive)
{
    return at(drive + QStringLiteral("/QuillmoraBackup/") + kShow);
}

// The kind of run, and the one step of it the loop repeats with A and B in turn.
QString step(const QString &kind, char v)
{
    const QString version {QLatin1Char(v)};
    if (kind == u"restore") {
        const backup::Outcome out
            = backup::restoreShow(backupOf(QStringLiteral("drive") + version), at(QStringLiteral("program")));
        return out.ok && out.notes.isEmpty() ? QString() : backup::restoreResultText(out);
    }
    if (kind == u"backup") {
        const backup::Outcome out
            = backup::backupShow(at(QStringLiteral("program") + version), at(QStringLiteral("drive")), kShow);
        return out.ok && out.notes.isEmpty() ? QString() : backup::backupResultText(out, kShow);
    }
    const QString why = matrix::dropIntoLibrary(
        at(QStringLiteral("pictures") + version + QStringLiteral("/pic.gif")), at(QStringLiteral("library")));
    return why.isEmpty() ? QString() : QStringLiteral("Error in file drop: ") + why;
}

int run(const QString &kind, quint32 seed)
{
    // Where it starts differs from run to run, so that the kills fall on A and B alike.
    char v = (seed & 1) ? 'B' : 'A';
    if (kind == u"restore") {
        const backup::RestoreRecovery earlier = backup::recoverRestore(at(QStringLiteral("program")));
        if (earlier.outcome == backup::RestoreRecovery::Stuck) {
            say(earlier.message);
            return 1;
        }
    }
    for (;;) {
        if (const QString said = step(kind, v); !said.isEmpty()) {
            say(said);
            return 1;
        }
        v = v == 'A' ? 'B' : 'A';
    }
}

// Which version the folder holds whole, empty when neither.
QString wholeVersion(const Tree &now, const std::map<char, Tree> &versions)
{
    for (const auto &[v, tree] : versions)
        if (now == tree)
            return QString(QLatin1Char(v));
    return {};
}

// The first difference between the tree and the closer version, for the report.
QString differenceFrom(const Tree &now, const Tree &wanted)
{
    for (const auto &[path, bytes] : now)
        if (!wanted.count(path))
            return QStringLiteral("extra: ") + path;
        else if (wanted.at(path) != bytes)
            return QStringLiteral("differs: ") + path;
    for (const auto &[path, bytes] : wanted)
        if (!now.count(path))
            return QStringLiteral("missing: ") + path;
    return {};
}

int check(const QString &kind)
{
    QStringList faults;
    QString whole;
    if (kind == u"restore") {
        // The next start.
        const backup::RestoreRecovery r = backup::recoverRestore(at(QStringLiteral("program")));
        if (r.outcome == backup::RestoreRecovery::Stuck)
            faults << r.message;
        const Tree now = treeOf(at(QStringLiteral("program")));
        whole = wholeVersion(now,
            {{'A', treeOf(at(QStringLiteral("programA")))}, {'B', treeOf(at(QStringLiteral("programB")))}});
        if (whole.isEmpty())
            faults << QStringLiteral("neither A nor B whole: ")
                    + differenceFrom(now, treeOf(at(QStringLiteral("programA")))) + QStringLiteral(" / ")
                    + differenceFrom(now, treeOf(at(QStringLiteral("programB"))));
    } else if (kind == u"backup") {
        const QString root = at(QStringLiteral("drive/QuillmoraBackup"));
        // The restore window, listing the backup folder: the show is there, whole.
        backup::finishInterruptedBackups(root, false);
        const std::map<char, Tree> versions = {{'A', treeOf(backupOf(QStringLiteral("driveA")))},
            {'B', treeOf(backupOf(QStringLiteral("driveB")))}};
        const Tree now = treeOf(backupOf(QStringLiteral("drive")));
        whole = wholeVersion(now, versions);
        if (whole.isEmpty())
            faults << QStringLiteral("the restore window finds neither A nor B whole: ")
                    + differenceFrom(now, versions.at('A'));
        // The next backup, up to its first copy: it clears what the cut-off one left.
        backup::finishInterruptedBackups(root, true);
        const QStringList left
            = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        if (left != QStringList {kShow})
            faults << QStringLiteral("litter after the next backup: ") + left.join(QStringLiteral(", "));
        if (treeOf(backupOf(QStringLiteral("drive"))) != now)
            faults << QStringLiteral("the next backup changed the show's backup before copying");
    } else {
        const QByteArray now = [] {
            QFile f(at(QStringLiteral("library/pic.gif")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        for (char v : {'A', 'B'}) {
            QFile f(at(QStringLiteral("pictures") + QLatin1Char(v) + QStringLiteral("/pic.gif")));
            if (f.open(QIODevice::ReadOnly) && f.readAll() == now)
                whole = QString(QLatin1Char(v));
        }
        if (whole.isEmpty())
            faults << QStringLiteral("pic.gif is neither A nor B whole (%1 bytes%2)")
                          .arg(now.size())
                          .arg(QFileInfo::exists(at(QStringLiteral("library/pic.gif"))) ? "" : ", missing");
        // The next drop clears what the cut-off one left.
        if (const QString said = step(kind, 'A'); !said.isEmpty())
            faults << said;
        const QStringList left
            = QDir(at(QStringLiteral("library")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        if (left != QStringList {QStringLiteral("pic.gif")})
            faults << QStringLiteral("litter after the next drop: ") + left.join(QStringLiteral(", "));
    }
    if (kind == u"restore") {
        const QStringList left
            = QDir(at(QStringLiteral("program")))
                  .entryList({QStringLiteral(".*")},
                      QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        if (!left.isEmpty())
            faults << QStringLiteral("litter after the next start: ") + left.join(QStringLiteral(", "));
    }
    // "whole A" or "whole B" first when one is, then every fault.
    if (!whole.isEmpty())
        say(QStringLiteral("whole ") + whole);
    for (const QString &f : faults)
        say(f);
    return faults.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    enum class Mode { None, Setup, Run, Check, Once } mode = Mode::None;
    QString kind;
    quint32 seed = 1;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const auto next = [&] { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == u"--folder")
            folder = QDir(next()).absolutePath();
        else if (a == u"--setup")
            mode = Mode::Setup;
        else if (a == u"--run" || a == u"--check" || a == u"--once") {
            mode = a == u"--run" ? Mode::Run : a == u"--check" ? Mode::Check : Mode::Once;
            kind = next();
        } else if (a == u"--seed")
            seed = next().toUInt();
        else {
            std::fprintf(stderr, "backup_kill_soak: unknown argument %s\n", qPrintable(a));
            return 2;
        }
    }
    const bool kindKnown = kind == u"restore" || kind == u"backup" || kind == u"drop";
    if (folder.isEmpty() || mode == Mode::None || (mode != Mode::Setup && !kindKnown)) {
        std::fprintf(stderr,
            "usage: backup_kill_soak --folder DIR (--setup | --run KIND [--seed N] | --check KIND | --once "
            "KIND)\n"
            "       KIND: restore, backup or drop\n");
        return 2;
    }
    switch (mode) {
    case Mode::Setup:
        return setup();
    case Mode::Run:
        return run(kind, seed);
    case Mode::Check:
        return check(kind);
    case Mode::Once: {
        const QString said = step(kind, 'B');
        say(said.isEmpty() ? QStringLiteral("done") : said);
        return said.isEmpty() ? 0 : 1;
    }
    case Mode::None:
        break;
    }
    return 2;
}
