/*
 * Holds the project's tables of files and waves: opening, inserting, removing and saving files,
 * and running work on the selected waves. An open goes from File_Open through File_Create, which
 * appends the file, to File_CreateAndLoadWaves, which adds its waves. Both tables are filled from
 * the front, and m_files_num and m_waves_num mark where the used slots end. Each file's
 * m_project_ix must equal its slot, so inserting and taking out renumber the files they shift.
 */
#include "sound/project.h"

#include <cctype>
#include <cinttypes>

#include "base/fatal.h"
#include "base/message.h"
#include "base/process.h"
#include "base/progress.h"

namespace {

// The loop stops at the end of the shorter text, and the last line then requires both to have
// ended: "raw" against "raw8" stops at 3 with '8' left over and is unequal. The casts are needed
// because tolower is undefined for negative char values.
bool Text_EqualsIgnoringCase(const std::string &a, const char *b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

} // namespace

Project::Project() = default;

// The files go while the waves they point to still exist, then the reference counts that remain
// are brought to zero. m_history is declared last, so it is destroyed after this body but ahead of
// the arrays: files owned by its steps also go before the waves.
Project::~Project()
{
    for (uint32_t i = 0; i < m_files_num; ++i)
        m_files[i].reset();
    for (uint32_t i = 0; i < m_waves_num; ++i)
        while (m_waves[i]->m_references_count > 0)
            m_waves[i]->Reference_Release();
}

// A file that is merely refused does not end the loop; only a cancelled load does. If the second
// of three loads is stopped, the third path is not tried.
void Project::Files_Open(const std::vector<std::string> &paths)
{
    for (size_t i = 0; i < paths.size(); ++i)
    {
        const ProgressPart part(i, paths.size());
        File_Open(paths[i]);
        // The user stopped the whole open, not only this file.
        if (m_is_open_cancelled)
            break;
    }
}

bool Project::File_Open(const std::string &path)
{
    // Reset for each file, so that a refusal in File_Create is not taken for a cancel left over
    // from an earlier open.
    m_is_open_cancelled = false;
    File *file = nullptr;
    if (!File_Create(path, file))
        return false;
    return File_CreateAndLoadWaves(file);
}

// On success `file` points to a file the project owns; on failure it is left as it was and the new
// File is destroyed here. The raw extensions take fixed settings, and Format_Detect runs just for
// the other names.
bool Project::File_Create(const std::string &path, File *&file)
{
    if (m_files_num >= PROJECT_FILES_MAX)
        return false;
    std::unique_ptr<File> created = std::make_unique<File>();
    created->m_file_name = path;
    const std::string extension = created->FileName_GetExt();
    if (Text_EqualsIgnoringCase(extension, "raw8"))
        created->Raw_Setup(8, 1, 48000);
    else if (Text_EqualsIgnoringCase(extension, "raw16"))
        created->Raw_Setup(16, 1, 48000);
    else if (Text_EqualsIgnoringCase(extension, "raw24"))
        created->Raw_Setup(24, 1, 48000);
    else if (Text_EqualsIgnoringCase(extension, "raw32"))
        created->Raw_Setup(32, 1, 48000);
    else if (!created->Format_Detect())
        return false;
    // The plain pointer is taken before the move, which leaves `created` null.
    File *inserted = created.get();
    if (!File_Insert(std::move(created), m_files_num))
        return false;
    file = inserted;
    return true;
}

// The new waves are built in the slots past m_waves_num and become part of the list only when the
// count is raised at the end. The refusals before that point return false with the file still in
// the project but without waves. A load that ends early still returns true, since its empty waves
// are listed.
bool Project::File_CreateAndLoadWaves(File *file)
{
    const uint32_t count = file->m_info.channels_num;
    if (count > FILE_CHANNELS_MAX)
    {
        Message_Error("Project::File_CreateAndLoadWaves () :  %u waves, max is %u, in file :  \"%s\"", count,
                      FILE_CHANNELS_MAX, file->m_file_name.c_str());
        return false;
    }
    if (m_waves_num + count > PROJECT_WAVES_MAX)
    {
        Message_Error("Project::File_CreateAndLoadWaves () :  waves limit reached, %u  is max, breaking on file :  "
                      "\"%s\"",
                      PROJECT_WAVES_MAX, file->m_file_name.c_str());
        return false;
    }
    // The whole file is weighed before any wave is made: a file that cannot be held
    // whole is refused at once, rather than opened with some waves empty after the
    // machine has thrashed on the others. A wave past the per-wave limit is
    // refused by that limit alone and takes no memory.
    if (file->m_info.samples_num < WAVE_MEMORY_MAX / sizeof(int32_t))
    {
        // Samples are held as 32-bit integers whatever the file's own width: two channels of 48000
        // samples need 48000 * 4 * 2 = 384000 bytes.
        const uint64_t bytes = file->m_info.samples_num * sizeof(int32_t) * count;
        const uint64_t room = Process_MemoryRoom_Get();
        if (bytes > room)
        {
            Message_Error("Project::File_CreateAndLoadWaves () :  %u waves need %" PRIu64 " bytes of memory, only %" PRIu64
                          " can be had, in file :  \"%s\"",
                          count, bytes, room, file->m_file_name.c_str());
            return false;
        }
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t ix = m_waves_num + i;
        m_waves[ix] = std::make_unique<Wave>();
        // A refused allocation leaves an empty wave: the load stores nothing into it.
        if (!m_waves[ix]->Data_Allocate(file->m_info.samples_num))
            m_waves[ix]->m_is_unloaded = true;
        m_waves[ix]->m_project_ix = static_cast<int32_t>(ix);
    }
    Wave *waves[FILE_CHANNELS_MAX] = {};
    for (uint32_t i = 0; i < count; ++i)
        waves[i] = m_waves[m_waves_num + i].get();
    // Waves_Load gets the waves by plain pointer; m_waves stays their owner.
    const bool loaded = file->Waves_Load(waves, static_cast<int32_t>(count));
    // A stopped load leaves nothing: its waves were never counted in the list,
    // so they go without a gap, and the file goes with them.
    if (file->m_is_load_cancelled)
    {
        // The warning uses the file's name, so it has to come before the file is removed.
        Message_Warning("Project::File_CreateAndLoadWaves () :  cancelled, file not opened :  \"%s\"",
                        file->m_file_name.c_str());
        for (uint32_t i = 0; i < count; ++i)
        {
            std::unique_ptr<Wave> &wave = m_waves[m_waves_num + i];
            while (wave->m_references_count > 0)
                wave->Reference_Release();
            wave.reset();
        }
        // Outside a recorded action this destroys the file, so `file` must not be used afterwards.
        File_Remove(static_cast<uint32_t>(file->m_project_ix));
        m_is_open_cancelled = true;
        return false;
    }
    // A load that ended early leaves its waves in the list but without samples,
    // so they are drawn and processed as empty waves, never as made-up silence.
    if (!loaded)
        for (uint32_t i = 0; i < count; ++i)
        {
            waves[i]->m_data.Free();
            waves[i]->m_samples_num = 0;
            waves[i]->m_is_unloaded = true;
        }
    // Counted after a failed load too, so the next file's waves start behind these slots.
    m_waves_num += count;
    return true;
}

// Takes ownership in every case, so the caller's file is gone even when the answer is false. The
// position may equal m_files_num, which appends.
bool Project::File_Insert(std::unique_ptr<File> file, uint32_t insert_at_ix)
{
    // A full table refuses quietly, as File_Create does; the file goes.
    if (m_files_num >= PROJECT_FILES_MAX)
        return false;
    ASSERT_FATAL(insert_at_ix < PROJECT_FILES_MAX);
    ASSERT_FATAL(insert_at_ix <= m_files_num);
    // Runs from the end downwards so that no file is overwritten before it has moved. With 3 files
    // and an insert at 1, slot 2 moves to 3, then slot 1 to 2, and slot 1 is free.
    for (uint32_t i = m_files_num; i > insert_at_ix; --i)
    {
        m_files[i] = std::move(m_files[i - 1]);
        m_files[i]->m_project_ix = static_cast<int32_t>(i);
    }
    m_files[insert_at_ix] = std::move(file);
    m_files[insert_at_ix]->m_project_ix = static_cast<int32_t>(insert_at_ix);
    ++m_files_num;
    return true;
}

// When no action is open, the local pointer destroys the file on return.
void Project::File_Remove(uint32_t position_at_ix)
{
    std::unique_ptr<File> file = File_Take(position_at_ix);
    if (m_history.Action_IsOpen())
        m_history.File_Keep(std::move(file), position_at_ix);
}

std::unique_ptr<File> Project::File_Take(uint32_t position_at_ix)
{
    ASSERT_FATAL(position_at_ix < PROJECT_FILES_MAX);
    ASSERT_FATAL(position_at_ix < m_files_num);
    ASSERT_FATAL(m_files_num > 0);
    std::unique_ptr<File> file = std::move(m_files[position_at_ix]);
    --m_files_num;
    // Closes the gap from the front: with 4 files and position 1 taken, slot 2 moves to 1 and slot
    // 3 to 2. The moves leave the slot behind the last file null. The file handed over keeps its
    // old m_project_ix.
    for (uint32_t i = position_at_ix; i < m_files_num; ++i)
    {
        m_files[i] = std::move(m_files[i + 1]);
        m_files[i]->m_project_ix = static_cast<int32_t>(i);
    }
    return file;
}

bool Project::FileSave(int32_t file_ix)
{
    if (m_files_num == 0)
    {
        Message_Error("Project::FileSave () :  no files while requested to save file %d", file_ix);
        return false;
    }
    if (file_ix < 0 || static_cast<uint32_t>(file_ix) >= m_files_num)
    {
        Message_Error("Project::FileSave () :  requested to save file %d, %d currently exist", file_ix,
                      static_cast<int>(m_files_num));
        return false;
    }
    File &file = *m_files[static_cast<uint32_t>(file_ix)];
    if (!file.m_save_name_chosen)
    {
        Message_Error("Project::FileSave () :  file %d save name has not been chosen", file_ix);
        return false;
    }
    return file.Save();
}

// Indices at or past m_waves_num are skipped, so the pointers returned are those of counted waves.
std::vector<Wave *> Project::Waves_Get(const WaveSelection &selection) const
{
    std::vector<Wave *> waves;
    for (const uint32_t ix : selection.Get())
        if (ix < m_waves_num)
            waves.push_back(m_waves[ix].get());
    return waves;
}

// Warns on each call that finds nothing, so an operation should ask once and leave the message to
// this method.
bool Project::Waves_IsAnySelected(const WaveSelection &selection) const
{
    if (!Waves_Get(selection).empty())
        return true;
    Message_Warning("no waves selected");
    return false;
}

void Project::Waves_ForEachSelected(const WaveSelection &selection, ProjectWaveFunction function, void *user_data)
{
    if (!Waves_IsAnySelected(selection))
        return;
    const std::vector<Wave *> waves = Waves_Get(selection);
    for (size_t i = 0; i < waves.size(); ++i)
    {
        const ProgressPart part(i, waves.size());
        function(user_data, *waves[i]);
        // Done after each wave rather than once at the end, so the records of its files match
        // before the next wave is processed.
        Files_UpdateForWave(waves[i]->m_project_ix);
    }
}

// False has two meanings: nothing is selected, which warns, or the rates differ, which is silent.
// `rate` is written only on success.
bool Project::Waves_GetSampleRate(const WaveSelection &selection, uint32_t &rate) const
{
    if (!Waves_IsAnySelected(selection))
        return false;
    const std::vector<Wave *> waves = Waves_Get(selection);
    for (const Wave *wave : waves)
        if (wave->m_sample_rate != waves.front()->m_sample_rate)
            return false;
    rate = waves.front()->m_sample_rate;
    return true;
}

void Project::Files_UpdateForWave(int32_t wave_ix)
{
    // The search goes on after a match, so each file that contains the wave is refreshed.
    for (uint32_t i = 0; i < m_files_num; ++i)
        if (m_files[i]->Wave_IsContained(wave_ix))
            m_files[i]->Info_UpdateFromWaves();
}
