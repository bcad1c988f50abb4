#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace quill {

class PageEditJournal;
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

    // Every operation below that changes files is one edit (PageEditJournal): the button's
    // files and every INI file it touches land together or not at all, also when the disk
    // is full or the desk is killed half-way. An error names the file and the system's
    // reason; every file is then as it was.

    // An edit the desk did not finish (it stopped half-way) is completed or taken back; what
    // the operator should be told of it, else empty. Every page load runs it.
    QString recoverEdits() const;

    // ---- copy and move ----
    struct CopyResult {
        ButtonKind kind = ButtonKind::None; // None: no file of the button, nothing copied
        QString targetName; // the name the copy has on the target page
        QString error; // empty when the copy was made (or there was nothing to copy)
    };
    // Where a copy is placed on its page, in twips: "x" and "y" of its section.
    struct Place {
        double top = 0;
        double left = 0;
    };
    // Copies the button's file (a sequence with its companion) to the target page, with its
    // place there when one is given (and the group of the target page's rectangle holding
    // that point). A copy never replaces a file: onto its own page (folders compared by
    // their canonical path), or where the name is taken on the target, the copy is named
    // "<name> 2", "<name> 3", ... the first that is free.
    CopyResult copyButton(const QString &sourcePage, const QString &name, const QString &targetPage,
        const std::optional<Place> &place = std::nullopt) const;
    // The source of a move after its copy (targetName on targetPage) was made: the button
    // file goes to the trash and, only once it has, a sequence's companion is deleted, the
    // button's timers follow it to the copy, and the source page forgets the button as
    // Delete Button does (its place, group and bump flag, its key and MIDI bindings there).
    // False with the reason when the file could not be moved to the trash or a file could
    // not be written: then everything stays.
    bool removeMovedSource(const QString &page, const QString &name, ButtonKind kind,
        const QString &targetPage, const QString &targetName, QString *error) const;

    // ---- rename ----
    // Renames the button on its page with everything the desk keeps of it: its file (and a
    // sequence's companion), its place, group and bump flag (only the button's own keys: a
    // button named like a group number shares its section with the group), its on state
    // and lock, its timer record and the schedule entries that press it, and its key and
    // MIDI bindings on the page with their trigger modes. Refused with the reason when the
    // new name is not a safe name or is taken on the page, or a file cannot be written;
    // nothing has changed then. Empty when renamed.
    QString renameButton(const QString &page, const QString &oldName, const QString &newName) const;

    // ---- delete ----
    // Delete Button once the operator said Yes: the button's file goes to the trash (kind
    // None: there is none), then a sequence's companion and a multi button's hidden member
    // sequences (with their companions) in the show folder are deleted, and the page
    // forgets the button: its key and MIDI bindings there, its section in the page's
    // settings and its timers on the page. False with the reason when the file could not be
    // moved to the trash or a file could not be written: then nothing changed.
    bool deleteButton(const QString &page, const QString &name, ButtonKind kind, QString *error) const;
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
    // The page forgets a button that left it: its key and MIDI bindings there and its
    // section in the page's settings.
    void forgetOnPage(PageEditJournal &edit, const QString &page, const QString &name) const;

    QString show_;
    QString showFolder_;
    Trash &trash_;
};

} // namespace quill
