/*
 * Answers the code's dialogs from a queue that the test fills beforehand, and fails the test when
 * the two do not agree. The chained calls append entries to script_; a dialog method first records
 * itself in shown_, then takes the front entry through next(). That order matters, since next()
 * hands the latest record to the whileShowing callback. Message and input boxes go to the
 * on-screen service instead when one is set, and then use neither script nor callback; the other
 * dialogs stay with the script.
 */
#include "support/ScriptedDialogService.h"

#include <gtest/gtest.h>

namespace quill::test {
namespace {

const char *kindName(ScriptedDialogService::Kind k)
{
    // There is no default case, so a compiler can warn when a new kind lacks a name. The return
    // below serves values outside the enumeration.
    switch (k) {
    case ScriptedDialogService::Kind::Message:
        return "message box";
    case ScriptedDialogService::Kind::Input:
        return "input box";
    case ScriptedDialogService::Kind::OpenFile:
        return "open dialog";
    case ScriptedDialogService::Kind::SaveFile:
        return "save dialog";
    case ScriptedDialogService::Kind::Folder:
        return "folder dialog";
    case ScriptedDialogService::Kind::Color:
        return "colour dialog";
    case ScriptedDialogService::Kind::Font:
        return "font dialog";
    }
    return "dialog";
}

QString effectiveTitle(const QString &title)
{
    return title.isEmpty() ? kProgramTitle : title;
}

} // namespace

// Returns the service so that calls chain: answer(No).ok() queues two boxes, No first. Whether the
// answer suits the buttons is checked when the box is shown, not here.
ScriptedDialogService &ScriptedDialogService::answer(DialogAnswer a)
{
    script_.push_back({Kind::Message, a, std::nullopt, 0, false, {}});
    return *this;
}

// An empty text is still an answer: inputBox returns an empty string for it, and nothing for
// cancelInput.
ScriptedDialogService &ScriptedDialogService::text(const QString &t)
{
    script_.push_back({Kind::Input, DialogAnswer::Ok, t, 0, false, {}});
    return *this;
}

ScriptedDialogService &ScriptedDialogService::cancelInput()
{
    // The cancelled flag is what makes inputBox return nothing; the Cancel answer beside it is
    // read by message boxes alone.
    script_.push_back({Kind::Input, DialogAnswer::Cancel, std::nullopt, 0, true, {}});
    return *this;
}

ScriptedDialogService &ScriptedDialogService::file(const QString &path)
{
    // One entry serves an open or a save dialog, whichever the code shows.
    script_.push_back({Kind::OpenFile, DialogAnswer::Ok, path, 0, false, {}});
    return *this;
}

ScriptedDialogService &ScriptedDialogService::cancelFile()
{
    script_.push_back({Kind::OpenFile, DialogAnswer::Cancel, std::nullopt, 0, true, {}});
    return *this;
}

ScriptedDialogService &ScriptedDialogService::folder(const QString &path)
{
    script_.push_back({Kind::Folder, DialogAnswer::Ok, path, 0, false, {}});
    return *this;
}

ScriptedDialogService &ScriptedDialogService::color(int32_t value)
{
    script_.push_back({Kind::Color, DialogAnswer::Ok, std::nullopt, value, false, {}});
    return *this;
}

ScriptedDialogService &ScriptedDialogService::cancelColor()
{
    script_.push_back({Kind::Color, DialogAnswer::Cancel, std::nullopt, 0, true, {}});
    return *this;
}

// The font is handed back from chooseFont exactly as given here, with nothing taken over from the
// preset the code passes.
ScriptedDialogService &ScriptedDialogService::font(const FontRequest &chosen)
{
    Entry e {Kind::Font, DialogAnswer::Ok, std::nullopt, 0, false, {}};
    e.font = chosen;
    script_.push_back(e);
    return *this;
}

ScriptedDialogService &ScriptedDialogService::cancelFont()
{
    script_.push_back({Kind::Font, DialogAnswer::Cancel, std::nullopt, 0, true, {}});
    return *this;
}

// Includes boxes that were answered on the screen, as they are recorded too. clearRecord empties
// this list as well.
std::vector<QString> ScriptedDialogService::messages() const
{
    std::vector<QString> out;
    for (const Shown &s : shown_)
        if (s.kind == Kind::Message)
            out.push_back(s.text);
    return out;
}

std::optional<ScriptedDialogService::Entry> ScriptedDialogService::next(Kind kind, const QString &what)
{
    // A save dialog looks for an open-file entry, the one kind that file() and cancelFile() queue.
    const Kind wanted = kind == Kind::SaveFile ? Kind::OpenFile : kind;
    // The dialog is up: what the desk does while an operator reads it happens now. A copy,
    // as the callback may show a dialog of its own.
    if (whileShowing_ && !shown_.empty()) {
        const Shown up = shown_.back();
        // A dialog shown from inside the callback comes through here and runs the callback again,
        // so such a callback has to limit itself.
        whileShowing_(up);
    }
    // The script is looked at after the callback, so the callback may still queue the answer to
    // this dialog. If it shows a dialog of its own, that one takes its entry first, and the script
    // must list the inner answer before the outer.
    if (script_.empty()) {
        // This failure does not stop the test, so each caller has to return a usable value when it
        // gets no entry.
        ADD_FAILURE() << "Unscripted " << kindName(kind) << ": \"" << what.toStdString() << "\"";
        return std::nullopt;
    }
    Entry e = script_.front();
    // An entry of another kind stays at the front. If the script holds a text and a message box
    // comes up, the box fails and the text still waits for the next input box.
    if (e.kind != wanted) {
        ADD_FAILURE() << "The code showed a " << kindName(kind) << " (\"" << what.toStdString()
                      << "\") where the script expected a " << kindName(e.kind);
        return std::nullopt;
    }
    script_.pop_front();
    return e;
}

DialogAnswer ScriptedDialogService::messageBox(
    const QString &text, MsgButtons buttons, const QString &title, MsgIcon icon)
{
    shown_.push_back({Kind::Message, effectiveTitle(title), text, buttons, {}});
    if (onScreen_)
        return onScreen_->messageBox(text, buttons, title, icon);
    const auto e = next(Kind::Message, text);
    // Without an entry the box counts as cancelled, except that one with just an OK button can
    // give nothing but Ok.
    if (!e)
        return buttons == MsgButtons::Ok ? DialogAnswer::Ok : DialogAnswer::Cancel;
    // Checks that an operator could have given this answer: Yes fits YesNo and YesNoCancel, but
    // not OkCancel.
    const bool fits = [&] {
        switch (buttons) {
        case MsgButtons::Ok:
            return e->answer == DialogAnswer::Ok;
        case MsgButtons::OkCancel:
            return e->answer == DialogAnswer::Ok || e->answer == DialogAnswer::Cancel;
        case MsgButtons::YesNo:
            return e->answer == DialogAnswer::Yes || e->answer == DialogAnswer::No;
        case MsgButtons::YesNoCancel:
            return e->answer == DialogAnswer::Yes || e->answer == DialogAnswer::No
                || e->answer == DialogAnswer::Cancel;
        case MsgButtons::RetryCancel:
            return e->answer == DialogAnswer::Retry || e->answer == DialogAnswer::Cancel;
        }
        return false;
    }();
    // A misfit is reported, yet the entry is used up and its answer returned, so the code under
    // test goes on with it.
    if (!fits)
        ADD_FAILURE() << "Scripted answer does not fit the buttons of \"" << text.toStdString() << "\"";
    return e->answer;
}

std::optional<QString> ScriptedDialogService::inputBox(
    const QString &prompt, const QString &title, const QString &defaultText, bool password)
{
    // The default text is not recorded and has no part in a scripted answer; it reaches just the
    // on-screen service.
    shown_.push_back({Kind::Input, effectiveTitle(title), prompt, MsgButtons::OkCancel, {}});
    if (onScreen_)
        return onScreen_->inputBox(prompt, title, defaultText, password);
    const auto e = next(Kind::Input, prompt);
    if (!e || e->cancelled)
        return std::nullopt;
    return e->text;
}

std::optional<QString> ScriptedDialogService::openFile(const FileDialogRequest &request)
{
    // The whole request is kept for the test to inspect. The text holds the title as given,
    // possibly empty, while the title field falls back to the program's.
    shown_.push_back(
        {Kind::OpenFile, effectiveTitle(request.title), request.title, MsgButtons::OkCancel, request});
    const auto e = next(Kind::OpenFile, request.title);
    if (!e || e->cancelled)
        return std::nullopt;
    return e->text;
}

std::optional<QString> ScriptedDialogService::saveFile(const FileDialogRequest &request)
{
    shown_.push_back(
        {Kind::SaveFile, effectiveTitle(request.title), request.title, MsgButtons::OkCancel, request});
    // The failure text names a save dialog, although the entry taken is one queued by file(). The
    // path is returned without looking at the disk.
    const auto e = next(Kind::SaveFile, request.title);
    if (!e || e->cancelled)
        return std::nullopt;
    return e->text;
}

// The start folder is neither recorded nor used.
std::optional<QString> ScriptedDialogService::chooseFolder(const QString &title, const QString &)
{
    shown_.push_back({Kind::Folder, effectiveTitle(title), title, MsgButtons::OkCancel, {}});
    const auto e = next(Kind::Folder, title);
    if (!e || e->cancelled)
        return std::nullopt;
    return e->text;
}

std::optional<int32_t> ScriptedDialogService::chooseColor(int32_t initial)
{
    return chooseColor(initial, QString());
}

std::optional<int32_t> ScriptedDialogService::chooseColor(int32_t, const QString &title)
{
    // A title of "Wash" is recorded as both title and text; without one the text is "colour" and
    // the title is the program's. The initial colour is not recorded.
    const QString text = title.isEmpty() ? QStringLiteral("colour") : title;
    shown_.push_back({Kind::Color, effectiveTitle(title), text, MsgButtons::OkCancel, {}});
    const auto e = next(Kind::Color, text);
    if (!e || e->cancelled)
        return std::nullopt;
    return e->color;
}

std::optional<FontRequest> ScriptedDialogService::chooseFont(const FontRequest &initial)
{
    // The request carries no title, so the preset goes into the text: Arial at 9 points, neither
    // bold nor italic, gives "font Arial 9".
    QString text
        = QStringLiteral("font ") + initial.family + QLatin1Char(' ') + QString::number(initial.pointSize);
    if (initial.bold)
        text += QStringLiteral(" bold");
    if (initial.italic)
        text += QStringLiteral(" italic");
    shown_.push_back({Kind::Font, effectiveTitle(QString()), text, MsgButtons::OkCancel, {}});
    const auto e = next(Kind::Font, text);
    if (!e || e->cancelled)
        return std::nullopt;
    return e->font;
}

} // namespace quill::test
