// Every command of every menu and file tree while the device plays, without
// stopping it first: the player holds the arrays it reads, so no command, undo,
// redo, trim of the undo memory or close frees or writes what it plays. Run under
// AddressSanitizer and ThreadSanitizer, which see any such read.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_output.h"
#include "command/commands.h"
#include "data/wave.h"
#include "paced_sink.h"
#include "sound/project.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

constexpr uint32_t RATE = 8000;
constexpr uint32_t FRAMES = 20 * RATE; // longer than the test plays

class PlaybackCommands : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *name : {"HOME", "ALSA_CONFIG_PATH"})
        {
            const char *value = std::getenv(name);
            m_environment_before.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        setenv("HOME", m_dir.Path().c_str(), 1);
        setenv("ALSA_CONFIG_PATH", m_dir.Join("alsa.conf").c_str(), 1);
        // Four bytes a sample, two channels, at the waves' rate.
        m_sink.emplace(m_dir.Join("card"), uint64_t(RATE) * 8);
        const std::string configuration = Alsa_FilePcm("!default", m_dir.Join("card"));
        File_WriteBytes(m_dir.Join("alsa.conf"), Bytes(configuration.begin(), configuration.end()));

        Bytes stereo, mono;
        for (uint32_t i = 0; i < FRAMES; ++i)
        {
            Bytes_Add16(stereo, uint16_t(i * 37));
            Bytes_Add16(stereo, uint16_t(i * 41));
            Bytes_Add16(mono, uint16_t(i * 91));
        }
        File_WriteBytes(m_dir.Join("stereo.wav"), Wav_Canonical(2, 16, RATE, stereo));
        File_WriteBytes(m_dir.Join("mono.wav"), Wav_Canonical(1, 16, RATE, mono));
        m_project.Files_Open({m_dir.Join("stereo.wav"), m_dir.Join("mono.wav")});
        ASSERT_EQ(m_project.m_waves_num, 3u);
    }

    void TearDown() override
    {
        m_output.reset();
        m_sink.reset();
        for (const auto &[name, value] : m_environment_before)
        {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

    // Plays every wave from where the first one is now, on the paced device.
    void Play(uint64_t start)
    {
        std::vector<PlayerWave> waves;
        for (uint32_t i = 0; i < m_project.m_waves_num; ++i)
            waves.push_back(PlayerWave::Of(*m_project.m_waves[i]));
        ASSERT_TRUE(m_output->Play(waves, start, ""));
    }

    TempDir m_dir;
    std::vector<std::pair<const char *, std::optional<std::string>>> m_environment_before;
    std::optional<PacedSink> m_sink;
    std::optional<AudioOutput> m_output{std::in_place};
    Project m_project;
    Commands m_commands{m_project}; // no listener: nothing stops the playback
};

TEST_F(PlaybackCommands, EveryCommandWhilePlaying)
{
    MessageCapture quiet;
    // Small enough that the steps go while the commands run, freeing what they kept.
    m_project.m_history.Budget_Set(uint64_t(FRAMES) * 4);
    const WaveSelection all = WaveSelection::All(m_project.m_waves_num);
    const TimeRange second{MOMENT_SECOND, 2 * MOMENT_SECOND};
    Clipboard clipboard;

    const std::vector<std::pair<const char *, std::function<void()>>> commands = {
        {"amplify", [&] { m_commands.Amplify(all, 3, 2); }},
        {"amplify a range", [&] { m_commands.Amplify({0, 2}, 1, 2, &second); }},
        {"half", [&] { m_commands.Samplerate_Half({0}); }},
        {"double", [&] { m_commands.Samplerate_Double({1}); }},
        {"resample", [&] { m_commands.Resample({2}, 3, 4, false); }},
        {"undo", [&] { m_commands.Undo(); }},
        {"redo", [&] { m_commands.Redo(); }},
        {"cut", [&] { m_commands.Range_Cut(all, second, clipboard); }},
        {"paste", [&] { m_commands.Clipboard_Paste(all, 0, clipboard); }},
        {"delete", [&] { m_commands.Range_Delete({1}, second); }},
        {"crop", [&] { m_commands.Range_Crop({2}, {0, 5 * MOMENT_SECOND}); }},
        {"insert silence", [&] { m_commands.Silence_Insert(all, MOMENT_SECOND, MOMENT_SECOND); }},
        {"properties", [&] { m_commands.File_Properties_Set(0, {FILE_FORMAT__RIFF, 1, 16000, 24}); }},
        {"manage waves", [&] { m_commands.File_Waves_Set(0, {2, 0}); }},
        {"remove waves", [&] { m_commands.File_Waves_Remove(0, {0}); }},
        {"samples insert", [&] { m_commands.File_Samples_InsertRemove(1, {0}, true, 100, 4000, true); }},
        {"samples remove", [&] { m_commands.File_Samples_InsertRemove(1, {0}, false, 0, 4000, true); }},
        {"undo memory trimmed", [&] { m_project.m_history.Budget_Set(0); }},
        {"undo everything left", [&] {
             while (m_commands.Undo().IsDone())
             {
             }
         }},
        {"close", [&] { m_commands.File_Close(0); }},
        {"close the last", [&] { m_commands.File_Close(0); }},
    };
    Play(0);
    for (size_t i = 0; i < commands.size(); ++i)
    {
        SCOPED_TRACE(commands[i].first);
        commands[i].second();
        // The device goes on reading meanwhile; now and then it starts again on
        // what the waves hold now.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(m_output->Poll(), AudioOutputState::Playing);
        if (i % 5 == 4)
            Play(RATE / 10);
    }
    // Still reading: within a few periods, however slow a sanitized build and a
    // loaded machine make them.
    const uint64_t read_before = m_sink->BytesRead();
    for (int i = 0; i < 200 && m_sink->BytesRead() == read_before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(m_sink->BytesRead(), read_before) << "the device stopped reading";
    m_output->Stop();
}

} // namespace
