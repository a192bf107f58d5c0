/*
 * Carries out the whole-wave operations, amplification over a range, undo and redo, and holds Run,
 * the frame in which a change becomes one history step. A command tests its arguments first, with
 * a MessageFirstProblem alive to catch the message of a failed test, and answers through Refused;
 * such a refusal reaches neither the listener nor the history. Otherwise it hands Run a lambda
 * that walks the selected waves, changes them and updates the records of their files. Undo and
 * Redo go round Run, because they move through existing steps instead of adding one.
 */
#include "command/commands.h"

#include <algorithm>

#include "base/message.h"
#include "base/progress.h"
#include "data/wave.h"
#include "sound/history_action.h"
#include "sound/project.h"

Commands::Commands(Project &project) : m_project(project)
{
}

CommandResult Commands::Run(const std::string &name, const std::function<CommandResult::Status()> &change)
{
    if (m_before_change)
        m_before_change();
    // Created after the listener has run, so that a warning the listener logs is not taken for the
    // command's reason.
    MessageFirstProblem problem;
    CommandResult result;
    {
        // The inner scope ends the step before the reason is read below, so a problem written
        // while the step closes can still be caught.
        HistoryAction action(m_project.m_history, name);
        result.status = change();
    }
    if (!result.IsDone())
        result.reason = problem.Text_Get();
    return result;
}

CommandResult Commands::Refused(const std::string &reason)
{
    CommandResult result;
    result.status = CommandResult::Status::REFUSED;
    result.reason = reason;
    return result;
}

CommandResult Commands::Waves_Process(const std::string &name, const WaveSelection &selection,
                                      const std::function<bool(Wave &)> &operation)
{
    {
        MessageFirstProblem problem;
        if (!m_project.Waves_IsAnySelected(selection))
            return Refused(problem.Text_Get());
    }
    return Run(name, [&] {
        const std::vector<Wave *> waves = m_project.Waves_Get(selection);
        bool is_refused = false;
        for (size_t i = 0; i < waves.size(); ++i)
        {
            const ProgressPart part(i, waves.size());
            // One refusing wave marks the whole command REFUSED, but the loop still goes on to the
            // waves after it.
            is_refused |= !operation(*waves[i]);
            m_project.Files_UpdateForWave(waves[i]->m_project_ix);
        }
        return is_refused ? CommandResult::Status::REFUSED : CommandResult::Status::DONE;
    });
}

CommandResult Commands::Samplerate_Half(const WaveSelection &selection)
{
    return Waves_Process("Sample rate half", selection, [](Wave &wave) { return wave.Process_Samples_Half(); });
}

CommandResult Commands::Samplerate_Double(const WaveSelection &selection)
{
    return Waves_Process("Sample rate double", selection, [](Wave &wave) { return wave.Process_Samples_Double(); });
}

CommandResult Commands::Resample(const WaveSelection &selection, uint32_t cycle_size_out, uint32_t cycle_size_in,
                                 bool change_samplerate)
{
    {
        MessageFirstProblem problem;
        // The sizes are tested ahead of the selection, so with both wrong the reason given is the
        // one about the sizes.
        if (!Wave::Process_Resample_IsValid(cycle_size_out, cycle_size_in))
            return Refused(problem.Text_Get());
    }
    return Waves_Process("Resample", selection, [=](Wave &wave) {
        return wave.Process_Resample(cycle_size_out, cycle_size_in, change_samplerate);
    });
}

CommandResult Commands::Amplify(const WaveSelection &selection, uint32_t multiply_quant, uint32_t divide_quant,
                                const TimeRange *range, const std::string &step_name)
{
    if (!range)
    {
        {
            MessageFirstProblem problem;
            if (!Wave::Process_Amplify_IsValid(multiply_quant, divide_quant))
                return Refused(problem.Text_Get());
        }
        return Waves_Process(step_name, selection,
                             [=](Wave &wave) { return wave.Process_Amplify(multiply_quant, divide_quant); });
    }
    {
        MessageFirstProblem problem;
        // The range is tested first and || stops there, so an unusable range is the reason even
        // when the factors are invalid too.
        if (!m_project.Range_IsUsable(selection, *range, "Range_Amplify") ||
            !Wave::Process_Amplify_IsValid(multiply_quant, divide_quant))
            return Refused(problem.Text_Get());
    }
    return Run(step_name, [&] {
        const std::vector<Wave *> waves = m_project.Waves_Get(selection);
        bool is_any = false;
        for (size_t i = 0; i < waves.size(); ++i)
        {
            Wave &wave = *waves[i];
            const SampleSpan span = TimeRange_GetSamples(*range, wave);
            // A wave the range misses is passed over without counting as a refusal; one changed
            // wave is enough for DONE.
            if (!span.count)
                continue;
            // The progress sees the waves as equal parts, as for a whole-wave command.
            const ProgressPart part(i, waves.size());
            is_any |= wave.Process_Amplify(multiply_quant, divide_quant, span.first, span.count);
            m_project.Files_UpdateForWave(wave.m_project_ix);
        }
        // Run is still collecting problems here, so this text becomes the reason that goes with
        // NOTHING, unless a wave wrote one earlier.
        if (!is_any)
            Message_Warning("Project::Range_Amplify () :  the time range holds no samples of the selected waves");
        return is_any ? CommandResult::Status::DONE : CommandResult::Status::NOTHING;
    });
}

CommandResult Commands::Undo()
{
    // Without a step the history says so itself.
    if (m_project.m_history.Undo_IsPossible() && m_before_change)
        m_before_change();
    MessageFirstProblem problem;
    return m_project.m_history.Undo() ? CommandResult{CommandResult::Status::DONE, ""} : Refused(problem.Text_Get());
}

CommandResult Commands::Redo()
{
    // As in Undo, the listener is called only when there is a step to redo, so a vain request does
    // not stop playback.
    if (m_project.m_history.Redo_IsPossible() && m_before_change)
        m_before_change();
    MessageFirstProblem problem;
    return m_project.m_history.Redo() ? CommandResult{CommandResult::Status::DONE, ""} : Refused(problem.Text_Get());
}
