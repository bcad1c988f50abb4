#pragma once

#include <QString>

// What the desk tells the operator without asking anything: a device that is missing, a
// setting that cannot be read, a file that could not be written. Outside the start-up a
// notice is a message box at once. While the start-up road holds the notices, each goes to
// the status line at once and its box waits until the road is through: a desk that starts
// with nobody at it must come up outputting its show, not wait on a box. A text reported
// twice while held is shown once.
namespace quill::notices {

void report(const QString &text);

// The one answer of a command whose window the desk does not have (every command of the
// shipped desk has its window; this stays for one whose window is left out): the command
// stays where the operator expects it and says, in one line, what is missing.
// `part` names that part of the desk ("The 3-D visualiser").
void notBuiltYet(const QString &command, const QString &part);
QString notBuiltYetText(const QString &command, const QString &part);

// Where a held notice is said at once: the main window's status line, which installs itself
// while it exists (nullptr: there is no status line yet, and a held notice waits silently).
using StatusLine = void (*)(const QString &text);
void setStatusLine(StatusLine line);

// Holds the notices from construction to release(). Holds nest: the boxes come when the
// outermost one is released, in the order the notices came, and the status line then says
// every one of them, separated by " | ". A hold that goes without
// release() (the road given up before its end) drops what it held, so that nothing is
// shown from a destructor.
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;

    void release();

private:
    bool active_ = true;
};

} // namespace quill::notices
