#include "support/CoreDeskFixture.h"

#include "core/DeskState.h"
#include "core/IniWriteBehind.h"
#include "core/miscGlobalFunctions.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputClock.h"
#include "platform/model/ArtNetOutput.h"
#include "platform/model/DmxPort.h"
#include "platform/model/DriveList.h"
#include "platform/model/MidiOutput.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/ShellOpen.h"

#include <QDir>

namespace quill::test {

void CoreDeskFixture::SetUp()
{
    ASSERT_TRUE(folder_.isValid());
    startDeskOver();
    setProgramFolder(folder_.path());
    ASSERT_TRUE(ensureProgramFolders());

    auto dialogs = std::make_unique<ScriptedDialogService>();
    dialogs_ = dialogs.get();
    installDialogService(std::move(dialogs));
    auto clock = std::make_unique<ManualClock>();
    clock_ = clock.get();
    installClock(std::move(clock));
    auto settings = std::make_unique<MemorySettingsStore>();
    settings_ = settings.get();
    installSettingsStore(std::move(settings));
    auto port = std::make_unique<FakeDmxPort>();
    port_ = port.get();
    installDmxPort(std::move(port));
    auto artNet = std::make_unique<FakeArtNetOutput>();
    artNet_ = artNet.get();
    installArtNetOutput(std::move(artNet));
    auto drives = std::make_unique<FakeDriveList>();
    drives_ = drives.get();
    installDriveList(std::move(drives));
    auto audio = std::make_unique<FakeAudioInput>();
    audio_ = audio.get();
    installAudioInput(std::move(audio));
}

void CoreDeskFixture::TearDown()
{
    if (dialogs_) {
        EXPECT_EQ(dialogs_->pending(), 0u) << "scripted dialog answers left unused";
    }
    startDeskOver();
    installDialogService(nullptr);
    installClock(nullptr);
    installSettingsStore(nullptr);
    installMidiOutput(nullptr);
    // A test that hands addresses to its own opener leaves none behind.
    installShellOpen(nullptr);
    installDriveList(nullptr);
    drives_ = nullptr;
    // After the reset: the interfaces it closes talk to the port until then.
    installDmxPort(nullptr);
    installArtNetOutput(nullptr);
    installAudioInput(nullptr);
    audio_ = nullptr;
    dialogs_ = nullptr;
    port_ = nullptr;
    artNet_ = nullptr;
    clock_ = nullptr;
    settings_ = nullptr;
}

void CoreDeskFixture::startDeskOver()
{
    // What a case left written behind lands in its own program folder, not the next one's.
    iniWriteBehind().reset();
    resetDeskState();
    // The outputs and the clock hold no window: they start over with the tables.
    outputClock().reset();
    dmxOutputs().reset();
    miscGlobalFunctions::resetTokenScans();
}

QString CoreDeskFixture::programPath(const QString &relative) const
{
    return QDir(folder_.path()).filePath(relative);
}

QString CoreDeskFixture::iniPath() const
{
    return programPath(QStringLiteral("quillmora.ini"));
}

} // namespace quill::test
