/*
 * Checks the operations that rewrite a wave's samples: halving and doubling the rate, amplifying,
 * inserting and removing. Each test builds a wave, usually fills its mipmap levels or sets its cut
 * flag first, runs one operation, and compares samples, rate, flag and captured messages.
 * Successful operations must drop the levels, since those describe the old samples, while refused
 * ones must leave the wave as it was. Doubling and amplifying are also compared with plain
 * reference calculations written here, over reproducible pseudo-random sound.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "data/wave.h"
#include "test_support.h"

namespace {

using Samples = std::vector<int32_t>;
using Entries = std::vector<MessageCapture::Entry>;

struct TestWave : SampleWave
{
    // The project index 3 is the number the expected "samplerate" messages begin with.
    explicit TestWave(const Samples &samples, uint32_t rate = 48000) : SampleWave(samples, rate, 3) {}
    // Builds the whole pyramid, so that a test can see it dropped.
    void Mipmaps_Fill()
    {
        // Filling level 1 fills level 0 as well, so tests may check either. An empty wave gets no
        // levels, which the insertion test allows for in its expectation.
        if (wave.m_samples_num)
            wave.Mipmap_LevelFill(1);
    }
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

TEST(SampleClip, LimitsToThe32BitRangeAndFlagsOnlyWhenLimiting)
{
    const struct
    {
        int64_t value;
        int32_t clipped;
        bool cut;
    } cases[] = {
        {0, 0, false},
        {INT32_MAX, INT32_MAX, false},
        {INT32_MIN, INT32_MIN, false},
        {int64_t(INT32_MAX) + 1, INT32_MAX, true},
        {int64_t(INT32_MIN) - 1, INT32_MIN, true},
        {INT64_MAX, INT32_MAX, true},
        {INT64_MIN, INT32_MIN, true},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.value);
        // Each row needs a new wave because the cut flag, once set, would carry over into the rows
        // that expect it clear.
        Wave wave;
        EXPECT_EQ(wave.Sample_Clip(c.value), c.clipped);
        EXPECT_EQ(wave.m_is_level_cut, c.cut);
    }
    // The flag is only ever set, never cleared, by clipping.
    Wave wave;
    wave.Sample_Clip(INT64_MAX);
    wave.Sample_Clip(5);
    EXPECT_TRUE(wave.m_is_level_cut);
}

TEST(ProcessSamplesHalf, AveragesPairsByFloor)
{
    // The sum of two samples needs more than 32 bits, as the rows of equal extremes show. Halves
    // round down: -3 and 0 give -1.5 and so -2. An odd last sample is paired with silence, so the
    // 5 gives 2 and a lone -3 gives -2.
    const struct
    {
        Samples in;
        Samples out;
    } cases[] = {
        {{1, 2, 3, 4, 5}, {1, 3, 2}},
        {{-3, 0}, {-2}},
        {{-3}, {-2}},
        {{INT32_MAX, INT32_MAX}, {INT32_MAX}},
        {{INT32_MIN, INT32_MIN}, {INT32_MIN}},
        {{INT32_MIN, INT32_MAX}, {-1}},
        {{INT32_MIN}, {-1073741824}},
        {{}, {}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.in));
        TestWave t(c.in);
        t.wave.Process_Samples_Half();
        EXPECT_EQ(t.Get(), c.out);
        EXPECT_EQ(t.wave.m_sample_rate, 24000u);
    }
}

TEST(ProcessSamplesHalf, RateHalvesDownToOne)
{
    // The rate is halved by integer division, so 3 becomes 1. A rate of 1 would become 0, so it is
    // kept with a warning, and the samplerate message still follows.
    const struct
    {
        uint32_t rate;
        uint32_t halved;
        Entries messages;
    } cases[] = {
        {48000, 24000, {Notify("3 samplerate 24000")}},
        {3, 1, {Notify("3 samplerate 1")}},
        {UINT32_MAX, 2147483647, {Notify("3 samplerate 2147483647")}},
        {1, 1, {Warning("Wave::Process_Samples_Half () :  sample rate is minimal"), Notify("3 samplerate 1")}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.rate);
        TestWave t({1, 2}, c.rate);
        // Started after the wave is built, so the list holds only what the processing sends.
        MessageCapture capture;
        t.wave.Process_Samples_Half();
        EXPECT_EQ(t.wave.m_sample_rate, c.halved);
        EXPECT_EQ(capture.Entries(), c.messages);
    }
}

TEST(ProcessSamplesHalf, DropsTheMipmaps)
{
    TestWave t({1, 2, 3, 4});
    t.Mipmaps_Fill();
    t.wave.Process_Samples_Half();
    // Both levels must go: the wave now has two samples, and the old levels still describe four.
    EXPECT_FALSE(t.wave.m_is_mipmap_level_filled[0]);
    EXPECT_FALSE(t.wave.m_is_mipmap_level_filled[1]);
}

// Doubling ----------------------------------------------------------------------

Samples Doubled(const Samples &in, uint32_t rate = 1)
{
    TestWave t(in, rate);
    t.wave.Process_Samples_Double();
    return t.Get();
}

TEST(ProcessSamplesDouble, WorkedValues)
{
    // The lone sample has bends of -1000, 2000 and -1000 at positions -1, 0 and 1. The part behind
    // is -1000 × -0.4 + 2000 = 2400 and the part ahead is -1000. Half way to silence is 500, and
    // 500 + 1400 × 0.0875 = 622.5 truncates to 622.
    EXPECT_EQ(Doubled({1000}), (Samples{1000, 622}));

    // A constant run ripples near both ends; the last new sample lies half way to silence.
    const Samples run = Doubled(Samples(30, 1000));
    ASSERT_EQ(run.size(), 60u);
    // Original samples land unchanged on the even positions; only the odd ones are interpolated.
    for (size_t i = 0; i < run.size(); i += 2)
        EXPECT_EQ(run[i], 1000) << i;
    EXPECT_EQ((Samples{run[1], run[3], run[5], run[7]}), (Samples{1122, 951, 1019, 992}));
    // The end is not an exact mirror of the start. The part behind keeps a tiny remainder from the
    // first samples, which puts the exact 951 and 500 just below those integers, and truncation
    // turns them into 950 and 499.
    EXPECT_EQ((Samples{run[53], run[55], run[57], run[59]}), (Samples{1019, 950, 1122, 499}));

    // An impulse gives a symmetric response around it.
    Samples impulse(41, 0);
    // The first neighbour is 0.6225 of the impulse: half from the midpoint and 1.4 × 0.0875 from
    // the bends. The next is -1.96 × 0.0875 = -0.1715 of it, and each one further out is -0.4
    // times the one before.
    impulse[20] = 1048576;
    const Samples response = Doubled(impulse);
    const int32_t expected[] = {652738, -179830, 71932, -28772, 11509};
    // Sample 20 moves to position 40, so its interpolated neighbours start at 41 and 39 and
    // continue in steps of 2.
    EXPECT_EQ(response[40], 1048576);
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ(response[41 + 2 * k], expected[k]) << k;
        EXPECT_EQ(response[39 - 2 * k], expected[k]) << k;
    }
}

TEST(ProcessSamplesDouble, MessagesAndRate)
{
    // Twice 2147483648 no longer fits in 32 bits, so that rate stays, yet the samples are still
    // doubled and both notices still sent. 2147483647 is the largest rate that doubles. In the
    // clipped row the warning comes before the notices.
    const struct
    {
        const char *name;
        Samples in;
        uint32_t rate;
        uint32_t doubled;
        bool cut;
        Entries messages;
    } cases[] = {
        {"plain", {1000, 2000}, 24000, 48000, false, {Notify("3 samplerate 48000"), Notify("wave samplerate doubled")}},
        {"clipped",
         {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN},
         1000,
         2000,
         true,
         {Warning("Wave::Process_Samples_Double () :  the wave had level cuts"), Notify("3 samplerate 2000"),
          Notify("wave samplerate doubled")}},
        {"rate at the limit",
         {1},
         2147483648u,
         2147483648u,
         false,
         {Warning("Wave::Process_Samples_Double () :  the wave samplerate value is 80000000 (2147483648), and is at "
                  "the 32bit value limt, and can not be doubled"),
          Notify("3 samplerate 2147483648"), Notify("wave samplerate doubled")}},
        {"rate just below", {1}, 2147483647u, 4294967294u, false,
         {Notify("3 samplerate 4294967294"), Notify("wave samplerate doubled")}},
        // An empty wave stays empty and is otherwise doubled like any other.
        {"empty", {}, 22050, 44100, false, {Notify("3 samplerate 44100"), Notify("wave samplerate doubled")}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        TestWave t(c.in, c.rate);
        // Set beforehand so that rows expecting false prove that doubling clears an old flag, and
        // does not merely leave it unset.
        t.wave.m_is_level_cut = true;
        t.Mipmaps_Fill();
        MessageCapture capture;
        t.wave.Process_Samples_Double();
        EXPECT_EQ(t.wave.m_samples_num, 2 * c.in.size());
        EXPECT_EQ(t.wave.m_sample_rate, c.doubled);
        EXPECT_EQ(t.wave.m_is_level_cut, c.cut);
        EXPECT_FALSE(t.wave.m_is_mipmap_level_filled[0]);
        EXPECT_EQ(capture.Entries(), c.messages);
    }
}

TEST(ProcessSamplesDouble, RefusedOutputChangesNothing)
{
    // Never touched, so the half-gibibyte costs no memory.
    Wave wave;
    // Doubling needs 2 × 268435456 samples of 4 bytes, which is 2147483648 bytes. A request of
    // exactly the quoted maximum is already refused.
    ASSERT_TRUE(wave.Data_Allocate(268435456));
    wave.m_sample_rate = 1000;
    wave.m_is_level_cut = true;
    MessageCapture capture;
    wave.Process_Samples_Double();
    EXPECT_EQ(capture.Entries(), (Entries{Error("Wave::SetSize_ForProcessing () :  attempt to allocate 2147483648 "
                                                "bytes of memory has been blocked, 2147483648 max allowed")}));
    EXPECT_EQ(wave.m_samples_num, 268435456u);
    EXPECT_EQ(wave.m_sample_rate, 1000u);
    // The old flag survives, so it may be cleared only after the output buffer has been granted.
    EXPECT_TRUE(wave.m_is_level_cut);
    wave.Reference_Release();
}

int64_t At(const Samples &s, int64_t i)
{
    // Positions outside the wave read as silence, which lets the formulas run past both ends
    // without special cases. The 64-bit result keeps sums of full-scale samples from overflowing.
    return i >= 0 && i < static_cast<int64_t>(s.size()) ? s[i] : 0;
}

double Bend(const Samples &s, int64_t c)
{
    // Twice the sample minus its neighbours: zero on a straight line, large at a peak. The
    // magnitude stays within 2^33, so the conversion to double is exact.
    return static_cast<double>(2 * At(s, c) - At(s, c - 1) - At(s, c + 1));
}

int64_t Clipped(int64_t v, bool &cut)
{
    // Sets the flag but leaves it alone otherwise, so one variable can gather the cuts of a whole
    // run. The caller must start it at false.
    if (v > INT32_MAX || v < INT32_MIN)
        cut = true;
    return std::min<int64_t>(std::max<int64_t>(v, INT32_MIN), INT32_MAX);
}

// The interpolator as the formulas write it, one new sample at a time, with the
// floating-point operations in their defining order: must match to the bit.
Samples Doubled_InDefiningOrder(const Samples &s, bool &cut)
{
    const int64_t n = static_cast<int64_t>(s.size());
    Samples out;
    double behind = 0.0;
    behind = behind * -0.4;
    // The sum starts at position -1, the earliest whose bend can be nonzero, because its right
    // neighbour is sample 0.
    behind = behind + Bend(s, -1);
    for (int64_t a = 0; a < n; ++a)
    {
        // This part carries over from one sample to the next: ageing the old sum by -0.4 and
        // adding the new bend gives every earlier bend its proper power.
        behind = behind * -0.4;
        behind = behind + Bend(s, a);
        // The part ahead cannot be carried over and is summed again for each sample, from the
        // farthest bend to the nearest. The start at a + 20 and the 19 steps down to a + 1 make 20
        // terms, the nearest with weight 1.
        double ahead = Bend(s, a + 20);
        for (int i = 18; i >= 0; --i)
        {
            ahead = ahead * -0.4;
            ahead = ahead + Bend(s, a + 1 + i);
        }
        // The shift rounds a negative odd sum down, whereas the final value is truncated toward
        // zero. The two roundings must not be exchanged.
        const int64_t mid = (At(s, a) + At(s, a + 1)) >> 1;
        // Sum, scaling and midpoint are separate steps because adding or multiplying in another
        // order may round differently, and the comparison with the wave's result is exact.
        const double sum = behind + ahead;
        const double scaled = sum * 0.0875;
        const double value = static_cast<double>(mid) + scaled;
        out.push_back(s[a]);
        out.push_back(static_cast<int32_t>(Clipped(static_cast<int64_t>(std::trunc(value)), cut)));
    }
    return out;
}

// The two sums evaluated term by term in long double: the rounding differs, so a
// value lying within rounding of an integer may truncate one apart.
Samples Doubled_ByTheSums(const Samples &s, bool &cut)
{
    const int64_t n = static_cast<int64_t>(s.size());
    // The sum behind uses exponents up to n, at the last sample, and the sum ahead always uses 0
    // ... 19, hence the minimum of 20 entries for short input.
    std::vector<long double> power(std::max<int64_t>(n + 2, 20));
    power[0] = 1.0L;
    for (size_t j = 1; j < power.size(); ++j)
        power[j] = power[j - 1] * -0.4L;
    Samples out;
    for (int64_t a = 0; a < n; ++a)
    {
        long double ahead = 0;
        for (int i = 0; i < 20; ++i)
            ahead += Bend(s, a + 1 + i) * power[i];
        long double behind = 0;
        // Stops after position -1, since every bend before it is zero. Unlike the 20 terms ahead,
        // this sum grows with the position.
        for (int64_t j = 0; a - j >= -1; ++j)
            behind += Bend(s, a - j) * power[j];
        const int64_t mid = (At(s, a) + At(s, a + 1)) >> 1;
        const long double value = mid + (behind + ahead) * 0.0875L;
        out.push_back(s[a]);
        out.push_back(static_cast<int32_t>(Clipped(static_cast<int64_t>(std::trunc(value)), cut)));
    }
    return out;
}

// Pseudo-random sound: quiet noise, loud noise and runs of full scale that overshoot.
Samples Samples_Random(size_t count, uint32_t seed)
{
    // The generator's sequence is fixed by the standard, so the same seed gives the same samples
    // on each run.
    std::mt19937 random(seed);
    Samples s(count);
    for (size_t i = 0; i < count; ++i)
    {
        // Splits the wave into quarters numbered 0 ... 3. With a count of 1, the single sample
        // belongs to the quiet quarter.
        const size_t part = i * 4 / count;
        if (part == 0)
            s[i] = static_cast<int32_t>(random() % 20001) - 10000;
        else if (part == 1)
            s[i] = static_cast<int32_t>(random());
        else if (part == 2)
            s[i] = (i / 3) % 2 ? INT32_MAX : INT32_MIN;
        else
            s[i] = random() % 7 ? static_cast<int32_t>(random()) : INT32_MIN;
    }
    return s;
}

TEST(ProcessSamplesDouble, StreamingMatchesTheFormulas)
{
    // Sizes 1 and 2 are far shorter than the 20 terms ahead, and 19 ... 22 lie around that length,
    // where the end of the wave enters the window from the first sample on or shortly after.
    const struct
    {
        size_t size;
        uint32_t seed;
    } cases[] = {{3000, 1}, {4099, 2}, {1, 3}, {2, 4}, {19, 5}, {20, 6}, {21, 7}, {22, 8}, {1024, 9}, {1045, 10}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.size);
        const Samples in = Samples_Random(c.size, c.seed);
        TestWave t(in);
        t.wave.Process_Samples_Double();
        const Samples streamed = t.Get();

        bool cut_ordered = false;
        // Compared exactly, the cut flag included. A change to the order of the floating-point
        // operations in the wave can fail here while still passing the looser comparison below.
        EXPECT_EQ(streamed, Doubled_InDefiningOrder(in, cut_ordered));
        EXPECT_EQ(t.wave.m_is_level_cut, cut_ordered);

        bool cut_sums = false;
        const Samples by_sums = Doubled_ByTheSums(in, cut_sums);
        ASSERT_EQ(streamed.size(), by_sums.size());
        int differences = 0;
        for (size_t i = 0; i < streamed.size(); ++i)
        {
            EXPECT_NEAR(streamed[i], by_sums[i], 1) << i;
            differences += streamed[i] != by_sums[i];
        }
        // Few values may differ at all: fewer than 32 of the 6000 for size 3000. This catches a
        // small systematic error that the tolerance of 1 would let through.
        EXPECT_LT(differences, static_cast<int>(c.size / 100 + 2));
        // The two long inputs must overshoot in their full-scale runs, which ensures that the
        // clipping path is really exercised.
        if (c.size >= 3000)
        {
            EXPECT_TRUE(t.wave.m_is_level_cut);
        }
    }
}

// Amplification -----------------------------------------------------------------

TEST(ProcessAmplify, WorkedValues)
{
    // Doubling 1073741824 gives one more than INT32_MAX and is cut, while its negative lands
    // exactly on INT32_MIN and is not. The range is tested after truncation: INT32_MIN ×
    // UINT32_MAX / (UINT32_MAX - 1) is about -2147483648.5, which truncates back to INT32_MIN
    // without a cut.
    const struct
    {
        Samples in;
        uint32_t multiply, divide;
        Samples out;
        bool cut;
    } cases[] = {
        {{1073741824}, 2, 1, {INT32_MAX}, true},
        {{-1073741824}, 2, 1, {INT32_MIN}, false},
        {{-3}, 1, 2, {-1}, false},
        {{3, -3, 7, -7}, 1, 4, {0, 0, 1, -1}, false},
        {{10, -10}, 2, 3, {6, -6}, false},
        {{INT32_MIN, INT32_MAX}, UINT32_MAX, 1, {INT32_MIN, INT32_MAX}, true},
        {{INT32_MIN, INT32_MAX}, 1, UINT32_MAX, {0, 0}, false},
        {{INT32_MIN, INT32_MAX, -1, 1}, UINT32_MAX, UINT32_MAX - 1, {INT32_MIN, INT32_MAX, -1, 1}, false},
        {{}, 2, 1, {}, false},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(c.in) << " × " << c.multiply << "/" << c.divide);
        TestWave t(c.in);
        // An old flag must be cleared by a gain that cuts nothing, even on a wave without samples.
        t.wave.m_is_level_cut = true;
        MessageCapture capture;
        t.wave.Process_Amplify(c.multiply, c.divide);
        EXPECT_EQ(t.Get(), c.out);
        EXPECT_EQ(t.wave.m_is_level_cut, c.cut);
        // A cut is reported as an error here, whereas doubling reports it as a warning.
        const Entries expected =
            c.cut ? Entries{Error("Wave::Process_Amplify () :  wave had level cuts")} : Entries{};
        EXPECT_EQ(capture.Entries(), expected);
    }
}

TEST(ProcessAmplify, EveryGainTruncatesTowardZero)
{
    // The gains mix whole factors, tiny and huge ratios, ratios close to 1 and one that can be
    // reduced, so that any shortcut in the division has to agree with the plain calculation below.
    const uint32_t gains[][2] = {{2, 1},       {3, 1},          {1, 3},     {3, 8},       {5, 7},
                                 {7, 5},       {1000000, 999999}, {999999, 1000000}, {12, 18}, {UINT32_MAX, 3},
                                 {3, UINT32_MAX}, {65537, 65536}, {1, 2147483648u}, {4294967291u, 4294967279u}};
    const Samples in = Samples_Random(4000, 11);
    for (const auto &gain : gains)
    {
        SCOPED_TRACE(testing::Message() << gain[0] << "/" << gain[1]);
        TestWave t(in);
        t.wave.Process_Amplify(gain[0], gain[1]);
        bool cut = false;
        Samples expected;
        // The reference multiplies first and divides once. The largest product, 2^31 × (2^32 - 1),
        // stays below 2^63, so 64 bits are enough.
        for (int32_t s : in)
            expected.push_back(static_cast<int32_t>(Clipped(int64_t(s) * gain[0] / int64_t(gain[1]), cut)));
        EXPECT_EQ(t.Get(), expected);
        EXPECT_EQ(t.wave.m_is_level_cut, cut);
    }
}

TEST(ProcessAmplify, RefusedQuantsLeaveTheSamples)
{
    // Equality is tested before zero, so 0 / 0 is reported as equal quants and not as a zero one.
    const struct
    {
        uint32_t multiply, divide;
        const char *error;
    } cases[] = {
        {1, 1, "Wave::Process_Amplify () :  output quant is equal to the input one; exiting"},
        {0, 0, "Wave::Process_Amplify () :  output quant is equal to the input one; exiting"},
        {0, 1, "Wave::Process_Amplify () :  multiply quant is zero; exiting"},
        {2, 0, "Wave::Process_Amplify () :  divide quant is zero; exiting"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.error);
        TestWave t({5, -5});
        t.wave.m_is_level_cut = true;
        MessageCapture capture;
        t.wave.Process_Amplify(c.multiply, c.divide);
        EXPECT_EQ(t.Get(), (Samples{5, -5}));
        // A refused call must return before it clears the flag, which still describes the
        // unchanged samples.
        EXPECT_TRUE(t.wave.m_is_level_cut);
        EXPECT_EQ(capture.Entries(), (Entries{Error(c.error)}));
    }
}

TEST(ProcessAmplify, DropsTheMipmaps)
{
    TestWave t({1, 2, 3});
    t.Mipmaps_Fill();
    t.wave.Process_Amplify(2, 1);
    EXPECT_FALSE(t.wave.m_is_mipmap_level_filled[0]);
    // The level must be given up entirely and not just marked as unfilled.
    EXPECT_FALSE(t.wave.m_is_mipmap_level_allocated[1]);
}

// Insertion and removal ---------------------------------------------------------

TEST(SamplesInsert, AtTheOffsets)
{
    // WAVE_SAMPLES__ALL as an offset means the end of the wave, while the value one below it is an
    // ordinary offset and too high. An offset equal to the size also appends. In the last row
    // (2^40 + 2) × 4 gives the 4398046511112 bytes of the message.
    const struct
    {
        Samples in;
        uint64_t offset, count;
        Samples out;
        Entries messages;
    } cases[] = {
        {{1, 2}, WAVE_SAMPLES__ALL, 3, {1, 2, 0, 0, 0}, {}},
        {{1, 2}, 0, 3, {0, 0, 0, 1, 2}, {}},
        {{1, 2}, 1, 2, {1, 0, 0, 2}, {}},
        {{1, 2}, 2, 1, {1, 2, 0}, {}},
        {{1, 2}, 1, 0, {1, 2}, {}},
        {{}, 0, 2, {0, 0}, {}},
        {{1, 2}, 3, 3, {1, 2}, {Warning("Samples_Insert () :  offset 3 is higher than samples number 2")}},
        {{1, 2}, WAVE_SAMPLES__ALL - 1, 3, {1, 2},
         {Warning("Samples_Insert () :  offset 18446744073709551614 is higher than samples number 2")}},
        // A size that wraps past 64 bits is refused before anything is allocated.
        {{1, 2}, 1, UINT64_MAX - 1, {1, 2},
         {Warning("Samples_Insert () :  18446744073709551614 samples added to 2 samples exceed the 64-bit samples "
                  "number")}},
        {{1, 2}, 0, uint64_t(1) << 40, {1, 2},
         {Error("Wave::SetSize_ForProcessing () :  attempt to allocate 4398046511112 bytes of memory has been "
                "blocked, 2147483648 max allowed")}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", count " << c.count);
        TestWave t(c.in);
        // Filled before each call so the last check can tell a refusal, which keeps the levels,
        // from a success, which drops them even when the count is 0.
        t.Mipmaps_Fill();
        MessageCapture capture;
        t.wave.Samples_Insert(c.offset, c.count);
        EXPECT_EQ(t.Get(), c.out);
        EXPECT_EQ(capture.Entries(), c.messages);
        // Anything that went through rebuilt the wave and dropped its pyramid.
        EXPECT_EQ(t.wave.m_is_mipmap_level_filled[1], !c.messages.empty() && !c.in.empty());
    }
}

TEST(SamplesRemove, AtTheOffsets)
{
    // Here WAVE_SAMPLES__ALL is special only as a count, meaning all from the offset on; as an
    // offset it is simply too high. An offset equal to the size is valid and removes nothing.
    const struct
    {
        Samples in;
        uint64_t offset, count;
        Samples out;
        Entries messages;
    } cases[] = {
        {{1, 2, 3}, 1, WAVE_SAMPLES__ALL, {1}, {}},
        {{1, 2, 3}, 0, WAVE_SAMPLES__ALL, {}, {}},
        {{1, 2, 3}, 3, WAVE_SAMPLES__ALL, {1, 2, 3}, {}},
        {{1, 2, 3}, 1, 1, {1, 3}, {}},
        {{1, 2, 3}, 0, 2, {3}, {}},
        {{1, 2, 3}, 1, 0, {1, 2, 3}, {}},
        // A count past the end removes only what remains; offset + count may even wrap.
        {{1, 2, 3}, 1, 5, {1}, {}},
        {{1, 2, 3}, 2, UINT64_MAX - 1, {1, 2}, {}},
        {{1, 2, 3}, 3, 1, {1, 2, 3}, {}},
        {{1, 2, 3}, 4, WAVE_SAMPLES__ALL, {1, 2, 3},
         {Warning("Samples_Remove () :  offset 4 is higher than samples number 3")}},
        {{1, 2, 3}, WAVE_SAMPLES__ALL, 1, {1, 2, 3},
         {Warning("Samples_Remove () :  offset 18446744073709551615 is higher than samples number 3")}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", count " << c.count);
        TestWave t(c.in);
        t.Mipmaps_Fill();
        MessageCapture capture;
        t.wave.Samples_Remove(c.offset, c.count);
        EXPECT_EQ(t.Get(), c.out);
        EXPECT_EQ(capture.Entries(), c.messages);
        // Without a warning the levels are gone, even in the rows where no sample was removed.
        EXPECT_EQ(t.wave.m_is_mipmap_level_filled[1], !c.messages.empty());
    }
}

TEST(SamplesInsertRemove, LongRunsKeepEverySample)
{
    Samples in(100000);
    // The values are all different and the largest, 99999 × 7919 = 791892081, fits in 32 bits, so
    // a lost, repeated or shifted sample shows up in the final comparison.
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<int32_t>(i * 7919);
    TestWave t(in);
    t.wave.Samples_Insert(12345, 54321);
    ASSERT_EQ(t.wave.m_samples_num, 154321u);
    // The inserted stretch must be silent. ASSERT stops at the first wrong sample, so a failure
    // does not print thousands of lines.
    for (uint64_t i = 12345; i < 12345 + 54321; ++i)
        ASSERT_EQ(t.wave.m_data[i], 0) << i;
    // Removing exactly the inserted stretch must join both halves again without a gap.
    t.wave.Samples_Remove(12345, 54321);
    EXPECT_EQ(t.Get(), in);
}

} // namespace
