#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/wave.h"
#include "sound/file.h"
#include "sound/history.h"
#include "sound/time_range.h"
#include "sound/wave_selection.h"

constexpr uint32_t PROJECT_FILES_MAX = 1024;
constexpr uint32_t PROJECT_WAVES_MAX = 1024;
constexpr uint32_t FILE_CHANNELS_MAX = 16;

// What Waves_ForEachSelected runs on each selected wave: the caller's data first,
// the wave second.
using ProjectWaveFunction = void (*)(void *user_data, Wave &wave);

// The sound files open in the program and the one flat list of all their waves.
// The project owns both. Waves never leave the list: closing a file keeps its
// waves, and a wave's position (its m_project_ix) never changes. Not a GUI
// object: the frame owns one and calls it.
class Project
{
public:
    Project();
    // Releases every wave's references before the waves go.
    ~Project();
    Project(const Project &) = delete;
    Project &operator=(const Project &) = delete;

    // File_Open for each path in order; the results are not collected. A load
    // stopped by its progress (Progress) stops the whole open: the files after it
    // are not opened.
    void Files_Open(const std::vector<std::string> &paths);
    bool File_Open(const std::string &path);
    // Creates the file for `path` (raw by the extension "raw8", "raw16", "raw24" or "raw32"
    // in any case, otherwise read as RIFF WAVE) and appends it. False, silently,
    // when the project is full; false when the file is not a sound file.
    bool File_Create(const std::string &path, File *&file);
    // Creates one wave per channel and loads them. A file refused here (too many
    // channels or waves, or more memory than the process can have for all its
    // waves together) stays without waves. A load that ends early still leaves its
    // waves in the list, without samples and marked m_is_unloaded. A load stopped
    // by its progress leaves nothing: the file is removed, its waves never enter
    // the list, m_is_open_cancelled is set and the answer is false.
    bool File_CreateAndLoadWaves(File *file);
    // False, silently, when the table is full; the file is then destroyed.
    bool File_Insert(std::unique_ptr<File> file, uint32_t insert_at_ix);
    // Takes the file out of the list, its waves staying. While the history records
    // an action the file goes to it (and can come back); otherwise it is destroyed.
    void File_Remove(uint32_t position_at_ix);
    // Takes the file out of the list and hands it over; its waves stay.
    std::unique_ptr<File> File_Take(uint32_t position_at_ix);
    bool FileSave(int32_t file_ix);

    // The waves of `selection` that the list holds, in list order.
    std::vector<Wave *> Waves_Get(const WaveSelection &selection) const;
    // False with the warning "no waves selected" when `selection` holds no wave.
    bool Waves_IsAnySelected(const WaveSelection &selection) const;
    // Runs `function` on every wave of `selection` in list order, then refreshes the
    // format record of every file holding that wave. The installed progress sees
    // the waves as equal parts of the whole.
    void Waves_ForEachSelected(const WaveSelection &selection, ProjectWaveFunction function, void *user_data);
    // The common rate of the selected waves; false when two differ.
    bool Waves_GetSampleRate(const WaveSelection &selection, uint32_t &rate) const;
    void Files_UpdateForWave(int32_t wave_ix);
    // Levels_Update on every wave of `selection`; m_selected_level_min / _max become
    // the most negative and most positive of their levels. With none selected only
    // the warning of Waves_IsAnySelected, and both keep their values.
    void Waves_UpdateLevels(const WaveSelection &selection);
    // The same over the range's samples only; an empty range only warns.
    void Waves_UpdateLevels(const WaveSelection &selection, const TimeRange &range);
    // `clipboard` becomes the range's samples of each selected wave, in list order,
    // with the wave's rate. Changes nothing. False, with a warning, when nothing
    // was copied: no wave selected, an empty range, or no samples in it.
    bool Range_Copy(const WaveSelection &selection, const TimeRange &range, Clipboard &clipboard) const;
    // The checks every edit of a range starts with: some wave selected and a range
    // that is not empty; the warning names `method` of Project.
    bool Range_IsUsable(const WaveSelection &selection, const TimeRange &range, const char *method) const;

    std::array<std::unique_ptr<File>, PROJECT_FILES_MAX> m_files;
    std::array<std::unique_ptr<Wave>, PROJECT_WAVES_MAX> m_waves;
    uint32_t m_files_num = 0;
    uint32_t m_waves_num = 0;
    bool m_is_open_cancelled = false; // the last File_Open was stopped by its progress
    int32_t m_selected_level_max = 0;
    int32_t m_selected_level_min = 0;
    // The undo history of every change made through it.
    History m_history{*this};

private:
    // The levels of the selected waves over `range`, or over their whole length
    // when it is null.
    void Levels_Collect(const WaveSelection &selection, const TimeRange *range);
};
