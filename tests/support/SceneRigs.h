#pragma once

#include "visualiser/model/KeptScene.h"
#include "visualiser/model/SceneBuild.h"

#include <QImage>
#include <QTemporaryDir>
#include <cmath>

// Rigs of the 3-D view's scene shared by its picture tests and its frame bench.
namespace quill::test {

// A 64 x 64 picture of squares of 8 pixels in two colours, saved in the folder.
inline QString writeChecks(const QTemporaryDir &dir, const QString &name, QRgb a, QRgb b)
{
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, ((x / 8 + y / 8) % 2) ? a : b);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

// One-channel dimmers as the scene build adds them from the show's icons (fixed, a 16 degree
// open beam, no room set, the front view), every surface in squares: with spread false all
// at the one icon place of a show whose icons were never laid out (what measure_show
// writes), else spread as the patch lays out a batch (4,000 twips apart, a new row of 900
// twips past the layout's width).
inline void hangDimmers(KeptScene &s, const QTemporaryDir &dir, int dimmers, bool spread)
{
    s.clear();
    s.registerTexture(
        writeChecks(dir, QStringLiteral("circle.bmp"), qRgb(255, 255, 255), qRgb(255, 255, 255)));
    const int32_t wall = s.registerTexture(
        writeChecks(dir, QStringLiteral("wall.bmp"), qRgb(120, 60, 40), qRgb(90, 90, 90)));
    for (int surface = 0; surface < 6; ++surface)
        s.setSurfaceTexture(static_cast<SceneSurface>(surface), wall);
    int32_t left = 100, top = -1200;
    for (int i = 0; i < dimmers; ++i) {
        const auto id = static_cast<int16_t>(i + 1);
        if (spread && i > 0) {
            left += 4000;
            if (left > 1920 * 15 + 13400) {
                left = 100;
                top += 900;
            }
        }
        s.addFixture(id, static_cast<float>((left - scene::kHalfScreenTwips) / 700.0 - 8),
            scene::kDefaultHeight, static_cast<float>(top / 200.0 - 8), QStringLiteral("fixture%1").arg(id),
            0, 0, scene::fixtureTypeCode(QString()));
        s.setFixtureBodyScale(id, 0.5f, 0.5f, 0.5f);
        s.setBeamAngle(id, scene::kDefaultBeamAngle);
        s.setGobo(id, Visualiser::kOpenBeam);
        s.setFixtureRotX(id, float(scene::kRotXOffset));
    }
}

// A crossfade's moment: odd dimmers at the level up while even ones are at 255 - up, as the
// push sends them at the low fog density (0.45 of the level).
inline void fadeDimmers(KeptScene &s, int dimmers, int up)
{
    for (int i = 0; i < dimmers; ++i) {
        const int level = (i & 1) ? up : 255 - up;
        s.setIntensity(static_cast<int16_t>(i + 1), static_cast<int16_t>(std::lround(0.45 * level)));
    }
}

} // namespace quill::test
