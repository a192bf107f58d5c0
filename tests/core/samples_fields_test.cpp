/*
 * Checks how SamplesFields_Read turns the offset and count texts of the insert and remove dialogs
 * into numbers, and when it lets the dialog be accepted. A table feeds it one pair of texts per
 * row and compares three flags and the two numbers written back through references. A second test
 * calls it repeatedly on the same variables, because a field that fails to read leaves the earlier
 * number standing.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/samples_fields.h"
#include "data/wave.h"

namespace {

// Both outputs start at this value, so a row that expects it shows that the field was not written
// at all. No row may enter 12345 as a text, or a write would look like no write.
constexpr uint64_t UNCHANGED = 12345;
constexpr uint64_t ALL = WAVE_SAMPLES__ALL;

// The flags and the numbers are separate results. An offset of 1001 in 1000 samples is refused but
// still written back, while a count of 0 has count_ok set and still leaves valid false.
struct FieldsCase
{
    const char *what;
    bool is_insert;
    bool known;
    uint64_t total;
    std::string offset_text;
    std::string count_text;
    bool offset_ok;
    bool count_ok;
    bool valid;
    uint64_t offset; // read back
    uint64_t count;
};

TEST(SamplesFields, TheRulesOfBothFields)
{
    const FieldsCase cases[] = {
        // Insertion: the dialog opens with offset -1 and an empty count.
        {"insert opens", true, true, 1000, "-1", "", true, false, false, ALL, UNCHANGED},
        {"insert 10 at the end", true, true, 1000, "-1", "10", true, true, true, ALL, 10},
        {"insert at the end by number", true, true, 1000, "1000", "10", true, true, true, 1000, 10},
        {"insert past the end", true, true, 1000, "1001", "10", false, true, false, 1001, 10},
        {"insert at the start", true, true, 1000, "0", "1", true, true, true, 0, 1},
        {"-1 offset without a common length", true, false, 0, "-1", "10", false, true, false, UNCHANGED, 10},
        {"any offset without a common length", true, false, 0, "5000000", "10", true, true, true, 5000000, 10},
        {"-1 count of an insertion", true, true, 1000, "-1", "-1", true, false, false, ALL, UNCHANGED},
        {"count 0", true, true, 1000, "-1", "0", true, true, false, ALL, 0},
        // Removal: the dialog opens with an empty offset and count -1.
        {"remove opens", false, true, 1000, "", "-1", false, true, false, UNCHANGED, ALL},
        {"remove the rest", false, true, 1000, "10", "-1", true, true, true, 10, ALL},
        {"remove -1 without a common length", false, false, 0, "10", "-1", true, false, false, 10, UNCHANGED},
        {"remove 5 without a common length", false, false, 0, "10", "5", true, true, true, 10, 5},
        {"-1 offset of a removal", false, true, 1000, "-1", "5", false, true, false, UNCHANGED, 5},
        {"remove at the end", false, true, 1000, "1000", "5", true, true, true, 1000, 5},
        {"remove past the end", false, true, 1000, "1001", "5", false, true, false, 1001, 5},
        // Reaching past the end is left to the removal, which takes what remains.
        {"remove beyond the length", false, true, 1000, "990", "50", true, true, true, 990, 50},
        // Digits only.
        {"plus sign", true, true, 1000, "+5", "1", false, true, false, UNCHANGED, 1},
        {"blank before", true, true, 1000, " 5", "1", false, true, false, UNCHANGED, 1},
        {"blank after", true, true, 1000, "5 ", "1", false, true, false, UNCHANGED, 1},
        {"count with a blank", false, true, 1000, "5", "1 ", true, false, false, 5, UNCHANGED},
        {"2^64 - 1 count", true, true, 1000, "0", "18446744073709551615", true, true, true, 0, ALL},
        {"2^64 count", true, true, 1000, "0", "18446744073709551616", true, false, false, 0, UNCHANGED},
    };
    for (const FieldsCase &c : cases)
    {
        // Set again for each row, so a number read in one row can't pass for the result of the
        // next.
        uint64_t offset = UNCHANGED;
        uint64_t count = UNCHANGED;
        const SamplesFields fields =
            SamplesFields_Read(c.is_insert, c.known, c.total, c.offset_text, c.count_text, offset, count);
        EXPECT_EQ(fields.offset_ok, c.offset_ok) << c.what;
        EXPECT_EQ(fields.count_ok, c.count_ok) << c.what;
        EXPECT_EQ(fields.valid, c.valid) << c.what;
        EXPECT_EQ(offset, c.offset) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
    }
}

// A count of 0 read earlier keeps the dialog refused while the count field is
// unusable, and a count that failed to read leaves the last one in place.
TEST(SamplesFields, CountKeepsTheLastValueRead)
{
    // These two live through all three calls below, as the order of the calls is what is tested.
    uint64_t offset = 0;
    uint64_t count = 0;
    EXPECT_FALSE(SamplesFields_Read(true, true, 10, "0", "", offset, count).valid);
    EXPECT_TRUE(SamplesFields_Read(true, true, 10, "0", "3", offset, count).valid);
    // The count still holds 3 from the call before, so the refusal comes from the text "3x" and
    // not from the number.
    EXPECT_FALSE(SamplesFields_Read(true, true, 10, "0", "3x", offset, count).valid);
    EXPECT_EQ(count, 3u);
}

} // namespace
