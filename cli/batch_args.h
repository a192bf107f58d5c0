#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The command line of kelvoran-batch: the input files, where the results go, and
// the chain of operations applied to every wave of each file. Reading it needs no
// file and no window, so every rule is checked here before anything is opened.

enum class BatchOperationKind
{
    Half,      // "half": the Process menu's "Sample rate half"
    Double,    // "double": "Sample rate double"
    Resample,  // "resample OUT IN [--rate]": "Resample" with cycle sizes
    Amplify,   // "amplify [MUL[/DIV]]": "Amplify double" is 2/1, the default
    Levels,    // "levels": the Analyze menu's report, to standard output
    Insert,    // "insert OFFSET COUNT": the file tree's "Samples insert"
    Remove,    // "remove OFFSET COUNT": "Samples remove"
    SetRate,   // "set rate N": the file properties' sample rate
    SetBits,   // "set bits N": bits per sample, 8, 16, 24 or 32 (integers)
    SetSubformat, // "set subformat pcm|float": integer or float samples
    SetFormat, // "set format riff|raw": the file type
};

struct BatchOperation
{
    BatchOperationKind kind = BatchOperationKind::Half;
    uint32_t cycle_size_out = 0; // resample
    uint32_t cycle_size_in = 0;  // resample
    bool change_samplerate = false; // resample --rate
    uint32_t multiply_quant = 2; // amplify
    uint32_t divide_quant = 1;   // amplify
    uint64_t offset = 0;         // insert, remove: WAVE_SAMPLES__ALL for an insertion's -1
    uint64_t count = 0;          // insert, remove: WAVE_SAMPLES__ALL for a removal's -1
    uint32_t value = 0;          // set: the rate, the bits, the FILE_SUBFORMAT__ or the FILE_FORMAT__ code
    std::string text;            // the words as given ("resample 160 147 --rate")
};

struct BatchArgs
{
    std::vector<std::string> inputs;
    std::string output; // -o: the one input's result
    std::string suffix; // --suffix: each result beside its input
    bool is_help = false;
    bool is_version = false;
    bool is_quiet = false;
    std::vector<BatchOperation> operations;
};

// Reads the arguments after the program name. False, with an error message naming
// the offending argument, when they cannot be carried out as written: an unknown
// option or operation, a missing or malformed number, a value the operation would
// refuse, no input, -o with several inputs, or a chain that changes the files
// with nowhere to save them. --help and --version end the reading at once.
bool BatchArgs_Parse(const std::vector<std::string> &args, BatchArgs &batch_args);

// Whether the chain changes what a save would write: every operation but "levels".
bool BatchArgs_ChangesFiles(const BatchArgs &batch_args);

// Where the result of `input` is saved: the -o path, the input's path with the
// suffix put before the extension of its last component ("dir/a.wav" with "-x"
// gives "dir/a-x.wav"; without an extension it goes at the end), or empty when
// nothing is saved.
std::string BatchArgs_OutputPath(const BatchArgs &batch_args, const std::string &input);

// The text of --help, and the one-line usage shown after an argument error.
const char *BatchArgs_HelpText();
const char *BatchArgs_UsageText();
