#pragma once

#include <QString>
#include <cstdint>

class QWidget;

// The shared procedures of miscGlobalFunctions that place windows, reach the main window
// or make the computer beep; the rest, which need no window, are in core/.
namespace quill::miscGlobalFunctions {

// Mode "GET" (any case) places the window from its record in the per-user store; any other
// mode stores its place. The record is "left,top,width,height" in twips under the window's
// object name in the section (empty means "Startup"). A window without a usable record
// opens at left 100, top 100 twips with its own size.
void saveRestoreFormPosition(QWidget *window, const QString &mode, const QString &section = {});

// Marks in quillmora.ini ([Windows] key = True) that a tool window was opened; the key is
// only ever set, closing the window leaves it. Written behind: opening a window during the
// show never waits for the disk.
void recordWindowOpened(const QString &key);

// The one-line status text of start-up, show loading and the interface search.
void showStatusText(const QString &text);
// A remark that stands on the status line beside what showStatusText says, until its topic
// says otherwise (an empty text takes it away): a device missing at the start.
void showStatusRemark(const QString &topic, const QString &text);

// Called right before the program ends and after a failed start-up; closes no window.
void unloadAllFormsExcept(const QString &keepName);

} // namespace quill::miscGlobalFunctions
