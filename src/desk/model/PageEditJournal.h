#pragma once

#include "core/IniFile.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <vector>

namespace quill {

class Trash;

// An edit of a show's button desk that touches several files (a button's files, its page's
// "pageSetting.ini", the show's "shortcutsStatus.ini", "buttonTimers.ini",
// "keyboardShortcuts.ini" and "MIDIShortcuts.ini", the sequences a preset refresh rewrites)
// and lands whole or not at all: when the disk is full, when a folder refuses a change, and
// when the desk is killed half-way.
//
// The caller collects the edit: the INI files as they are to be (ini() reads each once and
// gives a copy to edit in memory) and the file steps (copies, renames, one move to the
// trash, deletions). commit() then
//   1. writes the journal "pageEdit.journal" in the show folder naming every step, in the
//      state "prepare";
//   2. stages the new content of every changed INI file and every copy beside its target,
//      as "<target>.pending", each flushed to the disk;
//   3. writes the journal again in the state "commit": from here on the edit counts as made;
//   4. applies the steps in order: the move to the trash, the renames and copies, the INI
//      files (each staged file renamed over its target in one step), the deletions;
//   5. removes the journal.
// A failure in 1 to 3 removes what was staged and leaves every file as it was; so does a
// failed step of 4 while only renames were made, which are put back first. recover(), run
// by every page load and before every edit, finishes what a journal left in the show
// folder says: a "prepare" journal is undone (its staged files go), a "commit" journal is
// carried forward, every step being one that can be made again without harm.
//
// The journal, UTF-8 text, one step a line, fields separated by a tab, paths relative to
// the show folder:
//   Quillmora page edit     prepare | commit
//   trash     <file>
//   move      <from> <to>              a rename; never replaces a file
//   place     <staged> <to>            a staged copy put in place; never replaces a file
//   replace   <staged> <target> <SHA-1 of the target before, "-" when there was none>
//   remove    <file>
//   end
class PageEditJournal {
public:
    static QString fileName() { return QStringLiteral("pageEdit.journal"); }
    static QString stagedSuffix() { return QStringLiteral(".pending"); }

    PageEditJournal(const QString &showFolder, Trash &trash);

    // ---- collecting the edit; every path lies inside the show folder ----
    // The INI file as the edit leaves it: read on first use (a missing file is empty),
    // then the same copy. Only a file whose bytes changed is written.
    IniFile &ini(const QString &path);
    // The file as the edit leaves it, written whole: a sequence file and its companion
    // rewritten. Only a file whose bytes change is written.
    void writeFile(const QString &path, const QByteArray &bytes);
    // The file copied to a name that must be free.
    void copyFile(const QString &from, const QString &to);
    // The file renamed to a name that must be free.
    void renameFile(const QString &from, const QString &to);
    // The file sent to the trash, before anything else of the edit is made; one per edit.
    void trashFile(const QString &path);
    // The file deleted outright once everything else has landed; a file that cannot be
    // deleted stays, without failing the edit (a sequence's companion, a hidden member).
    void removeFile(const QString &path);

    // Makes the edit. Empty when it landed (or held nothing to do); otherwise the file and
    // the system's reason, and every file is as it was, unless the text says the rest of
    // the edit is made when the page is loaded again.
    QString commit();

    // ---- an edit the desk did not finish ----
    enum class Outcome {
        None, // no journal
        Completed, // carried forward
        Undone, // taken back: nothing of it stays
        Stuck, // a step still fails; the journal stays for the next try
    };
    struct Recovery {
        Outcome outcome = Outcome::None;
        QString message; // for the operator; empty when there is nothing to say
    };
    static Recovery recover(const QString &showFolder, Trash &trash);

private:
    enum class Kind { Trash, Move, Place, Replace, Remove };
    struct Step {
        Kind kind = Kind::Remove;
        QString from; // relative to the show folder
        QString to;
        QString before; // Replace: the target's SHA-1 before, "-" when it had none
    };
    struct IniCopy {
        IniFile ini;
        QByteArray original;
        bool existed = false;
        QString readError;
    };
    struct Applied {
        bool done = false;
        bool undone = false; // failed, and nothing of the edit stays
        QString error;
        QStringList notes; // targets changed by someone else meanwhile
    };

    // The path as the journal names it; empty (and the edit refused) outside the show folder.
    QString relative(const QString &path);
    static Applied apply(const QString &show, const std::vector<Step> &steps, Trash &trash);
    static void discardStaged(const QString &show, const std::vector<Step> &steps);
    static bool writeJournal(
        const QString &show, bool committed, const std::vector<Step> &steps, QString *error);
    static bool readJournal(const QString &show, bool &committed, std::vector<Step> &steps);

    QString show_;
    Trash &trash_;
    std::map<QString, IniCopy> inis_;
    struct FileCopy {
        QByteArray bytes;
        QByteArray original;
        bool existed = false;
        QString readError;
    };
    std::map<QString, FileCopy> files_;
    QString trashPath_;
    std::vector<Step> moves_;
    std::vector<Step> removes_;
    QString collectError_;
};

} // namespace quill
