#include "core/miscGlobalFunctions.h"

#include <limits>

namespace quill::miscGlobalFunctions {
namespace {

struct TokenScan {
    int position = 0; // 1-based; 0 = no scan under way
    int delimiterLength = 0;
};

TokenScan scanA;
TokenScan scanB;

QString nextToken(TokenScan &scan, const QString &text, int16_t n, const QString &delimiter)
{
    const int length = text.size() > std::numeric_limits<int16_t>::max() ? 0 : static_cast<int>(text.size());
    if (length == 0 || (n == 0 && scan.position > length)) {
        scan.position = 0;
        return {};
    }
    if (n > 0 || scan.position == 0) {
        scan.position = 1;
        scan.delimiterLength = static_cast<int>(delimiter.size());
    }
    const int d = scan.delimiterLength;
    QString field;
    int count = 0;
    for (;;) {
        // An empty delimiter never matches: the field runs to the end of the text.
        const qsizetype found = d > 0 ? text.indexOf(delimiter, scan.position - 1, Qt::CaseSensitive) : -1;
        const int end
            = found < 0 ? length + d + 1 : static_cast<int>(found) + 1; // 1-based position of the delimiter
        if (n > 0) ++count;
        field = scan.position <= length ? text.mid(scan.position - 1, std::max(0, end - scan.position))
                                        : QString();
        scan.position = end + d;
        if (n == 0 || count >= n) break;
        if (scan.position > length + d) {
            // Past the last field: the number asked for does not exist.
            field.clear();
            break;
        }
    }
    return field;
}

} // namespace

QString getToken(const QString &text, int16_t n, const QString &delimiter)
{
    return nextToken(scanA, text, n, delimiter);
}

QString getTokenB(const QString &text, int16_t n, const QString &delimiter)
{
    return nextToken(scanB, text, n, delimiter);
}

void resetTokenScans()
{
    scanA = {};
    scanB = {};
}

QString trimControlChars(const QString &text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

} // namespace quill::miscGlobalFunctions
