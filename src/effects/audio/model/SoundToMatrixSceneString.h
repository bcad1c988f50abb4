#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace quill {

// The scene string of a step that starts a playback's sound-to-matrix effect, as the
// matrix editor's Audio pane writes it and the playback's step-command executor reads
// it: mode, matrix name, front colour and back colour, separated by commas, the mode with
// a blank before it where a sign would stand (a positive number's text keeps room for the
// sign in every .QSQ the desk has written):
//     " 9,Ceiling,65280,0"
// Stored in .QSQ steps, so it is byte-exact.
struct SoundToMatrixSceneString {
    struct Effect {
        const char *text; // shown in the effect list
        const char *key;
    };
    // Mode = position + 9 - 1 (9 to 16).
    static constexpr std::array<Effect, 8> kEffects {{
        {"Multi Color EQ", "Multi Color EQ"},
        {"Normal EQ", "Normal EQ"},
        {"Upside Down EQ", "Upside Down EQ"},
        {"Random Frequency", "Random Frequency"},
        {"Color Frequency", "Color Frequency"},
        {"Color Flash", "Color Flash"},
        {"random Color Flash", "Random Color Flash"},
        {"Level Meter", "Level Meter"},
    }};
    static constexpr int32_t kFirstMode = 9;

    // The mode of the effect whose text or key is the caption; nothing for any other
    // caption ("Pick Audio Mode" before a choice), so nothing is written then.
    static std::optional<int32_t> modeOf(const QString &caption);
    // The string, or nothing for a mode outside 9..16 or a matrix name with a comma (the
    // reader would cut the name there and take the colours from the wrong fields).
    static std::optional<QString> build(int32_t mode, const QString &matrixName, int32_t front, int32_t back);
};

} // namespace quill
