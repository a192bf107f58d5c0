/*
 * Checks how sound files are read into waves: interleaved bytes become one array of 32-bit samples
 * per channel, and problems show up as warnings or errors. Sample bytes are built by hand, wrapped
 * in a WAV image or used raw, and loaded through MemoryFile, or through File directly where a test
 * supplies its own waves. The format comes first, from detection for WAV and from Raw_Setup for
 * raw data, because the sample count it yields sizes the waves. Warnings here go with a load that
 * still succeeds, errors with one that returns false and attaches nothing. Message lists are
 * compared whole, so an extra, missing or reordered entry fails too.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "data/sample.h"
#include "sound/file.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Entries = std::vector<MessageCapture::Entry>;
constexpr MessageLevel W = MessageLevel::Warning;
constexpr MessageLevel E = MessageLevel::Error;

TEST(FileLoad, StereoSixteenBitSplitsChannels)
{
    DebugCheckFailsTest checks;
    Bytes data;
    // Values are interleaved by frame: 1 and -1 form frame 0, 32767 and -32768 form frame 1, so
    // channel 0 must receive 1 and 32767.
    for (int16_t value : {int16_t(1), int16_t(-1), int16_t(32767), int16_t(-32768)})
        Bytes_Add16(data, static_cast<uint16_t>(value));
    MessageCapture capture;
    MemoryFile memory(Wav_Canonical(2, 16, 48000, data));
    ASSERT_TRUE(memory.Detect());
    ASSERT_TRUE(memory.Load());
    EXPECT_TRUE(capture.Entries().empty());
    // A 16-bit sample fills the upper half of the 32-bit one, that is, it is multiplied by 65536.
    // The lowest value, -32768, therefore lands exactly on INT32_MIN.
    EXPECT_EQ(memory.waves[0]->m_data[0], 65536);
    EXPECT_EQ(memory.waves[1]->m_data[0], -65536);
    EXPECT_EQ(memory.waves[0]->m_data[1], 32767 * 65536);
    EXPECT_EQ(memory.waves[1]->m_data[1], INT32_MIN);
    // Attached: a reference each, the rate, the file's list.
    EXPECT_EQ(memory.file.m_containing_waves_num, 2);
    for (int j = 0; j < 2; ++j)
    {
        EXPECT_EQ(memory.file.m_waves[j], memory.waves[j].get());
        // One reference was there before the load and attaching adds the second; after a failed
        // load the count stays at 1, as the cut-short test shows.
        EXPECT_EQ(memory.waves[j]->m_references_count, 2);
        EXPECT_EQ(memory.waves[j]->m_sample_rate, 48000u);
        EXPECT_EQ(memory.waves[j]->m_moment_begin, 0);
    }
}

// Frames straddle the 64 KiB block boundaries of the file and the boundaries of
// the loader's own reads; block aligns wider than the samples leave bytes out.
struct Layout
{
    uint16_t channels;
    uint16_t bits;
    // Bytes from one frame to the next; at least channels * bits / 8, and any excess is filler
    // that belongs to no channel.
    uint16_t block_align;
    uint32_t frames;
};

// Both the writer and the checker call this, so no copy of the expected samples is kept. Mixing in
// the channel makes swapped channels show up, and the shifted frame number varies the low bits
// further over long files. Unsigned arithmetic makes the wrap-around well defined.
uint32_t Pattern(uint32_t frame, uint32_t channel)
{
    return (frame * 2654435761u) ^ (channel * 40503u) ^ (frame >> 7);
}

class FileLoadLayout : public testing::TestWithParam<Layout>
{
};

TEST_P(FileLoadLayout, EverySampleInPlace)
{
    const Layout layout = GetParam();
    const unsigned bytes = layout.bits / 8;
    Bytes data;
    data.reserve(static_cast<size_t>(layout.frames) * layout.block_align);
    for (uint32_t f = 0; f < layout.frames; ++f)
    {
        for (uint32_t c = 0; c < layout.channels; ++c)
        {
            const uint32_t value = Pattern(f, c);
            // Low byte first, as WAV stores samples. Narrow samples keep only the low bytes: frame
            // 1 of channel 0 is 0x9E3779B1, stored as B1 for 8 bits and as B1 79 for 16.
            for (unsigned b = 0; b < bytes; ++b)
                data.push_back(static_cast<uint8_t>(value >> (8 * b)));
        }
        // With 2 channels of 16 bits and a block align of 7, this adds 3 bytes per frame. A loader
        // that stepped by 4 would read the filler as samples.
        for (unsigned extra = layout.channels * bytes; extra < layout.block_align; ++extra)
            data.push_back(0xEE);
    }
    MemoryFile memory(Riff(Bytes_Concat({Chunk("fmt ", Fmt(1, layout.channels, 48000, layout.block_align, layout.bits)),
                                         Chunk("data", data)})));
    MessageCapture capture;
    ASSERT_TRUE(memory.Detect());
    ASSERT_TRUE(memory.Load());
    EXPECT_TRUE(capture.Entries().empty());
    ASSERT_EQ(memory.file.m_info.samples_num, layout.frames);
    for (uint32_t c = 0; c < layout.channels; ++c)
    {
        const Wave &wave = *memory.waves[c];
        uint32_t wrong = 0;
        for (uint32_t f = 0; f < layout.frames; ++f)
        {
            const uint32_t value = Pattern(f, c);
            int32_t expected;
            // The last branch compares the full 32 bits of the pattern, so it fits only 32-bit
            // layouts; a layout of another width needs its own branch.
            if (bytes == 1)
                expected = Sample_FromU8(static_cast<uint8_t>(value));
            else if (bytes == 2)
                expected = Sample_FromS16(static_cast<int16_t>(static_cast<uint16_t>(value)));
            else
                expected = static_cast<int32_t>(value);
            // The increment runs only on a mismatch, so every wrong sample is counted but just the
            // first three are printed, which keeps a shifted channel from flooding the output.
            if (wave.m_data[f] != expected && wrong++ < 3)
                ADD_FAILURE() << "channel " << c << " frame " << f << ": " << wave.m_data[f] << " != " << expected;
        }
        EXPECT_EQ(wrong, 0u) << "channel " << c;
    }
}

// Each layout holds over a million data bytes, so many 64 KiB boundaries are crossed. In the
// first, data starts at 44 and frame 8186 at 44 + 8186 * 8 = 65532, which puts the boundary
// between its two channels. The last has 2 sample bytes and 65533 filler bytes in each frame.
INSTANTIATE_TEST_SUITE_P(Layouts, FileLoadLayout,
                         testing::Values(Layout{2, 32, 8, 140000},  // a frame at file offset 65532
                                         Layout{1, 8, 1, 1100000}, Layout{3, 16, 6, 200000},
                                         Layout{2, 16, 7, 170000}, Layout{6, 32, 24, 50000},
                                         Layout{1, 16, 65535, 40}));

TEST(FileLoad, DataOfTenBytesLeavesTwo)
{
    MessageCapture capture;
    // Frames take 4 bytes, so 10 bytes give 2 whole frames and 2 bytes over. The remainder costs a
    // warning, not the load.
    MemoryFile memory(Wav_Canonical(2, 16, 48000, Bytes(10, 0x01)));
    ASSERT_TRUE(memory.Detect());
    ASSERT_TRUE(memory.Load());
    EXPECT_EQ(memory.waves[0]->m_samples_num, 2u);
    const Entries expected = {
        {W, "File::Waves_Load () :  2 bytes remain in data chunk in file :  \"/sounds/test.wav\""}};
    EXPECT_EQ(capture.Entries(), expected);
}

TEST(FileLoad, EmptyDataAttachesEmptyWaves)
{
    MessageCapture capture;
    MemoryFile memory(Wav_Canonical(2, 16, 48000, Bytes()));
    ASSERT_TRUE(memory.Detect());
    ASSERT_TRUE(memory.Load());
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(memory.file.m_containing_waves_num, 2);
    EXPECT_EQ(memory.waves[0]->m_samples_num, 0u);
    EXPECT_EQ(memory.waves[1]->m_samples_num, 0u);
}

TEST(FileLoad, RawFormatFromSetup)
{
    Bytes data;
    for (int16_t value : {int16_t(5), int16_t(-5)})
        Bytes_Add16(data, static_cast<uint16_t>(value));
    // Zero padding brings the data to 100 bytes, hence 50 mono samples of 2 bytes.
    data.resize(100, 0);
    MessageCapture capture;
    MemoryFile memory(data, "/sounds/x.RAW16");
    // Raw data has no header to detect, so the caller states bits, channels and rate, and the
    // sample count follows from the length.
    memory.file.Raw_Setup(16, 1, 48000);
    const FileInfo &info = memory.file.m_info;
    EXPECT_EQ(info.format, FILE_FORMAT__RAW);
    EXPECT_EQ(info.subformat, 0);
    EXPECT_EQ(info.bits_per_sample, 16);
    EXPECT_EQ(info.channels_num, 1);
    EXPECT_EQ(info.sample_rate, 48000u);
    EXPECT_EQ(info.samples_num, 50u);
    EXPECT_EQ(memory.file.m_sample_size, 2);
    ASSERT_TRUE(memory.Load());
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(memory.waves[0]->m_data[0], 5 * 65536);
    EXPECT_EQ(memory.waves[0]->m_data[1], -5 * 65536);
}

TEST(FileLoad, RawOddLengthLeavesAByte)
{
    MessageCapture capture;
    MemoryFile memory(Bytes(101, 0), "/sounds/x.raw32");
    memory.file.Raw_Setup(32, 1, 48000);
    // 101 bytes at 4 per sample make 25 samples, with 1 byte left for the load to report.
    EXPECT_EQ(memory.file.m_info.samples_num, 25u);
    ASSERT_TRUE(memory.Load());
    const Entries expected = {{W, "File::Waves_Load () :  1 bytes remain in data chunk in file :  \"/sounds/x.raw32\""}};
    EXPECT_EQ(capture.Entries(), expected);
}

// A raw file that changed length between set-up and load: a wave never gets more
// samples than it holds, and the ones the file no longer has are 0.
TEST(FileLoad, RawFileChangedSinceSetup)
{
    // Declared outside the two blocks so that the memory outlives the files that are given a bare
    // pointer to it.
    Bytes grown(20, 0x90);
    Bytes shrunk(12, 0x90);
    {
        MessageCapture capture;
        MemoryFile memory(Bytes(16, 0x90), "/sounds/x.raw8");
        memory.file.Raw_Setup(8, 1, 48000);
        // Swapping the source after set-up leaves the sample count at 16 while 20 bytes can now be
        // read; doing it before would give no mismatch.
        memory.file.Source_SetMemory(grown.data(), grown.size());
        ASSERT_TRUE(memory.Load());
        EXPECT_EQ(memory.waves[0]->m_samples_num, 16u);
        EXPECT_EQ(memory.waves[0]->m_data[15], Sample_FromU8(0x90));
        const Entries expected = {
            {W, "File::Waves_Load () :  wave size 16 is not equal to samples number 20  in file :  \"/sounds/x.raw8\""}};
        EXPECT_EQ(capture.Entries(), expected);
    }
    {
        MessageCapture capture;
        MemoryFile memory(Bytes(16, 0x90), "/sounds/x.raw8");
        memory.file.Raw_Setup(8, 1, 48000);
        memory.file.Source_SetMemory(shrunk.data(), shrunk.size());
        ASSERT_TRUE(memory.Load());
        // Index 11 is the last sample the shortened data still provides; the four after it have no
        // source bytes.
        EXPECT_EQ(memory.waves[0]->m_data[11], Sample_FromU8(0x90));
        for (int i = 12; i < 16; ++i)
            EXPECT_EQ(memory.waves[0]->m_data[i], 0) << i;
        const Entries expected = {
            {W, "File::Waves_Load () :  wave size 16 is not equal to samples number 12  in file :  \"/sounds/x.raw8\""}};
        EXPECT_EQ(capture.Entries(), expected);
    }
}

// A wave whose allocation was refused holds no samples: nothing is written into it.
TEST(FileLoad, WaveWithoutSamplesGetsNone)
{
    MessageCapture capture;
    MemoryFile memory(Bytes(16, 0x90), "/sounds/x.raw8");
    memory.file.Raw_Setup(8, 1, 48000);
    Wave empty;
    Wave *waves[] = {&empty};
    // Called directly, since the test has to pass in its own wave, one that never had
    // Data_Allocate called on it.
    ASSERT_TRUE(memory.file.Waves_Load(waves, 1));
    EXPECT_FALSE(empty.m_data);
    const Entries expected = {
        {W, "File::Waves_Load () :  wave size 0 is not equal to samples number 16  in file :  \"/sounds/x.raw8\""}};
    EXPECT_EQ(capture.Entries(), expected);
    // Done while both objects are alive: locals are destroyed in reverse order, so the wave goes
    // before the file it was given to.
    Wave_ReleaseAll(empty);
}

// A raw file that cannot be opened gets 0 samples at set-up; the load reports it.
TEST(FileLoad, RawFileMissing)
{
    TempDir dir;
    const std::string path = dir.Join("missing.raw16");
    File file;
    file.m_file_name = path;
    MessageCapture capture;
    file.Raw_Setup(16, 1, 48000);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(file.m_info.format, FILE_FORMAT__RAW);
    EXPECT_EQ(file.m_info.samples_num, 0u);
    EXPECT_EQ(file.m_info.channels_num, 1);
    Wave wave;
    // Zero samples is a valid request, so the allocation must succeed and the load gets as far as
    // opening the file.
    ASSERT_TRUE(wave.Data_Allocate(file.m_info.samples_num));
    Wave *waves[] = {&wave};
    EXPECT_FALSE(file.Waves_Load(waves, 1));
    // Two entries in this order: the failure itself, then the system's text for the open error.
    const Entries expected = {{E, "File::Waves_Load () :  can't open file :  \"" + path + "\""},
                              {E, "File::Waves_Load () :  No such file or directory :  \"" + path + "\""}};
    EXPECT_EQ(capture.Entries(), expected);
    EXPECT_EQ(file.m_containing_waves_num, 0);
    Wave_ReleaseAll(wave);
}

// A file cut short after its header was read: the load ends early, attaches
// nothing, and the waves hold zeros rather than undefined samples.
TEST(FileLoad, FileCutShortEndsEarlyWithZeros)
{
    TempDir dir;
    const std::string path = dir.Join("cut.wav");
    File_WriteBytes(path, Wav_Canonical(2, 16, 48000, Bytes(4 * 300000, 0x7F)));
    File file;
    file.m_file_name = path;
    ASSERT_TRUE(file.Format_Detect());
    std::vector<std::unique_ptr<Wave>> owned;
    Wave *waves[2];
    for (int j = 0; j < 2; ++j)
    {
        owned.push_back(std::make_unique<Wave>());
        ASSERT_TRUE(owned[j]->Data_Allocate(file.m_info.samples_num));
        // Without a non-zero fill, memory that happened to be zero would let the final check pass
        // even if the load cleared nothing.
        for (uint64_t i = 0; i < owned[j]->m_samples_num; ++i)
            owned[j]->m_data[i] = 12345; // stands for whatever memory held
        waves[j] = owned[j].get();
    }
    // Keeps the 44 header bytes and 1000 of the 300000 frames. It must follow Format_Detect, so
    // that the waves are sized for the full length and the shortage is met only during the load.
    ASSERT_EQ(truncate(path.c_str(), 44 + 4 * 1000), 0);
    MessageCapture capture;
    EXPECT_FALSE(file.Waves_Load(waves, 2));
    const Entries expected = {{E, "File::Waves_Load () :  can't read file :  \"" + path + "\""}};
    EXPECT_EQ(capture.Entries(), expected);
    EXPECT_EQ(file.m_containing_waves_num, 0);
    for (int j = 0; j < 2; ++j)
    {
        EXPECT_EQ(owned[j]->m_references_count, 1);
        // Counts over the whole wave, including the 1000 frames still in the file: their bytes are
        // 0x7F, so a partly kept read would show up here.
        uint64_t non_zero = 0;
        for (uint64_t i = 0; i < owned[j]->m_samples_num; ++i)
            non_zero += owned[j]->m_data[i] != 0;
        EXPECT_EQ(non_zero, 0u);
        Wave_ReleaseAll(*owned[j]);
    }
}

} // namespace
