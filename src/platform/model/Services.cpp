// The services the desk reaches the operating system through, one instance of each.
#include "platform/model/Clock.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/ServiceSlot.h"
#include "platform/model/SettingsStore.h"
#include "platform/model/SettingsWriter.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>

namespace quill {
namespace {

// Answers dialog requests while no real service is installed: each override logs a warning and
// returns at once, so the caller goes on as if the user had closed the dialog.
class NoDialogService final : public DialogService {
public:
    DialogAnswer messageBox(const QString &text, MsgButtons buttons, const QString &title, MsgIcon) override
    {
        qWarning().noquote() << "No dialog service installed; message not shown:"
                             << (title.isEmpty() ? kProgramTitle : title) << "-" << text;
        return answerOfAClosedBox(buttons);
    }
    std::optional<QString> inputBox(const QString &prompt, const QString &, const QString &, bool) override
    {
        qWarning().noquote() << "No dialog service installed; input box not shown:" << prompt;
        // No value, as distinct from an empty text, which a user could have entered and confirmed.
        return std::nullopt;
    }
    std::optional<QString> openFile(const FileDialogRequest &request) override
    {
        return refuse(request.title);
    }
    std::optional<QString> saveFile(const FileDialogRequest &request) override
    {
        return refuse(request.title);
    }
    std::optional<QString> chooseFolder(const QString &title, const QString &) override
    {
        return refuse(title);
    }
    std::optional<FontRequest> chooseFont(const FontRequest &) override
    {
        qWarning("No dialog service installed; font dialog not shown");
        return std::nullopt;
    }
    using DialogService::chooseColor;
    // An override hides the base class's other overloads of the same name; the using-declaration
    // above keeps them callable on this class.
    std::optional<int32_t> chooseColor(int32_t) override
    {
        qWarning("No dialog service installed; colour dialog not shown");
        return std::nullopt;
    }

private:
    static std::optional<QString> refuse(const QString &title)
    {
        qWarning().noquote() << "No dialog service installed; file dialog not shown:" << title;
        return std::nullopt;
    }
};

std::unique_ptr<DialogService> makeNoDialogService()
{
    return std::make_unique<NoDialogService>();
}

// The slot is built on the first call, so it is ready even for code that runs during static
// initialisation.
ServiceSlot<DialogService> &dialogSlot()
{
    static ServiceSlot<DialogService> s(&makeNoDialogService);
    return s;
}
ServiceSlot<Clock> &clockSlot()
{
    static ServiceSlot<Clock> s(&makeSystemClock);
    return s;
}
ServiceSlot<SettingsStore> &settingsSlot()
{
    static ServiceSlot<SettingsStore> s(&makeQSettingsStore);
    return s;
}
// Empty stands for "no folder set"; programFolder() then falls back to the executable's folder.
QString &programFolderSlot()
{
    static QString s;
    return s;
}

// Offers two kinds of time: now() is the wall clock and can jump when the system time is set,
// while elapsedMs() counts from this object's construction. Installing a fresh one therefore
// starts the count near 0 again, and values from two instances cannot be compared.
class SystemClock final : public Clock {
public:
    SystemClock() { timer_.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    int64_t elapsedMs() const override { return timer_.elapsed(); }

private:
    QElapsedTimer timer_;
};

} // namespace

DialogService &dialogs()
{
    return dialogSlot().get();
}

void installDialogService(std::unique_ptr<DialogService> service)
{
    dialogSlot().install(std::move(service));
}

// Moves the service out to the caller, who then owns it, and leaves the slot empty. The result is
// null when nothing was installed or asked for; the next dialogs() builds the logging default.
std::unique_ptr<DialogService> takeDialogServiceOffTheScreen()
{
    return dialogSlot().take();
}

Clock &clock()
{
    return clockSlot().get();
}

void installClock(std::unique_ptr<Clock> c)
{
    clockSlot().install(std::move(c));
}

std::unique_ptr<Clock> makeSystemClock()
{
    return std::make_unique<SystemClock>();
}

SettingsStore &settingsStore()
{
    return settingsSlot().get();
}

void installSettingsStore(std::unique_ptr<SettingsStore> store)
{
    settingsSlot().install(std::move(store));
}

std::unique_ptr<SettingsStore> makeQSettingsStore()
{
    return std::make_unique<SettingsWriter>(makeQSettingsFile());
}

QString programFolder()
{
    // Looked up on each call, not cached, so a later setProgramFolder() takes effect at once. The
    // fallback needs the application object to exist.
    if (programFolderSlot().isEmpty())
        return QCoreApplication::applicationDirPath();
    return programFolderSlot();
}

void setProgramFolder(const QString &folder)
{
    // Cleaning turns "shows/../desk/" into "desk". An empty text stays empty and so brings back
    // the executable's folder.
    programFolderSlot() = QDir::cleanPath(folder);
}

const QStringList &programSubfolders()
{
    static const QStringList folders = {
        QStringLiteral("Configurations"),
        QStringLiteral("Sequences"),
        QStringLiteral("Palettes"),
        QStringLiteral("Fixtures"),
        QStringLiteral("Shapes"),
        QStringLiteral("RGB"),
        QStringLiteral("Presets"),
        QStringLiteral("images"),
        QStringLiteral("3dObjects"),
        QStringLiteral("Web"),
        QStringLiteral("help"),
        QStringLiteral("Backup"),
    };
    return folders;
}

bool ensureProgramFolders()
{
    // A program folder that does not exist yet lists as empty, and mkpath() creates missing
    // parents, so it is made along with its first subfolder.
    QDir root(programFolder());
    bool ok = true;
    for (const QString &f : programSubfolders()) {
        // An existing folder spelled in another case ("Images") serves as well.
        const QStringList existing = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        bool found = false;
        for (const QString &e : existing)
            found = found || e.compare(f, Qt::CaseInsensitive) == 0;
        // mkpath() stands before the && so that it runs even after an earlier failure: one folder
        // that cannot be made turns the result false, but the remaining ones are still tried.
        if (!found)
            ok = root.mkpath(f) && ok;
    }
    return ok;
}

QString iniFilePath()
{
    // Only builds the path, following the current program folder; it neither creates the file nor
    // checks that it exists.
    return QDir(programFolder()).filePath(QStringLiteral("quillmora.ini"));
}

} // namespace quill
