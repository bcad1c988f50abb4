#pragma once

#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "palettes/PaletteMotion.h"
#include "platform/model/ProgramFolder.h"

#include <QDir>
#include <QString>
#include <cstdint>

// The folders of the palette's effect pages and the names their buttons stand for, shared by
// the M FX and RGB FX pages and the pad page's ready-made shapes.
namespace quill::effectfiles {

// The two pages differ only in their folder, pattern and texts.
struct EffectPage {
    const char *folder; // under the program folder, and under images for the previews
    const char *pattern;
    const char *createCaption;
    const char *createToolTip;
};
constexpr EffectPage kShapesPage {
    "Shapes", "*.QSH", "Create New Shape", "Create New Shape in current catagory"};
constexpr EffectPage kRgbPage {"RGB", "*.QCP", "Create New  RGB-EFX", "Create NEW RGB-EFX"};

// The base name of a button's caption ("\Shapes\Circle.bmp" gives "Circle").
inline QString captionName(const QString &caption)
{
    return trimBlanks(libParsePath::getPathPart(caption, 4));
}

inline QString folderOf(const EffectPage &page)
{
    return QDir(programFolder()).filePath(QLatin1String(page.folder));
}

// The file a shape or profile name stands for in its folder, found without regard to case.
inline QString fileIn(const char *folder, const QString &name, const char *extension)
{
    return paths::resolve(QDir(QDir(programFolder()).filePath(QLatin1String(folder)))
                              .filePath(name + QLatin1String(extension)));
}

// The fixtures selected on the layout as an event lists them: "1,2,5,".
inline QString selectedFixtureList()
{
    QString list;
    for (const int32_t f : palettemotion::selectedFixtures(desk(), palettemotion::deskMotion()))
        list += QString::number(f) + QLatin1Char(',');
    return list;
}

} // namespace quill::effectfiles
