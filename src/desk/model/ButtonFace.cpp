#include "desk/model/ButtonFace.h"

#include "core/BasicNumbers.h"
#include "core/libParsePath.h"
#include "desk/model/ShortcutBindings.h"

namespace quill::buttonFace {

namespace {

// A line of text centred by the width the face reckons per character, not by its
// measured width: the faces of the desk line up the same way whatever the font.
double centredLeft(double scaleWidth, double perCharacter, qsizetype characters)
{
    return scaleWidth / 2 - perCharacter * double(characters);
}

bool isOnState(const QString &state)
{
    return state == QStringLiteral("on") || state == QStringLiteral("multi on")
        || state == QStringLiteral("auto on") || state == QStringLiteral("timeline on");
}

} // namespace

QString basePart(const QString &name)
{
    return libParsePath::getPathPart(name, 4);
}

int32_t firstLineLength(int32_t length)
{
    return int32_t(basic::roundHalfEven(double(length) / 2));
}

Layout layOut(const Inputs &in)
{
    Layout out;
    const QString name = in.name.trimmed();
    const double top = in.height / 2.7;
    if (in.nameWidth >= in.width && name.size() > 1) {
        // Too wide for one line: the whole name (extension and all) in two halves.
        const int32_t n = firstLineLength(int32_t(name.size()));
        const QString first = name.left(n);
        const QString second = name.mid(n);
        out.name.push_back({first, kNameColour, 8, centredLeft(in.scaleWidth, 42, first.size()), top});
        out.name.push_back(
            {second, kNameColour, 8, centredLeft(in.scaleWidth, 42, second.size()), top + in.lineHeight});
    } else if (!name.isEmpty()) {
        out.name.push_back(
            {basePart(name), kNameColour, 8, centredLeft(in.scaleWidth, 42, name.size()), top});
    }
    if (in.fading) {
        // Centred as " FADING OUT " with its blanks (12 characters).
        out.fading = Text {kFadingText, kFadingColour, 8, centredLeft(in.scaleWidth, 38, 12), in.height / 11};
    }
    const QString label = in.wingLabel.isEmpty() ? in.assignment : in.wingLabel;
    if (!label.isEmpty()) {
        const bool small = label.size() >= 2;
        out.label = Text {label, kLabelColour, small ? 7.0 : 10.0,
            centredLeft(in.scaleWidth, small ? 30 : 50, label.size()), kLabelTop};
    }
    if (in.timerActive) {
        out.timerMark = true;
        out.timerLeft = in.width - kTimerMarkSide - 20;
        out.timerTop = 20;
    }
    return out;
}

QString wingKeyLabel(const QString &bindingKey)
{
    static const char *const faders[]
        = {"48,33", "53,33", "58,33", "63,33", "68,33", "73,33", "78,33", "83,33"};
    for (int i = 0; i < 8; ++i)
        if (bindingKey == QLatin1String(faders[i]))
            return QStringLiteral("F::%1").arg(i + 1);
    for (int n = 0; n <= 15; ++n) {
        if (bindingKey == QStringLiteral("%1,1").arg(n))
            return QStringLiteral("A::%1").arg(n + 1);
        if (bindingKey == QStringLiteral("%1,2").arg(n))
            return QStringLiteral("A::%1").arg(n + 17);
    }
    return {};
}

std::optional<WingLight> wingLight(const QString &midiAssignment, const QString &state)
{
    // A key binding ("Q", "spaceBar") reads as note 0 and would light the wing's first key
    // for a button that has nothing to do with it.
    if (midiAssignment.size() <= 2 || shortcutBindings::isKeyboardAssignment(midiAssignment))
        return std::nullopt;
    const double number = basic::roundHalfEven(basic::val(midiAssignment.section(QLatin1Char(','), 0, 0)));
    int32_t note = -1;
    if (number >= 0 && number < 16)
        note = int32_t(number);
    else if (number >= 48 && number <= 84)
        note = int32_t(number) + 1;
    if (note < 0)
        return std::nullopt;
    const bool on = isOnState(state);
    return WingLight {note, on, on ? 64 : 0};
}

SceneList sceneList(const QStringList &stepNames, int32_t currentStep)
{
    SceneList list;
    for (qsizetype i = 0; i < stepNames.size(); ++i) {
        const QString name = stepNames[i].trimmed();
        list.captions << (name.isEmpty() ? QStringLiteral("Scene %1").arg(i + 1) : name);
    }
    if (currentStep > 0 && currentStep <= stepNames.size())
        list.checked = currentStep;
    list.captions << kGoPause;
    return list;
}

} // namespace quill::buttonFace
