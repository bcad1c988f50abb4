#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace quill {

class Trash;

// The kinds of desk button, in the order in which a button's kind is found by its name:
// the first of its files that exists decides.
enum class ButtonKind { None, Sequence, AutoPilot, Multi, Timeline };

// The file work of the desk's button commands on one show's sequence folder
// (Sequences\<show>): copying, moving, renaming and deleting button files with their
// companions, and keeping what other files say about a button (its place, group and bump
// flag in the page's "pageSetting.ini", its key and MIDI bindings, its on state in
// "shortcutsStatus.ini", its timers in "buttonTimers.ini") with the button. No widget and
// no dialog: the desk window asks the questions and shows the answers.
//
// Every operation that changes one of the INI files reads it once and saves it once
// through a temporary file, so a failure leaves the file as it was.
class ButtonCommands {
public:
    // The show by its name (Sequences\<show> below the program folder).
    ButtonCommands(const QString &show, Trash &trash);

    const QString &showFolder() const { return showFolder_; }
    QString pageFolder(const QString &page) const;
    QString pageSettingsFile(const QString &page) const;
    QString keyboardFile() const;
    QString midiFile() const;
    QString statusFile() const;
    QString timersFile() const;

    // A name that stays a file inside its folder: not blank, no "/", "\" or ":", no control
    // character and no "..". Button names typed by the operator, page names and the member
    // names read from multi-button files are all checked with it before they make a path.
    static bool isSafeName(const QString &name);
    // The description an error message gives for a name that is not.
    static QString unsafeNameText(const QString &name);

    static QString extensionOf(ButtonKind kind); // "QSQ", "QTO", "MUL", "QSC"; empty for None
    ButtonKind kindOf(const QString &page, const QString &name) const;
    // The button's file of that kind (its extension spelt as it is on disk), or, when there
    // is none, the path it would have.
    QString buttonFile(const QString &page, const QString &name, ButtonKind kind) const;
    // The sequence's preset-event companion (.UQF), or the path it would have.
    QString companionFile(const QString &page, const QString &name) const;
    // A button file of any kind, or a companion, has that name on the page.
    bool nameTaken(const QString &page, const QString &name) const;

    // ---- copy and move ----
    struct CopyResult {
        ButtonKind kind = ButtonKind::None; // None: no file of the button, nothing copied
        QString targetName; // the name the copy has on the target page
        QString error; // empty when the copy was made (or there was nothing to copy)
    };
    // Copies the button's file (a sequence with its companion) to the target page. A copy
    // never replaces a file: onto its own page (folders compared by their canonical path),
    // or where the name is taken on the target, the copy is named "<name> 2", "<name> 3", ...
    // the first that is free.
    CopyResult copyButton(const QString &sourcePage, const QString &name, const QString &targetPage) const;
    // The source of a move after its copy was made: the button file goes to the trash and,
    // only once it has, a sequence's companion is deleted. False with the reason when the
    // file could not be moved to the trash: then both stay.
    bool removeMovedSource(const QString &page, const QString &name, ButtonKind kind, QString *error) const;

    // ---- rename ----
    // Renames the button's file (and a sequence's companion) on the page. Refused with the
    // reason when the new name is not a safe name or is taken on the page; the files stay.
    QString renameButtonFiles(const QString &page, const QString &oldName, const QString &newName) const;
    // What the page's settings, the status file and the timers say of the button moves to
    // the new name: place, group and bump flag (only the button's own keys: a button named
    // like a group number shares its section with the group); the on state and lock; the
    // button's timer record and the schedule entries that press it. The error of the first
    // file that could not be saved, else empty. The bindings move with
    // shortcutBindings::renameButtonAssignment.
    QString carryButtonEntries(const QString &page, const QString &oldName, const QString &newName) const;

    // ---- delete ----
    // Sends the button's file to the trash; once it has gone there a sequence's companion
    // is deleted, and a multi button's hidden member sequences (with their companions) in
    // the show folder. False with the reason when the file could not be moved to the trash:
    // then nothing is deleted.
    bool deleteButtonFile(const QString &page, const QString &name, ButtonKind kind, QString *error) const;
    // The hidden member sequences of a multi button file (records of kind 99), deleted
    // outright from the show folder with their companions; errors are ignored, and a member
    // whose name would leave the show folder is skipped.
    void deleteMultiMembers(const QString &mulPath) const;
    // The hidden members' sequence files a multi button file names (safe names only).
    QStringList hiddenMemberFiles(const QString &mulPath) const;
    // "Release" after "Default", "Stack" after "Release", "Default" after anything else.
    static QString nextPageButtonMode(const QString &mode);

    // ---- key and MIDI bindings (the files are shortcutBindings') ----
    // The trigger mode stored for the button under its binding ("1" latch, "0" bump), blanks
    // trimmed; empty when none.
    QString keyboardTrigger(const QString &binding, const QString &button) const;
    QString midiTrigger(const QString &binding, const QString &button) const;

private:
    QString findFile(const QString &folder, const QString &name, const QString &extension) const;

    QString show_;
    QString showFolder_;
    Trash &trash_;
};

} // namespace quill
