/*
 * Records edits to a project's waves and files as steps that can be undone and redone within a
 * memory budget. Action_Begin notes the state before, Samples_Replacing takes over arrays about to
 * be replaced, and Action_End compares then with now and pushes a step on m_undo. A step holds the
 * side that is not live: Step_Swap exchanges it with the project, so one step serves both
 * directions as it moves between m_undo and m_redo. Both lists are used from the back; when
 * m_bytes_held, counted over both, would pass m_budget, steps are freed from the front.
 */
#include "sound/history.h"

#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <set>
#include <utility>

#include "base/fatal.h"
#include "base/message.h"
#include "sound/project.h"

namespace {

constexpr unsigned HISTORY__MB_SHIFT = 20;
constexpr uint64_t HISTORY__BUDGET_FALLBACK = uint64_t(1) << 30;

bool File_HoldsAny(const File &file, const std::set<const Wave *> &waves)
{
    for (int32_t i = 0; i < file.m_containing_waves_num; ++i)
        if (waves.count(file.m_waves[static_cast<size_t>(i)]))
            return true;
    return false;
}

HistoryStep::FileChange *Step_FindFile(HistoryStep &step, const File *file)
{
    for (HistoryStep::FileChange &change : step.files)
        if (change.file == file)
            return &change;
    return nullptr;
}

} // namespace

History::History(Project &project) : m_project(project), m_budget(Budget_GetDefault())
{
}

// The steps free the arrays and the files they hold; no wave is touched.
History::~History() = default;

uint64_t History::Budget_GetDefault()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0)
        return HISTORY__BUDGET_FALLBACK;
    // A quarter of the physical memory: 4194304 pages of 4096 bytes are 16 GiB and give 4 GiB.
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size) / 4;
}

void History::Action_Begin(const std::string &name)
{
    // Actions nest: only the outermost one takes the snapshot and gives the step its name. An
    // inner begin just raises the depth, which its own Action_End must lower again.
    if (m_action_depth++ > 0)
        return;
    m_action_name = name;
    m_action_is_undoable = true;
    m_action_bytes = 0;
    m_dropped = 0;
    m_action_waves.clear();
    m_action_files.clear();
    m_action_removals.clear();
    m_action_waves.reserve(m_project.m_waves_num);
    for (uint32_t i = 0; i < m_project.m_waves_num; ++i)
    {
        Wave &wave = *m_project.m_waves[i];
        wave.m_keeper = this;
        WaveBefore before;
        before.wave = &wave;
        before.samples_num = wave.m_samples_num;
        before.sample_rate = wave.m_sample_rate;
        before.is_unloaded = wave.m_is_unloaded;
        m_action_waves.push_back(std::move(before));
    }
    for (uint32_t i = 0; i < m_project.m_files_num; ++i)
    {
        File &file = *m_project.m_files[i];
        m_action_files.push_back({&file, HistoryFileRecord::Get(file)});
    }
}

History::WaveBefore *History::Action_FindWave(const Wave &wave)
{
    if (!Action_IsOpen() || wave.m_project_ix < 0)
        return nullptr;
    // The snapshot was taken in the project's order, so the wave's index finds its entry directly.
    // The pointer comparison turns away a wave that was not at this index when the action began,
    // such as one added since.
    const size_t ix = static_cast<size_t>(wave.m_project_ix);
    if (ix >= m_action_waves.size() || m_action_waves[ix].wave != &wave)
        return nullptr;
    return &m_action_waves[ix];
}

// Answers whether the wave's present array should be kept for undo. Asking has effects: older
// steps may be freed to make room, and when the room can't be made the whole action stops being
// undoable. A wave of 1000000 samples asks for 4000000 bytes on top of what the action already
// holds.
bool History::Samples_Wanted(Wave &wave)
{
    WaveBefore *before = Action_FindWave(wave);
    // Only the first array of an action is its "before"; later ones are steps on the way.
    if (!before || !m_action_is_undoable || before->taken.has_samples)
        return false;
    if (!Room_Make(m_action_bytes + wave.m_samples_num * sizeof(int32_t)))
    {
        Action_MakeNotUndoable();
        return false;
    }
    return true;
}

void History::Samples_Replacing(Wave &wave)
{
    WaveBefore *before = Action_FindWave(wave);
    if (!before)
        return;
    // Set before the array is asked for, so Action_End counts the wave as changed even when its
    // samples are not kept.
    before->is_touched = true;
    if (!Samples_Wanted(wave))
        return;
    before->taken.has_samples = true;
    // The array is moved, not copied, so keeping it costs no second allocation, but it leaves the
    // wave here. When Samples_Wanted declines, the array stays in the wave.
    before->taken.data = std::move(wave.m_data);
    before->taken.samples_num = wave.m_samples_num;
    m_action_bytes += before->taken.Bytes_Get();
}

void History::Samples_Changing(Wave &wave)
{
    WaveBefore *before = Action_FindWave(wave);
    if (!before)
        return;
    before->is_touched = true;
    // A change in place overwrites the old values. They can be given back only if an earlier
    // Samples_Replacing of this action already took the original array.
    if (!before->taken.has_samples)
        Action_MakeNotUndoable();
}

// Gives up undo for the running action and empties both lists as well. Their steps hold states
// that fit the project only as it was before this action; swapping them in after an unrecorded
// change would mix samples and records of different states. The is_touched marks stay, so
// Action_End still finds the changed files.
void History::Action_MakeNotUndoable()
{
    if (!m_action_is_undoable)
        return;
    m_action_is_undoable = false;
    for (WaveBefore &before : m_action_waves)
    {
        before.taken.data.Free();
        before.taken.has_samples = false;
    }
    m_action_bytes = 0;
    m_undo.clear();
    m_redo.clear();
    m_bytes_held = 0;
}

void History::Action_End()
{
    if (m_action_depth <= 0)
    {
        Message_ProgramError("History::Action_End () :  no action is being recorded");
        return;
    }
    if (--m_action_depth > 0)
        return;

    std::set<const Wave *> changed;
    for (WaveBefore &before : m_action_waves)
    {
        Wave &wave = *before.wave;
        // Cleared for unchanged waves too, before the comparison can skip them.
        wave.m_keeper = nullptr;
        if (!before.is_touched && before.samples_num == wave.m_samples_num &&
            before.sample_rate == wave.m_sample_rate && before.is_unloaded == wave.m_is_unloaded)
            continue;
        changed.insert(&wave);
        // A count that changed while the array did not pass through here cannot be given back.
        if (!before.taken.has_samples && before.samples_num != wave.m_samples_num)
            Action_MakeNotUndoable();
    }

    HistoryStep step;
    step.name = m_action_name;
    if (m_action_is_undoable)
        for (WaveBefore &before : m_action_waves)
        {
            if (!changed.count(before.wave))
                continue;
            WaveSamples other;
            other.has_samples = before.taken.has_samples;
            other.data = std::move(before.taken.data);
            // Without a taken array the count must equal the present one, or the action would have
            // become not undoable above. The swap then leaves the length as it is.
            other.samples_num = other.has_samples ? before.taken.samples_num : before.wave->m_samples_num;
            other.sample_rate = before.sample_rate;
            other.is_unloaded = before.is_unloaded;
            step.waves.push_back({before.wave, std::move(other)});
        }

    std::vector<File *> files_changed;
    for (FileBefore &before : m_action_files)
    {
        if (HistoryFileRecord::Get(*before.file) == before.record)
            continue;
        files_changed.push_back(before.file);
        // The state id is only a placeholder here; the loop that hands out new ids fills it in.
        if (m_action_is_undoable)
            step.files.push_back({before.file, true, std::move(before.record), 0});
    }
    // A file holding a changed wave changed too, also one that is closed now.
    auto holding = [&](File *file) {
        if (std::find(files_changed.begin(), files_changed.end(), file) != files_changed.end() ||
            !File_HoldsAny(*file, changed))
            return;
        files_changed.push_back(file);
        if (m_action_is_undoable)
            step.files.push_back({file, false, {}, 0});
    };
    if (!changed.empty())
    {
        for (uint32_t i = 0; i < m_project.m_files_num; ++i)
            holding(m_project.m_files[i].get());
        for (HistoryStep::FileRemoval &removal : m_action_removals)
            holding(removal.file);
        // Files closed by earlier actions are owned by the steps in m_undo. Those in m_redo own
        // none, since undoing gave their files back to the project.
        for (HistoryStep &done : m_undo)
            for (HistoryStep::FileRemoval &removal : done.removals)
                if (removal.owned)
                    holding(removal.file);
    }
    // A changed file gets an id not used before, and the step keeps the previous one. File::Save
    // copies the current id to m_state_id_saved, so undoing back to the saved state makes the two
    // equal again: saved at 7, edited to 8, undone to 7.
    for (File *file : files_changed)
    {
        if (HistoryStep::FileChange *change = Step_FindFile(step, file))
            change->other_state_id = file->m_state_id;
        file->m_state_id = ++m_state_id_last;
    }

    const bool is_undoable = m_action_is_undoable;
    bool is_recorded = false;
    if (is_undoable)
    {
        for (HistoryStep::FileRemoval &removal : m_action_removals)
            step.removals.push_back(std::move(removal));
        if (!step.IsEmpty())
        {
            // The undone steps continue from the state before this action, so they can't follow
            // it. Their bytes are taken off the count while they still exist to be asked.
            for (const HistoryStep &undone : m_redo)
                m_bytes_held -= undone.Bytes_Get();
            m_redo.clear();
            m_bytes_held += step.Bytes_Get();
            m_undo.push_back(std::move(step));
            is_recorded = true;
        }
    }
    else
        Message_Warning("History::Action_End () :  the action can't be undone, its samples need more than the undo "
                        "memory of %" PRIu64 " MB :  \"%s\"",
                        m_budget >> HISTORY__MB_SHIFT, m_action_name.c_str());
    // Files taken out by an action that cannot be undone go for good.
    m_action_removals.clear();
    m_action_waves.clear();
    m_action_files.clear();

    // Read before Steps_Drop, which sets the count back to 0.
    const bool dropped = m_dropped > 0;
    Steps_Drop();
    if (is_recorded || !is_undoable || !files_changed.empty() || dropped)
        Changed();
}

void History::File_Keep(std::unique_ptr<File> file, uint32_t position)
{
    if (!Action_IsOpen())
        return; // the file goes here
    // The plain pointer is read before ownership moves on. It goes on naming the file after an
    // undo has handed `owned` back to the project.
    File *kept = file.get();
    m_action_removals.push_back({kept, position, std::move(file)});
}

// Frees steps until `needed` more bytes fit. With a budget of 100 and 90 held, a need of 30 frees
// steps until at most 70 are held. A need above the whole budget is refused first, so no step is
// lost for nothing.
bool History::Room_Make(uint64_t needed)
{
    if (needed > m_budget)
        return false;
    while (m_bytes_held + needed > m_budget)
    {
        // While an action is recorded the redo steps go first, and uncounted, because recording
        // its step would discard them anyway.
        if (Action_IsOpen() && !m_redo.empty())
            Step_Free(m_redo);
        else if (!m_undo.empty())
        {
            Step_Free(m_undo);
            ++m_dropped;
        }
        else if (!m_redo.empty())
        {
            Step_Free(m_redo);
            ++m_dropped;
        }
        else
            return false;
    }
    return true;
}

// Frees the front step: the oldest undo, or the redo that would be reached last. The steps left
// still join up with the present state, which taking one from the middle would break.
void History::Step_Free(std::deque<HistoryStep> &steps)
{
    // Held in a local so that the files it owns live until the function returns, after the other
    // steps have let go of them.
    HistoryStep step = std::move(steps.front());
    steps.pop_front();
    m_bytes_held -= step.Bytes_Get();
    // A closed file goes with the step that closed it: no other step may still name it.
    std::set<const File *> going;
    for (const HistoryStep::FileRemoval &removal : step.removals)
        if (removal.owned)
            going.insert(removal.owned.get());
    if (going.empty())
        return;
    // Later steps can name a closed file, because Action_End also records closed files that hold a
    // changed wave. Left in place, those entries would make Step_Swap write to a destroyed file.
    for (std::deque<HistoryStep> *list : {&m_undo, &m_redo})
        for (HistoryStep &other : *list)
            other.files.erase(std::remove_if(other.files.begin(), other.files.end(),
                                             [&](const HistoryStep::FileChange &change) {
                                                 return going.count(change.file) > 0;
                                             }),
                              other.files.end());
}

void History::Budget_Trim()
{
    while (m_bytes_held > m_budget)
    {
        if (!m_undo.empty())
            Step_Free(m_undo);
        else if (!m_redo.empty())
            Step_Free(m_redo);
        else
            break;
        ++m_dropped;
    }
}

void History::Steps_Drop()
{
    if (m_dropped)
        Message_Notify("History::Steps_Drop () :  %u steps dropped, the oldest first, to stay within the undo memory "
                       "of %" PRIu64 " MB",
                       m_dropped, m_budget >> HISTORY__MB_SHIFT);
    m_dropped = 0;
}

void History::Budget_Set(uint64_t bytes)
{
    m_budget = bytes;
    // Nothing is trimmed in the middle of an action; Room_Make already measures against the new
    // limit.
    if (Action_IsOpen())
        return;
    m_dropped = 0;
    Budget_Trim();
    if (!m_dropped)
        return;
    Steps_Drop();
    Changed();
}

void History::Clear()
{
    m_undo.clear();
    m_redo.clear();
    m_bytes_held = 0;
    Changed();
}

std::string History::Undo_GetName() const
{
    return m_undo.empty() ? std::string() : m_undo.back().name;
}

std::string History::Redo_GetName() const
{
    return m_redo.empty() ? std::string() : m_redo.back().name;
}

// Exchanges the step's stored side with the live one; a second call the other way restores both.
// Only an undo can be refused, and the check comes before anything is changed, so a false answer
// leaves the project and the step as they were.
bool History::Step_Swap(HistoryStep &step, bool undo)
{
    if (undo && !step.removals.empty() && m_project.m_files_num + step.removals.size() > PROJECT_FILES_MAX)
    {
        Message_Warning("History::Undo () :  the project holds %u files, the most it can; can't bring back :  \"%s\"",
                        m_project.m_files_num, step.removals.front().file->m_file_name.c_str());
        return false;
    }
    // Redo takes the closed files out before the swaps, and undo puts them back after them, so the
    // two directions run in mirrored order.
    if (!undo)
        for (HistoryStep::FileRemoval &removal : step.removals)
        {
            const uint32_t ix = static_cast<uint32_t>(removal.file->m_project_ix);
            ASSERT_FATAL(ix < m_project.m_files_num && m_project.m_files[ix].get() == removal.file);
            removal.owned = m_project.File_Take(ix);
        }
    for (HistoryStep::WaveChange &change : step.waves)
        change.wave->Samples_Swap(change.other);
    for (HistoryStep::FileChange &change : step.files)
    {
        if (change.has_record)
        {
            // The live record must be read before Put overwrites it; it then becomes the stored
            // side.
            HistoryFileRecord now = HistoryFileRecord::Get(*change.file);
            change.other.Put(*change.file);
            change.other = std::move(now);
        }
        std::swap(change.file->m_state_id, change.other_state_id);
    }
    // Last closed, first back, so that each position fits the list it was noted for. With files A,
    // B, C, closing B and then C notes position 1 twice; inserting C at 1 and then B at 1 gives A,
    // B, C again.
    if (undo)
        for (auto it = step.removals.rbegin(); it != step.removals.rend(); ++it)
        {
            const uint32_t position = std::min(it->position, m_project.m_files_num);
            m_project.File_Insert(std::move(it->owned), position);
        }
    return true;
}

bool History::Undo()
{
    if (Action_IsOpen())
    {
        Message_ProgramError("History::Undo () :  an action is being recorded");
        return false;
    }
    if (m_undo.empty())
    {
        Message_Warning("History::Undo () :  nothing to undo");
        return false;
    }
    HistoryStep &step = m_undo.back();
    // Taken before the swap, since the step then holds the other arrays. A step that goes from 4
    // MB to 6 MB raises m_bytes_held by 2 MB, which is why an undo may need trimming afterwards.
    const uint64_t bytes = step.Bytes_Get();
    if (!Step_Swap(step, true))
        return false;
    m_bytes_held = m_bytes_held - bytes + step.Bytes_Get();
    // Copied because `step` refers to the back of m_undo, which is moved from and then popped.
    const std::string name = step.name;
    m_redo.push_back(std::move(step));
    m_undo.pop_back();
    Message_Notify("History::Undo () :  undone :  \"%s\"", name.c_str());
    m_dropped = 0;
    Budget_Trim();
    Steps_Drop();
    Changed();
    return true;
}

bool History::Redo()
{
    if (Action_IsOpen())
    {
        Message_ProgramError("History::Redo () :  an action is being recorded");
        return false;
    }
    if (m_redo.empty())
    {
        Message_Warning("History::Redo () :  nothing to redo");
        return false;
    }
    HistoryStep &step = m_redo.back();
    const uint64_t bytes = step.Bytes_Get();
    // The answer is not needed: Step_Swap refuses only when undoing.
    Step_Swap(step, false);
    m_bytes_held = m_bytes_held - bytes + step.Bytes_Get();
    const std::string name = step.name;
    m_undo.push_back(std::move(step));
    m_redo.pop_back();
    Message_Notify("History::Redo () :  redone :  \"%s\"", name.c_str());
    m_dropped = 0;
    Budget_Trim();
    Steps_Drop();
    Changed();
    return true;
}

// Called last by the methods that use it, once lists and counts agree, so a listener asking for
// Undo_GetName or Redo_GetName gets the new state. Having no listener is allowed.
void History::Changed()
{
    if (m_listener)
        m_listener();
}
