#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The rules of the "Sequence Properties" dialog that need no window: the name a playback
// is saved under as a desk button, the fade-time texts of its two boxes and what its
// up-down steps do to them. The dialog (desk/sequenceProperties) shows and calls them.
namespace quill::seqprops {

// What the name box shows while no name was typed.
inline const QString kNamePlaceholder = QStringLiteral("Enter Sequence Button Name Here");

// "Sequence " followed by buttonCount + 1 with the leading blank numbers always had in
// text: two blanks stand before the digits ("Sequence  5" on a page of four buttons).
QString defaultButtonName(int32_t pageButtonCount);

// The name a save uses, or why it refuses. The box's text with blanks trimmed; the
// placeholder gives the default name; every "/" becomes "&" (as "Act 1/Red" has always
// become "Act 1&Red") and the other characters a file name cannot hold become the desk's
// safe ones. A name of blanks only, or one made of dots only ("." and ".." name folders,
// not a file in the page folder), is refused with the text for the operator.
struct ButtonName {
    QString name; // empty when refused
    QString refusal; // empty when accepted
};
ButtonName buttonNameFromBox(const QString &boxText, int32_t pageButtonCount);

// The text the boxes show for a playback's fade time in seconds: the shortest decimal text
// of the single-precision value ("1", "2.5", "0").
QString shortestTimeText(float seconds);

// A box's value: the number its text starts with; a text that is no number reads 0.
double boxValue(const QString &text);

// "00.00": at least two integer digits, exactly two decimals, a minus sign in front of a
// negative value ("01.05", "-00.05", "120.00").
QString stepText(double seconds);

// One click of an up-down control on a box: the whole-second controls step by 1, the
// fine ones by 0.05. The step is taken only when the number formed by the first two
// characters of the box passes the control's test (whole seconds down: 1 or more; fine
// steps either way: below 60; whole seconds up: always). nullopt: the click does nothing.
enum class StepControl { SecondUp, SecondDown, FineUp, FineDown };
std::optional<QString> stepBox(const QString &boxText, StepControl control);

// A box's time reaches the playback only when it lies from 0 up to (not including) 300
// seconds; a negative time (a fine step below zero) is shown but not applied.
bool isApplicableTime(double seconds);

} // namespace quill::seqprops
