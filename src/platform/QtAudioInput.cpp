#include "platform/QtAudioInput.h"

#include "platform/AudioBlockAssembler.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <vector>

namespace quill {
namespace {

using State = AudioInput::State;

// What the capture thread and the GUI thread share: the queue, the state and, behind a
// mutex only the rare failure touches, its text.
struct Shared {
    AudioBlockQueue queue;
    std::atomic<State> state {State::Closed};
    QMutex failureLock;
    QString failure;

    void fail(const QString &why)
    {
        {
            QMutexLocker lock(&failureLock);
            failure = why;
        }
        state.store(State::Failed);
    }
};

QString describe(QAudio::Error e)
{
    switch (e) {
    case QAudio::OpenError:
        return QStringLiteral("the sound device could not be opened");
    case QAudio::IOError:
        return QStringLiteral("the sound device stopped delivering");
    case QAudio::UnderrunError:
        return QStringLiteral("the sound device ran dry");
    case QAudio::FatalError:
        return QStringLiteral("the sound device failed");
    case QAudio::NoError:
        break;
    }
    return QString();
}

AudioBlockAssembler::SampleFormat assemblerFormat(QAudioFormat::SampleFormat f)
{
    switch (f) {
    case QAudioFormat::UInt8:
        return AudioBlockAssembler::SampleFormat::UInt8;
    case QAudioFormat::Int32:
        return AudioBlockAssembler::SampleFormat::Int32;
    case QAudioFormat::Float:
        return AudioBlockAssembler::SampleFormat::Float;
    default:
        return AudioBlockAssembler::SampleFormat::Int16;
    }
}

// Lives on the capture thread: owns the source and reads it.
class CaptureWorker final : public QObject {
public:
    CaptureWorker(Shared &shared, const QAudioDevice &device)
        : shared_(shared)
        , device_(device)
        , buffer_(64 * 1024)
    {
    }

    void start()
    {
        QAudioFormat want;
        want.setSampleRate(AudioFormat::kSampleRate);
        want.setChannelCount(1);
        want.setSampleFormat(QAudioFormat::Int16);
        // A device that refuses the desk's format is captured at its own and converted.
        const QAudioFormat format = device_.isFormatSupported(want) ? want : device_.preferredFormat();
        if (!format.isValid()
            || !assembler_.setFormat(
                assemblerFormat(format.sampleFormat()), format.channelCount(), format.sampleRate())) {
            shared_.fail(QStringLiteral("the sound device offers no format the desk can read"));
            return;
        }
        source_ = new QAudioSource(device_, format, this);
        // Short buffers keep the beat close to the sound.
        source_->setBufferSize(format.bytesForDuration(100000));
        QObject::connect(source_, &QAudioSource::stateChanged, this, [this](QAudio::State) { checkError(); });
        io_ = source_->start();
        if (!io_ || source_->error() != QAudio::NoError) {
            shared_.fail(
                describe(source_->error() == QAudio::NoError ? QAudio::OpenError : source_->error()));
            return;
        }
        QObject::connect(io_, &QIODevice::readyRead, this, [this] { readAll(); });
        // Some back ends deliver without readyRead; a short timer reads what came.
        poll_ = new QTimer(this);
        poll_->setInterval(10);
        QObject::connect(poll_, &QTimer::timeout, this, [this] { readAll(); });
        poll_->start();
    }

    void stop()
    {
        if (poll_)
            poll_->stop();
        if (source_) {
            source_->stop();
            delete source_;
            source_ = nullptr;
        }
        io_ = nullptr;
    }

private:
    void checkError()
    {
        if (source_ && source_->error() != QAudio::NoError && source_->error() != QAudio::UnderrunError)
            shared_.fail(describe(source_->error()));
    }

    void readAll()
    {
        if (!io_)
            return;
        for (;;) {
            const qint64 got = io_->read(buffer_.data(), qint64(buffer_.size()));
            if (got <= 0)
                break;
            assembler_.add(buffer_.data(), size_t(got), shared_.queue);
            State opening = State::Opening;
            shared_.state.compare_exchange_strong(opening, State::Running);
        }
        checkError();
    }

    Shared &shared_;
    QAudioDevice device_;
    QAudioSource *source_ = nullptr;
    QIODevice *io_ = nullptr;
    QTimer *poll_ = nullptr;
    AudioBlockAssembler assembler_;
    std::vector<char> buffer_;
};

class QtAudioInput final : public AudioInput {
public:
    ~QtAudioInput() override { close(); }

    QStringList deviceNames() override
    {
        QStringList names;
        for (const QAudioDevice &d : QMediaDevices::audioInputs())
            names << d.description();
        return names;
    }

    bool open(int index) override
    {
        close();
        const QList<QAudioDevice> devices = QMediaDevices::audioInputs();
        if (index < 0 || index >= devices.size())
            return false;
        shared_ = std::make_unique<Shared>();
        shared_->state.store(State::Opening);
        thread_ = std::make_unique<QThread>();
        thread_->setObjectName(QStringLiteral("Sound capture"));
        worker_ = new CaptureWorker(*shared_, devices[index]);
        worker_->moveToThread(thread_.get());
        QObject::connect(thread_.get(), &QThread::finished, worker_, &QObject::deleteLater);
        thread_->start();
        QMetaObject::invokeMethod(
            worker_, [w = worker_] { w->start(); }, Qt::QueuedConnection);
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
        if (!thread_)
            return;
        QMetaObject::invokeMethod(
            worker_, [w = worker_] { w->stop(); }, Qt::BlockingQueuedConnection);
        thread_->quit();
        thread_->wait();
        thread_.reset();
        worker_ = nullptr;
        shared_.reset();
    }

private:
    std::unique_ptr<Shared> shared_;
    std::unique_ptr<QThread> thread_;
    CaptureWorker *worker_ = nullptr;
};

} // namespace

std::unique_ptr<AudioInput> makeQtAudioInput()
{
    return std::make_unique<QtAudioInput>();
}

} // namespace quill
