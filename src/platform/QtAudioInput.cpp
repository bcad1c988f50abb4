/*
 * Brings captured sound from the media module's thread to the GUI thread, and lists the sound
 * inputs. Each open makes a fresh Shared, the sink the capture writes to: its bytes become blocks
 * in a queue that readBlock() empties, while an atomic state tells how the capture fares. The
 * capture has to be closed before its Shared is freed. Names come from a child run of the program
 * until this process has the module, and listSoundInputsMain is the other end of that run.
 */
#include "platform/QtAudioInput.h"

#include "core/DeskError.h"
#include "platform/MediaModule.h"
#include "platform/model/AudioBlockAssembler.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <atomic>
#include <cstdio>

namespace quill {
namespace {

using State = AudioInput::State;

AudioBlockAssembler::SampleFormat assemblerFormat(media::SampleFormat f)
{
    switch (f) {
    case media::SampleFormat::UInt8:
        return AudioBlockAssembler::SampleFormat::UInt8;
    case media::SampleFormat::Int32:
        return AudioBlockAssembler::SampleFormat::Int32;
    case media::SampleFormat::Float:
        return AudioBlockAssembler::SampleFormat::Float;
    case media::SampleFormat::Int16:
        break;
    }
    // Int16 arrives here by its break, as would a value outside the enumerators.
    return AudioBlockAssembler::SampleFormat::Int16;
}

// What the module's capture thread and the GUI thread share: the queue, the state and,
// behind a mutex only the rare failure touches, its text. The capture thread alone uses
// the assembler.
struct Shared final : media::CaptureSink {
    AudioBlockQueue queue;
    AudioBlockAssembler assembler;
    std::atomic<State> state {State::Closed};
    QMutex failureLock;
    QString failure;

    bool setFormat(media::SampleFormat format, int channels, int sampleRate) override
    {
        return assembler.setFormat(assemblerFormat(format), channels, sampleRate);
    }
    void deliver(const char *data, size_t bytes) override
    {
        assembler.add(data, bytes, queue);
        State opening = State::Opening;
        // Only Opening turns into Running, so data that comes after a failure leaves Failed
        // standing.
        state.compare_exchange_strong(opening, State::Running);
    }
    void fail(const QString &why) override
    {
        {
            QMutexLocker lock(&failureLock);
            failure = why;
        }
        // Stored after the text, so whoever reads Failed finds the reason already there.
        state.store(State::Failed);
    }
};

// The names as a run of program lists them (listSoundInputsMain).
QStringList namesFromAnotherRun(const QString &program)
{
    QProcess run;
    run.setProgram(program);
    run.setArguments({QString::fromLatin1(kListSoundInputsArgument)});
    run.setStandardInputFile(QProcess::nullDevice());
    run.start();
    // A sound server that does not answer does not hold the desk for long.
    if (!run.waitForFinished(10000)) {
        run.kill();
        // Both waits block the caller: ten seconds for the answer, then up to one for the killed
        // process to end.
        run.waitForFinished(1000);
        throw DeskError(QStringLiteral("the sound devices could not be listed in time"));
    }
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        const QString why = QString::fromUtf8(run.readAllStandardError()).trimmed();
        throw DeskError(why.isEmpty() ? QStringLiteral("the sound devices could not be listed") : why);
    }
    // "A\nB\n" splits into "A", "B" and an empty string. Only that last one goes, so a blank name
    // in the middle keeps its place and later positions do not shift.
    QStringList names = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'));
    if (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    return names;
}

class QtAudioInput final : public AudioInput {
public:
    // listingProgram: the program whose runs list the names until the module is loaded
    // here; empty, the module lists them.
    QtAudioInput(MediaModule &module, QString listingProgram)
        : module_(module)
        , listingProgram_(std::move(listingProgram))
    {
    }
    // Members are destroyed in reverse order, shared_ before capture_, so without this close the
    // capture could still call a freed sink.
    ~QtAudioInput() override { close(); }

    QStringList deviceNames() override
    {
        if (!capture_ && !listingProgram_.isEmpty() && !module_.isLoaded())
            return namesFromAnotherRun(listingProgram_);
        if (!takeCapture())
            throw DeskError(module_.error());
        return capture_->deviceNames();
    }

    bool open(int index) override
    {
        close();
        shared_ = std::make_unique<Shared>();
        if (!takeCapture()) {
            // Told where a device that broke off is told.
            shared_->fail(module_.error());
            // True although nothing is open: shared_ stays so that state() gives Failed and
            // failure() the reason.
            return true;
        }
        // Set before the capture starts, since a store afterwards could overwrite a Running or
        // Failed from its thread.
        shared_->state.store(State::Opening);
        if (!capture_->open(index, AudioFormat::kSampleRate, *shared_)) {
            shared_.reset();
            return false;
        }
        return true;
    }

    State state() const override { return shared_ ? shared_->state.load() : State::Closed; }

    QString failure() const override
    {
        if (!shared_)
            return {};
        QMutexLocker lock(&shared_->failureLock);
        return shared_->failure;
    }

    bool readBlock(AudioBlock &out) override { return shared_ && shared_->queue.pop(out); }
    int64_t takeDropped() override { return shared_ ? shared_->queue.takeDropped() : 0; }

    void close() override
    {
        // The capture no longer calls the sink once its close() returns.
        if (capture_)
            capture_->close();
        // Blocks not yet read go with the queue; capture_ stays for the next open.
        shared_.reset();
    }

private:
    bool takeCapture()
    {
        // After a failure capture_ is still null, so the next call asks the module again.
        if (!capture_)
            capture_ = module_.makeSoundCapture();
        return capture_ != nullptr;
    }

    MediaModule &module_;
    QString listingProgram_;
    std::unique_ptr<media::SoundCapture> capture_;
    std::unique_ptr<Shared> shared_;
};

} // namespace

std::unique_ptr<AudioInput> makeQtAudioInput()
{
    return std::make_unique<QtAudioInput>(mediaModule(), QCoreApplication::applicationFilePath());
}

std::unique_ptr<AudioInput> makeQtAudioInput(MediaModule &module, const QString &listingProgram)
{
    return std::make_unique<QtAudioInput>(module, listingProgram);
}

int listSoundInputsMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    MediaModule &module = mediaModule();
    // Asked of the module directly: the input from makeQtAudioInput() would start yet another run
    // to get the names.
    std::unique_ptr<media::SoundCapture> capture = module.makeSoundCapture();
    if (!capture) {
        std::fprintf(stderr, "%s\n", module.error().toUtf8().constData());
        return 3;
    }
    for (const QString &name : capture->deviceNames())
        std::printf("%s\n", name.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

} // namespace quill
