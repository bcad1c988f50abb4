#include "masters/Submaster.h"

#include "core/DeskState.h"
#include "show/WindowRegistry.h"

#include <algorithm>

namespace quill {
namespace {

void storeValue(Table<int16_t> &mem, int16_t value, int32_t channel)
{
    const int32_t channels = desk().channelCount;
    if (mem.upper() != channels)
        mem.resize(channels);
    if (channel >= 1 && channel <= channels)
        mem[channel] = value;
}

void storeValues(Table<int16_t> &mem, const int32_t *levels, int32_t count)
{
    const int32_t channels = desk().channelCount;
    count = std::min(count, channels);
    if (count <= 0)
        return;
    if (mem.upper() != channels)
        mem.resize(channels);
    int16_t *to = mem.data();
    for (int32_t c = 1; c <= count; ++c)
        to[c] = static_cast<int16_t>(levels[c]);
}

int16_t readValue(const Table<int16_t> &mem, int32_t channel)
{
    return channel >= 1 && channel <= mem.upper() ? mem[channel] : int16_t {0};
}

} // namespace

Submaster &Submaster::instance()
{
    return singletonWindow<Submaster>();
}

Submaster::Submaster()
{
    setObjectName(QStringLiteral("Submaster"));
    setWindowTitle(QStringLiteral("Playback Sub-Master Panel"));
}

void Submaster::loadAnotherFader(int32_t playbackNumber, const QString &name, const QString &numberText)
{
    for (FaderColumn &c : columns_) {
        if (c.playbackNumber == playbackNumber) {
            c.name = name;
            c.numberText = numberText;
            return;
        }
    }
    columns_.push_back({playbackNumber, name, numberText});
}

void Submaster::setMyValuemem(int16_t value, int32_t channel)
{
    storeValue(valueMem_, value, channel);
}

void Submaster::setMyValuemems(const int32_t *levels, int32_t count)
{
    storeValues(valueMem_, levels, count);
}

int16_t Submaster::myValuemem(int32_t channel) const
{
    return readValue(valueMem_, channel);
}

MasterFader &MasterFader::instance()
{
    return singletonWindow<MasterFader>();
}

MasterFader::MasterFader()
{
    setObjectName(QStringLiteral("MasterFader"));
}

void MasterFader::setMyValuemem(int16_t value, int32_t channel)
{
    storeValue(valueMem_, value, channel);
}

void MasterFader::setMyValuemems(const int32_t *levels, int32_t count)
{
    storeValues(valueMem_, levels, count);
}

int16_t MasterFader::myValuemem(int32_t channel) const
{
    return readValue(valueMem_, channel);
}

} // namespace quill
