#include "core/BasicNumbers.h"

#include "core/DeskError.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace quill::basic {

double roundHalfEven(double x)
{
    if (!std::isfinite(x))
        return x;
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless
    // something changed it; do it by hand so the result never depends on that.
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff < 0.5)
        return f;
    if (diff > 0.5)
        return f + 1.0;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

namespace {

template<class T> T roundInto(double x)
{
    const double r = roundHalfEven(x);
    if (!std::isfinite(r) || r < static_cast<double>(std::numeric_limits<T>::min())
        || r > static_cast<double>(std::numeric_limits<T>::max()))
        throw OverflowError(QStringLiteral("Overflow"));
    return static_cast<T>(r);
}

} // namespace

int16_t cint(double x)
{
    return roundInto<int16_t>(x);
}

int32_t clng(double x)
{
    return roundInto<int32_t>(x);
}

uint8_t cbyte(double x)
{
    return roundInto<uint8_t>(x);
}

double intFloor(double x)
{
    return std::floor(x);
}

double fix(double x)
{
    return std::trunc(x);
}

int32_t intDiv(double a, double b)
{
    const int64_t ia = clng(a);
    const int64_t ib = clng(b);
    if (ib == 0)
        throw DeskError(QStringLiteral("Division by zero"));
    return static_cast<int32_t>(ia / ib);
}

int32_t mod(double a, double b)
{
    const int64_t ia = clng(a);
    const int64_t ib = clng(b);
    if (ib == 0)
        throw DeskError(QStringLiteral("Division by zero"));
    return static_cast<int32_t>(ia % ib);
}

namespace {

bool isSkippable(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

double valRadix(const QString &t, qsizetype i, int radix)
{
    // &H and &O values are 32-bit; wrap the same way so "&HFFFF" is -1 only when it is
    // 16-bit sized, which is what Val does for four hex digits.
    uint64_t v = 0;
    int digits = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (isSkippable(c))
            continue;
        const int d = c.isDigit()                                         ? c.digitValue()
            : (radix == 16 && c.toUpper() >= u'A' && c.toUpper() <= u'F') ? c.toUpper().unicode() - 'A' + 10
                                                                          : -1;
        if (d < 0 || d >= radix)
            break;
        v = v * radix + d;
        ++digits;
        if (v > 0xFFFFFFFFull)
            break;
    }
    if (digits == 0)
        return 0;
    if (v <= 0xFFFF && digits <= (radix == 16 ? 4 : 6))
        return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(v)));
    return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
}

} // namespace

double val(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isSkippable(text.at(i)))
        ++i;
    if (i + 1 < n && text.at(i) == u'&') {
        const QChar p = text.at(i + 1).toUpper();
        if (p == u'H')
            return valRadix(text, i + 2, 16);
        if (p == u'O')
            return valRadix(text, i + 2, 8);
    }
    std::string digits;
    bool seenDigit = false;
    bool seenPoint = false;
    bool seenExp = false;
    bool expDigit = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (isSkippable(c))
            continue;
        if (c.unicode() < 128 && std::isdigit(c.unicode())) {
            digits.push_back(static_cast<char>(c.unicode()));
            (seenExp ? expDigit : seenDigit) = true;
        } else if ((c == u'+' || c == u'-') && (digits.empty() || (seenExp && digits.back() == 'e'))) {
            digits.push_back(static_cast<char>(c.unicode()));
        } else if (c == u'.' && !seenPoint && !seenExp) {
            digits.push_back('.');
            seenPoint = true;
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && seenDigit && !seenExp) {
            digits.push_back('e');
            seenExp = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0;
    // An exponent marker without digits after it counts for nothing.
    while (!digits.empty()
        && (digits.back() == 'e' || ((digits.back() == '+' || digits.back() == '-') && seenExp && !expDigit)))
        digits.pop_back();
    // QByteArray::toDouble ignores the process locale, which QCoreApplication sets from
    // the environment; a German desk must still read "12.5" as twelve and a half.
    bool ok = false;
    const double v = QByteArray(digits.c_str()).toDouble(&ok);
    if (ok || std::isinf(v))
        return v;
    return 0;
}

QString singleText(float v)
{
    if (!std::isfinite(v) || v == 0.0f)
        return QStringLiteral("0");
    // The seven digits first, then the same value spelled out: the shortest 'g' text may
    // carry an exponent, which a reader that takes only digits and a point would misread.
    const double seven = QString::number(double(v), 'g', 7).toDouble();
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(seven))));
    QString text = QString::number(seven, 'f', std::max(0, 6 - exponent));
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

} // namespace quill::basic
