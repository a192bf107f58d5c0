// 24-bit, float and RF64 files: read from files that sox and Python's wave
// module write, and from small hand-built headers; each decoded sample is
// compared with what sox decodes; every format saved and read back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "data/sample.h"
#include "sound/file.h"
#include "sound/file_float.h"
#include "sound/file_riff_header.h"
#include "sound/project.h"
#include "sound/sample_encoding.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Entries = std::vector<MessageCapture::Entry>;
constexpr MessageLevel N = MessageLevel::Notify;
constexpr MessageLevel W = MessageLevel::Warning;
constexpr MessageLevel E = MessageLevel::Error;
const std::string IN_P = " in file :  \"/sounds/test.wav\"";

// --- Tools ---

// A file opened from disk as the project opens it, its waves owned here.
struct DiskFile
{
    explicit DiskFile(const std::string &path) { file.m_file_name = path; }
    ~DiskFile()
    {
        for (auto &wave : waves)
            Wave_ReleaseAll(*wave);
    }
    bool Detect() { return file.Format_Detect(); }
    bool Load()
    {
        std::vector<Wave *> pointers;
        for (uint16_t i = 0; i < file.m_info.channels_num; ++i)
        {
            waves.push_back(std::make_unique<Wave>());
            waves.back()->Data_Allocate(file.m_info.samples_num);
            pointers.push_back(waves.back().get());
        }
        return file.Waves_Load(pointers.data(), static_cast<int32_t>(pointers.size()));
    }
    // The samples of every wave, interleaved as a file holds them.
    std::vector<int32_t> Interleaved() const
    {
        std::vector<int32_t> samples;
        const uint64_t frames = waves.empty() ? 0 : waves[0]->m_samples_num;
        for (uint64_t i = 0; i < frames; ++i)
            for (const auto &wave : waves)
                samples.push_back(wave->m_data[i]);
        return samples;
    }
    File file;
    std::vector<std::unique_ptr<Wave>> waves;
};

// The bytes of a file's "data" chunk as the reader located it.
Bytes Data_Get(const File &file, const Bytes &bytes)
{
    const RiffChunk &data = file.m_riff_chunks[static_cast<size_t>(file.m_riff_chunk_data)];
    return Bytes(bytes.begin() + data.offset, bytes.begin() + data.offset + static_cast<std::ptrdiff_t>(data.size));
}

void Bytes_Add64(Bytes &bytes, uint64_t value)
{
    Bytes_Add32(bytes, static_cast<uint32_t>(value));
    Bytes_Add32(bytes, static_cast<uint32_t>(value >> 32));
}

void Bytes_AddF32(Bytes &bytes, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Bytes_Add32(bytes, bits);
}

void Bytes_AddF64(Bytes &bytes, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    Bytes_Add64(bytes, bits);
}

// --- Files that sox and Python write, decoded as sox decodes them ---

struct ToolFixture
{
    const char *name;
    // Writes the file at $F; run by the shell.
    const char *command;
    uint16_t channels;
    uint16_t bits;
    int32_t subformat;
};

void PrintTo(const ToolFixture &fixture, std::ostream *os)
{
    *os << fixture.name;
}

class FileFormatsFromTools : public testing::TestWithParam<ToolFixture>
{
};

TEST_P(FileFormatsFromTools, EverySampleAsSoxDecodesIt)
{
    DebugCheckFailsTest checks;
    const ToolFixture fixture = GetParam();
    TempDir dir;
    const std::string path = dir.Join("in.wav");
    Shell_Run("F=" + Shell_Quote(path) + "; " + fixture.command);

    MessageCapture capture;
    DiskFile disk(path);
    ASSERT_TRUE(disk.Detect());
    EXPECT_EQ(disk.file.m_info.channels_num, fixture.channels);
    EXPECT_EQ(disk.file.m_info.bits_per_sample, fixture.bits);
    EXPECT_EQ(disk.file.m_info.subformat, fixture.subformat);
    ASSERT_TRUE(disk.Load());
    EXPECT_TRUE(capture.Entries().empty());
    const std::vector<int32_t> ours = disk.Interleaved();
    EXPECT_GT(ours.size(), 1000u);
    Samples_ExpectEqual(ours, Sox_Decode(path), fixture.name);
}

const char *const PYTHON_WAVE_24 =
    "python3 -c 'import sys, wave, random\n"
    "r = random.Random(24)\n"
    "w = wave.open(sys.argv[1], \"wb\"); w.setnchannels(2); w.setsampwidth(3); w.setframerate(44100)\n"
    "w.writeframes(bytes(r.randrange(256) for i in range(6 * 30001))); w.close()' \"$F\"";

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FileFormatsFromTools,
    testing::Values(
        // sox writes 24 bits in the extensible chunk; "wavpcm" the plain one.
        ToolFixture{"sox_24_mono_extensible", "sox -R -n -r 48000 -c 1 -b 24 \"$F\" synth 0.5 whitenoise", 1, 24, 1},
        ToolFixture{"sox_24_stereo_extensible",
                    "sox -R -n -r 48000 -c 2 -b 24 \"$F\" synth 0.5 sine 440 whitenoise gain -3", 2, 24, 1},
        ToolFixture{"sox_24_mono_plain", "sox -R -n -r 44100 -c 1 -b 24 -t wavpcm \"$F\" synth 0.5 whitenoise", 1, 24,
                    1},
        ToolFixture{"sox_24_stereo_plain",
                    "sox -R -n -r 44100 -c 2 -b 24 -t wavpcm \"$F\" synth 0.5 whitenoise sine 1000", 2, 24, 1},
        ToolFixture{"sox_24_six_channels", "sox -R -n -r 48000 -c 6 -b 24 \"$F\" synth 0.2 whitenoise", 6, 24, 1},
        ToolFixture{"python_wave_24_stereo", PYTHON_WAVE_24, 2, 24, 1},
        ToolFixture{"sox_float32_mono",
                    "sox -R -n -r 48000 -c 1 -e floating-point -b 32 \"$F\" synth 0.5 whitenoise", 1, 32,
                    FILE_SUBFORMAT__FLOAT},
        ToolFixture{"sox_float32_stereo",
                    "sox -R -n -r 48000 -c 2 -e floating-point -b 32 \"$F\" synth 0.5 sine 440 whitenoise gain -3", 2, 32,
                    FILE_SUBFORMAT__FLOAT},
        ToolFixture{"sox_float32_three",
                    "sox -R -n -r 48000 -c 3 -e floating-point -b 32 \"$F\" synth 0.5 whitenoise gain -3", 3, 32,
                    FILE_SUBFORMAT__FLOAT},
        ToolFixture{"sox_float64_stereo",
                    "sox -R -n -r 48000 -c 2 -e floating-point -b 64 \"$F\" synth 0.5 whitenoise sine 300 gain -3", 2, 64,
                    FILE_SUBFORMAT__FLOAT},
        // A float file of a 16-bit source, as editors export one.
        ToolFixture{"sox_float32_from_16",
                    "sox -R -n -r 8000 -c 1 -b 16 \"$F.16.wav\" synth 0.5 whitenoise && "
                    "sox \"$F.16.wav\" -e floating-point -b 32 \"$F\" && rm \"$F.16.wav\"",
                    1, 32, FILE_SUBFORMAT__FLOAT}),
    [](const testing::TestParamInfo<ToolFixture> &info) { return std::string(info.param.name); });

// --- Hand-built headers ---

// 20 valid bits in a 24-bit container read as 24-bit samples.
TEST(FileFormats, TwentyValidBitsInTwentyFourReadAsTwentyFour)
{
    DebugCheckFailsTest checks;
    Bytes data = {0x10, 0x32, 0x54, 0xF0, 0xFF, 0x80, 0x00, 0x00, 0x00, 0xF0, 0xFF, 0x7F};
    MessageCapture capture;
    MemoryFile memory(Riff(Bytes_Concat({Chunk("fmt ", Fmt_Extensible(2, 48000, 6, 24, 20, 1)), Chunk("data", data)})));
    ASSERT_TRUE(memory.Detect());
    EXPECT_EQ(memory.file.m_info.bits_per_sample, 24);
    ASSERT_TRUE(memory.Load());
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(memory.waves[0]->m_data[0], 0x54321000);
    EXPECT_EQ(memory.waves[1]->m_data[0], static_cast<int32_t>(0x80FFF000u));
    EXPECT_EQ(memory.waves[0]->m_data[1], 0);
    EXPECT_EQ(memory.waves[1]->m_data[1], 0x7FFFF000);
}

// 24 bits in 4-byte containers, under a plain header (24 bits, block align 4 a
// channel) or an extensible one (24 valid bits of 32): right-justified, sign in
// bit 23, unless every container has a zero low byte.
struct Container24Case
{
    const char *name;
    std::vector<uint32_t> containers; // stereo, interleaved
    std::vector<int32_t> samples;
};

void PrintTo(const Container24Case &c, std::ostream *os)
{
    *os << c.name;
}

class FileFormats24In32 : public testing::TestWithParam<Container24Case>
{
};

TEST_P(FileFormats24In32, ReadsByJustification)
{
    DebugCheckFailsTest checks;
    const Container24Case c = GetParam();
    Bytes data;
    for (uint32_t container : c.containers)
        Bytes_Add32(data, container);
    for (const bool extensible : {false, true})
    {
        const Bytes fmt = extensible ? Fmt_Extensible(2, 48000, 8, 32, 24, 1) : Fmt(1, 2, 48000, 8, 24);
        MessageCapture capture;
        MemoryFile memory(Riff(Bytes_Concat({Chunk("fmt ", fmt), Chunk("data", data)})));
        ASSERT_TRUE(memory.Detect()) << extensible;
        EXPECT_EQ(memory.file.m_info.bits_per_sample, 24);
        EXPECT_EQ(memory.file.m_sample_size, 8);
        EXPECT_EQ(memory.file.m_info.samples_num, c.containers.size() / 2);
        ASSERT_TRUE(memory.Load());
        EXPECT_TRUE(capture.Entries().empty());
        std::vector<int32_t> got;
        for (uint64_t i = 0; i < memory.file.m_info.samples_num; ++i)
            for (int j = 0; j < 2; ++j)
                got.push_back(memory.waves[static_cast<size_t>(j)]->m_data[i]);
        EXPECT_EQ(got, c.samples) << (extensible ? "extensible" : "plain");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileFormats24In32,
    testing::Values(
        // What ALSA's recorder writes: -96 as 0xFFFFFFA0, not 16777120.
        Container24Case{"right_justified",
                        {0xFFFFFFA0u, 0x007FFFFFu, 0x00800000u, 0x00000001u, 0xFF000000u, 0x12FFFF00u},
                        {-96 * 256, 0x7FFFFF00, INT32_MIN, 256, 0, -65536}},
        // One non-zero low byte anywhere makes the whole file right-justified.
        Container24Case{"right_justified_by_one_low_byte",
                        {0x12345600u, 0xABCDEF00u, 0x00000000u, 0x00000080u},
                        {0x34560000, static_cast<int32_t>(0xCDEF0000u), 0, 0x8000}},
        Container24Case{"left_justified",
                        {0x12345600u, 0xABCDEF00u, 0x7FFFFF00u, 0x80000000u},
                        {0x12345600, static_cast<int32_t>(0xABCDEF00u), 0x7FFFFF00, INT32_MIN}},
        Container24Case{"silence", {0, 0, 0, 0}, {0, 0, 0, 0}}),
    [](const testing::TestParamInfo<Container24Case> &info) { return std::string(info.param.name); });

// Mono 24-bit packed samples, an odd count, one frame straddling every read.
TEST(FileFormats, PackedTwentyFourAcrossReads)
{
    DebugCheckFailsTest checks;
    const uint32_t frames = 400001;
    Bytes data;
    std::mt19937 random(3);
    std::vector<int32_t> expected;
    for (uint32_t i = 0; i < frames; ++i)
    {
        const uint32_t value = static_cast<uint32_t>(random()) & 0xFFFFFF;
        for (int b = 0; b < 3; ++b)
            data.push_back(static_cast<uint8_t>(value >> (8 * b)));
        expected.push_back(static_cast<int32_t>(value << 8));
    }
    MemoryFile memory(Wav_Canonical(1, 24, 96000, data));
    MessageCapture capture;
    ASSERT_TRUE(memory.Detect());
    ASSERT_TRUE(memory.Load());
    EXPECT_TRUE(capture.Entries().empty());
    ASSERT_EQ(memory.waves[0]->m_samples_num, frames);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), memory.waves[0]->m_data.get()));
}

// The decoding loops of 32-bit floats (vectorised, single precision) give what the
// one rule of Sample_FromF32 gives, value by value and in the clipped count: four
// million bit patterns spread over every exponent, sign, infinity and NaN, read
// as mono and as the left channel of stereo, in both byte orders.
TEST(FileFormats, FloatDecodingLoopsFollowTheRule)
{
    constexpr size_t values_num = size_t(1) << 22;
    std::vector<uint32_t> patterns(values_num);
    for (size_t i = 0; i < values_num; ++i)
        patterns[i] = static_cast<uint32_t>(i * 1031u + (i >> 12) * 0x9E3779B9u);
    for (const size_t channels : {size_t(1), size_t(2)})
        for (const bool big : {false, true})
        {
            SCOPED_TRACE(testing::Message() << channels << " channel(s), " << (big ? "big" : "little") << "-endian");
            std::vector<uint8_t> bytes(values_num * channels * 4, 0x55);
            for (size_t i = 0; i < values_num; ++i)
            {
                const uint32_t bits = big ? __builtin_bswap32(patterns[i]) : patterns[i];
                std::memcpy(&bytes[i * channels * 4], &bits, 4);
            }
            std::vector<int32_t> out(values_num);
            uint64_t clipped = 0;
            (big ? Channel_DecodeF32Be : Channel_DecodeF32)(bytes.data(), channels * 4, values_num, out.data(),
                                                            clipped);
            uint64_t clipped_expected = 0;
            size_t wrong = 0;
            for (size_t i = 0; i < values_num; ++i)
            {
                float x;
                std::memcpy(&x, &patterns[i], 4);
                const int32_t expected = Sample_FromF32(x, clipped_expected);
                if (out[i] != expected && wrong++ < 5)
                    ADD_FAILURE() << "pattern 0x" << std::hex << patterns[i] << ": " << std::dec << out[i]
                                  << " instead of " << expected;
            }
            EXPECT_EQ(wrong, 0u);
            EXPECT_EQ(clipped, clipped_expected);
        }
}

// Float edges: -1, 0, just below 1, halves (rounded away from zero), and values
// at or beyond full scale, clipped and counted in one warning per file.
TEST(FileFormats, FloatEdgesRoundAndClip)
{
    DebugCheckFailsTest checks;
    const double step = 1.0 / 2147483648.0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Value
    {
        double x;
        int32_t sample;
        bool clipped;
    };
    const std::vector<Value> values = {
        {-1.0, INT32_MIN, false},
        {0.0, 0, false},
        {-0.0, 0, false},
        {1.0 - 1.0 / 16777216.0, 2147483520, false}, // the float just below 1
        {0.5, 1073741824, false},
        {-0.25, -536870912, false},
        {0.5 * step, 1, false},
        {-0.5 * step, -1, false},
        {1.5 * step, 2, false},
        {-2.5 * step, -3, false},
        {1.0, INT32_MAX, true},
        {1.5, INT32_MAX, true},
        {-1.5, INT32_MIN, true},
        {inf, INT32_MAX, true},
        {-inf, INT32_MIN, true},
        {nan, 0, true},
    };
    for (const uint16_t bits : {32, 64})
    {
        for (const bool extensible : {false, true})
        {
            Bytes data;
            for (const Value &value : values)
                bits == 32 ? Bytes_AddF32(data, static_cast<float>(value.x)) : Bytes_AddF64(data, value.x);
            const uint16_t align = bits / 8;
            const Bytes fmt = extensible ? Fmt_Extensible(1, 48000, align, bits, bits, 3) : Fmt(3, 1, 48000, align, bits);
            MessageCapture capture;
            MemoryFile memory(Riff(Bytes_Concat({Chunk("fmt ", fmt), Chunk("data", data)})));
            ASSERT_TRUE(memory.Detect());
            EXPECT_EQ(memory.file.m_info.subformat, FILE_SUBFORMAT__FLOAT);
            EXPECT_EQ(memory.file.m_info.bits_per_sample, bits);
            ASSERT_TRUE(memory.Load());
            for (size_t i = 0; i < values.size(); ++i)
                EXPECT_EQ(memory.waves[0]->m_data[i], values[i].sample) << bits << " bits, value " << i;
            const Entries expected = {
                {W, "File::Waves_Load () :  6 float samples out of range clipped" + IN_P}};
            EXPECT_EQ(capture.Entries(), expected);
        }
    }
}

// A double that lies a hair below a half rounds down; adding 0.5 in doubles would not.
TEST(FileFormats, DoubleBelowAHalfRoundsDown)
{
    Bytes data;
    Bytes_AddF64(data, 0.49999999999999994 / 2147483648.0);
    Bytes_AddF64(data, -0.49999999999999994 / 2147483648.0);
    MemoryFile memory(Riff(Bytes_Concat({Chunk("fmt ", Fmt(3, 1, 8000, 8, 64)), Chunk("data", data)})));
    ASSERT_TRUE(memory.Detect());
    ASSERT_TRUE(memory.Load());
    EXPECT_EQ(memory.waves[0]->m_data[0], 0);
    EXPECT_EQ(memory.waves[0]->m_data[1], 0);
}

// --- RF64 and BW64 ---

const uint8_t RF64_SAMPLES[] = {0x01, 0x00, 0xFE, 0xFF, 0x2C, 0x01, 0x00, 0x80, 0xFF, 0x7F, 0x00, 0x00};

// "RF64" (or "BW64"), 0xFFFFFFFF, "WAVE", "ds64" with the given sizes and table,
// then `chunks`. riff_size 0 means the true size.
Bytes Rf64(const char *fourcc, const Bytes &chunks, uint64_t data_size, uint64_t sample_count,
           const std::vector<std::pair<const char *, uint64_t>> &table = {}, uint64_t riff_size = 0,
           uint32_t riff_size32 = UINT32_MAX)
{
    Bytes ds64;
    const uint64_t whole = 4 + 8 + 28 + 12 * table.size() + chunks.size();
    Bytes_Add64(ds64, riff_size ? riff_size : whole);
    Bytes_Add64(ds64, data_size);
    Bytes_Add64(ds64, sample_count);
    Bytes_Add32(ds64, static_cast<uint32_t>(table.size()));
    for (const auto &entry : table)
    {
        Bytes_AddText(ds64, entry.first);
        Bytes_Add64(ds64, entry.second);
    }
    Bytes bytes;
    Bytes_AddText(bytes, fourcc);
    Bytes_Add32(bytes, riff_size32);
    Bytes_AddText(bytes, "WAVE");
    const Bytes all = Bytes_Concat({bytes, Chunk("ds64", ds64), chunks});
    return all;
}

Bytes Rf64_Stereo16(const char *fourcc)
{
    const Bytes data(RF64_SAMPLES, RF64_SAMPLES + sizeof RF64_SAMPLES);
    return Rf64(fourcc,
                Bytes_Concat({Chunk("fmt ", Fmt(1, 2, 48000, 4, 16)), Chunk_Sized("data", UINT32_MAX, data)}),
                data.size(), 3);
}

TEST(FileFormats, Rf64AndBw64ReadAsSoxDecodesThem)
{
    DebugCheckFailsTest checks;
    for (const char *fourcc : {"RF64", "BW64"})
    {
        TempDir dir;
        const std::string path = dir.Join("in.wav");
        File_WriteBytes(path, Rf64_Stereo16(fourcc));
        MessageCapture capture;
        DiskFile disk(path);
        ASSERT_TRUE(disk.Detect()) << fourcc;
        EXPECT_TRUE(disk.file.m_is_rf64);
        EXPECT_EQ(disk.file.m_info.format, FILE_FORMAT__RIFF);
        EXPECT_EQ(disk.file.m_info.samples_num, 3u);
        ASSERT_TRUE(disk.Load());
        EXPECT_TRUE(capture.Entries().empty()) << fourcc;
        const std::vector<int32_t> expected = {65536, -131072, 300 * 65536, INT32_MIN, 32767 * 65536, 0};
        EXPECT_EQ(disk.Interleaved(), expected);
        if (std::strcmp(fourcc, "RF64") == 0)
            Samples_ExpectEqual(disk.Interleaved(), Sox_Decode(path), fourcc);
    }
}

TEST(FileFormats, Rf64ChunkSizesFromTheTable)
{
    DebugCheckFailsTest checks;
    // A chunk of 0xFFFFFFFF bytes whose size is in the table, a 32-bit RIFF size
    // that counts, and a "data" size that is its own.
    const Bytes data(RF64_SAMPLES, RF64_SAMPLES + 8);
    const Bytes chunks = Bytes_Concat({Chunk("fmt ", Fmt(1, 1, 8000, 2, 16)), Chunk_Sized("LIST", UINT32_MAX, Bytes(6, 0)),
                                       Chunk("data", data)});
    Bytes bytes = Rf64("RF64", chunks, 999, 4, {{"LIST", 6}});
    const uint32_t whole = static_cast<uint32_t>(bytes.size() - 8);
    for (int i = 0; i < 4; ++i)
        bytes[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(whole >> (8 * i));
    MessageCapture capture;
    MemoryFile memory(bytes);
    ASSERT_TRUE(memory.Detect());
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(memory.file.m_info.samples_num, 4u);
    EXPECT_EQ(memory.file.m_rf64.table.size(), 1u);
    EXPECT_EQ(memory.file.m_rf64.data_size, 999u);
    ASSERT_TRUE(memory.Load());
    EXPECT_EQ(memory.waves[0]->m_data[3], INT32_MIN);
}

struct Rf64DamageCase
{
    const char *name;
    Bytes bytes;
    bool detected;
    Entries messages;
};

void PrintTo(const Rf64DamageCase &c, std::ostream *os)
{
    *os << c.name;
}

class FileFormatsRf64Damaged : public testing::TestWithParam<Rf64DamageCase>
{
};

TEST_P(FileFormatsRf64Damaged, ReportsAndDecides)
{
    DebugCheckFailsTest checks;
    MessageCapture capture;
    MemoryFile memory(GetParam().bytes);
    EXPECT_EQ(memory.Detect(), GetParam().detected);
    EXPECT_EQ(capture.Entries(), GetParam().messages);
}

Bytes Rf64_WithDs64(const Bytes &ds64_chunk, const Bytes &rest)
{
    Bytes bytes;
    Bytes_AddText(bytes, "RF64");
    Bytes_Add32(bytes, UINT32_MAX);
    Bytes_AddText(bytes, "WAVE");
    return Bytes_Concat({bytes, ds64_chunk, rest});
}

const Bytes RF64_REST = Bytes_Concat({Chunk("fmt ", Fmt(1, 1, 8000, 2, 16)), Chunk("data", Bytes(4, 1))});

Bytes Ds64(uint64_t riff_size, uint64_t data_size, uint32_t table_length, size_t entries)
{
    Bytes ds64;
    Bytes_Add64(ds64, riff_size);
    Bytes_Add64(ds64, data_size);
    Bytes_Add64(ds64, 2);
    Bytes_Add32(ds64, table_length);
    for (size_t i = 0; i < entries; ++i)
    {
        Bytes_AddText(ds64, "junk");
        Bytes_Add64(ds64, 0);
    }
    return Chunk("ds64", ds64);
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, FileFormatsRf64Damaged,
    testing::Values(
        Rf64DamageCase{"no_ds64", Rf64_WithDs64(Bytes(), RF64_REST), false,
                       {{E, "RF64 file have no \"ds64\" chunk after \"WAVE\"" + IN_P}}},
        Rf64DamageCase{"ds64_too_small", Rf64_WithDs64(Chunk("ds64", Bytes(20, 0)), RF64_REST), false,
                       {{E, "RF64 \"ds64\" chunk have size 20, smaller than 28" + IN_P}}},
        Rf64DamageCase{"ds64_cut_by_eof", Rf64_WithDs64(Chunk_Sized("ds64", 28, Bytes(10, 0)), Bytes()), false,
                       {{E, "can't read RF64 \"ds64\" chunk from file :  \"/sounds/test.wav\""}}},
        // A table longer than its chunk: cut, and the file still opens.
        Rf64DamageCase{"ds64_table_cut",
                       Rf64_WithDs64(Ds64(4 + 48 + 24 + 12, 4, 5, 1), RF64_REST),
                       true,
                       {{W, "RF64 \"ds64\" chunk table of 5 entries is cut to 1 by its size" + IN_P}}},
        // The ds64 sizes are checked as the 32-bit ones are.
        Rf64DamageCase{"ds64_riff_size_large",
                       Rf64_WithDs64(Ds64(uint64_t(1) << 40, 4, 0, 0), RF64_REST),
                       true,
                       {{W, "RIFF size 1099511627776 is greater than file length 76 :  \"/sounds/test.wav\""},
                        {W, "broken subchunk header (eof) in RIFF file :  \"/sounds/test.wav\""},
                        {W, "file have on ffffffffb4 (1099511627700) less bytes of data in the first RIFF chunk :  "
                            "\"/sounds/test.wav\""}}},
        Rf64DamageCase{"ds64_data_size_past_eof",
                       Rf64_WithDs64(Ds64(76, uint64_t(1) << 33, 0, 0),
                                     Bytes_Concat({Chunk("fmt ", Fmt(1, 1, 8000, 2, 16)),
                                                   Chunk_Sized("data", UINT32_MAX, Bytes(4, 1))})),
                       true,
                       {{W, "truncated subchunk \"data\" data (eof) in RIFF file :  \"/sounds/test.wav\""}}}),
    [](const testing::TestParamInfo<Rf64DamageCase> &info) { return std::string(info.param.name); });

// A sparse file past 4 GiB: the "data" chunk starts beyond a chunk of 4.5 GiB
// that only the table sizes; offsets and sizes stay 64-bit all the way to the samples.
TEST(FileFormats, Rf64DataPastFourGibibytes)
{
    DebugCheckFailsTest checks;
    TempDir dir;
    const std::string path = dir.Join("sparse.wav");
    const uint64_t hole = (uint64_t(9) << 29) + 2; // 4.5 GiB and a little
    const Bytes data(RF64_SAMPLES, RF64_SAMPLES + sizeof RF64_SAMPLES);
    const Bytes head = Rf64("RF64", Bytes_Concat({Chunk("fmt ", Fmt(1, 2, 48000, 4, 16)), Bytes{'f', 'r', 'e', 'e'}}),
                            data.size(), 3, {{"free", hole}}, 4 + 8 + 28 + 12 + 24 + 8 + hole + 8 + data.size());
    Bytes file_head = head;
    Bytes_Add32(file_head, UINT32_MAX);
    File_WriteBytes(path, file_head);
    Bytes tail;
    Bytes_AddText(tail, "data");
    Bytes_Add32(tail, UINT32_MAX);
    tail.insert(tail.end(), data.begin(), data.end());
    {
        FILE *out = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(fseeko(out, static_cast<off_t>(file_head.size() + hole), SEEK_SET), 0);
        ASSERT_EQ(std::fwrite(tail.data(), 1, tail.size(), out), tail.size());
        ASSERT_EQ(std::fclose(out), 0);
    }
    MessageCapture capture;
    DiskFile disk(path);
    ASSERT_TRUE(disk.Detect());
    EXPECT_TRUE(capture.Entries().empty());
    const RiffChunk &chunk = disk.file.m_riff_chunks[static_cast<size_t>(disk.file.m_riff_chunk_data)];
    EXPECT_EQ(static_cast<uint64_t>(chunk.offset), file_head.size() + hole + 8);
    EXPECT_GT(static_cast<uint64_t>(chunk.offset), uint64_t(UINT32_MAX));
    ASSERT_TRUE(disk.Load());
    EXPECT_TRUE(capture.Entries().empty());
    const std::vector<int32_t> expected = {65536, -131072, 300 * 65536, INT32_MIN, 32767 * 65536, 0};
    EXPECT_EQ(disk.Interleaved(), expected);
}

// A "data" chunk of more than 4 GiB keeps its 64-bit samples number; a wave of
// that many samples passes the size cap of a wave and is refused there.
TEST(FileFormats, Rf64HugeDataKeepsItsCountAndMeetsTheWaveCap)
{
    TempDir dir;
    const std::string path = dir.Join("huge.wav");
    const uint64_t data_size = uint64_t(5) << 30;
    const Bytes head = Rf64("RF64", Chunk("fmt ", Fmt(1, 1, 48000, 2, 16)), data_size, data_size / 2, {},
                            4 + 8 + 28 + 24 + 8 + data_size);
    Bytes file_head = head;
    Bytes_AddText(file_head, "data");
    Bytes_Add32(file_head, UINT32_MAX);
    File_WriteBytes(path, file_head);
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(file_head.size() + data_size)), 0);

    Project project;
    MessageCapture capture;
    ASSERT_TRUE(project.File_Open(path));
    EXPECT_EQ(project.m_files[0]->m_info.samples_num, data_size / 2);
    const Entries expected = {{E, "Wave :  attempt to allocate 10737418240 bytes of memory has been blocked, "
                                  "2147483648 max allowed"},
                              {W, "File::Waves_Load () :  wave size 0 is not equal to samples number 2684354560  in "
                                  "file :  \"" + path + "\""}};
    EXPECT_EQ(capture.Entries(), expected);
    EXPECT_EQ(project.m_waves[0]->m_samples_num, 0u);
}

// --- Saving ---

// Layouts: canonical PCM, extensible float with "fact", RF64 exactly past the
// limit, where the pad byte of odd data counts.
TEST(FileFormats, HeaderLayoutsAndTheRf64Threshold)
{
    FileInfo info;
    info.format = FILE_FORMAT__RIFF;
    info.subformat = 1;
    info.bits_per_sample = 8;
    info.channels_num = 1;
    info.sample_rate = 8000;
    // 36 bytes of header after the RIFF size, then the data.
    RiffLayout layout = RiffLayout_Build(info, SampleEncoding::U8, UINT32_MAX - 37, 0);
    EXPECT_FALSE(layout.is_rf64);
    ASSERT_EQ(layout.header.size(), 44u);
    EXPECT_EQ(Bytes(layout.header.begin() + 4, layout.header.begin() + 8), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Bytes(layout.header.begin() + 40, layout.header.begin() + 44), (Bytes{0xDA, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(layout.trailer.empty());

    // One frame more is odd: its pad byte takes the file past the limit.
    layout = RiffLayout_Build(info, SampleEncoding::U8, UINT32_MAX - 36, 0);
    ASSERT_TRUE(layout.is_rf64);
    Bytes expected;
    Bytes_AddText(expected, "RF64");
    Bytes_Add32(expected, UINT32_MAX);
    Bytes_AddText(expected, "WAVE");
    Bytes_AddText(expected, "ds64");
    Bytes_Add32(expected, 28);
    Bytes_Add64(expected, uint64_t(UINT32_MAX) + 1 + 36); // the RIFF size, ds64 and the pad byte included
    Bytes_Add64(expected, uint64_t(UINT32_MAX) - 36);     // data
    Bytes_Add64(expected, uint64_t(UINT32_MAX) - 36);     // frames
    Bytes_Add32(expected, 0);
    expected = Bytes_Concat({expected, Chunk("fmt ", Fmt(1, 1, 8000, 1, 8))});
    Bytes_AddText(expected, "data");
    Bytes_Add32(expected, UINT32_MAX);
    EXPECT_EQ(layout.header, expected);
    EXPECT_EQ(layout.trailer, Bytes{0});

    info.subformat = FILE_SUBFORMAT__FLOAT;
    info.bits_per_sample = 32;
    info.channels_num = 2;
    layout = RiffLayout_Build(info, SampleEncoding::F32, 5, 0x3);
    EXPECT_FALSE(layout.is_rf64);
    Bytes fact;
    Bytes_Add32(fact, 5);
    EXPECT_EQ(layout.header,
              Bytes_Concat({Riff_Sized(4 + 48 + 12 + 8 + 40,
                                       Bytes_Concat({Chunk("fmt ", Fmt_Extensible(2, 8000, 8, 32, 32, 3, 0x3)),
                                                     Chunk("fact", fact)})),
                            Bytes{'d', 'a', 't', 'a', 40, 0, 0, 0}}));
}

// Load, save, load for the new formats; the bytes come back where promised.
struct SaveTrip
{
    const char *name;
    const char *command; // writes $F
    const char *extension;
    bool whole_file_identical; // else only the samples of the "data" chunk
};

void PrintTo(const SaveTrip &trip, std::ostream *os)
{
    *os << trip.name;
}

class FileFormatsRoundTrip : public testing::TestWithParam<SaveTrip>
{
};

TEST_P(FileFormatsRoundTrip, BytesAndSamplesComeBack)
{
    DebugCheckFailsTest checks;
    const SaveTrip trip = GetParam();
    TempDir dir;
    const std::string in = dir.Join(std::string("in.") + trip.extension);
    Shell_Run("F=" + Shell_Quote(in) + "; " + trip.command);
    const Bytes original = File_ReadBytes(in);

    Project project;
    MessageCapture capture;
    ASSERT_TRUE(project.File_Open(in));
    File &file = *project.m_files[0];
    const std::string out = dir.Join(std::string("out.") + trip.extension);
    file.m_file_name = out;
    file.m_save_name_chosen = true;
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(capture.Entries(), (Entries{{N, "file \"" + out + "\" saved"}}));
    const Bytes saved = File_ReadBytes(out);
    if (trip.whole_file_identical)
        EXPECT_EQ(saved, original);
    else
    {
        DiskFile first(in), second(out);
        ASSERT_TRUE(first.Detect());
        ASSERT_TRUE(second.Detect());
        EXPECT_EQ(Data_Get(second.file, saved), Data_Get(first.file, original));
    }
    if (file.IsRiff())
        Samples_ExpectEqual(Sox_Decode(out), Sox_Decode(in), trip.name);
    else
    {
        File again;
        again.m_file_name = out;
        again.Raw_Setup(24, 1, 48000);
        EXPECT_EQ(again.m_info.samples_num, file.m_info.samples_num);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FileFormatsRoundTrip,
    testing::Values(
        // Plain 24-bit files come back in the extensible form, as more than 16 bits ask.
        SaveTrip{"python_wave_24", PYTHON_WAVE_24, "wav", false},
        SaveTrip{"sox_24_plain", "sox -R -n -r 44100 -c 2 -b 24 -t wavpcm \"$F\" synth 0.3 whitenoise", "wav", false},
        // sox adds a "fact" chunk to extensible PCM, which a save writes for floats only.
        SaveTrip{"sox_24_extensible", "sox -R -n -r 48000 -c 2 -b 24 \"$F\" synth 0.3 whitenoise", "wav", false},
        // sox writes floats with the plain float tag; they come back extensible.
        SaveTrip{"sox_float32", "sox -R -n -r 48000 -c 2 -e floating-point -b 32 \"$F\" synth 0.3 whitenoise", "wav",
                 false},
        SaveTrip{"sox_float64", "sox -R -n -r 48000 -c 1 -e floating-point -b 64 \"$F\" synth 0.3 whitenoise", "wav",
                 false},
        SaveTrip{"sox_float32_from_24",
                 "sox -R -n -r 48000 -c 2 -b 24 \"$F.24.wav\" synth 0.3 whitenoise && "
                 "sox \"$F.24.wav\" -e floating-point -b 32 \"$F\" && rm \"$F.24.wav\"",
                 "wav", false},
        SaveTrip{"raw24", "head -c 30003 /dev/urandom > \"$F\"", "raw24", true}),
    [](const testing::TestParamInfo<SaveTrip> &info) { return std::string(info.param.name); });

// 24 bits in 4-byte containers are saved packed: the same samples, in the extensible form.
TEST(FileFormats, TwentyFourInThirtyTwoSavesPacked)
{
    Bytes data;
    for (uint32_t container : {0xFFFFFFA0u, 0x007FFFFFu, 0x00800000u, 0x00000001u})
        Bytes_Add32(data, container);
    MemoryFile memory(Riff(Bytes_Concat({Chunk("fmt ", Fmt(1, 2, 48000, 8, 24)), Chunk("data", data)})));
    ASSERT_TRUE(memory.Detect());
    ASSERT_TRUE(memory.Load());
    TempDir dir;
    memory.file.m_file_name = dir.Join("out.wav");
    memory.file.m_save_name_chosen = true;
    ASSERT_TRUE(memory.file.Save());
    EXPECT_EQ(File_ReadBytes(dir.Join("out.wav")),
              Wav_AsSaved(2, 24, 48000, Bytes{0xA0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00}));
}

// Changing a file's bits to 24 or to float and saving writes that format; the
// samples (of a 16-bit source) come back exactly, as sox decodes them.
TEST(FileFormats, ChangedBitsSaveInTheNewFormat)
{
    TempDir dir;
    const std::string in = dir.Join("in.wav");
    Shell_Run("sox -R -n -r 22050 -c 2 -b 16 " + Shell_Quote(in) + " synth 0.2 whitenoise");
    const std::vector<int32_t> source = Sox_Decode(in);
    struct Target
    {
        int32_t subformat;
        uint16_t bits;
        const char *sox_encoding; // as soxi names it
        const char *sox_bits;
    };
    for (const Target target :
         {Target{1, 24, "Signed Integer PCM", "24"}, Target{3, 32, "Floating Point PCM", "32"},
          Target{3, 64, "Floating Point PCM", "64"}, Target{1, 8, "Unsigned Integer PCM", "8"}})
    {
        Project project;
        ASSERT_TRUE(project.File_Open(in));
        File &file = *project.m_files[0];
        file.m_info.subformat = target.subformat;
        file.BitsPerSample_Set(target.bits);
        const std::string out = dir.Join("out" + std::to_string(target.bits) + ".wav");
        file.m_file_name = out;
        file.m_save_name_chosen = true;
        MessageCapture capture;
        ASSERT_TRUE(file.Save());
        for (const auto &query : {std::make_pair("-e", target.sox_encoding), std::make_pair("-b", target.sox_bits)})
        {
            FILE *pipe = popen(("soxi " + std::string(query.first) + " " + Shell_Quote(out)).c_str(), "r");
            ASSERT_NE(pipe, nullptr);
            char line[128] = {};
            ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
            pclose(pipe);
            EXPECT_EQ(std::string(line), std::string(query.second) + "\n") << target.bits;
        }
        std::vector<int32_t> expected = source;
        if (target.bits == 8)
            for (int32_t &sample : expected)
                sample = static_cast<int32_t>(static_cast<uint32_t>(sample >> 24) << 24);
        Samples_ExpectEqual(Sox_Decode(out), expected, std::to_string(target.bits));
    }
}

// Past the 4 GiB of a WAVE file the save writes RF64, with a notice; the file
// opens again with its 64-bit sizes. 16 channels of 32 bits over 2^26 frames make
// 2^32 bytes; the channels share one untouched wave, which costs no memory.
TEST(FileFormats, SavePastFourGibibytesWritesRf64)
{
    TempDir dir;
    // Two of these may run side by side (the sanitized tree too), each with the
    // temporary file beside the one it replaces.
    struct statvfs space;
    if (statvfs(dir.Join("").c_str(), &space) == 0 &&
        uint64_t(space.f_bavail) * space.f_frsize < (uint64_t(20) << 30))
        GTEST_SKIP() << "needs 20 GiB free on the temporary file system";
    const std::string path = dir.Join("big.wav");
    File file;
    file.m_file_name = path;
    file.m_save_name_chosen = true;
    file.m_info.format = FILE_FORMAT__RIFF;
    file.m_info.subformat = 1;
    file.BitsPerSample_Set(32);
    file.m_info.sample_rate = 48000;
    file.m_info.samples_num = 67108864;
    Wave wave;
    ASSERT_TRUE(wave.Data_Allocate(67108864));
    for (int j = 0; j < 16; ++j)
        ASSERT_TRUE(file.Wave_Add(j, &wave));
    MessageCapture capture;
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(capture.Entries(),
              (Entries{{N, "File::Save () :  4294967296 bytes of data pass the 4 GiB limit of WAVE, written as RF64 :  \"" +
                               path + "\""},
                       {N, "file \"" + path + "\" saved"}}));
    Wave_ReleaseAll(wave);

    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // 16 channels: the extensible "fmt " of 40 bytes.
    EXPECT_EQ(static_cast<uint64_t>(status.st_size), 104 + (uint64_t(1) << 32));
    capture.Clear();
    File again;
    again.m_file_name = path;
    ASSERT_TRUE(again.Format_Detect());
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_TRUE(again.m_is_rf64);
    EXPECT_EQ(again.m_rf64.riff_size, 96 + (uint64_t(1) << 32));
    EXPECT_EQ(again.m_rf64.sample_count, 67108864u);
    EXPECT_EQ(again.m_info.channels_num, 16);
    EXPECT_EQ(again.m_info.samples_num, 67108864u);
    unlink(path.c_str());
}

// A raw file named *.raw24 opens as packed 24-bit mono.
TEST(FileFormats, Raw24OpensByItsExtension)
{
    TempDir dir;
    const std::string path = dir.Join("x.RAW24");
    File_WriteBytes(path, Bytes{0x01, 0x02, 0x03, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x55});
    Project project;
    MessageCapture capture;
    ASSERT_TRUE(project.File_Open(path));
    const File &file = *project.m_files[0];
    EXPECT_EQ(file.m_info.format, FILE_FORMAT__RAW);
    EXPECT_EQ(file.m_info.bits_per_sample, 24);
    EXPECT_EQ(file.m_info.samples_num, 3u);
    const Wave &wave = *project.m_waves[0];
    EXPECT_EQ(wave.m_data[0], 0x03020100);
    EXPECT_EQ(wave.m_data[1], -256);
    EXPECT_EQ(wave.m_data[2], INT32_MIN);
    EXPECT_EQ(capture.Entries(),
              (Entries{{W, "File::Waves_Load () :  1 bytes remain in data chunk in file :  \"" + path + "\""}}));
}

} // namespace
