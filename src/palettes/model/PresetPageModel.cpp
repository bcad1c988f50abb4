/*
 * Works out what the palette's button pages show and do without touching a window: a caption
 * becomes a face, a fixture list and a selection become a yes or no, and a press becomes an
 * ordered list of steps for the caller to run. Nothing is kept here between calls; stored places
 * live in an INI file, and reading and saving them share one test of the preset's name, so both
 * accept the same names. The slider's range is the exception to working from arguments alone: it
 * reads the desk and a preset file, needs the engine's category set beforehand, and changes the
 * engine's lookup results.
 */
#include "palettes/model/PresetPageModel.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/RecordCodec.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "palettes/model/PresetFile.h"
#include "platform/model/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace quill::presetpage {

Place nextInRow(Place previous, int previousWidth, int windowWidth)
{
    Place p {previous.left + previousWidth + kButtonGap, previous.top};
    // A Left exactly on the limit still stays in the row. In a window 5000 wide the limit is 3950:
    // after a button at 3200 that is 750 wide the next Left is 4100, so it goes to 200, one row
    // pitch lower.
    if (p.left > windowWidth - kRowEndMargin)
        p = Place {kRowLeft, previous.top + kRowPitch};
    return p;
}

Place firstPresetPlace(Place createButton, int createWidth, int windowWidth, bool colorPage)
{
    Place p = colorPage ? Place {kRowLeft, createButton.top + kRowPitch}
                        : Place {createButton.left + createWidth + kButtonGap, createButton.top};
    // For the Color page this changes nothing even in a very narrow window, as its place already
    // is the start of the next row.
    if (p.left > windowWidth - kRowEndMargin)
        p = Place {kRowLeft, createButton.top + kRowPitch};
    return p;
}

Face faceOf(const QString &caption, const QString &imagesFolder)
{
    Face face;
    if (caption.isEmpty())
        return face;
    const QString last4 = caption.right(4);
    // The fourth character from the end, or the first of a shorter caption, decides whether a
    // number is tried at all. "16711680" is tested by its "1", while "Red 5" is tested by its "e"
    // and becomes text.
    const QChar c = last4.front();
    if (c.isDigit() && c.unicode() < 128) {
        // A colour number; a caption that only ends in digits ("Lee 1234") is none, and the
        // face stays as it was.
        bool ok = false;
        const qlonglong value = caption.trimmed().toLongLong(&ok);
        // More than three bytes is no colour, and a minus sign in front of four or more digits
        // gets this far, so both ends of the range are checked.
        if (!ok || value < 0 || value > 0xFFFFFF)
            return face;
        face.kind = FaceKind::Colour;
        face.colour = static_cast<int32_t>(value);
        return face;
    }
    const QString ending = last4.trimmed().toLower();
    if (ending == QLatin1String(".bmp") || ending == QLatin1String(".ico")) {
        // Taken from the ending before the file is looked up, so a missing .ico carries the flag
        // too.
        face.icon = ending == QLatin1String(".ico");
        // The caption's folders below the images folder ("\Shapes\Circle.bmp" is the
        // preview in images\Shapes), else the file name alone in the images folder. "..",
        // a drive or a leading "\" never lead out of the folder.
        const QString native = QString(caption).replace(u'/', u'\\');
        const QString name = libParsePath::getPathPart(native, 6);
        QStringList below;
        for (const QString &part : native.split(u'\\', Qt::SkipEmptyParts))
            if (part != u"." && part != u".." && !part.contains(u':'))
                below.push_back(part);
        QString file = paths::resolve(QDir(imagesFolder).filePath(below.join(u'/')));
        // Without this second lookup, a caption whose folders do not exist under the images folder
        // would lose a picture that lies directly in it.
        if (below.isEmpty() || !QFileInfo(file).isFile())
            file = paths::resolve(QDir(imagesFolder).filePath(name));
        face.kind
            = !name.isEmpty() && QFileInfo(file).isFile() ? FaceKind::Picture : FaceKind::MissingPicture;
        if (face.kind == FaceKind::Picture)
            face.pictureFile = file;
        return face;
    }
    face.kind = FaceKind::Text;
    return face;
}

std::optional<int64_t> plainNumber(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    // Printing the value back and comparing rejects other spellings of the same number: "0255" and
    // "+5" convert, but print as "255" and "5".
    if (!ok || QString::number(v) != t)
        return std::nullopt;
    return v;
}

bool presetApplies(const QString &fixtureList, const QString &presetName, const Selection &selection)
{
    const int32_t count = std::max<int32_t>(0, selection.fixtureCount);
    // Indexed by fixture number, so slot 0 stays unused.
    std::vector<char> inPreset(size_t(count) + 1, 0);
    // At most half as many entries as the list has characters: " 3," is three characters.
    const QStringList entries = fixtureList.split(u',');
    const int most = static_cast<int>(basic::roundHalfEven(fixtureList.size() / 2.0));
    for (int i = 0; i < most && i < entries.size(); ++i) {
        const double v = basic::val(entries[i]);
        // The first entry that is not above 0, or is beyond the desk's fixtures, ends the list
        // rather than being skipped: with 10 fixtures, " 3, 12, 5," marks only fixture 3.
        if (!(v > 0) || v > count)
            break;
        const auto n = static_cast<int32_t>(basic::roundHalfEven(v));
        // A fraction such as 0.4 passes the test above and still rounds to 0, so the rounded
        // number is checked again.
        if (n >= 1 && n <= count)
            inPreset[size_t(n)] = 1;
    }
    const std::optional<int64_t> number = plainNumber(presetName);
    // colortorgb of the number: black when its three colour bytes are all 0.
    const bool colourNumber = number && (*number & 0xFFFFFF) != 0;
    bool shown = false;
    bool hidden = false;
    // The downward order matters, because a colour mixer clears what higher-numbered outsiders
    // set, and a lower outsider sets it again. For a colour preset that lists neither, mixer 2
    // with outsider 5 applies, while outsider 2 with mixer 5 does not.
    for (int32_t f = count; f >= 1; --f) {
        const bool selected = selection.isSelected && selection.isSelected(f);
        if (!selected)
            continue;
        if (inPreset[size_t(f)])
            shown = true;
        else
            hidden = true;
        if (colourNumber && selection.mixesColour && selection.mixesColour(f)) {
            shown = true;
            hidden = false;
        }
    }
    return shown && !hidden;
}

QString pageSettingsFile(const QString &programFolder, const QString &showFileName, const QString &page)
{
    const QString show = libParsePath::getPathPart(showFileName, 4);
    return paths::resolve(QDir(programFolder)
                              .filePath(QStringLiteral("Palettes/") + show + u'/' + page
                                  + QStringLiteral("/presetPageSetting.ini")));
}

namespace {

bool usableSection(const QString &name)
{
    // In an INI file a "]" would end the section header early and a line break would split it, so
    // such a name could not be found again.
    return !name.trimmed().isEmpty() && !name.contains(u']') && !name.contains(u'\n')
        && !name.contains(u'\r');
}

// A stored coordinate: "0" for a missing key, nothing for a text that is no number.
std::optional<float> storedCoordinate(const QString &file, const QString &section, const QString &key)
{
    const QString text
        = miscGlobalFunctions::readIniString(file, section, key, QStringLiteral("0")).trimmed();
    bool ok = false;
    const float v = text.toFloat(&ok);
    // toFloat also accepts "inf" and "nan", which are no place for a button.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

bool readPresetPosition(const QString &file, const QString &presetName, float &top, float &left)
{
    // Cleared first, so a refused name or an unreadable number leaves 0 in both and not the
    // caller's old values.
    top = 0;
    left = 0;
    if (!usableSection(presetName))
        return false;
    const std::optional<float> x = storedCoordinate(file, presetName, QStringLiteral("x"));
    const std::optional<float> y = storedCoordinate(file, presetName, QStringLiteral("y"));
    if (!x || !y)
        return false;
    top = *x;
    left = *y;
    // A missing key reads as 0, so 0 has to mean "not stored". If only one of the two is 0, the
    // other is still handed back along with false.
    return top != 0 && left != 0;
}

void savePresetPosition(const QString &file, const QString &presetName, float top, float left)
{
    // A refused name is passed over without a message to the caller.
    if (!usableSection(presetName))
        return;
    // A preset let go on its page during the show: written behind, both keys in one edit.
    miscGlobalFunctions::writeIniStringBehind(file, presetName, QStringLiteral("x"), basic::singleText(top));
    miscGlobalFunctions::writeIniStringBehind(file, presetName, QStringLiteral("y"), basic::singleText(left));
}

QString tabNamesFile(const QString &programFolder, const QString &showFileName)
{
    const QString show = libParsePath::getPathPart(showFileName, 4);
    return paths::resolve(
        QDir(programFolder).filePath(QStringLiteral("Palettes/") + show + QStringLiteral("/presets.ini")));
}

int snapToGrid(double c, double step)
{
    const int g = static_cast<int>(basic::roundHalfEven(step * 1440));
    // A step that rounds to no twips has no grid; going on would take a remainder by zero.
    if (g <= 0)
        return static_cast<int>(basic::roundHalfEven(c));
    const auto r = static_cast<int64_t>(basic::roundHalfEven(c));
    const int64_t remainder = r % g;
    int64_t snapped = int64_t(g) * static_cast<int64_t>(std::trunc(c / g));
    // With a grid of 72, 100 leaves 28 and stays at 72, while 110 leaves 38, at least half, and
    // goes up to 144.
    if (remainder * 2 >= g)
        snapped += g;
    return static_cast<int>(snapped);
}

QString percentText(int value, int minimum, int maximum)
{
    // A single-value range would divide by zero below.
    if (maximum == minimum)
        return QStringLiteral("100%");
    // The value is not clamped, so one outside the range gives less than 0 or more than 100. A
    // reversed range works, since both differences change sign: 64 in 255..0 is 75%.
    const double p = double(value - minimum) / double(maximum - minimum) * 100.0;
    return QString::number(static_cast<int64_t>(basic::roundHalfEven(p))) + u'%';
}

std::optional<clsMinMax> mouseWheelProperties(
    clsPalettePreset &engine, QString &theFilename, const std::function<bool(int32_t)> &isSelected)
{
    QString base = libParsePath::getPathPart(QString(theFilename).replace(u'/', u'\\'), 4);
    // The caller's name is changed here, before the file is looked for, so it stays changed when
    // nothing is returned.
    theFilename = miscGlobalFunctions::makeSafeFileName(base);
    const DeskState &d = desk();
    const QString show = libParsePath::getPathPart(d.showFileName, 4);
    const QString path
        = paths::resolve(QDir(programFolder())
                             .filePath(QStringLiteral("Palettes/") + show + u'/' + engine.currentTypeName
                                 + u'/' + theFilename + QStringLiteral(".USF")));
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Decoded by the strict rule: a count that does not fit in front of the trailer gives no range
    // at all, and neither does a preset file of 0 bytes.
    const std::optional<presetfile::PresetFile> preset = presetfile::decode(file.readAll());
    if (!preset)
        return std::nullopt;
    std::optional<clsMinMax> range;
    for (const presetfile::PresetFixtureRecord &r : preset->records) {
        if (r.fixtureNumber <= 0)
            break;
        if (r.fixtureNumber > d.fixtureCount || !isSelected || !isSelected(r.fixtureNumber))
            continue;
        // The range exists from the first selected fixture on, even if no profile has the named
        // range; it then keeps its default values.
        if (!range)
            range = clsMinMax {};
        // Writes the limits only when the range is found. Each call also overwrites the engine's
        // foundChannel, and a found one adds the fixture to foundFixtureList.
        engine.returnMaxandMinValuesForAPropertyName(r.fixtureNumber, r.rangeName(), r.channelName, *range);
    }
    return range;
}

QStringList presetFiles(const QString &folder, const QString &pattern)
{
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return {};
    // "*.*" gives the extension "*", which takes every file. A pattern that does not start with
    // "*." leaves it empty and matches only files without an extension.
    const QString extension = pattern.startsWith(QLatin1String("*.")) ? pattern.mid(2) : QString();
    QStringList files;
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort))
        if (extension == u"*" || f.suffix().compare(extension, Qt::CaseInsensitive) == 0)
            files.push_back(f.fileName());
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names that differ only in letter case get a fixed order this way, whatever order the
        // folder lists them in.
        return c != 0 ? c < 0 : a < b;
    });
    return files;
}

std::vector<Step> labelPressSteps(Page page, int index, int button)
{
    const bool left = button == kLeftButton;
    // The create-new button acts alike for every mouse button.
    if (index <= 0) {
        switch (page) {
        case Page::Preset:
            return {Step::AddPreset};
        case Page::Groups:
            return {Step::CreateGroup};
        case Page::RgbFx:
            return {Step::EditRgbProfile};
        case Page::MovementFx:
            return {Step::ShowShapeGenerator};
        case Page::Live:
            return {Step::SwitchLiveMode};
        }
        return {};
    }
    switch (page) {
    case Page::Groups:
        // On a label, any button other than the left opens the menu; a picture asks for the right
        // button itself.
        return {left ? Step::SelectGroup : Step::GroupsMenu};
    case Page::MovementFx:
        return {left ? Step::ApplyShape : Step::ShapesMenu};
    case Page::RgbFx:
        return {left ? Step::ApplyRgbProfile : Step::RgbMenu};
    case Page::Live:
        return {Step::ClearLivePlayback};
    case Page::Preset:
        return {Step::ReleaseHighlights, Step::ShowAdjustSlider, left ? Step::ApplyPreset : Step::PresetMenu};
    }
    return {};
}

std::vector<Step> picturePressSteps(Page page, int index, int button)
{
    std::vector<Step> steps;
    const bool left = button == kLeftButton;
    constexpr int kRightButton = 2;
    // Unlike a label press, a picture press on a preset neither releases highlights nor shows the
    // adjust slider.
    if (index >= 1 && left) {
        switch (page) {
        case Page::Preset:
            steps.push_back(Step::ApplyPreset);
            break;
        case Page::Groups:
            steps.push_back(Step::SelectGroup);
            break;
        case Page::MovementFx:
            steps.push_back(Step::ApplyShape);
            break;
        case Page::RgbFx:
            steps.push_back(Step::ApplyRgbProfile);
            break;
        case Page::Live:
            steps.push_back(Step::ClearLivePlayback);
            break;
        }
    }
    // Only the right button opens a menu from a picture, also from the create-new one.
    if (button == kRightButton) {
        switch (page) {
        case Page::Preset:
            steps.push_back(Step::PresetMenu);
            break;
        case Page::MovementFx:
            steps.push_back(Step::ShapesMenu);
            break;
        case Page::RgbFx:
            steps.push_back(Step::RgbMenu);
            break;
        case Page::Groups:
        case Page::Live:
            break;
        }
    }
    // Comes after the menu step, so a right press on the create-new picture of a preset page gives
    // PresetMenu and then AddPreset.
    if (index == 0) {
        const std::vector<Step> create = labelPressSteps(page, 0, button);
        steps.insert(steps.end(), create.begin(), create.end());
    }
    return steps;
}

} // namespace quill::presetpage
