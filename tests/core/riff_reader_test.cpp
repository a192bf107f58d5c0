/*
 * Feeds hand-built WAVE files to the RIFF reader and checks its decision, its exact messages and
 * the samples that come out. Small helpers assemble the chunks. The first tests open the bytes
 * from memory: Detect walks the chunks and decides, then Load reads the samples into one wave per
 * channel, while a capture made beforehand collects the messages. The last group writes the bytes
 * to a temporary directory, opens them through a Project and compares the samples with what a
 * Python script decodes from the same path, so it needs python3 and a shell.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "data/sample.h"
#include "sound/file.h"
#include "sound/project.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Entries = std::vector<MessageCapture::Entry>;
constexpr MessageLevel W = MessageLevel::Warning;
constexpr MessageLevel E = MessageLevel::Error;
// The tails by which the messages name the file opened from memory. Whole strings are compared, so
// the two spaces after the colon and the choice between the two forms count.
const std::string P = " :  \"/sounds/test.wav\"";
const std::string IN_P = " in file :  \"/sounds/test.wav\"";

// The chunk takes 8 + 16 = 24 bytes. Its frames are 4 bytes long, so DataOf(8) behind it makes 2
// frames of 2 channels.
Bytes FmtStereo16()
{
    return Chunk("fmt ", Fmt(1, 2, 44100, 4, 16));
}

// Neighbouring bytes differ, so a read that starts one byte off gives other samples. Eight bytes
// are 01 08 0F 16 1D 24 2B 32 in hex, which as little-endian 16-bit stereo is 0x0801, 0x160F in
// the first frame and 0x241D, 0x322B in the second.
Bytes DataOf(size_t size)
{
    Bytes data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<uint8_t>(i * 7 + 1);
    return data;
}

// Only a pointer comes in, so the text ends at its first zero byte. A length field that contains
// zeros is therefore added as Bytes, such as Bytes{4, 0, 0, 0}.
Bytes Text(const char *text)
{
    Bytes bytes;
    Bytes_AddText(bytes, text);
    return bytes;
}

// The size must not exceed that of the bytes, or the end iterator would lie past the vector. The
// cases use it to cut a 16-byte format record to 10, 14 or 15 bytes.
Bytes Prefix(const Bytes &bytes, size_t size)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

// One damaged or unusual file with the decision and the complete list of messages, in order. The
// level of a message doesn't settle the decision: an unsupported format tag and a sample rate of 0
// both give a warning, but the first file is refused and the second accepted. The name becomes
// part of the test's name, so it must be unique in the table and made of letters, digits and
// underscores.
struct HeaderCase
{
    const char *name;
    Bytes bytes;
    bool detected;
    Entries messages;
};

// GoogleTest finds this function through the namespace of its argument and prints the name when a
// case fails, instead of a dump of the struct's bytes.
void PrintTo(const HeaderCase &header_case, std::ostream *os)
{
    *os << header_case.name;
}

class RiffReaderHeader : public testing::TestWithParam<HeaderCase>
{
};

// The capture has to exist before Detect runs, or the messages would be missed. Comparing the
// whole list also catches a message too many or one out of order.
TEST_P(RiffReaderHeader, ReportsExactlyAndDecides)
{
    DebugCheckFailsTest checks;
    MessageCapture capture;
    MemoryFile memory(GetParam().bytes);
    EXPECT_EQ(memory.Detect(), GetParam().detected);
    EXPECT_EQ(capture.Entries(), GetParam().messages);
}

// A 24-byte format chunk and a 16-byte data chunk, 40 bytes together. With the 4 bytes of "WAVE"
// the correct RIFF size is 44, from which the table's wrong sizes deviate.
const Bytes GOOD_CHUNKS = Bytes_Concat({FmtStereo16(), Chunk("data", DataOf(8))});

// RIFF size and file length both leave out the first 8 bytes of the file, so GOOD_CHUNKS gives 44.
// With 46 the walk looks for one more chunk after the data, meets the end of the file and reports
// 2 bytes missing. With 36 the RIFF chunk ends right behind the data header, and the 8 data bytes
// are still read. With 33 it ends 5 bytes into that header, so the data chunk is lost and the file
// refused.
INSTANTIATE_TEST_SUITE_P(
    Damaged, RiffReaderHeader,
    testing::Values(
        HeaderCase{"fourcc_short", Text("RI"), false, {{E, "can't read fourcc from file" + P}}},
        HeaderCase{"fourcc_unknown", Text("RIFX\x04\x00\x00\x00WAVE"), false,
                   {{W, "file fourcc has not been recognized" + P}}},
        HeaderCase{"riff_length_short", Text("RIFF\x01"), false, {{E, "can't read RIFF length from file" + P}}},
        HeaderCase{"contained_type_short",
                   Bytes_Concat({Text("RIFF"), Bytes{4, 0, 0, 0}}),
                   false,
                   {{W, "RIFF size 4 is greater than file length 0" + P},
                    {E, "can't read RIFF contained type from file" + P}}},
        HeaderCase{"contained_type_wrong",
                   Bytes_Concat({Text("RIFF"), Bytes{4, 0, 0, 0}, Text("AVI ")}),
                   false,
                   {{E, "RIFF contained type \"AVI \" isn't \"WAVE\"" + IN_P}}},
        HeaderCase{"riff_size_2_larger",
                   Riff_Sized(46, GOOD_CHUNKS),
                   true,
                   {{W, "RIFF size 46 is greater than file length 44" + P},
                    {W, "broken subchunk header (eof) in RIFF file" + P},
                    {W, "file have on 00000002 (2) less bytes of data in the first RIFF chunk" + P}}},
        HeaderCase{"riff_size_smaller_trailing_bytes",
                   Bytes_Concat({Riff(GOOD_CHUNKS), Bytes(6, 0x55)}),
                   true,
                   {{W, "RIFF size 44 is smaller than file length 50" + P},
                    {W, "file have more 00000006 (6) bytes of data after first RIFF chunk (if it contains something "
                        "more there, it should be in some other chunk, instead of \"data\")" +
                            P}}},
        HeaderCase{"data_truncated_by_eof",
                   Riff_Sized(56, Bytes_Concat({FmtStereo16(), Chunk_Sized("data", 20, DataOf(8))})),
                   true,
                   {{W, "RIFF size 56 is greater than file length 44" + P},
                    {W, "truncated subchunk \"data\" data (eof) in RIFF file" + P},
                    {W, "file have on 0000000c (12) less bytes of data in the first RIFF chunk" + P}}},
        HeaderCase{"data_truncated_by_riff_end",
                   Riff_Sized(36, GOOD_CHUNKS),
                   true,
                   {{W, "RIFF size 36 is smaller than file length 44" + P},
                    {W, "subchunk \"data\" runs 8 bytes past the end of the RIFF chunk, read to its own end, in RIFF "
                        "file" + P},
                    {W, "file have more 00000008 (8) bytes of data after first RIFF chunk (if it contains something "
                        "more there, it should be in some other chunk, instead of \"data\")" +
                            P}}},
        HeaderCase{"header_broken_by_eof",
                   Riff(Bytes_Concat({FmtStereo16(), Bytes(5, 0x41)})),
                   false,
                   {{W, "broken subchunk header (eof) in RIFF file" + P},
                    {E, "RIFF have no \"data\" chunk" + IN_P}}},
        HeaderCase{"header_broken_by_riff_end",
                   Riff_Sized(33, GOOD_CHUNKS),
                   false,
                   {{W, "RIFF size 33 is smaller than file length 44" + P},
                    {W, "broken subchunk header (end of RIFF chunk) in RIFF file" + P},
                    {E, "RIFF have no \"data\" chunk" + IN_P}}},
        HeaderCase{"no_fmt", Riff(Chunk("data", DataOf(8))), false, {{E, "RIFF have no \"fmt \" chunk" + IN_P}}},
        HeaderCase{"no_data", Riff(FmtStereo16()), false, {{E, "RIFF have no \"data\" chunk" + IN_P}}},
        HeaderCase{"neither_fmt_nor_data",
                   Riff(Chunk("junk", DataOf(4))),
                   false,
                   {{E, "RIFF have no \"fmt \" chunk" + IN_P}, {E, "RIFF have no \"data\" chunk" + IN_P}}},
        HeaderCase{"fmt_10_bytes",
                   Riff(Bytes_Concat({Chunk("fmt ", Prefix(Fmt(1, 2, 44100, 4, 16), 10)), Chunk("data", DataOf(8))})),
                   false,
                   {{E, "RIFF \"fmt \" chunk have size 10, smaller than is necessary by specification; in file :  "
                        "\"/sounds/test.wav\""}}},
        HeaderCase{"fmt_15_bytes",
                   Riff(Bytes_Concat({Chunk("fmt ", Prefix(Fmt(1, 2, 44100, 4, 16), 15)),
                                      Chunk("data", DataOf(8))})),
                   false,
                   {{E, "RIFF \"fmt \" chunk have size 15 which is incompatible with any specification; in file :  "
                        "\"/sounds/test.wav\""}}},
        HeaderCase{"tag_alaw",
                   Riff(Bytes_Concat({Chunk("fmt ", Fmt(6, 1, 8000, 1, 8)), Chunk("data", DataOf(8))})),
                   false,
                   {{W, "RIFF format tag in \"fmt \" chunk is showing unsupported format 6 (A-law)" + IN_P}}},
        HeaderCase{"tag_mulaw",
                   Riff(Bytes_Concat({Chunk("fmt ", Fmt(7, 1, 8000, 1, 8)), Chunk("data", DataOf(8))})),
                   false,
                   {{W, "RIFF format tag in \"fmt \" chunk is showing unsupported format 7 (mu-law)" + IN_P}}},
        HeaderCase{"tag_ms_adpcm",
                   Riff(Bytes_Concat({Chunk("fmt ", Fmt(2, 1, 8000, 256, 4)), Chunk("data", DataOf(8))})),
                   false,
                   {{W, "RIFF format tag in \"fmt \" chunk is showing unsupported format 2 (Microsoft ADPCM)" + IN_P}}},
        HeaderCase{"tag_ima_adpcm",
                   Riff(Bytes_Concat({Chunk("fmt ", Fmt(0x11, 1, 8000, 256, 4)), Chunk("data", DataOf(8))})),
                   false,
                   {{W, "RIFF format tag in \"fmt \" chunk is showing unsupported format 17 (IMA ADPCM)" + IN_P}}},
        HeaderCase{"tag_unknown",
                   Riff(Bytes_Concat({Chunk("fmt ", Fmt(0x1234, 1, 8000, 2, 16)), Chunk("data", DataOf(8))})),
                   false,
                   {{W, "RIFF format tag in \"fmt \" chunk is showing unsupported format 4660" + IN_P}}},
        HeaderCase{"float_16_bits",
                   Riff(Bytes_Concat({Chunk("fmt ", Fmt(3, 1, 8000, 2, 16)), Chunk("data", DataOf(8))})),
                   false,
                   {{E, "RIFF float format is showing 16 bits per sample, only 32 and 64 can be read," + IN_P}}},
        HeaderCase{"float_24_bits_extensible",
                   Riff(Bytes_Concat({Chunk("fmt ", Fmt_Extensible(1, 8000, 3, 24, 24, 3)), Chunk("data", DataOf(6))})),
                   false,
                   {{E, "RIFF float format is showing 24 bits per sample, only 32 and 64 can be read," + IN_P}}},
        HeaderCase{"tag_extensible_short_chunk",
                   Riff(Bytes_Concat({Chunk("fmt ", Fmt(0xFFFE, 2, 44100, 4, 16)), Chunk("data", DataOf(8))})),
                   false,
                   {{W, "RIFF format tag in \"fmt \" chunk is showing unsupported format 65534" + IN_P}}},
        HeaderCase{"tag_extensible_alaw_guid",
                   Riff(Bytes_Concat({Chunk("fmt ", Fmt_Extensible(2, 8000, 2, 8, 8, 6)), Chunk("data", DataOf(8))})),
                   false,
                   {{W, "RIFF format tag in \"fmt \" chunk is showing unsupported format 65534 (A-law)" + IN_P}}},
        HeaderCase{"tag_extensible_unknown_guid",
                   Riff(Bytes_Concat({Chunk("fmt ", Fmt_Extensible(2, 8000, 4, 16, 16, 0x4242)),
                                      Chunk("data", DataOf(8))})),
                   false,
                   {{W, "RIFF format tag in \"fmt \" chunk is showing unsupported format 65534" + IN_P}}},
        // 12 bits with no whole container for them in the block align.
        HeaderCase{"bits_12_packed",
                   Riff(Bytes_Concat({Chunk("fmt ", Fmt(1, 2, 8000, 3, 12)), Chunk("data", DataOf(9))})),
                   false,
                   {{E, "RIFF format is showing noninteger (12 bits) number of bytes per sample" + IN_P}}},
        HeaderCase{"pcm_bits_0",
                   Riff(Bytes_Concat({Chunk("fmt ", Fmt(1, 1, 8000, 2, 0)), Chunk("data", DataOf(8))})),
                   false,
                   {{E, "RIFF PCM format is showing 0 bits per sample, only 8, 16, 24 and 32 can be read," + IN_P}}},
        HeaderCase{"pcm_bits_40", Wav_Canonical(1, 40, 48000, DataOf(10)), false,
                   {{E, "RIFF PCM format is showing 40 bits per sample, only 8, 16, 24 and 32 can be read," + IN_P}}},
        HeaderCase{"pcm_bits_64", Wav_Canonical(2, 64, 48000, DataOf(32)), false,
                   {{E, "RIFF PCM format is showing 64 bits per sample, only 8, 16, 24 and 32 can be read," + IN_P}}},
        // Bytes outside printable ASCII are named, never passed on as they are.
        HeaderCase{"chunk_id_of_other_bytes",
                   Riff(Bytes_Concat({FmtStereo16(), Chunk("data", DataOf(8)),
                                      Chunk_Sized("d\xef\xbf\xbd", 100, DataOf(4))})),
                   true,
                   {{W, "truncated subchunk \"d\\xEF\\xBF\\xBD\" data (eof) in RIFF file" + P}}},
        HeaderCase{"channels_0",
                   Riff(Bytes_Concat({Chunk("fmt ", Fmt(1, 0, 8000, 2, 16)), Chunk("data", DataOf(8))})),
                   false,
                   {{E, "RIFF \"fmt \" chunk is showing 0 channels" + IN_P}}},
        HeaderCase{"channels_0_short_form",
                   Riff(Bytes_Concat({Chunk("fmt ", Prefix(Fmt(1, 0, 8000, 2, 16), 14)), Chunk("data", DataOf(8))})),
                   false,
                   {{E, "RIFF \"fmt \" chunk is showing 0 channels" + IN_P}}},
        HeaderCase{"block_align_0",
                   Riff(Bytes_Concat({Chunk("fmt ", Fmt(1, 2, 8000, 0, 16)), Chunk("data", DataOf(8))})),
                   false,
                   {{E, "RIFF \"fmt \" chunk is showing block align 0" + IN_P}}},
        HeaderCase{"block_align_0_short_form",
                   Riff(Bytes_Concat({Chunk("fmt ", Prefix(Fmt(1, 2, 8000, 0, 16), 14)), Chunk("data", DataOf(8))})),
                   false,
                   {{E, "RIFF \"fmt \" chunk is showing block align 0" + IN_P}}},
        HeaderCase{"block_align_smaller_than_frame",
                   Riff(Bytes_Concat({Chunk("fmt ", Fmt(1, 2, 8000, 2, 16)), Chunk("data", DataOf(8))})),
                   false,
                   {{E, "RIFF \"fmt \" chunk is showing block align 2, smaller than 2 channels of 2 bytes" + IN_P}}},
        HeaderCase{"sample_rate_0", Wav_Canonical(1, 16, 0, DataOf(4)), true,
                   {{W, "RIFF \"fmt \" chunk is showing sample rate 0, which is not valid; give the file another in its "
                        "properties before saving it," + IN_P}}},
        HeaderCase{"sample_rate_past_2_to_31", Wav_Canonical(1, 16, 0x80000000u, DataOf(4)), true,
                   {{W, "RIFF \"fmt \" chunk is showing sample rate 2147483648, which is not valid; give the file "
                        "another in its properties before saving it," + IN_P}}}),
    [](const testing::TestParamInfo<HeaderCase> &info) { return std::string(info.param.name); });

TEST(RiffReader, CanonicalFileOpensWithoutMessage)
{
    DebugCheckFailsTest checks;
    MessageCapture capture;
    MemoryFile memory(Wav_Canonical(2, 16, 44100, DataOf(40)));
    // 12 bytes of RIFF header, 24 of format chunk and 8 of data header come before the samples.
    // The offsets checked below depend on this layout.
    ASSERT_EQ(memory.bytes.size(), 44u + 40u);
    ASSERT_TRUE(memory.Detect());
    ASSERT_TRUE(memory.Load());
    EXPECT_TRUE(capture.Entries().empty());
    const FileInfo &info = memory.file.m_info;
    EXPECT_EQ(info.format, FILE_FORMAT__RIFF);
    EXPECT_EQ(info.subformat, 1);
    EXPECT_EQ(info.bits_per_sample, 16);
    EXPECT_EQ(info.channels_num, 2);
    EXPECT_EQ(info.sample_rate, 44100u);
    // 40 bytes of data at 4 bytes a frame: the count is in frames, not in the 20 single values of
    // both channels.
    EXPECT_EQ(info.samples_num, 10u);
    // The size of a whole frame, 2 channels of 2 bytes; the bytes of a single channel's value are
    // kept apart in m_bytes_per_sample.
    EXPECT_EQ(memory.file.m_sample_size, 4);
    EXPECT_EQ(memory.file.m_bytes_per_sample, 2);
    ASSERT_EQ(memory.file.m_riff_chunks.size(), 2u);
    EXPECT_EQ(memory.file.m_riff_chunk_fmt, 0);
    EXPECT_EQ(memory.file.m_riff_chunk_data, 1);
    // Offsets point at the content of a chunk, behind its 8-byte header: 12 + 8 = 20 for the
    // format, and 20 + 16 + 8 = 44 for the data.
    EXPECT_EQ(memory.file.m_riff_chunks[0].offset, 20);
    EXPECT_EQ(memory.file.m_riff_chunks[1].offset, 44);
    EXPECT_EQ(memory.file.m_riff_chunks[1].size, 40u);
}

// The size of the "fmt " chunk decides which form is read; longer chunks are
// read as the 16-byte form with the rest ignored.
TEST(RiffReader, FmtChunkSizes)
{
    struct Case
    {
        size_t size;
        bool detected;
    };
    const Bytes fmt16 = Fmt(1, 2, 44100, 4, 16);
    for (const Case &c : {Case{14, true}, Case{15, false}, Case{16, true}, Case{18, true}, Case{40, true}})
    {
        SCOPED_TRACE(c.size);
        Bytes fmt = fmt16;
        // Cuts the record to 14 or 15 bytes, or extends it with zeros to 18 or 40. At 14 the bits
        // field is gone, so the reader has to work the 16 bits out: 4 × 8 / 2.
        fmt.resize(c.size, 0);
        MessageCapture capture;
        // The record of 15 bytes gets its pad byte, so the data chunk still starts where it should
        // and the refusal can only come from the size of the record.
        MemoryFile memory(Riff(Bytes_Concat({Chunk("fmt ", fmt), (c.size & 1) ? Bytes{0} : Bytes(),
                                             Chunk("data", DataOf(8))})));
        EXPECT_EQ(memory.Detect(), c.detected);
        if (!c.detected)
            continue;
        EXPECT_TRUE(capture.Entries().empty());
        EXPECT_EQ(memory.file.m_info.bits_per_sample, 16); // from block align × 8 / channels for 14
        EXPECT_EQ(memory.file.m_info.channels_num, 2);
        EXPECT_EQ(memory.file.m_info.samples_num, 2u);
        ASSERT_TRUE(memory.Load());
        // The last of the four values: bytes 6 and 7 are 6 × 7 + 1 = 0x2B and 7 × 7 + 1 = 0x32,
        // low byte first. It comes out right only if the frame size and the start of the data are
        // both right.
        EXPECT_EQ(memory.waves[1]->m_data[1], Sample_FromS16(static_cast<int16_t>(0x322B)));
    }
}

TEST(RiffReader, ExtensiblePcmLoadsAsPcm)
{
    DebugCheckFailsTest checks;
    // 2 frames of 32-bit stereo in the extensible container, all 32 bits valid.
    Bytes data;
    // The values alternate between the channels, left then right. They are the two ends of the
    // range, the smallest step above zero and a small negative number, so a lost low bit or a
    // wrong sign would show.
    for (uint32_t value : {0x80000000u, 0x7FFFFFFFu, 0x00000001u, 0xFFFFFF00u})
        Bytes_Add32(data, value);
    MessageCapture capture;
    MemoryFile memory(Riff(Bytes_Concat({Chunk("fmt ", Fmt_Extensible(2, 96000, 8, 32, 32, 1)), Chunk("data", data)})));
    ASSERT_TRUE(memory.Detect());
    // The subformat is the 1 from inside the extensible record, not the outer tag 65534, so the
    // file counts as plain PCM from here on.
    EXPECT_EQ(memory.file.m_info.subformat, 1);
    EXPECT_EQ(memory.file.m_info.bits_per_sample, 32);
    EXPECT_EQ(memory.file.m_info.sample_rate, 96000u);
    ASSERT_TRUE(memory.Load());
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(memory.waves[0]->m_data[0], INT32_MIN);
    EXPECT_EQ(memory.waves[1]->m_data[0], INT32_MAX);
    EXPECT_EQ(memory.waves[0]->m_data[1], 1);
    EXPECT_EQ(memory.waves[1]->m_data[1], -256);
}

// Writers pad a chunk of odd size with a zero byte; files written without the
// pad must still open.
TEST(RiffReader, OddChunksWithAndWithoutPad)
{
    struct Case
    {
        const char *name;
        Bytes bytes;
    };
    const Bytes data = DataOf(8);
    // The reader has to find out whether a pad is there. If it skipped one after the 5 bytes of
    // "bext", it would read the next chunk id from "ata" on; if it skipped none after the 3 bytes
    // of "LIST", the id would start with the zero byte. Either way the data chunk would be lost.
    // The third case puts the odd chunk ahead of the format, so that both needed chunks depend on
    // the step.
    const Case cases[] = {
        {"list_padded", Riff(Bytes_Concat({FmtStereo16(), Chunk("LIST", DataOf(3)), Bytes{0}, Chunk("data", data)}))},
        {"bext_unpadded", Riff(Bytes_Concat({FmtStereo16(), Chunk("bext", DataOf(5)), Chunk("data", data)}))},
        {"padded_before_fmt", Riff(Bytes_Concat({Chunk("LIST", DataOf(1)), Bytes{0}, FmtStereo16(), Chunk("data", data)}))},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        DebugCheckFailsTest checks;
        MessageCapture capture;
        MemoryFile memory(c.bytes);
        ASSERT_TRUE(memory.Detect());
        EXPECT_TRUE(capture.Entries().empty());
        EXPECT_EQ(memory.file.m_info.samples_num, 2u);
        ASSERT_TRUE(memory.Load());
        // The first and the last of the 4 values are checked. A data start one byte late would
        // give 0x0F08 here instead of 0x0801.
        EXPECT_EQ(memory.waves[0]->m_data[0], Sample_FromS16(static_cast<int16_t>(0x0801)));
        EXPECT_EQ(memory.waves[1]->m_data[1], Sample_FromS16(static_cast<int16_t>(0x322B)));
    }
}

// An odd data chunk at the end with its pad counted in the RIFF size opens
// without a message; a pad the RIFF size leaves out is a byte after the chunk.
TEST(RiffReader, PadAfterLastChunk)
{
    const Bytes fmt = Chunk("fmt ", Fmt(1, 1, 8000, 1, 8));
    {
        MessageCapture capture;
        // Riff counts the pad here: 4 + 24 + 11 + 1 = 40, equal to the file length, so nothing is
        // left over to report.
        MemoryFile memory(Riff(Bytes_Concat({fmt, Chunk("data", DataOf(3)), Bytes{0}})));
        ASSERT_TRUE(memory.Detect());
        EXPECT_TRUE(capture.Entries().empty());
        EXPECT_EQ(memory.file.m_info.samples_num, 3u);
    }
    {
        MessageCapture capture;
        // The pad is added only after the size has been worked out: 4 + 24 + 11 = 39 against a
        // file length of 40. The one byte left is reported as trailing data, and the file still
        // opens.
        const Bytes chunks = Bytes_Concat({fmt, Chunk("data", DataOf(3))});
        MemoryFile memory(Bytes_Concat({Riff(chunks), Bytes{0}}));
        ASSERT_TRUE(memory.Detect());
        const Entries expected = {
            {W, "RIFF size 39 is smaller than file length 40" + P},
            {W, "file have more 00000001 (1) bytes of data after first RIFF chunk (if it contains something more "
                "there, it should be in some other chunk, instead of \"data\")" +
                    P}};
        EXPECT_EQ(capture.Entries(), expected);
    }
}

// Both chunks of the second pair must win together. The last data chunk has 12 bytes, which is 3
// frames in the second format but would be 12 in the first, so a mixture of the pairs would show
// in the number of samples.
TEST(RiffReader, LastOfRepeatedChunksCounts)
{
    MessageCapture capture;
    MemoryFile memory(Riff(Bytes_Concat({Chunk("fmt ", Fmt(1, 1, 8000, 1, 8)), Chunk("data", DataOf(2)),
                                         Chunk("fmt ", Fmt(1, 2, 22050, 4, 16)), Chunk("data", DataOf(12))})));
    ASSERT_TRUE(memory.Detect());
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(memory.file.m_riff_chunk_fmt, 2);
    EXPECT_EQ(memory.file.m_riff_chunk_data, 3);
    EXPECT_EQ(memory.file.m_info.sample_rate, 22050u);
    EXPECT_EQ(memory.file.m_info.samples_num, 3u);
}

// The chunk table holds 1024 records: the walk stops there with a warning and
// nothing is written past the table.
TEST(RiffReader, ChunkTableLimit)
{
    // Empty chunks are 8 bytes of header each, enough to fill the table without making the file
    // large.
    Bytes many;
    for (int i = 0; i < 1100; ++i)
        many = Bytes_Concat({many, Chunk("junk", Bytes())});
    const std::string limit = "RIFF file have more than 1024 subchunks, the rest is skipped" + P;
    {
        MessageCapture capture;
        // The format and data chunks come first and take two records, leaving 1022 for the 1100
        // empty ones. The file opens, and the skipped 78 cause no message beyond the one about the
        // limit.
        MemoryFile memory(Riff(Bytes_Concat({FmtStereo16(), Chunk("data", DataOf(8)), many})));
        ASSERT_TRUE(memory.Detect());
        EXPECT_EQ(capture.Entries(), (Entries{{W, limit}}));
        EXPECT_EQ(memory.file.m_riff_chunks.size(), 1024u);
        EXPECT_EQ(memory.file.m_info.samples_num, 2u);
    }
    {
        MessageCapture capture;
        // Now the data chunk is number 1102 and never reaches the table, so a file that does
        // contain one is refused as having none.
        MemoryFile memory(Riff(Bytes_Concat({FmtStereo16(), many, Chunk("data", DataOf(8))})));
        EXPECT_FALSE(memory.Detect());
        EXPECT_EQ(capture.Entries(), (Entries{{W, limit}, {E, "RIFF have no \"data\" chunk" + IN_P}}));
        EXPECT_EQ(memory.file.m_riff_chunks.size(), 1024u);
    }
}

// A rate of 0 is loaded, with the warning: the wave then has no duration and
// nothing divides by it. It is not saved until it has a valid rate.
TEST(RiffReader, SampleRateZeroLoadsAndIsNotSaved)
{
    MessageCapture capture;
    MemoryFile memory(Wav_Canonical(1, 16, 0, DataOf(4)));
    ASSERT_TRUE(memory.Detect());
    ASSERT_TRUE(memory.Load());
    EXPECT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(memory.waves[0]->m_sample_rate, 0u);
    EXPECT_EQ(memory.waves[0]->Duration_Get(), 0);

    TempDir dir;
    // Saving goes to a real directory, so the test can see whether a refused Save leaves anything
    // behind. The name also appears in the expected message.
    memory.file.m_file_name = dir.Join("out.wav");
    memory.file.m_save_name_chosen = true;
    // 0 and the two ends of the range above 2147483647 are refused; 2147483647 itself, tried after
    // the loop, is the largest rate that fits a signed 32-bit number and is accepted.
    for (const uint32_t rate : {0u, 0x80000000u, 0xFFFFFFFFu})
    {
        memory.file.m_info.sample_rate = rate;
        // The whole list is compared on each round, so the warning from loading and the error of
        // the round before have to go first.
        capture.Clear();
        EXPECT_FALSE(memory.file.Save());
        EXPECT_EQ(capture.Entries(),
                  (Entries{{E, "File::Save () :  sample rate " + std::to_string(rate) +
                                   " is not valid, nothing saved; give the file another in its properties :  \"" +
                                   dir.Join("out.wav") + "\""}}));
    }
    // A refusal must come before the output file is created; even an empty file would be listed
    // here.
    EXPECT_TRUE(dir.Names().empty());
    // The same object saves once its rate is valid, so the refusals before it have not spoiled its
    // state.
    memory.file.m_info.sample_rate = 2147483647;
    EXPECT_TRUE(memory.file.Save());
}

} // namespace

namespace {

// Python's reading of a WAVE file, as other tools read it: the chunks walked to
// the end of the file, the samples of each channel in containers that the block
// align gives (the bits field, for the extensible form), left-aligned in 32 bits.
const char *const PYTHON_DECODE = R"PY(
import struct, sys
b = open(sys.argv[1], 'rb').read()
p, fmt, data = 12, None, None
while p + 8 <= len(b):
    cid, n = b[p:p + 4], struct.unpack('<I', b[p + 4:p + 8])[0]
    if cid == b'fmt ': fmt = b[p + 8:p + 8 + n]
    if cid == b'data': data = b[p + 8:p + 8 + n]
    p += 8 + n + (n & 1)
tag, ch, _, _, align, bits = struct.unpack('<HHIIHH', fmt[:16])
size = bits // 8 if tag == 0xFFFE else align // ch
for i in range(len(data) // align):
    for c in range(ch):
        at = i * align + c * size
        v = int.from_bytes(data[at:at + size], 'little', signed=size > 1) - (128 if size == 1 else 0)
        print(v << (32 - 8 * size))
)PY";

// Returns the samples as the script prints them, one whole number a line, frame by frame and
// channel by channel within a frame. If the shell can't be started the list is empty, which the
// caller notices by its check on the count.
std::vector<int32_t> Python_Decode(const std::string &path)
{
    std::vector<int32_t> samples;
    // The script contains quotes, brackets and line breaks, so it is quoted for the shell, and so
    // is the path. Each then arrives as one argument, the path as sys.argv[1].
    FILE *pipe = popen(("python3 -c " + Shell_Quote(PYTHON_DECODE) + " " + Shell_Quote(path)).c_str(), "r");
    if (!pipe)
        return samples;
    // Reads wider than the result, then narrows. The script's values are signed and shifted to
    // fill 32 bits, so they fit: the lowest 16-bit value, -32768 << 16, is exactly INT32_MIN.
    long long value;
    while (std::fscanf(pipe, "%lld", &value) == 1)
        samples.push_back(static_cast<int32_t>(value));
    // A Python error gives a nonzero status, which tells a script that broke off from one that
    // finished. ASSERT_EQ can't be used here, because it returns without a value and this function
    // returns a vector.
    EXPECT_EQ(pclose(pipe), 0);
    return samples;
}

// `frames` frames of `channels` containers of `size` bytes, `align` bytes apart,
// whose low `size * 8 - bits` bits are zero as a recorder leaves them; padding 0x55.
Bytes Frames_Make(uint16_t channels, unsigned size, unsigned bits, uint16_t align, uint32_t frames)
{
    Bytes data;
    // The fixed start makes the samples the same on each run. The arithmetic below wraps at 32
    // bits, which is well defined for unsigned numbers.
    uint32_t seed = 77;
    for (uint32_t i = 0; i < frames; ++i)
    {
        for (uint16_t c = 0; c < channels; ++c)
        {
            seed = seed * 1664525u + 1013904223u;
            // Takes the top bits of the seed and moves them to the top of the container. For 12
            // bits in 2 bytes, 0xABCDEF01 becomes 0xABC and then 0xABC0. The number of bits must
            // be from 1 to 32 and no more than the container has, or a shift would go out of
            // range.
            const uint32_t value = (seed >> (32 - bits)) << (size * 8 - bits);
            for (unsigned k = 0; k < size; ++k)
                data.push_back(static_cast<uint8_t>(value >> (8 * k)));
        }
        // Fills the frame up to its block align, which must be at least channels × size. Three
        // channels of 2 bytes in 8 leave 2 bytes of 0x55, which would turn up as wrong samples if
        // the reader didn't skip them.
        data.resize(data.size() + align - channels * size, 0x55);
    }
    return data;
}

// One file for both decoders, with the bit counts the reader should record. The messages are kept
// without the path, because that is known only when the test has made its directory.
struct PeerCase
{
    const char *name;
    Bytes bytes;
    uint16_t bits;       // as the record keeps them
    uint16_t valid_bits; // as the record keeps them
    Entries messages;
};

void PrintTo(const PeerCase &c, std::ostream *os)
{
    *os << c.name;
}

class RiffReaderAsOtherTools : public testing::TestWithParam<PeerCase>
{
};

TEST_P(RiffReaderAsOtherTools, SameSamples)
{
    // The capture is made before the file is opened, and the Project stays alive to the end
    // because the file is used through a reference into it.
    const PeerCase &c = GetParam();
    TempDir dir;
    const std::string path = dir.Join("in.wav");
    File_WriteBytes(path, c.bytes);
    Project project;
    MessageCapture capture;
    ASSERT_TRUE(project.File_Open(path));
    const std::string in_path = " :  \"" + path + "\"";
    // Adds the path to the texts of the table, so that whole messages can still be compared.
    Entries expected;
    for (const MessageCapture::Entry &entry : c.messages)
        expected.push_back({entry.level, entry.text + in_path});
    EXPECT_EQ(capture.Entries(), expected);
    const File &file = *project.m_files[0];
    EXPECT_EQ(file.m_info.bits_per_sample, c.bits);
    EXPECT_EQ(file.m_info.valid_bits, c.valid_bits);
    // The waves hold one channel each, while the script prints the channels of a frame together.
    // Going through the frames outside and the channels inside brings both lists into the same
    // order.
    std::vector<int32_t> ours;
    for (uint64_t i = 0; i < file.m_info.samples_num; ++i)
        for (int32_t j = 0; j < file.m_containing_waves_num; ++j)
            ours.push_back(file.m_waves[size_t(j)]->m_data[i]);
    const std::vector<int32_t> theirs = Python_Decode(path);
    // Two empty lists would be equal, so this makes sure the script really decoded something. The
    // smallest case has 300 samples.
    EXPECT_GT(theirs.size(), 100u);
    EXPECT_EQ(ours, theirs);
}

// The content is the number of frames in 4 bytes, so the whole chunk takes 12 with its header, the
// amount that is missing from the RIFF size below.
Bytes Fact(uint32_t frames)
{
    Bytes fact;
    Bytes_Add32(fact, frames);
    return fact;
}

// A writer that did not count its "fact" chunk in the RIFF size.
Bytes Riff_WithoutFactInSize()
{
    const Bytes chunks = Bytes_Concat({Chunk("fmt ", Fmt(1, 2, 44100, 4, 16)), Chunk("fact", Fact(4410)),
                                       Chunk("data", Frames_Make(2, 2, 16, 4, 4410))});
    // The chunks take 24 + 12 + 17648 = 17684 bytes, so the right size would be 17688 and the
    // written one is 17676. The RIFF chunk then ends 12 bytes before the data does, and the
    // samples match the script's only if the reader goes on to the end of the data.
    return Riff_Sized(uint32_t(4 + chunks.size() - 12), chunks);
}

// Covers values narrower than their containers and frames wider than their channels. A plain
// 16-bit file records 0 valid bits, and 12 bits in 2 bytes record 16 and 12. In the padded
// extensible cases the block align can't give the container: 12 bytes for 2 channels would mean 6
// each instead of 4, which is why the script uses the bits field for that form.
INSTANTIATE_TEST_SUITE_P(
    Files, RiffReaderAsOtherTools,
    testing::Values(
        PeerCase{"riff_size_without_its_fact",
                 Riff_WithoutFactInSize(),
                 16,
                 0,
                 {{W, "RIFF size 17676 is smaller than file length 17688"},
                  {W, "subchunk \"data\" runs 12 bytes past the end of the RIFF chunk, read to its own end, in RIFF "
                      "file"},
                  {W, "file have more 0000000c (12) bytes of data after first RIFF chunk (if it contains something "
                      "more there, it should be in some other chunk, instead of \"data\")"}}},
        PeerCase{"bits_12_in_16_mono",
                 Riff(Bytes_Concat({Chunk("fmt ", Fmt(1, 1, 8000, 2, 12)), Chunk("data", Frames_Make(1, 2, 12, 2, 300))})),
                 16,
                 12,
                 {}},
        PeerCase{"bits_12_in_16_stereo",
                 Riff(Bytes_Concat({Chunk("fmt ", Fmt(1, 2, 8000, 4, 12)), Chunk("data", Frames_Make(2, 2, 12, 4, 300))})),
                 16,
                 12,
                 {}},
        PeerCase{"bits_20_in_24_stereo",
                 Riff(Bytes_Concat({Chunk("fmt ", Fmt(1, 2, 48000, 6, 20)), Chunk("data", Frames_Make(2, 3, 20, 6, 300))})),
                 24,
                 20,
                 {}},
        PeerCase{"bits_20_in_32_mono",
                 Riff(Bytes_Concat({Chunk("fmt ", Fmt(1, 1, 48000, 4, 20)), Chunk("data", Frames_Make(1, 4, 20, 4, 300))})),
                 32,
                 20,
                 {}},
        // Frames padded past their containers: the extra bytes are skipped.
        PeerCase{"extensible_24_in_32_padded_frames",
                 Riff(Bytes_Concat({Chunk("fmt ", Fmt_Extensible(2, 48000, 12, 32, 24, 1)),
                                    Chunk("data", Frames_Make(2, 4, 24, 12, 300))})),
                 24,
                 24,
                 {}},
        PeerCase{"extensible_16_padded_frames",
                 Riff(Bytes_Concat({Chunk("fmt ", Fmt_Extensible(3, 48000, 8, 16, 16, 1)),
                                    Chunk("data", Frames_Make(3, 2, 16, 8, 300))})),
                 16,
                 16,
                 {}}),
    [](const testing::TestParamInfo<PeerCase> &info) { return std::string(info.param.name); });

} // namespace
