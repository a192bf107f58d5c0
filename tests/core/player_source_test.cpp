/*
 * Checks how PlayerSource turns waves into interleaved frames. Setup takes views of the samples, a
 * start and a channel count; Render then fills a buffer, writes silence past the longest wave and
 * moves the position on by the frames that still belonged to a wave. The views own no samples, so
 * the tests keep their vectors alive for as long as a source renders from them. The position may
 * be read from another thread while rendering goes on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "audio/player_source.h"
#include "test_support.h"

namespace {

using Samples = std::vector<int32_t>;

constexpr int32_t MAX = INT32_MAX;
constexpr int32_t MIN = INT32_MIN;

// Views of sample vectors the caller keeps alive, all at one rate unless told.
std::vector<PlayerWave> Views(const std::vector<Samples> &waves, uint32_t rate = 48000)
{
    // Each view points into the caller's vector, so a temporary passed as waves would leave the
    // views dangling once the full expression ends.
    std::vector<PlayerWave> views;
    for (const Samples &samples : waves)
        views.push_back({samples.data(), samples.size(), rate, {}});
    return views;
}

// One Render call of `frames_num` frames into a buffer prefilled with a marker, so
// that a frame left unwritten shows.
Samples Render(PlayerSource &source, uint64_t frames_num, uint64_t &sounding)
{
    // The buffer size follows the channel count of the last Setup, so Setup has to come before
    // this.
    Samples frames(frames_num * source.ChannelsNum_Get(), 0x5A5A5A5A);
    // The count goes out through the reference because the return value is taken by the frames;
    // callers look at it in a later statement.
    sounding = source.Render(frames.data(), frames_num);
    return frames;
}

// Wave w plays on channel w. A lone wave fills all channels, spare channels stay silent, and waves
// beyond the last channel are summed on it, clamped to the 32-bit range. With five waves on stereo
// the right channel gets 10 + 100 + 1000 + 10000 = 11110. With different lengths from offset 2,
// the first right sample is 30 + 3000 + 7 = 3037, as the wave of one sample has already ended.
TEST(PlayerSourceRender, LaysWavesOnChannelsFromTheStart)
{
    const struct
    {
        const char *name;
        std::vector<Samples> waves;
        uint64_t start;
        uint32_t channels;
        uint64_t frames_num;
        Samples frames; // interleaved
        // Frames up to the end of the longest wave, whatever their values: the last frame of the
        // stereo saturation case is 0, 0 and still counts.
        uint64_t sounding;
    } cases[] = {
        {"one wave, mono, silence after its end", {{1, 2, 3}}, 0, 1, 4, {1, 2, 3, 0}, 3},
        {"one wave on both stereo channels", {{1, 2, 3}}, 0, 2, 4, {1, 1, 2, 2, 3, 3, 0, 0}, 3},
        {"one wave on every channel of three", {{5, -6}}, 0, 3, 2, {5, 5, 5, -6, -6, -6}, 2},
        {"one wave from an offset", {{1, 2, 3, 4}}, 2, 2, 3, {3, 3, 4, 4, 0, 0}, 2},
        {"one wave from its last sample", {{1, 2, 3, 4}}, 3, 1, 2, {4, 0}, 1},
        {"two waves on stereo", {{1, 2, 3}, {-1, -2, -3}}, 0, 2, 3, {1, -1, 2, -2, 3, -3}, 3},
        {"two waves: the shorter is silent after its end, the longer ends the sound",
         {{1, 2}, {10, 20, 30, 40}},
         0,
         2,
         5,
         {1, 10, 2, 20, 0, 30, 0, 40, 0, 0},
         4},
        {"two waves: the longer first", {{10, 20, 30}, {1}}, 0, 2, 4, {10, 1, 20, 0, 30, 0, 0, 0}, 3},
        {"two waves from an offset past the shorter's end", {{1, 2}, {10, 20, 30, 40}}, 2, 2, 2, {0, 30, 0, 40}, 2},
        {"two waves mixed into mono", {{1, 2, 3}, {10, 20}}, 0, 1, 3, {11, 22, 3}, 3},
        {"two waves mixed into mono saturate", {{MAX, MIN, 5, MAX}, {1, -1, -6, MIN}}, 0, 1, 4, {MAX, MIN, -1, -1}, 4},
        {"two waves on four channels: the last two silent", {{1, 2}, {3, 4}}, 0, 4, 2, {1, 3, 0, 0, 2, 4, 0, 0}, 2},
        {"five waves on stereo: the second to fifth summed on the right",
         {{1, 2}, {10, 20}, {100, 200}, {1000, 2000}, {10000, 20000}},
         0,
         2,
         2,
         {1, 11110, 2, 22220},
         2},
        {"five waves on mono: all summed",
         {{1, 2}, {10, 20}, {100, 200}, {1000, 2000}, {10000, 20000}},
         0,
         1,
         2,
         {11111, 22222},
         2},
        {"five waves on stereo saturate on the right, the left untouched",
         {{7, -7, 0}, {MAX, MIN, MAX}, {MAX, MIN, MIN}, {1, -1, 0}, {0, 0, 1}},
         0,
         2,
         3,
         {7, MAX, -7, MIN, 0, 0},
         3},
        {"five waves of different lengths from an offset",
         {{1, 2, 3}, {10, 20, 30, 40, 50}, {100}, {1000, 2000, 3000, 4000}, {5, 6, 7, 8, 9, 10}},
         2,
         2,
         5,
         {3, 3037, 0, 4048, 0, 59, 0, 10, 0, 0},
         4},
        {"five waves on five channels", {{1}, {2}, {3}, {4}, {5}}, 0, 5, 1, {1, 2, 3, 4, 5}, 1},
        {"start past the end: silence only", {{1, 2}}, 5, 2, 2, {0, 0, 0, 0}, 0},
        {"start at the end: silence only", {{1, 2}, {3}}, 2, 1, 1, {0}, 0},
        {"no waves: silence only", {}, 0, 2, 2, {0, 0, 0, 0}, 0},
        {"empty waves: silence only", {{}, {}}, 0, 2, 1, {0, 0}, 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        PlayerSource source;
        source.Setup(Views(c.waves), c.start, c.channels);
        uint64_t sounding = 0;
        EXPECT_EQ(Render(source, c.frames_num, sounding), c.frames);
        EXPECT_EQ(sounding, c.sounding);
        // A start past the end is kept, not pulled back: start 5 on a wave of two samples leaves
        // the position at 5.
        EXPECT_EQ(source.Position_Get(), c.start + c.sounding);
        // Holds because each case asks for at least as many frames as are left after its start.
        EXPECT_TRUE(source.IsAtEnd());
    }
}

// Long enough to cross the mixer's blocks of 256 frames; each wave ends elsewhere.
class PlayerSourceLong : public ::testing::Test
{
protected:
    PlayerSourceLong()
    {
        // No length is a multiple of 256, so each wave ends inside a block: 700 is two blocks and
        // 188 frames, 300 is one block and 44.
        const size_t lengths[] = {700, 1000, 300, 999, 1};
        for (size_t w = 0; w < 5; ++w)
        {
            Samples samples(lengths[w]);
            // The value names its wave and index: sample 299 of the third wave is 300299. A sum
            // therefore shows which waves went into it, and the largest, 1400000, is far from
            // saturating.
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<int32_t>((w + 1) * 100000 + i);
            m_waves.push_back(samples);
        }
    }

    // Owned by the fixture, so views made in a test stay valid until it ends.
    std::vector<Samples> m_waves;
};

TEST_F(PlayerSourceLong, MixesAcrossBlocksAndEndsAtTheLongestWave)
{
    PlayerSource source;
    source.Setup(Views(m_waves), 0, 2);
    EXPECT_EQ(source.End_Get(), 1000u);
    uint64_t sounding = 0;
    const Samples frames = Render(source, 1100, sounding);
    EXPECT_EQ(sounding, 1000u);
    auto at = [&](size_t frame, size_t channel) { return frames[frame * 2 + channel]; };
    // Right: waves 2 to 5; the fifth ends after one sample, the third after 300.
    EXPECT_EQ(at(0, 1), 200000 + 300000 + 400000 + 500000);
    EXPECT_EQ(at(1, 1), 200001 + 300001 + 400001);
    EXPECT_EQ(at(299, 1), 200299 + 300299 + 400299);
    EXPECT_EQ(at(300, 1), 200300 + 400300);
    EXPECT_EQ(at(998, 1), 200998 + 400998);
    // The fourth wave ended at frame 998, so the second is alone here.
    EXPECT_EQ(at(999, 1), 200999);
    // The left channel carries the first wave alone, whose 700 samples end at frame 699.
    EXPECT_EQ(at(699, 0), 100699);
    EXPECT_EQ(at(700, 0), 0);
    // The buffer came prefilled with a marker, so zeros here prove that Render wrote the silence
    // itself.
    for (size_t frame = 1000; frame < 1100; ++frame)
    {
        EXPECT_EQ(at(frame, 0), 0);
        EXPECT_EQ(at(frame, 1), 0);
    }
}

TEST_F(PlayerSourceLong, RenderingInPiecesJoinsWithoutSeams)
{
    PlayerSource whole;
    whole.Setup(Views(m_waves), 123, 2);
    uint64_t sounding = 0;
    // One call for all 877 frames from 123 to the end gives the reference for the pieces.
    const Samples expected = Render(whole, 1000 - 123, sounding);

    // Pieces of one frame, of a size that does not divide 877, of exactly one mixer block and of a
    // little more than one.
    for (uint64_t piece : {1u, 7u, 256u, 300u})
    {
        SCOPED_TRACE(piece);
        PlayerSource source;
        source.Setup(Views(m_waves), 123, 2);
        Samples joined;
        uint64_t position = 123;
        while (!source.IsAtEnd())
        {
            const Samples frames = Render(source, piece, sounding);
            // The last piece is padded with silence, so only its sounding frames are joined. With
            // pieces of 7, the last one carries 2 frames, as 877 = 125 * 7 + 2.
            joined.insert(joined.end(), frames.begin(), frames.begin() + sounding * 2);
            position += sounding;
            // The loop ends by the source's own position, so a position out of step with the
            // sounding frames stops the test at once.
            ASSERT_EQ(source.Position_Get(), position);
        }
        EXPECT_EQ(joined, expected);
        EXPECT_EQ(source.Position_Get(), 1000u);
        // Past the end only silence comes, and the position stays.
        const Samples after = Render(source, 3, sounding);
        EXPECT_EQ(after, Samples(6, 0));
        EXPECT_EQ(sounding, 0u);
        EXPECT_EQ(source.Position_Get(), 1000u);
    }
}

// One thread renders 16 frames at a time while this one polls the position. How many polls happen
// depends on scheduling, possibly none, so the final check after the join is the one that surely
// runs.
TEST_F(PlayerSourceLong, PositionReadFromAnotherThreadOnlyGrowsToTheEnd)
{
    PlayerSource source;
    source.Setup(Views(m_waves), 10, 2);
    std::atomic<bool> is_done{false};
    std::thread renderer([&] {
        Samples frames(2 * 16);
        while (!source.IsAtEnd())
            source.Render(frames.data(), 16);
        is_done = true;
    });
    // Starts from 10, the start given to Setup, so a position read as 0 before the first frames
    // would fail.
    uint64_t last = source.Start_Get();
    while (!is_done)
    {
        const uint64_t position = source.Position_Get();
        // These checks don't return early: leaving before the join would destroy a running
        // std::thread, which ends the program.
        EXPECT_GE(position, last);
        EXPECT_LE(position, 1000u);
        last = position;
    }
    renderer.join();
    EXPECT_EQ(source.Position_Get(), 1000u);
}

TEST(PlayerSourceSetup, SaysOnceWhenRatesDifferAndPlaysAtTheFirst)
{
    const Samples samples = {1, 2};
    const struct
    {
        std::vector<uint32_t> rates;
        bool is_mixed;
    } cases[] = {
        {{44100}, false},
        {{44100, 44100, 44100}, false},
        {{44100, 48000}, true},
        {{22050, 22050, 0}, true},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.rates.size());
        std::vector<PlayerWave> waves;
        for (uint32_t rate : c.rates)
            waves.push_back({samples.data(), samples.size(), rate, {}});
        // Installed before Setup, which is where the message comes from.
        MessageCapture capture;
        PlayerSource source;
        source.Setup(waves, 0, 2);
        EXPECT_EQ(source.SampleRate_Get(), c.rates[0]);
        // A rate of 0 counts as a different rate too: 22050, 22050, 0 is mixed.
        EXPECT_EQ(source.IsRateMixed(), c.is_mixed);
        std::vector<MessageCapture::Entry> expected;
        if (c.is_mixed)
            expected.push_back({MessageLevel::Notify,
                                "PlayerSource::Setup () :  waves of different sample rates play at " +
                                    std::to_string(c.rates[0]) + " Hz, the first wave's rate"});
        EXPECT_EQ(capture.Entries(), expected);
        // Rendering says nothing.
        capture.Clear();
        Samples frames(4);
        source.Render(frames.data(), 2);
        EXPECT_TRUE(capture.Entries().empty());
    }
}

TEST(PlayerSourceSetup, ASecondSetupStartsAfresh)
{
    const std::vector<Samples> first = {{1, 2, 3, 4}};
    const std::vector<Samples> second = {{9, 8}, {9, 8}};
    PlayerSource source;
    source.Setup(Views(first), 0, 1);
    uint64_t sounding = 0;
    // Plays the first waves to their end, so that a position or end left over from them would show
    // after the second Setup.
    Render(source, 4, sounding);
    ASSERT_TRUE(source.IsAtEnd());
    source.Setup(Views(second), 1, 2);
    EXPECT_FALSE(source.IsAtEnd());
    EXPECT_EQ(source.Position_Get(), 1u);
    // Starting at sample 1 leaves one frame of two samples, 8 and 8; the second frame is silence.
    EXPECT_EQ(Render(source, 2, sounding), (Samples{8, 8, 0, 0}));
    EXPECT_EQ(sounding, 1u);
}

// The stated count of 1000 is ignored when the pointer is null, so the end is 2. The empty wave
// still holds its place: it keeps the left channel silent, and the second wave plays on the right.
TEST(PlayerSourceSetup, AViewWithoutSamplesIsAnEmptyWave)
{
    const Samples samples = {4, 5};
    PlayerSource source;
    source.Setup({{nullptr, 1000, 48000, {}}, {samples.data(), samples.size(), 48000, {}}}, 0, 2);
    EXPECT_EQ(source.End_Get(), 2u);
    EXPECT_EQ(PlayerSource::Waves_End({{nullptr, 1000, 48000, {}}}), 0u);
    uint64_t sounding = 0;
    EXPECT_EQ(Render(source, 3, sounding), (Samples{0, 4, 0, 5, 0, 0}));
}

// A frame of zero channels could hold no sample, so Setup raises 0 to 1.
TEST(PlayerSourceSetup, NoChannelsMeansOne)
{
    const std::vector<Samples> waves = {{4, 5}};
    PlayerSource source;
    source.Setup(Views(waves), 0, 0);
    EXPECT_EQ(source.ChannelsNum_Get(), 1u);
}

// A lone wave asks for two channels, which Render then fills with the same samples.
TEST(PlayerSource, ChannelsWantedForWaves)
{
    EXPECT_EQ(PlayerSource::ChannelsNum_ForWaves(0), 0u);
    EXPECT_EQ(PlayerSource::ChannelsNum_ForWaves(1), 2u);
    EXPECT_EQ(PlayerSource::ChannelsNum_ForWaves(2), 2u);
    EXPECT_EQ(PlayerSource::ChannelsNum_ForWaves(5), 5u);
}

TEST(PlayerWave, ViewsTheWavesOwnSamples)
{
    SampleWave sample_wave({3, -3, 7}, 22050);
    const PlayerWave view = PlayerWave::Of(sample_wave.wave);
    // The same pointer, not equal contents: the view copies nothing, so the wave must outlive it.
    EXPECT_EQ(view.samples, sample_wave.wave.m_data.get());
    EXPECT_EQ(view.samples_num, 3u);
    EXPECT_EQ(view.sample_rate, 22050u);
}

} // namespace
