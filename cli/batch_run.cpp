#include "cli/batch_run.h"

#include <algorithm>
#include <set>

#include "base/message.h"
#include "cli/batch_console.h"
#include "data/wave.h"
#include "sound/file.h"
#include "sound/level_report.h"
#include "sound/project.h"

namespace {

// One operation on one wave, with whether the wave refused it.
struct WaveStep
{
    const BatchOperation *operation;
    bool is_refused = false;
};

// The samples number an operation gives a wave of `samples_num` samples; false
// when the wave refuses it for its offset.
bool SamplesNum_Expected(const BatchOperation &operation, uint64_t samples_num, uint64_t &expected)
{
    switch (operation.kind)
    {
    case BatchOperationKind::Half: expected = (samples_num + 1) >> 1; return true;
    case BatchOperationKind::Double: expected = 2 * samples_num; return true;
    case BatchOperationKind::Resample:
        expected = samples_num * operation.cycle_size_out / operation.cycle_size_in;
        return true;
    case BatchOperationKind::Insert:
    {
        const uint64_t offset = operation.offset == WAVE_SAMPLES__ALL ? samples_num : operation.offset;
        if (offset > samples_num || operation.count > UINT64_MAX - samples_num)
            return false;
        expected = samples_num + operation.count;
        return true;
    }
    case BatchOperationKind::Remove:
        if (operation.offset > samples_num)
            return false;
        expected = samples_num - std::min(operation.count, samples_num - operation.offset);
        return true;
    default: expected = samples_num; return true;
    }
}

// Every operation but amplification commits a new array of a known size, and a
// wave that refuses keeps its old one: the size tells whether it was done.
void Wave_Step(void *user_data, Wave &wave)
{
    WaveStep &step = *static_cast<WaveStep *>(user_data);
    const BatchOperation &operation = *step.operation;
    uint64_t expected = 0;
    const bool is_possible = SamplesNum_Expected(operation, wave.m_samples_num, expected);
    switch (operation.kind)
    {
    case BatchOperationKind::Half: wave.Process_Samples_Half(); break;
    case BatchOperationKind::Double: wave.Process_Samples_Double(); break;
    case BatchOperationKind::Resample:
        wave.Process_Resample(operation.cycle_size_out, operation.cycle_size_in, operation.change_samplerate);
        break;
    case BatchOperationKind::Amplify: wave.Process_Amplify(operation.multiply_quant, operation.divide_quant); break;
    case BatchOperationKind::Insert: wave.Samples_Insert(operation.offset, operation.count); break;
    case BatchOperationKind::Remove: wave.Samples_Remove(operation.offset, operation.count); break;
    default: return;
    }
    if (!is_possible || wave.m_samples_num != expected)
        step.is_refused = true;
}

} // namespace

bool BatchOperation_Apply(Project &project, File &file, const BatchOperation &operation, std::FILE *report)
{
    WaveStep step{&operation};
    switch (operation.kind)
    {
    case BatchOperationKind::Half:
    case BatchOperationKind::Double:
    case BatchOperationKind::Resample:
    case BatchOperationKind::Amplify:
        project.Waves_ForEachSelected(Wave_Step, &step);
        break;
    case BatchOperationKind::Insert:
    case BatchOperationKind::Remove:
    {
        // A wave that stands in the file twice is still changed once.
        std::set<const Wave *> done;
        for (int32_t ix = 0; ix < file.m_containing_waves_num; ++ix)
            if (done.insert(file.m_waves[size_t(ix)]).second)
                Wave_Step(&step, *file.m_waves[size_t(ix)]);
        file.Info_UpdateFromWaves();
        break;
    }
    case BatchOperationKind::Levels:
        std::fputs(LevelReport_Text(project).c_str(), report);
        std::fflush(report);
        break;
    case BatchOperationKind::SetRate: file.SampleRate_Set(operation.value); break;
    case BatchOperationKind::SetBits:
        // Integer widths: a float file becomes PCM.
        if (File::Format_HasSubformats(file.m_info.format) && file.m_info.subformat == FILE_SUBFORMAT__FLOAT)
            file.m_info.subformat = FILE_SUBFORMAT__PCM;
        file.BitsPerSample_Set(static_cast<uint16_t>(operation.value));
        break;
    case BatchOperationKind::SetSubformat:
        if (!File::Format_HasSubformats(file.m_info.format))
        {
            Message_Error("BatchOperation_Apply () :  only a WAVE or AIFF file has a subformat; \"set format riff\" "
                          "first");
            return false;
        }
        file.m_info.subformat = static_cast<int32_t>(operation.value);
        // Floats are 32 or 64 bits, integers at most 32.
        if (operation.value == FILE_SUBFORMAT__FLOAT && file.m_info.bits_per_sample != 64)
            file.BitsPerSample_Set(32);
        if (operation.value == FILE_SUBFORMAT__PCM && file.m_info.bits_per_sample > 32)
            file.BitsPerSample_Set(32);
        break;
    case BatchOperationKind::SetFormat:
    {
        // As the properties dialog: a file that changes type takes that type's
        // default subformat, floats stay floats between WAVE and AIFF.
        const int32_t format = static_cast<int32_t>(operation.value);
        file.m_info.subformat = File::Subformat_ForFormat(file.m_info.format, file.m_info.subformat, format);
        file.m_info.format = format;
        break;
    }
    }
    return !step.is_refused;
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
    for (uint32_t i = 0; i < project.m_waves_num; ++i)
        project.m_is_wave_selected[i] = true;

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
        if (!BatchOperation_Apply(project, file, operation, report))
        {
            Message_Error("Batch_File () :  \"%s\" refused, nothing saved, for file :  \"%s\"",
                          operation.text.c_str(), path.c_str());
            return false;
        }
    }

    const std::string output = BatchArgs_OutputPath(batch_args, path);
    if (output.empty())
        return true;
    console.Progress_Show(file_ix, files_num, "save");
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
