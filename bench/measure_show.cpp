// Writes a program folder for tools/measure-run: a show of one-channel dimmers on every
// channel of 16 universes, and one sequence button on its first page that is on at start-up
// and crossfades every channel between two steps in a loop (odd channels up while even ones
// go down). quillmora.ini names the show as the start-up show, sets the output tick and
// switches Art-Net on to 127.0.0.1, so the desk sends nothing off this machine.
//
//   measure_show FOLDER [--universes N] [--fade SECONDS] [--tick MS]
#include "BenchMain.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/ShowFile.h"
#include "cuelist/SequenceFile.h"
#include "programming/Main.h"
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

bool writeDimmerShow(const QString &path, int32_t universes)
{
    resetDesk();
    int32_t channels = universes * DeskState::kUniverseSize;
    Main::instance().redimForMoreUniverses(channels);
    Main::instance().clear(1, channels, false);
    DeskState &d = desk();
    ClsFixture &dimmer = d.profile(1);
    dimmer.taken = true;
    dimmer.Name = QStringLiteral("Dimmer");
    dimmer.ChannelsUsed = 1;
    dimmer.setChannel_prop(1, QStringLiteral("dimmer"));
    dimmer.setProperties(1, 2, QStringLiteral("Dimmer 0-100%"));
    dimmer.setFrom(1, 2, 0);
    dimmer.setToo(1, 2, 255);
    d.profileCount = 1;
    const int32_t fixtures = std::min<int32_t>(channels, INT16_MAX);
    for (int32_t c = 1; c <= fixtures; ++c) {
        const QString label = QStringLiteral("Dimmer %1").arg(c);
        d.setChannelAttribute(c, QStringLiteral("dimmer"));
        d.channelFixtureLabel[c] = label;
        d.channelFixtureType[c] = dimmer.Name;
        d.channelFade[c] = true;
        d.channelFadeOut[c] = true;
        d.fixtureAlias[c] = label;
        d.fixtureIconTop[c] = -1200;
        d.fixtureIconLeft[c] = 100;
        d.fixtureView[c] = QStringLiteral("View 1");
    }
    d.fixtureCount = static_cast<int16_t>(fixtures);
    const bool saved = showfile::saveShowFile(path);
    resetDesk();
    return saved;
}

SequenceFile fadeSequence(int32_t universes, float fadeSeconds)
{
    const int32_t channels = universes * DeskState::kUniverseSize;
    SequenceFile f;
    f.universeCount = universes;
    f.useSequenceFadeTime = true;
    f.useMotionfade = true; // without it every step change cuts
    f.homePlayback = QStringLiteral("0");
    f.triggerText = QStringLiteral("1"); // Auto Trigger: the steps follow each other
    f.ownedChannels = QByteArray(channels, char(255));
    for (int s = 0; s < 2; ++s) {
        SequenceStep step;
        step.levels = QByteArray(channels, '\0');
        for (int32_t c = 0; c < channels; ++c)
            step.levels[c] = ((c & 1) == s) ? char(255) : char(0);
        step.sceneName = QStringLiteral("Fade step %1").arg(s + 1);
        step.fadeUpTime = step.fadeDownTime = fadeSeconds;
        f.steps.push_back(step);
    }
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: measure_show FOLDER [--universes N] [--fade SECONDS] [--tick MS]\n");
        return 2;
    }
    const QString target = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    int32_t universes = 16;
    float fade = 2.0f;
    int tick = 25;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--universes") == 0)
            universes = std::clamp(std::atoi(argv[i + 1]), 1, 64);
        else if (std::strcmp(argv[i], "--fade") == 0)
            fade = std::clamp(float(std::atof(argv[i + 1])), 0.1f, 60.0f);
        else if (std::strcmp(argv[i], "--tick") == 0)
            tick = std::clamp(std::atoi(argv[i + 1]), 1, 99);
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
    if (!writeDimmerShow(showPath, universes)) {
        std::fprintf(stderr, "measure_show: the show was not written: %s\n", qPrintable(shown->shown));
        return 1;
    }
    const QString sequences = QDir(target).filePath(QStringLiteral("Sequences/") + kShowName);
    const QString page = QDir(sequences).filePath(kPage);
    QDir().mkpath(page);
    QString error;
    if (!writeSequenceFile(QDir(page).filePath(kButton + ".QSQ"), fadeSequence(universes, fade), &error)) {
        std::fprintf(stderr, "measure_show: %s\n", qPrintable(error));
        return 1;
    }
    const QString status = QDir(sequences).filePath(QStringLiteral("shortcutsStatus.ini"));
    IniFile::writeString(status, kButton, kPage, QStringLiteral("on"));

    const QString ini = iniFilePath();
    IniFile::writeString(ini, QStringLiteral("StartupConfig"), QStringLiteral("File"), kShowName + ".QCF");
    IniFile::writeString(
        ini, QStringLiteral("Main"), QStringLiteral("DMX Refresh Rate"), QString::number(tick));
    IniFile::writeString(ini, QStringLiteral("ArtNet"), QStringLiteral("Enabled"), QStringLiteral("True"));
    IniFile::writeString(
        ini, QStringLiteral("ArtNet"), QStringLiteral("Destination"), QStringLiteral("127.0.0.1"));
    resetDesk();
    installDialogService(nullptr);
    std::printf("%s: %d universes, a 2-step fade of %.1f s, tick %d ms, Art-Net to 127.0.0.1\n",
        qPrintable(target), universes, double(fade), tick);
    return 0;
}
