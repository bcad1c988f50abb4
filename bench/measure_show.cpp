// Writes a program folder for tools/measure-run: a show of one-channel dimmers on every
// channel of 16 universes, and one sequence button on its first page that is on at start-up
// and crossfades every channel between two steps in a loop (odd channels up while even ones
// go down). quillmora.ini names the show as the start-up show, sets the output tick and
// switches Art-Net on to 127.0.0.1, so the desk sends nothing off this machine. With --idle
// the button is recorded off: the desk starts with the same show and pages and no level moves.
//
//   measure_show FOLDER [--universes N] [--fade SECONDS] [--tick MS] [--idle]
#include "BenchMain.h"
#include "DimmerShow.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/model/SequenceFile.h"
#include "show/WindowRegistry.h"

#include <QDir>
#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace quill;

namespace {

const QString kShowName = QStringLiteral("Fade16");
const QString kPage = QStringLiteral("Page 1");
const QString kButton = QStringLiteral("Fade");

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(
            stderr, "usage: measure_show FOLDER [--universes N] [--fade SECONDS] [--tick MS] [--idle]\n");
        return 2;
    }
    const QString target = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    int32_t universes = 16;
    float fade = 2.0f;
    int tick = 25;
    bool idle = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--idle") == 0) {
            idle = true;
            continue;
        }
        if (i + 1 >= argc)
            break;
        if (std::strcmp(argv[i], "--universes") == 0)
            universes = std::clamp(std::atoi(argv[i + 1]), 1, 64);
        else if (std::strcmp(argv[i], "--fade") == 0)
            fade = std::clamp(float(std::atof(argv[i + 1])), 0.1f, 60.0f);
        else if (std::strcmp(argv[i], "--tick") == 0)
            tick = std::clamp(std::atoi(argv[i + 1]), 1, 99);
        else
            continue;
        ++i;
    }

    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    if (!QDir().mkpath(target))
        return 1;
    setProgramFolder(target);
    if (!ensureProgramFolders())
        return 1;
    auto dialogs = std::make_unique<bench::BenchDialogs>();
    bench::BenchDialogs *shown = dialogs.get();
    installDialogService(std::move(dialogs));

    const QString showPath = QDir(target).filePath(QStringLiteral("Configurations/") + kShowName + ".QCF");
    const int32_t fixtures = std::min<int32_t>(universes * DeskState::kUniverseSize, INT16_MAX);
    if (!bench::writeDimmerShow(showPath, universes, fixtures, true)) {
        std::fprintf(stderr, "measure_show: the show was not written: %s\n", qPrintable(shown->shown));
        return 1;
    }
    const QString sequences = QDir(target).filePath(QStringLiteral("Sequences/") + kShowName);
    const QString page = QDir(sequences).filePath(kPage);
    QDir().mkpath(page);
    QString error;
    const SequenceFile fadeSequence = bench::crossfadeSequence(
        universes, 0, universes * DeskState::kUniverseSize, fade, QStringLiteral("Fade step "));
    if (!writeSequenceFile(QDir(page).filePath(kButton + ".QSQ"), fadeSequence, &error)) {
        std::fprintf(stderr, "measure_show: %s\n", qPrintable(error));
        return 1;
    }
    const QString status = QDir(sequences).filePath(QStringLiteral("shortcutsStatus.ini"));
    IniFile::writeString(status, kButton, kPage, idle ? QStringLiteral("off") : QStringLiteral("on"));

    const QString ini = iniFilePath();
    IniFile::writeString(ini, QStringLiteral("StartupConfig"), QStringLiteral("File"), kShowName + ".QCF");
    IniFile::writeString(
        ini, QStringLiteral("Main"), QStringLiteral("DMX Refresh Rate"), QString::number(tick));
    IniFile::writeString(ini, QStringLiteral("ArtNet"), QStringLiteral("Enabled"), QStringLiteral("True"));
    IniFile::writeString(
        ini, QStringLiteral("ArtNet"), QStringLiteral("Destination"), QStringLiteral("127.0.0.1"));
    resetDesk();
    installDialogService(nullptr);
    std::printf("%s: %d universes, a 2-step fade of %.1f s%s, tick %d ms, Art-Net to 127.0.0.1\n",
        qPrintable(target), universes, double(fade), idle ? " (not started: idle)" : "", tick);
    return 0;
}
