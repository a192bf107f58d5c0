// The Edit menu's commands on a stretch of time of the selected waves. Every
// check runs before anything changes, so a refusal leaves no trace.
#include <algorithm>
#include <cinttypes>
#include <utility>

#include "base/message.h"
#include "command/commands.h"
#include "data/wave.h"
#include "sound/project.h"

namespace {

using Status = CommandResult::Status;

// Meant to be called from inside a running change, where Run catches the text as the reason for
// NOTHING.
void Range_WarnNoSamples(const char *method)
{
    Message_Warning("Project::%s () :  the time range holds no samples of the selected waves", method);
}

} // namespace

// Opens no step and gives no notice itself: it has to run inside Run, which lets Range_Delete and
// Range_Cut share it under their own step names.
CommandResult::Status Commands::Range_Remove(const WaveSelection &selection, const TimeRange &range)
{
    bool is_changed = false;
    for (Wave *wave : m_project.Waves_Get(selection))
    {
        // The span is worked out for each wave, because the same time covers different sample
        // counts: one second within the waves is 44100 samples at a rate of 44100 and 48000 at
        // 48000.
        const SampleSpan span = TimeRange_GetSamples(range, *wave);
        if (!span.count)
            continue;
        is_changed |= wave->Samples_Remove(span.first, span.count);
        m_project.Files_UpdateForWave(wave->m_project_ix);
    }
    if (!is_changed)
        Range_WarnNoSamples("Range_Delete");
    return is_changed ? Status::DONE : Status::NOTHING;
}

CommandResult Commands::Range_Delete(const WaveSelection &selection, const TimeRange &range)
{
    {
        MessageFirstProblem problem;
        // Tested before Run, so an unusable range is refused without stopping playback or touching
        // the history.
        if (!m_project.Range_IsUsable(selection, range, "Range_Delete"))
            return Refused(problem.Text_Get());
    }
    return Run("Delete", [&] { return Range_Remove(selection, range); });
}

CommandResult Commands::Range_Crop(const WaveSelection &selection, const TimeRange &range)
{
    {
        MessageFirstProblem problem;
        if (!m_project.Range_IsUsable(selection, range, "Range_Crop"))
            return Refused(problem.Text_Get());
    }
    return Run("Crop to range", [&] {
        bool is_changed = false;
        for (Wave *wave : m_project.Waves_Get(selection))
        {
            // A wave the range misses keeps none of its samples: cropping keeps the
            // range's time only, whatever each wave holds of it.
            const SampleSpan span = TimeRange_GetSamples(range, *wave);
            // A span as long as the wave is the whole wave, so there is nothing to cut off. An
            // already empty wave is skipped here too, since 0 equals 0. A wave of 1000 samples
            // with none in the range goes on and is cropped to 0.
            if (span.count == wave->m_samples_num)
                continue;
            is_changed |= wave->Samples_Crop(span.first, span.count);
            m_project.Files_UpdateForWave(wave->m_project_ix);
        }
        if (!is_changed)
            Message_Warning("Project::Range_Crop () :  the time range holds every sample of the selected waves");
        return is_changed ? Status::DONE : Status::NOTHING;
    });
}

CommandResult Commands::Range_Copy(const WaveSelection &selection, const TimeRange &range,
                                   Clipboard &clipboard) const
{
    MessageFirstProblem problem;
    if (!m_project.Range_Copy(selection, range, clipboard))
        return Refused(problem.Text_Get());
    return CommandResult{CommandResult::Status::DONE, ""};
}

CommandResult Commands::Range_Cut(const WaveSelection &selection, const TimeRange &range, Clipboard &clipboard)
{
    // The copy goes to a local clipboard first, so the caller's clipboard keeps its old contents
    // when the copy is refused or the deletion does not end as DONE.
    Clipboard copied;
    {
        MessageFirstProblem problem;
        if (!m_project.Range_Copy(selection, range, copied))
            return Refused(problem.Text_Get());
    }
    // The copy found samples in the range: the deletion removes them.
    const CommandResult result = Run("Cut", [&] { return Range_Remove(selection, range); });
    if (result.IsDone())
        clipboard = std::move(copied);
    return result;
}

CommandResult Commands::Clipboard_Paste(const WaveSelection &selection, int64_t moment, const Clipboard &clipboard)
{
    // Declared outside the checking block because the change below uses the same list: the pairs
    // that were checked are the pairs that get changed.
    std::vector<Wave *> waves;
    {
        MessageFirstProblem problem;
        if (!m_project.Waves_IsAnySelected(selection))
            return Refused(problem.Text_Get());
        if (clipboard.IsEmpty())
        {
            Message_Warning("Project::Clipboard_Paste () :  the clipboard is empty");
            return Refused(problem.Text_Get());
        }
        waves = m_project.Waves_Get(selection);
        const size_t clipboard_num = clipboard.waves.size();
        // Three clipboard waves need exactly three selected waves and are paired by position; a
        // single clipboard wave fits any number of them.
        if (clipboard_num != 1 && clipboard_num != waves.size())
        {
            Message_Warning("Project::Clipboard_Paste () :  the clipboard holds %zu waves and %zu %s selected",
                            clipboard_num, waves.size(), waves.size() == 1 ? "wave is" : "waves are");
            return Refused(problem.Text_Get());
        }
        // Every pair is checked before anything changes: a paste is done whole or not at all.
        for (size_t i = 0; i < waves.size(); ++i)
        {
            const ClipboardWave &from = clipboard.waves[clipboard_num == 1 ? 0 : i];
            // The samples go in as they are, without conversion: 44100 samples taken at 44100
            // would last only about 0.92 seconds in a wave at 48000.
            if (from.rate != waves[i]->m_sample_rate)
            {
                Message_Warning("Project::Clipboard_Paste () :  the clipboard's sample rate %u differs from the sample "
                                "rate %u of wave %d",
                                from.rate, waves[i]->m_sample_rate, waves[i]->m_project_ix);
                return Refused(problem.Text_Get());
            }
        }
    }
    return Run("Paste", [&] {
        bool is_changed = false;
        for (size_t i = 0; i < waves.size(); ++i)
        {
            const ClipboardWave &from = clipboard.waves[clipboard.waves.size() == 1 ? 0 : i];
            // An empty clipboard wave leaves its partner alone while the other pairs are still
            // pasted. NOTHING results only if no pair changed a wave.
            if (from.samples.empty())
                continue;
            Wave &wave = *waves[i];
            // The insertion point is found for each wave at its own rate and length, so one moment
            // can give a different index in each wave.
            is_changed |= wave.Samples_InsertFrom(TimeRange_GetInsertIx(moment, wave), from.samples.data(),
                                                  from.samples.size());
            m_project.Files_UpdateForWave(wave.m_project_ix);
        }
        if (!is_changed)
            Message_Warning("Project::Clipboard_Paste () :  the clipboard holds no samples");
        return is_changed ? Status::DONE : Status::NOTHING;
    });
}

CommandResult Commands::Silence_Insert(const WaveSelection &selection, int64_t moment, int64_t length)
{
    // Before the start is the start: the silence goes in at the first sample. The
    // end saturates: a length reaching past the last moment ends there.
    moment = std::max<int64_t>(moment, 0);
    // With `moment` at least 0, INT64_MAX - moment cannot overflow, and testing against it avoids
    // an overflowing sum. A moment of INT64_MAX - 10 with a length of 25 ends at INT64_MAX. A
    // moment of -5 with a length of 10 has become 0 to 10, so the full length is kept.
    const TimeRange range{moment, length > INT64_MAX - moment ? INT64_MAX : moment + length};
    {
        MessageFirstProblem problem;
        if (!m_project.Range_IsUsable(selection, range, "Silence_Insert"))
            return Refused(problem.Text_Get());
    }
    return Run("Insert silence", [&] {
        bool is_changed = false;
        for (Wave *wave : m_project.Waves_Get(selection))
        {
            const uint64_t samples_num = TimeRange_GetSamplesNum(range, *wave);
            // A range so short that it falls between two samples of this wave covers none, while a
            // wave at a higher rate may still get some.
            if (!samples_num)
                continue;
            // The count is not limited by the wave's end, so a wave that ends before `moment` gets
            // the full silence appended to it.
            is_changed |= wave->Samples_Insert(TimeRange_GetInsertIx(moment, *wave), samples_num);
            m_project.Files_UpdateForWave(wave->m_project_ix);
        }
        // Reached when the length covers no sample at the rate of any selected wave, or when no
        // insertion succeeded.
        if (!is_changed)
            Range_WarnNoSamples("Silence_Insert");
        return is_changed ? Status::DONE : Status::NOTHING;
    });
}
