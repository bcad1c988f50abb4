/*
 * Turns an effect's caption into its mode number, and joins mode, matrix name and colours into the
 * text a step stores. Captions match with case: "Upside Down EQ", at position 2, gives 9 + 2 = 11.
 */
#include "effects/audio/model/SoundToMatrixSceneString.h"

namespace quill {

std::optional<int32_t> SoundToMatrixSceneString::modeOf(const QString &caption)
{
    for (size_t i = 0; i < kEffects.size(); ++i)
        if (caption == QLatin1String(kEffects[i].text) || caption == QLatin1String(kEffects[i].key))
            return kFirstMode + int32_t(i);
    return std::nullopt;
}

std::optional<QString> SoundToMatrixSceneString::build(
    int32_t mode, const QString &matrixName, int32_t front, int32_t back)
{
    if (mode < kFirstMode || mode >= kFirstMode + int32_t(kEffects.size())
        || matrixName.contains(QLatin1Char(',')))
        return std::nullopt;
    return QStringLiteral(" %1,%2,%3,%4").arg(mode).arg(matrixName).arg(front).arg(back);
}

} // namespace quill
