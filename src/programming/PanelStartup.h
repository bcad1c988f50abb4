#pragma once

#include "show/Shutdown.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace quill {

class Main;

// The programming panel's start-up and ending: the one way the desk ends (save questions,
// the panel's place, the quit question), files dropped on the panel or any of its
// controls, the panel's place kept when it loses the activation, and the switch of every
// control the user modes guard. A controller parented to the panel.
class PanelStartup : public QObject {
public:
    explicit PanelStartup(Main &panel);

    // Switches every control the user modes guard, on every window that has them.
    void disableSaveMenu(bool enable);
    // The one way the desk ends: save questions, the panel's place, the quit question.
    void closeProgram(bool click, const QString &startNew);
    // The computer ends the desk (its shutdown, a logout, a kill): the same orderly end
    // without a question (shutdown::Request::fromTheSystem).
    void endForTheSystem();
    // True on Yes to "Are you sure you want to quit program and stop all running sequences".
    bool confirmClose();
    // The "Quit" item of the file menu; it does nothing, the top bar's close button quits.
    void Programmende_Click();
    // A dropped file: one file only, acted on by its extension.
    void dropFiles(const QStringList &paths);

private:
    void close(const shutdown::Request &request);
    // Another window becoming active stores the panel's place.
    void storePlaceOnDeactivation();

    Main &panel_;
    // The close was confirmed and the program is ending.
    bool programEnding_ = false;
};

} // namespace quill
