#include "core/ProfileScrambler.h"

#include "core/Cp1252.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace quill::miscGlobalFunctions {
namespace {

// Our own fixed key: 128 printable characters of codes 33..121, no blank. Profiles
// scrambled with another key read as unreadable names, so it must never change.
constexpr char kKey[] = "pMC5PQL$?yHo1(VOHp,91%;K!@HHWU<^rwQVA)lCQER?=g5X)xR%LeUP.xWZL)0k"
                        "p9)wxGK<e#Lh$@APQfX'i4+BC#r]Crr3-@JNZ^R(+F>6bqV99Fr)j([Ly+RQW.F!";
constexpr int kKeyLength = 128;
static_assert(sizeof(kKey) == kKeyLength + 1, "the scrambler key is 128 characters");

// Added to each key value after use, so the second and later passes through the key
// scramble with other values than the first.
constexpr uint8_t kAddend = 77;

constexpr unsigned char kBlank = 0x20;

} // namespace

QString scrambleText(const QString &text, const QString &versionTag)
{
    if (versionTag != u"Version2")
        return text;
    // Each call works on its own copy of the key: the sequence of values depends only on
    // the character position, which is what makes the operation its own inverse.
    std::array<uint8_t, kKeyLength> key {};
    std::memcpy(key.data(), kKey, kKeyLength);
    QString out = text;
    int j = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const unsigned char c = cp1252::toByte(out.at(i));
        const unsigned char x = static_cast<unsigned char>(c ^ key[j]);
        if (c != kBlank && x != kBlank)
            out[i] = cp1252::fromByte(x);
        key[j] = static_cast<uint8_t>(key[j] + kAddend);
        j = (j + 1) % kKeyLength;
    }
    return out;
}

} // namespace quill::miscGlobalFunctions
