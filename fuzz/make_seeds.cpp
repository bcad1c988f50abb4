// Writes the seed corpus of every fuzz entry: a few valid files of each format, made by the
// desk's own writers, into <folder>/<entry>/ (tests/fuzz-corpus in the repository). The
// formats the desk only reads (DDL, the interfaces' replies, web requests) get small
// hand-made inputs in the shapes their readers take.
//
//   quill_fuzz_seeds <corpus folder>
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/ShowFile.h"
#include "core/WorkspaceFile.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/model/PageSettings.h"
#include "desk/model/SequenceListFile.h"
#include "effects/shapes/model/ShapeFile.h"
#include "fixtures/model/ClsFixture.h"
#include "fixtures/model/FixtureProfileFile.h"
#include "palettes/model/PresetEventFile.h"
#include "palettes/model/PresetFile.h"
#include "programming/model/RgbProfileFile.h"
#include "scheduler/model/ScheduleFile.h"
#include "support/GifSamples.h"
#include "support/ThreeDsBytes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cstdio>

using namespace quill;

namespace {

QString corpus;
int written = 0;

// Seeds are named by their contents, as libFuzzer names what it adds, so that a rerun
// rewrites the same files.
void seed(const char *entry, const QByteArray &bytes)
{
    const QString folder = corpus + QLatin1Char('/') + QLatin1String(entry);
    QDir().mkpath(folder);
    const QString name
        = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    QFile f(folder + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
    ++written;
}

void showSeeds()
{
    for (const int channels : {512, 1024}) {
        resetDeskState();
        showfile::prepareTables(channels);
        DeskState &d = desk();
        d.fixtureCount = 2;
        d.channelAttribute[1] = QStringLiteral("dimmer");
        d.channelAttribute[2] = QStringLiteral("pan");
        d.fixtureAlias[1] = QStringLiteral("Front wash");
        d.groupNames[1] = QStringLiteral("Front");
        d.groupMembers[1] = QStringLiteral("1,2,");
        if (channels == 512) {
            // A profile slot and a 3-D object, so that the fuzzing starts inside those sections.
            auto spot = std::make_shared<ClsFixture>();
            spot->taken = true;
            spot->Name = QStringLiteral("Spot 250");
            spot->ChannelsUsed = 2;
            spot->setChannel_prop(1, QStringLiteral("pan"));
            spot->setProperties(1, 2, QStringLiteral("Open"));
            spot->setToo(1, 2, 10);
            d.fixtureProfiles.resize(2);
            d.fixtureProfiles.set(1, spot);
            d.profileCount = 1;
            clsThreeDObject truss;
            truss.objectAlias = QStringLiteral("Truss");
            truss.fileNamePath = QStringLiteral("Objects\\truss.x");
            truss.ScaleX = truss.ScaleY = truss.Scalez = 1;
            truss.ObjectColor = 255;
            d.objectList.push_back(truss);
        }
        QByteArray bytes;
        QString error;
        if (!showfile::encodeShow(d, bytes, error)) {
            std::fprintf(stderr, "show: %s\n", qPrintable(error));
            std::exit(1);
        }
        seed("show", bytes);
    }
    resetDeskState();
}

void profileSeeds()
{
    for (const int channels : {0, 1, 3}) {
        ClsFixture profile;
        ProfileEditorFields fields;
        fields.channelCountText = QString::number(channels);
        fields.nameText = QStringLiteral("Spot %1").arg(channels);
        const QStringList names = {QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("dimmer")};
        for (int c = 1; c <= channels; ++c)
            fields.grid.push_back({QStringLiteral("Channel %1:").arg(c), names.at(c - 1)});
        fields.beamAngleText = QStringLiteral("15");
        fields.panRangeText = QStringLiteral("540");
        fields.tiltRangeText = QStringLiteral("270");
        fields.fixtureTypeCaption = QStringLiteral("Moving Head");
        profile.iconpath = QStringLiteral("spot.bmp");
        profile.setProperties(1, 2, QStringLiteral("Open"));
        profile.setFrom(1, 2, 0);
        profile.setToo(1, 2, 10);
        profile.setProperties(2, 4, QStringLiteral("Closed"));
        profile.setFrom(2, 4, 11);
        profile.setToo(2, 4, 255);
        seed("profile", encodeProfileFile(fields, profile));
    }
}

void ddlSeeds()
{
    seed("ddl",
        "device Spot 250\r\ntrait Dimmer\r\nchannel 1\r\ntrait Color\r\nchannel 2\r\n"
        "index Red, 10\r\nindex Open, 0 ;[color:hex]=FF0000\r\n");
    seed("ddl",
        "device Scanner\ntrait Gobo\nchannel 2\nunion\ntrait Open\nminimum 0\nmaximum 127\n"
        "index Star, 20 ;[gobo:fname] = star.bmp\ntrait Pan\nchannel 3\nsize 16\n");
}

void sequenceSeeds()
{
    for (const int universes : {1, 2}) {
        SequenceFile f;
        f.universeCount = universes;
        f.homePlayback = QStringLiteral("3");
        f.triggerText = QStringLiteral("1");
        f.fadeFromCurrentFadeDownText = QStringLiteral("1.5");
        f.ownedChannels = QByteArray(universes * 512, '\0');
        f.ownedChannels[0] = char(255);
        for (int s = 0; s < 2; ++s) {
            SequenceStep step;
            step.levels = QByteArray(universes * 512, '\0');
            step.levels[0] = char(100 + s);
            step.sceneName = QStringLiteral("Scene %1").arg(s + 1);
            step.fadeUpTime = 1.5f;
            step.followTime = 2;
            step.nextScene = s == 1 ? 1 : 0;
            step.waitForGo = s == 0;
            step.command = s == 0 ? QStringLiteral("GO 2") : QString();
            f.steps.push_back(step);
        }
        seed("sequence", encodeSequence(f));
    }
}

void presetEventSeeds()
{
    EventCollection events;
    for (int i = 0; i < 2; ++i) {
        auto e = std::make_shared<clsEvent>();
        e->eventType = i == 0 ? QStringLiteral("Shape") : QStringLiteral("Color");
        e->eventFixtureNumbers = QStringLiteral("1,2,12,");
        e->eventName = QStringLiteral("Circle %1").arg(i);
        e->eventStepNumber = i + 1;
        e->xCenter = 120;
        e->yCenter = 80;
        e->shapeSpeed = 50;
        e->theXSize = 30;
        e->theYSize = 30;
        e->shortcutLeft = 1200;
        e->shortcutTop = 450.5f;
        events.push_back(e);
    }
    seed("preset_events", presetevents::encode(events, 2).bytes);
}

void scheduleSeeds()
{
    std::vector<schedule::ScheduleRow> rows;
    const char *const events[][5]
        = {{"Sequence Button", "Show\\Page 1\\Intro.qsq", "Relative Time", "", "00:00:05.00"},
            {"Start Media File", "/media/a.mp3", "Media Playlist", "", ""},
            {"Stop Playback", "Not Apllicable", "System Day/Time", "Friday", "20:15:00.00"},
            {"Load Schedule", "..\\..\\x.qsc", "MIDI Time", "", "01:02:03.29"}};
    for (const auto &e : events) {
        schedule::ScheduleRow r;
        r[schedule::kColEventType] = QLatin1String(e[0]);
        r[schedule::kColEventToExecute] = QLatin1String(e[1]);
        r[schedule::kColTrigger] = QLatin1String(e[2]);
        r[schedule::kColDay] = QLatin1String(e[3]);
        r[schedule::kColStart] = QLatin1String(e[4]);
        r[schedule::kColPlayback] = QStringLiteral("All Playbacks");
        rows.push_back(r);
        seed("schedule", schedule::encodeSchedule(rows));
    }
    QByteArray cut = schedule::encodeSchedule(rows);
    seed("schedule", cut.left(cut.size() - 7));
    cut[356] = char(0x7F); // a row count beyond the records
    seed("schedule", cut);
}

void threeDsSeeds()
{
    using namespace quill::test;
    const QByteArray pyramid = threeDsPyramid();
    seed("three_ds", pyramid);
    seed("three_ds",
        threeDsFile({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}}));
    seed("three_ds", pyramid.left(pyramid.size() - 5)); // cut
    seed("three_ds", threeDsFile({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 2}})); // a face beyond the vertices
}

void workspaceSeeds()
{
    std::vector<workspace::WorkspaceRecord> records;
    int n = 0;
    for (const char *name : {"frmPlayBackManager", "frmPalettes", "fixture"}) {
        workspace::WorkspaceRecord r;
        r.Top = 600 * n;
        r.Left = 300;
        r.Height = 4800;
        r.Width = 6400;
        r.Name = QLatin1String(name);
        r.Number = ++n;
        r.Show = QStringLiteral("Shows\\Demo.QCF");
        records.push_back(r);
        seed("workspace", workspace::encodeWorkspace(records));
    }
}

void iniSeeds()
{
    IniFile ini;
    ini.setValue(QStringLiteral("Main"), QStringLiteral("DMX Refresh Rate"), QStringLiteral("50"));
    ini.setValue(QStringLiteral("Main"), QStringLiteral("Art-Net Destination"), QStringLiteral("127.0.0.1"));
    ini.setValue(QStringLiteral("Web"), QStringLiteral("Port"), QStringLiteral("\"8080\""));
    seed("ini", ini.toBytes());
    seed("ini",
        "; a comment\r\n[Main]\r\n  Last Show = Shows\\Demo.QCF  \r\nno key here\r\n[main]\r\nX='1'\r\n");
}

void replySeeds()
{
    // Standard timing (all zero), and one with every field set.
    seed("dmx_timing", QByteArray(8, '\0'));
    seed("dmx_timing", QByteArray::fromHex("0100020a10050302"));
}

// The scripted interface of the dongle entry: an open status byte, then for each write a
// length byte and the interface's answer, the queue status bytes and the user area where
// the driver asks for them (see dongle.cpp).
void dongleSeeds()
{
    QByteArray quiet;
    quiet += '\0'; // open
    for (int i = 0; i < 10; ++i)
        quiet += '\0'; // the initialising zeros: no answer
    quiet += '\0'; // serial preamble
    quiet += QByteArray::fromHex("04") + QByteArray::fromHex("01020304"); // serial command: 4 bytes
    quiet += QByteArray::fromHex("40000000"); // user area of 64 bytes
    quiet += QByteArray::fromHex("02") + "12"; // the user area holds "12"
    seed("dongle", quiet);

    QByteArray talkative = quiet;
    talkative += QByteArray::fromHex("40000000"); // the size again, for the write
    talkative += '\0'; // the read command's preamble answer: none
    talkative += QByteArray::fromHex("08") + QByteArray::fromHex("0100020a10050302"); // timing reply
    talkative += QByteArray::fromHex("00") + QByteArray::fromHex("80ff00");
    seed("dongle", talkative);
}

void webSeeds()
{
    seed("web_request", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    seed("web_request",
        "GET /pages/STYLE.CSS?x=1 HTTP/1.0\r\nConnection: keep-alive\r\n\r\n"
        "GET /Pages/ HTTP/1.1\r\nConnection: close\r\n\r\n");
    seed("web_request",
        "GET /%2e%2e/secret.txt HTTP/1.1\r\n\r\nGET /Pages\\..\\..\\secret.txt HTTP/1.1\r\n\r\n");
}

void sequenceListSeeds()
{
    // A multi button: a member on a page and a hidden one.
    seqlist::SequenceListRecord onPage;
    onPage.name = QStringLiteral("Intro wash");
    onPage.page = QStringLiteral("Page 1");
    onPage.releaseActive = true;
    seqlist::SequenceListRecord hidden;
    hidden.name = QStringLiteral("Multi 1 member 2");
    hidden.mySequenceType = seqlist::kHiddenMember;
    seed("sequence_list", seqlist::encodeSequenceList({onPage, hidden}));
    // An auto-pilot button: a step of two minutes and one of 16 beats.
    seqlist::SequenceListRecord timed = onPage;
    timed.timeBool = true;
    timed.theTime = 2;
    seqlist::SequenceListRecord beats;
    beats.name = QStringLiteral("Chase");
    beats.page = QStringLiteral("Page 2");
    beats.beatBool = true;
    beats.theBeat = 16;
    seed("sequence_list", seqlist::encodeSequenceList({timed, beats, onPage}));
}

void presetSeeds()
{
    presetfile::PresetFile red;
    for (int f = 1; f <= 2; ++f) {
        presetfile::PresetFixtureRecord r;
        r.fixtureName = QStringLiteral("Par %1").arg(f);
        r.fixtureNumber = f;
        r.value = 255;
        r.dmxChannel = 4 * f - 2;
        r.propertyName = QStringLiteral("Red");
        r.channelName = QStringLiteral("red");
        red.records.push_back(r);
    }
    red.trailer.presetName = QStringLiteral("Red");
    red.trailer.fixtureList = QStringLiteral(" 1, 2,");
    red.trailer.presetVisual = QStringLiteral("255");
    seed("preset", presetfile::encode(red));
    // A generated Shutter preset keeps its trailer without records.
    presetfile::PresetFile open;
    open.trailer.presetName = QStringLiteral("Open");
    open.trailerWithoutRecords = true;
    seed("preset", presetfile::encode(open));
}

void rgbProfileSeeds()
{
    rgbprofile::RgbProfile primaries;
    primaries.colours = {255, 0xFF00, 0xFF0000};
    primaries.stepCount = 6;
    primaries.phaseOffset = 2;
    primaries.fixtureOffset = 1;
    seed("rgb_profile", rgbprofile::encodeRgbProfile(primaries));
    rgbprofile::RgbProfile amber;
    amber.colours = {33023};
    amber.stepCount = 2;
    seed("rgb_profile", rgbprofile::encodeRgbProfile(amber));
}

void shapeSeeds()
{
    shapefile::ShapeFile circle;
    circle.steps = {{127, 117}, {137, 127}, {127, 137}, {117, 127}};
    circle.shapeStepOffset = 2;
    circle.shapeShiftLast = 3;
    shapefile::ShapeFile empty;
    for (const shapefile::ShapeFile *shape : {&circle, &empty}) {
        const std::optional<QByteArray> bytes = shapefile::encode(*shape);
        if (!bytes) {
            std::fprintf(stderr, "shape: not written\n");
            std::exit(1);
        }
        seed("shape", *bytes);
    }
}

void pageSettingsSeeds()
{
    // Written by the desk's own operations: two buttons placed and grouped, one bump
    // button, a group with its colour, name and level, and the page's mode.
    const QString path = fuzz::scratchFile(PageSettings::fileName(), {});
    PageSettings page(path);
    page.writeButtonPosition(QStringLiteral("Intro wash"), 1155, 2310, 1);
    page.writeButtonPosition(QStringLiteral("Sequence  2"), 1155, 3600, 1);
    page.setBump(QStringLiteral("Sequence  2"), true);
    page.writeButtonPosition(QStringLiteral("Strobe"), 4200, 600, 0);
    page.writeGroupPlace(1, 900, 2000, 3300, 1650);
    page.writeGroupColor(1, 0x00C000);
    page.writeGroupName(1, QStringLiteral("Front"));
    page.setGroupSubMaster(1, 80);
    page.setButtonMode(QStringLiteral("Stack"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "page settings: not written\n");
        std::exit(1);
    }
    seed("page_settings", f.readAll());
    seed("page_settings",
        "[ 3]\r\ntop= 100\r\nleft= 200\r\nwidth= 3300\r\nheight= 1650\r\nx= 150\r\ny= 250\r\n"
        "[ReleaseorStack]\r\nvalue=Release\r\n[1]\r\ntop=-30\r\nleft= 0\r\nwidth= 40\r\nheight= 0\r\n");
}

void midiTimeCodeSeeds()
{
    // 01:02:03.04 at 25 frames, one cycle and the next frame's, as a source sends them.
    const QByteArray cycle = QByteArray::fromHex("f104f110f123f130f142f150f161f172");
    const QByteArray next = QByteArray::fromHex("f106f110f123f130f142f150f161f172");
    seed("midi_time_code", cycle + next);
    // The same with timing clock between a message's bytes, a note in running status, a
    // system exclusive message and a source that stops and starts again backwards.
    seed("midi_time_code",
        QByteArray::fromHex("f8f104f1f810903c7f3e40f07f7f010101020304f7f123f130")
            + QByteArray::fromHex("f172f161f150f142f130f123f110f104") + cycle);
}

void matrixGifSeeds()
{
    namespace g = test::gif;
    // Three frames, one of them a part of the screen, one transparent; and a frame whose
    // data carries the bytes of a control block's start after its end code.
    seed("matrix_gif",
        g::file(4, 4,
            {g::image(0, 0, 4, 4, 0xFF0000), g::image(1, 2, 2, 1, 0x00FF00, true),
                g::image(0, 0, 1, 1, 0x0000FF)}));
    seed("matrix_gif", g::file(2, 2, {g::image(0, 0, 2, 2, 0xFFFFFF, false, QByteArray::fromHex("0021f9"))}));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    corpus = QString::fromLocal8Bit(argv[1]);
    fuzz::prepareOnce();
    showSeeds();
    profileSeeds();
    ddlSeeds();
    sequenceSeeds();
    presetEventSeeds();
    workspaceSeeds();
    iniSeeds();
    replySeeds();
    dongleSeeds();
    webSeeds();
    sequenceListSeeds();
    presetSeeds();
    rgbProfileSeeds();
    shapeSeeds();
    pageSettingsSeeds();
    midiTimeCodeSeeds();
    matrixGifSeeds();
    scheduleSeeds();
    threeDsSeeds();
    std::printf("%d seeds written under %s\n", written, qPrintable(corpus));
    return 0;
}
