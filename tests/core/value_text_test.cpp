/*
 * Table tests for turning text into numbers, each row giving a text, the expected success flag and
 * the expected content of the output variable. The flag and the output are checked separately
 * because a refused text may still have stored a number. Every row starts from a marker value, so
 * an output left alone can be told from one that was written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/value_text.h"

namespace {

// The markers must differ from every number the tables expect to be read, otherwise a row could
// not show that the output was left alone.
constexpr uint32_t UINT_UNTOUCHED = 777;
constexpr double DOUBLE_UNTOUCHED = -7.25;
constexpr uint64_t UINT64_UNTOUCHED = 777;

} // namespace

TEST(ValueText, UIntReadsALeadingNumberAndRefusesZeroAndSigns)
{
    struct Case
    {
        std::string text;
        bool result;
        uint32_t val;
    };
    // Zero is refused after it has been stored, so "0" leaves 0 and not the marker. Text with no
    // number, with a sign or above 4294967295 leaves the output as it was.
    const Case cases[] = {
        {"  42abc", true, 42},
        {"0", false, 0},
        {"", false, UINT_UNTOUCHED},
        {"abc", false, UINT_UNTOUCHED},
        {"   ", false, UINT_UNTOUCHED},
        {"44100", true, 44100},
        {"4294967295", true, 4294967295u},
        {"4294967296", false, UINT_UNTOUCHED},
        // A sign is refused: a minus would negate modulo 2^32, "-1" reading as 4294967295.
        {"-1", false, UINT_UNTOUCHED},
        {"  -5", false, UINT_UNTOUCHED},
        {"-0", false, UINT_UNTOUCHED},
        {"+5", false, UINT_UNTOUCHED},
        {"\t+5", false, UINT_UNTOUCHED},
        {"5-", true, 5},
        {"1.5", true, 1},
        {"7 8", true, 7},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE("text \"" + c.text + "\"");
        uint32_t val = UINT_UNTOUCHED;
        EXPECT_EQ(Text_ToUInt(c.text, val), c.result);
        EXPECT_EQ(val, c.val);
    }
}

TEST(ValueText, DoubleNeedsTheWholeTextButKeepsAReadNumber)
{
    struct Case
    {
        std::string text;
        bool zero_allowed;
        bool result;
        double val;
    };
    // Trailing characters make the result false but the number read so far stays: "1.5x" fails and
    // leaves 1.5. An overflow such as "1e999" stores nothing.
    const Case cases[] = {
        {"1.5", false, true, 1.5},
        {"1.5 ", false, false, 1.5},
        {"1.5x", false, false, 1.5},
        {"  1.5", false, true, 1.5},
        {"0", false, false, 0.0},
        {"0", true, true, 0.0},
        {"0.000000000", true, true, 0.0},
        {"0 ", true, false, 0.0},
        {"", true, false, DOUBLE_UNTOUCHED},
        {"abc", true, false, DOUBLE_UNTOUCHED},
        {"1,5", false, false, 1.0}, // the "C" locale: a comma ends the number
        {"1.088435374", false, true, 1.088435374},
        {"-2.5", false, true, -2.5},
        {"1e3", false, true, 1000.0},
        {"1e999", false, false, DOUBLE_UNTOUCHED},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE("text \"" + c.text + "\", zero " + (c.zero_allowed ? "allowed" : "not allowed"));
        double val = DOUBLE_UNTOUCHED;
        EXPECT_EQ(Text_ToDouble(c.text, val, c.zero_allowed), c.result);
        EXPECT_EQ(val, c.val);
    }
}

TEST(ValueText, UInt64TakesDigitsOnlyUpToTheTopOfTheRange)
{
    struct Case
    {
        std::string text;
        bool result;
        uint64_t val;
    };
    // The limit applies to the value and not to the number of digits, so leading zeros before the
    // largest value are accepted while one more than that value is refused.
    const Case cases[] = {
        {"18446744073709551615", true, UINT64_MAX},
        {"18446744073709551616", false, UINT64_UNTOUCHED},
        {"99999999999999999999", false, UINT64_UNTOUCHED},
        {"000018446744073709551615", true, UINT64_MAX},
        {"", false, UINT64_UNTOUCHED},
        {"+5", false, UINT64_UNTOUCHED},
        {" 5", false, UINT64_UNTOUCHED},
        {"5 ", false, UINT64_UNTOUCHED},
        {"-1", false, UINT64_UNTOUCHED},
        {"0", true, 0},
        {"12x", false, UINT64_UNTOUCHED},
        {"4294967296", true, 4294967296u},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE("text \"" + c.text + "\"");
        uint64_t val = UINT64_UNTOUCHED;
        EXPECT_EQ(Text_ToUInt64(c.text, val), c.result);
        EXPECT_EQ(val, c.val);
    }
}
