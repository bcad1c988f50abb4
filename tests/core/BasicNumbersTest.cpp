/*
 * Pins down the number rules of the basic namespace by tables of inputs and expected results:
 * rounding with range checks, reading a number from text, whole-number division and writing a
 * float as text. Two parameterised suites run one check per table row, and the plain tests cover
 * errors and single cases.
 */
#include "core/BasicNumbers.h"
#include "core/DeskError.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

using namespace quill;

struct RoundCase {
    double in;
    int expected;
};

// Lets a failing row print its input instead of the raw bytes of the struct.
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

// The range is checked after rounding, so -32768.4 still fits as -32768 while -32768.6 becomes
// -32769 and throws.
TEST(Cint, OverflowIsAnError)
{
    EXPECT_THROW(basic::cint(32767.5), OverflowError); // rounds to 32768
    EXPECT_THROW(basic::cint(-32768.6), OverflowError);
    EXPECT_EQ(basic::cint(-32768.4), -32768);
    EXPECT_THROW(basic::cbyte(255.6), OverflowError);
    EXPECT_THROW(basic::cbyte(-0.6), OverflowError);
    // The half goes to the even neighbour 0, just inside the byte range; -0.6 above goes to -1.
    EXPECT_EQ(basic::cbyte(-0.5), 0);
    EXPECT_EQ(basic::clng(2147483647.4), 2147483647);
}

struct ValCase {
    const char *text;
    double expected;
};

std::ostream &operator<<(std::ostream &os, const ValCase &c)
{
    // The quotes keep leading blanks and the empty text visible in a failure.
    return os << '"' << c.text << '"';
}

class ValParsing : public ::testing::TestWithParam<ValCase> { };

TEST_P(ValParsing, ReadsTheNumberAtTheStart)
{
    EXPECT_DOUBLE_EQ(basic::val(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// Blanks inside a number are skipped ("1 2 3" is 123), D marks an exponent like E, and an exponent
// without digits is ignored. Four hex digits are read as a signed 16-bit value, so &HFFFF is -1.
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
    // The remainder takes the dividend's sign: -7 is -3 times 2, and -1 is left.
    EXPECT_EQ(basic::mod(-7, 2), -1);
    EXPECT_EQ(basic::mod(1023, 512), 511);
    EXPECT_THROW(basic::intDiv(1, 0.4), DeskError); // 0.4 rounds to 0
    // The two differ below zero only: intFloor goes down to -2, fix drops the fraction and gives
    // -1.
    EXPECT_EQ(basic::intFloor(-1.5), -2);
    EXPECT_EQ(basic::fix(-1.5), -1);
}

TEST(SingleText, SevenSignificantDigitsWithoutAnExponent)
{
    struct Case {
        float value;
        const char *text;
    };
    const Case cases[] = {
        {1080.0f, "1080"},
        {0.0f, "0"},
        {-30.0f, "-30"},
        {2.5f, "2.5"},
        {1234567.0f, "1234567"},
        {12345678.0f, "12345680"}, // the eighth digit is past what a single holds
        {9999999.5f, "10000000"}, // rounding carries into another power of ten
        {1.5e9f, "1500000000"},
        {1234.5678f, "1234.568"},
        {0.1f, "0.1"}, // the single's 0.100000001... is seven digits of 0.1
        {0.000125f, "0.000125"},
        {1.0e-7f, "0.0000001"},
        {std::numeric_limits<float>::infinity(), "0"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(basic::singleText(c.value), QLatin1String(c.text)) << c.text;
}
