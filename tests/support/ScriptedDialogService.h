#pragma once

#include "platform/model/DialogService.h"

#include <QString>
#include <deque>
#include <functional>
#include <vector>

namespace quill::test {

// The dialog service of the tests: each dialog the code shows takes the next answer of
// the script, in order. A dialog nobody scripted, or one of another kind than the script
// expects, fails the test (and is answered with Cancel). Everything shown is recorded.
class ScriptedDialogService final : public DialogService {
public:
    enum class Kind { Message, Input, OpenFile, SaveFile, Folder, Color, Font };

    struct Shown {
        Kind kind;
        QString title; // the effective title (the program's title when none was given)
        QString text; // message text, input prompt, or the file dialog's title
        MsgButtons buttons = MsgButtons::Ok;
        FileDialogRequest file; // for file dialogs
    };

    // Script entries.
    ScriptedDialogService &answer(DialogAnswer a); // a message box
    ScriptedDialogService &ok() { return answer(DialogAnswer::Ok); }
    ScriptedDialogService &text(const QString &t); // an input box
    ScriptedDialogService &cancelInput();
    ScriptedDialogService &file(const QString &path); // an open or save dialog
    ScriptedDialogService &cancelFile();
    ScriptedDialogService &folder(const QString &path);
    ScriptedDialogService &color(int32_t value);
    ScriptedDialogService &cancelColor();
    ScriptedDialogService &font(const FontRequest &chosen);
    ScriptedDialogService &cancelFont();

    // Runs while each dialog is shown, before it is answered: the time an operator takes to
    // read it (a test ticks the output clock there, as a real dialog's event loop would).
    // Empty: nothing runs.
    void whileShowing(std::function<void(const Shown &)> callback) { whileShowing_ = std::move(callback); }

    // While a service is given, the message and input boxes go to it instead of the script
    // (a real service shows them on the screen, for an operator the test plays) and are
    // still recorded; nullptr: the script answers them again. The caller keeps the service.
    void showOnScreenWith(DialogService *service) { onScreen_ = service; }

    const std::vector<Shown> &shown() const { return shown_; }
    // Texts of the message boxes shown, in order.
    std::vector<QString> messages() const;
    size_t pending() const { return script_.size(); }
    void clearRecord() { shown_.clear(); }

    DialogAnswer messageBox(
        const QString &text, MsgButtons buttons, const QString &title, MsgIcon icon) override;
    std::optional<QString> inputBox(
        const QString &prompt, const QString &title, const QString &defaultText, bool password) override;
    std::optional<QString> openFile(const FileDialogRequest &request) override;
    std::optional<QString> saveFile(const FileDialogRequest &request) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &startFolder) override;
    std::optional<int32_t> chooseColor(int32_t initial) override;
    // Records the preset font as the shown text: "font Arial 9 bold italic".
    std::optional<FontRequest> chooseFont(const FontRequest &initial) override;
    // Recorded with the title as its title and its text.
    std::optional<int32_t> chooseColor(int32_t initial, const QString &title) override;

private:
    struct Entry {
        Kind kind;
        DialogAnswer answer = DialogAnswer::Cancel;
        std::optional<QString> text;
        int32_t color = 0;
        bool cancelled = false;
        FontRequest font;
    };
    // The next entry if it is of the kind asked, else a failure and nothing.
    std::optional<Entry> next(Kind kind, const QString &what);

    std::deque<Entry> script_;
    std::function<void(const Shown &)> whileShowing_;
    std::vector<Shown> shown_;
    DialogService *onScreen_ = nullptr;
};

} // namespace quill::test
