#pragma once

#include <QString>
#include <cstdint>

// The number semantics the desk's files and computations were defined with: conversions
// round halves to the even neighbour, Int floors, "\" divides whole numbers, Val reads the
// number at the start of a text. One module, so no window grows its own copy.
namespace quill::basic {

// Round half to even (CInt, CLng and Round all do this).
double roundHalfEven(double x);

// CInt: rounds half to even into a 16-bit integer; OverflowError outside -32768..32767.
int16_t cint(double x);
// CLng: the same into a 32-bit integer.
int32_t clng(double x);
// CByte: the same into 0..255.
uint8_t cbyte(double x);

// Int: the greatest whole number not above x. Fix: x with its fraction cut off.
double intFloor(double x);
double fix(double x);

// Integer division "\" and Mod of whole numbers: both operands are rounded first (half to
// even), the quotient is cut toward zero and Mod takes the sign of the dividend.
// Division by zero throws DeskError ("Division by zero").
int32_t intDiv(double a, double b);
int32_t mod(double a, double b);

// Val: the number at the start of the text. Blanks, tabs and line feeds are skipped
// anywhere before and inside the number; a sign, digits, one decimal point and an exponent
// (E or D) are read; &H and &O prefixes read hexadecimal and octal. Anything else ends the
// number; a text without one gives 0.
double val(const QString &text);

// Str-like text of a whole number without leading blank (the desk writes numbers to INI
// files and boxes this way).
inline QString numText(int64_t v)
{
    return QString::number(v);
}

// A single-precision number as the desk writes one into a text file: at most seven
// significant digits, as a single prints, always in plain decimals, never with an
// exponent (1080 is "1080", 1.25e7 is "12500000", 0.000125 is "0.000125"); "0" for
// anything that is no finite number.
QString singleText(float v);

} // namespace quill::basic
