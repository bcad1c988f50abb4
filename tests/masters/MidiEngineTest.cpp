// The MIDI engine as the desk runs it: raw bytes from a driver's thread through the fake
// input and the real hand-off, decoded by the top bar and passed along the chain, with what
// each does to the faders, the wing's LEDs and its echo; the 10 ms GO with its own copy of
// each message, on one timer; a burst of a thousand messages, and a flood past the input's
// and the GOs' queues; time code on the top bar's label; problems and drops on the status
// line and never in a box; and a computer without any MIDI system.
#include "masters/MIDIEngine.h"
#include "core/DeskState.h"
#include "desk/frmPageSubmasters.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "masters/model/MidiTimeCode.h"
#include "platform/RtMidiDevices.h"
#include "platform/Slider.h"
#include "platform/model/MidiDevices.h"
#include "platform/model/MidiHandOff.h"
#include "programming/Main.h"
#include "support/DeskFixture.h"
#include "support/FakeMidiDevices.h"

#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace quill::test {
namespace {

using Bytes = std::array<uint8_t, 3>;

class MidiEngineTest : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        midi_ = installFakeMidiDevice(frmTop::kControlWing);
        frmTop::instance().initMidi();
        ASSERT_TRUE(frmTop::instance().QuillmoraControlWing);
        ASSERT_NE(midi_->openOutputPort, nullptr);
    }
    void TearDown() override
    {
        frmTop::instance().closeMIDI();
        DeskFixture::TearDown();
        installMidiDevices(nullptr);
    }
    // The bytes come as a driver sends them: from a thread of its own, through the hand-off.
    void send(std::initializer_list<Bytes> messages)
    {
        std::vector<MidiMessage> m;
        for (const Bytes &b : messages)
            m.push_back({b[0], b[1], b[2]});
        midi_->sendFromDriver(frmTop::kControlWing, m);
    }
    std::vector<Bytes> &sent() { return midi_->openOutputPort->messages; }
    static void runGoTimers()
    {
        while (MIDIEngine::pendingGoCount() > 0)
            MIDIEngine::midiGoTimerProc();
    }
    static QString statusLine() { return frmPlayBackManager::instance().windowTitle(); }
    // What the MIDI input has standing on the status line, after the desk's own line.
    static QString midiRemark()
    {
        return frmPlayBackManager::instance().statusRemark(MIDIEngine::kStatusTopic);
    }
    FakeMidiDevices *midi_ = nullptr;
};

TEST_F(MidiEngineTest, RawBytesBecomeFaderValuesLedsAndEchoes)
{
    frmPageSubmasters &subs = frmPageSubmasters::instance();
    // Two groups on the page: the wing's strips 1 and 2 work them, strips 3..8 nothing.
    subs.pageSubmasterCount = 2;
    struct Case {
        const char *name;
        Bytes in;
        bool echoed; // the message went back to the wing as it came
        std::vector<Bytes> leds; // further messages the wing must have been sent
        int grandMaster, group1, group2, group3, fadeTime;
    };
    const std::vector<Case> cases {
        {"AWingKeyIsEchoedAsItCame", {0x90, 60, 100}, true, {}, 100, 100, 100, 100, -1},
        {"TheLowestEchoedNote", {0x90, 33, 5}, true, {}, 100, 100, 100, 100, -1},
        {"TheHighestEchoedNoteOnItsRelease", {0x90, 95, 0}, true, {}, 100, 100, 100, 100, -1},
        {"NoteThirtyTwoIsNotEchoed", {0x90, 32, 5}, false, {}, 100, 100, 100, 100, -1},
        {"NoteNinetySixIsNotEchoed", {0x90, 96, 5}, false, {}, 100, 100, 100, 100, -1},
        {"AnotherChannelIsNotEchoed", {0x91, 60, 100}, false, {}, 100, 100, 100, 100, -1},
        {"ARealNoteOffIsNotEchoed", {0x80, 60, 0}, false, {}, 100, 100, 100, 100, -1},
        {"AControllerIsNotEchoed", {0xB0, 60, 64}, false, {}, 100, 100, 100, 100, -1},
        {"GrandMasterHalfWay", {0xB0, 1, 64}, false, {}, 50, 100, 100, 100, -1},
        {"GrandMasterAtTheTop", {0xB0, 1, 127}, false, {}, 100, 100, 100, 100, -1},
        {"StripTwoFader", {0xB0, 53, 32}, false, {}, 100, 100, 25, 100, -1},
        {"StripThreeHasNoGroupHere", {0xB0, 58, 32}, false, {}, 100, 100, 100, 100, -1},
        // The strip's bump key: a wing key, so echoed too.
        {"BumpOn", {0x90, 48, 127}, true, {}, 100, 100, 100, 100, -1},
        {"FadeTimeShort", {0xB0, 2, 127}, false, {}, 100, 100, 100, 100, 11},
        {"FadeTimeMiddle", {0xB0, 2, 64}, false, {}, 100, 100, 100, 100, 1290},
        {"FadeTimeLongestTheFaderHas", {0xB0, 2, 0}, false, {}, 100, 100, 100, 100, 5000},
        // The blackout key acts on its release and lights its LED (the desk's channel 1 of
        // the wing LEDs, status 0x91); 119 is above the echoed notes.
        {"BlackoutOnItsRelease", {0x90, 119, 0}, false, {{0x91, 119, 64}}, 100, 100, 100, 100, -1},
        {"BlackoutOff", {0x90, 119, 0}, false, {{0x81, 119, 0}}, 100, 100, 100, 100, -1},
        {"ABlackoutPressDoesNothing", {0x90, 119, 127}, false, {}, 100, 100, 100, 100, -1},
    };
    const auto contains = [](const std::vector<Bytes> &all, const Bytes &m) {
        return std::find(all.begin(), all.end(), m) != all.end();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        subs.sldrGrandMaster->setValueTo(100);
        for (int g = 1; g <= 3; ++g)
            subs.sldrGroupSubMaster[size_t(g)]->setValueTo(100);
        sent().clear();
        send({c.in});
        runGoTimers();
        EXPECT_EQ(contains(sent(), c.in), c.echoed);
        for (const Bytes &led : c.leds)
            EXPECT_TRUE(contains(sent(), led)) << int(led[0]) << " " << int(led[1]) << " " << int(led[2]);
        for (const Bytes &m : sent())
            EXPECT_LT(std::max(m[1], m[2]), 128) << "no data byte has its top bit set";
        EXPECT_EQ(subs.sldrGrandMaster->Value(), c.grandMaster);
        EXPECT_EQ(subs.sldrGroupSubMaster[1]->Value(), c.group1);
        EXPECT_EQ(subs.sldrGroupSubMaster[2]->Value(), c.group2);
        EXPECT_EQ(subs.sldrGroupSubMaster[3]->Value(), c.group3);
        if (c.fadeTime >= 0) {
            EXPECT_EQ(Main::instance().sldrFadetime->Value(), c.fadeTime);
        }
    }
    EXPECT_FALSE(desk().grandBlackout) << "two blackout releases are on and off again";
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(MidiEngineTest, ABumpHoldsTheGroupFullAndGivesItsLevelBackOnRelease)
{
    frmPageSubmasters &subs = frmPageSubmasters::instance();
    subs.pageSubmasterCount = 2;
    send({{0xB0, 53, 64}}); // strip 2 to 50
    ASSERT_EQ(subs.sldrGroupSubMaster[2]->Value(), 50);
    send({{0x90, 53, 127}});
    EXPECT_EQ(subs.sldrGroupSubMaster[2]->Value(), 100);
    send({{0x90, 53, 0}});
    EXPECT_EQ(subs.sldrGroupSubMaster[2]->Value(), 50);
}

TEST_F(MidiEngineTest, APressAndAReleaseWithinTenMillisecondsEachKeepTheirOwnGo)
{
    frmPageSubmasters &subs = frmPageSubmasters::instance();
    subs.loadNewSubmaster(1, 0x0000FF, QStringLiteral("Front"));
    subs.loadNewSubmaster(2, 0x00FF00, QStringLiteral("Back"));
    subs.showAllSubmasters();
    subs.midiAssignTarget.clear();
    // Strip 2's GO key pressed and released faster than the GO timer: both arrive, and both
    // wait for their GO.
    send({{0x90, 54, 127}, {0x90, 54, 0}});
    EXPECT_EQ(frmTop::instance().midiMessagesReceived, 2);
    ASSERT_EQ(MIDIEngine::pendingGoCount(), 2);
    // The press's GO sees the press, not the release that came after it: strip 2's GO is
    // pressed.
    MIDIEngine::midiGoTimerProc();
    EXPECT_EQ(subs.midiAssignTarget, QStringLiteral("GO,2"));
    subs.midiAssignTarget.clear();
    clock().advanceMs(2000);
    MIDIEngine::midiGoTimerProc();
    EXPECT_EQ(subs.midiAssignTarget, QString()) << "the release's GO does nothing";
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(MidiEngineTest, GoKeysBeyondThePagesGroupsDoNothing)
{
    frmPageSubmasters &subs = frmPageSubmasters::instance();
    subs.pageSubmasterCount = 2;
    frmPlayBackManager::instance().setStatusCaption(QString());
    // Strip 3 has no group here; notes 99 and 124 would be groups 11 and 16, beyond the ten
    // strips the window has. Another device's notes arrive without a wing too.
    send({{0x90, 59, 127}, {0x90, 99, 127}, {0x90, 124, 127}, {0x9F, 127, 127}});
    runGoTimers();
    EXPECT_EQ(statusLine(), QString());
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(MidiEngineTest, TheRepeatFilterActsOnEveryThirdCallOfOneKey)
{
    // The counter carries over to another key: its first repeat after two calls acts.
    const std::vector<std::pair<const char *, bool>> calls {{"50", true}, {"50", true}, {"50", false},
        {"50", true}, {"50", true}, {"51", true}, {"51", false}, {"51", true}};
    for (const auto &[value, holdBack] : calls)
        EXPECT_EQ(MIDIEngine::filterRepeatedNote(value), holdBack) << value;
}

TEST_F(MidiEngineTest, AShortMessageIsPackedStatusFirst)
{
    EXPECT_EQ(MIDIEngine::packShortMessage(100, 60, 144), 144u + 60u * 256u + 100u * 65536u);
    EXPECT_EQ(MIDIEngine::packShortMessage(0, 0, 0), 0u);
    EXPECT_EQ(MIDIEngine::packShortMessage(127, 127, 255), 0x7F7FFFu);
}

TEST_F(MidiEngineTest, AThousandMessagesFromTheDriverArriveWholeAndInOrder)
{
    std::vector<int> seen;
    QObject::connect(&frmTop::instance(), &frmTop::midiMessage, &frmTop::instance(),
        [&](int32_t status, int32_t d1, int32_t d2) {
            seen.push_back((status - 0x90) * 16384 + d1 * 128 + d2);
        });
    std::vector<MidiMessage> burst;
    for (int i = 0; i < 1000; ++i)
        burst.push_back({uint8_t(0x90 + (i / 16384)), uint8_t((i / 128) % 128), uint8_t(i % 128)});
    midi_->sendFromDriver(frmTop::kControlWing, burst);
    ASSERT_EQ(seen.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(seen[size_t(i)], i);
    EXPECT_EQ(MIDIEngine::pendingGoCount(), 1000) << "each message keeps its own GO";
    runGoTimers();
    // The last one the top bar decoded is the last one sent.
    EXPECT_EQ(frmTop::instance().note, "7");
    EXPECT_EQ(frmTop::instance().velocity, "103");
}

TEST_F(MidiEngineTest, TheArmedGosGoOnTheirTimerInTheOrderTheyCame)
{
    frmPageSubmasters &subs = frmPageSubmasters::instance();
    subs.loadNewSubmaster(1, 0x0000FF, QStringLiteral("Front"));
    subs.loadNewSubmaster(2, 0x00FF00, QStringLiteral("Back"));
    subs.showAllSubmasters();
    subs.midiAssignTarget.clear();
    // Strip 1's GO key, then strip 2's: the later GO is the one that stays.
    send({{0x90, 49, 127}, {0x90, 54, 127}, {0x90, 54, 0}});
    ASSERT_EQ(MIDIEngine::pendingGoCount(), 3);
    EXPECT_EQ(subs.midiAssignTarget, QString()) << "nothing before the 10 ms";
    EXPECT_TRUE(QTest::qWaitFor([] { return MIDIEngine::pendingGoCount() == 0; }, 5000));
    EXPECT_EQ(subs.midiAssignTarget, QStringLiteral("GO,2"));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(MidiEngineTest, AFloodPastTheQueuesKeepsTheOldestInOrderAndIsToldOnTheStatusLine)
{
    frmPageSubmasters &subs = frmPageSubmasters::instance();
    subs.loadNewSubmaster(2, 0x00FF00, QStringLiteral("Back"));
    subs.showAllSubmasters();
    subs.midiAssignTarget.clear();
    frmPlayBackManager::instance().setStatusCaption(QString());
    std::vector<int> seen;
    QObject::connect(&frmTop::instance(), &frmTop::midiMessage, &frmTop::instance(),
        [&](int32_t, int32_t d1, int32_t d2) { seen.push_back(d1 * 128 + d2); });
    // Strip 2's GO key first, then key releases of the wing's button keys, all posted while
    // the GUI thread takes none: the input's queue is full long before the driver is done.
    const int queue = MidiHandOff::Limits {}.capacity;
    const int flood = queue + 904;
    std::vector<MidiMessage> messages {{0x90, 54, 127}};
    for (int i = 1; i < flood; ++i)
        messages.push_back({0x90, uint8_t(i % 16), 0});
    midi_->sendFromDriver(frmTop::kControlWing, messages);
    ASSERT_EQ(seen.size(), size_t(queue));
    EXPECT_EQ(seen.front(), 54 * 128 + 127);
    for (int i = 1; i < queue; ++i)
        ASSERT_EQ(seen[size_t(i)], (i % 16) * 128) << i;
    EXPECT_EQ(statusLine(), "MIDI input overflow: 904 messages dropped");
    EXPECT_TRUE(dialogs().messages().empty());

    // The GOs wait, each its own, as many as the queue held; one more sends the oldest, the
    // strip's GO, at once.
    ASSERT_EQ(MIDIEngine::kMaxPendingGo, queue);
    EXPECT_EQ(MIDIEngine::pendingGoCount(), queue);
    EXPECT_EQ(subs.midiAssignTarget, QString());
    send({{0x90, 0, 0}});
    EXPECT_EQ(subs.midiAssignTarget, QStringLiteral("GO,2"));
    EXPECT_EQ(MIDIEngine::pendingGoCount(), queue);
}

TEST_F(MidiEngineTest, TheDropsOfAHeldBackSecondAreAddedUpAndToldOnceItIsOver)
{
    MIDIEngine::reportDroppedMessages(7);
    EXPECT_EQ(midiRemark(), "MIDI input overflow: 7 messages dropped");
    clock().advanceMs(400);
    MIDIEngine::reportDroppedMessages(2);
    MIDIEngine::reportProblem("a fader's failure");
    MIDIEngine::reportDroppedMessages(3);
    MIDIEngine::reportHeldDrops();
    EXPECT_EQ(midiRemark(), "MIDI input overflow: 7 messages dropped") << "within the second";
    clock().advanceMs(600);
    MIDIEngine::reportHeldDrops();
    EXPECT_EQ(midiRemark(), "MIDI input overflow: 5 messages dropped (and 1 more)");
    MIDIEngine::reportHeldDrops();
    clock().advanceMs(1000);
    MIDIEngine::reportDroppedMessages(1);
    EXPECT_EQ(midiRemark(), "MIDI input overflow: 1 message dropped");
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(MidiEngineTest, TimeCodeShowsOnTheTopBarsLabelAndReachesNoReceiver)
{
    frmTop &top = frmTop::instance();
    const int before = top.midiMessagesReceived;
    // 01:02:03.04 at 25 frames, after a break so that the rate is taken.
    send({{0xF1, 0x70, 0}, {0xF1, 0x04, 0}, {0xF1, 0x10, 0}, {0xF1, 0x23, 0}, {0xF1, 0x30, 0},
        {0xF1, 0x42, 0}, {0xF1, 0x50, 0}, {0xF1, 0x61, 0}, {0xF1, 0x72, 0}});
    EXPECT_EQ(top.txtMidiTimeIn->text(), "01:02:03.04");
    EXPECT_TRUE(top.txtMidiTimeIn->isHidden());
    EXPECT_EQ(MIDIEngine::timeCodeDecoder().rate(), "SMPTE 25");
    EXPECT_EQ(top.midiMessagesReceived, before);
    EXPECT_EQ(MIDIEngine::pendingGoCount(), 0);
    EXPECT_TRUE(sent().empty() || sent().back() != Bytes({0xF1, 0x72, 0}));
}

TEST_F(MidiEngineTest, ProblemsGoToTheStatusLineAtMostOncePerSecond)
{
    // The problem stands after the show's line, which stays.
    const QString showLine = statusLine();
    ASSERT_FALSE(showLine.isEmpty());
    const auto said = [&showLine](const char *problem) {
        return showLine + QStringLiteral(" || ") + QLatin1String(problem);
    };
    MIDIEngine::reportProblem("first");
    EXPECT_EQ(statusLine(), said("first"));
    MIDIEngine::reportProblem("second");
    MIDIEngine::reportProblem("third");
    EXPECT_EQ(statusLine(), said("first")) << "a storm under a fader is held back";
    clock().advanceMs(1000);
    MIDIEngine::reportProblem("fourth");
    EXPECT_EQ(statusLine(), said("fourth (and 2 more)"));
    EXPECT_EQ(frmPlayBackManager::instance().statusRemark(MIDIEngine::kStatusTopic),
        QStringLiteral("fourth (and 2 more)"));
    EXPECT_TRUE(dialogs().messages().empty());

    // MIDI opened afresh: the problem goes, and the next is said at once.
    frmTop::instance().initMidi();
    EXPECT_EQ(statusLine(), showLine);
    MIDIEngine::reportProblem("fifth");
    EXPECT_EQ(statusLine(), said("fifth"));
}

TEST_F(MidiEngineTest, WithoutAnAlsaSequencerTheDeskSaysMidiIsUnavailableAndRunsOn)
{
    if (QFileInfo::exists(QStringLiteral("/dev/snd/seq")))
        GTEST_SKIP() << "this computer has an ALSA sequencer";
    frmTop::instance().closeMIDI();
    installMidiDevices(makeRtMidiDevices());
    frmPlayBackManager::instance().setStatusCaption(QString());
    frmTop::instance().initMidi();
    EXPECT_TRUE(statusLine().startsWith(frmTop::kMidiUnavailable)) << statusLine().toStdString();
    EXPECT_EQ(statusLine().count(u'\n'), 0) << "one line";
    EXPECT_EQ(frmTop::instance().midiInputName(), QString());
    EXPECT_TRUE(dialogs().messages().empty());
}

} // namespace
} // namespace quill::test
