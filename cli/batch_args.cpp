/*
 * Turns the command line words of the batch tool into a BatchArgs, and answers whether a chain
 * alters files and where a result is saved. BatchArgs_Parse walks the words once with a single
 * index, which Operation_Parse and Option_Value take by reference and move over the words they
 * use. Options may stand before, between or after the operations, but input files must come before
 * the first operation. Rules that involve several arguments at once wait until the walk is over.
 * Both helpers report their own errors, so the walk only passes their false on.
 */
#include "cli/batch_args.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>

#include "base/message.h"
#include "base/value_text.h"
#include "data/wave.h"
#include "sound/file.h"

namespace {

// This is also the first line of the help text below, so the two must be changed together.
constexpr const char *BATCH_ARGS__USAGE = "Usage: kelvoran-batch [OPTION]... FILE... [OPERATION [ARGUMENT]...]...\n";

// The limits and words promised here are enforced in Operation_Parse and BatchArgs_Parse, so a
// change on either side needs the same change on the other.
constexpr const char *BATCH_ARGS__HELP =
    "Usage: kelvoran-batch [OPTION]... FILE... [OPERATION [ARGUMENT]...]...\n"
    "\n"
    "Opens each sound FILE (RIFF WAVE *.wav, AIFF or AIFF-C *.aif, *.aiff, *.aifc,\n"
    "or raw *.raw8, *.raw16, *.raw24, *.raw32), applies the operations to every\n"
    "wave (channel) of it in the order given, and saves the result in the file's\n"
    "own format. The operations are those of the Kelvoran program and give the\n"
    "same samples, byte for byte.\n"
    "\n"
    "Options:\n"
    "  -o, --output OUT     save the result of the one FILE as OUT\n"
    "  -s, --suffix SUF     save each result beside its FILE, SUF put before the\n"
    "                       extension: a.wav becomes aSUF.wav\n"
    "  -q, --quiet          leave out the notices; warnings and errors still show\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "      --               no options after this: names that begin with - are files\n"
    "\n"
    "Operations (numbers are decimal digits):\n"
    "  half                 halve the sample rate: two samples become their average\n"
    "  double               double the sample rate: a new sample between every two\n"
    "  resample OUT IN [--rate]\n"
    "                       every IN samples become OUT; with --rate the sample rate\n"
    "                       changes by OUT/IN too, so the sound keeps its speed\n"
    "  amplify [MUL[/DIV]]  multiply every sample by MUL/DIV, clipped at full scale;\n"
    "                       without a gain 2/1, as \"Amplify double\"\n"
    "  levels               write the peak level report to standard output\n"
    "  insert OFFSET COUNT  insert COUNT silent samples at OFFSET (-1: at the end)\n"
    "  remove OFFSET COUNT  remove COUNT samples from OFFSET on (-1: all remaining)\n"
    "  set rate N           the sample rate the file records (1 to 2147483647)\n"
    "  set bits N           bits per sample of the saved file: 8, 16, 24 or 32\n"
    "                       (integers: a float file becomes PCM)\n"
    "  set subformat S      the samples of a WAVE or AIFF file: pcm (integers) or\n"
    "                       float (32 bits, or 64 when the file has 64-bit floats)\n"
    "  set format F         type of the saved file: riff (WAVE), aiff or raw\n"
    "\n"
    "The first operation ends the list of files: write ./half for a file named half.\n"
    "After every operation the file's record takes its samples number and sample\n"
    "rate from its waves again, so a \"set rate\" belongs after the operations.\n"
    "Without -o or --suffix nothing is saved, which only a chain of \"levels\" may\n"
    "ask for; -o or --suffix without operations saves the files as they are.\n"
    "Existing files are replaced. Messages go to standard error, and so\n"
    "does a progress line when standard error is a terminal.\n"
    "\n"
    "Exit status: 0 when every file was done; 1 when a file was refused, an\n"
    "operation could not be carried out on it or its save failed (that file is not\n"
    "saved, the others are still done); 2 for bad arguments.\n";

// Used for the names of file formats only. Operation names, properties and subformats are compared
// exactly, so "RIFF" is accepted but "Half" is not.
bool Text_EqualsIgnoringCase(const std::string &a, const char *b)
{
    size_t i = 0;
    // std::tolower is undefined for negative values other than EOF, so each char passes through
    // unsigned char first; otherwise a byte above 127 could be negative.
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both strings must end at the same place, or a mere beginning would match: "rif" against
    // "riff" stops at i = 3 with an "f" left over in b.
    return i == a.size() && !b[i];
}

// Decimal digits only, from 1 to 2^32 - 1.
bool Number_Parse32(const std::string &text, uint32_t &value)
{
    uint64_t parsed = 0;
    // The number is read into 64 bits so that 4294967296 is seen as too large and refused; read
    // straight into 32 bits it could wrap to 0. The caller's value is written only on success.
    if (!Text_ToUInt64(text, parsed) || parsed == 0 || parsed > UINT32_MAX)
        return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

// Decimal digits, or "-1" when `all_allowed`, which stands for WAVE_SAMPLES__ALL.
bool Samples_Parse(const std::string &text, bool all_allowed, bool zero_allowed, uint64_t &value)
{
    if (text == "-1")
    {
        // An insertion takes -1 as its offset and a removal takes it as its count. In the opposite
        // places it has no meaning and is refused.
        if (!all_allowed)
            return false;
        value = WAVE_SAMPLES__ALL;
        return true;
    }
    uint64_t parsed = 0;
    // Zero is a valid offset, the start of the wave, but a count of zero would be an operation
    // that does nothing.
    if (!Text_ToUInt64(text, parsed) || (parsed == 0 && !zero_allowed))
        return false;
    value = parsed;
    return true;
}

// MUL or MUL/DIV.
bool Gain_Parse(const std::string &text, uint32_t &multiply, uint32_t &divide)
{
    // "3/2" gives 3 and 2, and a plain "5" gives 5 and 1. On failure one of the two outputs may
    // already be written, so the caller must drop the operation, as Operation_Parse does by
    // returning false.
    const size_t slash = text.find('/');
    if (slash == std::string::npos)
    {
        divide = 1;
        return Number_Parse32(text, multiply);
    }
    return Number_Parse32(text.substr(0, slash), multiply) && Number_Parse32(text.substr(slash + 1), divide);
}

// This list and the branches of Operation_Parse must agree. A name added here without a branch
// there would fall into the last else and be read as "set".
bool Operation_IsName(const std::string &word)
{
    static const char *const NAMES[] = {"half", "double", "resample", "amplify", "levels", "insert", "remove", "set"};
    for (const char *name : NAMES)
        if (word == name)
            return true;
    return false;
}

// Reads the operation named by args[i] and its arguments; i moves past them.
bool Operation_Parse(const std::vector<std::string> &args, size_t &i, BatchOperation &operation)
{
    const std::string &name = args[i];
    operation.text = name;
    // Moving past the name first lets next() find the first argument at args[i]. On success i ends
    // on the first word that does not belong to this operation.
    ++i;
    // The next argument of the operation, appended to its text; false when missing.
    const auto next = [&](const char *what, std::string &word) {
        if (i >= args.size())
        {
            Message_Error("BatchArgs_Parse () :  missing %s after :  \"%s\"", what, operation.text.c_str());
            return false;
        }
        word = args[i++];
        // The text grows word by word, so an error shows how far the operation was read, and a
        // complete one can be shown later as progress or in a refusal.
        operation.text += " " + word;
        return true;
    };

    std::string word;
    if (name == "half")
        operation.kind = BatchOperationKind::Half;
    else if (name == "double")
        operation.kind = BatchOperationKind::Double;
    else if (name == "levels")
        operation.kind = BatchOperationKind::Levels;
    else if (name == "resample")
    {
        operation.kind = BatchOperationKind::Resample;
        // Pointers to both fields let one body read and check them in the order of the command
        // line: "resample 160 147" stores 160 as the output size and 147 as the input size.
        for (uint32_t *size : {&operation.cycle_size_out, &operation.cycle_size_in})
        {
            if (!next(size == &operation.cycle_size_out ? "the output cycle size OUT" : "the input cycle size IN",
                      word))
                return false;
            if (!Number_Parse32(word, *size))
            {
                Message_Error("BatchArgs_Parse () :  not a cycle size from 1 to 4294967295 :  \"%s\"", word.c_str());
                return false;
            }
        }
        // The flag must be taken here, directly after the two sizes. Left for the main loop, it
        // would be refused as an unknown option.
        if (i < args.size() && args[i] == "--rate")
        {
            operation.change_samplerate = true;
            operation.text += " " + args[i++];
        }
        // Equal sizes would leave the number of samples as it is. The test comes after --rate has
        // been read so that the message quotes the whole operation.
        if (operation.cycle_size_out == operation.cycle_size_in)
        {
            Message_Error("BatchArgs_Parse () :  output cycle size is equal to the input one :  \"%s\"",
                          operation.text.c_str());
            return false;
        }
    }
    else if (name == "amplify")
    {
        operation.kind = BatchOperationKind::Amplify;
        // The gain is optional: it is there when the next word begins with a digit.
        if (i < args.size() && !args[i].empty() && std::isdigit(static_cast<unsigned char>(args[i][0])))
        {
            // The result can be ignored because the condition above has already shown that a word
            // is there.
            next("a gain", word);
            if (!Gain_Parse(word, operation.multiply_quant, operation.divide_quant))
            {
                Message_Error("BatchArgs_Parse () :  not a gain MUL or MUL/DIV, each from 1 to 4294967295 :  \"%s\"",
                              word.c_str());
                return false;
            }
            // A gain of one changes nothing and is refused: "3/3" and also a plain "1", whose
            // divisor is 1. Equal numbers are what counts, no fraction is reduced.
            if (operation.multiply_quant == operation.divide_quant)
            {
                Message_Error("BatchArgs_Parse () :  output quant is equal to the input one :  \"%s\"",
                              operation.text.c_str());
                return false;
            }
        }
    }
    else if (name == "insert" || name == "remove")
    {
        const bool is_insert = name == "insert";
        operation.kind = is_insert ? BatchOperationKind::Insert : BatchOperationKind::Remove;
        if (!next("the offset", word))
            return false;
        // "insert -1 100" puts 100 samples at the end, while "remove -1 100" is refused. Whether
        // the offset lies inside the wave can't be checked here, as no file is open yet.
        if (!Samples_Parse(word, is_insert, true, operation.offset))
        {
            Message_Error(is_insert ? "BatchArgs_Parse () :  not an offset (digits, or -1 for the end) :  \"%s\""
                                    : "BatchArgs_Parse () :  not an offset (digits) :  \"%s\"",
                          word.c_str());
            return false;
        }
        if (!next("the samples number", word))
            return false;
        // The permission for -1 is the reverse of the offset's: "remove 500 -1" takes out
        // everything from sample 500 on, but an insertion needs a definite number.
        if (!Samples_Parse(word, !is_insert, false, operation.count))
        {
            Message_Error(is_insert
                              ? "BatchArgs_Parse () :  not a samples number from 1 :  \"%s\""
                              : "BatchArgs_Parse () :  not a samples number from 1, or -1 for all that remain :  \"%s\"",
                          word.c_str());
            return false;
        }
    }
    else // "set"
    {
        if (!next("rate, bits, subformat or format", word))
            return false;
        // A copy is needed because reading the value below overwrites word, while the branches
        // still have to know which property it was.
        const std::string property = word;
        if (property != "rate" && property != "bits" && property != "subformat" && property != "format")
        {
            Message_Error("BatchArgs_Parse () :  set takes rate, bits, subformat or format, not :  \"%s\"",
                          property.c_str());
            return false;
        }
        if (!next("the value", word))
            return false;
        if (property == "rate")
        {
            operation.kind = BatchOperationKind::SetRate;
            // Number_Parse32 lets values through up to 4294967295, so the second test sets the
            // real upper limit. It runs only after a successful parse, when operation.value holds
            // the number.
            if (!Number_Parse32(word, operation.value) ||
                !File::SampleRate_IsValid(FILE_FORMAT__RIFF, 1, operation.value))
            {
                Message_Error("BatchArgs_Parse () :  not a sample rate from 1 to 2147483647 :  \"%s\"", word.c_str());
                return false;
            }
        }
        else if (property == "bits")
        {
            operation.kind = BatchOperationKind::SetBits;
            bool found = false;
            // Kept 32 bits wide although the catalogue uses 16: narrowed first, 65552 would turn
            // into 16 and pass as a valid width.
            uint32_t bits = 0;
            uint16_t catalogue_bits = 0;
            bool is_float = false;
            // The integer widths: the float ones are the subformat's.
            if (Number_Parse32(word, bits))
                for (int32_t ix = 0; File::BitsPerSample_Get(FILE_FORMAT__RIFF, 1, ix, &catalogue_bits, &is_float); ++ix)
                    found = found || (catalogue_bits == bits && !is_float);
            if (!found)
            {
                Message_Error("BatchArgs_Parse () :  not a bits per sample value, 8, 16, 24 or 32 :  \"%s\"",
                              word.c_str());
                return false;
            }
            operation.value = bits;
        }
        else if (property == "subformat")
        {
            operation.kind = BatchOperationKind::SetSubformat;
            if (word == "pcm")
                operation.value = FILE_SUBFORMAT__PCM;
            else if (word == "float")
                operation.value = FILE_SUBFORMAT__FLOAT;
            else
            {
                Message_Error("BatchArgs_Parse () :  not a subformat, pcm or float :  \"%s\"", word.c_str());
                return false;
            }
        }
        else
        {
            operation.kind = BatchOperationKind::SetFormat;
            // The properties dialog's list of types: its position is the format code.
            const char *format_name = nullptr;
            // The walk starts at 1, which keeps 0, the value's initial state, free to mean that no
            // name matched. The test after the loop relies on this.
            for (int32_t ix = 1; File::Format_GetName(ix, &format_name); ++ix)
                if (Text_EqualsIgnoringCase(word, format_name))
                    operation.value = static_cast<uint32_t>(ix);
            if (!operation.value)
            {
                Message_Error("BatchArgs_Parse () :  not a file format, riff, aiff or raw :  \"%s\"", word.c_str());
                return false;
            }
        }
    }
    return true;
}

// Takes the value of an option that needs one, given as "--name=VALUE" or as
// the next argument; false, with the error, when it is missing or given twice.
bool Option_Value(const std::vector<std::string> &args, size_t &i, const std::string &option, size_t equals,
                  std::string &value, bool &is_given)
{
    // The flag set here also serves the checks at the end of BatchArgs_Parse, which need to know
    // whether the option was given at all.
    if (is_given)
    {
        Message_Error("BatchArgs_Parse () :  option given twice :  \"%s\"", option.c_str());
        return false;
    }
    is_given = true;
    // The first equals sign divides name and value, so "--output=a=b.wav" gives "a=b.wav".
    if (equals != std::string::npos)
        value = args[i].substr(equals + 1);
    else if (i + 1 < args.size())
        value = args[++i];
    else
    {
        Message_Error("BatchArgs_Parse () :  option needs a value :  \"%s\"", option.c_str());
        return false;
    }
    return true;
}

} // namespace

bool BatchArgs_Parse(const std::vector<std::string> &args, BatchArgs &batch_args)
{
    // Starting from a fresh object keeps results of an earlier call out. After a false return it
    // may be partly filled and should not be used.
    batch_args = BatchArgs();
    bool is_options_end = false;
    bool is_output_given = false;
    bool is_suffix_given = false;
    size_t i = 0;
    while (i < args.size())
    {
        const std::string &arg = args[i];
        // A lone "-" is too short to be an option and is treated as a file name. After "--" this
        // branch is closed, but operation names are still recognised, so "-- half" is an
        // operation.
        if (!is_options_end && arg.size() > 1 && arg[0] == '-')
        {
            // Only long options are split at "=": "--suffix=-x" has equals at 8 and the option
            // "--suffix". For "-o=x" equals stays npos, the whole word is compared, and it ends up
            // as an unknown option.
            const size_t equals = arg.compare(0, 2, "--") == 0 ? arg.find('=') : std::string::npos;
            const std::string option = arg.substr(0, equals);
            if (option == "--")
                is_options_end = true;
            else if (option == "-h" || option == "--help")
            {
                // Returning here skips the checks after the loop, so help needs no input file. A
                // wrong word before it is still reported first.
                batch_args.is_help = true;
                return true;
            }
            else if (option == "--version")
            {
                batch_args.is_version = true;
                return true;
            }
            else if (option == "-q" || option == "--quiet")
                batch_args.is_quiet = true;
            else if (option == "-o" || option == "--output")
            {
                if (!Option_Value(args, i, option, equals, batch_args.output, is_output_given))
                    return false;
                if (batch_args.output.empty())
                {
                    Message_Error("BatchArgs_Parse () :  empty output file name after :  \"%s\"", option.c_str());
                    return false;
                }
            }
            else if (option == "-s" || option == "--suffix")
            {
                if (!Option_Value(args, i, option, equals, batch_args.suffix, is_suffix_given))
                    return false;
                // An empty suffix would replace the input, a slash would move the result.
                if (batch_args.suffix.empty() || batch_args.suffix.find('/') != std::string::npos)
                {
                    Message_Error("BatchArgs_Parse () :  the suffix must be a name part without a slash :  \"%s\"",
                                  batch_args.suffix.c_str());
                    return false;
                }
            }
            else
            {
                Message_Error("BatchArgs_Parse () :  unknown option :  \"%s\"", arg.c_str());
                return false;
            }
            ++i;
        }
        else if (Operation_IsName(arg))
        {
            BatchOperation operation;
            // Operation_Parse has already moved i past the operation and its arguments, so this
            // branch has no step of its own.
            if (!Operation_Parse(args, i, operation))
                return false;
            batch_args.operations.push_back(operation);
        }
        else if (batch_args.operations.empty())
        {
            // A word that is no file and looks like no file name is a mistyped
            // operation, not a file to be refused later.
            struct stat status;
            // A word with a dot or a slash, such as "b.wav", passes without a look at the disk and
            // is refused on opening if it is absent. A plain word such as "hafl" must exist,
            // unless "--" came before it.
            if (!is_options_end && arg.find_first_of("./") == std::string::npos && stat(arg.c_str(), &status) != 0)
            {
                Message_Error("BatchArgs_Parse () :  unknown operation, and no file of that name :  \"%s\"",
                              arg.c_str());
                return false;
            }
            batch_args.inputs.push_back(args[i++]);
        }
        else
        {
            // Once an operation has been read, no further file is accepted, so "half b.wav" ends
            // here even if b.wav exists.
            Message_Error("BatchArgs_Parse () :  unknown operation :  \"%s\"", arg.c_str());
            return false;
        }
    }

    if (batch_args.inputs.empty())
    {
        Message_Error("BatchArgs_Parse () :  no input files");
        return false;
    }
    if (is_output_given && is_suffix_given)
    {
        Message_Error("BatchArgs_Parse () :  -o and --suffix exclude each other");
        return false;
    }
    // The empty list was refused above, so here a size other than 1 means several files, which
    // would each overwrite the same output.
    if (is_output_given && batch_args.inputs.size() != 1)
    {
        Message_Error("BatchArgs_Parse () :  -o names one result, but %zu input files are given",
                      batch_args.inputs.size());
        return false;
    }
    if (!is_output_given && !is_suffix_given && batch_args.operations.empty())
    {
        Message_Error("BatchArgs_Parse () :  no operation, and neither -o nor --suffix: nothing to do");
        return false;
    }
    // "a.wav levels" passes, as a report needs no output, while "a.wav half" would lose its
    // result.
    if (!is_output_given && !is_suffix_given && BatchArgs_ChangesFiles(batch_args))
    {
        Message_Error("BatchArgs_Parse () :  the operations change the files, but neither -o nor --suffix says "
                      "where to save them");
        return false;
    }
    return true;
}

bool BatchArgs_ChangesFiles(const BatchArgs &batch_args)
{
    // The kind alone decides. A "set rate" to the rate the file already has still counts as a
    // change; an empty chain does not.
    for (const BatchOperation &operation : batch_args.operations)
        if (operation.kind != BatchOperationKind::Levels)
            return true;
    return false;
}

std::string BatchArgs_OutputPath(const BatchArgs &batch_args, const std::string &input)
{
    // BatchArgs_Parse refuses -o together with a suffix, so the order of these two tests matters
    // only for a BatchArgs filled by other means.
    if (!batch_args.output.empty())
        return batch_args.output;
    if (batch_args.suffix.empty())
        return std::string();
    const size_t slash = input.rfind('/');
    const size_t name_begin = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = input.rfind('.');
    // A leading dot starts a hidden name, not an extension.
    if (dot == std::string::npos || dot <= name_begin)
        return input + batch_args.suffix;
    return input.substr(0, dot) + batch_args.suffix + input.substr(dot);
}

const char *BatchArgs_HelpText()
{
    return BATCH_ARGS__HELP;
}

const char *BatchArgs_UsageText()
{
    return BATCH_ARGS__USAGE;
}
