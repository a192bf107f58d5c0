#include <gtest/gtest.h>

#include <string>

#include "sound/file.h"
#include "sound/file_info_text.h"

namespace {

struct NumberCase
{
    std::string text;
    bool ok;
    uint32_t value; // when ok
};

TEST(FileInfoText, NumberWithAutomaticBaseUsesTheWholeText)
{
    const NumberCase cases[] = {
        {"44100", true, 44100},
        {"  22050", true, 22050},      // leading blanks are skipped
        {"+8000", true, 8000},         // a plus sign is allowed
        {"0x10", true, 16},            // hexadecimal
        {"0X1f", true, 31},
        {"010", true, 10},             // leading zeros are decimal, never octal
        {"044100", true, 44100},
        {"  +00096000", true, 96000},
        {"08", true, 8},
        {"0", true, 0},                // converts; whether 0 is a usable rate is the catalogue's matter
        {"-0", true, 0},
        {"4294967295", true, 4294967295u},
        {"", false, 0},
        {"   ", false, 0},
        {"22050 ", false, 0},          // a trailing blank is not part of the number
        {"22050x", false, 0},
        {"abc", false, 0},
        {"0x", false, 0},
        {"0x1g", false, 0},
        {"00x10", false, 0},           // "0x" only right after the blanks and the sign
        {"4294967296", false, 0},      // past 32 bits: never wrapped into a small rate
        {"5000000000", false, 0},      // would wrap to 705032704
        {"-1", false, 0},
        {"-4294967295", false, 0},     // would wrap to 1
        {"-18446744073709551615", false, 0},  // negated modulo 2^64: would read as 1
        {" -0xffffffffffffffff", false, 0},   // the same in hexadecimal
        {"-18446744069414584321", false, 0},  // would read as 2^32 - 1
        {"99999999999999999999999", false, 0},
        {std::string("48000\0" "1", 7), false, 0},
    };
    for (const NumberCase &c : cases)
    {
        uint32_t value = 777;
        EXPECT_EQ(Text_ToUInt32_AutoBase(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 777u) << '"' << c.text << '"';
    }
}

TEST(FileInfoText, RateFieldIsCheckedOnlyForTypesWithARateList)
{
    struct RateCase
    {
        int32_t format;
        int32_t subformat;
        std::string text;
        bool usable;
    };
    const RateCase cases[] = {
        {FILE_FORMAT__RIFF, 1, "22050", true},
        {FILE_FORMAT__RIFF, 2, "96000", true},
        {FILE_FORMAT__RIFF, 1, "2147483647", true},
        {FILE_FORMAT__RIFF, 1, "2147483648", false}, // above the signed 32-bit range
        {FILE_FORMAT__RIFF, 1, "0", false},
        {FILE_FORMAT__RIFF, 1, "abc", false},
        {FILE_FORMAT__RIFF, 1, "", false},
        {FILE_FORMAT__RAW, 0, "", true}, // no list: the field is disabled and never refused
        {FILE_FORMAT__RAW, 0, "abc", true},
        {FILE_FORMAT__RIFF, 3, "0", false}, // float has the list
        {FILE_FORMAT__RIFF, 4, "abc", true}, // an unknown subformat has no list either
    };
    for (const RateCase &c : cases)
    {
        uint32_t rate = 5;
        EXPECT_EQ(SampleRateText_IsUsable(c.format, c.subformat, c.text, rate), c.usable)
            << c.format << " " << c.subformat << " \"" << c.text << '"';
    }
}

TEST(FileInfoText, RateReadIsHandedBackWhenItConverts)
{
    uint32_t rate = 5;
    EXPECT_FALSE(SampleRateText_IsUsable(FILE_FORMAT__RIFF, 1, "0", rate));
    EXPECT_EQ(rate, 0u);
    rate = 5;
    EXPECT_FALSE(SampleRateText_IsUsable(FILE_FORMAT__RIFF, 1, "x", rate));
    EXPECT_EQ(rate, 5u);
    EXPECT_TRUE(SampleRateText_IsUsable(FILE_FORMAT__RIFF, 1, "11025", rate));
    EXPECT_EQ(rate, 11025u);
}

TEST(FileInfoText, SubformatEntriesShowTheTagInTwoHexDigits)
{
    EXPECT_EQ(SubformatEntry_Format(1, "PCM 1"), "01 - PCM 1");
    EXPECT_EQ(SubformatEntry_Format(2, "PCM 2"), "02 - PCM 2");
    EXPECT_EQ(SubformatEntry_Format(0xfe, "X"), "fe - X");
}

// The bits entries: a number, and " float" after it for float samples.
TEST(FileInfoText, BitsPerSampleEntries)
{
    EXPECT_EQ(BitsPerSampleEntry_Format(24, false), "24");
    EXPECT_EQ(BitsPerSampleEntry_Format(32, true), "32 float");
    struct Case
    {
        const char *text;
        bool reads;
        uint32_t bits;
        bool is_float;
    };
    for (const Case c : {Case{"16", true, 16, false}, Case{"32 float", true, 32, true}, Case{"64 float", true, 64, true},
                         Case{"0x18", true, 24, false}, Case{" float", false, 7, true}, Case{"32float", false, 7, true},
                         Case{"32 Float", false, 7, true}, Case{"32 float ", false, 7, true}, Case{"", false, 7, true}})
    {
        uint32_t bits = 7;
        bool is_float = true;
        EXPECT_EQ(BitsPerSampleEntry_Read(c.text, bits, is_float), c.reads) << c.text;
        EXPECT_EQ(bits, c.bits) << c.text;
        EXPECT_EQ(is_float, c.is_float) << c.text;
    }
}

} // namespace
