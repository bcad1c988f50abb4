#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace quill::fuzz {

// What every fuzz entry needs before its first input, done once per process: a private
// program folder (so that nothing reads or writes the real one), and a dialog service that
// swallows the readers' messages (a refused file is a normal outcome, not a finding).
void prepareOnce();

// The input as Qt bytes, without a copy: the buffer outlives the call.
inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Writes the bytes to a file of that name in a scratch folder of the private program folder
// and returns its path, for a reader that takes only a path.
QString scratchFile(const QString &name, const QByteArray &bytes);

// A property every decoded input must keep. A broken one is a finding: it prints what broke
// and aborts, which libFuzzer keeps as a crash and the corpus test reports as one.
[[noreturn]] void fail(const char *entry, const QString &what);

// Reads an input front to back for the entries that need a few numbers before the bytes
// they feed (an interface's answers); past the end everything reads as zero or empty.
class InputReader {
public:
    InputReader(const uint8_t *data, size_t size)
        : data_(data)
        , size_(size)
    {
    }
    bool atEnd() const { return pos_ >= size_; }
    uint8_t byte() { return atEnd() ? 0 : data_[pos_++]; }
    uint32_t u32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(byte()) << (8 * i);
        return v;
    }
    // Up to n bytes.
    QByteArray take(size_t n)
    {
        const size_t k = std::min(n, size_ - std::min(pos_, size_));
        QByteArray out(reinterpret_cast<const char *>(data_ + pos_), static_cast<qsizetype>(k));
        pos_ += k;
        return out;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

} // namespace quill::fuzz
