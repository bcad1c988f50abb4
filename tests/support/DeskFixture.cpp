#include "support/DeskFixture.h"

#include "platform/MidiOutput.h"

#include "core/WindowRegistry.h"
#include "platform/ArtNetOutput.h"
#include "platform/DmxPort.h"
#include "platform/ProgramFolder.h"

#include <QDir>

namespace quill::test {

void DeskFixture::SetUp()
{
    ASSERT_TRUE(folder_.isValid());
    resetDesk();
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
}

void DeskFixture::TearDown()
{
    if (dialogs_) {
        EXPECT_EQ(dialogs_->pending(), 0u) << "scripted dialog answers left unused";
    }
    resetDesk();
    installDialogService(nullptr);
    installClock(nullptr);
    installSettingsStore(nullptr);
    installMidiOutput(nullptr);
    // After the reset: the interfaces it closes talk to the port until then.
    installDmxPort(nullptr);
    installArtNetOutput(nullptr);
    dialogs_ = nullptr;
    port_ = nullptr;
    artNet_ = nullptr;
    clock_ = nullptr;
    settings_ = nullptr;
}

QString DeskFixture::programPath(const QString &relative) const
{
    return QDir(folder_.path()).filePath(relative);
}

QString DeskFixture::iniPath() const
{
    return programPath(QStringLiteral("quillmora.ini"));
}

} // namespace quill::test
