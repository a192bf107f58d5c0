/*
 * Checks Process_Resample from two sides: short waves whose results were worked out by hand, and
 * long pseudo-random waves compared with plain reference versions of the two algorithms. The cycle
 * sizes choose the path: an output size above the input size interpolates between neighbouring
 * samples, a smaller one averages the samples that an output covers. Positions and weights are
 * 16.16 fixed point, so 65536 stands for one input sample. Where messages are compared, the
 * MessageCapture is created before the resampling call, and the entries must match in order as
 * well as in text.
 */
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdlib>
#include <random>
#include <vector>

#include "base/string_format.h"
#include "data/wave.h"
#include "test_support.h"

namespace {

using Samples = std::vector<int32_t>;
using Entries = std::vector<MessageCapture::Entry>;

// The 7 handed to the base is the number that opens the expected "7 samplerate ..." messages, so
// the two must change together.
struct TestWave : SampleWave
{
    explicit TestWave(const Samples &samples, uint32_t rate = 48000) : SampleWave(samples, rate, 7) {}
};

MessageCapture::Entry Notify(const std::string &text)
{
    return {MessageLevel::Notify, text};
}
MessageCapture::Entry Warning(const std::string &text)
{
    return {MessageLevel::Warning, text};
}
MessageCapture::Entry Error(const std::string &text)
{
    return {MessageLevel::Error, text};
}

// The hand-written message cases and the comparison with the reference share this text, so the
// wording has to match the resampler's in this one place.
std::string Skipped(uint64_t count)
{
    return String_Format("%" PRIu64 " input samples have been completely skipped at the end of the input wave", count);
}

// Runs with the rate change off, so the result depends on the samples and the two cycle sizes
// alone. Note the order of the sizes: output first, input second.
Samples Resampled(const Samples &in, uint32_t out_size, uint32_t in_size)
{
    TestWave t(in);
    t.wave.Process_Resample(out_size, in_size, false);
    return t.Get();
}

TEST(ProcessResample, WorkedValues)
{
    // For 3 out of 2 the step is 2 * 65536 / 3 = 43690, so the second output is 1000 * 43690 >> 16
    // = 666. For 2 out of 3 an output covers 1.5 samples: (0 + 1000 / 2) / 1.5 = 333, then (1000 /
    // 2 + 2000) / 1.5 = 1666.
    const struct
    {
        Samples in;
        uint32_t out_size, in_size;
        Samples out;
    } cases[] = {
        // Up: each weighted product rounds down on its own.
        {{0, 1000, 2000, 3000}, 3, 2, {0, 666, 1332, 2000, 2665, 2000}},
        {{1000, -1000}, 2, 1, {1000, 0, -1000, -500}},
        {Samples(7, 100), 5, 3, {100, 99, 99, 99, 99, 100, 99, 99, 99, 99, 100}},
        // Down: each output averages what it covers, partial samples by their fraction.
        {{0, 1000, 2000, 3000, 4000, 5000}, 2, 3, {333, 1666, 3333, 4666}},
        {{300, 600, 900, 1200, 1500}, 2, 5, {540, 1260}},
        {{-1, -1, -1}, 2, 3, {-1, -1}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.in_size << " in, " << c.out_size << " out");
        EXPECT_EQ(Resampled(c.in, c.out_size, c.in_size), c.out);
    }
}

TEST(ProcessResample, UpCyclesFallShortOfTheExactRatio)
{
    // 441 in / 442 out: the rounded-down step reads 440 pairs a cycle, so each
    // cycle starts one sample earlier than the exact ratio would place it.
    Samples ramp(1400);
    // With a slope of 65536 per sample an output divided by 65536 tells which input position it
    // was taken from. The last value, 1399 * 65536, still fits in 32 bits.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int32_t>(i * 65536);
    const Samples out = Resampled(ramp, 442, 441);
    // 1400 * 442 / 441 is 1403.17, rounded down. The assertion stops the test before out[884]
    // could be read from a shorter result.
    ASSERT_EQ(out.size(), 1403u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[442], 440 * 65536);
    EXPECT_EQ(out[884], 880 * 65536);
}

TEST(ProcessResample, MessagesAndRate)
{
    const struct
    {
        const char *name;
        Samples in;
        // Equality is tested ahead of the zero checks, which is why two zero sizes report equal
        // samplerates and not a zero cycle.
        uint32_t out_size, in_size;
        bool change_samplerate;
        // The new rate is rate * out_size / in_size, held between 1 and UINT32_MAX: 44100 * 160 /
        // 147 = 48000, and 2863311530 * 3 / 2 lands exactly on 4294967295. Refused sizes leave the
        // rate alone.
        uint32_t rate, rate_after;
        // The input count times out_size / in_size, rounded down: 4 samples at 147 out of 160 give
        // 3.67, so 3. A refused call keeps the old count.
        size_t samples_after;
        // The expected order is warnings about skipped samples or a clamped rate, then "wave
        // resampled", then the samplerate line when the rate change is on.
        Entries messages;
    } cases[] = {
        {"equal sizes", {1, 2}, 3, 3, true, 1000, 1000, 2,
         {Error("Wave::Process_Resample () :  output samplerate is equal to the input one; exiting")}},
        {"two zero sizes", {1, 2}, 0, 0, true, 1000, 1000, 2,
         {Error("Wave::Process_Resample () :  output samplerate is equal to the input one; exiting")}},
        {"zero out", {1, 2}, 0, 5, true, 1000, 1000, 2,
         {Error("Wave::Process_Resample () :  output cycle size is zero; exiting")}},
        {"zero in", {1, 2}, 5, 0, true, 1000, 1000, 2,
         {Error("Wave::Process_Resample () :  input cycle size is zero; exiting")}},
        // An interpolation step that would round to 0 drops half the wave: refused.
        {"step rounding to zero", {1, 2, 3, 4}, 200000, 2, true, 1000, 1000, 4,
         {Warning("Wave::Process_Resample () :  output cycle size is more than 65536 times the input one; exiting")}},
        {"just past the limit", {1, 2}, 65537, 1, true, 1000, 1000, 2,
         {Warning("Wave::Process_Resample () :  output cycle size is more than 65536 times the input one; exiting")}},
        {"at the limit", {1, 2}, 65536, 1, false, 1000, 1000, 131072, {Notify("wave resampled")}},
        {"up", {1, 2}, 160, 147, true, 44100, 48000, 2,
         {Notify("wave resampled"), Notify("7 samplerate 48000")}},
        {"up keeping the rate", {1, 2}, 2, 1, false, 44100, 44100, 4, {Notify("wave resampled")}},
        {"down", {1, 2, 3, 4}, 147, 160, true, 48000, 44100, 3,
         {Notify("wave resampled"), Notify("7 samplerate 44100")}},
        {"rate at the top", {1}, 2, 1, true, UINT32_MAX, UINT32_MAX, 2,
         {Warning("Wave::Process_Resample_Up () :  sample rate is maximal"), Notify("wave resampled"),
          Notify("7 samplerate 4294967295")}},
        {"rate just fits", {1}, 3, 2, true, 2863311530u, 4294967295u, 1,
         {Notify("wave resampled"), Notify("7 samplerate 4294967295")}},
        {"rate at the floor", {1, 2}, 1, 2, true, 1, 1, 1,
         {Warning("Wave::Process_Samples_Double () :  sample rate is minimal"), Notify("wave resampled"),
          Notify("7 samplerate 1")}},
        // Empty waves stay empty and take the new rate like any other.
        {"empty up", {}, 2, 1, true, 22050, 44100, 0, {Notify("wave resampled"), Notify("7 samplerate 44100")}},
        {"empty down", {}, 1, 2, true, 44100, 22050, 0, {Notify("wave resampled"), Notify("7 samplerate 22050")}},
        // No output sample at all: the wave empties and says what it dropped.
        {"no output", {5, 6}, 1, 3, true, 48000, 16000, 0,
         {Warning(Skipped(2)), Notify("wave resampled"), Notify("7 samplerate 16000")}},
        // Every input sample no output reads is counted, the one on a boundary too.
        {"boundary sample skipped", {1, 2, 3, 4, 5, 6, 7}, 2, 3, false, 48000, 48000, 4,
         {Warning(Skipped(1)), Notify("wave resampled")}},
        {"partly read sample not skipped", {1, 2, 3, 4, 5, 6, 7, 8}, 2, 3, false, 48000, 48000, 5,
         {Notify("wave resampled")}},
        {"after a partly read sample", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 2, 5, false, 48000, 48000, 3,
         {Warning(Skipped(1)), Notify("wave resampled")}},
        {"most of a cycle", Samples(19, 1), 1, 10, false, 48000, 48000, 1,
         {Warning(Skipped(9)), Notify("wave resampled")}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        TestWave t(c.in, c.rate);
        MessageCapture capture;
        t.wave.Process_Resample(c.out_size, c.in_size, c.change_samplerate);
        EXPECT_EQ(t.wave.m_sample_rate, c.rate_after);
        EXPECT_EQ(t.wave.m_samples_num, c.samples_after);
        EXPECT_EQ(capture.Entries(), c.messages);
    }
}

TEST(ProcessResample, RefusedOutputChangesNothing)
{
    // Never touched, so its size costs no memory.
    Wave wave;
    // At 4 bytes a sample this takes 1200000000 bytes, within the limit, while doubling it asks
    // for 2400000000 and is refused.
    ASSERT_TRUE(wave.Data_Allocate(300000000));
    wave.m_sample_rate = 1000;
    wave.m_project_ix = 2;
    MessageCapture capture;
    wave.Process_Resample(2, 1, true);
    // "wave resampled" must be absent after the refusal, but the samplerate line still appears and
    // carries the old rate.
    EXPECT_EQ(capture.Entries(),
              (Entries{Error("Wave::SetSize_ForProcessing () :  attempt to allocate 2400000000 bytes of memory has "
                             "been blocked, 2147483648 max allowed"),
                       Notify("2 samplerate 1000")}));
    EXPECT_EQ(wave.m_samples_num, 300000000u);
    EXPECT_EQ(wave.m_sample_rate, 1000u);
    EXPECT_FALSE(wave.m_data_processing);
    wave.Reference_Release();
}

// The two algorithms written out step by step, with positions wide enough for any
// pair of 32-bit cycle sizes and every read checked against the wave.

struct Reference
{
    Samples out;
    // Input samples past the last one read by an output. Up_Reference leaves it at 0, so
    // upsampling is expected to give no skip warning.
    uint64_t skipped = 0;
    // Set when the algorithm itself would step past the wave. The comparison test asserts that it
    // is false before it relies on the output.
    bool read_outside = false;
};

// Needs out_size > in_size. The step is then below 65536, so the whole part of frac grows by at
// most one per output and moving pos_input on by one sample keeps up with it.
Reference Up_Reference(const Samples &s, uint64_t out_size, uint64_t in_size)
{
    Reference r;
    const uint64_t n = s.size();
    const uint64_t samples_num_new = n * out_size / in_size;
    const uint64_t step = (in_size * 65536) / out_size;
    r.out.resize(samples_num_new);
    uint64_t pos_input = 0, pos_output = 0;
    // One pass per cycle. The fraction restarts at 0 but pos_input carries on from where the last
    // cycle stopped, so the loss from the rounded-down step shows up as an earlier start of the
    // next cycle.
    while (pos_output < samples_num_new)
    {
        uint64_t frac = 0, k = 0;
        bool cycle_over = false;
        while (!cycle_over && pos_output < samples_num_new)
        {
            if (pos_input >= n)
            {
                r.read_outside = true;
                return r;
            }
            const int64_t a = s[pos_input];
            ++pos_input;
            // After the last sample the wave is taken as silence. That is why {1000, -1000}
            // doubled ends in -500, halfway from -1000 to 0.
            const int64_t b = pos_input < n ? s[pos_input] : 0;
            const uint64_t ipart = frac >> 16;
            // Stays on the same pair of samples while the whole part of the position is unchanged.
            // Testing at the end makes a pair yield at least one output.
            do
            {
                const int64_t f = static_cast<int64_t>(frac & 0xFFFF);
                // The two products are shifted separately, so both may lose a fraction: for a
                // constant 100 and f = 39321 they give 40 and 59, hence 99. A single shift of the
                // sum would give 100 and no longer match the resampler.
                r.out[pos_output] = static_cast<int32_t>(((a * (65536 - f)) >> 16) + ((b * f) >> 16));
                ++k;
                ++pos_output;
                frac += step;
                if (k >= out_size)
                    cycle_over = true;
            } while (!cycle_over && pos_output < samples_num_new && (frac >> 16) == ipart);
        }
    }
    return r;
}

// Meant for out_size <= in_size. An output then covers at least 65536 units, one whole sample, so
// taking off the partial first sample can't make remaining negative.
Reference Down_Reference(const Samples &s, uint64_t out_size, uint64_t in_size)
{
    __extension__ typedef unsigned __int128 uint128;
    __extension__ typedef __int128 int128;
    Reference r;
    const uint64_t n = s.size();
    const uint64_t samples_num_new = n * out_size / in_size;
    r.out.resize(samples_num_new);
    // A read past the end is recorded and counts as silence, so the reference finishes and the
    // test can report the case.
    auto read = [&](uint64_t p) -> int64_t {
        if (p >= n)
        {
            r.read_outside = true;
            return 0;
        }
        return s[p];
    };
    uint64_t consumed = 0;
    for (uint64_t in_base = 0, out_base = 0; out_base < samples_num_new; in_base += in_size, out_base += out_size)
    {
        uint64_t end = 0;
        for (uint64_t k = 0; k < out_size && out_base + k < samples_num_new; ++k)
        {
            const uint64_t start = end;
            // Computed from the start of the cycle instead of adding up widths, so rounding
            // doesn't build up. The last output of a full cycle ends exactly at in_size * 65536,
            // where the next cycle begins.
            end = static_cast<uint64_t>(uint128(k + 1) * in_size * 65536 / out_size);
            const int64_t width = static_cast<int64_t>(end - start);
            int64_t acc = 0;
            int64_t remaining = width;
            uint64_t p = in_base + (start >> 16);
            const int64_t f0 = static_cast<int64_t>(start & 0xFFFF);
            // The output starts inside a sample whose first part went to the previous output. For
            // 2 out of 3 the second one starts at 98304, half way through sample 1, and takes the
            // other half.
            if (f0)
            {
                const int64_t w = 65536 - f0;
                acc = (read(p) * w) >> 16;
                ++p;
                remaining -= w;
            }
            while (remaining >= 65536)
            {
                acc += read(p);
                ++p;
                remaining -= 65536;
            }
            if (remaining)
                acc += (read(p) * remaining) >> 16;
            // A sum of 999999 full-scale samples is near 2^51, and times 65536 it passes 64 bits,
            // hence the 128-bit product. The division truncates toward zero, unlike the shifts
            // above: -2 * 65536 / 98304 gives -1.
            r.out[out_base + k] = static_cast<int32_t>(int128(acc) * 65536 / width);
            // A partly read last sample counts as consumed. When there are no outputs this stays 0
            // and the whole input is reported as skipped.
            consumed = remaining ? p + 1 : p;
        }
    }
    r.skipped = n - consumed;
    return r;
}

// Three of every 97 samples are full scale, with the sign alternating by index, so neighbours jump
// between the extremes. A fixed seed gives the same wave on each run.
Samples Samples_Random(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    Samples s(count);
    for (size_t i = 0; i < count; ++i)
        s[i] = i % 97 < 3 ? (i % 2 ? INT32_MAX : INT32_MIN) : static_cast<int32_t>(random());
    return s;
}

// Cycles of every size the Resample dialog can give (up to 999999), those past the
// 32768 where 16.16 positions in 32 bits overflowed included, match the step by
// step algorithms and read nothing outside the wave.
TEST(ProcessResample, MatchesTheStepByStepAlgorithms)
{
    const struct
    {
        uint32_t out_size, in_size;
        size_t samples_num;
    } cases[] = {
        {3, 2, 1001},           {5, 3, 1000},          {442, 441, 5000},     {160, 147, 20000},
        {2, 1, 777},            {65536, 1, 3},        {999999, 999998, 3000001}, {40000, 32768, 100000},
        {65537, 65536, 200000}, {999999, 500000, 1000003}, {2, 3, 1001},      {2, 5, 1000},
        {147, 160, 20001},      {1, 2, 777},           {1, 999999, 2500000}, {999998, 999999, 3000001},
        {32767, 32768, 100000}, {32768, 32769, 100001}, {40000, 65537, 200000}, {1, 65536, 200000},
        {500000, 999999, 1000003}, {999, 1000, 2},     {1, 3, 2},            {7, 9, 0},
        {1, 2, 1001},           {65535, 131072, 100000}, {65536, 131071, 100000}, {2, 7, 1000},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.in_size << " in, " << c.out_size << " out, " << c.samples_num
                                        << " samples");
        const Samples in = Samples_Random(c.samples_num, c.in_size ^ c.out_size);
        const Reference expected =
            c.out_size > c.in_size ? Up_Reference(in, c.out_size, c.in_size) : Down_Reference(in, c.out_size, c.in_size);
        ASSERT_FALSE(expected.read_outside);

        TestWave t(in);
        MessageCapture capture;
        t.wave.Process_Resample(c.out_size, c.in_size, false);
        EXPECT_TRUE(t.Get() == expected.out) << "outputs differ";
        Entries messages;
        if (expected.skipped)
            messages.push_back(Warning(Skipped(expected.skipped)));
        // The skip warning, if there is one, comes before this notice, and with the rate change
        // off no samplerate line follows.
        messages.push_back(Notify("wave resampled"));
        EXPECT_EQ(capture.Entries(), messages);
    }
}

// A cycle spanning 2^16 times its output sums more than 2^47 at full scale: the
// average must still come out, not a sum that overflowed.
TEST(ProcessResample, FullScaleSurvivesTheWidestCycles)
{
    const struct
    {
        uint32_t out_size, in_size;
        size_t samples_num;
        int32_t value;
    } cases[] = {
        {1, 999999, 2000000, INT32_MAX}, {1, 999999, 2000000, INT32_MIN}, {3, 999999, 1000000, INT32_MAX},
        {1, 65537, 200000, INT32_MIN},   {7, 131072, 200000, INT32_MAX}, {2, 3, 1000, INT32_MAX},
        {2, 3, 1000, INT32_MIN},         {3, 2, 1000, INT32_MAX},       {999999, 999998, 10, INT32_MIN},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.in_size << " in, " << c.out_size << " out, value " << c.value);
        const Samples in(c.samples_num, c.value);
        const Reference expected =
            c.out_size > c.in_size ? Up_Reference(in, c.out_size, c.in_size) : Down_Reference(in, c.out_size, c.in_size);
        TestWave t(in);
        t.wave.Process_Resample(c.out_size, c.in_size, false);
        const Samples out = t.Get();
        EXPECT_TRUE(out == expected.out) << "outputs differ";
        // Without this an empty result would pass, since the loop below would have nothing to
        // check.
        ASSERT_FALSE(out.empty());
        // The average of a constant is the constant, give or take the rounding down
        // of partly covered samples; upsampling's last outputs lean toward the silence
        // after the wave.
        const size_t leaning = c.out_size > c.in_size ? c.out_size / c.in_size + 1 : 0;
        // The margin is added to i, not taken from size(), because an unsigned subtraction would
        // wrap around for a result shorter than the margin.
        for (size_t i = 0; i + leaning < out.size(); ++i)
            ASSERT_LE(std::abs(int64_t(out[i]) - c.value), 1) << i;
    }
}

} // namespace
