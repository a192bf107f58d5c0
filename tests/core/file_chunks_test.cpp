// What a file carries besides its format and samples: the chunks kept with it,
// its speaker layout and the pad bytes of odd chunks, through load, edit and
// save; each saved file read again by Python's struct and wave modules and by sox.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "command/commands.h"
#include "data/sample.h"
#include "sound/project.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Entries = std::vector<MessageCapture::Entry>;
constexpr MessageLevel N = MessageLevel::Notify;
constexpr MessageLevel W = MessageLevel::Warning;

// The lines a command prints; the test fails unless it ends with status 0.
std::vector<std::string> Command_Lines(const std::string &command)
{
    std::vector<std::string> lines;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
    {
        ADD_FAILURE() << "popen " << command;
        return lines;
    }
    char buffer[1 << 16];
    std::string line;
    while (std::fgets(buffer, sizeof buffer, pipe))
    {
        line += buffer;
        if (!line.empty() && line.back() == '\n')
        {
            line.pop_back();
            lines.push_back(line);
            line.clear();
        }
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return lines;
}

// Python walks the file with struct: "riff <size> <file length>", then per chunk
// "chunk <id> <size> <data in hex>" ("data" without its bytes), "pad <byte>"
// after each odd one, "fmt <tag> <channels> <rate> <bits> <mask> <sub-format>"
// and, for plain PCM, what the wave module reads: "wave <channels> <frames>".
const char *const PYTHON_CHUNKS = R"PY(
import struct, sys, wave
path = sys.argv[1]
b = open(path, 'rb').read()
assert b[:4] == b'RIFF' and b[8:12] == b'WAVE'
print('riff', struct.unpack('<I', b[4:8])[0], len(b))
p = 12
tag = 0
while p + 8 <= len(b):
    cid, size = b[p:p + 4], struct.unpack('<I', b[p + 4:p + 8])[0]
    d = b[p + 8:p + 8 + size]
    if cid == b'fmt ':
        tag, ch, rate, _, _, bits = struct.unpack('<HHIIHH', d[:16])
        ext = tag == 0xFFFE
        print('fmt', tag, ch, rate, bits, struct.unpack('<I', d[20:24])[0] if ext else -1,
              struct.unpack('<H', d[24:26])[0] if ext else tag)
    print('chunk', cid.decode('latin-1'), size, '' if cid == b'data' else d.hex())
    p += 8 + size
    if size & 1:
        print('pad', b[p])
        p += 1
print('end', p)
if tag == 1:
    w = wave.open(path)
    print('wave', w.getnchannels(), w.getnframes())
)PY";

std::vector<std::string> Python_Chunks(const std::string &path)
{
    return Command_Lines("python3 -c " + Shell_Quote(PYTHON_CHUNKS) + " " + Shell_Quote(path));
}

std::string Hex(const Bytes &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes)
        text += {digits[b >> 4], digits[b & 15]};
    return text;
}

// A chunk as a file holds it: header, data and the pad byte of odd data.
Bytes Chunk_Padded(const char *type, const Bytes &data)
{
    Bytes bytes = Chunk(type, data);
    if (data.size() & 1)
        bytes.push_back(0);
    return bytes;
}

Bytes Text_Bytes(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

// The chunks the fixtures carry.
Bytes Bext()
{
    Bytes data = Text_Bytes("Field recording, take 4");
    data.resize(256 + 32 + 32 + 10 + 8, 0); // description, originator, its reference, date, time
    Bytes_Add32(data, 48000 * 3600);         // time reference, low and high
    Bytes_Add32(data, 0);
    Bytes_Add16(data, 1); // version
    data.resize(602, 0);
    return data;
}

Bytes List_Info()
{
    Bytes info = Text_Bytes("INFO");
    info = Bytes_Concat({info, Chunk_Padded("INAM", Text_Bytes(std::string("Take one", 9))),
                         Chunk_Padded("IART", Text_Bytes(std::string("Kelvoran tests", 15)))});
    return info;
}

Bytes Ixml()
{
    return Text_Bytes("<BWFXML><PROJECT>p</PROJECT><SCENE>12A</SCENE></BWFXML>"); // 55 bytes: odd
}

Bytes Cue(std::initializer_list<uint32_t> positions)
{
    Bytes data;
    Bytes_Add32(data, uint32_t(positions.size()));
    uint32_t id = 1;
    for (uint32_t position : positions)
    {
        Bytes_Add32(data, id++);
        Bytes_Add32(data, position);
        Bytes_AddText(data, "data");
        Bytes_Add32(data, 0);
        Bytes_Add32(data, 0);
        Bytes_Add32(data, position);
    }
    return data;
}

Bytes List_Adtl()
{
    Bytes label;
    Bytes_Add32(label, 1);
    label = Bytes_Concat({label, Text_Bytes(std::string("Verse", 6))});
    return Bytes_Concat({Text_Bytes("adtl"), Chunk_Padded("labl", label)});
}

Bytes Smpl()
{
    Bytes data;
    for (uint32_t value : {0u, 0u, 20833u, 60u, 0u, 0u, 0u, 1u, 0u}) // ..., one loop, no extra data
        Bytes_Add32(data, value);
    for (uint32_t value : {0u, 0u, 100u, 599u, 0u, 0u}) // id, type, start, end, fraction, play count
        Bytes_Add32(data, value);
    return data;
}

// Samples whose values tell channel and frame apart, stored as `bits` holds them.
Bytes Samples_Bytes(uint16_t channels, uint16_t bits, uint32_t frames)
{
    Bytes data;
    for (uint32_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c)
        {
            const uint32_t value = (i * 2654435761u) ^ (c * 40503u);
            for (uint16_t b = 0; b < bits / 8; ++b)
                data.push_back(uint8_t(value >> (8 * b)));
        }
    return data;
}

enum class Edit
{
    NONE,
    AMPLIFY,        // every wave, whole: no length changes
    DELETE_IN_ONE,  // a range of the first wave only
};

struct ChunkCase
{
    const char *name;
    // The file's chunks in order; "data" stands where the samples go.
    std::vector<std::pair<const char *, Bytes>> chunks;
    uint16_t channels;
    uint16_t bits;
    uint32_t frames;
    bool extensible; // "fmt " in the extensible form, with mask 0x60F
    Edit edit;
    // Chunk types (by id, "LIST" by its list type) the save leaves out.
    std::vector<std::string> left_out;
};

void PrintTo(const ChunkCase &c, std::ostream *os)
{
    *os << c.name;
}

class FileChunks : public testing::TestWithParam<ChunkCase>
{
};

std::string Chunk_Kind(const char *id, const Bytes &data)
{
    if (std::string(id) == "LIST" && data.size() >= 4)
        return std::string(data.begin(), data.begin() + 4);
    return id;
}

TEST_P(FileChunks, KeptInPlaceAndReadByOtherTools)
{
    const ChunkCase &c = GetParam();
    TempDir dir;
    const std::string path = dir.Join("in.wav");
    const uint16_t align = uint16_t(c.channels * c.bits / 8);
    Bytes chunks;
    for (const auto &[id, data] : c.chunks)
    {
        if (std::string(id) == "fmt ")
            chunks = Bytes_Concat({chunks, Chunk("fmt ", c.extensible
                                                             ? Fmt_Extensible(c.channels, 48000, align, c.bits, c.bits, 1, 0x60F)
                                                             : Fmt(1, c.channels, 48000, align, c.bits))});
        else if (std::string(id) == "data")
            chunks = Bytes_Concat({chunks, Chunk_Padded("data", Samples_Bytes(c.channels, c.bits, c.frames))});
        else
            chunks = Bytes_Concat({chunks, Chunk_Padded(id, data)});
    }
    File_WriteBytes(path, Riff(chunks));

    Project project;
    MessageCapture capture;
    ASSERT_TRUE(project.File_Open(path));
    EXPECT_TRUE(capture.Entries().empty()) << capture.Entries().front().text;
    File &file = *project.m_files[0];
    EXPECT_EQ(file.m_info.has_channel_mask, c.extensible);
    std::vector<std::vector<int32_t>> original;
    for (uint32_t w = 0; w < project.m_waves_num; ++w)
        original.emplace_back(project.m_waves[w]->m_data.get(),
                              project.m_waves[w]->m_data.get() + project.m_waves[w]->m_samples_num);

    const TimeRange all{0, int64_t(c.frames + 1) << 32};
    const TimeRange middle{(int64_t(c.frames) << 32) / 4 / 48000, (int64_t(c.frames) << 32) / 2 / 48000};
    switch (c.edit)
    {
    case Edit::NONE: break;
    case Edit::AMPLIFY:
        ASSERT_TRUE(Commands(project).Amplify(WaveSelection::All(project.m_waves_num), 1, 2, &all).IsDone());
        break;
    case Edit::DELETE_IN_ONE: ASSERT_TRUE(Commands(project).Range_Delete({0}, middle).IsDone()); break;
    }

    const std::string out = dir.Join("out.wav");
    file.m_file_name = out;
    file.m_save_name_chosen = true;
    capture.Clear();
    ASSERT_TRUE(file.Save());

    // The chunks, in the order they came, less those left out.
    std::vector<std::string> expected;
    std::string left_out_names;
    for (const auto &[id, data] : c.chunks)
    {
        const std::string kind = Chunk_Kind(id, data);
        if (kind == "fmt " || kind == "data")
        {
            expected.push_back(kind);
            continue;
        }
        bool is_left_out = false;
        for (const std::string &left : c.left_out)
            is_left_out |= left == kind;
        if (is_left_out)
            left_out_names += std::string(left_out_names.empty() ? "" : ", ") + "\"" + id + "\"" +
                              (kind != id ? " (" + kind + ")" : "");
        else
            expected.push_back(std::string(id) + " " + std::to_string(data.size()) + " " + Hex(data));
    }

    std::vector<std::string> found;
    std::string fmt_line, riff_line, end_line, wave_line;
    for (const std::string &line : Python_Chunks(out))
    {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "riff")
            riff_line = line;
        else if (word == "end")
            end_line = line;
        else if (word == "fmt")
            fmt_line = line;
        else if (word == "wave")
            wave_line = line;
        else if (word == "pad")
            EXPECT_EQ(line, "pad 0");
        else if (word == "chunk")
        {
            std::string rest = line.substr(6);
            const std::string id = rest.substr(0, 4);
            if (id == "fmt " || id == "data")
                found.push_back(id);
            else if (id != "fact")
                found.push_back(rest);
        }
    }
    EXPECT_EQ(found, expected);

    const Bytes saved = File_ReadBytes(out);
    EXPECT_EQ(riff_line, "riff " + std::to_string(saved.size() - 8) + " " + std::to_string(saved.size()));
    EXPECT_EQ(end_line, "end " + std::to_string(saved.size()));
    // More than 2 channels or 16 bits: the extensible form, with the file's mask.
    const bool extensible = c.channels > 2 || c.bits > 16;
    const std::string mask = c.extensible ? "1551" : extensible ? std::to_string(File::ChannelMask_GetDefault(c.channels)) : "-1";
    EXPECT_EQ(fmt_line, "fmt " + std::to_string(extensible ? 0xFFFE : 1) + " " + std::to_string(c.channels) + " 48000 " +
                            std::to_string(c.bits) + " " + mask + " 1");

    // Every sample, the shorter wave ending in silence: sox reads what this program
    // reads back, and that is what it held (amplified samples as the file's width
    // rounds them).
    uint64_t frames = 0;
    for (uint32_t w = 0; w < project.m_waves_num; ++w)
        frames = std::max(frames, project.m_waves[w]->m_samples_num);
    Project again;
    ASSERT_TRUE(again.File_Open(out));
    ASSERT_EQ(again.m_waves_num, project.m_waves_num);
    std::vector<int32_t> interleaved;
    for (uint64_t i = 0; i < frames; ++i)
        for (uint32_t w = 0; w < project.m_waves_num; ++w)
        {
            ASSERT_EQ(again.m_waves[w]->m_samples_num, frames);
            interleaved.push_back(again.m_waves[w]->m_data[i]);
            if (c.edit != Edit::AMPLIFY)
            {
                EXPECT_EQ(again.m_waves[w]->m_data[i],
                          i < project.m_waves[w]->m_samples_num ? project.m_waves[w]->m_data[i] : 0);
            }
        }
    EXPECT_EQ(Sox_Decode(out), interleaved);
    if (!extensible)
    {
        EXPECT_EQ(wave_line, "wave " + std::to_string(c.channels) + " " + std::to_string(frames));
    }
    // An untouched wave comes back whole.
    if (c.edit == Edit::DELETE_IN_ONE && c.channels > 1)
    {
        EXPECT_EQ(frames, c.frames);
        for (uint32_t w = 1; w < project.m_waves_num; ++w)
            EXPECT_EQ(std::vector<int32_t>(project.m_waves[w]->m_data.get(),
                                           project.m_waves[w]->m_data.get() + project.m_waves[w]->m_samples_num),
                      original[w]);
    }

    if (!left_out_names.empty())
    {
        const Entries notices = capture.Entries();
        const std::string text = "File::Save () :  an edit moved the samples; the chunks " + left_out_names +
                                 " that count samples are not written :  \"" + out + "\"";
        EXPECT_NE(std::find(notices.begin(), notices.end(), MessageCapture::Entry{N, text}), notices.end())
            << text;
    }
}

const Bytes NONE;

INSTANTIATE_TEST_SUITE_P(
    Files, FileChunks,
    testing::Values(
        ChunkCase{"bext_first", {{"bext", Bext()}, {"fmt ", NONE}, {"data", NONE}}, 2, 16, 1000, false, Edit::NONE, {}},
        ChunkCase{"bext_amplified", {{"bext", Bext()}, {"fmt ", NONE}, {"data", NONE}}, 2, 16, 1000, false,
                  Edit::AMPLIFY, {}},
        ChunkCase{"list_info_after_data", {{"fmt ", NONE}, {"data", NONE}, {"LIST", List_Info()}}, 2, 16, 1000, false,
                  Edit::DELETE_IN_ONE, {}},
        ChunkCase{"ixml_odd_before_data", {{"fmt ", NONE}, {"iXML", Ixml()}, {"data", NONE}}, 1, 16, 800, false,
                  Edit::DELETE_IN_ONE, {}},
        ChunkCase{"cue_adtl", {{"fmt ", NONE}, {"cue ", Cue({100, 700})}, {"data", NONE}, {"LIST", List_Adtl()}}, 2, 16,
                  1000, false, Edit::NONE, {}},
        ChunkCase{"cue_adtl_amplified",
                  {{"fmt ", NONE}, {"cue ", Cue({100, 700})}, {"data", NONE}, {"LIST", List_Adtl()}}, 2, 16, 1000,
                  false, Edit::AMPLIFY, {}},
        ChunkCase{"cue_adtl_deleted_in_one",
                  {{"fmt ", NONE}, {"cue ", Cue({100, 700})}, {"data", NONE}, {"LIST", List_Adtl()}, {"LIST", List_Info()}},
                  2, 16, 1000, false, Edit::DELETE_IN_ONE, {"cue ", "adtl"}},
        ChunkCase{"smpl_deleted", {{"fmt ", NONE}, {"data", NONE}, {"smpl", Smpl()}}, 1, 24, 1000, false,
                  Edit::DELETE_IN_ONE, {"smpl"}},
        ChunkCase{"six_channels_24_mask_60f", {{"fmt ", NONE}, {"data", NONE}}, 6, 24, 500, true, Edit::NONE, {}},
        ChunkCase{"six_channels_24_deleted_in_one", {{"fmt ", NONE}, {"bext", Bext()}, {"data", NONE}}, 6, 24, 500, true,
                  Edit::DELETE_IN_ONE, {}},
        ChunkCase{"three_channels_8_no_mask", {{"fmt ", NONE}, {"data", NONE}}, 3, 8, 501, false, Edit::NONE, {}},
        ChunkCase{"odd_8_bit_then_info", {{"fmt ", NONE}, {"data", NONE}, {"LIST", List_Info()}}, 1, 8, 1001, false,
                  Edit::NONE, {}},
        ChunkCase{"odd_24_bit_mono", {{"fmt ", NONE}, {"data", NONE}, {"iXML", Ixml()}}, 1, 24, 1001, false,
                  Edit::AMPLIFY, {}}));

// A wave the user shortened keeps its file's other waves whole: the file takes
// the longest wave's length, the shorter ones end in silence, and both
// messages say so.
TEST(FileSave, UnevenWavesArePaddedNotCut)
{
    TempDir dir;
    const std::string path = dir.Join("stereo.wav");
    File_WriteBytes(path, Riff(Bytes_Concat({Chunk("fmt ", Fmt(1, 2, 44100, 4, 16)),
                                             Chunk("data", Samples_Bytes(2, 16, 132300))})));
    Project project;
    ASSERT_TRUE(project.File_Open(path));
    const std::vector<int32_t> right(project.m_waves[1]->m_data.get(), project.m_waves[1]->m_data.get() + 132300);
    // 1 s to 1.5 s: 22050 samples
    ASSERT_TRUE(Commands(project).Range_Delete({0}, TimeRange{int64_t(1) << 32, int64_t(3) << 31}).IsDone());
    File &file = *project.m_files[0];
    EXPECT_EQ(file.m_info.samples_num, 132300u);
    const std::vector<int32_t> left(project.m_waves[0]->m_data.get(), project.m_waves[0]->m_data.get() + 110250);
    ASSERT_EQ(project.m_waves[0]->m_samples_num, 110250u);

    file.m_save_name_chosen = true;
    MessageCapture capture;
    ASSERT_TRUE(project.FileSave(0));
    EXPECT_EQ(capture.Entries(),
              (Entries{{W, "File::Save () :  wave have only 110250 samples while necessary are 132300, in file :  \"" +
                               path + "\""},
                       {N, "File::Save () :  shorter waves end in silence, to 132300 samples: wave 0 (channel 1) by "
                           "22050 :  \"" +
                               path + "\""},
                       {N, "file \"" + path + "\" saved"}}));
    EXPECT_FALSE(file.IsChanged());

    Project again;
    ASSERT_TRUE(again.File_Open(path));
    ASSERT_EQ(again.m_waves[0]->m_samples_num, 132300u);
    EXPECT_EQ(std::vector<int32_t>(again.m_waves[1]->m_data.get(), again.m_waves[1]->m_data.get() + 132300), right);
    std::vector<int32_t> padded = left;
    padded.resize(132300, 0);
    EXPECT_EQ(std::vector<int32_t>(again.m_waves[0]->m_data.get(), again.m_waves[0]->m_data.get() + 132300), padded);
}

// A file made of waves from another file keeps none of its chunks; its layout is
// its own while it keeps its channel count, the usual one for its count after.
TEST(FileSave, RebuiltFilesStartWithoutChunksAndLayoutFollowsTheChannels)
{
    TempDir dir;
    const std::string a = dir.Join("a.wav");
    const std::string b = dir.Join("b.wav");
    File_WriteBytes(a, Riff(Bytes_Concat({Chunk("fmt ", Fmt_Extensible(4, 48000, 8, 16, 16, 1, 0x107)),
                                          Chunk("data", Samples_Bytes(4, 16, 10)), Chunk("iXML", Ixml())})));
    File_WriteBytes(b, Riff(Bytes_Concat({Chunk("fmt ", Fmt(1, 1, 48000, 2, 16)), Chunk("data", Samples_Bytes(1, 16, 10))})));
    Project project;
    project.Files_Open({a, b});
    ASSERT_EQ(project.m_files_num, 2u);
    File &file = *project.m_files[0];
    EXPECT_EQ(file.ChannelMask_Get(), 0x107u);
    ASSERT_TRUE(file.Wave_Remove(3));
    EXPECT_EQ(file.ChannelMask_Get(), 0x7u);
    ASSERT_TRUE(file.Wave_Add(3, project.m_waves[4].get()));
    EXPECT_EQ(file.ChannelMask_Get(), 0x107u);

    file.m_save_name_chosen = true;
    MessageCapture capture;
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(capture.Entries().front(),
              (MessageCapture::Entry{N, "File::Save () :  the file holds waves of other files; its chunks \"iXML\" are "
                                        "not written :  \"" + a + "\""}));
    File_WriteBytes(b, {}); // so that nothing of it could be read back by mistake
    const std::vector<std::string> lines = Python_Chunks(a);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string &l) { return l.rfind("chunk iXML", 0) == 0; }),
              0);
}

// Ids outside printable ASCII reach messages as \xNN, never as raw bytes.
TEST(FileChunks, IdsOfOtherBytesAreShownEscaped)
{
    EXPECT_EQ(Fourcc_Text("d\xef\xbf\xbd"), "d\\xEF\\xBF\\xBD");
    EXPECT_EQ(Fourcc_Text("LIST"), "LIST");
    EXPECT_EQ(Fourcc_Text(std::string("a\0\n\x7f", 4).c_str()), "a\\x00\\x0A\\x7F");
}

} // namespace
