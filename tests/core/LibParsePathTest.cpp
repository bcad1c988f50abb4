/*
 * Checks getPathPart, which cuts one piece out of a path by part number, against tables of path,
 * number and expected text. The negative forms of parts 2, 3 and 5 give the same piece without its
 * separator: the closing backslash of a folder or the dot of an extension. One table takes an
 * ordinary path through the numbers, the other holds paths where the outcome is less obvious.
 */
#include "core/libParsePath.h"

#include <gtest/gtest.h>

using quill::libParsePath::getPathPart;

namespace {

struct PartCase {
    const char *path;
    int32_t part;
    const char *expected;
};

} // namespace

TEST(LibParsePath, EveryPartOfAFullPath)
{
    // Part 3 is parts 1 and 2 joined, 6 is 4 and 5, and 7 is 3 and 4, so a wrong split shows in
    // several rows. Numbers that name no piece, such as 0, 8, -1 and -7, give empty text.
    const std::vector<PartCase> cases = {
        {"C:\\Shows\\Club\\Friday.QCF", 1, "C:"},
        {"C:\\Shows\\Club\\Friday.QCF", 2, "\\Shows\\Club\\"},
        {"C:\\Shows\\Club\\Friday.QCF", -2, "\\Shows\\Club"},
        {"C:\\Shows\\Club\\Friday.QCF", 3, "C:\\Shows\\Club\\"},
        {"C:\\Shows\\Club\\Friday.QCF", -3, "C:\\Shows\\Club"},
        {"C:\\Shows\\Club\\Friday.QCF", 4, "Friday"},
        {"C:\\Shows\\Club\\Friday.QCF", 5, ".QCF"},
        {"C:\\Shows\\Club\\Friday.QCF", -5, "QCF"},
        {"C:\\Shows\\Club\\Friday.QCF", 6, "Friday.QCF"},
        {"C:\\Shows\\Club\\Friday.QCF", 7, "C:\\Shows\\Club\\Friday"},
        {"C:\\Shows\\Club\\Friday.QCF", 0, ""},
        {"C:\\Shows\\Club\\Friday.QCF", -1, ""},
        {"C:\\Shows\\Club\\Friday.QCF", 8, ""},
        {"C:\\Shows\\Club\\Friday.QCF", -7, ""},
    };
    for (const PartCase &c : cases)
        EXPECT_EQ(getPathPart(c.path, c.part), c.expected) << c.path << " part " << c.part;
}

TEST(LibParsePath, UnusualPathsKeepTheirRules)
{
    // -2 and -3 keep the lone backslash of "C:\" because "C:" by itself does not name the root,
    // yet a lone backslash after a relative name is dropped.
    const std::vector<PartCase> cases = {
        // A path that names a folder has no file name.
        {"C:\\", 2, "\\"},
        {"C:\\", -2, "\\"},
        {"C:\\", 3, "C:\\"},
        {"C:\\", -3, "C:\\"},
        {"C:\\", 4, ""},
        {"C:\\", 6, ""},
        {"C:\\Shows\\", 2, "\\Shows\\"},
        {"C:\\Shows\\", -2, "\\Shows"},
        {"C:\\Shows\\", -3, "C:\\Shows"},
        {"C:\\Shows\\", 7, "C:\\Shows\\"},
        // No folder at all.
        {"Friday", 1, ""},
        {"Friday", 2, ""},
        {"Friday", 4, "Friday"},
        {"Friday", 5, ""},
        {"Friday", 6, "Friday"},
        {"C:Friday.QCF", 1, "C:"},
        {"C:Friday.QCF", 6, "Friday.QCF"},
        {"C:Friday.QCF", 7, "C:Friday"},
        // A leading "." begins no extension; the last "." does.
        {".QSQ", 4, ".QSQ"},
        {".QSQ", 5, ""},
        {"Shows\\Week.1.QSQ", 4, "Week.1"},
        {"Shows\\Week.1.QSQ", -5, "QSQ"},
        {"C:\\Sho.ws\\Friday", 5, ""},
        // The folder starts at the first "\": a relative path loses its first name.
        {"Shows\\Friday.QCF", 2, "\\"},
        {"Shows\\Friday.QCF", -2, ""},
        {"Shows\\Friday.QCF", 3, "\\"},
        {"Shows\\Friday.QCF", 7, "\\Friday"},
        {"Shows\\Club\\Friday.QCF", -3, "\\Club"},
        {"\\\\server\\shows\\Friday.QCF", 2, "\\\\server\\shows\\"},
        {"", 2, ""},
        {"", 6, ""},
    };
    for (const PartCase &c : cases)
        EXPECT_EQ(getPathPart(c.path, c.part), c.expected) << c.path << " part " << c.part;
}
