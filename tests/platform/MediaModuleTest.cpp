// The media module (Qt Multimedia's capture, players and surfaces) loaded from the build
// folder, and the desk without it: a folder without the module, and a file there that is
// no module.
#include "platform/MediaModule.h"
#include "core/DeskError.h"
#include "effects/audio/BeatDetect.h"
#include "engine/frmPlayBackManager.h"
#include "maintenance/frmMediaPlayer.h"
#include "platform/QtAudioInput.h"
#include "platform/QtMediaBackend.h"
#include "support/DeskFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace quill::test {
namespace {

const QString kBuildFolder = QStringLiteral(QUILL_MEDIA_MODULE_DIR);

class MediaModuleTest : public DeskFixture {
protected:
    void TearDown() override
    {
        // Takes out the factory a test may have installed, before the base fixture goes, so that
        // the next test does not start with it.
        installMediaBackends({});
        DeskFixture::TearDown();
    }
    // Starts without any file in it. QTemporaryDir removes the folder and its contents when the
    // test object is destroyed, and creating it can fail, so tests check isValid() first.
    QTemporaryDir empty_;
};

TEST_F(MediaModuleTest, TheBuildsModuleLoadsAndItsPlayerTellsAMissingFile)
{
    MediaModule module(kBuildFolder);
    ASSERT_TRUE(module.load()) << module.error().toStdString();
    EXPECT_TRUE(module.error().isEmpty());
    std::unique_ptr<MediaBackend> player = module.makeMediaBackend(nullptr);
    ASSERT_TRUE(player);
    QStringList told;
    // The handler has to be set before setSource: no event loop runs between that call and the
    // check, so the failure must be told from within the call.
    player->failed = [&](const QString &line) { told << line; };
    player->setSource(programPath(QStringLiteral("Video/not-there.avi")));
    EXPECT_EQ(told, QStringList {QStringLiteral("the file is missing")});
    EXPECT_EQ(player->openState(), OpenState::Closed);
    EXPECT_EQ(player->playState(), PlayState::Stopped);
}

TEST_F(MediaModuleTest, TheBuildsModuleMakesAVideoSurfaceAndASoundInput)
{
    MediaModule module(kBuildFolder);
    QWidget parent;
    // No load() comes first: the factory loads the module on demand, as constructing a MediaModule
    // does not.
    QWidget *surface = module.makeVideoSurface(&parent);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->parentWidget(), &parent);
    EXPECT_TRUE(surface->inherits("QVideoWidget"));
    // Whatever devices this computer has: a device that is not there does not open, and
    // the input stays closed.
    std::unique_ptr<AudioInput> input = makeQtAudioInput(module);
    const QStringList names = input->deviceNames();
    // Device indexes start at 0, so the count is the first index past the end: with no devices
    // this asks for 0, with two for 2.
    EXPECT_FALSE(input->open(int(names.size())));
    EXPECT_EQ(input->state(), AudioInput::State::Closed);
    AudioBlock block {};
    EXPECT_FALSE(input->readBlock(block));
    input->close();
}

TEST_F(MediaModuleTest, WithoutTheModuleEveryFactoryAnswersNothingAndSaysWhy)
{
    ASSERT_TRUE(empty_.isValid());
    MediaModule module(empty_.path());
    EXPECT_FALSE(module.load());
    const QString why = QStringLiteral("the media module %1 could not be loaded: the file is missing")
                            .arg(QDir(empty_.path()).filePath(QStringLiteral("libquillmora_media.so")));
    EXPECT_EQ(module.error(), why);
    EXPECT_FALSE(module.makeSoundCapture());
    EXPECT_FALSE(module.makeMediaBackend(nullptr));
    EXPECT_EQ(module.makeVideoSurface(nullptr), nullptr);
    // A refused probe answers false and has not called back by the time it returns, so a caller
    // learns of the refusal from the return value alone.
    bool called = false;
    EXPECT_FALSE(
        module.probeDuration(nullptr, programPath(QStringLiteral("a.avi")), [&](double) { called = true; }));
    EXPECT_FALSE(called);

    // The sound input: the names fail with the reason, and a device opens only to fail
    // with it, as a device that breaks off does.
    std::unique_ptr<AudioInput> input = makeQtAudioInput(module);
    try {
        input->deviceNames();
        // Reached only when deviceNames() returns instead of throwing. ADD_FAILURE records the
        // failure without leaving the test, so the checks on open still run.
        ADD_FAILURE() << "the names did not fail";
    } catch (const DeskError &e) {
        EXPECT_EQ(e.description(), why);
    }
    // Unlike an index past the end with the module present, which answers false and stays Closed,
    // a missing module lets open succeed and shows itself in state() and failure().
    EXPECT_TRUE(input->open(0));
    EXPECT_EQ(input->state(), AudioInput::State::Failed);
    EXPECT_EQ(input->failure(), why);
    input->close();
    EXPECT_EQ(input->state(), AudioInput::State::Closed);
}

TEST_F(MediaModuleTest, AFileThatIsNoModuleIsRefusedWithTheLoadersReason)
{
    ASSERT_TRUE(empty_.isValid());
    QFile f(QDir(empty_.path()).filePath(QStringLiteral("libquillmora_media.so")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file carries the module's name, so the check for a missing file passes and the system's
    // loader is the one to refuse it.
    f.write("not a shared object at all");
    f.close();
    MediaModule module(empty_.path());
    EXPECT_FALSE(module.load());
    // The loader words its own reason, so only the part before it is compared.
    EXPECT_TRUE(module.error().startsWith(
        QStringLiteral("the media module %1 could not be loaded: ").arg(f.fileName())))
        << module.error().toStdString();
    // The fixed words around the path take 39 characters, 17 before it and 22 after. A message
    // more than 40 longer than the path therefore has at least two characters of reason behind the
    // colon.
    EXPECT_GT(module.error().size(), f.fileName().size() + 40) << "the loader's reason follows";
    EXPECT_FALSE(module.makeMediaBackend(nullptr));
}

TEST_F(MediaModuleTest, TheVideoWindowWithoutTheModuleShowsEmptySurfacesAndTellsEachFile)
{
    ASSERT_TRUE(empty_.isValid());
    // makeQtMediaBackend is handed no MediaModule here, so the folder is set beforehand, ahead of
    // the window being shown and given a file.
    setMediaModuleFolder(empty_.path());
    installMediaBackends(&makeQtMediaBackend);
    const QString clip = programPath(QStringLiteral("Intro.avi"));
    QFile f(clip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The clip has to exist, though its content is no video: otherwise the missing file in the
    // remark could be the clip and not the module.
    f.write("a clip");
    f.close();
    frmMediaPlayer &video = frmMediaPlayer::instance();
    video.show();
    ASSERT_TRUE(video.videoSurface(1));
    // The window still has a surface to lay out and show; it is just not the module's
    // QVideoWidget.
    EXPECT_FALSE(video.videoSurface(1)->inherits("QVideoWidget"));
    video.setFileName(clip, QStringLiteral("Intro.QSQ"));
    const QString remark = frmPlayBackManager::instance().statusRemark(QStringLiteral("Video"));
    EXPECT_EQ(remark,
        QStringLiteral("Video: Intro.avi: no video or sound: the media module %1 could not be loaded: "
                       "the file is missing")
            .arg(QDir(empty_.path()).filePath(QStringLiteral("libquillmora_media.so"))));
    EXPECT_NE(video.MediaPlayer2.playState(), PlayState::Playing);
    EXPECT_NE(video.MediaPlayer1.playState(), PlayState::Playing);
}

TEST_F(MediaModuleTest, TheStartUpsSoundCheckWithoutTheModuleSaysWhyOnTheStatusLine)
{
    ASSERT_TRUE(empty_.isValid());
    MediaModule module(empty_.path());
    installAudioInput(makeQtAudioInput(module));
    // The check writes its result to the "Audio" remark instead of returning it. The reason
    // follows the fixed text directly, with no separator between them.
    BeatDetect::reportMissingDevice();
    EXPECT_EQ(frmPlayBackManager::instance().statusRemark(QStringLiteral("Audio")),
        QStringLiteral("Could Not Inititalize Sound Card") + module.error());
}

// The program lists the sound inputs in a run of its own, so that its start-up check does
// not load the module into the desk.
TEST_F(MediaModuleTest, TheProgramListsTheSoundInputsInARunOfItsOwn)
{
    QProcess run;
    run.start(QStringLiteral(QUILL_PROGRAM), {QString::fromLatin1(kListSoundInputsArgument)});
    // Waits up to 30 seconds; a program that does not start makes this false as well, so the
    // checks below have a finished run to look at.
    ASSERT_TRUE(run.waitForFinished(30000));
    // Checked along with the exit code because QProcess gives a meaningful code only after a
    // normal exit, not after a crash.
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    // Listed or not, the names are the module's: the same list in this process.
    MediaModule module(kBuildFolder);
    std::unique_ptr<media::SoundCapture> capture = module.makeSoundCapture();
    ASSERT_TRUE(capture);
    QStringList names = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Splitting leaves an empty piece after a final line break, and an empty output gives one
    // empty string. With those removed, a computer without sound inputs compares as two empty
    // lists.
    names.removeAll(QString());
    EXPECT_EQ(names, capture->deviceNames());
}

TEST_F(MediaModuleTest, TheSoundInputTakesTheNamesFromTheProgramsRunUntilItListens)
{
    MediaModule module(kBuildFolder);
    // With a program path given, the names are asked from a run of that program; without one, as
    // in the tests above, they come from the module in this process.
    std::unique_ptr<AudioInput> input = makeQtAudioInput(module, QStringLiteral(QUILL_PROGRAM));
    const QStringList listed = input->deviceNames();
    EXPECT_FALSE(module.isLoaded()) << "the names came from the program's run";
    // Opening a device loads the module here; the names then come from it, the same.
    input->open(int(listed.size()));
    // The index asked for is one past the last device, so nothing has to open: the attempt alone
    // loads the module.
    EXPECT_TRUE(module.isLoaded());
    EXPECT_EQ(input->deviceNames(), listed);
}

// Gives its tests a working copy of the program in empty_, where the media module is the one
// library missing, so that a separate run fails for that reason and not for another library.
class ProgramWithoutModule : public MediaModuleTest {
protected:
    // The program and its libraries in a folder of their own, without the module.
    void SetUp() override
    {
        MediaModuleTest::SetUp();
        ASSERT_TRUE(empty_.isValid());
        const QDir build(kBuildFolder);
        const QDir folder(empty_.path());
        // Copied, not linked: Linux resolves a link when a running program asks for its own path,
        // which would lead back to the build folder, where the module is.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILL_PROGRAM), program()));
        for (const QString &lib : build.entryList({QStringLiteral("libquillmora_*.so")}, QDir::Files)) {
            // The pattern libquillmora_*.so takes in the module too, so it is left out by name;
            // with it linked, the run would find it.
            if (lib != QLatin1String(MediaModule::kFileName)) {
                ASSERT_TRUE(QFile::link(build.filePath(lib), folder.filePath(lib)));
            }
        }
    }
    QString program() const { return QDir(empty_.path()).filePath(QStringLiteral("quillmora")); }
    QString why() const
    {
        return QStringLiteral("the media module %1 could not be loaded: the file is missing")
            .arg(QDir(empty_.path()).filePath(QLatin1String(MediaModule::kFileName)));
    }
};

TEST_F(ProgramWithoutModule, ItListsNoSoundInputsAndSaysWhy)
{
    QProcess run;
    run.start(program(), {QString::fromLatin1(kListSoundInputsArgument)});
    ASSERT_TRUE(run.waitForFinished(30000));
    // A run that fails keeps standard output empty and puts the reason on standard error, so a
    // reader of the list does not take the reason for a device name.
    EXPECT_EQ(run.exitCode(), 3);
    EXPECT_EQ(run.readAllStandardOutput(), QByteArray());
    EXPECT_EQ(QString::fromUtf8(run.readAllStandardError()).trimmed(), why());
}

TEST_F(ProgramWithoutModule, TheDesksSoundCheckSaysWhatTheProgramsRunSaid)
{
    MediaModule module(empty_.path());
    // The module object and the copied program both look in empty_, so why() names the right path
    // for either.
    installAudioInput(makeQtAudioInput(module, program()));
    BeatDetect::reportMissingDevice();
    EXPECT_EQ(frmPlayBackManager::instance().statusRemark(QStringLiteral("Audio")),
        QStringLiteral("Could Not Inititalize Sound Card") + why());
    EXPECT_FALSE(module.isLoaded());
}

} // namespace
} // namespace quill::test
