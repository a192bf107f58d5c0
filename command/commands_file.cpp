// The commands on a file: closing it, its record, its list of waves and the
// samples of some of its waves.
#include "base/message.h"
#include "command/commands.h"
#include "data/wave.h"
#include "sound/project.h"

namespace {

using Status = CommandResult::Status;

} // namespace

// Turns an index into the project's file, or null with an error naming `method`. With 3 files, 0
// to 2 pass and 3 fails. The project keeps ownership of the file. Callers create their
// MessageFirstProblem before calling, or the error would be missing from the reason they return.
File *Commands::File_Get(uint32_t file_ix, const char *method) const
{
    if (file_ix < m_project.m_files_num)
        return m_project.m_files[file_ix].get();
    Message_ProgramError("Commands::%s () :  file %u requested, %u exist", method, file_ix, m_project.m_files_num);
    return nullptr;
}

CommandResult Commands::File_Close(uint32_t file_ix)
{
    MessageFirstProblem problem;
    if (!File_Get(file_ix, "File_Close"))
        return Refused(problem.Text_Get());
    return Run("Close", [&] {
        m_project.File_Remove(file_ix);
        return Status::DONE;
    });
}

CommandResult Commands::File_Properties_Set(uint32_t file_ix, const FileProperties &properties)
{
    MessageFirstProblem problem;
    File *file = File_Get(file_ix, "File_Properties_Set");
    if (!file)
        return Refused(problem.Text_Get());
    // Properties_Set answering false is taken as "nothing to change", not as a refusal.
    return Run("Properties", [&] { return file->Properties_Set(properties) ? Status::DONE : Status::NOTHING; });
}

CommandResult Commands::File_Waves_Set(uint32_t file_ix, const std::vector<int32_t> &wave_ixs)
{
    MessageFirstProblem problem;
    File *file = File_Get(file_ix, "File_Waves_Set");
    if (!file)
        return Refused(problem.Text_Get());
    std::vector<Wave *> waves;
    // Indices outside the project are dropped without a message: with 4 waves, {2, -1, 7, 0} gives
    // waves 2 and 0, in that order. A repeated index is kept as a repeated wave.
    for (const int32_t ix : wave_ixs)
        if (ix >= 0 && static_cast<uint32_t>(ix) < m_project.m_waves_num)
            waves.push_back(m_project.m_waves[static_cast<size_t>(ix)].get());
    // Counts what is left after the filter, so dropped indices do not use up places but repeated
    // ones do.
    if (waves.size() > static_cast<size_t>(FILE_WAVES_MAX))
    {
        Message_Warning("can't add more waves to file, %d max possible", FILE_WAVES_MAX);
        return Refused(problem.Text_Get());
    }
    return Run("Manage wave(s)", [&] { return file->Waves_Set(waves) ? Status::DONE : Status::NOTHING; });
}

CommandResult Commands::File_Waves_Remove(uint32_t file_ix, const std::set<int32_t> &positions)
{
    MessageFirstProblem problem;
    File *file = File_Get(file_ix, "File_Waves_Remove");
    if (!file)
        return Refused(problem.Text_Get());
    // An empty set answers NOTHING with no reason, before the listener is called or a step opened.
    if (positions.empty())
        return CommandResult{};
    return Run("Remove wave(s)", [&] {
        bool is_changed = false;
        // Highest first, so that the positions still to go stay valid.
        for (auto it = positions.rbegin(); it != positions.rend(); ++it)
            is_changed |= file->Wave_Remove(*it);
        // One wave removed is enough for DONE; REFUSED means that none of the positions could be
        // removed.
        return is_changed ? Status::DONE : Status::REFUSED;
    });
}

CommandResult Commands::File_Samples_InsertRemove(uint32_t file_ix, const std::set<int32_t> &positions, bool insert,
                                                  uint64_t offset, uint64_t count, bool update_info)
{
    MessageFirstProblem problem;
    File *file = File_Get(file_ix, "File_Samples_InsertRemove");
    if (!file)
        return Refused(problem.Text_Get());
    return Run(insert ? "Samples insert" : "Samples remove", [&] {
        // A wave that stands in the file twice is still changed once.
        std::set<const Wave *> done;
        bool is_refused = false;
        for (const int32_t ix : positions)
        {
            // A position outside the file's list is skipped and does not count as a refusal.
            if (ix < 0 || ix >= file->m_containing_waves_num)
                continue;
            Wave *wave = file->m_waves[static_cast<size_t>(ix)];
            // Without this test, a wave standing at two positions would get an insertion of 100
            // samples as 200.
            if (!done.insert(wave).second)
                continue;
            is_refused |= !(insert ? wave->Samples_Insert(offset, count) : wave->Samples_Remove(offset, count));
        }
        // Done once after the loop, so that the record is taken from the waves as they stand after
        // the last change.
        if (update_info)
            file->Info_UpdateFromWaves();
        // A refusal outweighs the waves that went through. `done` stays empty only when no
        // position led to a wave, and that gives NOTHING.
        return is_refused ? Status::REFUSED : done.empty() ? Status::NOTHING : Status::DONE;
    });
}
