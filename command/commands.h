#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "sound/time_range.h"
#include "sound/wave_selection.h"

class File;
struct FileProperties;
class Project;
class Wave;

// What a command did, for its caller: the menus, the file trees, the dialogs and
// the batch tool read it instead of working out the core's rules again.
struct CommandResult
{
    enum class Status
    {
        DONE,     // it changed something: one step of the history (or undo, redo)
        REFUSED,  // it could not act as asked; nothing changed
        NOTHING,  // it could act, but there was nothing to change; no step
    };
    Status status = Status::NOTHING;
    // Why it was refused or had nothing to do: the first warning or error it wrote
    // to the log, as the log shows it. Empty when it was done.
    std::string reason;

    bool IsDone() const { return status == Status::DONE; }
    bool IsRefused() const { return status == Status::REFUSED; }
};

// Every change a user makes to a project goes through here: each call checks,
// says "before change" once, opens a step of the history, runs, closes the step
// and answers what it did. A command that changes nothing leaves no step.
//
// The listener of "before change" runs on the caller's thread before the first
// sample, wave list or file changes; the program stops playback there. Nothing
// about windows or devices is known here.
class Commands
{
public:
    explicit Commands(Project &project);
    Commands(const Commands &) = delete;
    Commands &operator=(const Commands &) = delete;

    // Installs `listener` and answers the one it replaces.
    std::function<void()> Listener_BeforeChange(std::function<void()> listener)
    {
        std::swap(m_before_change, listener);
        return listener;
    }

    // --- The Process menu, on whole waves ---
    // Step "Sample rate half", "Sample rate double", "Resample".
    CommandResult Samplerate_Half(const WaveSelection &selection);
    CommandResult Samplerate_Double(const WaveSelection &selection);
    CommandResult Resample(const WaveSelection &selection, uint32_t cycle_size_out, uint32_t cycle_size_in,
                           bool change_samplerate);
    // Every sample times multiply / divide, or with `range` the range's samples
    // only. Step `step_name` ("Amplify double").
    CommandResult Amplify(const WaveSelection &selection, uint32_t multiply_quant, uint32_t divide_quant,
                          const TimeRange *range = nullptr, const std::string &step_name = "Amplify double");

    // --- The Edit menu, on a stretch of time of the selected waves, each wave's
    // samples found from its own rate (TimeRange_GetSamples) ---
    // Removes the range's samples. Step "Delete".
    CommandResult Range_Delete(const WaveSelection &selection, const TimeRange &range);
    // Keeps only the range's samples. Step "Crop to range".
    CommandResult Range_Crop(const WaveSelection &selection, const TimeRange &range);
    // `clipboard` becomes the range's samples of each selected wave (Project::
    // Range_Copy). Changes nothing: no notice, no step; DONE when it copied.
    CommandResult Range_Copy(const WaveSelection &selection, const TimeRange &range, Clipboard &clipboard) const;
    // The copy, then the deletion. Step "Cut".
    CommandResult Range_Cut(const WaveSelection &selection, const TimeRange &range, Clipboard &clipboard);
    // Puts the clipboard's samples in at the first sample at or after `moment` (the
    // end of a wave it is past): clipboard wave i into the i-th selected wave, or a
    // single clipboard wave into each. Another count, or a clipboard rate that
    // differs from its wave's, refuses the whole paste. Step "Paste".
    CommandResult Clipboard_Paste(const WaveSelection &selection, int64_t moment, const Clipboard &clipboard);
    // Puts in at `moment` as many silent samples as [moment, moment + length)
    // covers at each wave's rate (not clipped to the wave's end). A moment before
    // the start inserts at the start. Step "Insert silence".
    CommandResult Silence_Insert(const WaveSelection &selection, int64_t moment, int64_t length);

    CommandResult Undo();
    CommandResult Redo();

    // --- The files: the File menu and the file trees ---
    // Removes file `file_ix` from the project, its waves staying. Step "Close".
    CommandResult File_Close(uint32_t file_ix);
    // The properties dialog's values become the file's record. Step "Properties".
    CommandResult File_Properties_Set(uint32_t file_ix, const FileProperties &properties);
    // The file's waves become the project's waves `wave_ixs`, in that order, and its
    // record follows them (an emptied file keeps its record). Step "Manage wave(s)".
    CommandResult File_Waves_Set(uint32_t file_ix, const std::vector<int32_t> &wave_ixs);
    // Takes the waves at `positions` out of the file. Step "Remove wave(s)".
    CommandResult File_Waves_Remove(uint32_t file_ix, const std::set<int32_t> &positions);
    // Inserts `count` silent samples at `offset` (WAVE_SAMPLES__ALL: at the end), or
    // removes up to `count` from `offset` on, in each wave at `positions` (a wave
    // standing there twice once); with `update_info` the file's record follows.
    // Step "Samples insert" or "Samples remove".
    CommandResult File_Samples_InsertRemove(uint32_t file_ix, const std::set<int32_t> &positions, bool insert,
                                            uint64_t offset, uint64_t count, bool update_info);

private:
    // Runs `change` as the step `name`, after the "before change" notice. `change`
    // answers whether it changed anything; a refusal or nothing to do gives the
    // first problem it wrote as the reason.
    CommandResult Run(const std::string &name, const std::function<CommandResult::Status()> &change);
    // Refused before anything ran, with the message just written as its reason.
    static CommandResult Refused(const std::string &reason);
    // `operation` on every wave of `selection`, each as an equal part of the
    // progress, the records of their files following. REFUSED when a wave refused.
    CommandResult Waves_Process(const std::string &name, const WaveSelection &selection,
                                const std::function<bool(Wave &)> &operation);
    File *File_Get(uint32_t file_ix, const char *method) const;
    // The samples of `range` taken out of the selected waves.
    CommandResult::Status Range_Remove(const WaveSelection &selection, const TimeRange &range);

    Project &m_project;
    std::function<void()> m_before_change;
};
