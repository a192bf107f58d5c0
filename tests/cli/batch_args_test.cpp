/*
 * Checks how argument lists become inputs, options and a chain of operations, and how output paths
 * are formed, without starting the tool. One parameterized suite holds lists that must parse into
 * a single operation with known values, the other holds lists that must be refused with exactly
 * one error. Both print a case through Args_Join. The remaining tests cover a whole command line,
 * help and version, dashed file names and the suffix rule.
 */
#include <gtest/gtest.h>

#include "cli/batch_args.h"
#include "data/wave.h"
#include "sound/file.h"
#include "test_support.h"

namespace {

using Args = std::vector<std::string>;
using Kind = BatchOperationKind;

// The arguments as a command line would show them.
std::string Args_Join(const Args &args)
{
    // An empty argument shows as '' and an empty list as (none), so neither disappears from a
    // failure report: {"a", ""} gives a ''.
    std::string text;
    for (const std::string &arg : args)
        text += (text.empty() ? "" : " ") + (arg.empty() ? std::string("''") : arg);
    return text.empty() ? "(none)" : text;
}

// The line mixes look-alikes: ./half is a file while half is an operation, -x is the value of
// --suffix despite its dash, and --rate belongs to the resample before it.
TEST(BatchArgsParse, InputsOptionsAndChain)
{
    MessageCapture capture;
    BatchArgs parsed;
    ASSERT_TRUE(BatchArgs_Parse({"-q", "a.wav", "./half", "--suffix", "-x", "half", "resample", "160", "147",
                                 "--rate", "amplify", "3/4", "levels"},
                                parsed));
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(parsed.inputs, (Args{"a.wav", "./half"}));
    EXPECT_EQ(parsed.suffix, "-x");
    EXPECT_TRUE(parsed.output.empty());
    EXPECT_TRUE(parsed.is_quiet);
    // Fatal, because the lines below index operations 0 to 3.
    ASSERT_EQ(parsed.operations.size(), 4u);
    EXPECT_EQ(parsed.operations[0].kind, Kind::Half);
    EXPECT_EQ(parsed.operations[1].kind, Kind::Resample);
    EXPECT_EQ(parsed.operations[1].cycle_size_out, 160u);
    EXPECT_EQ(parsed.operations[1].cycle_size_in, 147u);
    EXPECT_TRUE(parsed.operations[1].change_samplerate);
    // The text joins the operation's name, values and flag with single spaces, the form in which
    // refusals quote it.
    EXPECT_EQ(parsed.operations[1].text, "resample 160 147 --rate");
    EXPECT_EQ(parsed.operations[2].kind, Kind::Amplify);
    EXPECT_EQ(parsed.operations[2].multiply_quant, 3u);
    EXPECT_EQ(parsed.operations[2].divide_quant, 4u);
    EXPECT_EQ(parsed.operations[3].kind, Kind::Levels);
}

// Each case: the arguments and what the one operation becomes.
struct OperationCase
{
    Args args;
    Kind kind;
    // Both values have 64 bits, so one pair of fields holds 32-bit cycle sizes as well as sample
    // counts up to UINT64_MAX.
    uint64_t a; // resample out / amplify multiply / offset / set value
    uint64_t b; // resample in / amplify divide / count
    bool change_samplerate;
    std::string text;
};

// Googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of OperationCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const OperationCase &c, std::ostream *os)
{
    *os << Args_Join(c.args);
}

class BatchArgsOperation : public testing::TestWithParam<OperationCase>
{
};

// Each case is put behind a complete start, an output and one input. The output is needed because
// a chain that changes files is refused when nothing says where to save them.
TEST_P(BatchArgsOperation, ReadsItsArguments)
{
    const OperationCase &c = GetParam();
    Args args = {"-o", "out.wav", "in.wav"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    MessageCapture capture;
    BatchArgs parsed;
    // The messages of a failed parse are printed, since they tell which argument was turned down.
    ASSERT_TRUE(BatchArgs_Parse(args, parsed)) << testing::PrintToString(capture.Texts());
    ASSERT_EQ(parsed.operations.size(), 1u);
    const BatchOperation &operation = parsed.operations[0];
    EXPECT_EQ(operation.kind, c.kind);
    EXPECT_EQ(operation.text, c.text);
    // What a and b mean depends on the kind, so the kind picks the fields to compare. For "amplify
    // 4/2" a is the multiplier 4 and b the divisor 2: the fraction is kept as typed, not reduced
    // to 2/1.
    switch (c.kind)
    {
    case Kind::Resample:
        EXPECT_EQ(operation.cycle_size_out, c.a);
        EXPECT_EQ(operation.cycle_size_in, c.b);
        EXPECT_EQ(operation.change_samplerate, c.change_samplerate);
        break;
    case Kind::Amplify:
        EXPECT_EQ(operation.multiply_quant, c.a);
        EXPECT_EQ(operation.divide_quant, c.b);
        break;
    case Kind::Insert:
    case Kind::Remove:
        EXPECT_EQ(operation.offset, c.a);
        EXPECT_EQ(operation.count, c.b);
        break;
    case Kind::SetRate:
    case Kind::SetBits:
    case Kind::SetFormat: EXPECT_EQ(operation.value, c.a); break;
    default: break;
    }
}

// Several rows sit on the upper limits: 4294967295 for a cycle size, 18446744073709551615 for a
// samples number and 2147483647 for a rate. A -1 becomes WAVE_SAMPLES__ALL, as the offset of
// insert or as the count of remove. RAW, riff and Aiff show that the case of a format name does
// not matter, while the text keeps the spelling typed.
INSTANTIATE_TEST_SUITE_P(
    Table, BatchArgsOperation,
    testing::Values(OperationCase{{"double"}, Kind::Double, 0, 0, false, "double"},
                    OperationCase{{"resample", "2", "3"}, Kind::Resample, 2, 3, false, "resample 2 3"},
                    OperationCase{{"resample", "4294967295", "1", "--rate"}, Kind::Resample, 4294967295u, 1, true,
                                  "resample 4294967295 1 --rate"},
                    // "Amplify double" when no gain follows.
                    OperationCase{{"amplify"}, Kind::Amplify, 2, 1, false, "amplify"},
                    OperationCase{{"amplify", "5"}, Kind::Amplify, 5, 1, false, "amplify 5"},
                    OperationCase{{"amplify", "4/2"}, Kind::Amplify, 4, 2, false, "amplify 4/2"},
                    OperationCase{{"insert", "-1", "10"}, Kind::Insert, WAVE_SAMPLES__ALL, 10, false,
                                  "insert -1 10"},
                    OperationCase{{"insert", "0", "18446744073709551615"}, Kind::Insert, 0, UINT64_MAX, false,
                                  "insert 0 18446744073709551615"},
                    OperationCase{{"remove", "7", "-1"}, Kind::Remove, 7, WAVE_SAMPLES__ALL, false, "remove 7 -1"},
                    OperationCase{{"remove", "0", "3"}, Kind::Remove, 0, 3, false, "remove 0 3"},
                    OperationCase{{"set", "rate", "2147483647"}, Kind::SetRate, 2147483647u, 0, false,
                                  "set rate 2147483647"},
                    OperationCase{{"set", "bits", "8"}, Kind::SetBits, 8, 0, false, "set bits 8"},
                    OperationCase{{"set", "subformat", "float"}, Kind::SetSubformat, FILE_SUBFORMAT__FLOAT, 0, false,
                                  "set subformat float"},
                    OperationCase{{"set", "subformat", "pcm"}, Kind::SetSubformat, FILE_SUBFORMAT__PCM, 0, false,
                                  "set subformat pcm"},
                    OperationCase{{"set", "format", "RAW"}, Kind::SetFormat, FILE_FORMAT__RAW, 0, false,
                                  "set format RAW"},
                    OperationCase{{"set", "format", "riff"}, Kind::SetFormat, FILE_FORMAT__RIFF, 0, false,
                                  "set format riff"},
                    OperationCase{{"set", "format", "Aiff"}, Kind::SetFormat, FILE_FORMAT__AIFF, 0, false,
                                  "set format Aiff"}));

// Each case: the arguments and the one error they give.
struct RefusalCase
{
    Args args;
    // Compared whole, with the function name in front and the spacing around the colon, so
    // rewording an error means changing its row.
    std::string message;
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << Args_Join(c.args);
}

class BatchArgsRefusal : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(BatchArgsRefusal, ReportsTheArgument)
{
    MessageCapture capture;
    BatchArgs parsed;
    EXPECT_FALSE(BatchArgs_Parse(GetParam().args, parsed));
    // A second message, another level or a different word fails the case, so the parse has to stop
    // at the first error it reports.
    const std::vector<MessageCapture::Entry> expected = {{MessageLevel::Error, GetParam().message}};
    EXPECT_EQ(capture.Entries(), expected);
}

// Number rows lie just outside their ranges: 0 and 4294967296 for a cycle size, 2147483648 for a
// rate. "+2" is refused although it means 2, because a sign is not a digit. A -1 is good as the
// offset of insert but not of remove, and as the count of remove but not of insert. Ratios of one,
// such as 3/3, are errors too. "levels" with "half" needs an output because one operation that
// changes the file is enough.
INSTANTIATE_TEST_SUITE_P(
    Table, BatchArgsRefusal,
    testing::Values(
        RefusalCase{{}, "BatchArgs_Parse () :  no input files"},
        RefusalCase{{"-o", "x.wav", "half"}, "BatchArgs_Parse () :  no input files"},
        RefusalCase{{"a.wav", "--frobnicate"}, "BatchArgs_Parse () :  unknown option :  \"--frobnicate\""},
        RefusalCase{{"a.wav", "--rate"}, "BatchArgs_Parse () :  unknown option :  \"--rate\""},
        RefusalCase{{"a.wav", "-o"}, "BatchArgs_Parse () :  option needs a value :  \"-o\""},
        RefusalCase{{"a.wav", "--output="}, "BatchArgs_Parse () :  empty output file name after :  \"--output\""},
        RefusalCase{{"a.wav", "-o", "x", "--output=y"}, "BatchArgs_Parse () :  option given twice :  \"--output\""},
        RefusalCase{{"a.wav", "--suffix="},
                    "BatchArgs_Parse () :  the suffix must be a name part without a slash :  \"\""},
        RefusalCase{{"a.wav", "-s", "/x"},
                    "BatchArgs_Parse () :  the suffix must be a name part without a slash :  \"/x\""},
        RefusalCase{{"a.wav", "-o", "x.wav", "-s", "-y", "half"},
                    "BatchArgs_Parse () :  -o and --suffix exclude each other"},
        RefusalCase{{"a.wav", "b.wav", "-o", "x.wav", "half"},
                    "BatchArgs_Parse () :  -o names one result, but 2 input files are given"},
        RefusalCase{{"a.wav", "levels", "half"},
                    "BatchArgs_Parse () :  the operations change the files, but neither -o nor --suffix says where "
                    "to save them"},
        // Once the chain has begun, a word that names no operation is a mistake, not a file.
        RefusalCase{{"a.wav", "-s", "x", "half", "b.wav"}, "BatchArgs_Parse () :  unknown operation :  \"b.wav\""},
        RefusalCase{{"a.wav", "-s", "x", "resample", "2"},
                    "BatchArgs_Parse () :  missing the input cycle size IN after :  \"resample 2\""},
        RefusalCase{{"a.wav", "-s", "x", "resample", "0", "2"},
                    "BatchArgs_Parse () :  not a cycle size from 1 to 4294967295 :  \"0\""},
        RefusalCase{{"a.wav", "-s", "x", "resample", "2", "4294967296"},
                    "BatchArgs_Parse () :  not a cycle size from 1 to 4294967295 :  \"4294967296\""},
        RefusalCase{{"a.wav", "-s", "x", "resample", "+2", "3"},
                    "BatchArgs_Parse () :  not a cycle size from 1 to 4294967295 :  \"+2\""},
        RefusalCase{{"a.wav", "-s", "x", "resample", "5", "5", "--rate"},
                    "BatchArgs_Parse () :  output cycle size is equal to the input one :  \"resample 5 5 --rate\""},
        RefusalCase{{"a.wav", "-s", "x", "amplify", "3/0"},
                    "BatchArgs_Parse () :  not a gain MUL or MUL/DIV, each from 1 to 4294967295 :  \"3/0\""},
        RefusalCase{{"a.wav", "-s", "x", "amplify", "0"},
                    "BatchArgs_Parse () :  not a gain MUL or MUL/DIV, each from 1 to 4294967295 :  \"0\""},
        RefusalCase{{"a.wav", "-s", "x", "amplify", "1.5"},
                    "BatchArgs_Parse () :  not a gain MUL or MUL/DIV, each from 1 to 4294967295 :  \"1.5\""},
        RefusalCase{{"a.wav", "-s", "x", "amplify", "3/3"},
                    "BatchArgs_Parse () :  output quant is equal to the input one :  \"amplify 3/3\""},
        RefusalCase{{"a.wav", "-s", "x", "amplify", "1"},
                    "BatchArgs_Parse () :  output quant is equal to the input one :  \"amplify 1\""},
        RefusalCase{{"a.wav", "-s", "x", "insert", "-1"},
                    "BatchArgs_Parse () :  missing the samples number after :  \"insert -1\""},
        RefusalCase{{"a.wav", "-s", "x", "insert", "-2", "1"},
                    "BatchArgs_Parse () :  not an offset (digits, or -1 for the end) :  \"-2\""},
        RefusalCase{{"a.wav", "-s", "x", "insert", "0", "0"},
                    "BatchArgs_Parse () :  not a samples number from 1 :  \"0\""},
        RefusalCase{{"a.wav", "-s", "x", "insert", "0", "-1"},
                    "BatchArgs_Parse () :  not a samples number from 1 :  \"-1\""},
        RefusalCase{{"a.wav", "-s", "x", "remove", "-1", "4"},
                    "BatchArgs_Parse () :  not an offset (digits) :  \"-1\""},
        RefusalCase{{"a.wav", "-s", "x", "remove", "1", "0"},
                    "BatchArgs_Parse () :  not a samples number from 1, or -1 for all that remain :  \"0\""},
        RefusalCase{{"a.wav", "-s", "x", "set"},
                    "BatchArgs_Parse () :  missing rate, bits, subformat or format after :  \"set\""},
        RefusalCase{{"a.wav", "-s", "x", "set", "channels", "2"},
                    "BatchArgs_Parse () :  set takes rate, bits, subformat or format, not :  \"channels\""},
        RefusalCase{{"a.wav", "-s", "x", "set", "rate", "2147483648"},
                    "BatchArgs_Parse () :  not a sample rate from 1 to 2147483647 :  \"2147483648\""},
        RefusalCase{{"a.wav", "-s", "x", "set", "bits", "12"},
                    "BatchArgs_Parse () :  not a bits per sample value, 8, 16, 24 or 32 :  \"12\""},
        // 64 bits are the float subformat's, not an integer width.
        RefusalCase{{"a.wav", "-s", "x", "set", "bits", "64"},
                    "BatchArgs_Parse () :  not a bits per sample value, 8, 16, 24 or 32 :  \"64\""},
        RefusalCase{{"a.wav", "-s", "x", "set", "subformat", "alaw"},
                    "BatchArgs_Parse () :  not a subformat, pcm or float :  \"alaw\""},
        // A word that is no file and no file name is a mistyped operation.
        RefusalCase{{"a.wav", "frobnicate", "-o", "x.wav"},
                    "BatchArgs_Parse () :  unknown operation, and no file of that name :  \"frobnicate\""},
        RefusalCase{{"a.wav", "normalize", "-s", "x"},
                    "BatchArgs_Parse () :  unknown operation, and no file of that name :  \"normalize\""},
        RefusalCase{{"a.wav", "b.wav"}, "BatchArgs_Parse () :  no operation, and neither -o nor --suffix: nothing to do"},
        RefusalCase{{"a.wav", "-s", "x", "set", "format", "flac"},
                    "BatchArgs_Parse () :  not a file format, riff, aiff or raw :  \"flac\""}));

TEST(BatchArgsParse, HelpAndVersionEndTheReading)
{
    MessageCapture capture;
    BatchArgs parsed;
    // The unknown option after --help goes unreported, which shows that nothing past it is read.
    ASSERT_TRUE(BatchArgs_Parse({"a.wav", "--help", "--frobnicate"}, parsed));
    EXPECT_TRUE(parsed.is_help);
    ASSERT_TRUE(BatchArgs_Parse({"--version"}, parsed));
    EXPECT_TRUE(parsed.is_version);
    // The same BatchArgs took the --help result just before, so a parse must clear what an earlier
    // one left.
    EXPECT_FALSE(parsed.is_help);
    EXPECT_TRUE(capture.Entries().empty());
}

// After the double dash a leading dash no longer makes an option, yet operation names keep their
// meaning: "half" still ends the list of files and begins the chain.
TEST(BatchArgsParse, DoubleDashMakesFilesOfDashedNames)
{
    BatchArgs parsed;
    ASSERT_TRUE(BatchArgs_Parse({"-s", ".x", "--", "-a.wav", "--b.raw16", "half"}, parsed));
    EXPECT_EQ(parsed.inputs, (Args{"-a.wav", "--b.raw16"}));
    EXPECT_EQ(parsed.operations.size(), 1u);
}

TEST(BatchArgsParse, LevelsAloneNeedsNoOutput)
{
    BatchArgs parsed;
    ASSERT_TRUE(BatchArgs_Parse({"a.wav", "b.wav", "levels"}, parsed));
    EXPECT_FALSE(BatchArgs_ChangesFiles(parsed));
    // With nothing to save the output path is empty, and the caller can tell by that.
    EXPECT_EQ(BatchArgs_OutputPath(parsed, "a.wav"), "");
    // Saved as it is: a conversion of the file's format, or a copy.
    ASSERT_TRUE(BatchArgs_Parse({"a.wav", "-o", "b.wav"}, parsed));
    // An empty chain is accepted once an output is named; without one the refusal table has it as
    // "nothing to do". It also shows that the "levels" of the earlier parse is gone.
    EXPECT_TRUE(parsed.operations.empty());
}

// The last dot of the last component splits the name: dir/a.b.RAW16 becomes dir/a.b-x.RAW16. In
// dir.d/name the dot belongs to the directory, so the suffix goes at the end. The dot that begins
// .hidden starts a name, not an extension, while "trail." has an empty extension and becomes
// "trail-x.".
TEST(BatchArgsOutputPath, SuffixGoesBeforeTheExtensionOfTheLastComponent)
{
    BatchArgs parsed;
    parsed.suffix = "-x";
    const std::pair<const char *, const char *> cases[] = {
        {"a.wav", "a-x.wav"},           {"dir/a.b.RAW16", "dir/a.b-x.RAW16"}, {"dir.d/name", "dir.d/name-x"},
        {"/abs/.hidden", "/abs/.hidden-x"}, {"noext", "noext-x"},          {"trail.", "trail-x."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BatchArgs_OutputPath(parsed, c.first), c.second) << c.first;
    // An output name is taken as it is, whatever the input is called.
    parsed.suffix.clear();
    parsed.output = "o.wav";
    EXPECT_EQ(BatchArgs_OutputPath(parsed, "a.wav"), "o.wav");
}

} // namespace
