#include "FuzzSupport.h"

#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace quill::fuzz {
namespace {

// Answers as an operator closing each dialog would, and shows nothing: the readers report
// every refused input through a message, millions of times in a run.
class QuietDialogService final : public DialogService {
public:
    DialogAnswer messageBox(const QString &, MsgButtons buttons, const QString &, MsgIcon) override
    {
        return answerOfAClosedBox(buttons);
    }
    std::optional<QString> inputBox(const QString &, const QString &, const QString &, bool) override
    {
        return std::nullopt;
    }
    std::optional<QString> openFile(const FileDialogRequest &) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest &) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    std::optional<int32_t> chooseColor(int32_t) override { return std::nullopt; }
    std::optional<FontRequest> chooseFont(const FontRequest &) override { return std::nullopt; }
};

// Warnings of a refused input are expected by the million; a fatal message still ends the
// run, so that libFuzzer keeps its input.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "Qt fatal: %s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

void prepareOnce()
{
    static const bool prepared = [] {
        // Lives until the process ends; every run shares the one empty program folder.
        static QTemporaryDir folder;
        if (!folder.isValid()) {
            std::fprintf(stderr, "fuzz: no temporary program folder\n");
            std::abort();
        }
        setProgramFolder(folder.path());
        installDialogService(std::make_unique<QuietDialogService>());
        if (qEnvironmentVariableIsEmpty("QUILL_FUZZ_VERBOSE"))
            qInstallMessageHandler(quietMessages);
        return true;
    }();
    (void)prepared;
}

QString scratchFile(const QString &name, const QByteArray &bytes)
{
    prepareOnce();
    const QString folder = programFolder() + QStringLiteral("/scratch");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fail("scratch", QStringLiteral("cannot write ") + path);
    return path;
}

void fail(const char *entry, const QString &what)
{
    std::fprintf(stderr, "fuzz %s: %s\n", entry, qPrintable(what));
    std::fflush(stderr);
    std::abort();
}

} // namespace quill::fuzz
