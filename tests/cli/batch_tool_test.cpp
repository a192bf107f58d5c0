// kelvoran-batch run as a process, against the same commands done directly on the
// core the way the program's menus, file tree and properties dialog do them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sys/stat.h>

#include "cli/batch_args.h"
#include "cli/batch_console.h"
#include "data/wave.h"
#include "sound/file.h"
#include "sound/level_report.h"
#include "sound/project.h"
#include "sound_test_support.h"
#include "test_support.h"
#include "tool_process.h"

namespace {

using Args = std::vector<std::string>;

// --- Fixtures: small files with every sample different and both extremes in them.

void Bytes_AddSample(Bytes &bytes, uint16_t bits, int64_t value)
{
    // Any width other than 8 or 16 is written as four bytes, so callers keep to 8, 16 and 32. The
    // casts keep the low bits: -1 in 16 bits is stored as 0xFFFF.
    if (bits == 8)
        bytes.push_back(static_cast<uint8_t>(value));
    else if (bits == 16)
        Bytes_Add16(bytes, static_cast<uint16_t>(value));
    else
        Bytes_Add32(bytes, static_cast<uint32_t>(value));
}

// Frames of `channels` interleaved samples: a ramp, a pseudo-random run and the extremes.
Bytes Samples_Make(uint16_t channels, uint16_t bits, uint32_t frames)
{
    // Half the range of a sample, 32768 for 16 bits. It needs 64 bits because the 2147483648 of
    // 32-bit samples does not fit an int32_t.
    const int64_t full = int64_t(1) << (bits - 1);
    // The seed is fixed, so two calls with the same arguments give the same bytes.
    // AiffToWaveAndBack relies on this when it builds its expected file anew.
    uint32_t seed = 12345;
    Bytes bytes;
    for (uint32_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c)
        {
            // The unsigned product wraps modulo 2^32, which is well defined. The seed also steps
            // for channel 0, whose values come from the ramp.
            seed = seed * 1103515245u + 12345u;
            // Channel 0 climbs through the range: with 16 bits and 301 frames, frame 0 is -32768,
            // frame 1 is -32551 and frame 300 is 32550. For the other channels, 16 bits take the
            // upper half of the seed and shift it down by 32768.
            int64_t value = c == 0 ? (int64_t(i) * 2 * full / frames) - full
                                   : ((int64_t(seed) * 2 * full) >> 32) - full;
            // Frames 5 and 6 are overwritten in every channel, with 32767 and then -32768 for 16
            // bits. A fixture needs at least seven frames to be sure of both.
            if (i == 5)
                value = full - 1;
            if (i == 6)
                value = -full;
            // 8-bit samples are stored unsigned.
            Bytes_AddSample(bytes, bits, bits == 8 ? value + 128 : value);
        }
    return bytes;
}

// The same samples as AIFF stores them: big-endian, 8 bits signed.
Bytes Samples_ToAiff(const Bytes &samples, uint16_t bits)
{
    Bytes stored = samples;
    const size_t width = bits / 8;
    // A tail shorter than one sample would be left as it is. The 16-bit bytes 34 12 become 12 34.
    // With one byte the reversal does nothing and flipping the top bit does the work: unsigned
    // 0x80, the middle, becomes signed 0, and 0xFF becomes 0x7F.
    for (size_t i = 0; i + width <= stored.size(); i += width)
    {
        std::reverse(stored.begin() + long(i), stored.begin() + long(i + width));
        if (width == 1)
            stored[i] ^= 0x80;
    }
    return stored;
}

struct Fixture
{
    // Serves as the key for Fixture_Write and as the file name. A name containing ".aif" selects
    // the AIFF form.
    const char *name;
    uint16_t channels;
    uint16_t bits;
    uint32_t rate; // 0 for a raw file
    uint32_t frames;
};

// Frame counts such as 301, 151 and 99 are odd, so halving does not divide them evenly. The 151
// data bytes of mono8.aif are odd too, and an AIFF chunk of odd length is followed by a pad byte.
const Fixture FIXTURES[] = {
    {"stereo16.wav", 2, 16, 8000, 301},
    {"mono32.wav", 1, 32, 44100, 200},
    {"mono8.wav", 1, 8, 11025, 150},
    {"tone.raw16", 1, 16, 0, 250},
    {"tone.raw8", 1, 8, 0, 99},
    {"stereo16.aiff", 2, 16, 8000, 301},
    {"mono8.aif", 1, 8, 22050, 151},
};

std::string Fixture_Write(const TempDir &dir, const std::string &name)
{
    for (const Fixture &fixture : FIXTURES)
        if (name == fixture.name)
        {
            const Bytes samples = Samples_Make(fixture.channels, fixture.bits, fixture.frames);
            const std::string path = dir.Join(name);
            // The search finds both .aif and .aiff. Otherwise the rate decides: a nonzero one
            // gives a WAVE header, while 0 writes the bare samples, as a raw file has no place for
            // a rate.
            if (name.find(".aif") != std::string::npos)
                File_WriteBytes(path, Aiff_Plain(fixture.channels, fixture.bits, fixture.rate,
                                                 Samples_ToAiff(samples, fixture.bits)));
            else
                File_WriteBytes(path, fixture.rate
                                          ? Wav_Canonical(fixture.channels, fixture.bits, fixture.rate, samples)
                                          : samples);
            return path;
        }
    // An unknown name fails the test but does not stop it, and the caller goes on with an empty
    // path.
    ADD_FAILURE() << "no fixture " << name;
    return std::string();
}

std::string Extension_Get(const std::string &path)
{
    // The dot is part of the result, so it can be appended to a new name directly. The path must
    // contain a dot: without one rfind gives npos and substr throws.
    return path.substr(path.rfind('.'));
}

bool Path_Exists(const std::string &path)
{
    struct stat info;
    // Any failure of stat counts as absent, not only a missing file.
    return stat(path.c_str(), &info) == 0;
}

// --- The program's commands, done directly.

// One command on the project's one file; "levels" appends its report.
using Command = std::function<void(Project &project, File &file, std::string &report)>;

// The callbacks given to Waves_ForEachSelected capture nothing, so their values travel in a struct
// behind the void pointer. Callback and caller must agree on its type, since the cast is
// unchecked.
struct ResampleValues
{
    uint32_t out, in;
    bool change_samplerate;
};
struct AmplifyValues
{
    uint32_t multiply, divide;
};

// The Process menu: every selected wave through the project.
Command Half()
{
    return [](Project &project, File &, std::string &) {
        project.Waves_ForEachSelected(WaveSelection::All(project.m_waves_num), [](void *, Wave &wave) { wave.Process_Samples_Half(); }, nullptr);
    };
}
Command Double()
{
    return [](Project &project, File &, std::string &) {
        project.Waves_ForEachSelected(WaveSelection::All(project.m_waves_num), [](void *, Wave &wave) { wave.Process_Samples_Double(); }, nullptr);
    };
}
Command Resample(uint32_t out, uint32_t in, bool change_samplerate)
{
    // The parameters are captured by copy because the command runs long after this function has
    // returned.
    return [=](Project &project, File &, std::string &) {
        // The struct is a local of the running command, so the pointer to it holds only during the
        // call below.
        ResampleValues values{out, in, change_samplerate};
        project.Waves_ForEachSelected(WaveSelection::All(project.m_waves_num), 
            [](void *data, Wave &wave) {
                const ResampleValues &v = *static_cast<ResampleValues *>(data);
                wave.Process_Resample(v.out, v.in, v.change_samplerate);
            },
            &values);
    };
}
Command Amplify(uint32_t multiply, uint32_t divide)
{
    return [=](Project &project, File &, std::string &) {
        AmplifyValues values{multiply, divide};
        project.Waves_ForEachSelected(WaveSelection::All(project.m_waves_num), 
            [](void *data, Wave &wave) {
                const AmplifyValues &v = *static_cast<AmplifyValues *>(data);
                wave.Process_Amplify(v.multiply, v.divide);
            },
            &values);
    };
}
// The Analyze menu's report.
Command Levels()
{
    // The report is appended to, so a chain with two "levels" collects both in order, as the tool
    // prints them.
    return [](Project &project, File &, std::string &report) { report += LevelReport_Text(project, WaveSelection::All(project.m_waves_num), nullptr, "peak"); };
}
// The file tree's samples commands: each wave of the file, then its record.
Command Insert(uint64_t offset, uint64_t count)
{
    return [=](Project &, File &file, std::string &) {
        for (int32_t i = 0; i < file.m_containing_waves_num; ++i)
            file.m_waves[size_t(i)]->Samples_Insert(offset, count);
        // The record is refreshed once, after the loop. Inside it, a stereo file would be read
        // while its first wave is already longer than its second.
        file.Info_UpdateFromWaves();
    };
}
Command Remove(uint64_t offset, uint64_t count)
{
    return [=](Project &, File &file, std::string &) {
        for (int32_t i = 0; i < file.m_containing_waves_num; ++i)
            file.m_waves[size_t(i)]->Samples_Remove(offset, count);
        file.Info_UpdateFromWaves();
    };
}
// The file properties dialog.
Command SetRate(uint32_t rate)
{
    return [=](Project &, File &file, std::string &) { file.SampleRate_Set(rate); };
}
Command SetBits(uint16_t bits)
{
    return [=](Project &, File &file, std::string &) { file.BitsPerSample_Set(bits); };
}
Command SetFormat(int32_t format)
{
    return [=](Project &, File &file, std::string &) {
        // The subformat comes first because it depends on the old format as well as the new one,
        // and the next line overwrites the old.
        file.m_info.subformat = File::Subformat_ForFormat(file.m_info.format, file.m_info.subformat, format);
        file.m_info.format = format;
    };
}

// Opens `input`, runs the commands on every wave and saves to `output`;
// the messages as the tool writes them, and the levels reports.
void Commands_Run(const std::string &input, const std::vector<Command> &commands, const std::string &output,
                  std::string &messages, std::string &report)
{
    // The capture starts before the project opens the file, so messages given while loading are
    // compared too.
    MessageCapture capture;
    Project project;
    // A fatal assertion in a helper leaves only the helper. The caller goes on, and its own
    // comparisons then fail as well.
    ASSERT_TRUE(project.File_Open(input));
    File &file = *project.m_files[0];
    for (const Command &command : commands)
        command(project, file, report);
    // The record is given the output's name before the save, so the input stays untouched and can
    // be run again.
    file.m_file_name = output;
    file.m_save_name_chosen = true;
    ASSERT_TRUE(project.FileSave(0));
    // Lines are appended, so one string can gather the messages of several inputs.
    for (const MessageCapture::Entry &entry : capture.Entries())
        messages += BatchMessage_Line(entry.level, entry.text);
}

// --- The chains.

struct ChainCase
{
    // Googletest makes this part of the test's name, so it must be unique in the table and use
    // only letters, digits and underscores.
    const char *name;
    const char *fixture;
    // The chain is written twice, here as arguments for the tool and below as commands for the
    // core. A change to one needs the same change in the other, or the case compares two different
    // chains.
    Args operations;
    std::vector<Command> commands;
};

void PrintTo(const ChainCase &c, std::ostream *os)
{
    *os << c.name;
}

class BatchToolChain : public testing::TestWithParam<ChainCase>
{
protected:
    // Googletest builds a new fixture object for each case, so every chain starts in a directory
    // of its own.
    TempDir m_dir;
};

TEST_P(BatchToolChain, SameBytesMessagesAndReportAsTheCommands)
{
    const ChainCase &c = GetParam();
    const std::string input = Fixture_Write(m_dir, c.fixture);
    const Bytes input_bytes = File_ReadBytes(input);
    // The output keeps the input's extension even when the chain changes the format: riff_to_raw
    // writes raw samples to out.wav.
    const std::string output = m_dir.Join("out" + Extension_Get(input));
    Args args = {input, "-o", output};
    args.insert(args.end(), c.operations.begin(), c.operations.end());

    const ToolResult tool = Tool_Run(args);
    ASSERT_EQ(tool.status, 0) << tool.err;
    const Bytes tool_bytes = File_ReadBytes(output);
    // Moving the tool's file away frees the name. Otherwise, if the commands saved nothing, the
    // bytes read back below would be the tool's own and the comparison would pass.
    ASSERT_EQ(std::rename(output.c_str(), m_dir.Join("tool.out").c_str()), 0);
    // The input is left as it was.
    EXPECT_EQ(File_ReadBytes(input), input_bytes);

    // The same path for both, so that the "saved" notices match too.
    std::string messages;
    std::string report;
    Commands_Run(input, c.commands, output, messages, report);
    const Bytes expected = File_ReadBytes(output);
    // Two empty files would compare equal, so emptiness is ruled out first.
    EXPECT_FALSE(expected.empty());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full; the sizes
    // give a first hint instead.
    EXPECT_TRUE(tool_bytes == expected) << "sizes " << tool_bytes.size() << " and " << expected.size();
    EXPECT_EQ(tool.err, messages);
    // For a chain without "levels" the report stays empty, so the tool must print nothing on
    // standard output.
    EXPECT_EQ(tool.out, report);
}

// The cases pair each operation with widths and formats where it could differ. 160/147 is the
// ratio from 44100 to 48000. Removing 20 samples from 140 on runs past the 150 that mono8.wav has,
// and "remove 3 -1" keeps only the first three. raw_to_aiff_24 writes a width that no fixture has.
// long_chain asks for the levels before and after the changes, so a report made at the wrong
// moment shows.
INSTANTIATE_TEST_SUITE_P(
    Table, BatchToolChain,
    testing::Values(
        ChainCase{"nothing", "stereo16.wav", {}, {}},
        ChainCase{"half", "stereo16.wav", {"half"}, {Half()}},
        ChainCase{"double", "stereo16.wav", {"double"}, {Double()}},
        ChainCase{"resample_up", "stereo16.wav", {"resample", "3", "2"}, {Resample(3, 2, false)}},
        ChainCase{"resample_up_rate", "mono32.wav", {"resample", "160", "147", "--rate"}, {Resample(160, 147, true)}},
        ChainCase{"resample_down_rate", "stereo16.wav", {"resample", "2", "3", "--rate"}, {Resample(2, 3, true)}},
        ChainCase{"resample_raw8", "tone.raw8", {"resample", "5", "3"}, {Resample(5, 3, false)}},
        ChainCase{"amplify_double", "stereo16.wav", {"amplify"}, {Amplify(2, 1)}},
        ChainCase{"amplify_fraction", "mono32.wav", {"amplify", "3/4"}, {Amplify(3, 4)}},
        ChainCase{"amplify_whole", "mono8.wav", {"amplify", "5"}, {Amplify(5, 1)}},
        ChainCase{"levels", "stereo16.wav", {"levels"}, {Levels()}},
        ChainCase{"insert_end", "stereo16.wav", {"insert", "-1", "10"}, {Insert(WAVE_SAMPLES__ALL, 10)}},
        ChainCase{"insert_start", "tone.raw16", {"insert", "0", "5"}, {Insert(0, 5)}},
        ChainCase{"remove_rest", "stereo16.wav", {"remove", "3", "-1"}, {Remove(3, WAVE_SAMPLES__ALL)}},
        ChainCase{"remove_past_end", "mono8.wav", {"remove", "140", "20"}, {Remove(140, 20)}},
        ChainCase{"set_rate", "stereo16.wav", {"set", "rate", "22050"}, {SetRate(22050)}},
        ChainCase{"set_bits_8", "stereo16.wav", {"set", "bits", "8"}, {SetBits(8)}},
        ChainCase{"set_bits_32", "mono8.wav", {"set", "bits", "32"}, {SetBits(32)}},
        ChainCase{"raw_to_riff", "tone.raw16", {"set", "format", "riff"}, {SetFormat(FILE_FORMAT__RIFF)}},
        ChainCase{"riff_to_raw", "stereo16.wav", {"set", "format", "raw"}, {SetFormat(FILE_FORMAT__RAW)}},
        ChainCase{"aiff_nothing", "stereo16.aiff", {}, {}},
        ChainCase{"aiff_half", "mono8.aif", {"half"}, {Half()}},
        ChainCase{"aiff_to_riff", "stereo16.aiff", {"set", "format", "riff"}, {SetFormat(FILE_FORMAT__RIFF)}},
        ChainCase{"riff_to_aiff", "mono8.wav", {"set", "format", "aiff"}, {SetFormat(FILE_FORMAT__AIFF)}},
        ChainCase{"raw_to_aiff_24", "tone.raw16", {"set", "format", "aiff", "set", "bits", "24"},
                  {SetFormat(FILE_FORMAT__AIFF), SetBits(24)}},
        // The record takes the rate from the waves again after an operation.
        ChainCase{"set_rate_then_half", "stereo16.wav", {"set", "rate", "11025", "half"}, {SetRate(11025), Half()}},
        ChainCase{"long_chain",
                  "stereo16.wav",
                  {"levels", "half", "double", "amplify", "3/2", "remove", "0", "7", "insert", "-1", "3", "levels",
                   "set", "bits", "32", "set", "rate", "96000"},
                  {Levels(), Half(), Double(), Amplify(3, 2), Remove(0, 7), Insert(WAVE_SAMPLES__ALL, 3), Levels(),
                   SetBits(32), SetRate(96000)}}),
    [](const testing::TestParamInfo<ChainCase> &info) { return std::string(info.param.name); });

TEST(BatchTool, SuffixSavesEachFileBesideItself)
{
    TempDir dir;
    const std::string a = Fixture_Write(dir, "stereo16.wav");
    const std::string b = Fixture_Write(dir, "tone.raw16");
    const ToolResult tool = Tool_Run({"-q", "--suffix=.half", a, b, "levels", "half"});
    // The quiet option drops the "saved" notices, so standard error must be empty. That is also
    // why the messages gathered from Commands_Run are not compared in this test.
    ASSERT_EQ(tool.status, 0) << tool.err;
    EXPECT_EQ(tool.err, "");

    std::string report_a;
    std::string report_b;
    std::string messages;
    Commands_Run(a, {Levels(), Half()}, dir.Join("expected-a.wav"), messages, report_a);
    Commands_Run(b, {Levels(), Half()}, dir.Join("expected-b.raw16"), messages, report_b);
    EXPECT_TRUE(File_ReadBytes(dir.Join("stereo16.half.wav")) == File_ReadBytes(dir.Join("expected-a.wav")));
    EXPECT_TRUE(File_ReadBytes(dir.Join("tone.half.raw16")) == File_ReadBytes(dir.Join("expected-b.raw16")));
    // Several reports: each under its file's name.
    EXPECT_EQ(tool.out, a + ":\n" + report_a + b + ":\n" + report_b);
}

// "set format riff" makes WAVE of an AIFF file and "set format aiff" the same
// AIFF file again, byte for byte; sox hears the same samples in all three.
TEST(BatchTool, AiffToWaveAndBack)
{
    TempDir dir;
    const std::string aiff = Fixture_Write(dir, "stereo16.aiff");
    const std::string wav = dir.Join("stereo16.wav");
    const std::string back = dir.Join("back.aiff");
    // The second step reads what the first one wrote, so a loss in either direction reaches the
    // last file.
    for (const auto &step : {std::make_pair(aiff, wav), std::make_pair(wav, back)})
    {
        const ToolResult tool =
            Tool_Run({"-q", step.first, "-o", step.second, "set", "format", step.second == wav ? "riff" : "aiff"});
        ASSERT_EQ(tool.status, 0) << tool.err;
        EXPECT_EQ(tool.err, "");
    }
    // The expected WAVE is built straight from the sample generator, so byte order, header and
    // length are checked on their own and not only by the way back.
    EXPECT_EQ(File_ReadBytes(wav), Wav_Canonical(2, 16, 8000, Samples_Make(2, 16, 301)));
    EXPECT_TRUE(File_ReadBytes(back) == File_ReadBytes(aiff));
    EXPECT_EQ(Sox_Decode(wav), Sox_Decode(aiff));
}

TEST(BatchTool, LevelsAloneSavesNothing)
{
    TempDir dir;
    const std::string input = Fixture_Write(dir, "mono32.wav");
    const ToolResult tool = Tool_Run({input, "levels"});
    EXPECT_EQ(tool.status, 0);
    EXPECT_EQ(tool.err, "");
    Project project;
    ASSERT_TRUE(project.File_Open(input));
    // A single input gets the bare report, without the line naming the file that several inputs
    // get. One channel means one wave, hence the selection {0}.
    EXPECT_EQ(tool.out, LevelReport_Text(project, {0}, nullptr, "peak"));
    // The comparison above would also hold if both texts were empty; this looks for literal text.
    EXPECT_NE(tool.out.find("00 :  peak "), std::string::npos) << tool.out;
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"mono32.wav"}));
}

TEST(BatchTool, HelpAndVersion)
{
    const ToolResult help = Tool_Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, BatchArgs_HelpText());
    EXPECT_EQ(help.err, "");
    // The input named before --version does not matter: the output is the version line alone and
    // the status is 0.
    const ToolResult version = Tool_Run({"a.wav", "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kelvoran-batch " KELVORAN_VERSION "\n");
}

// --- Refusals and their exit statuses.

struct BadArgumentsCase
{
    Args args;
    // The bare message. The tool prints it after its own name, without the function name and the
    // wide spacing that the parser's errors have in memory.
    std::string message;
};

void PrintTo(const BadArgumentsCase &c, std::ostream *os)
{
    // The count at the end makes the empty list visible, as "(0 arguments)".
    for (const std::string &arg : c.args)
        *os << arg << " ";
    *os << "(" << c.args.size() << " arguments)";
}

class BatchToolBadArguments : public testing::TestWithParam<BadArgumentsCase>
{
};

TEST_P(BatchToolBadArguments, ExitTwoWithTheMessageAndUsage)
{
    TempDir dir;
    const std::string input = Fixture_Write(dir, "stereo16.wav");
    Args args = GetParam().args;
    // The path of the fixture is known only at run time, so the tables write IN for it. Only an
    // argument that is exactly IN is replaced.
    for (std::string &arg : args)
        if (arg == "IN")
            arg = input;
    const ToolResult tool = Tool_Run(args);
    // Status 2 stands for arguments that make no sense, while a refused file, operation or save
    // gives 1.
    EXPECT_EQ(tool.status, 2);
    EXPECT_EQ(tool.out, "");
    EXPECT_EQ(tool.err, "kelvoran-batch: " + GetParam().message + "\n" + BatchArgs_UsageText() +
                            "Try 'kelvoran-batch --help' for more.\n");
    // Nothing was opened or written.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"stereo16.wav"}));
}

// The two unknown words get different messages. "bogus" follows "levels", so the chain has begun
// and it can only be an operation. "frobnicate" comes before any operation, where it might have
// been meant as a file.
INSTANTIATE_TEST_SUITE_P(
    Table, BatchToolBadArguments,
    testing::Values(BadArgumentsCase{{}, "no input files"},
                    BadArgumentsCase{{"IN", "half"},
                                     "the operations change the files, but neither -o nor "
                                     "--suffix says where to save them"},
                    BadArgumentsCase{{"IN", "-s", ".x", "resample", "2", "2"},
                                     "output cycle size is equal to the input one: "
                                     "\"resample 2 2\""},
                    BadArgumentsCase{{"IN", "-s", ".x", "levels", "bogus"},
                                     "unknown operation: \"bogus\""},
                    BadArgumentsCase{{"IN", "frobnicate", "-s", ".x"},
                                     "unknown operation, and no file of that name: "
                                     "\"frobnicate\""},
                    BadArgumentsCase{{"IN"},
                                     "no operation, and neither -o nor --suffix: nothing to do"},
                    BadArgumentsCase{{"IN", "-s", ".x", "set", "bits", "64"},
                                     "not a bits per sample value, 8, 16, 24 or 32: \"64\""}));

class BatchToolRefusal : public testing::Test
{
protected:
    TempDir m_dir;
};

TEST_F(BatchToolRefusal, RefusedInputsExitOneAndTheOthersAreStillDone)
{
    const std::string good = Fixture_Write(m_dir, "stereo16.wav");
    const std::string missing = m_dir.Join("missing.wav");
    const std::string text = m_dir.Join("notes.txt");
    File_WriteBytes(text, Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
    // Accepted by the header reader, then refused by the project.
    const std::string wide = m_dir.Join("wide17.wav");
    // Seventeen channels of three 16-bit frames make 102 zero bytes, one channel more than the 16
    // waves a project takes.
    File_WriteBytes(wide, Wav_Canonical(17, 16, 8000, Bytes(17 * 2 * 3, 0)));
    const std::string missing_raw = m_dir.Join("missing.raw8");

    // The good file comes last, so its result shows that the tool went on after four refusals.
    const ToolResult tool = Tool_Run({"-q", "-s", ".x", missing, text, wide, missing_raw, good, "amplify"});
    EXPECT_EQ(tool.status, 1);
    // A signal of 0 means that the tool ended by itself and was not killed.
    EXPECT_EQ(tool.signal, 0);
    const std::string expected_lines[] = {
        "kelvoran-batch: can't open file: \"" + missing + "\"\n",
        "kelvoran-batch: No such file or directory: \"" + missing + "\"\n",
        "kelvoran-batch: file refused: \"" + missing + "\"\n",
        "kelvoran-batch: warning: file fourcc has not been recognized: \"" + text + "\"\n",
        "kelvoran-batch: file refused: \"" + text + "\"\n",
        "kelvoran-batch: 17 waves, max is 16, in file: \"" + wide + "\"\n",
        "kelvoran-batch: file refused: \"" + wide + "\"\n",
        "kelvoran-batch: can't open file: \"" + missing_raw + "\"\n",
        "kelvoran-batch: No such file or directory: \"" + missing_raw + "\"\n",
        "kelvoran-batch: no waves loaded from file: \"" + missing_raw + "\"\n",
    };
    // Each search starts after the previous match, so the lines must come in this order, though
    // others may lie between them. A line that is not found leaves the position alone, and the
    // later ones are still checked.
    size_t position = 0;
    for (const std::string &line : expected_lines)
    {
        const size_t found = tool.err.find(line, position);
        EXPECT_NE(found, std::string::npos) << line << "in\n" << tool.err;
        if (found != std::string::npos)
            position = found + line.size();
    }
    EXPECT_TRUE(Path_Exists(m_dir.Join("stereo16.x.wav")));
    EXPECT_FALSE(Path_Exists(m_dir.Join("missing.x.wav")));
    EXPECT_FALSE(Path_Exists(m_dir.Join("wide17.x.wav")));
}

TEST_F(BatchToolRefusal, RefusedOperationSavesNothing)
{
    const std::string input = Fixture_Write(m_dir, "tone.raw16");
    const std::string output = m_dir.Join("out.raw16");
    // The first case is refused in its second step: 250 samples are halved to 125, and 126 is the
    // first offset higher than that. The finished "half" must not be saved either. The offset 251
    // fails the same way against all 250. The resample passes the parser, whose limit is
    // 4294967295, and is refused only when it runs.
    struct
    {
        Args operations;
        std::string lines;
    } cases[] = {
        {{"half", "insert", "126", "5"},
         "kelvoran-batch: warning: offset 126 is higher than samples number 125\n"
         "kelvoran-batch: \"insert 126 5\" refused, nothing saved, for file: \"" +
             input + "\"\n"},
        {{"remove", "251", "-1"},
         "kelvoran-batch: warning: offset 251 is higher than samples number 250\n"
         "kelvoran-batch: \"remove 251 -1\" refused, nothing saved, for file: \"" +
             input + "\"\n"},
        // A ratio past what the interpolation can step.
        {{"resample", "4294967295", "1"},
         "kelvoran-batch: warning: output cycle size is more than 65536 times the input one; exiting\n"
         "kelvoran-batch: \"resample 4294967295 1\" refused, nothing saved, for file: \"" +
             input + "\"\n"},
    };
    for (const auto &c : cases)
    {
        Args args = {"-q", input, "-o", output};
        args.insert(args.end(), c.operations.begin(), c.operations.end());
        const ToolResult tool = Tool_Run(args);
        EXPECT_EQ(tool.status, 1) << c.lines;
        // The comparison is exact despite -q, so the quiet option must not hide warnings or
        // errors.
        EXPECT_EQ(tool.err, c.lines);
        EXPECT_FALSE(Path_Exists(output));
    }
}

TEST_F(BatchToolRefusal, FailedSaveExitsOne)
{
    const std::string input = Fixture_Write(m_dir, "stereo16.wav");
    const std::string output = m_dir.Join("no-such-dir/out.wav");
    // The chain is empty and the input good, so the save is the only step that can fail.
    const ToolResult tool = Tool_Run({"-q", input, "-o", output});
    EXPECT_EQ(tool.status, 1);
    // Two lines are expected: what the tool could not do, then the system's reason.
    EXPECT_EQ(tool.err, "kelvoran-batch: can't open file: \"" + output +
                            "\"\nkelvoran-batch: No such file or directory: \"" + output + "\"\n");
}

TEST_F(BatchToolRefusal, FileSizeLimitIsAnErrorNotAKill)
{
    const std::string input = Fixture_Write(m_dir, "stereo16.wav");
    const std::string output = m_dir.Join("out.wav");
    ToolRunOptions options;
    options.file_size_limit = 1000; // the result has 44 + 301 × 4 bytes
    const ToolResult tool = Tool_Run({"-q", input, "-o", output}, options);
    // On POSIX systems a write past the file size limit raises SIGXFSZ, which ends the process by
    // default. The tool has to survive it and report the failed write, here once 1000 of 1248
    // bytes are used up.
    EXPECT_EQ(tool.signal, 0);
    EXPECT_EQ(tool.status, 1);
    EXPECT_EQ(tool.err, "kelvoran-batch: can't write file: \"" + output +
                            "\"\nkelvoran-batch: File too large: \"" + output + "\"\n");
    // Neither the result nor its temporary file stays.
    EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"stereo16.wav"}));
}

// --- Standard error on a terminal and off it.

TEST(BatchToolConsole, ProgressLineOnlyOnATerminal)
{
    TempDir dir;
    const std::string a = Fixture_Write(dir, "tone.raw8");
    const std::string b = Fixture_Write(dir, "tone.raw16");
    const Args args = {"-q", "-s", ".x", a, b, "half", "amplify", "1/2"};

    // The first run has a standard error that is no terminal: no progress and no control codes may
    // reach a log or a pipe.
    const ToolResult plain = Tool_Run(args);
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");

    ToolRunOptions options;
    options.is_stderr_terminal = true;
    // This run saves to the same two names as the first, so it also shows that existing results
    // can be replaced.
    const ToolResult terminal = Tool_Run(args, options);
    EXPECT_EQ(terminal.status, 0);
    // The carriage return goes back to the first column, and ESC [ K erases from there to the end
    // of the line, so a shorter step leaves nothing of a longer one behind.
    const std::string clear = "\r\033[K";
    // Each file draws its line four times: load, the two operations and save. The last clear
    // leaves an empty line for whatever the terminal shows next.
    EXPECT_EQ(terminal.err, clear + "file 1/2: load" + clear + "file 1/2: half" + clear + "file 1/2: amplify 1/2" +
                                clear + "file 1/2: save" + clear + "file 2/2: load" + clear + "file 2/2: half" +
                                clear + "file 2/2: amplify 1/2" + clear + "file 2/2: save" + clear);
}

TEST(BatchToolConsole, MessagesClearAndRedrawTheProgressLine)
{
    TempDir dir;
    const std::string input = Fixture_Write(dir, "tone.raw8");
    ToolRunOptions options;
    options.is_stderr_terminal = true;
    const ToolResult terminal = Tool_Run({input, "-o", dir.Join("o.raw8"), "half"}, options);
    EXPECT_EQ(terminal.status, 0);
    const std::string clear = "\r\033[K";
    // A message in the middle of a step takes three moves: the progress line is cleared, the
    // message printed with its line break, and the same step drawn again below it. Hence "half"
    // and "save" each appear twice.
    EXPECT_EQ(terminal.err, clear + "file 1/1: load" + clear + "file 1/1: half" + clear +
                                "kelvoran-batch: 0 samplerate 24000\n" + clear + "file 1/1: half" + clear +
                                "file 1/1: save" + clear + "kelvoran-batch: file \"" + dir.Join("o.raw8") + "\" saved\n" +
                                clear + "file 1/1: save" + clear);
}

} // namespace

namespace {

// The chunk ids of a RIFF file in order, checking that its RIFF size counts every
// byte and that every odd chunk is followed by a zero pad byte.
std::vector<std::string> Chunk_Ids(const Bytes &bytes)
{
    std::vector<std::string> ids;
    // Puts four bytes together with the lowest first, whatever the byte order of the machine. The
    // caller must make sure that all four exist.
    const auto le32 = [&bytes](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    // The size field at offset 4 does not count the "RIFF" id and itself, hence 8 bytes less than
    // the file.
    EXPECT_EQ(le32(4), bytes.size() - 8);
    // The first chunk follows the 12 bytes of "RIFF", the size and the form type.
    size_t at = 12;
    while (at + 8 <= bytes.size())
    {
        const uint32_t size = le32(at + 4);
        ids.emplace_back(bytes.begin() + long(at), bytes.begin() + long(at) + 4);
        at += 8 + size;
        // The pad byte is not part of the chunk's size: a chunk of 303 bytes takes 8 + 303 + 1,
        // and the next one starts after that.
        if (size & 1)
        {
            EXPECT_LT(at, bytes.size());
            // When the file ends too early, 1 is compared instead of a byte past the end, so the
            // check fails without reading outside the data.
            EXPECT_EQ(at < bytes.size() ? bytes[at] : 1, 0) << "pad byte after " << ids.back();
            ++at;
        }
    }
    // Loose bytes at the end, or a chunk size reaching past it, leave the position different from
    // the file's size.
    EXPECT_EQ(at, bytes.size());
    return ids;
}

} // namespace

// The batch tool writes files as the program does: the other chunks kept, those
// that count samples left out once samples moved, the layout of more than two
// channels, and the pad byte of odd data.
TEST(BatchTool, KeepsChunksLayoutAndPadBytes)
{
    TempDir dir;
    Bytes cue;
    // A cue chunk begins with its number of cue points, here none, which is enough for the chunk
    // to be present.
    Bytes_Add32(cue, 0);
    const Bytes ixml = {'<', 'B', 'W', 'F', 'X', 'M', 'L', '/', '>'};
    const std::string input = dir.Join("marked.wav");
    // Both odd chunks carry an explicit pad byte: the data has 3 × 101 = 303 bytes and the iXML
    // text 9. The cue chunk stands before the data and iXML after it, so both sides are covered.
    File_WriteBytes(input, Riff(Bytes_Concat({Chunk("fmt ", Fmt(1, 3, 8000, 3, 8)), Chunk("cue ", cue),
                                              Chunk("data", Samples_Make(3, 8, 101)), Bytes{0},
                                              Chunk("iXML", ixml), Bytes{0}})));

    // Amplifying changes values but not positions, so the cue chunk still counts correctly and
    // stays in its place.
    const ToolResult amplified = Tool_Run({"-q", input, "-o", dir.Join("amplified.wav"), "amplify"});
    ASSERT_EQ(amplified.status, 0) << amplified.err;
    EXPECT_EQ(Chunk_Ids(File_ReadBytes(dir.Join("amplified.wav"))),
              (std::vector<std::string>{"fmt ", "cue ", "data", "iXML"}));

    // Halving moves the samples, so the cue chunk has to go. This run leaves out -q because the
    // notice about it is checked below.
    const ToolResult halved = Tool_Run({input, "-o", dir.Join("halved.wav"), "half"});
    ASSERT_EQ(halved.status, 0) << halved.err;
    const Bytes bytes = File_ReadBytes(dir.Join("halved.wav"));
    EXPECT_EQ(Chunk_Ids(bytes), (std::vector<std::string>{"fmt ", "data", "iXML"}));
    EXPECT_NE(halved.err.find("the chunks \"cue \" that count samples are not written"), std::string::npos)
        << halved.err;
    // Three channels: the extensible form (tag 0xFFFE) with the usual layout FL FR FC.
    ASSERT_GT(bytes.size(), 44u);
    // The format tag is the first field of the "fmt " chunk: 12 bytes of RIFF header and 8 of
    // chunk header put it at offset 20. This holds because the ids above show "fmt " first.
    EXPECT_EQ(bytes[20] | bytes[21] << 8, 0xFFFE);
    // The channel mask lies 20 bytes into the chunk's data, at offset 40. Its three lowest bits
    // stand for the three speakers.
    EXPECT_EQ(bytes[40] | bytes[41] << 8 | bytes[42] << 16 | bytes[43] << 24, 0x7);
}

// Floats and integers: "set bits" makes integers of a float file, "set subformat"
// turns either into the other, and sox reads each result to the samples the
// program holds.
TEST(BatchTool, SubformatAndBitsBetweenFloatAndIntegers)
{
    TempDir dir;
    const std::string input = Fixture_Write(dir, "stereo16.wav");
    const std::string as_float = dir.Join("float.wav");
    const std::string as_16 = dir.Join("back16.wav");
    const std::string as_64 = dir.Join("float64.wav");
    ToolResult tool = Tool_Run({"-q", input, "-o", as_float, "set", "subformat", "float"});
    ASSERT_EQ(tool.status, 0) << tool.err;
    tool = Tool_Run({"-q", as_float, "-o", as_16, "set", "bits", "16"});
    ASSERT_EQ(tool.status, 0) << tool.err;
    // 16-bit samples pass through 32-bit floats exactly.
    EXPECT_EQ(File_ReadBytes(as_16), File_ReadBytes(input));

    Project project;
    ASSERT_TRUE(project.File_Open(as_float));
    EXPECT_EQ(project.m_files[0]->m_info.subformat, FILE_SUBFORMAT__FLOAT);
    // Only the subformat was asked for, yet the width went from 16 to 32 bits with it.
    EXPECT_EQ(project.m_files[0]->m_info.bits_per_sample, 32);
    EXPECT_EQ(Sox_Decode(as_float), Sox_Decode(input));

    // A raw file has no subformat: refused, nothing saved.
    const std::string raw = Fixture_Write(dir, "tone.raw16");
    // Nothing has written to this path before, so its absence below shows that the refused run
    // left no file.
    tool = Tool_Run({"-q", raw, "-o", as_64, "set", "subformat", "float"});
    EXPECT_EQ(tool.status, 1);
    EXPECT_NE(tool.err.find("only a WAVE or AIFF file has a subformat"), std::string::npos) << tool.err;
    EXPECT_FALSE(Path_Exists(as_64));
}
