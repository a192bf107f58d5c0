// AIFF and AIFF-C: files sox writes in every width and kind, decoded as sox
// decodes them and saved again; damaged headers built in memory; the headers a
// save writes; the chunks an AIFF file carries through edits and saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include "command/commands.h"
#include "data/sample.h"
#include "sound/file.h"
#include "sound/file_aiff_header.h"
#include "sound/project.h"
#include "sound/sample_encoding.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Entries = std::vector<MessageCapture::Entry>;
constexpr MessageLevel N = MessageLevel::Notify;
constexpr MessageLevel W = MessageLevel::Warning;
constexpr MessageLevel E = MessageLevel::Error;
const std::string PATH = "/sounds/test.aiff";
// The tail that file messages end with. Entries are compared as whole strings, so the two spaces
// after the colon count. These strings build on each other and are initialised from top to bottom,
// so PATH has to stay above P, and P above IN_P.
const std::string P = " :  \"" + PATH + "\"";
const std::string IN_P = " in file" + P;

// The samples of the project's waves from `first` on, `count` of them, interleaved.
std::vector<int32_t> Interleaved(const Project &project, uint32_t first, uint32_t count)
{
    std::vector<int32_t> samples;
    // The first wave gives the number of frames, so the others must be at least as long. With a
    // count of 0 no wave is looked up and the result is empty.
    const uint64_t frames = count ? project.m_waves[first]->m_samples_num : 0;
    // Frames run in the outer loop and waves in the inner one, which gives the left, right, left,
    // right order that Sox_Decode's result is compared in.
    for (uint64_t i = 0; i < frames; ++i)
        for (uint32_t w = first; w < first + count; ++w)
            samples.push_back(project.m_waves[w]->m_data[i]);
    return samples;
}

Bytes Text_Bytes(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

// Two lowercase digits for each byte, the high half first, so 0xA2 becomes "a2". Chunk data turned
// into text this way makes a failed comparison readable in the test output.
std::string Hex(const Bytes &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes)
        text += {digits[b >> 4], digits[b & 15]};
    return text;
}

// The chunks of an AIFF file as "ID size data-in-hex" ("SSND" without its data),
// walked here on their own; the test fails on a FORM size that is not the
// file's, or on a pad byte missing or not zero.
std::vector<std::string> Aiff_ChunkList(const Bytes &bytes)
{
    std::vector<std::string> chunks;
    // Each byte is widened to unsigned 32 bits before the shift. Left as a promoted int, a byte of
    // 0x80 or more shifted by 24 would reach the sign bit.
    const auto be32 = [&bytes](size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "FORM");
    // The FORM size counts everything after its own 8 bytes of ID and size, including the pad byte
    // of the last chunk.
    EXPECT_EQ(be32(4), bytes.size() - 8);
    chunks.push_back(std::string(bytes.begin() + 8, bytes.begin() + 12));
    // The first chunk starts after "FORM", its size and the four letters of its type, 12 bytes in
    // all. The type itself is already the first entry of the list.
    size_t p = 12;
    while (p + 8 <= bytes.size())
    {
        const std::string id(bytes.begin() + long(p), bytes.begin() + long(p) + 4);
        const uint32_t size = be32(p + 4);
        const Bytes data(bytes.begin() + long(p) + 8, bytes.begin() + long(p) + 8 + size);
        // Sample data would make the text very long, so for "SSND" only the size is listed. The
        // tests compare the samples by decoding the file.
        chunks.push_back(id + " " + std::to_string(size) + (id == "SSND" ? "" : " " + Hex(data)));
        p += 8 + size;
        // A chunk's size leaves out its pad byte, so the walk has to step over it here, or the
        // next ID would be read one byte too early.
        if (size & 1)
        {
            EXPECT_LT(p, bytes.size()) << "no pad byte after " << id;
            if (p < bytes.size())
            {
                EXPECT_EQ(bytes[p], 0) << "pad byte after " << id;
            }
            ++p;
        }
    }
    // The loop stops when fewer than 8 bytes are left, too few for a chunk header. This check
    // turns such a remainder, or a last chunk reaching past the end, into a failure.
    EXPECT_EQ(p, bytes.size());
    return chunks;
}

// --- Files sox writes ---

// Turns the AIFF-C file argv[2] into argv[3]: "sowt" swaps every sample's bytes
// and names the type; "bits12" states 12 bits and clears the low 4 of each
// 16-bit sample.
const char *const PYTHON_AIFF_EDIT = R"PY(
import struct, sys
mode, src, dst = sys.argv[1:4]
b = bytearray(open(src, 'rb').read())
p = 12
width = 2
while p + 8 <= len(b):
    cid, size = bytes(b[p:p + 4]), struct.unpack('>I', b[p + 4:p + 8])[0]
    d = p + 8
    if cid == b'COMM':
        width = (struct.unpack('>h', b[d + 6:d + 8])[0] + 7) // 8
        if mode == 'sowt':
            b[d + 18:d + 22] = b'sowt'
        else:
            b[d + 6:d + 8] = struct.pack('>h', 12)
    if cid == b'SSND':
        start = d + 8 + struct.unpack('>I', b[d:d + 4])[0]
        for i in range(start, d + size - width + 1, width):
            if mode == 'sowt':
                b[i:i + width] = b[i:i + width][::-1]
            else:
                b[i + 1] &= 0xF0
    p += 8 + size + (size & 1)
open(dst, 'wb').write(b)
)PY";

// Builds a shell command in three steps: sox writes "$F.src", the script turns it into "$F", and
// the source is removed. The steps are joined with &&, so a failed step stops the rest. The -R
// option makes sox repeat the same noise on every run, and $C inside sox_options is filled in by
// the shell.
std::string Sox_ThenEdit(const std::string &sox_options, const char *mode)
{
    return "sox -R " + sox_options + " \"$F.src\" synth 0.2 whitenoise gain -1 && python3 -c " +
           Shell_Quote(PYTHON_AIFF_EDIT) + " " + mode + " \"$F.src\" \"$F\" && rm \"$F.src\"";
}

// One kind of file and what the record must say once it is opened. The command is a template: the
// test sets the shell variables F and C in front of it, so one row serves every channel count.
struct SoxKind
{
    const char *name;
    std::string command; // writes $F of $C channels
    const char *extension;
    uint32_t rate;
    // The width the file is read as, which can differ from the width in its header: the row that
    // states 12 bits expects 16.
    uint16_t bits;
    int32_t subformat;
};

// The sound is white noise 1 dB below full scale, so its samples use the whole width. Swapped
// bytes, a lost low byte or mixed-up channels then change almost every sample and can't go
// unnoticed, as they could in silence or a slow tone.
const SoxKind SOX_KINDS[] = {
    {"aiff8", "sox -R -r 22050 -c $C -n -b 8 -e signed-integer -t aiff \"$F\" synth 0.2 whitenoise gain -1", "aiff",
     22050, 8, FILE_SUBFORMAT__PCM},
    {"aiff16", "sox -R -r 44100 -c $C -n -b 16 -e signed-integer -t aiff \"$F\" synth 0.2 whitenoise gain -1", "aiff",
     44100, 16, FILE_SUBFORMAT__PCM},
    {"aiff24", "sox -R -r 48000 -c $C -n -b 24 -e signed-integer -t aiff \"$F\" synth 0.2 whitenoise gain -1", "aif",
     48000, 24, FILE_SUBFORMAT__PCM},
    {"aiff32", "sox -R -r 96000 -c $C -n -b 32 -e signed-integer -t aiff \"$F\" synth 0.1 whitenoise gain -1", "aiff",
     96000, 32, FILE_SUBFORMAT__PCM},
    // 12 bits read as their 16-bit containers.
    {"aiff12", Sox_ThenEdit("-r 11025 -c $C -n -b 16 -t aiff", "bits12"), "aiff", 11025, 16, FILE_SUBFORMAT__PCM},
    {"aifc_none16", "sox -R -r 32000 -c $C -n -b 16 -e signed-integer -t aifc \"$F\" synth 0.2 whitenoise gain -1",
     "aifc", 32000, 16, FILE_SUBFORMAT__AIFC_NONE},
    // sox writes no "sowt" (its -L makes a broken file) but reads it.
    {"sowt16", Sox_ThenEdit("-r 44100 -c $C -n -b 16 -t aifc", "sowt"), "aifc", 44100, 16, FILE_SUBFORMAT__AIFC_SOWT},
    {"sowt24", Sox_ThenEdit("-r 88200 -c $C -n -b 24 -t aifc", "sowt"), "aifc", 88200, 24, FILE_SUBFORMAT__AIFC_SOWT},
    {"fl32", "sox -R -r 48000 -c $C -n -b 32 -e floating-point -t aifc \"$F\" synth 0.2 whitenoise gain -1", "aifc",
     48000, 32, FILE_SUBFORMAT__FLOAT},
    {"fl64", "sox -R -r 8000 -c $C -n -b 64 -e floating-point -t aifc \"$F\" synth 0.5 whitenoise gain -1", "aifc",
     8000, 64, FILE_SUBFORMAT__FLOAT},
};

// Each parameter pairs a kind of file with a channel count, so the 10 kinds with 1, 2 and 6
// channels make 30 tests.
class FileAiffFromSox : public testing::TestWithParam<std::tuple<SoxKind, uint16_t>>
{
};

TEST_P(FileAiffFromSox, EverySampleAsSoxDecodesItAndSavedAgain)
{
    DebugCheckFailsTest checks;
    const SoxKind &kind = std::get<0>(GetParam());
    const uint16_t channels = std::get<1>(GetParam());
    TempDir dir;
    const std::string in = dir.Join(std::string("in.") + kind.extension);
    Shell_Run("F=" + Shell_Quote(in) + "; C=" + std::to_string(channels) + "; " + kind.command);
    // sox's decoding of the same file is the reference. Comparing with it, and not with values
    // worked out here, checks that both programs agree on byte order, sign and scaling.
    const std::vector<int32_t> sox = Sox_Decode(in);

    // Used for the file sox wrote and again for the saved one, so a save that changed the width,
    // rate or compression kind fails even when the samples still match.
    const auto expect_record = [&](const File &file) {
        EXPECT_EQ(file.m_info.format, FILE_FORMAT__AIFF);
        EXPECT_EQ(file.m_info.subformat, kind.subformat);
        EXPECT_EQ(file.m_info.bits_per_sample, kind.bits);
        EXPECT_EQ(file.m_info.channels_num, channels);
        EXPECT_EQ(file.m_info.sample_rate, kind.rate);
    };
    Project project;
    MessageCapture capture;
    ASSERT_TRUE(project.File_Open(in));
    EXPECT_EQ(capture.Entries(), Entries{});
    File &file = *project.m_files[0];
    expect_record(file);
    const std::vector<int32_t> ours = Interleaved(project, 0, channels);
    // Two empty lists would compare as equal. The shortest sound here, 0.2 s at 11025 Hz in mono,
    // has 2205 samples, so every case passes this bound easily.
    EXPECT_GT(ours.size(), 800u);
    Samples_ExpectEqual(ours, sox, "read");

    const std::string out = dir.Join(std::string("out.") + kind.extension);
    file.m_file_name = out;
    file.m_save_name_chosen = true;
    // Drops what was captured up to now, so the list compared below holds only the messages of the
    // save.
    capture.Clear();
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(capture.Entries(), (Entries{{N, "file \"" + out + "\" saved"}}));

    Project again;
    ASSERT_TRUE(again.File_Open(out));
    // The one entry is the "saved" notice from before. Opening the saved file must add nothing to
    // it.
    EXPECT_EQ(capture.Entries().size(), 1u);
    expect_record(*again.m_files[0]);
    Samples_ExpectEqual(Interleaved(again, 0, channels), ours, "saved, read again");
    // Reading the file back with this program alone would miss a mistake made the same way in
    // writing and reading. sox has no share in either and would show it.
    Samples_ExpectEqual(Sox_Decode(out), sox, "saved, read by sox");
}

// gtest allows only letters, digits and underscores in these names. The kind and the channel count
// joined, such as "sowt24_6", are unique and name the failing pair.
INSTANTIATE_TEST_SUITE_P(Kinds, FileAiffFromSox,
                         testing::Combine(testing::ValuesIn(SOX_KINDS),
                                          testing::Values(uint16_t(1), uint16_t(2), uint16_t(6))),
                         [](const testing::TestParamInfo<std::tuple<SoxKind, uint16_t>> &info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// --- Stored bytes to samples, in memory ---

struct StoredCase
{
    const char *name;
    Bytes comm; // its chunk's data
    Bytes samples;
    std::vector<int32_t> expected; // mono
    // The width the record must show, rounded up to whole bytes: 12 stated bits give 16, 20 give
    // 24 and 1 gives 8.
    uint16_t bits;
};

// gtest finds this overload by argument type when it prints a parameter. Without it the parameter
// would be printed as a dump of the object's bytes.
void PrintTo(const StoredCase &c, std::ostream *os)
{
    *os << c.name;
}

class FileAiffStored : public testing::TestWithParam<StoredCase>
{
};

// Byte order, sign and width of each integer kind, and the pad byte after odd
// samples.
TEST_P(FileAiffStored, ReadsAsTheKindSays)
{
    DebugCheckFailsTest checks;
    const StoredCase &c = GetParam();
    // The data of a plain "COMM" is exactly 18 bytes long. An AIFF-C one goes on with a
    // compression type and a name, so its length alone tells which FORM type to write.
    const bool is_aifc = c.comm.size() > 18;
    Bytes chunks = Bytes_Concat({ChunkBe("COMM", c.comm), ChunkBe("SSND", Ssnd(c.samples))});
    // ChunkBe's size field covers the data only, so the zero after an odd number of bytes is added
    // by hand. The 8 bytes in front of the samples are even and don't change which cases need it.
    if (c.samples.size() & 1)
        chunks.push_back(0);
    MessageCapture capture;
    MemoryFile memory(Form(is_aifc ? "AIFC" : "AIFF", chunks), PATH);
    // Detect reads the header into the record, and Load then uses that record to convert the
    // samples, so they must run in this order. Each is asserted because the lines below it would
    // read things that were never filled in.
    ASSERT_TRUE(memory.Detect());
    EXPECT_EQ(memory.file.m_info.bits_per_sample, c.bits);
    ASSERT_TRUE(memory.Load());
    EXPECT_EQ(capture.Entries(), Entries{});
    // Checked before the comparison below, which copies expected.size() samples through a bare
    // pointer and would run past a shorter wave.
    ASSERT_EQ(memory.waves[0]->m_samples_num, c.expected.size());
    EXPECT_EQ(std::vector<int32_t>(memory.waves[0]->m_data.get(), memory.waves[0]->m_data.get() + c.expected.size()),
              c.expected);
}

Bytes CommOf(uint32_t frames, uint16_t bits)
{
    return Comm(1, frames, bits, 44100);
}

Bytes SowtOf(uint32_t frames, uint16_t bits)
{
    return Comm_Aifc(1, frames, bits, 44100, "sowt", "");
}

// Samples fill the 32 bits from the top, whatever their stored width. The byte 0xFF is -1 and
// becomes -1 × 2^24 = -0x1000000, and the 24-bit 0xFFFFFF becomes -256. In the 12-bit row 0x1230
// becomes 0x12300000, because the 12 bits sit at the top of their two bytes. The "sowt" rows hold
// their bytes in reverse order, and for 8 bits this makes no difference. The "aiff8", "aiff24" and
// "aiff20_in_24" rows have an odd number of bytes and so also cover the pad.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FileAiffStored,
    testing::Values(
        // AIFF's 8 bits are signed, WAVE's are not.
        StoredCase{"aiff8",
                   CommOf(5, 8),
                   {0x80, 0x7F, 0x00, 0xFF, 0x01},
                   {INT32_MIN, 0x7F000000, 0, -0x1000000, 0x1000000},
                   8},
        StoredCase{
            "aiff16", CommOf(3, 16), {0x80, 0x00, 0x7F, 0xFF, 0x12, 0x34}, {INT32_MIN, 0x7FFF0000, 0x12340000}, 16},
        StoredCase{"aiff24",
                   CommOf(3, 24),
                   {0x80, 0x00, 0x00, 0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF},
                   {INT32_MIN, 0x12345600, -256},
                   24},
        StoredCase{"aiff32", CommOf(2, 32), {0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0xFF, 0xFE}, {0x12345678, -2}, 32},
        StoredCase{"aiff12_in_16", CommOf(2, 12), {0x12, 0x30, 0xFF, 0xF0}, {0x12300000, -0x100000}, 16},
        StoredCase{"aiff20_in_24", CommOf(1, 20), {0x12, 0x34, 0x50}, {0x12345000}, 24},
        StoredCase{"aiff1_in_8", CommOf(2, 1), {0x80, 0x00}, {INT32_MIN, 0}, 8},
        StoredCase{
            "none8", Comm_Aifc(1, 2, 8, 44100, "NONE", "not compressed"), {0x80, 0x7F}, {INT32_MIN, 0x7F000000}, 8},
        StoredCase{"sowt8", SowtOf(2, 8), {0x80, 0x7F}, {INT32_MIN, 0x7F000000}, 8},
        StoredCase{"sowt16", SowtOf(2, 16), {0x34, 0x12, 0x00, 0x80}, {0x12340000, INT32_MIN}, 16},
        StoredCase{"sowt24", SowtOf(2, 24), {0x56, 0x34, 0x12, 0x00, 0x00, 0x80}, {0x12345600, INT32_MIN}, 24},
        StoredCase{"sowt32", SowtOf(1, 32), {0x78, 0x56, 0x34, 0x12}, {0x12345678}, 32}),
    [](const testing::TestParamInfo<StoredCase> &info) { return std::string(info.param.name); });

// The float kinds in either case of their names: the values as WAVE's floats
// read them, clipped values counted in one warning.
TEST(FileAiff, FloatsRoundAndClipAsWaveFloatsDo)
{
    DebugCheckFailsTest checks;
    // The distance between two neighbouring 32-bit samples, 2^-31. Multiples of it with a half
    // show the rounding: 1.5 steps give 2 and -2.5 steps give -3, so halves go away from zero.
    const double step = 1.0 / 2147483648.0;
    const struct
    {
        double x;
        int32_t sample;
    } values[] = {{-1.0, INT32_MIN},
                  {0.5, 1073741824},
                  {1.5 * step, 2},
                  {-2.5 * step, -3},
                  {1.0, INT32_MAX},
                  {-1.5, INT32_MIN},
                  {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const char *type : {"fl32", "FL32", "fl64", "FL64"})
    {
        // The third character is '6' in both spellings of the 64-bit name and '3' in both of the
        // 32-bit one, so no letter case has to be handled.
        const bool is_64 = type[2] == '6';
        Bytes samples;
        for (const auto &value : values)
        {
            if (is_64)
            {
                uint64_t bits;
                // Copies the bit pattern, not the value; a cast would turn 0.5 into 0. The high
                // half is then added before the low half, and as each half is big-endian the whole
                // number is too.
                std::memcpy(&bits, &value.x, 8);
                Bytes_Add32Be(samples, uint32_t(bits >> 32));
                Bytes_Add32Be(samples, uint32_t(bits));
            }
            else
            {
                const float x = float(value.x);
                uint32_t bits;
                std::memcpy(&bits, &x, 4);
                Bytes_Add32Be(samples, bits);
            }
        }
        const Bytes comm = Comm_Aifc(1, 7, is_64 ? 64 : 32, 48000, type, "");
        // Created anew for each type, so the single warning expected below can't be one left over
        // from the round before.
        MessageCapture capture;
        MemoryFile memory(Form("AIFC", Bytes_Concat({ChunkBe("COMM", comm), ChunkBe("SSND", Ssnd(samples))})), PATH);
        ASSERT_TRUE(memory.Detect()) << type;
        // The two widths share one subformat, and only bits_per_sample tells them apart.
        EXPECT_EQ(memory.file.m_info.subformat, FILE_SUBFORMAT__FLOAT);
        EXPECT_EQ(memory.file.m_info.bits_per_sample, is_64 ? 64 : 32);
        ASSERT_TRUE(memory.Load());
        for (size_t i = 0; i < std::size(values); ++i)
            EXPECT_EQ(memory.waves[0]->m_data[i], values[i].sample) << type << ", value " << i;
        // The three are 1.0, which is one step past INT32_MAX, then -1.5, and the NaN, which
        // becomes 0. The value -1.0 is exactly INT32_MIN and isn't counted. All three go into one
        // message, so a badly scaled file doesn't flood the log.
        EXPECT_EQ(capture.Entries(),
                  (Entries{{W, "File::Waves_Load () :  3 float samples out of range clipped" + IN_P}}))
            << type;
    }
}

// "SSND" starts its samples past its own offset; what lies before them is no sample.
TEST(FileAiff, SamplesStartPastTheOffset)
{
    DebugCheckFailsTest checks;
    const Bytes samples = {0x00, 0x01, 0x80, 0x00, 0x7F, 0xFF, 0xFF, 0xFF};
    for (const uint32_t offset : {0u, 1u, 6u})
    {
        MessageCapture capture;
        // The chunk's data is 8 bytes of fields, the offset's filler and 8 bytes of samples. Its
        // size is therefore odd just when the offset is, and the last part adds a pad byte for
        // offset 1 and nothing for 0 and 6.
        MemoryFile memory(Form("AIFF", Bytes_Concat({ChunkBe("COMM", Comm(2, 2, 16, 44100)),
                                                     ChunkBe("SSND", Ssnd(samples, offset)), Bytes(offset & 1, 0)})),
                          PATH);
        ASSERT_TRUE(memory.Detect()) << offset;
        // The filler must not count as sound. With an offset of 6, the 14 bytes after the fields
        // would otherwise hold three whole frames of 4 bytes.
        EXPECT_EQ(memory.file.m_info.samples_num, 2u);
        ASSERT_TRUE(memory.Load());
        EXPECT_EQ(capture.Entries(), Entries{}) << offset;
        // The stored order is left, right, left, right, so the first and third values go to wave
        // 0. A start that is one byte off would mix the halves of neighbouring samples and give
        // other numbers.
        EXPECT_EQ(memory.waves[0]->m_data[0], 0x10000);
        EXPECT_EQ(memory.waves[1]->m_data[0], INT32_MIN);
        EXPECT_EQ(memory.waves[0]->m_data[1], 0x7FFF0000);
        EXPECT_EQ(memory.waves[1]->m_data[1], -0x10000);
    }
}

// --- Damaged headers ---

struct HeaderCase
{
    const char *name;
    Bytes bytes;
    bool detected;
    uint64_t frames; // when detected
    Entries messages;
};

void PrintTo(const HeaderCase &c, std::ostream *os)
{
    *os << c.name;
}

class FileAiffHeader : public testing::TestWithParam<HeaderCase>
{
};

TEST_P(FileAiffHeader, ReportsExactlyAndDecides)
{
    // Only the header is judged here and nothing is loaded. The outcome and the full message list
    // are both compared, so a file refused for the wrong reason fails as well.
    DebugCheckFailsTest checks;
    const HeaderCase &c = GetParam();
    MessageCapture capture;
    MemoryFile memory(c.bytes, PATH);
    EXPECT_EQ(memory.Detect(), c.detected);
    EXPECT_EQ(capture.Entries(), c.messages);
    if (c.detected)
    {
        EXPECT_EQ(memory.file.m_info.samples_num, c.frames);
    }
}

// The four constants below fit together: two channels of two frames at 16 bits take 8 bytes, just
// what SAMPLES holds. A row that damages one part can use the others unchanged and gets no extra
// message from them.
const Bytes SAMPLES = {0x00, 0x01, 0x80, 0x00, 0x7F, 0xFF, 0xFF, 0xFF}; // two stereo 16-bit frames
const Bytes COMM = ChunkBe("COMM", Comm(2, 2, 16, 44100));
const Bytes SSND = ChunkBe("SSND", Ssnd(SAMPLES));
const Bytes FVER = ChunkBe("FVER", Bytes{0xA2, 0x80, 0x51, 0x40});

// An AIFF-C file with a chosen compression type and name. The samples aren't recoded to match the
// type, which is enough for tests that stop at the header.
Bytes Aifc_Of(const char *type, const std::string &name)
{
    return Form("AIFC", Bytes_Concat({FVER, ChunkBe("COMM", Comm_Aifc(2, 2, 16, 44100, type, name)), SSND}));
}

// An extended number of `mantissa` × 2^(exponent - 16383 - 63).
Bytes Extended80_Of(uint16_t sign_exponent, uint64_t mantissa)
{
    Bytes bytes;
    Bytes_Add16Be(bytes, sign_exponent);
    Bytes_Add32Be(bytes, uint32_t(mantissa >> 32));
    Bytes_Add32Be(bytes, uint32_t(mantissa));
    return bytes;
}

Bytes Comm_WithRate(const Bytes &rate)
{
    Bytes comm = Comm(2, 2, 16, 44100);
    // The rate follows the channel count (2 bytes), the frame count (4) and the bits (2), so it
    // starts at byte 8. All 10 bytes of it are replaced.
    std::copy(rate.begin(), rate.end(), comm.begin() + 8);
    return comm;
}

// Cuts bytes off the end and leaves the sizes in the headers as they were, as an interrupted copy
// would. The cut can't be longer than the file.
Bytes Truncated(const Bytes &bytes, size_t cut)
{
    return Bytes(bytes.begin(), bytes.end() - long(cut));
}

// File lengths in the messages leave out the first 8 bytes, as the FORM size does. In
// "ssnd_truncated" the file has 70 bytes and loses 9: the FORM size says 62 and 53 are there. Of
// the samples 7 bytes remain, which is one whole frame of 4, so 1 of the 4 stated frames is read.
// In "rate_fraction" 88201 << 47 stands for 88201 / 2 = 44100.5, which rounds up to 44101.
INSTANTIATE_TEST_SUITE_P(
    Damaged, FileAiffHeader,
    testing::Values(
        HeaderCase{"good_aifc_sowt", Aifc_Of("sowt", ""), true, 2, {}},
        HeaderCase{
            "form_length_short", Text_Bytes("FORM\x01"), false, 0, {{E, "can't read FORM length from file" + P}}},
        HeaderCase{"form_type_8svx",
                   Form("8SVX", Bytes_Concat({COMM, SSND})),
                   false,
                   0,
                   {{E, "FORM contained type \"8SVX\" isn't \"AIFF\" or \"AIFC\"" + IN_P}}},
        HeaderCase{"no_comm", Form("AIFF", SSND), false, 0, {{E, "AIFF have no \"COMM\" chunk" + IN_P}}},
        HeaderCase{"no_ssnd", Form("AIFF", COMM), false, 0, {{E, "AIFF have no \"SSND\" chunk" + IN_P}}},
        HeaderCase{"neither",
                   Form("AIFF", ChunkBe("NAME", Text_Bytes("ab"))),
                   false,
                   0,
                   {{E, "AIFF have no \"COMM\" chunk" + IN_P}, {E, "AIFF have no \"SSND\" chunk" + IN_P}}},
        // A download cut short: the sizes say more than the file holds; the
        // frames there are read.
        HeaderCase{"ssnd_truncated",
                   Truncated(Form("AIFF", Bytes_Concat({ChunkBe("COMM", Comm(2, 4, 16, 44100)),
                                                        ChunkBe("SSND", Ssnd(Bytes(16, 1)))})),
                             9),
                   true,
                   1,
                   {{W, "FORM size 62 is greater than file length 53" + P},
                    {W, "truncated subchunk \"SSND\" data (eof) in AIFF file" + P},
                    {W, "file have on 00000009 (9) less bytes of data in the first FORM chunk" + P},
                    {W, "AIFF \"COMM\" chunk is showing 4 sample frames, \"SSND\" chunk holds 1" + IN_P}}},
        HeaderCase{"ssnd_shorter_than_its_fields",
                   Form("AIFF", Bytes_Concat({COMM, ChunkBe("SSND", Bytes(6, 0))})),
                   false,
                   0,
                   {{E, "AIFF \"SSND\" chunk have size 6, smaller than 8" + IN_P}}},
        HeaderCase{"ssnd_offset_past_its_end",
                   Form("AIFF", Bytes_Concat({COMM, ChunkBe("SSND", Bytes{0, 0, 0, 100, 0, 0, 0, 0, 1, 2})})),
                   true,
                   0,
                   {{W, "AIFF \"SSND\" chunk offset 100 passes its 2 bytes of samples" + IN_P},
                    {W, "AIFF \"COMM\" chunk is showing 2 sample frames, \"SSND\" chunk holds 0" + IN_P}}},
        HeaderCase{"comm_counts_more_frames",
                   Form("AIFF", Bytes_Concat({ChunkBe("COMM", Comm(2, 3, 16, 44100)), SSND})),
                   true,
                   2,
                   {{W, "AIFF \"COMM\" chunk is showing 3 sample frames, \"SSND\" chunk holds 2" + IN_P}}},
        // A zero after a chunk of odd size is its pad byte; anything else starts
        // the next chunk of a file written without pads.
        HeaderCase{"odd_chunk_padded",
                   Form("AIFF", Bytes_Concat({COMM, ChunkBe("NAME", Text_Bytes("abc")), Bytes{0}, SSND})),
                   true,
                   2,
                   {}},
        HeaderCase{"odd_chunk_unpadded",
                   Form("AIFF", Bytes_Concat({COMM, ChunkBe("NAME", Text_Bytes("abc")), SSND})),
                   true,
                   2,
                   {}},
        HeaderCase{"trailing_bytes",
                   Bytes_Concat({Form("AIFF", Bytes_Concat({COMM, SSND})), Bytes(4, 0)}),
                   true,
                   2,
                   {{W, "FORM size 54 is smaller than file length 58" + P},
                    {W, "file have more 00000004 (4) bytes of data after first FORM chunk (if it contains something "
                        "more there, it should be in some other chunk, instead of \"SSND\")" +
                            P}}},
        HeaderCase{
            "ulaw_refused",
            Aifc_Of("ulaw", "\xB5Law 2:1"),
            false,
            0,
            {{W, "AIFF-C compression type in \"COMM\" chunk is showing unsupported format \"ulaw\" (\\xB5Law 2:1)" +
                     IN_P}}},
        HeaderCase{"alaw_refused",
                   Aifc_Of("alaw", "ALaw 2:1"),
                   false,
                   0,
                   {{W, "AIFF-C compression type in \"COMM\" chunk is showing unsupported format \"alaw\" (ALaw 2:1)" +
                            IN_P}}},
        HeaderCase{"ima4_refused_without_name",
                   Aifc_Of("ima4", ""),
                   false,
                   0,
                   {{W, "AIFF-C compression type in \"COMM\" chunk is showing unsupported format \"ima4\"" + IN_P}}},
        HeaderCase{"aifc_comm_without_type",
                   Form("AIFC", Bytes_Concat({FVER, COMM, SSND})),
                   false,
                   0,
                   {{E, "AIFF \"COMM\" chunk have size 18, smaller than 22" + IN_P}}},
        HeaderCase{"comm_short",
                   Form("AIFF", Bytes_Concat({ChunkBe("COMM", Bytes(10, 0)), SSND})),
                   false,
                   0,
                   {{E, "AIFF \"COMM\" chunk have size 10, smaller than 18" + IN_P}}},
        HeaderCase{"zero_channels",
                   Form("AIFF", Bytes_Concat({ChunkBe("COMM", Comm(0, 2, 16, 44100)), SSND})),
                   false,
                   0,
                   {{E, "AIFF \"COMM\" chunk is showing 0 channels" + IN_P}}},
        HeaderCase{"bits_33",
                   Form("AIFF", Bytes_Concat({ChunkBe("COMM", Comm(2, 2, 33, 44100)), SSND})),
                   false,
                   0,
                   {{E, "AIFF \"COMM\" chunk is showing 33 bits per sample, only 1 to 32 can be read," + IN_P}}},
        HeaderCase{
            "frame_past_its_size",
            Form("AIFF", Bytes_Concat({ChunkBe("COMM", Comm(16384, 2, 32, 44100)), SSND})),
            false,
            0,
            {{E, "AIFF \"COMM\" chunk is showing 16384 channels of 32 bits, more than a frame can hold," + IN_P}}},
        HeaderCase{"bits_0",
                   Form("AIFF", Bytes_Concat({ChunkBe("COMM", Comm(2, 2, 0, 44100)), SSND})),
                   false,
                   0,
                   {{E, "AIFF \"COMM\" chunk is showing 0 bits per sample, only 1 to 32 can be read," + IN_P}}},
        HeaderCase{"rate_zero",
                   Form("AIFF", Bytes_Concat({ChunkBe("COMM", Comm(2, 2, 16, 0)), SSND})),
                   false,
                   0,
                   {{E, "AIFF \"COMM\" chunk is showing sample rate 0, not from 1 to 2147483647," + IN_P}}},
        HeaderCase{
            "rate_fraction",
            Form("AIFF",
                 Bytes_Concat({ChunkBe("COMM", Comm_WithRate(Extended80_Of(16383 + 15, 88201ull << 47))), SSND})),
            true,
            2,
            {{W, "AIFF \"COMM\" chunk is showing sample rate 44100.5, not a whole number, read as 44101" + IN_P}}}),
    [](const testing::TestParamInfo<HeaderCase> &info) { return std::string(info.param.name); });

// --- The 80-bit rate ---

struct RateCase
{
    const char *name;
    Bytes bytes;
    bool valid;
    uint32_t rate;
    bool exact;
};

void PrintTo(const RateCase &c, std::ostream *os)
{
    *os << c.name;
}

class FileAiffRate : public testing::TestWithParam<RateCase>
{
};

// Whole rates exactly, others to the nearest whole number (halves up), and
// nothing that is no rate of 1 to 2^31 - 1.
TEST_P(FileAiffRate, ReadsToTheNearestWholeRate)
{
    const RateCase &c = GetParam();
    uint32_t rate = 0;
    bool exact = false;
    // Called on the bare function, with no file around it, so each odd number needs only its ten
    // bytes and no header to hold them.
    EXPECT_EQ(Extended80_ToRate(c.bytes.data(), rate, exact), c.valid);
    if (c.valid)
    {
        EXPECT_EQ(rate, c.rate);
        EXPECT_EQ(exact, c.exact);
    }
}

// In the first row 0x400E is 16383 + 15 and 0xAC44 is 44100. The "unnormalised" row gives the same
// value with an exponent one higher and a mantissa shifted one bit less, so the highest mantissa
// bit is clear. Rounding decides validity at both ends: 0.5 becomes 1 and is accepted, anything
// less becomes 0 and is refused, and 2^31 is the first value that is too large.
INSTANTIATE_TEST_SUITE_P(
    Values, FileAiffRate,
    testing::Values(
        // As sox writes them.
        RateCase{"sox_44100", Bytes{0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}, true, 44100, true},
        RateCase{"sox_8000", Bytes{0x40, 0x0B, 0xFA, 0, 0, 0, 0, 0, 0, 0}, true, 8000, true},
        RateCase{"one", Extended80_Of(16383, 1ull << 63), true, 1, true},
        RateCase{"largest", Extended80_Of(16383 + 30, uint64_t(INT32_MAX) << 33), true, INT32_MAX, true},
        RateCase{"unnormalised_44100", Extended80_Of(16383 + 16, 44100ull << 47), true, 44100, true},
        RateCase{"half_rounds_up", Extended80_Of(16383 + 15, 88201ull << 47), true, 44101, false},
        RateCase{"quarter_rounds_down", Extended80_Of(16383 + 15, 176401ull << 46), true, 44100, false},
        RateCase{"ntsc_29970_03", Extended80_Of(16383 + 14, uint64_t(29970.03 * 131072.0) << 32), true, 29970, false},
        RateCase{"a_half_is_one", Extended80_Of(16382, 1ull << 63), true, 1, false},
        RateCase{"below_a_half", Extended80_Of(16382, (1ull << 63) - 1), false, 0, false},
        RateCase{"2_to_the_31", Extended80_Of(16383 + 31, 1ull << 63), false, 0, false},
        RateCase{"huge", Extended80_Of(16383 + 200, 1ull << 63), false, 0, false},
        RateCase{"zero", Bytes(10, 0), false, 0, false},
        RateCase{"negative", Extended80_Of(0x8000 | (16383 + 15), 44100ull << 48), false, 0, false},
        RateCase{"infinite", Extended80_Of(0x7FFF, 1ull << 63), false, 0, false},
        RateCase{"nan", Extended80_Of(0x7FFF, 3ull << 62), false, 0, false}),
    [](const testing::TestParamInfo<RateCase> &info) { return std::string(info.param.name); });

// Every 32-bit rate is written exactly and reads back as itself.
TEST(FileAiff, WholeRatesWriteExactly)
{
    for (const uint32_t rate : {1u, 2u, 3u, 8000u, 11025u, 44100u, 96000u, 192000u, 2147483647u})
    {
        uint8_t bytes[10];
        Extended80_FromRate(rate, bytes);
        // Compared with the test helper's bytes before reading back. A writer and a reader sharing
        // one mistake would pass the round trip but not this.
        EXPECT_EQ(Bytes(bytes, bytes + 10), Extended80(rate)) << rate;
        uint32_t back = 0;
        bool exact = false;
        EXPECT_TRUE(Extended80_ToRate(bytes, back, exact));
        EXPECT_EQ(back, rate);
        EXPECT_TRUE(exact);
    }
}

// --- The header a save writes ---

struct LayoutCase
{
    const char *name;
    int32_t subformat;
    uint16_t bits;
    uint16_t channels;
    uint32_t frames;
    const char *compression; // and its name in "COMM"; null for plain AIFF
    const char *compression_name;
};

void PrintTo(const LayoutCase &c, std::ostream *os)
{
    *os << c.name;
}

class FileAiffLayout : public testing::TestWithParam<LayoutCase>
{
};

// The header up to the first sample, and the pad byte after odd samples, which
// the FORM size counts.
TEST_P(FileAiffLayout, WritesTheKindWithExactSizes)
{
    // The expected header is built here piece by piece from the test helpers and then compared as
    // a whole, so a wrong size, order or byte anywhere in it fails the test.
    const LayoutCase &c = GetParam();
    FileInfo info;
    info.format = FILE_FORMAT__AIFF;
    info.subformat = c.subformat;
    info.bits_per_sample = c.bits;
    info.channels_num = c.channels;
    info.sample_rate = 44100;
    const AiffLayout layout = AiffLayout_Build(info, SampleEncoding_ForSave(info), c.frames);

    // Bytes of samples without the pad. The division needs a width that is a multiple of 8, as all
    // the rows have.
    const uint32_t data = c.frames * c.channels * (c.bits / 8);
    const Bytes chunks = c.compression
                             ? Bytes_Concat({FVER, ChunkBe("COMM", Comm_Aifc(c.channels, c.frames, c.bits, 44100,
                                                                             c.compression, c.compression_name))})
                             : ChunkBe("COMM", Comm(c.channels, c.frames, c.bits, 44100));
    // The FORM size is made of its type (4), the chunks before the samples, the 16 bytes of "SSND"
    // fields, the samples and their pad. For "aiff8_odd" that is 4 + 26 + 16 + 3 + 1 = 50.
    Bytes header =
        Form_Sized(uint32_t(4 + chunks.size() + 16 + data + (data & 1)), c.compression ? "AIFC" : "AIFF", chunks);
    Bytes_AddText(header, "SSND");
    // This size counts the offset and block fields and the samples but not the pad. "aiff8_odd"
    // has 11 here, while its FORM size does include the pad.
    Bytes_Add32Be(header, 8 + data);
    Bytes_Add32Be(header, 0); // offset
    Bytes_Add32Be(header, 0); // block size
    EXPECT_FALSE(layout.is_too_large);
    EXPECT_EQ(layout.header, header);
    // What is written after the last sample: one zero byte for an odd number of bytes, otherwise
    // nothing.
    EXPECT_EQ(layout.trailer, Bytes(data & 1, 0));
}

// The rows "aiff8_odd" and "sowt24_mono_odd" both have 3 bytes of samples and so need the pad; the
// others come out even. The two float rows share a subformat, and their type and name follow from
// the width alone.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FileAiffLayout,
    testing::Values(LayoutCase{"aiff16_stereo", FILE_SUBFORMAT__PCM, 16, 2, 3, nullptr, nullptr},
                    LayoutCase{"aiff8_odd", FILE_SUBFORMAT__PCM, 8, 1, 3, nullptr, nullptr},
                    LayoutCase{"none24_six", FILE_SUBFORMAT__AIFC_NONE, 24, 6, 5, "NONE", "not compressed"},
                    LayoutCase{"sowt24_mono_odd", FILE_SUBFORMAT__AIFC_SOWT, 24, 1, 1, "sowt", "not compressed"},
                    LayoutCase{"fl32", FILE_SUBFORMAT__FLOAT, 32, 2, 4, "fl32", "32-bit floating point"},
                    LayoutCase{"fl64", FILE_SUBFORMAT__FLOAT, 64, 1, 2, "fl64", "64-bit floating point"}),
    [](const testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

// AIFF has no 64-bit form: a FORM size past 2^32 - 1, pad byte included, is no file.
TEST(FileAiff, LayoutPastTheFormSizeIsTooLarge)
{
    FileInfo info;
    info.format = FILE_FORMAT__AIFF;
    info.subformat = FILE_SUBFORMAT__PCM;
    info.bits_per_sample = 8;
    info.channels_num = 1;
    info.sample_rate = 8000;
    // 46 bytes besides the samples: "AIFF", "COMM" (26), the "SSND" header (16).
    const uint64_t fits = UINT32_MAX - 47;
    // The number of samples is even, so no pad is added and the FORM size is 46 + 4294967248 =
    // 4294967294, one below the largest that 32 bits hold.
    AiffLayout layout = AiffLayout_Build(info, SampleEncoding::S8, fits);
    EXPECT_FALSE(layout.is_too_large);
    EXPECT_EQ(layout.form_size, uint64_t(UINT32_MAX) - 1);
    // One more sample makes the count odd. The sample alone would still fit, at 4294967295, but
    // its pad byte takes the size to 2^32. The form_size field is wider than 32 bits, so it can
    // show this and not wrap to 0.
    layout = AiffLayout_Build(info, SampleEncoding::S8, fits + 1);
    EXPECT_TRUE(layout.is_too_large);
    EXPECT_EQ(layout.form_size, uint64_t(UINT32_MAX) + 1);
}

// The save refuses such a file before it writes anything: 16 channels of 32 bits
// over 2^26 frames make 4 GiB of samples. The channels share one wave that is
// never touched, so this costs no memory.
TEST(FileAiff, SavePastFourGibibytesIsRefused)
{
    TempDir dir;
    const std::string path = dir.Join("big.aiff");
    File file;
    file.m_file_name = path;
    file.m_save_name_chosen = true;
    file.m_info.format = FILE_FORMAT__AIFF;
    file.m_info.subformat = FILE_SUBFORMAT__PCM;
    file.BitsPerSample_Set(32);
    file.m_info.sample_rate = 48000;
    Wave wave;
    ASSERT_TRUE(wave.Data_Allocate(uint64_t(1) << 26));
    // The same wave is added as all 16 channels, so only 2^26 samples are allocated for a file
    // that would hold 16 times as many.
    for (int j = 0; j < 16; ++j)
        ASSERT_TRUE(file.Wave_Add(j, &wave));
    // Starts after the waves are added, so the list holds only what Save reports.
    MessageCapture capture;
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(
        capture.Entries(),
        (Entries{{E, "File::Save () :  4294967296 bytes of data pass the 4 GiB limit of AIFF, which has no larger "
                     "form; nothing saved :  \"" +
                         path + "\""}}));
    // The directory must be empty: neither the file itself nor a partly written one under another
    // name may be left behind.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
    // The file was declared first, so the wave is destroyed before it, while the file could still
    // refer to it sixteen times. The wave is released from its users here, before either of them
    // goes.
    Wave_ReleaseAll(wave);
}

// --- Chunks kept ---

// A marker at frame 100 named "Verse".
Bytes Mark()
{
    Bytes data;
    Bytes_Add16Be(data, 1);   // markers
    Bytes_Add16Be(data, 1);   // id
    Bytes_Add32Be(data, 100); // position
    data.push_back(5);
    Bytes_AddText(data, "Verse"); // a Pascal string of even size: 1 + 5
    return data;
}

// Base note, detune, ranges, gain, and a sustain loop on markers 1 and 1.
Bytes Inst()
{
    Bytes data = {60, 0, 0, 127, 1, 127};
    Bytes_Add16Be(data, 0);
    for (uint16_t value : {1, 1, 1, 0, 0, 0})
        Bytes_Add16Be(data, value);
    return data;
}

enum class Edit
{
    NONE,
    AMPLIFY,       // every wave, whole: no length changes
    DELETE_IN_ONE, // a range of the first wave only
    RATE,          // the file's rate changed
};

// An edit and the IDs of the chunks that the save must leave out because of it. The same list
// decides which chunks the test looks for and which names it expects in the notice.
struct KeptCase
{
    const char *name;
    Edit edit;
    std::vector<std::string> left_out;
};

void PrintTo(const KeptCase &c, std::ostream *os)
{
    *os << c.name;
}

class FileAiffChunks : public testing::TestWithParam<KeptCase>
{
};

// Every chunk besides "FVER", "COMM" and "SSND" comes back byte for byte in its
// place; "MARK" and "INST" count frames and go once lengths or the rate change.
TEST_P(FileAiffChunks, KeptInPlaceUnlessTheyCountMovedFrames)
{
    const KeptCase &c = GetParam();
    TempDir dir;
    const std::string in = dir.Join("in.aif");
    // Two channels of two bytes over 1001 frames. Every byte is the same because this test is
    // about the chunks around the samples.
    const Bytes samples(2 * 2 * 1001, 0x21);
    const Bytes name = Text_Bytes("Take one"), anno = Text_Bytes("Kelvoran"), appl = Text_Bytes("pdos odd");
    const Bytes before_comm = ChunkBe("NAME", name);
    // "ANNO" of odd size, padded; "APPL" after the samples.
    File_WriteBytes(
        in,
        Form("AIFC", Bytes_Concat({FVER, before_comm, ChunkBe("COMM", Comm_Aifc(2, 1001, 16, 44100, "NONE", "")),
                                   ChunkBe("MARK", Mark()), ChunkBe("ANNO", Text_Bytes("odd")), Bytes{0},
                                   ChunkBe("INST", Inst()), ChunkBe("SSND", Ssnd(samples)), ChunkBe("APPL", appl)})));

    Project project;
    MessageCapture capture;
    ASSERT_TRUE(project.File_Open(in));
    EXPECT_EQ(capture.Entries(), Entries{});
    File &file = *project.m_files[0];
    Commands commands(project);
    // 2000 seconds, far past the 1001 frames (about 23 ms), so the range covers each wave to its
    // end.
    const TimeRange all{0, int64_t(2000) << 32};
    switch (c.edit)
    {
    case Edit::NONE: break;
    case Edit::AMPLIFY:
        ASSERT_TRUE(commands.Amplify(WaveSelection::All(project.m_waves_num), 1, 2, &all).IsDone());
        break;
    case Edit::DELETE_IN_ONE:
        // About ten frames, taken from wave 0 only. The two channels then differ in length, and
        // the save has to fill the shorter one with silence.
        ASSERT_TRUE(commands.Range_Delete({0}, TimeRange{0, (int64_t(10) << 32) / 44100}).IsDone());
        break;
    // No sample moves here, yet a frame number now stands for another time.
    case Edit::RATE: file.SampleRate_Set(48000); break;
    }

    const std::string out = dir.Join("out.aifc");
    file.m_file_name = out;
    file.m_save_name_chosen = true;
    capture.Clear();
    ASSERT_TRUE(file.Save());

    // The expected list starts with the type, "FVER" and then "NAME", which comes before "COMM"
    // because it did in the source file.
    std::vector<std::string> expected = {"AIFC", "FVER 4 a2805140", "NAME 8 " + Hex(name)};
    std::string left_out_names;
    // Sends each chunk one of two ways: into the list of chunks the file must contain, or into the
    // names quoted in the notice. The calls below must follow the order of the source file, since
    // both results depend on it.
    const auto add = [&](const char *id, const Bytes &data) {
        if (std::find(c.left_out.begin(), c.left_out.end(), id) != c.left_out.end())
            left_out_names += std::string(left_out_names.empty() ? "" : ", ") + "\"" + id + "\"";
        else
            expected.push_back(std::string(id) + " " + std::to_string(data.size()) + " " + Hex(data));
    };
    // This chunk is written afresh, not copied. The source had an empty compression name and the
    // saved one has "not compressed": 18 + 4 + 16 = 38 bytes, where the 16 are a length byte, 14
    // letters and one pad. The frame count and rate are read after the edit.
    expected.push_back("COMM 38 " + Hex(Comm_Aifc(2, uint32_t(file.m_info.samples_num), 16, file.m_info.sample_rate,
                                                  "NONE", "not compressed")));
    add("MARK", Mark());
    add("ANNO", Text_Bytes("odd"));
    add("INST", Inst());
    // 8 bytes of fields and 4 bytes for each frame, two channels of 16 bits.
    expected.push_back("SSND " + std::to_string(8 + 4 * file.m_info.samples_num));
    add("APPL", appl);
    EXPECT_EQ(Aiff_ChunkList(File_ReadBytes(out)), expected);

    // The messages in the order the save gives them: the chunks left out, then the wave that is
    // too short, and last the notice that the file was saved.
    Entries messages;
    if (!left_out_names.empty())
        messages.push_back({N, "File::Save () :  an edit moved the samples; the chunks " + left_out_names +
                                   " that count samples are not written :  \"" + out + "\""});
    if (c.edit == Edit::DELETE_IN_ONE)
        messages.push_back({W, "File::Save () :  wave have only " + std::to_string(project.m_waves[0]->m_samples_num) +
                                   " samples while necessary are 1001, in file :  \"" + out + "\""});
    messages.push_back({N, "file \"" + out + "\" saved"});
    const Entries &got = capture.Entries();
    // There may be more messages than listed, so the comparison covers the beginning and the last
    // entry separately. The assertion keeps the iterators below within the list.
    ASSERT_GE(got.size(), messages.size());
    // The notice of the silence that pads the shorter wave comes between.
    EXPECT_EQ(Entries(got.begin(), got.begin() + long(messages.size()) - 1),
              Entries(messages.begin(), messages.end() - 1));
    EXPECT_EQ(got.back(), messages.back());
    // sox reads what this program reads back.
    Project again;
    ASSERT_TRUE(again.File_Open(out));
    EXPECT_EQ(Sox_Decode(out), Interleaved(again, 0, 2));
}

// Amplifying changes the samples' values but not their positions, so the markers stay correct and
// every chunk is kept. The other two edits change what a frame number means, and both lose the
// same two chunks.
INSTANTIATE_TEST_SUITE_P(Edits, FileAiffChunks,
                         testing::Values(KeptCase{"none", Edit::NONE, {}}, KeptCase{"amplified", Edit::AMPLIFY, {}},
                                         KeptCase{"deleted_in_one", Edit::DELETE_IN_ONE, {"MARK", "INST"}},
                                         KeptCase{"rate_changed", Edit::RATE, {"MARK", "INST"}}),
                         [](const testing::TestParamInfo<KeptCase> &info) { return std::string(info.param.name); });

// A WAVE file saved as AIFF and back: the samples stay; the chunks of one
// container are left out of the other, with a notice.
TEST(FileAiff, WaveToAiffAndBack)
{
    TempDir dir;
    const std::string wav = dir.Join("in.wav");
    Shell_Run("sox -R -r 44100 -c 2 -n -b 24 " + Shell_Quote(wav) + " synth 0.2 whitenoise gain -1");
    // A "LIST" chunk is appended by hand to what sox wrote, to give the file a chunk that AIFF
    // can't carry.
    Bytes bytes = File_ReadBytes(wav);
    const Bytes list = Bytes_Concat({Text_Bytes("INFO"), Chunk("INAM", Text_Bytes("Take"))});
    bytes = Bytes_Concat({bytes, Chunk("LIST", list)});
    // The appended chunk makes the file longer, so the RIFF size has to be rewritten. It sits in
    // bytes 4 to 7, and unlike AIFF's sizes it is little-endian, so the loop writes the lowest
    // byte first.
    const uint32_t riff_size = uint32_t(bytes.size() - 8);
    for (int i = 0; i < 4; ++i)
        bytes[4 + size_t(i)] = uint8_t(riff_size >> (8 * i));
    File_WriteBytes(wav, bytes);
    const std::vector<int32_t> sox = Sox_Decode(wav);

    Project project;
    ASSERT_TRUE(project.File_Open(wav));
    File &file = *project.m_files[0];
    const std::string aiff = dir.Join("out.aiff");
    // The subformat is worked out before the format is changed, because the function needs the old
    // format to know what the old subformat meant. In the opposite order it would see no change of
    // type.
    file.m_info.subformat = File::Subformat_ForFormat(file.m_info.format, file.m_info.subformat, FILE_FORMAT__AIFF);
    file.m_info.format = FILE_FORMAT__AIFF;
    file.m_file_name = aiff;
    file.m_save_name_chosen = true;
    MessageCapture capture;
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(capture.Entries(),
              (Entries{{N, "File::Save () :  the file was opened as RIFF and is saved as AIFF; its chunks \"LIST\" "
                           "(INFO) are not written :  \"" +
                               aiff + "\""},
                       {N, "file \"" + aiff + "\" saved"}}));
    // 0.2 s at 44100 Hz are 8820 frames of 6 bytes, 52920 bytes, and 8 bytes of fields. The list
    // also shows that nothing of "LIST" came along and that a plain AIFF gets no "FVER".
    EXPECT_EQ(Aiff_ChunkList(File_ReadBytes(aiff)),
              (std::vector<std::string>{"AIFF", "COMM 18 " + Hex(Comm(2, 8820, 24, 44100)), "SSND 52928"}));
    Samples_ExpectEqual(Sox_Decode(aiff), sox, "as AIFF");

    Project again;
    ASSERT_TRUE(again.File_Open(aiff));
    File &back = *again.m_files[0];
    // The way back keeps the same order: first the subformat, while the record still says AIFF,
    // then the format.
    back.m_info.subformat = File::Subformat_ForFormat(back.m_info.format, back.m_info.subformat, FILE_FORMAT__RIFF);
    back.m_info.format = FILE_FORMAT__RIFF;
    back.m_file_name = dir.Join("back.wav");
    back.m_save_name_chosen = true;
    ASSERT_TRUE(back.Save());
    // Compared with the samples of the first file, not with those of the AIFF, so a loss in either
    // direction would show here.
    Samples_ExpectEqual(Sox_Decode(back.m_file_name), sox, "as WAVE again");
}

// Floats stay floats between WAVE and AIFF; other kinds take the new type's
// default, and a type without subformats leaves the record's alone.
TEST(FileAiff, SubformatForANewType)
{
    EXPECT_EQ(File::Subformat_ForFormat(FILE_FORMAT__RIFF, FILE_SUBFORMAT__FLOAT, FILE_FORMAT__AIFF),
              FILE_SUBFORMAT__FLOAT);
    EXPECT_EQ(File::Subformat_ForFormat(FILE_FORMAT__AIFF, FILE_SUBFORMAT__FLOAT, FILE_FORMAT__RIFF),
              FILE_SUBFORMAT__FLOAT);
    EXPECT_EQ(File::Subformat_ForFormat(FILE_FORMAT__AIFF, FILE_SUBFORMAT__AIFC_SOWT, FILE_FORMAT__RIFF),
              FILE_SUBFORMAT__PCM);
    // When the type stays the same, the subformat does too, even one that the other container
    // doesn't have.
    EXPECT_EQ(File::Subformat_ForFormat(FILE_FORMAT__AIFF, FILE_SUBFORMAT__AIFC_SOWT, FILE_FORMAT__AIFF),
              FILE_SUBFORMAT__AIFC_SOWT);
    // A subformat that isn't float is not carried over by its number, which could mean something
    // else in the new type. It becomes plain PCM.
    EXPECT_EQ(File::Subformat_ForFormat(FILE_FORMAT__RIFF, 2, FILE_FORMAT__AIFF), FILE_SUBFORMAT__PCM);
    EXPECT_EQ(File::Subformat_ForFormat(FILE_FORMAT__RAW, 0, FILE_FORMAT__AIFF), FILE_SUBFORMAT__PCM);
    EXPECT_EQ(File::Subformat_ForFormat(FILE_FORMAT__AIFF, FILE_SUBFORMAT__FLOAT, FILE_FORMAT__RAW),
              FILE_SUBFORMAT__FLOAT);
}

} // namespace
