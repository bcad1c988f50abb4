#pragma once

#include "engine/model/TicksFirst.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "show/WindowRegistry.h"

#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <memory>

namespace quill::bench {

// Windows need a GUI application; benchmarks run without a screen unless told otherwise.
inline void useOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the benchmarks registered in this program with Google Benchmark's own arguments.
inline int runBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The dialogs of a benchmark: none should show, so each one is counted, its text kept for
// the error report, and answered with the given answer (a file or text dialog is cancelled).
class BenchDialogs final : public DialogService {
public:
    explicit BenchDialogs(DialogAnswer answer = DialogAnswer::Cancel)
        : answer_(answer)
    {
    }
    int count = 0;
    QString shown;
    DialogAnswer messageBox(const QString &text, MsgButtons, const QString &, MsgIcon) override
    {
        record(text);
        return answer_;
    }
    std::optional<QString> inputBox(const QString &prompt, const QString &, const QString &, bool) override
    {
        record(prompt);
        return std::nullopt;
    }
    std::optional<QString> openFile(const FileDialogRequest &r) override
    {
        record(r.title);
        return std::nullopt;
    }
    std::optional<QString> saveFile(const FileDialogRequest &r) override
    {
        record(r.title);
        return std::nullopt;
    }
    std::optional<QString> chooseFolder(const QString &title, const QString &) override
    {
        record(title);
        return std::nullopt;
    }
    std::optional<FontRequest> chooseFont(const FontRequest &) override
    {
        record(QStringLiteral("font dialog"));
        return std::nullopt;
    }
    std::optional<int32_t> chooseColor(int32_t) override
    {
        record(QStringLiteral("colour dialog"));
        return std::nullopt;
    }

private:
    void record(const QString &text)
    {
        ++count;
        shown = text;
    }
    DialogAnswer answer_;
};

// The desk's benchmarks: a GUI application without a screen (the desk's windows), a fresh
// program folder with the desk's folders, the given dialog service, and the windows gone
// before the application object. folderPath, when given, receives the folder's path.
inline int runDeskBenchmarks(
    int argc, char **argv, std::unique_ptr<DialogService> dialogs, QString *folderPath = nullptr)
{
    useOffscreenPlatform();
    // The desk's own application object (engine/model/TicksFirst.h); a benchmark that
    // wants its asked ticks first follows its clock.
    TicksFirstApplication<QApplication> app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    if (folderPath)
        *folderPath = folder.path();
    setProgramFolder(folder.path());
    if (!ensureProgramFolders())
        return 1;
    installDialogService(std::move(dialogs));
    const int result = runBenchmarks(argc, argv);
    resetDesk();
    installDialogService(nullptr);
    return result;
}

} // namespace quill::bench
