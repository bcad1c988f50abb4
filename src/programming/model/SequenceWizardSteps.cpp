/*
 * Holds the sequence wizard's rules as free functions that keep no state between calls: page order
 * for Back, page texts, the media step command and the fader's derived values. A caller with a
 * media file needs mediaFileRefusal to return an empty text before it uses mediaCommand, because
 * the command is joined without any checking. The fader labels are passed on to faderscale, while
 * the shape speed is worked out here.
 */
#include "programming/model/SequenceWizardSteps.h"

#include "core/BasicNumbers.h"
#include "core/PathHelper.h"
#include "programming/model/FaderScale.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace quill::seqwizard {

// These constants have external linkage only because the header declares them extern. They are set
// up during static initialisation, so a global in another source file cannot rely on them in its
// own initialiser.
const QString kCaption = QStringLiteral("Sequence Wizard");
const QString kTitle = QStringLiteral("~Sequence Wizard~");

// The order of the tests matters. From the colour page 4 becomes 3, misses the group test and then
// turns into 2. With the last two tests swapped, that 2 would go on to become 1. From the shutter
// page 3 becomes 2 and then 1; pages 0 and 1 come back unchanged.
int32_t pageAfterBack(int32_t page)
{
    if (page > kStartOver)
        --page;
    if (page == kGroup)
        page = kStartOver;
    if (page == kShutter)
        page = kGroup;
    return page;
}

QString welcomeText()
{
    // The blanks push the last sentence onto a line of its own in the wrapped label.
    return QStringLiteral(
               "Welcome to the Sequence Wizard. This Wizard will take you through the steps of creating a "
               "sequence for playback during a show. Follow the steps and see how easy it is to create a "
               "custom sequence.")
        + QString(63, QLatin1Char(' ')) + QStringLiteral("Press The NEXT Button to Start.");
}

// The rgb flag matters for kShapeOrRgb alone. Pages 0, 1 and 9 fall to the default and get an
// empty text.
QString instructionFor(int32_t page, bool rgb)
{
    switch (page) {
    case kGroup:
        return QStringLiteral(
            "Please select the Fixture Group from the Group Palette (on the top left corner of "
            "your screen) you would like to create a new sequence for.");
    case kShutter:
        return QStringLiteral(
            " Vesko is trying to open the shutter of all selected fixtures and turn up the "
            "dimmer. If the lights did not respond please use the shutter and beam presets or "
            "Faders to turn on the fixtures then press next.");
    case kColour:
        return QStringLiteral("From the Palette select the COLOR you would like the beam to be for the new "
                              "sequence then press Next. If you do not want to select a color Press Next");
    case kGobo:
        return QStringLiteral(
            "From the Palette select the GOBO you would like the beam to be for the new sequence "
            "then press Next. If you do not want to select a gobo Press Next");
    case kFadeTime:
        return QStringLiteral(
            "Please Set Fadetime for the sequence you would like to create using the fader "
            "below. Keep in mind this fadetime can be over-riden at anytime during playback. "
            "Advanced users may also set gobo rotation, Prism settings and any other settings "
            "desired from the faders on the Pallete above.");
    case kShapeOrRgb:
        if (rgb)
            return QStringLiteral(
                "From the Palette Select the RGB Macro of the new Sequence. If your fixture does "
                "not have RGB channels just press any RGB Macro.");
        return QStringLiteral(
            "From the Shape Palette select the Shape for the movement of the new Sequence. You "
            "can also change the offset per fixture for that shape with the up and down buttons "
            "below each Shape Preset. If your fixture does not have pan and tilt just press any "
            "shape to continue.");
    case kPlaying:
        return QStringLiteral(
            "The sequence is now playing back. You can preview the sequence if fixtures are "
            "connected with the USB to DMX hardware or in the 3d Visualizer window. Would you "
            "like to save the Sequence as a Button for recall later.");
    default:
        return QString();
    }
}

QString mediaCommand(const QString &path)
{
    // The path goes in as it is: "a.mp3" becomes "8,a.mp3,100,Auto Insert From Wizard", four
    // fields as long as the path has no comma.
    return QStringLiteral("8,") + path + QStringLiteral(",100,Auto Insert From Wizard");
}

QString mediaFileRefusal(const QString &path, const QString &programFolder)
{
    if (path.contains(QLatin1Char(',')))
        return QStringLiteral(
            "The media file \"%1\" has a comma in its name, which a step command cannot carry. "
            "Rename the file and add it again.")
            .arg(path);
    // Both paths are made absolute and cleaned, so a ".." cannot make an outside file look like an
    // inside one.
    const QString root = QDir::cleanPath(QDir(programFolder).absolutePath());
    const QString file = QDir::cleanPath(QFileInfo(paths::toNative(path)).absoluteFilePath());
    // The added slash keeps a sibling folder out: with the root "/desk", "/desk2/a.mp3" does not
    // match.
    if (!file.startsWith(root + QLatin1Char('/')))
        return QStringLiteral(
            "The media file \"%1\" lies outside the program folder, where a step command does not "
            "play files. Copy it into the program folder and add it again.")
            .arg(path);
    return QString();
}

QString fadeSecondsText(int32_t value)
{
    return faderscale::secondsLabel(value);
}

QString fadeBpmText(int32_t value)
{
    return faderscale::bpmLabel(value);
}

int32_t shapeSpeedFor(int32_t value)
{
    // The division is done in double, as an integer one would give 0 for every value from 0 up to
    // 4999. Between 1 and 5000 the difference is never positive, and abs turns it round: 5000
    // gives 0, 1000 gives 80, and 1 gives 99.98, rounded to 100.
    const double speed = std::abs(static_cast<double>(value) / kFaderSlowEnd * 100.0 - 100.0);
    return static_cast<int32_t>(basic::roundHalfEven(speed));
}

} // namespace quill::seqwizard
