#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/wave_keeper.h"
#include "sound/history_step.h"

class File;
class Project;

// The undo history of a project. Each user action is recorded between
// Action_Begin and Action_End as one step, whatever it touched: the samples, rate
// and load state of waves, the format records and wave lists of files, and files
// taken out of the project. Steps never copy samples: while an action runs the
// history is the keeper of every wave and takes the arrays the wave replaces;
// undo and redo exchange them with the live ones.
//
// The arrays the steps hold stay within a budget of bytes. Past it the oldest
// steps go; an action whose own old arrays do not fit still runs, but cannot be
// undone, and the steps before it go too (they would restore a state the action
// changed under them). Each such event writes one message.
//
// The history also keeps every file's state identity (File::m_state_id), which
// tells whether a file changed since it was saved.
//
// Not an action: opening files (the waves it makes never leave the project),
// saving, the marks and selections.
class History : public WaveKeeper
{
public:
    explicit History(Project &project);
    ~History();
    History(const History &) = delete;
    History &operator=(const History &) = delete;

    // Starts recording the action `name` (the command's label, "Sample rate half").
    // Nested calls belong to the outermost action.
    void Action_Begin(const std::string &name);
    // Ends it: when it changed anything it becomes the newest step and the redo
    // steps go; the files it changed get a new state.
    void Action_End();
    bool Action_IsOpen() const { return m_action_depth > 0; }

    // Undo the newest step or redo the step undone last, with a notice naming it.
    // False, with a warning, when there is none (or a file cannot come back).
    bool Undo();
    bool Redo();
    bool Undo_IsPossible() const { return !m_undo.empty() && !Action_IsOpen(); }
    bool Redo_IsPossible() const { return !m_redo.empty() && !Action_IsOpen(); }
    // The name of the step Undo (Redo) would take; empty when there is none.
    std::string Undo_GetName() const;
    std::string Redo_GetName() const;
    size_t Undo_GetNum() const { return m_undo.size(); }
    size_t Redo_GetNum() const { return m_redo.size(); }
    // Drops every step.
    void Clear();

    // Bytes of sample arrays the steps may hold; a smaller budget drops the
    // oldest steps at once.
    void Budget_Set(uint64_t bytes);
    uint64_t Budget_Get() const { return m_budget; }
    // Bytes the steps hold now.
    uint64_t Bytes_Get() const { return m_bytes_held; }
    // A quarter of the machine's physical memory (1 GiB when it is not known).
    static uint64_t Budget_GetDefault();

    // The project hands over a file it takes out while an action runs.
    void File_Keep(std::unique_ptr<File> file, uint32_t position);

    // Called after every change of the steps or of the project through them (an
    // action that changed anything, undo, redo, steps dropped).
    void Listener_Set(std::function<void()> listener) { m_listener = std::move(listener); }

    // WaveKeeper
    bool Samples_Wanted(Wave &wave) override;
    void Samples_Replacing(Wave &wave) override;
    void Samples_Changing(Wave &wave) override;

private:
    // What the action found when it began.
    struct WaveBefore
    {
        Wave *wave = nullptr;
        uint64_t samples_num = 0;
        uint32_t sample_rate = 0;
        bool is_unloaded = false;
        bool is_touched = false; // its samples were replaced or changed
        WaveSamples taken;       // the array it had, when the history took it
    };
    struct FileBefore
    {
        File *file;
        HistoryFileRecord record;
    };

    WaveBefore *Action_FindWave(const Wave &wave);
    // The action changed something it cannot give back: its arrays go, and with
    // them every step.
    void Action_MakeNotUndoable();
    // Frees steps until `needed` more bytes fit: while an action runs the redo
    // steps first (the action will drop them anyway), then the oldest undo steps;
    // otherwise the oldest undo steps, then the redo steps farthest away. False
    // when even with no step left they do not fit. Counts what it drops, except
    // the redo steps an action would drop anyway.
    bool Room_Make(uint64_t needed);
    // Frees the first step of `steps`: the oldest undo step, or the redo step
    // farthest away.
    void Step_Free(std::deque<HistoryStep> &steps);
    // After undo, redo or a new budget: steps go until the budget holds.
    void Budget_Trim();
    // Says once how many steps went for the budget since the operation began.
    void Steps_Drop();
    // Exchanges the step's other state with the live one; removals are undone
    // (files put back) or done again.
    bool Step_Swap(HistoryStep &step, bool undo);
    void Changed();

    Project &m_project;
    std::deque<HistoryStep> m_undo; // oldest first
    std::deque<HistoryStep> m_redo; // the next to redo last
    uint64_t m_budget;
    uint64_t m_bytes_held = 0;
    uint64_t m_state_id_last = 0;
    uint32_t m_dropped = 0;
    std::function<void()> m_listener;

    int m_action_depth = 0;
    std::string m_action_name;
    bool m_action_is_undoable = true;
    uint64_t m_action_bytes = 0;
    std::vector<WaveBefore> m_action_waves;
    std::vector<FileBefore> m_action_files;
    std::vector<HistoryStep::FileRemoval> m_action_removals;
};
