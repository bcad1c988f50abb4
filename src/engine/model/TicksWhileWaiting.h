#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace quill {

// Slow work the GUI thread has to wait for before it can go on (the synced save of a show on
// a USB stick or a network folder, hundreds of milliseconds a sync) runs on a thread of its
// own, and meanwhile the GUI thread runs the ticks the output sender asks for and nothing
// else. A fade goes on through the save as it goes on through a dialog; unlike a dialog's
// loop no event is handed out, so no click, key or repaint comes in between. And the ticks
// in a wait only move the levels (OutputClock::Engine::runTickInWait): a step that ends
// holds there, and its advance and step command, the schedules, the button timers and the
// windows that follow the output wait until the event that waited is over. So the code
// around the wait sees the desk as it left it, but for the levels.
//
// The work must touch nothing a tick touches: a file written from bytes already made, a
// wait for another thread. An exception it throws is thrown here. Without a followed clock
// (as in tests), inside a tick, or off the clock's thread, the work runs here at once.
void waitTicking(const std::function<void()> &work);

// An operator's file written whole (safefile::writeAtomically) from bytes already made,
// inside waitTicking: the disk's sync no longer holds the output.
bool writeAtomicallyTicking(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace quill
