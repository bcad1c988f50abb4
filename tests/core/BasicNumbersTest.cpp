#include "core/BasicNumbers.h"
#include "core/DeskError.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace quill;

struct RoundCase {
    double in;
    int expected;
};

std::ostream &operator<<(std::ostream &os, const RoundCase &c)
{
    return os << c.in;
}

class CintRounding : public ::testing::TestWithParam<RoundCase> { };

TEST_P(CintRounding, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(basic::cint(GetParam().in), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CintRounding,
    ::testing::Values(RoundCase {0.5, 0}, RoundCase {1.5, 2}, RoundCase {2.5, 2}, RoundCase {3.5, 4},
        RoundCase {-0.5, 0}, RoundCase {-1.5, -2}, RoundCase {-2.5, -2}, RoundCase {2.4999, 2},
        RoundCase {2.5001, 3}, RoundCase {12.5, 12}, RoundCase {32767.4, 32767}));

TEST(Cint, OverflowIsAnError)
{
    EXPECT_THROW(basic::cint(32767.5), OverflowError); // rounds to 32768
    EXPECT_THROW(basic::cint(-32768.6), OverflowError);
    EXPECT_EQ(basic::cint(-32768.4), -32768);
    EXPECT_THROW(basic::cbyte(255.6), OverflowError);
    EXPECT_THROW(basic::cbyte(-0.6), OverflowError);
    EXPECT_EQ(basic::cbyte(-0.5), 0);
    EXPECT_EQ(basic::clng(2147483647.4), 2147483647);
}

struct ValCase {
    const char *text;
    double expected;
};

std::ostream &operator<<(std::ostream &os, const ValCase &c)
{
    return os << '"' << c.text << '"';
}

class ValParsing : public ::testing::TestWithParam<ValCase> { };

TEST_P(ValParsing, ReadsTheNumberAtTheStart)
{
    EXPECT_DOUBLE_EQ(basic::val(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ValParsing,
    ::testing::Values(ValCase {"", 0}, ValCase {"abc", 0}, ValCase {"45 abc", 45}, ValCase {"  12.5", 12.5},
        ValCase {"1 2 3", 123}, ValCase {"-7x", -7}, ValCase {"+3", 3}, ValCase {"1e3", 1000},
        ValCase {"2D2", 200}, ValCase {"1e", 1}, ValCase {"3.4.5", 3.4}, ValCase {".5", 0.5},
        ValCase {"&HFF", 255}, ValCase {"&HFFFF", -1}, ValCase {"&O17", 15}, ValCase {"0001", 1},
        ValCase {"12,5", 12}, ValCase {"\t\n9", 9}, ValCase {"- 4", -4}));

TEST(IntegerDivision, RoundsOperandsAndCutsTowardZero)
{
    EXPECT_EQ(basic::intDiv(7, 2), 3);
    EXPECT_EQ(basic::intDiv(-7, 2), -3);
    EXPECT_EQ(basic::intDiv(7.5, 2), 4); // 7.5 rounds to 8
    EXPECT_EQ(basic::mod(-7, 2), -1);
    EXPECT_EQ(basic::mod(1023, 512), 511);
    EXPECT_THROW(basic::intDiv(1, 0.4), DeskError); // 0.4 rounds to 0
    EXPECT_EQ(basic::intFloor(-1.5), -2);
    EXPECT_EQ(basic::fix(-1.5), -1);
}
