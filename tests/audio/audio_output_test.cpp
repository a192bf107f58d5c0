/*
 * Plays generated waves through AudioOutput and checks what reaches the device, which states are
 * reported and which messages are issued. The fixture gives ALSA a private configuration whose
 * default output writes its frames to a file, so a test can compare them with the waves bit for
 * bit. A typical test configures the device, makes the output, plays, polls until the stream is
 * over and only then reads the file. The configuration must be written before the AudioOutput is
 * made. Messages are captured throughout, so a run that should be silent is checked for that too.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "audio/audio_output.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Samples = std::vector<int32_t>;
using Entries = std::vector<MessageCapture::Entry>;

// A sound that starts loud, so that the silence the library writes ahead of it
// cannot be taken for part of it; every 32-bit value may follow.
Samples Noise(size_t samples_num, uint32_t seed)
{
    // The standard fixes the sequence of this generator, so a seed gives the same samples on every
    // run and different seeds keep the channels distinguishable.
    std::mt19937 random(seed);
    Samples samples(samples_num);
    for (int32_t &sample : samples)
        sample = static_cast<int32_t>(random());
    if (!samples.empty())
        samples[0] = INT32_MIN;
    return samples;
}

// The views point into the given vectors without copying them, so the samples must outlive
// whatever reads through the views.
std::vector<PlayerWave> Views(const std::vector<const Samples *> &waves, uint32_t rate)
{
    std::vector<PlayerWave> views;
    for (const Samples *samples : waves)
        views.push_back({samples->data(), samples->size(), rate, {}});
    return views;
}

// ALSA's whole configuration for the audio library, in a temporary directory: it
// is read when the library starts, so every AudioOutput made after Configure sees
// it. Nothing of the machine's own configuration is read, so the plugins installed
// here (sound servers among them) are never probed. HOME points there too, so
// nothing the library touches lands in the user's files.
class AudioOutputTest : public ::testing::Test
{
protected:
    AudioOutputTest()
    {
        for (const char *name : {"HOME", "ALSA_CONFIG_PATH"})
        {
            const char *value = std::getenv(name);
            // The value is copied, because the setenv below may invalidate the pointer from
            // getenv. An unset variable is kept as nullopt, apart from one set to an empty string,
            // so that the destructor can unset it again.
            m_environment_before.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        setenv("HOME", m_home.Path().c_str(), 1);
        setenv("ALSA_CONFIG_PATH", m_home.Join("alsa.conf").c_str(), 1);
    }
    ~AudioOutputTest() override
    {
        for (const auto &[name, value] : m_environment_before)
        {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    void Configure(const std::string &configuration)
    {
        const Bytes bytes(configuration.begin(), configuration.end());
        File_WriteBytes(m_home.Join("alsa.conf"), bytes);
    }
    // The default output writes every frame it is given, unchanged, to `path`, as
    // fast as it is fed.
    void Configure_FileDevice(const std::string &path)
    {
        // The exclamation mark replaces any earlier definition of the default instead of merging
        // with it. The null slave discards the sound, so no sound card is needed, and the raw
        // format writes samples without a header.
        Configure("pcm.!default {\n"
                  "    type file\n"
                  "    slave.pcm { type null }\n"
                  "    file \"" +
                  path +
                  "\"\n"
                  "    format \"raw\"\n"
                  "}\n");
    }
    std::string PlayedPath() const { return m_home.Join("played.raw"); }

    // The played 32-bit frames, less the silence the library writes before the first
    // period: `expected`, then silence only.
    void ExpectPlayed(const Samples &expected, uint32_t channels_num, bool is_whole = true)
    {
        const Bytes bytes = File_ReadBytes(PlayedPath());
        // A sample takes four bytes, so a stereo file must be a multiple of 8 bytes long;
        // otherwise a frame was cut.
        ASSERT_EQ(bytes.size() % (4 * channels_num), 0u);
        Samples played(bytes.size() / 4);
        std::memcpy(played.data(), bytes.data(), bytes.size());
        size_t lead = 0;
        while (lead < played.size() && played[lead] == 0)
            ++lead;
        // Zeros at the front may include the first channels of the first real frame. Rounding down
        // to a whole frame gives them back: 10 zeros on three channels become a lead of 9.
        lead -= lead % channels_num;
        // For a playback that was stopped early, only as much as came out is compared, which must
        // be a beginning of `expected`.
        const size_t compared = is_whole ? expected.size() : std::min(expected.size(), played.size() - lead);
        // Fatal on purpose of the next step: std::equal would otherwise read past the end of a
        // file that is too short.
        ASSERT_GE(played.size() - lead, compared);
        EXPECT_EQ(compared % channels_num, 0u);
        EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + compared, played.begin() + lead))
            << "the played frames differ from the waves";
        for (size_t i = lead + compared; i < played.size(); ++i)
            ASSERT_EQ(played[i], 0) << "at sample " << i << " after the sound";
    }

    // Polls as the program's timer would, until the stream is over. The bound only
    // keeps a stream that never ends from holding the test.
    static AudioOutputState Poll_UntilOver(AudioOutput &output)
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        AudioOutputState state = output.Poll();
        while (state == AudioOutputState::Playing)
        {
            if (std::chrono::steady_clock::now() > give_up)
            {
                ADD_FAILURE() << "the stream never ended";
                // The state stays Playing after this, so a caller that expects Ended or Failed
                // sees a mismatch as well.
                output.Stop();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            state = output.Poll();
        }
        return state;
    }

    // Members are destroyed after the destructor's body, so the directory still exists while the
    // environment variables are being put back.
    TempDir m_home;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_environment_before;
    MessageCapture m_capture;
};

TEST_F(AudioOutputTest, PlaysTheWavesBitForBitOnTheDefaultOutput)
{
    Configure_FileDevice(PlayedPath());
    // The three lengths differ, so that in the cases with several waves some end before others and
    // must be filled up with silence.
    const Samples a = Noise(3000, 1);
    const Samples b = Noise(2500, 2);
    const Samples c = Noise(2800, 3);
    const struct
    {
        const char *name;
        std::vector<const Samples *> waves;
        uint32_t rate;
        uint64_t start;
        uint32_t channels_num;
        Samples frames;
    } cases[] = {
        {"one wave on both channels", {&a}, 44100, 0, 2, [&] {
             Samples frames;
             // A single wave is expected on both channels, so 3000 samples make 6000 values.
             for (int32_t sample : a)
                 frames.insert(frames.end(), {sample, sample});
             return frames;
         }()},
        {"two waves from an offset, the shorter ending first", {&a, &b}, 48000, 1000, 2, [&] {
             Samples frames;
             // Frames 1000 to 2999 are played, 2000 in all; `b` ends at 2500, so the last 500
             // carry 0 on the second channel.
             for (size_t i = 1000; i < a.size(); ++i)
                 frames.insert(frames.end(), {a[i], i < b.size() ? b[i] : 0});
             return frames;
         }()},
        {"three waves on three channels", {&b, &c, &a}, 22050, 0, 3, [&] {
             Samples frames;
             // The longest wave, `a`, sets the length of 3000 frames: the first channel is silent
             // for the last 500 and the second for the last 200.
             for (size_t i = 0; i < a.size(); ++i)
                 frames.insert(frames.end(), {i < b.size() ? b[i] : 0, i < c.size() ? c[i] : 0, a[i]});
             return frames;
         }()},
    };
    for (const auto &play : cases)
    {
        SCOPED_TRACE(play.name);
        // Without this, a case that wrote nothing could be compared with the file of the case
        // before.
        std::remove(PlayedPath().c_str());
        AudioOutput output;
        const std::vector<PlayerWave> waves = Views(play.waves, play.rate);
        ASSERT_TRUE(output.Play(waves, play.start));
        EXPECT_TRUE(output.IsPlaying());
        EXPECT_EQ(output.SampleRate_Get(), play.rate);
        EXPECT_EQ(output.ChannelsNum_Get(), play.channels_num);
        EXPECT_EQ(output.DeviceName_Get(), "default");
        EXPECT_GT(output.Latency_Get(), 0.0);
        EXPECT_LT(output.Latency_Get(), 0.05);
        EXPECT_EQ(Poll_UntilOver(output), AudioOutputState::Ended);
        EXPECT_FALSE(output.IsPlaying());
        // The end is reported by one Poll only; the next one finds the output idle, while the
        // position stays at the end of the waves.
        EXPECT_EQ(output.Poll(), AudioOutputState::Idle);
        EXPECT_EQ(output.Position_Get(), PlayerSource::Waves_End(waves));
        ExpectPlayed(play.frames, play.channels_num);
        EXPECT_EQ(m_capture.Entries(), Entries{});
    }
}

TEST_F(AudioOutputTest, ARateTheDeviceRefusesPlaysAtTheNearestItTakes)
{
    Configure_FileDevice(PlayedPath());
    // Declared before the output and so destroyed after it: the samples stay valid for as long as
    // the output exists. The vector from Views, in contrast, is a temporary that is gone once Play
    // returns.
    const Samples a = Noise(500, 4);
    AudioOutput output;
    ASSERT_TRUE(output.Play(Views({&a}, 100), 0));
    // The rate depends on the device, so it is read back and put into the expected message instead
    // of being fixed here.
    const uint32_t rate = output.SampleRate_Get();
    EXPECT_GT(rate, 100u);
    EXPECT_EQ(m_capture.Entries(),
              (Entries{{MessageLevel::Notify, "AudioOutput::Play () :  the device does not take 100 Hz, playing at " +
                                                  std::to_string(rate) + " Hz :  \"default\""}}));
    EXPECT_EQ(Poll_UntilOver(output), AudioOutputState::Ended);
    Samples frames;
    for (int32_t sample : a)
        frames.insert(frames.end(), {sample, sample});
    // The same 500 frames are expected unchanged: the sound runs at another speed and is not
    // resampled.
    ExpectPlayed(frames, 2);
}

TEST_F(AudioOutputTest, StopsAtOnceAndPlaysAgain)
{
    Configure_FileDevice(PlayedPath());
    // Some seconds of sound even for a device that plays far faster than real time.
    const Samples long_wave = Noise(4000000, 5);
    const Samples short_wave = Noise(700, 6);
    AudioOutput output;
    ASSERT_TRUE(output.Play(Views({&long_wave, &long_wave}, 48000), 10));
    // Under way for a second of sound, then stopped.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The start of 10 plus 48000 samples, one second at this rate. The time limit keeps a stalled
    // stream from holding the loop.
    while (output.Source().Position_Get() < 48010 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    output.Stop();
    EXPECT_FALSE(output.IsPlaying());
    // A stop by the caller leads straight to Idle; Ended is for a stream that ran out by itself.
    EXPECT_EQ(output.Poll(), AudioOutputState::Idle);
    const uint64_t stopped_at = output.Position_Get();
    EXPECT_GE(stopped_at, 10u);
    EXPECT_LE(stopped_at, long_wave.size());
    // Read a second time to show that the position no longer moves once the output is stopped.
    EXPECT_EQ(output.Position_Get(), stopped_at);
    Samples frames;
    for (size_t i = 10; i < long_wave.size(); ++i)
        frames.insert(frames.end(), {long_wave[i], long_wave[i]});
    // How far the sound got is not known, so the file is only required to hold a beginning of
    // these frames.
    ExpectPlayed(frames, 2, false);
    // Stopping an output that is already stopped must change nothing and issue no message.
    output.Stop();

    ASSERT_TRUE(output.Play(Views({&short_wave}, 48000), 0));
    EXPECT_EQ(Poll_UntilOver(output), AudioOutputState::Ended);
    frames.clear();
    for (int32_t sample : short_wave)
        frames.insert(frames.end(), {sample, sample});
    // The comparison starts at the front of the file, so it also shows that the new stream
    // replaced the frames of the long wave.
    ExpectPlayed(frames, 2);
    EXPECT_EQ(m_capture.Entries(), Entries{});
}

TEST_F(AudioOutputTest, PlayWhilePlayingStartsOverAndGoingAwayWhilePlayingStops)
{
    Configure_FileDevice(PlayedPath());
    const Samples long_wave = Noise(4000000, 7);
    const Samples short_wave = Noise(900, 8);
    {
        AudioOutput output;
        ASSERT_TRUE(output.Play(Views({&long_wave}, 48000), 0));
        // Started without a Stop in between: the second sound takes over, and the file must hold
        // its frames alone.
        ASSERT_TRUE(output.Play(Views({&short_wave, &short_wave}, 48000), 0));
        EXPECT_EQ(Poll_UntilOver(output), AudioOutputState::Ended);
        Samples frames;
        for (int32_t sample : short_wave)
            frames.insert(frames.end(), {sample, sample});
        ExpectPlayed(frames, 2);
        // Left playing when the scope closes, so the output's destructor has to end the stream
        // while `long_wave` is still alive.
        ASSERT_TRUE(output.Play(Views({&long_wave}, 48000), 0));
    }
    // Checked outside the scope, so that messages issued during the destruction count too.
    EXPECT_EQ(m_capture.Entries(), Entries{});
}

TEST_F(AudioOutputTest, ListsTheDefaultOutput)
{
    Configure_FileDevice(PlayedPath());
    AudioOutput output;
    const std::vector<std::string> names = output.Devices_List();
    EXPECT_NE(std::find(names.begin(), names.end(), "default"), names.end());
    EXPECT_TRUE(output.Devices_Rescan());
    // With an unchanged configuration, a rescan must give the same names in the same order.
    EXPECT_EQ(output.Devices_List(), names);
    EXPECT_EQ(m_capture.Entries(), Entries{});
}

TEST_F(AudioOutputTest, ANamedDeviceIsPlayedOnAndAMissingNameRefused)
{
    Configure_FileDevice(PlayedPath());
    const Samples a = Noise(600, 9);
    AudioOutput output;
    ASSERT_TRUE(output.Play(Views({&a}, 48000), 0, "default"));
    EXPECT_EQ(Poll_UntilOver(output), AudioOutputState::Ended);
    EXPECT_EQ(m_capture.Entries(), Entries{});

    // Uses the output that has just played, so a refusal is also shown to leave it idle and not in
    // the state of the earlier stream.
    EXPECT_FALSE(output.Play(Views({&a}, 48000), 0, "kelvoran_missing"));
    EXPECT_FALSE(output.IsPlaying());
    EXPECT_EQ(output.Poll(), AudioOutputState::Idle);
    EXPECT_EQ(m_capture.Entries(),
              (Entries{{MessageLevel::Error,
                        "AudioOutput::Play () :  no output device of that name :  \"kelvoran_missing\""}}));
}

TEST_F(AudioOutputTest, ADefaultOutputThatIsNotThereIsReported)
{
    // The default output names a sound card this machine does not have.
    Configure("pcm.!default {\n"
              "    type hw\n"
              "    card 9\n"
              "}\n");
    const Samples a = Noise(600, 10);
    AudioOutput output;
    EXPECT_FALSE(output.Play(Views({&a}, 48000), 0));
    EXPECT_FALSE(output.IsPlaying());
    EXPECT_EQ(output.Poll(), AudioOutputState::Idle);
    // No name was asked for, so the message has none, unlike the one for a missing named device.
    EXPECT_EQ(m_capture.Entries(), (Entries{{MessageLevel::Error, "AudioOutput::Play () :  no output device"}}));
}

TEST_F(AudioOutputTest, ADeviceFailingWhilePlayingEndsPlaybackWithAMessage)
{
    // The file plugin opens its file with the stream and fails on the first write.
    Configure_FileDevice(m_home.Join("no such folder/played.raw"));
    const Samples a = Noise(48000, 11);
    AudioOutput output;
    // Play itself succeeds, as the failure only comes with the first write; it is Poll that
    // reports Failed, once, together with the message.
    ASSERT_TRUE(output.Play(Views({&a}, 48000), 0));
    EXPECT_EQ(Poll_UntilOver(output), AudioOutputState::Failed);
    EXPECT_FALSE(output.IsPlaying());
    EXPECT_EQ(output.Poll(), AudioOutputState::Idle);
    EXPECT_LT(output.Position_Get(), a.size());
    EXPECT_EQ(m_capture.Entries(),
              (Entries{{MessageLevel::Error,
                        "AudioOutput::Poll () :  the output device stopped before the end :  \"default\""}}));
}

TEST_F(AudioOutputTest, RefusesWhatCannotBePlayedBeforeTouchingTheDevice)
{
    // No configuration written: these never reach the device.
    const Samples a = {1, 2, 3};
    const Samples empty;
    // Three samples have the indexes 0 to 2, so a start of 3 leaves nothing to play, just as empty
    // waves do from 0 on.
    const struct
    {
        const char *name;
        std::vector<PlayerWave> waves;
        uint64_t start;
        std::string message;
    } cases[] = {
        {"no waves", {}, 0, "AudioOutput::Play () :  no waves to play"},
        {"no rate", Views({&a}, 0), 0, "AudioOutput::Play () :  the first wave has no sample rate"},
        {"start at the end", Views({&a}, 8000), 3, "AudioOutput::Play () :  nothing to play from sample 3 on"},
        {"empty waves", Views({&empty, &empty}, 8000), 0, "AudioOutput::Play () :  nothing to play from sample 0 on"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        // The capture belongs to the fixture and lasts over all cases, so the messages of the
        // previous case must go first.
        m_capture.Clear();
        AudioOutput output;
        EXPECT_FALSE(output.Play(c.waves, c.start));
        EXPECT_FALSE(output.IsPlaying());
        // Requests that cannot be played give a warning, whereas the device failures in the tests
        // above give an error.
        EXPECT_EQ(m_capture.Entries(), (Entries{{MessageLevel::Warning, c.message}}));
    }
}

} // namespace
