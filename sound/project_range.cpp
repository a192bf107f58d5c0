// Edits of a stretch of time on the selected waves.
#include <algorithm>
#include <cinttypes>
#include <utility>

#include "base/message.h"
#include "base/progress.h"
#include "sound/history_action.h"
#include "sound/project.h"

namespace {

// The selected waves in list order.
std::vector<Wave *> Waves_GetSelected(const Project &project)
{
    std::vector<Wave *> waves;
    for (uint32_t i = 0; i < project.m_waves_num; ++i)
        if (project.m_is_wave_selected[i])
            waves.push_back(project.m_waves[i].get());
    return waves;
}

// The checks every range edit starts with; the warning names `method`.
bool Range_IsUsable(const Project &project, const TimeRange &range, const char *method)
{
    // The selection is tested first, so a call that lacks both waves and a range gives one
    // warning, not two.
    if (!project.Waves_IsAnySelected())
        return false;
    if (range.IsEmpty())
    {
        Message_Warning("Project::%s () :  the time range is empty", method);
        return false;
    }
    return true;
}

void Range_WarnNoSamples(const char *method)
{
    Message_Warning("Project::%s () :  the time range holds no samples of the selected waves", method);
}

} // namespace

// Each wave turns the range into its own span of samples, and waves the range misses are left
// alone. The answer is true when at least one wave changed length.
bool Project::Range_Delete(const TimeRange &range)
{
    if (!Range_IsUsable(*this, range, "Range_Delete"))
        return false;
    bool is_changed = false;
    {
        // Ends with the inner block, so the step is complete before the result is reported. When
        // called from Range_Cut the action is nested, and the step keeps the name "Cut".
        HistoryAction action(m_history, "Delete");
        for (Wave *wave : Waves_GetSelected(*this))
        {
            const SampleSpan span = TimeRange_GetSamples(range, *wave);
            if (!span.count)
                continue;
            const uint64_t samples_num = wave->m_samples_num;
            wave->Samples_Remove(span.first, span.count);
            // Comparing lengths, rather than assuming success, leaves out a wave that
            // Samples_Remove did not shorten.
            is_changed |= wave->m_samples_num != samples_num;
            // Called while the action is open, so the files' new records belong to the same step
            // as the samples.
            Files_UpdateForWave(wave->m_project_ix);
        }
    }
    if (!is_changed)
        Range_WarnNoSamples("Range_Delete");
    return is_changed;
}

bool Project::Range_Crop(const TimeRange &range)
{
    if (!Range_IsUsable(*this, range, "Range_Crop"))
        return false;
    bool is_changed = false;
    {
        HistoryAction action(m_history, "Crop to range");
        for (Wave *wave : Waves_GetSelected(*this))
        {
            // A wave the range misses keeps none of its samples: cropping keeps the
            // range's time only, whatever each wave holds of it.
            const SampleSpan span = TimeRange_GetSamples(range, *wave);
            // The range covers the whole wave, or the wave is empty already: there is nothing to
            // cut off.
            if (span.count == wave->m_samples_num)
                continue;
            wave->Samples_Crop(span.first, span.count);
            // The length differed from span.count before the call, so equality now proves the crop
            // took place. A wave of 100 samples with a span of 30 counts as changed at 30, but not
            // if it still has 100.
            is_changed |= wave->m_samples_num == span.count;
            Files_UpdateForWave(wave->m_project_ix);
        }
    }
    if (!is_changed)
        Message_Warning("Project::Range_Crop () :  the time range holds every sample of the selected waves");
    return is_changed;
}

// Collects into a local clipboard and hands it over only at the end, so the caller's clipboard
// keeps its contents when the answer is false.
bool Project::Range_Copy(const TimeRange &range, Clipboard &clipboard) const
{
    if (!Range_IsUsable(*this, range, "Range_Copy"))
        return false;
    Clipboard copied;
    bool is_any = false;
    for (const Wave *wave : Waves_GetSelected(*this))
    {
        const SampleSpan span = TimeRange_GetSamples(range, *wave);
        // Added even for a wave without samples in the range, so that entry i belongs to the i-th
        // selected wave. Clipboard_Paste pairs entries with waves by this position.
        ClipboardWave &copy = copied.waves.emplace_back();
        wave->Samples_Copy(span.first, span.count, copy.samples);
        copy.rate = wave->m_sample_rate;
        is_any |= !copy.samples.empty();
    }
    if (!is_any)
    {
        Range_WarnNoSamples("Range_Copy");
        return false;
    }
    clipboard = std::move(copied);
    return true;
}

// Copies before deleting, as the samples are gone from the waves afterwards. The caller's
// clipboard is replaced only once the deletion has succeeded.
bool Project::Range_Cut(const TimeRange &range, Clipboard &clipboard)
{
    Clipboard copied;
    if (!Range_Copy(range, copied))
        return false;
    {
        // The outer action, so the deletion inside it is recorded as one step named "Cut". The
        // early return below also ends it, through the destructor.
        HistoryAction action(m_history, "Cut");
        if (!Range_Delete(range))
            return false;
    }
    clipboard = std::move(copied);
    return true;
}

// A clipboard of one wave is inserted into every selected wave; otherwise entries and waves are
// paired in order and their numbers must match. Two entries are refused for three selected waves,
// while one entry is accepted.
bool Project::Clipboard_Paste(int64_t moment, const Clipboard &clipboard)
{
    if (!Waves_IsAnySelected())
        return false;
    if (clipboard.IsEmpty())
    {
        Message_Warning("Project::Clipboard_Paste () :  the clipboard is empty");
        return false;
    }
    const std::vector<Wave *> waves = Waves_GetSelected(*this);
    const size_t clipboard_num = clipboard.waves.size();
    if (clipboard_num != 1 && clipboard_num != waves.size())
    {
        Message_Warning("Project::Clipboard_Paste () :  the clipboard holds %zu waves and %zu waves are selected",
                        clipboard_num, waves.size());
        return false;
    }
    // Every pair is checked before anything changes: a paste is done whole or not at all.
    for (size_t i = 0; i < waves.size(); ++i)
    {
        const ClipboardWave &from = clipboard.waves[clipboard_num == 1 ? 0 : i];
        // Samples are inserted as they are, without resampling, so a different rate would change
        // their speed and pitch.
        if (from.rate != waves[i]->m_sample_rate)
        {
            Message_Warning("Project::Clipboard_Paste () :  the clipboard's sample rate %u differs from the sample "
                            "rate %u of wave %d",
                            from.rate, waves[i]->m_sample_rate, waves[i]->m_project_ix);
            return false;
        }
    }
    bool is_changed = false;
    {
        HistoryAction action(m_history, "Paste");
        for (size_t i = 0; i < waves.size(); ++i)
        {
            const ClipboardWave &from = clipboard.waves[clipboard_num == 1 ? 0 : i];
            // An entry may be empty where the copied range missed its wave; its partner is then
            // left unchanged.
            if (from.samples.empty())
                continue;
            Wave &wave = *waves[i];
            const uint64_t samples_num = wave.m_samples_num;
            // The moment is turned into an index for each wave separately, since the selected
            // waves may differ in rate and length.
            wave.Samples_InsertFrom(TimeRange_GetInsertIx(moment, wave), from.samples.data(), from.samples.size());
            is_changed |= wave.m_samples_num != samples_num;
            Files_UpdateForWave(wave.m_project_ix);
        }
    }
    if (!is_changed)
        Message_Warning("Project::Clipboard_Paste () :  the clipboard holds no samples");
    return is_changed;
}

// With a moment 10 below INT64_MAX and a length of 25, the test finds 25 > 10 and the range ends
// at INT64_MAX instead of overflowing.
bool Project::Silence_Insert(int64_t moment, int64_t length)
{
    // The end saturates: a length reaching past the last moment ends there.
    const TimeRange range{moment, length > INT64_MAX - moment ? INT64_MAX : moment + length};
    if (!Range_IsUsable(*this, range, "Silence_Insert"))
        return false;
    bool is_changed = false;
    {
        HistoryAction action(m_history, "Insert silence");
        for (Wave *wave : Waves_GetSelected(*this))
        {
            // Counted per wave, so waves of different rates get different numbers of samples for
            // the same time. A count of zero leaves the wave as it is.
            const uint64_t samples_num = TimeRange_GetSamplesNum(range, *wave);
            if (!samples_num)
                continue;
            const uint64_t before = wave->m_samples_num;
            wave->Samples_Insert(TimeRange_GetInsertIx(moment, *wave), samples_num);
            is_changed |= wave->m_samples_num != before;
            Files_UpdateForWave(wave->m_project_ix);
        }
    }
    if (!is_changed)
        Range_WarnNoSamples("Silence_Insert");
    return is_changed;
}

// Here true means that some selected wave had samples in the range. The length cannot show a
// change, as amplifying keeps it, so the result does not tell whether a sample value became
// different.
bool Project::Range_Amplify(const TimeRange &range, uint32_t multiply_quant, uint32_t divide_quant,
                            const std::string &step_name)
{
    if (!Range_IsUsable(*this, range, "Range_Amplify"))
        return false;
    // Checked before the action opens, so factors that are refused leave no trace in the history.
    if (!Wave::Process_Amplify_IsValid(multiply_quant, divide_quant))
        return false;
    bool is_any = false;
    {
        HistoryAction action(m_history, step_name);
        const std::vector<Wave *> waves = Waves_GetSelected(*this);
        // The index also counts waves that are skipped: the third of four waves reports as part 2
        // of 4, counting from 0, even when the range missed the second.
        for (size_t i = 0; i < waves.size(); ++i)
        {
            Wave *wave = waves[i];
            const SampleSpan span = TimeRange_GetSamples(range, *wave);
            if (!span.count)
                continue;
            // The progress sees the waves as equal parts, as for a whole-wave command.
            const ProgressPart part(i, waves.size());
            wave->Process_Amplify(multiply_quant, divide_quant, span.first, span.count);
            is_any = true;
            Files_UpdateForWave(wave->m_project_ix);
        }
    }
    if (!is_any)
        Range_WarnNoSamples("Range_Amplify");
    return is_any;
}

// When the checks fail, the project's and the waves' levels keep their earlier values.
void Project::Waves_UpdateLevels(const TimeRange &range)
{
    if (Range_IsUsable(*this, range, "Waves_UpdateLevels"))
        Levels_Collect(&range);
}
