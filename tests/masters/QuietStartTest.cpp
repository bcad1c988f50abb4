// A desk that starts with Art-Net enabled and no MIDI system, as the program opens it on the
// screen the executable is given: the first caption is the show's line, and what the start
// has to say of Art-Net and MIDI stands on the status line after it, in no box.
#include "TopBarDesk.h"

#include "core/miscGlobalFunctions.h"
#include "engine/ArtNetControl.h"
#include "masters/MIDIEngine.h"
#include "platform/model/MidiDevices.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "support/FakeMidiDevices.h"

#include <gtest/gtest.h>

namespace quill::test {
namespace {

class QuietStartTest : public TopBarDesk {
protected:
    void TearDown() override
    {
        frmTop::instance().closeMIDI();
        TopBarDesk::TearDown();
        installMidiDevices(nullptr);
    }
    static QStringList statusLine()
    {
        return frmPlayBackManager::instance().windowTitle().split(QStringLiteral(" || "));
    }
};

TEST_F(QuietStartTest, ArtNetAndAMissingMidiAreSaidOnTheStatusLineAfterTheShowsLine)
{
    const auto write = [](const char *key, const char *value) {
        miscGlobalFunctions::writeIniString(
            iniFilePath(), QStringLiteral("ArtNet"), QLatin1String(key), QLatin1String(value));
    };
    write("Enabled", "True");
    write("Destination", "127.0.0.1");
    auto devices = std::make_unique<FakeMidiDevices>();
    devices->queryFails = true;
    installMidiDevices(std::move(devices));

    frmPlayBackManager &manager = frmPlayBackManager::instance();
    manager.Form_Load();
    EXPECT_TRUE(manager.windowTitle().startsWith(QStringLiteral("Quillmora Stage Doviziro Controller")))
        << "the first caption is the show's line: " << manager.windowTitle().toStdString();
    EXPECT_TRUE(manager.windowTitle().contains(QStringLiteral("Show Name: ")));

    StartupRoad road;
    dialogs().cancelFile().ok();
    ASSERT_EQ(road.run(), StartupRoad::Outcome::Running);
    ASSERT_EQ(road.runHardwareSteps(), StartupRoad::Outcome::Running);
    settle();
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral("Error loading Configuration File Cancel was selected.")})
        << "Art-Net's start and the missing MIDI come in no box";
    EXPECT_TRUE(Main::instance().artNetEnabled());

    const QStringList status = statusLine();
    ASSERT_GE(status.size(), 4) << status.join(QStringLiteral(" || ")).toStdString();
    EXPECT_TRUE(status[0].startsWith(QStringLiteral("Quillmora Stage Doviziro Controller")));
    EXPECT_TRUE(status[1].startsWith(QStringLiteral("Show Name: ")));
    EXPECT_TRUE(status.contains(kArtNetStartedText)) << status.join(QStringLiteral(" || ")).toStdString();
    EXPECT_EQ(status.filter(frmTop::kMidiUnavailable).size(), 1)
        << status.join(QStringLiteral(" || ")).toStdString();
    saveWindowShot(&manager, QStringLiteral("QuietStart-") + screenName());

    // Art-Net switched off again takes its remark away; the MIDI remark stays.
    stopArtNet();
    EXPECT_FALSE(statusLine().contains(kArtNetStartedText));
    EXPECT_EQ(statusLine().filter(frmTop::kMidiUnavailable).size(), 1);
}

} // namespace
} // namespace quill::test
