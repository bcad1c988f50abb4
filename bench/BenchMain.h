#pragma once

#include "core/WindowRegistry.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"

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

// The desk's benchmarks: a GUI application without a screen (the desk's windows), a fresh
// program folder with the desk's folders, the given dialog service, and the windows gone
// before the application object. folderPath, when given, receives the folder's path.
inline int runDeskBenchmarks(
    int argc, char **argv, std::unique_ptr<DialogService> dialogs, QString *folderPath = nullptr)
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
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
