/*
 * Carries out a parsed command line. Batch_Run takes the inputs one after another, Batch_File
 * loads each into a Project of its own, runs the chain on it and saves it, and
 * BatchOperation_Apply turns one operation into a call on Commands. A refusal ends the work on
 * that file before its save, and the next file still gets its turn.
 */
#include "cli/batch_run.h"

#include <set>

#include "base/message.h"
#include "cli/batch_console.h"
#include "command/commands.h"
#include "sound/file.h"
#include "sound/level_report.h"
#include "sound/project.h"

bool BatchOperation_Apply(Project &project, const BatchOperation &operation, std::FILE *report)
{
    Commands commands(project);
    const WaveSelection all = WaveSelection::All(project.m_waves_num);
    // The project must already hold a file at index 0, which Batch_File ensures by opening one
    // first.
    const File &file = *project.m_files[0];
    // Starting from the file's present properties lets each "set" replace its own field and hand
    // the others back as they were.
    FileProperties properties{file.m_info.format, file.m_info.subformat, file.m_info.sample_rate,
                              file.m_info.bits_per_sample};
    std::set<int32_t> positions;
    // The positions are those of the waves within the file, counted from 0, so a stereo file gives
    // 0 and 1 and both channels are changed alike.
    for (int32_t ix = 0; ix < file.m_containing_waves_num; ++ix)
        positions.insert(ix);
    CommandResult result;
    switch (operation.kind)
    {
    case BatchOperationKind::Half: result = commands.Samplerate_Half(all); break;
    case BatchOperationKind::Double: result = commands.Samplerate_Double(all); break;
    case BatchOperationKind::Resample:
        result = commands.Resample(all, operation.cycle_size_out, operation.cycle_size_in, operation.change_samplerate);
        break;
    case BatchOperationKind::Amplify:
        result = commands.Amplify(all, operation.multiply_quant, operation.divide_quant);
        break;
    case BatchOperationKind::Insert:
    case BatchOperationKind::Remove:
        result = commands.File_Samples_InsertRemove(0, positions, operation.kind == BatchOperationKind::Insert,
                                                    operation.offset, operation.count, true);
        break;
    case BatchOperationKind::Levels:
        std::fputs(LevelReport_Text(project, all, nullptr, "peak").c_str(), report);
        // Flushing at once lets the report appear before messages of later steps, which go through
        // another stream.
        std::fflush(report);
        return true;
    case BatchOperationKind::SetRate:
        properties.sample_rate = operation.value;
        result = commands.File_Properties_Set(0, properties);
        break;
    case BatchOperationKind::SetBits:
        // Integer widths: a float file becomes PCM.
        if (File::Subformat_IsFloat(properties.format, properties.subformat))
            properties.subformat = FILE_SUBFORMAT__PCM;
        // The cast loses nothing, since BatchArgs_Parse accepts only widths found in a 16-bit
        // catalogue.
        properties.bits_per_sample = static_cast<uint16_t>(operation.value);
        result = commands.File_Properties_Set(0, properties);
        break;
    case BatchOperationKind::SetSubformat:
        if (!File::Format_HasSubformats(properties.format))
        {
            Message_Error("BatchOperation_Apply () :  only a WAVE or AIFF file has a subformat; \"set format riff\" "
                          "first");
            return false;
        }
        properties.subformat = static_cast<int32_t>(operation.value);
        // Floats are 32 or 64 bits, integers at most 32.
        if (operation.value == FILE_SUBFORMAT__FLOAT && properties.bits_per_sample != 64)
            properties.bits_per_sample = 32;
        if (operation.value == FILE_SUBFORMAT__PCM && properties.bits_per_sample > 32)
            properties.bits_per_sample = 32;
        result = commands.File_Properties_Set(0, properties);
        break;
    case BatchOperationKind::SetFormat:
        // As the properties dialog: a file that changes type takes that type's
        // default subformat, floats stay floats between WAVE and AIFF.
        properties.subformat =
            File::Subformat_ForFormat(properties.format, properties.subformat, static_cast<int32_t>(operation.value));
        properties.format = static_cast<int32_t>(operation.value);
        result = commands.File_Properties_Set(0, properties);
        break;
    }
    return !result.IsRefused();
}

bool Batch_File(const BatchArgs &batch_args, size_t file_ix, std::FILE *report, BatchConsole &console)
{
    const std::string &path = batch_args.inputs[file_ix];
    const size_t files_num = batch_args.inputs.size();
    console.Progress_Show(file_ix, files_num, "load");
    Project project;
    if (!project.File_Open(path))
    {
        Message_Error("Batch_File () :  file refused :  \"%s\"", path.c_str());
        return false;
    }
    File &file = *project.m_files[0];
    // A load that ended early leaves the file without waves.
    if (!file.m_containing_waves_num)
    {
        Message_Error("Batch_File () :  no waves loaded from file :  \"%s\"", path.c_str());
        return false;
    }
    // The heading is written once per file, however many times "levels" occurs in the chain, and
    // before the first operation runs. With a single input it is left out.
    if (batch_args.inputs.size() > 1 && !batch_args.operations.empty())
        for (const BatchOperation &operation : batch_args.operations)
            if (operation.kind == BatchOperationKind::Levels)
            {
                // Several reports on one output: each under its file's name.
                std::fprintf(report, "%s:\n", path.c_str());
                break;
            }

    for (const BatchOperation &operation : batch_args.operations)
    {
        console.Progress_Show(file_ix, files_num, operation.text);
        // Leaving here skips the save, so a chain is never saved half done. Reports already
        // written by earlier operations remain.
        if (!BatchOperation_Apply(project, operation, report))
        {
            Message_Error("Batch_File () :  \"%s\" refused, nothing saved, for file :  \"%s\"",
                          operation.text.c_str(), path.c_str());
            return false;
        }
    }

    const std::string output = BatchArgs_OutputPath(batch_args, path);
    // No path means a chain of "levels" alone, which counts as success without a save.
    if (output.empty())
        return true;
    console.Progress_Show(file_ix, files_num, "save");
    // The name changes only now, so loading and the messages above refer to the input path.
    file.m_file_name = output;
    file.m_save_name_chosen = true;
    return project.FileSave(0);
}

int Batch_Run(const BatchArgs &batch_args, std::FILE *report, BatchConsole &console)
{
    int status = BATCH_EXIT__DONE;
    for (size_t i = 0; i < batch_args.inputs.size(); ++i)
        if (!Batch_File(batch_args, i, report, console))
            status = BATCH_EXIT__REFUSED;
    console.Progress_Clear();
    return status;
}
