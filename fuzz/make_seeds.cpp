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
#include "cuelist/SequenceFile.h"
#include "fixtures/ClsFixture.h"
#include "fixtures/FixtureProfileFile.h"
#include "palettes/PresetEventFile.h"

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
            d.fixtureProfiles[1] = spot;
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
    std::printf("%d seeds written under %s\n", written, qPrintable(corpus));
    return 0;
}
