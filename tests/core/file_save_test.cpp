#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <random>

#include "data/sample.h"
#include "sound/file.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Entries = std::vector<MessageCapture::Entry>;
constexpr MessageLevel N = MessageLevel::Notify;
constexpr MessageLevel W = MessageLevel::Warning;
constexpr MessageLevel E = MessageLevel::Error;

// A file to be saved at `path`, in `format`, made of the given waves.
struct SaveFixture
{
    SaveFixture(const std::string &path, int32_t format, uint16_t bits, uint32_t rate, uint64_t samples_num)
    {
        file.m_file_name = path;
        file.m_save_name_chosen = true;
        file.m_info.format = format;
        file.m_info.subformat = format == FILE_FORMAT__RIFF ? 1 : 0;
        file.BitsPerSample_Set(bits);
        file.m_info.sample_rate = rate;
        file.m_info.samples_num = samples_num;
    }
    ~SaveFixture()
    {
        for (auto &wave : waves)
            Wave_ReleaseAll(*wave);
    }
    Wave &Wave_Append(const std::vector<int32_t> &samples)
    {
        waves.push_back(std::make_unique<Wave>());
        Wave &wave = *waves.back();
        EXPECT_TRUE(wave.Data_Allocate(samples.size()));
        for (size_t i = 0; i < samples.size(); ++i)
            wave.m_data[i] = samples[i];
        EXPECT_TRUE(file.Wave_Add(file.m_containing_waves_num, &wave));
        return wave;
    }

    File file;
    std::vector<std::unique_ptr<Wave>> waves;
};

TEST(FileSave, RiffThreeFramesEightBitMonoIs47Bytes)
{
    DebugCheckFailsTest checks;
    TempDir dir;
    const std::string path = dir.Join("three.wav");
    SaveFixture save(path, FILE_FORMAT__RIFF, 8, 8000, 3);
    save.Wave_Append({Sample_FromU8(0x10), Sample_FromU8(0x80), Sample_FromU8(0xFF)});
    MessageCapture capture;
    ASSERT_TRUE(save.file.Save());
    EXPECT_EQ(capture.Entries(), (Entries{{N, "file \"" + path + "\" saved"}}));
    const Bytes expected = {'R', 'I', 'F', 'F', 39,  0,   0,   0,   'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                            16,  0,   0,   0,   1,   0,   1,   0,   0x40, 0x1F, 0, 0,   0x40, 0x1F, 0, 0,
                            1,   0,   8,   0,   'd', 'a', 't', 'a', 3,   0,   0,   0,   0x10, 0x80, 0xFF};
    EXPECT_EQ(File_ReadBytes(path), expected);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"three.wav"});
}

// Only complete frames are written, and the header counts exactly those.
TEST(FileSave, ShortAndLongWavesInStereo)
{
    TempDir dir;
    const std::string path = dir.Join("short.wav");
    SaveFixture save(path, FILE_FORMAT__RIFF, 16, 48000, 20);
    std::vector<int32_t> left(25), right(10);
    for (int i = 0; i < 25; ++i)
        left[i] = Sample_FromS16(static_cast<int16_t>(100 + i));
    for (int i = 0; i < 10; ++i)
        right[i] = Sample_FromS16(static_cast<int16_t>(-100 - i));
    save.Wave_Append(left);
    save.Wave_Append(right);
    MessageCapture capture;
    ASSERT_TRUE(save.file.Save());
    const std::string in_file = ", in file :  \"" + path + "\"";
    const Entries expected = {{W, "File::Save () :  wave have 25 samples while necessary are 20" + in_file},
                              {W, "File::Save () :  wave have only 10 samples while necessary are 20" + in_file},
                              {N, "file \"" + path + "\" saved"}};
    EXPECT_EQ(capture.Entries(), expected);

    const Bytes bytes = File_ReadBytes(path);
    ASSERT_EQ(bytes.size(), 44u + 10 * 4);
    MemoryFile reread(bytes);
    capture.Clear();
    ASSERT_TRUE(reread.Detect());
    ASSERT_TRUE(reread.Load());
    EXPECT_TRUE(capture.Entries().empty());
    ASSERT_EQ(reread.file.m_info.samples_num, 10u);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(reread.waves[0]->m_data[i], left[i]);
        EXPECT_EQ(reread.waves[1]->m_data[i], right[i]);
    }
}

// Load, save, load: the samples come back identical and, for the canonical
// layout, so do the bytes.
struct RoundTrip
{
    int32_t format;
    uint16_t bits;
    uint16_t channels;
};

void PrintTo(const RoundTrip &trip, std::ostream *os)
{
    *os << (trip.format == FILE_FORMAT__RIFF ? "riff" : "raw") << trip.bits << "x" << trip.channels;
}

class FileRoundTrip : public testing::TestWithParam<RoundTrip>
{
};

TEST_P(FileRoundTrip, SamplesAndBytesComeBack)
{
    DebugCheckFailsTest checks;
    const RoundTrip trip = GetParam();
    const uint32_t frames = 3001;
    Bytes data;
    std::mt19937 random(trip.bits * 100 + trip.channels);
    for (uint32_t i = 0; i < frames * trip.channels * (trip.bits / 8); ++i)
        data.push_back(static_cast<uint8_t>(random()));
    const bool riff = trip.format == FILE_FORMAT__RIFF;
    const Bytes original = riff ? Wav_Canonical(trip.channels, trip.bits, 44100, data) : data;
    const char *name = riff ? "/sounds/in.wav" : "/sounds/in.raw";

    MessageCapture capture;
    MemoryFile first(original, name);
    if (riff)
        ASSERT_TRUE(first.Detect());
    else
        first.file.Raw_Setup(trip.bits, trip.channels, 44100);
    ASSERT_TRUE(first.Load());

    TempDir dir;
    const std::string path = dir.Join(riff ? "out.wav" : "out.raw");
    first.file.m_file_name = path;
    first.file.m_save_name_chosen = true;
    ASSERT_TRUE(first.file.Save());
    EXPECT_EQ(capture.Entries(), (Entries{{N, "file \"" + path + "\" saved"}}));
    EXPECT_EQ(File_ReadBytes(path), original);

    File second;
    second.m_file_name = path;
    if (riff)
        ASSERT_TRUE(second.Format_Detect());
    else
        second.Raw_Setup(trip.bits, trip.channels, 44100);
    EXPECT_EQ(second.m_info.samples_num, frames);
    std::vector<std::unique_ptr<Wave>> owned;
    std::vector<Wave *> waves;
    for (int j = 0; j < trip.channels; ++j)
    {
        owned.push_back(std::make_unique<Wave>());
        ASSERT_TRUE(owned.back()->Data_Allocate(frames));
        waves.push_back(owned.back().get());
    }
    ASSERT_TRUE(second.Waves_Load(waves.data(), trip.channels));
    for (int j = 0; j < trip.channels; ++j)
    {
        for (uint32_t i = 0; i < frames; ++i)
            if (owned[j]->m_data[i] != first.waves[j]->m_data[i])
            {
                ADD_FAILURE() << "channel " << j << " sample " << i;
                break;
            }
        Wave_ReleaseAll(*owned[j]);
    }
    EXPECT_EQ(capture.Entries().size(), 1u);
}

std::vector<RoundTrip> RoundTrips()
{
    std::vector<RoundTrip> trips;
    for (int32_t format : {FILE_FORMAT__RIFF, FILE_FORMAT__RAW})
        for (uint16_t bits : {8, 16, 32})
            for (uint16_t channels : {1, 2, 6})
                trips.push_back({format, bits, channels});
    return trips;
}

INSTANTIATE_TEST_SUITE_P(Formats, FileRoundTrip, testing::ValuesIn(RoundTrips()),
                         [](const testing::TestParamInfo<RoundTrip> &info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// A write that fails (here: the file-size limit of a child process) reports the
// error, never "saved", removes the temporary file and leaves the old file as it was.
TEST(FileSaveDeathTest, FailingWriteKeepsOldFile)
{
    TempDir dir;
    const std::string path = dir.Join("old.wav");
    const Bytes old = Wav_Canonical(1, 8, 8000, Bytes(100, 0x42));
    File_WriteBytes(path, old);

    // Runs in the child: saves a file far larger than the limit allows.
    const auto save_limited = [&path] {
        SaveFixture save(path, FILE_FORMAT__RIFF, 16, 48000, 200000);
        save.Wave_Append(std::vector<int32_t>(200000, 65536));
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = 100000;
        setrlimit(RLIMIT_FSIZE, &limit);
        MessageCapture capture;
        const bool saved = save.file.Save();
        for (const auto &entry : capture.Entries())
            std::fprintf(stderr, "[%d] %s\n", static_cast<int>(entry.level), entry.text.c_str());
        std::exit(saved ? 1 : 0);
    };
    EXPECT_EXIT(save_limited(),
        testing::ExitedWithCode(0),
        "\\[2\\] " + Regex_Escape("File::Save () :  can't write file :  \"" + path + "\""));

    EXPECT_EQ(File_ReadBytes(path), old);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"old.wav"});
}

TEST(FileSave, DirectoryMissingCannotOpen)
{
    TempDir dir;
    const std::string path = dir.Join("none/x.wav");
    SaveFixture save(path, FILE_FORMAT__RIFF, 16, 48000, 1);
    save.Wave_Append({0});
    MessageCapture capture;
    EXPECT_FALSE(save.file.Save());
    EXPECT_EQ(capture.Entries(), (Entries{{E, "File::Save () :  can't open file :  \"" + path + "\""}}));
}

TEST(FileSave, UnsupportedWidthKeepsOldFile)
{
    TempDir dir;
    const std::string path = dir.Join("wide.wav");
    const Bytes old = Wav_Canonical(1, 8, 8000, Bytes(10, 0x42));
    File_WriteBytes(path, old);
    SaveFixture save(path, FILE_FORMAT__RIFF, 40, 48000, 2);
    save.Wave_Append({1, 2});
    MessageCapture capture;
    EXPECT_FALSE(save.file.Save());
    EXPECT_EQ(capture.Entries(),
              (Entries{{E, "File::Save () :  internal error - 'm_bytes_per_sample' is 5, for file :  \"" + path + "\""}}));
    EXPECT_EQ(File_ReadBytes(path), old);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"wide.wav"});
}

// A file with no samples writes no frame and claims no missing sample.
TEST(FileSave, EmptyFileSavesHeaderOnly)
{
    TempDir dir;
    const std::string path = dir.Join("empty.wav");
    SaveFixture save(path, FILE_FORMAT__RIFF, 16, 48000, 0);
    save.Wave_Append({});
    save.Wave_Append({});
    MessageCapture capture;
    ASSERT_TRUE(save.file.Save());
    EXPECT_EQ(capture.Entries(), (Entries{{N, "file \"" + path + "\" saved"}}));
    EXPECT_EQ(File_ReadBytes(path), Wav_Canonical(2, 16, 48000, Bytes()));
}

TEST(FileSave, ReplacedFileKeepsItsPermissions)
{
    TempDir dir;
    const std::string path = dir.Join("mode.raw8");
    File_WriteBytes(path, Bytes(5, 1));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    SaveFixture save(path, FILE_FORMAT__RAW, 8, 48000, 2);
    save.Wave_Append({Sample_FromU8(7), Sample_FromU8(9)});
    MessageCapture capture;
    ASSERT_TRUE(save.file.Save());
    EXPECT_EQ(File_ReadBytes(path), (Bytes{7, 9}));
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

} // namespace
