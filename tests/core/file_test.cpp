/*
 * Checks the in-memory state of a File: the ordered list of waves attached to it, the record
 * updated from them, the answers about formats, and the splitting of its name. The wave tests
 * share a fixture of four waves with distinct numbers, so a result shows which wave it came from,
 * and order is checked by comparing pointers. The catalogue test calls static functions and walks
 * their lists by index until a query answers false. Messages are compared as whole lists, so an
 * unexpected one fails a test just as a missing one does.
 */
#include <gtest/gtest.h>

#include "sound/file.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Entries = std::vector<MessageCapture::Entry>;
constexpr MessageLevel W = MessageLevel::Warning;

// A file holding waves that it only refers to.
class FileWaves : public testing::Test
{
protected:
    // Gives wave i distinct values: wave 3, for example, has project index 13, 103 samples and a
    // rate of 32000. Only these fields are set; no sample array is allocated here.
    FileWaves()
    {
        for (int i = 0; i < 4; ++i)
        {
            m_waves[i].m_project_ix = 10 + i;
            m_waves[i].m_samples_num = 100 + i;
            m_waves[i].m_sample_rate = 8000 * (i + 1);
        }
    }

    DebugCheckFailsTest m_checks;
    // Declared before the file, so the waves are destroyed after it and its pointers to them stay
    // valid throughout its life.
    Wave m_waves[4];
    File m_file;
};

TEST_F(FileWaves, AddAndRemoveKeepCountAndChannels)
{
    // Capturing starts before the first call, so the comparison at the end also proves that the
    // successful calls give no warning.
    MessageCapture capture;
    EXPECT_TRUE(m_file.Wave_Add(0, &m_waves[0]));
    EXPECT_TRUE(m_file.Wave_Add(1, &m_waves[1])); // at the count: appends
    EXPECT_TRUE(m_file.Wave_Add(0, &m_waves[2])); // in front
    // With three waves held, offset 3 would still append; 4 would leave a gap and is refused.
    EXPECT_FALSE(m_file.Wave_Add(4, &m_waves[3]));
    EXPECT_FALSE(m_file.Wave_Add(-1, &m_waves[3]));
    ASSERT_EQ(m_file.m_containing_waves_num, 3);
    EXPECT_EQ(m_file.m_info.channels_num, 3);
    EXPECT_EQ(m_file.m_waves[0], &m_waves[2]);
    EXPECT_EQ(m_file.m_waves[1], &m_waves[0]);
    EXPECT_EQ(m_file.m_waves[2], &m_waves[1]);

    EXPECT_TRUE(m_file.Wave_Remove(0));
    // Two waves are left, at 0 and 1. Unlike for adding, an index equal to the count is out of
    // range here.
    EXPECT_FALSE(m_file.Wave_Remove(2));
    EXPECT_EQ(m_file.m_containing_waves_num, 2);
    EXPECT_EQ(m_file.m_info.channels_num, 2);
    EXPECT_EQ(m_file.m_waves[0], &m_waves[0]);
    const Entries expected = {{W, "File::Wave_Add () :  offset 4 is invalid, 3 is limit"},
                              {W, "File::Wave_Add () :  offset -1 is invalid, 3 is limit"},
                              {W, "File::Wave_Remove () :  index 2 is invalid, 2 is limit"}};
    EXPECT_EQ(capture.Entries(), expected);
    // Waves 0 and 1 are still attached at this point, yet their counts are zero too: being held by
    // a file does not count as a reference.
    for (Wave &wave : m_waves)
        EXPECT_EQ(wave.m_references_count, 0);
}

TEST_F(FileWaves, FullFileRefusesAnotherWave)
{
    // The same wave may be attached repeatedly, so one is enough to fill every place.
    for (int32_t i = 0; i < FILE_WAVES_MAX; ++i)
        ASSERT_TRUE(m_file.Wave_Add(i, &m_waves[0]));
    MessageCapture capture;
    EXPECT_FALSE(m_file.Wave_Add(0, &m_waves[1]));
    // This offset equals the count, so it would be a valid place to append; the refusal comes from
    // the capacity, as the message shows.
    EXPECT_FALSE(m_file.Wave_Add(FILE_WAVES_MAX, &m_waves[1]));
    const Entries expected = {{W, "File::Wave_Add () :  file already holds 1024 waves, 1024 is max"},
                              {W, "File::Wave_Add () :  file already holds 1024 waves, 1024 is max"}};
    EXPECT_EQ(capture.Entries(), expected);
    EXPECT_EQ(m_file.m_containing_waves_num, FILE_WAVES_MAX);
}

TEST_F(FileWaves, SelectedWaves)
{
    for (int i = 0; i < 4; ++i)
        m_file.Wave_Add(i, &m_waves[i]);
    uint64_t samples_num = 7;
    // With nothing selected there is no common length to answer.
    EXPECT_FALSE(m_file.SelectedWaves_GetSamplesNum(samples_num));
    // The selection holds positions in the file's list, not project indices.
    m_file.m_selected_waves = {1, 3};
    EXPECT_FALSE(m_file.SelectedWaves_GetSamplesNum(samples_num)); // 101 and 103
    m_waves[3].m_samples_num = 101;
    EXPECT_TRUE(m_file.SelectedWaves_GetSamplesNum(samples_num));
    EXPECT_EQ(samples_num, 101u);

    // Removing position 1 moves the wave at 3 down to 2, so the removal must allow for that shift
    // to leave exactly waves 0 and 2.
    m_file.SelectedWaves_Remove();
    ASSERT_EQ(m_file.m_containing_waves_num, 2);
    EXPECT_EQ(m_file.m_waves[0], &m_waves[0]);
    EXPECT_EQ(m_file.m_waves[1], &m_waves[2]);
}

TEST_F(FileWaves, InfoFollowsWaves)
{
    // Starting from nonzero values shows that a file without waves has both fields reset.
    m_file.m_info.samples_num = 5;
    m_file.m_info.sample_rate = 5;
    m_file.Info_UpdateFromWaves();
    EXPECT_EQ(m_file.m_info.samples_num, 0u);
    EXPECT_EQ(m_file.m_info.sample_rate, 0u);
    // The longer wave with the higher rate goes first, so "longest" cannot be confused with
    // "last", nor "last" with "highest".
    m_file.Wave_Add(0, &m_waves[3]);
    m_file.Wave_Add(1, &m_waves[1]);
    m_file.Info_UpdateFromWaves();
    EXPECT_EQ(m_file.m_info.samples_num, 103u); // the longest
    EXPECT_EQ(m_file.m_info.sample_rate, 16000u); // the last
    // The question is asked by project index, not by position: 10 belongs to wave 0, which was not
    // attached.
    EXPECT_TRUE(m_file.Wave_IsContained(13));
    EXPECT_TRUE(m_file.Wave_IsContained(11));
    EXPECT_FALSE(m_file.Wave_IsContained(10));
}

TEST(FileCatalogue, Answers)
{
    const char *name = nullptr;
    EXPECT_TRUE(File::Format_GetName(1, &name));
    EXPECT_STREQ(name, "RAW");
    EXPECT_TRUE(File::Format_GetName(2, &name));
    EXPECT_STREQ(name, "RIFF");
    EXPECT_TRUE(File::Format_GetName(3, &name));
    EXPECT_STREQ(name, "AIFF");
    EXPECT_FALSE(File::Format_GetName(4, &name));
    EXPECT_FALSE(File::Format_GetName(0, &name));

    EXPECT_TRUE(File::Format_IsRiff(2));
    EXPECT_FALSE(File::Format_IsRiff(1));
    EXPECT_TRUE(File::Subformat_IsValid(1));
    EXPECT_TRUE(File::Subformat_IsValid(2));
    EXPECT_TRUE(File::Subformat_IsValid(FILE_SUBFORMAT__FLOAT));
    EXPECT_FALSE(File::Subformat_IsValid(0));
    EXPECT_FALSE(File::Subformat_IsValid(4));

    int32_t tag = 0;
    EXPECT_TRUE(File::Subformat_Get(2, 1, &tag, &name));
    EXPECT_EQ(tag, 1);
    EXPECT_STREQ(name, "PCM 1");
    EXPECT_TRUE(File::Subformat_Get(2, 2, &tag, &name));
    EXPECT_EQ(tag, 2);
    EXPECT_STREQ(name, "PCM 2");
    // The list index of the float entry is its tag, as for the others.
    EXPECT_TRUE(File::Subformat_Get(2, 3, &tag, &name));
    EXPECT_EQ(tag, FILE_SUBFORMAT__FLOAT);
    EXPECT_STREQ(name, "IEEE float");
    EXPECT_FALSE(File::Subformat_Get(2, 4, &tag, &name));
    EXPECT_FALSE(File::Subformat_Get(1, 1, &tag, &name));
    // AIFF's kinds, float at the float tag; sowt last.
    std::vector<std::string> aiff;
    // Subformat indices start at 1, and the loop ends at the first one refused, so the comparison
    // below checks the number of entries as well as their order.
    for (int32_t i = 1; File::Subformat_Get(3, i, &tag, &name); ++i)
    {
        EXPECT_EQ(tag, i);
        aiff.push_back(name);
    }
    EXPECT_EQ(aiff, (std::vector<std::string>{"AIFF", "AIFF-C NONE", "AIFF-C float", "AIFF-C sowt"}));
    EXPECT_EQ(FILE_SUBFORMAT__AIFC_NONE, 2);
    EXPECT_EQ(FILE_SUBFORMAT__AIFC_SOWT, 4);

    int32_t subformat_ix = 0;
    EXPECT_TRUE(File::Subformat_GetDefault(2, &subformat_ix));
    EXPECT_EQ(subformat_ix, 1);
    subformat_ix = 0;
    EXPECT_TRUE(File::Subformat_GetDefault(3, &subformat_ix));
    EXPECT_EQ(subformat_ix, 1);
    // The 9 shows that a refused query leaves the output variable untouched.
    subformat_ix = 9;
    EXPECT_FALSE(File::Subformat_GetDefault(1, &subformat_ix));
    EXPECT_EQ(subformat_ix, 9);

    EXPECT_TRUE(File::SampleRates_HaveList(2, 1));
    EXPECT_TRUE(File::SampleRates_HaveList(2, 3));
    EXPECT_FALSE(File::SampleRates_HaveList(2, 4));
    EXPECT_FALSE(File::SampleRates_HaveList(1, 0));
    EXPECT_TRUE(File::SampleRates_HaveList(3, 1));
    EXPECT_TRUE(File::SampleRates_HaveList(3, 4));
    EXPECT_FALSE(File::SampleRates_HaveList(3, 5));
    EXPECT_TRUE(File::SampleRate_IsValid(2, 1, 1));
    // The highest rate accepted is the largest signed 32-bit value, one below the first refused.
    EXPECT_TRUE(File::SampleRate_IsValid(2, 1, 2147483647u));
    EXPECT_FALSE(File::SampleRate_IsValid(2, 1, 0));
    EXPECT_FALSE(File::SampleRate_IsValid(2, 1, 2147483648u));
    EXPECT_EQ(File::SampleRate_GetDefault(1, 0), 48000u);

    // Raw files hold integers only; RIFF and AIFF also offer floats, after the integers.
    for (int32_t format : {1, 2, 3})
    {
        uint16_t bps = 0;
        bool is_float = false;
        std::vector<std::pair<uint16_t, bool>> all;
        // Widths are indexed from 0, unlike subformats. 32 bits can appear twice in a list, so the
        // float flag is needed to tell the entries apart.
        for (int32_t i = 0; File::BitsPerSample_Get(format, 1, i, &bps, &is_float); ++i)
            all.emplace_back(bps, is_float);
        std::vector<std::pair<uint16_t, bool>> expected = {{8, false}, {16, false}, {24, false}, {32, false}};
        if (format != 1)
            expected.insert(expected.end(), {{32, true}, {64, true}});
        EXPECT_EQ(all, expected) << format;
    }
    uint16_t bps = 0;
    EXPECT_FALSE(File::BitsPerSample_Get(4, 1, 0, &bps));
}

TEST(FileName, Parts)
{
    File file;
    file.m_file_name = "/home/me/sound.take2.RAW16";
    EXPECT_EQ(file.FileName_GetFullName(), "sound.take2.RAW16");
    EXPECT_EQ(file.FileName_GetName(), "sound.take2");
    EXPECT_EQ(file.FileName_GetExt(), "RAW16");
    EXPECT_EQ(file.FileName_GetDir(), "/home/me");
    // A dot that begins the name does not start an extension, and the root directory keeps its
    // slash.
    file.m_file_name = "/.hidden";
    EXPECT_EQ(file.FileName_GetName(), ".hidden");
    EXPECT_EQ(file.FileName_GetExt(), "");
    EXPECT_EQ(file.FileName_GetDir(), "/");
    file.m_file_name = "plain";
    EXPECT_EQ(file.FileName_GetExt(), "");
    EXPECT_EQ(file.FileName_GetDir(), "");
}

TEST(FileFormat, SettersAndNewFile)
{
    File file;
    EXPECT_EQ(file.m_info.format, FILE_FORMAT__NONE);
    EXPECT_EQ(file.m_riff_chunk_fmt, -1);
    EXPECT_EQ(file.m_riff_chunk_data, -1);
    EXPECT_FALSE(file.m_save_name_chosen);
    EXPECT_EQ(file.m_containing_waves_num, 0);
    // The setter also derives the bytes per sample, here 32 / 8 = 4, keeping the two fields in
    // step.
    file.BitsPerSample_Set(32);
    EXPECT_EQ(file.m_info.bits_per_sample, 32);
    EXPECT_EQ(file.m_bytes_per_sample, 4);
    file.SampleRate_Set(22050);
    EXPECT_EQ(file.m_info.sample_rate, 22050u);
}

} // namespace
