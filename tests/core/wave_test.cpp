/*
 * Pins down the parts of Wave that other code builds on: the size limit, the step from processing
 * buffer to committed data, reference counting and the conversion between sample indices and
 * moments. It also checks the conversions between stored 8, 16 and 32-bit samples and the internal
 * 32-bit form. Moments count 2^32 to the second, and many expected values sit right at a rounding
 * edge. A wave that allocated data gives it back through Reference_Release.
 */
#include <gtest/gtest.h>

#include "data/sample.h"
#include "data/wave.h"
#include "test_support.h"

TEST(Wave, AllocationLimitIsTwoGibibytesExclusive)
{
    MessageCapture capture;
    Wave allowed;
    // 536870911 samples of 4 bytes are 2147483644 bytes. One sample more makes 2147483648, which
    // is already refused.
    EXPECT_TRUE(allowed.Data_Allocate(536870911));
    EXPECT_EQ(allowed.m_samples_num, 536870911u);
    EXPECT_EQ(allowed.m_references_count, 1);
    EXPECT_TRUE(capture.Entries().empty());
    allowed.Reference_Release();
    EXPECT_FALSE(allowed.m_data);

    Wave refused;
    EXPECT_FALSE(refused.Data_Allocate(536870912));
    EXPECT_FALSE(refused.m_data);
    EXPECT_EQ(refused.m_samples_num, 0u);
    EXPECT_EQ(refused.m_references_count, 0);
    // The same limit holds for the processing buffer, but the message starts with the method's
    // name, so the two texts differ.
    EXPECT_FALSE(refused.SetSize_ForProcessing(536870912));
    const std::vector<MessageCapture::Entry> expected = {
        {MessageLevel::Error,
         "Wave :  attempt to allocate 2147483648 bytes of memory has been blocked, 2147483648 max allowed"},
        {MessageLevel::Error, "Wave::SetSize_ForProcessing () :  attempt to allocate 2147483648 bytes of memory "
                              "has been blocked, 2147483648 max allowed"},
    };
    EXPECT_EQ(capture.Entries(), expected);
}

TEST(Wave, ZeroSamplesAllocateAndCommit)
{
    Wave wave;
    ASSERT_TRUE(wave.Data_Allocate(3));
    ASSERT_TRUE(wave.SetSize_ForProcessing(0));
    wave.Data_CommitProcessing();
    EXPECT_EQ(wave.m_samples_num, 0u);
    // A committed wave of zero samples still has a data pointer. Emptiness must be judged by
    // m_samples_num, not by a null m_data.
    EXPECT_TRUE(wave.m_data);
    EXPECT_FALSE(wave.m_data_processing);
    wave.Reference_Release();
}

TEST(Sample, ConversionsAtTheExtremesOfEachWidth)
{
    struct Case
    {
        int bits;
        int32_t stored;
        int32_t sample;
    };
    // Narrow samples fill the top bits of the 32-bit form. 8-bit ones are unsigned with silence at
    // 128, so 255 becomes 127 * 2^24 = 2130706432 and 127 becomes -2^24.
    const Case cases[] = {
        {8, 0, INT32_MIN},         {8, 128, 0},          {8, 255, 2130706432},      {8, 127, -16777216},
        {16, -32768, INT32_MIN},   {16, 32767, 2147418112}, {16, -1, -65536},       {16, 0, 0},
        {32, INT32_MIN, INT32_MIN}, {32, INT32_MAX, INT32_MAX}, {32, -1, -1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, stored " << c.stored);
        switch (c.bits)
        {
        case 8:
            EXPECT_EQ(Sample_FromU8(static_cast<uint8_t>(c.stored)), c.sample);
            EXPECT_EQ(Sample_ToU8(c.sample), c.stored);
            break;
        case 16:
            EXPECT_EQ(Sample_FromS16(static_cast<int16_t>(c.stored)), c.sample);
            EXPECT_EQ(Sample_ToS16(c.sample), c.stored);
            break;
        default:
            EXPECT_EQ(Sample_FromS32(c.stored), c.sample);
            EXPECT_EQ(Sample_ToS32(c.sample), c.stored);
        }
    }
    // Writing back drops the low bits by an arithmetic shift.
    EXPECT_EQ(Sample_ToS16(-1), -1);
    // -1 shifted down by 24 bits is still -1, and adding the offset of 128 gives 127. Rounding to
    // nearest would give 128.
    EXPECT_EQ(Sample_ToU8(-1), 127);
    EXPECT_EQ(Sample_ToS16(65535), 0);
}

TEST(Wave, TimeHelpers)
{
    Wave wave;
    ASSERT_TRUE(wave.Data_Allocate(44100));
    wave.m_sample_rate = 44100;
    EXPECT_EQ(wave.Duration_Get(), 4294967296);
    // 2^32 / 44100 is 97391.55, and the length is cut to 97391, so 97392 is the first longer
    // segment.
    EXPECT_TRUE(wave.Segment_IsLongerThanSample(97392));
    EXPECT_FALSE(wave.Segment_IsLongerThanSample(97391));
    // The limit is twice the cut length, 194782. Doubling before the cut would give 194783, and
    // this segment would no longer count as longer.
    EXPECT_TRUE(wave.Segment_IsLongerThanTwoSamples(2 * 97391 + 1));
    EXPECT_FALSE(wave.Segment_IsLongerThanTwoSamples(2 * 97391));

    // Sample i starts at the first moment whose sample is i: ceil(i × 2^32 / rate).
    int64_t moment = -1;
    EXPECT_TRUE(wave.SampleIx_ToMoment(1, moment));
    EXPECT_EQ(moment, 97392);
    EXPECT_TRUE(wave.SampleIx_ToMoment(44099, moment));
    // The division leaves a remainder, so the + 1 turns its rounding down into the ceiling.
    EXPECT_EQ(moment, (int64_t(44099) << 32) / 44100 + 1);
    // Index 44100 is one past the last sample: the call returns false but still stores the moment
    // where the wave ends.
    EXPECT_FALSE(wave.SampleIx_ToMoment(44100, moment));
    EXPECT_EQ(moment, int64_t(1) << 32);

    uint64_t sample_ix = 7;
    // The opposite direction accepts the end of the wave and gives the index one past the last
    // sample, so true doesn't mean the index can be read.
    EXPECT_TRUE(wave.Moment_ToSampleIx(sample_ix, int64_t(1) << 32));
    EXPECT_EQ(sample_ix, 44100u);
    EXPECT_TRUE(wave.Moment_ToSampleIx(sample_ix, 2 * 97391 + 1));
    EXPECT_EQ(sample_ix, 1u);
    EXPECT_TRUE(wave.Moment_ToSampleIx(sample_ix, 2 * 97391 + 2));
    EXPECT_EQ(sample_ix, 2u);
    // An hour later, samples still sit where the columns and the status bar find them.
    const uint64_t hour_ix = uint64_t(3600) * 44100 - 1;
    // This index lies far beyond the 44100 allocated samples, so the test looks at the stored
    // moment and not at the return value.
    wave.SampleIx_ToMoment(hour_ix, moment);
    EXPECT_TRUE(wave.Moment_ToSampleIx(sample_ix, moment));
    EXPECT_EQ(sample_ix, hour_ix);
    EXPECT_TRUE(wave.Moment_ToSampleIx(sample_ix, moment - 1));
    EXPECT_EQ(sample_ix, hour_ix - 1);
    wave.m_moment_begin = 10;
    // A moment before m_moment_begin is refused and the index is set to 0, replacing the value
    // from the previous call.
    EXPECT_FALSE(wave.Moment_ToSampleIx(sample_ix, 9));
    EXPECT_EQ(sample_ix, 0u);
    wave.Reference_Release();

    // One sample of 48 kHz lasts 89478 moments, truncated.
    Wave at48k;
    at48k.m_sample_rate = 48000;
    EXPECT_TRUE(at48k.Segment_IsLongerThanSample(89479));
    EXPECT_FALSE(at48k.Segment_IsLongerThanSample(89478));
}

TEST(Wave, RateOfZeroNeverDivides)
{
    MessageCapture capture;
    Wave wave;
    ASSERT_TRUE(wave.Data_Allocate(10));
    EXPECT_EQ(wave.Duration_Get(), 0);
    uint64_t sample_ix = 3;
    // The index starts at 3 to show that a refused call overwrites it with 0 instead of leaving it
    // alone.
    EXPECT_FALSE(wave.Moment_ToSampleIx(sample_ix, 1000));
    EXPECT_EQ(sample_ix, 0u);
    wave.Reference_Release();
}

TEST(Wave, ReferencesFreeTheSamplesAtZero)
{
    Wave wave;
    ASSERT_TRUE(wave.Data_Allocate(4));
    // Data_Allocate already counts as one reference, so the first add gives 2 and two releases are
    // needed before the samples go.
    EXPECT_EQ(wave.Reference_Add(), 2);
    wave.Reference_Release();
    EXPECT_TRUE(wave.m_data);
    wave.Reference_Release();
    EXPECT_FALSE(wave.m_data);
    EXPECT_EQ(wave.m_references_count, 0);
}
