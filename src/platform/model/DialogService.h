#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace quill {

// Every message box, input box, file and colour dialog of the desk goes through this
// service: the program installs the Qt one, tests a scripted one that answers from a
// list and records every title and text it was shown.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class DialogAnswer { Ok, Cancel, Yes, No, Retry };

// A message box without a title of its own carries the program's title.
inline const QString kProgramTitle = QStringLiteral("Quillmora");

struct FileDialogRequest {
    QString title;
    QString folder; // start folder
    QString filter; // in the desk's "(*.QCF)|*.QCF" form or a plain "*.QCF"
    QString fileName; // preset name
    QString defaultExtension;
    bool confirmOverwrite = false; // save dialogs: ask before replacing a file
};

// A font as the font dialog takes and gives it: family, size in points, bold, italic.
struct FontRequest {
    QString family;
    double pointSize = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontRequest &) const = default;
};

class DialogService {
public:
    virtual ~DialogService() = default;

    virtual DialogAnswer messageBox(const QString &text, MsgButtons buttons = MsgButtons::Ok,
        const QString &title = {}, MsgIcon icon = MsgIcon::None)
        = 0;
    // The text entered, or nothing when cancelled. With password the entry is masked.
    virtual std::optional<QString> inputBox(const QString &prompt, const QString &title = {},
        const QString &defaultText = {}, bool password = false)
        = 0;
    // The chosen path, or nothing when cancelled.
    virtual std::optional<QString> openFile(const FileDialogRequest &request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest &request) = 0;
    virtual std::optional<QString> chooseFolder(const QString &title, const QString &startFolder) = 0;
    // A colour as red + 256 x green + 65536 x blue, or nothing when cancelled.
    virtual std::optional<int32_t> chooseColor(int32_t initial) = 0;
    // A font, preset with initial, or nothing when cancelled.
    virtual std::optional<FontRequest> chooseFont(const FontRequest &initial) = 0;
    // The same under a title of the caller's ("Please Select Color For Group"); a service
    // that shows no title takes the plain picker.
    virtual std::optional<int32_t> chooseColor(int32_t initial, const QString &title)
    {
        (void)title;
        return chooseColor(initial);
    }
    // The system's warning sound, for a failure the operator should hear as well as read; a
    // service without a screen stays silent.
    virtual void beep() { }
};

// The service in use; the program installs the Qt one (QtDialogService.h) at start, tests
// their own. Until then it is one that shows nothing: it answers as an operator closing
// each dialog would (Cancel, else No, else OK; nothing for an entry or a choice) and
// writes the text to the log, so a process without windows never waits on a dialog.
// The answer of a box the operator closes without choosing: Cancel, else No, else OK.
inline DialogAnswer answerOfAClosedBox(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return DialogAnswer::Ok;
    case MsgButtons::YesNo:
        return DialogAnswer::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel:
        break;
    }
    return DialogAnswer::Cancel;
}

DialogService &dialogs();
void installDialogService(std::unique_ptr<DialogService> service);
// Installs the service that shows nothing (above) and hands back the one it replaces, which
// may still be waiting in a box of its own further up the stack: for a program whose
// display is gone (platform/DisplayLoss.h), which keeps it until it ends.
std::unique_ptr<DialogService> takeDialogServiceOffTheScreen();

namespace detail {
inline std::function<void(const QString &)> *messageSink = nullptr;
} // namespace detail

// While the desk acts on its own from a timer (the auto-pilot's steps), nobody stands at
// the desk to close a stack of boxes: for the life of a redirect the OK messages of
// showMessage go to its sink instead. Redirects nest; the innermost one takes them.
class MessageRedirect {
public:
    explicit MessageRedirect(std::function<void(const QString &)> sink)
        : sink_(std::move(sink))
        , previous_(detail::messageSink)
    {
        detail::messageSink = &sink_;
    }
    ~MessageRedirect() { detail::messageSink = previous_; }
    MessageRedirect(const MessageRedirect &) = delete;
    MessageRedirect &operator=(const MessageRedirect &) = delete;

private:
    std::function<void(const QString &)> sink_;
    std::function<void(const QString &)> *previous_;
};

// Shorthand for the OK message every failure report uses.
inline void showMessage(const QString &text, const QString &title = {})
{
    if (detail::messageSink) {
        (*detail::messageSink)(text);
        return;
    }
    dialogs().messageBox(text, MsgButtons::Ok, title);
}

} // namespace quill
