// MIDI ports found by a stored name across systems and re-plugs: ALSA's names as RtMidi
// gives them ("Client:Port 20:0"), a client number that moved, Windows device names.
#include "platform/model/MidiPortNames.h"

#include <gtest/gtest.h>

using namespace quill;

namespace {
// The two wings differ only in the client number, 20 and 24, as one device does after a re-plug.
// The two pads share client 28 and differ in port number and in name.
const QString kWing1 = QStringLiteral("Quillmora Control Wing:Quillmora Control Wing MIDI 1 20:0");
const QString kWing2 = QStringLiteral("Quillmora Control Wing:Quillmora Control Wing MIDI 1 24:0");
const QString kThrough = QStringLiteral("Midi Through:Midi Through Port-0 14:0");
const QString kPadsA = QStringLiteral("USB Audio Device:USB Audio Device MIDI 1 28:0");
const QString kPadsB = QStringLiteral("USB Audio Device:USB Audio Device MIDI 2 28:1");
} // namespace

TEST(MidiPortNamesTest, NamesLoseOnlyTheirClientAndPortNumbers)
{
    EXPECT_EQ(midiPortNames::withoutPortNumbers(kWing1),
        QStringLiteral("Quillmora Control Wing:Quillmora Control Wing MIDI 1"));
    // Only a closing pair of numbers joined by a colon is dropped, with the space before it: "Keys
    // 128:3" becomes "Keys", while the 2 of "Port 2" has no colon and stays.
    EXPECT_EQ(midiPortNames::withoutPortNumbers(QStringLiteral("Keys 128:3")), QStringLiteral("Keys"));
    EXPECT_EQ(midiPortNames::withoutPortNumbers(QStringLiteral("USB Audio Device")),
        QStringLiteral("USB Audio Device"));
    EXPECT_EQ(midiPortNames::withoutPortNumbers(QStringLiteral("Port 2")), QStringLiteral("Port 2"))
        << "a number of the port's own name stays";
    EXPECT_EQ(midiPortNames::clientName(kWing1), QStringLiteral("Quillmora Control Wing"));
    EXPECT_EQ(
        midiPortNames::clientName(QStringLiteral("USB Audio Device")), QStringLiteral("USB Audio Device"));
    // Since the numbers are left out, two equal devices store the same name and cannot be told
    // apart by it later.
    EXPECT_EQ(midiPortNames::storedName(kWing2), midiPortNames::storedName(kWing1));
}

TEST(MidiPortNamesTest, AStoredNameFindsItsPortWhateverItsNumberOrTheSystemThatStoredIt)
{
    struct Case {
        const char *name;
        QStringList ports;
        QString stored;
        // Index into ports, or -1 when nothing matches.
        int found;
    };
    const QString storedWing = midiPortNames::storedName(kWing1);
    const std::vector<Case> cases {
        {"TheWindowsNameIsTheClientsName", {kThrough, kWing1}, QStringLiteral("Quillmora Control Wing"), 1},
        {"AnOlderClientNumberStillFindsTheDevice", {kThrough, kWing2}, kWing1, 1},
        {"TheStoredFormWithoutNumbers", {kWing2, kThrough}, storedWing, 0},
        {"TheExactPortBeforeOneOfTheSameName", {kWing1, kWing2}, kWing1, 0},
        {"OfTwoEqualDevicesTheLaterOne", {kWing1, kThrough, kWing2}, storedWing, 2},
        {"AClientsFirstPortIsTheDevice", {kThrough, kPadsA, kPadsB}, QStringLiteral("USB Audio Device"), 1},
        {"AnotherPortOfTheClientByItsOwnName", {kPadsA, kPadsB}, midiPortNames::storedName(kPadsB), 1},
        {"APlainNameAsItIs", {QStringLiteral("Keys"), QStringLiteral("Pads")}, QStringLiteral("Pads"), 1},
        {"AGoneDeviceFindsNothing", {kThrough}, QStringLiteral("Quillmora Control Wing"), -1},
        {"APartOfANameIsNoName", {kWing1}, QStringLiteral("Quillmora"), -1},
        {"NothingStoredFindsNothing", {kWing1}, QString(), -1},
        {"TheNumbersAloneAreNoName", {kWing1}, QStringLiteral("20:0"), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An exact name wins: kWing1 among {kWing1, kWing2} gives 0. Without numbers the last
        // equal port wins, so storedWing gives 2 in {kWing1, kThrough, kWing2}. A client name
        // alone takes that client's first port, so "USB Audio Device" gives 1, the place of
        // kPadsA.
        EXPECT_EQ(midiPortNames::find(c.ports, c.stored), c.found);
    }
}
