// Art-Net start and stop: the destination from quillmora.ini, the pipe routing, the
// output step's switch and the operator's message.
#include "engine/ArtNetControl.h"
#include "core/miscGlobalFunctions.h"
#include "engine/InterfaceSearch.h"
#include "engine/frmPlayBackManager.h"
#include "platform/model/ArtNetOutput.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "support/DeskFixture.h"
#include "support/FakeArtNetOutput.h"

namespace quill {
namespace {

// Drives startArtNet() and stopArtNet() with a fake output installed, then compares what the fake
// recorded with the desk's own state. A case writes its ini keys first, queues an OK for the
// message a successful start shows, starts Art-Net, and only then reads the fake, the switch in
// Main or the window captions. out_ merely borrows the installed output, so it is for use between
// SetUp and TearDown.
class ArtNetControlTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        auto out = std::make_unique<test::FakeArtNetOutput>();
        // The pointer is taken before the move, which leaves out empty; afterwards it is the
        // fixture's only way to the fake.
        out_ = out.get();
        installArtNetOutput(std::move(out));
    }
    void TearDown() override
    {
        // The desk goes down while the fake is still installed, so whatever it does to its output
        // on the way reaches the fake.
        DeskFixture::TearDown();
        installArtNetOutput(nullptr);
    }
    test::FakeArtNetOutput *out_ = nullptr;
};

TEST_F(ArtNetControlTest, StartsToTheConfiguredDestination)
{
    struct Case {
        const char *name;
        const char *stored; // nullptr: no key
        const char *destination;
    };
    // The case without a key has to come first: the ini file keeps what a case writes, and a
    // stored destination would hide the default.
    const std::vector<Case> cases = {
        {"no key: the default broadcast", nullptr, "2.255.255.255"},
        {"a single node", "127.0.0.1", "127.0.0.1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            miscGlobalFunctions::writeIniString(iniFilePath(), QStringLiteral("ArtNet"),
                QStringLiteral("Destination"), QString::fromLatin1(c.stored));
        EXPECT_EQ(artNetDestination(), QString::fromLatin1(c.destination));
    }
    EXPECT_TRUE(out_->destinations.isEmpty()) << "reading the setting starts nothing";
}

TEST_F(ArtNetControlTest, EachStartTakesTheKeepAliveOfQuillmoraIni)
{
    struct Case {
        const char *stored; // nullptr: no key
        int32_t keepAlive;
    };
    // No key again comes first. Blanks around a number are ignored, 9000 is cut to the longest
    // keep-alive, and a negative number or a word falls back to the default.
    const Case cases[] = {
        {nullptr, kArtNetKeepAliveMs},
        {"250", 250},
        {" 0 ", 0}, // every universe at every tick
        {"9000", kArtNetLongestKeepAliveMs},
        {"-5", kArtNetKeepAliveMs},
        {"soon", kArtNetKeepAliveMs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no key");
        if (c.stored)
            miscGlobalFunctions::writeIniString(iniFilePath(), QStringLiteral("ArtNet"),
                QStringLiteral("Keep Alive"), QString::fromLatin1(c.stored));
        dialogs().ok();
        ASSERT_TRUE(startArtNet());
        EXPECT_EQ(out_->keepAliveMs, c.keepAlive);
        // Stopping makes the next pass a real start, which reads the key anew.
        stopArtNet();
    }
}

TEST_F(ArtNetControlTest, AStartRoutesPipeZeroAndSwitchesTheOutputOn)
{
    miscGlobalFunctions::writeIniString(
        iniFilePath(), QStringLiteral("ArtNet"), QStringLiteral("Destination"), QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(Main::instance().artNetEnabled()) << "off unless started";
    dialogs().ok();
    EXPECT_TRUE(startArtNet());
    EXPECT_TRUE(Main::instance().artNetEnabled());
    EXPECT_EQ(out_->destinations, QStringList {QStringLiteral("127.0.0.1")});
    // One route only, pipe 0 to Art-Net universe 0, and that same universe is cleared once.
    EXPECT_EQ(out_->pipeRoutes, (std::vector<std::pair<int32_t, int32_t>> {{0, 0}}));
    EXPECT_EQ(out_->clearedUniverses, std::vector<int32_t> {0});
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral("ArtNet Output Device Detected and Enabled")});

    stopArtNet();
    EXPECT_FALSE(Main::instance().artNetEnabled());
    EXPECT_EQ(out_->ends, 1);
}

TEST_F(ArtNetControlTest, AFailedStartLeavesTheOutputOffWithoutAMessage)
{
    // Both 0 and 1 count as failures here, so the result can't be read as a plain boolean. No OK
    // is queued, because no message may appear.
    for (int16_t result : {int16_t(0), int16_t(1), int16_t(-1)}) {
        SCOPED_TRACE(result);
        out_->initResult = result;
        EXPECT_FALSE(startArtNet());
        EXPECT_FALSE(Main::instance().artNetEnabled());
    }
    EXPECT_TRUE(out_->pipeRoutes.empty());
    EXPECT_TRUE(dialogs().messages().empty());

    out_->initResult = kArtNetInitStartedAlready;
    dialogs().ok();
    EXPECT_TRUE(startArtNet()) << "already running counts as started";
}

// The caption is the desk's status line: it names Art-Net while Art-Net alone sends, and
// says there is no output once Art-Net stops, without waiting for the next device search.
TEST_F(ArtNetControlTest, TheCaptionNamesArtNetWhileItSends)
{
    miscGlobalFunctions::writeIniString(
        iniFilePath(), QStringLiteral("ArtNet"), QStringLiteral("Destination"), QStringLiteral("127.0.0.1"));
    interfaceSearch::run(&Main::instance()); // no interface attached
    frmPlayBackManager &main = frmPlayBackManager::instance();
    EXPECT_TRUE(main.windowTitle().contains(QStringLiteral("No DMX Output")))
        << main.windowTitle().toStdString();

    dialogs().ok();
    ASSERT_TRUE(startArtNet());
    // Only the start of the caption is compared; what follows the trailing blank is left open.
    EXPECT_TRUE(
        main.windowTitle().startsWith(QStringLiteral("Quillmora Stage Doviziro Controller Art-Net Output ")))
        << main.windowTitle().toStdString();
    EXPECT_EQ(Main::instance().windowTitle(), main.windowTitle());

    stopArtNet();
    EXPECT_TRUE(main.windowTitle().contains(QStringLiteral("No DMX Output")))
        << main.windowTitle().toStdString();
    EXPECT_TRUE(Main::instance().windowTitle().contains(QStringLiteral("No DMX Output")));
}

} // namespace
} // namespace quill
