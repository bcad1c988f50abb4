// The sound input on Qt Multimedia's QAudioSource (PulseAudio or PipeWire on Debian), in
// pull mode on a thread of its own: the thread reads what the device has and hands it to
// the desk's sink, which turns it into the desk's blocks and queues them for the GUI
// thread (platform/QtAudioInput.cpp).
#include "platform/media/MediaModuleParts.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <memory>
#include <vector>

namespace quill::media {
namespace {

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

// An unknown sample format would fall to Int16 here, but start() turns such a format away as
// invalid before asking.
SampleFormat sinkFormat(QAudioFormat::SampleFormat f)
{
    switch (f) {
    case QAudioFormat::UInt8:
        return SampleFormat::UInt8;
    case QAudioFormat::Int32:
        return SampleFormat::Int32;
    case QAudioFormat::Float:
        return SampleFormat::Float;
    default:
        return SampleFormat::Int16;
    }
}

// Lives on the capture thread: owns the source and reads it.
class CaptureWorker final : public QObject {
public:
    // Runs on the opener's thread and only stores its arguments; the audio objects are made in
    // start(), on the capture thread. The sink is held by reference and must live until the
    // capture is closed.
    CaptureWorker(CaptureSink &sink, const QAudioDevice &device, int sampleRate)
        : sink_(sink)
        , device_(device)
        , sampleRate_(sampleRate)
        , buffer_(64 * 1024)
    {
    }

    void start()
    {
        QAudioFormat want;
        want.setSampleRate(sampleRate_);
        want.setChannelCount(1);
        want.setSampleFormat(QAudioFormat::Int16);
        // A device that refuses the desk's format is captured at its own and converted.
        const QAudioFormat format = device_.isFormatSupported(want) ? want : device_.preferredFormat();
        // The sink has to know the layout before the first bytes arrive, since deliver() passes
        // them raw.
        if (!format.isValid()
            || !sink_.setFormat(
                sinkFormat(format.sampleFormat()), format.channelCount(), format.sampleRate())) {
            sink_.fail(QStringLiteral("the sound device offers no format the desk can read"));
            return;
        }
        source_ = new QAudioSource(device_, format, this);
        // Short buffers keep the beat close to the sound.
        source_->setBufferSize(format.bytesForDuration(100000));
        QObject::connect(source_, &QAudioSource::stateChanged, this, [this](QAudio::State) { checkError(); });
        io_ = source_->start();
        // A missing device without an error code is reported as an open error, because describe()
        // has no text for NoError.
        if (!io_ || source_->error() != QAudio::NoError) {
            sink_.fail(describe(source_->error() == QAudio::NoError ? QAudio::OpenError : source_->error()));
            return;
        }
        QObject::connect(io_, &QIODevice::readyRead, this, [this] { readAll(); });
        // Some back ends deliver without readyRead; a short timer reads what came.
        poll_ = new QTimer(this);
        poll_->setInterval(10);
        QObject::connect(poll_, &QTimer::timeout, this, [this] { readAll(); });
        poll_->start();
    }

    // Must run on the capture thread, where the source and timer live. Either may still be null
    // when start() gave up early.
    void stop()
    {
        if (poll_)
            poll_->stop();
        if (source_) {
            source_->stop();
            delete source_;
            source_ = nullptr;
        }
        // The source owned this device, so the pointer is dead once the source is deleted; null
        // makes readAll() return at once.
        io_ = nullptr;
    }

private:
    void checkError()
    {
        // An underrun is a passing shortage of data, not the end of the capture, so it is not
        // reported.
        if (source_ && source_->error() != QAudio::NoError && source_->error() != QAudio::UnderrunError)
            sink_.fail(describe(source_->error()));
    }

    void readAll()
    {
        if (!io_)
            return;
        // Reads until the device has nothing more: 150000 waiting bytes can go out as 65536, 65536
        // and 18928.
        for (;;) {
            const qint64 got = io_->read(buffer_.data(), qint64(buffer_.size()));
            if (got <= 0)
                break;
            // The buffer is overwritten by the next read, so the sink must be done with these
            // bytes when deliver() returns.
            sink_.deliver(buffer_.data(), size_t(got));
        }
        checkError();
    }

    CaptureSink &sink_;
    QAudioDevice device_;
    int sampleRate_;
    QAudioSource *source_ = nullptr;
    QIODevice *io_ = nullptr;
    QTimer *poll_ = nullptr;
    std::vector<char> buffer_;
};

class QtSoundCapture final : public SoundCapture {
public:
    ~QtSoundCapture() override { close(); }

    QStringList deviceNames() override
    {
        QStringList names;
        for (const QAudioDevice &d : QMediaDevices::audioInputs())
            names << d.description();
        return names;
    }

    // The index counts in the order of deviceNames(), but against the list as it is now. False
    // means only that the index is out of range: true says that the thread was started, and a
    // device that fails to open is reported later through the sink, from the capture thread.
    bool open(int index, int sampleRate, CaptureSink &sink) override
    {
        close();
        const QList<QAudioDevice> devices = QMediaDevices::audioInputs();
        if (index < 0 || index >= devices.size())
            return false;
        thread_ = std::make_unique<QThread>();
        thread_->setObjectName(QStringLiteral("Sound capture"));
        // The worker has no parent, because an object with one cannot be moved to another thread.
        worker_ = new CaptureWorker(sink, devices[index], sampleRate);
        worker_->moveToThread(thread_.get());
        // Deletes the worker on its own thread as that thread ends, so close() only drops its
        // pointer.
        QObject::connect(thread_.get(), &QThread::finished, worker_, &QObject::deleteLater);
        thread_->start();
        QMetaObject::invokeMethod(
            worker_, [w = worker_] { w->start(); }, Qt::QueuedConnection);
        return true;
    }

    void close() override
    {
        if (!thread_)
            return;
        // Waits until stop() has run, so nothing is delivered to the sink after close() returns.
        // The call queues behind start(), which therefore has finished by then. Calling close()
        // from the capture thread, such as from inside the sink, would deadlock.
        QMetaObject::invokeMethod(
            worker_, [w = worker_] { w->stop(); }, Qt::BlockingQueuedConnection);
        thread_->quit();
        thread_->wait();
        thread_.reset();
        worker_ = nullptr;
    }

private:
    std::unique_ptr<QThread> thread_;
    CaptureWorker *worker_ = nullptr;
};

} // namespace

SoundCapture *makeQtSoundCapture()
{
    return new QtSoundCapture;
}

} // namespace quill::media
