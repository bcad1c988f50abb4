// Writes a program folder for tools/measure-run: a show of one-channel dimmers on every
// channel of 16 universes, and one sequence button on its first page that is on at start-up
// and crossfades every channel between two steps in a loop (odd channels up while even ones
// go down). quillmora.ini names the show as the start-up show, sets the output tick and
// switches Art-Net on to 127.0.0.1, so the desk sends nothing off this machine. With --idle
// the button is recorded off: the desk starts with the same show and pages and no level moves.
//
// With --held the button's cuelist is its first step alone, on the same Auto Trigger: once
// the button has brought it on, that look holds on stage and no level moves (a look held in
// a show, waiting for the operator's next GO).
//
// With --heads N the show is N moving heads instead (the desk's own "Quillmora Spot 12",
// read from the folder's Fixtures, patched one after another from channel 1 in two batches
// of the patch dialog), on as many universes as they take, and the button runs a circle
// the shape generator made for every head, lit and open, one step after the other (0.25 s
// each, 8 s a turn). The last line printed is "universes: U", the universes the show has.
//
// With --matrix the last 192 channels of the last universe are not dimmers but an 8 x 8
// pixel matrix "Measure Matrix" of the desk's own "Quillmora RGB Pixel" (read from the
// folder's Fixtures, patched as a matrix through the patch dialog's operation), which the
// fade leaves alone; the matrix image library holds one picture of 8 x 8 stripes for the
// matrix editor's Image pane. Before "universes: U" it prints "matrix: FIRST COUNT", the
// matrix's first channel (counted from 1 over all universes) and its channel count.
//
//   measure_show FOLDER [--universes N] [--fade SECONDS] [--tick MS] [--idle] [--held] [--heads N] [--matrix]
#include "BenchMain.h"
#include "DimmerShow.h"
#include "TablePlayback.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/model/SequenceFile.h"
#include "fixtures/PatchFixtures.h"
#include "fixtures/model/FixtureProfileFile.h"
#include "show/WindowRegistry.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

using namespace quill;

namespace {

const QString kShowName = QStringLiteral("Fade16");
const QString kPage = QStringLiteral("Page 1");
const QString kButton = QStringLiteral("Fade");
const QString kHeadProfile = QStringLiteral("Fixtures/Quillmora/Quillmora Spot 12.FIX");
const QString kPixelProfile = QStringLiteral("Fixtures/Quillmora/Quillmora RGB Pixel.FIX");
const QString kMatrixName = QStringLiteral("Measure Matrix");
constexpr int32_t kMatrixSide = 8;
constexpr int32_t kPixelChannels = 3;
// The circle: steps, and its size on pan and tilt (half the shape boxes' values).
constexpr int32_t kShapeSteps = 32;
constexpr int32_t kShapeSize = 60;
// Each step's fade: the heads move by a level or more of pan or tilt on every tick.
constexpr float kShapeStepSeconds = 0.25f;

// The DMX level in the middle of the profile's value range of that name on the fixture's
// channel (1-based), or fallback when it has none.
int32_t rangeLevel(const ClsFixture &profile, int32_t channel, const QString &name, int32_t fallback)
{
    // The value ranges of channel c sit in the profile's slot c + 1.
    for (int r = 1; r <= ClsFixture::kRanges; ++r) {
        if (profile.properties(r, channel + 1).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return (profile.from(r, channel + 1) + profile.too(r, channel + 1)) / 2;
    }
    return fallback;
}

// The moving heads patched and saved as the show; the sequence of the circle they run. An
// empty sequence when the profile or the patch failed (said on the standard error).
std::optional<SequenceFile> writeHeadShow(
    const QString &folder, const QString &showPath, int32_t heads, int32_t universes, float stepSeconds)
{
    resetDesk();
    int32_t channels = universes * DeskState::kUniverseSize;
    Main::instance().redimForMoreUniverses(channels);
    Main::instance().clear(1, channels, false);
    patch::PatchRequest request;
    if (readProfileFile(QDir(folder).filePath(kHeadProfile), ProfileReader::LoadFixtureSub, request.editor)
        != ProfileFileOutcome::Done) {
        std::fprintf(stderr, "measure_show: %s does not load\n", qPrintable(kHeadProfile));
        return std::nullopt;
    }
    request.viewCaption = request.view = QStringLiteral("View 1");
    request.layoutWidthTwips = 1920 * 15;
    DeskState &d = desk();
    // Two batches, as an operator patches a rig that fills the universes: the patch takes
    // no batch as wide as all of them.
    const int32_t headChannels = request.editor.channelCountText.toInt();
    for (const int32_t batch : {heads / 2, heads - heads / 2}) {
        if (batch == 0)
            continue;
        const int32_t start = d.fixtureCount * headChannels;
        request.universeIndex = start / DeskState::kUniverseSize;
        request.startText = QString::number(start % DeskState::kUniverseSize + 1);
        request.countText = QString::number(batch);
        if (patch::patchFixtures(request, patch::deskPatchHooks()).end != patch::PatchEnd::Patched) {
            std::fprintf(stderr, "measure_show: the heads were not patched\n");
            return std::nullopt;
        }
    }
    if (d.fixtureCount != heads) {
        std::fprintf(stderr, "measure_show: %d heads were patched\n", int(d.fixtureCount));
        return std::nullopt;
    }
    if (!showfile::saveShowFile(showPath))
        return std::nullopt;

    bench::TablePlayback shape(channels);
    shape.setMaxStepsValue(1, kShapeSteps);
    shapesteps::MovementRequest circle;
    circle.sizeX = circle.sizeY = kShapeSize;
    shapesteps::drawMovement(d, shape, circle);
    SequenceFile f;
    f.universeCount = universes;
    f.useSequenceFadeTime = true;
    f.useMotionfade = true; // pan and tilt glide from step to step
    f.homePlayback = QStringLiteral("0");
    f.triggerText = QStringLiteral("1"); // Auto Trigger: the steps follow each other
    f.ownedChannels = QByteArray(channels, '\0');
    for (int32_t s = 1; s <= shape.getMaxSteps(1); ++s) {
        SequenceStep step;
        step.levels = QByteArray(channels, '\0');
        for (int32_t c = 1; c <= channels; ++c)
            step.levels[c - 1] = char(shape.sendChaserValueFromPlayback(c, s, 1));
        step.sceneName = QStringLiteral("Circle ") + QString::number(s);
        step.fadeUpTime = step.fadeDownTime = stepSeconds;
        f.steps.push_back(step);
    }
    for (int32_t h = 1; h <= heads; ++h) {
        const ClsFixture &profile = d.profile(d.fixtureProfileSlot[h]);
        const int32_t first = d.fixtureStartChannel[h];
        const int32_t dimmer = d.fixtureDimmerChannel[h];
        const int32_t shutter = d.fixtureShutterChannel[h];
        for (SequenceStep &step : f.steps) {
            if (dimmer > 0)
                step.levels[dimmer - 1] = char(255);
            if (shutter > 0)
                step.levels[shutter - 1]
                    = char(rangeLevel(profile, shutter - first + 1, QStringLiteral("open"), 255));
        }
        for (int32_t c = first; c < first + profile.ChannelsUsed && c <= channels; ++c)
            f.ownedChannels[c - 1] = char(255);
    }
    resetDesk();
    return f;
}

// The dimmers' show with the pixel matrix in place of the last dimmers of the last universe,
// saved as the show, and the picture of the matrix image library. The matrix's first
// channel, or 0 when the profile, the patch or a file failed (said on the standard error).
int32_t writeMatrixShow(const QString &folder, const QString &showPath, int32_t universes)
{
    resetDesk();
    const int32_t pixels = kMatrixSide * kMatrixSide;
    const int32_t first = universes * DeskState::kUniverseSize - kPixelChannels * pixels + 1;
    bench::patchDimmers(universes, first - 1, true);
    patch::PatchRequest request;
    if (readProfileFile(QDir(folder).filePath(kPixelProfile), ProfileReader::LoadFixtureSub, request.editor)
        != ProfileFileOutcome::Done) {
        std::fprintf(stderr, "measure_show: %s does not load\n", qPrintable(kPixelProfile));
        return 0;
    }
    request.universeIndex = (first - 1) / DeskState::kUniverseSize;
    request.startText = QString::number((first - 1) % DeskState::kUniverseSize + 1);
    request.countText = QString::number(pixels);
    request.matrix = true;
    request.widthText = QString::number(kMatrixSide);
    request.matrixName = kMatrixName;
    request.viewCaption = request.view = QStringLiteral("View 1");
    request.layoutWidthTwips = 1920 * 15;
    if (patch::patchFixtures(request, patch::deskPatchHooks()).end != patch::PatchEnd::Patched) {
        std::fprintf(stderr, "measure_show: the matrix was not patched\n");
        return 0;
    }
    const bool saved = showfile::saveShowFile(showPath);
    resetDesk();
    if (!saved)
        return 0;
    // Stripes of eight colours: scrolled, every pixel changes its colour at every step.
    QImage picture(kMatrixSide, kMatrixSide, QImage::Format_RGB32);
    for (int y = 0; y < kMatrixSide; ++y)
        for (int x = 0; x < kMatrixSide; ++x)
            picture.setPixelColor(x, y, QColor::fromHsv(x * 360 / kMatrixSide, 255, 255));
    const QString library = QDir(folder).filePath(QStringLiteral("images/MatrixImages"));
    if (!QDir().mkpath(library) || !picture.save(QDir(library).filePath(QStringLiteral("Stripes.png")))) {
        std::fprintf(stderr, "measure_show: the matrix picture was not written\n");
        return 0;
    }
    return first;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr,
            "usage: measure_show FOLDER [--universes N] [--fade SECONDS] [--tick MS] [--idle] [--held] "
            "[--heads N] [--matrix]\n");
        return 2;
    }
    const QString target = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    int32_t universes = 16;
    float fade = 2.0f;
    int tick = 25;
    bool idle = false;
    bool held = false;
    bool matrixToo = false;
    int32_t heads = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--idle") == 0) {
            idle = true;
            continue;
        }
        if (std::strcmp(argv[i], "--held") == 0) {
            held = true;
            continue;
        }
        if (std::strcmp(argv[i], "--matrix") == 0) {
            matrixToo = true;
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
        else if (std::strcmp(argv[i], "--heads") == 0)
            heads = std::clamp(std::atoi(argv[i + 1]), 0, 1024);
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
    // The patch asks whether to make groups of the heads: no.
    auto dialogs = std::make_unique<bench::BenchDialogs>(DialogAnswer::No);
    bench::BenchDialogs *shown = dialogs.get();
    installDialogService(std::move(dialogs));

    const QString showPath = QDir(target).filePath(QStringLiteral("Configurations/") + kShowName + ".QCF");
    SequenceFile sequence;
    int32_t matrixFirst = 0;
    if (heads == 0 && matrixToo) {
        matrixFirst = writeMatrixShow(target, showPath, universes);
        if (matrixFirst == 0) {
            std::fprintf(stderr, "measure_show: the show was not written: %s\n", qPrintable(shown->shown));
            return 1;
        }
        sequence
            = bench::crossfadeSequence(universes, 0, matrixFirst - 1, fade, QStringLiteral("Fade step "));
    } else if (heads > 0) {
        constexpr int32_t kHeadChannels = 12;
        universes = (heads * kHeadChannels + DeskState::kUniverseSize - 1) / DeskState::kUniverseSize;
        std::optional<SequenceFile> circle
            = writeHeadShow(target, showPath, heads, universes, kShapeStepSeconds);
        if (!circle) {
            std::fprintf(stderr, "measure_show: the show was not written: %s\n", qPrintable(shown->shown));
            return 1;
        }
        sequence = std::move(*circle);
    } else {
        const int32_t fixtures = std::min<int32_t>(universes * DeskState::kUniverseSize, INT16_MAX);
        if (!bench::writeDimmerShow(showPath, universes, fixtures, true)) {
            std::fprintf(stderr, "measure_show: the show was not written: %s\n", qPrintable(shown->shown));
            return 1;
        }
        sequence = bench::crossfadeSequence(
            universes, 0, universes * DeskState::kUniverseSize, fade, QStringLiteral("Fade step "));
    }
    // One step on Auto Trigger: its transition leads back into the look it holds.
    if (held)
        sequence.steps.resize(1);
    const QString sequences = QDir(target).filePath(QStringLiteral("Sequences/") + kShowName);
    const QString page = QDir(sequences).filePath(kPage);
    QDir().mkpath(page);
    QString error;
    if (!writeSequenceFile(QDir(page).filePath(kButton + ".QSQ"), sequence, &error)) {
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
    const char *resting = idle ? " (not started: idle)" : "";
    if (heads > 0)
        std::printf(
            "%s: %d moving heads, a circle of %d steps of %.2f s%s, tick %d ms, Art-Net to 127.0.0.1\n",
            qPrintable(target), heads, int(sequence.steps.size()), double(kShapeStepSeconds), resting, tick);
    else if (held)
        std::printf(
            "%s: %d universes, the look of one step (fade %.1f s) held, tick %d ms, Art-Net to 127.0.0.1\n",
            qPrintable(target), universes, double(fade), tick);
    else
        std::printf("%s: %d universes, a 2-step fade of %.1f s%s, tick %d ms, Art-Net to 127.0.0.1\n",
            qPrintable(target), universes, double(fade), resting, tick);
    if (matrixFirst > 0) {
        std::printf("%s: an %d x %d pixel matrix \"%s\" from channel %d on\n", qPrintable(target),
            kMatrixSide, kMatrixSide, qPrintable(kMatrixName), matrixFirst);
        std::printf("matrix: %d %d\n", matrixFirst, kPixelChannels * kMatrixSide * kMatrixSide);
    }
    std::printf("universes: %d\n", universes);
    return 0;
}
