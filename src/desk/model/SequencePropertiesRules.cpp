#include "desk/model/SequencePropertiesRules.h"

#include "core/BasicNumbers.h"
#include "core/miscGlobalFunctions.h"

#include <cmath>

namespace quill::seqprops {
namespace {

// Blanks only, as the name box's text has always been trimmed (tabs stay).
QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

bool onlyDots(const QString &name)
{
    for (const QChar c : name)
        if (c != u'.')
            return false;
    return true;
}

} // namespace

QString defaultButtonName(int32_t pageButtonCount)
{
    const int64_t next = int64_t(pageButtonCount) + 1;
    // A non-negative number turned into text carries a blank where a minus sign would be.
    const QString number = next < 0 ? QString::number(next) : QLatin1Char(' ') + QString::number(next);
    return QStringLiteral("Sequence ") + number;
}

ButtonName buttonNameFromBox(const QString &boxText, int32_t pageButtonCount)
{
    QString name = trimBlanks(boxText);
    if (name == kNamePlaceholder)
        return {defaultButtonName(pageButtonCount), {}};
    name.replace(QLatin1Char('/'), QLatin1Char('&'));
    // Every other character a file name cannot hold, the backslash among them, would
    // otherwise make a path out of the name or fail the write.
    name = miscGlobalFunctions::makeSafeFileName(name);
    if (name.isEmpty())
        return {{}, QStringLiteral("Please enter a name for the new button: the name box is empty.")};
    if (onlyDots(name))
        return {{},
            QStringLiteral("\"%1\" cannot be the name of a button: please enter another name.").arg(name)};
    return {name, {}};
}

QString shortestTimeText(float seconds)
{
    // Seven significant digits are what a single-precision value prints as.
    return QString::number(static_cast<double>(seconds), 'g', 7);
}

double boxValue(const QString &text)
{
    return basic::val(text);
}

QString stepText(double seconds)
{
    // Rounded to the hundredth first, so that a value a hair below zero shows "00.00".
    const double hundredths = std::round(seconds * 100.0);
    const bool negative = hundredths < 0;
    const double magnitude = std::fabs(hundredths) / 100.0;
    return (negative ? QStringLiteral("-") : QString()) + QString::asprintf("%05.2f", magnitude);
}

std::optional<QString> stepBox(const QString &boxText, StepControl control)
{
    const double firstTwo = basic::val(boxText.left(2));
    double step = 0;
    bool allowed = false;
    switch (control) {
    case StepControl::SecondUp:
        step = 1;
        allowed = true;
        break;
    case StepControl::SecondDown:
        step = -1;
        allowed = firstTwo >= 1;
        break;
    case StepControl::FineUp:
        step = 0.05;
        allowed = firstTwo < 60;
        break;
    case StepControl::FineDown:
        step = -0.05;
        allowed = firstTwo < 60;
        break;
    }
    if (!allowed)
        return std::nullopt;
    return stepText(basic::val(boxText) + step);
}

bool isApplicableTime(double seconds)
{
    return seconds >= 0 && seconds < 300;
}

} // namespace quill::seqprops
