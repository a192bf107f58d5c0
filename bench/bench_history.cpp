// Undo and redo of halving a 1-hour 48 kHz stereo pair, next to a copy of that
// pair (what an undo that copied samples would at least cost); and two Process
// commands on a 10-minute pair with the history recording them and without, to
// show what recording adds. Halving adds nothing (the old arrays are kept instead
// of freed); amplifying writes a new array instead of working in place, and pays
// for touching it once. These machines are shared: compare the pairs over a few
// runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "base/message.h"
#include "data/sample_array.h"
#include "data/wave.h"
#include "sound/history_action.h"
#include "sound/project.h"

namespace {

constexpr uint32_t RATE = 48000;
constexpr uint64_t HOUR_SAMPLES = uint64_t(3600) * RATE;
constexpr uint64_t TEN_MINUTES_SAMPLES = uint64_t(600) * RATE;

// A project holding a stereo pair of `samples_num` samples per wave, both selected,
// with the history's budget large enough for a step of the pair.
class BenchPair
{
public:
    explicit BenchPair(uint64_t samples_num) : m_samples_num(samples_num)
    {
        Message_SinkSet([](MessageLevel, const std::string &) {});
        m_project.m_history.Budget_Set(UINT64_MAX);
        for (uint32_t i = 0; i < 2; ++i)
        {
            m_project.m_waves[i] = std::make_unique<Wave>();
            m_project.m_waves[i]->Data_Allocate(0);
            m_project.m_waves[i]->m_project_ix = int32_t(i);
        }
        m_project.m_waves_num = 2;
        Reset();
    }

    // Both waves hold the source again; no step is kept.
    void Reset()
    {
        m_project.m_history.Clear();
        if (m_source.empty())
        {
            // Sound between half and full scale, so that amplifying by 2 clips some of it.
            m_source.resize(m_samples_num);
            std::mt19937 random(7);
            for (int32_t &sample : m_source)
                sample = static_cast<int32_t>(random()) >> (random() & 1);
        }
        for (uint32_t i = 0; i < 2; ++i)
        {
            Wave &wave = *m_project.m_waves[i];
            wave.SetSize_ForProcessing(m_samples_num);
            std::memcpy(wave.m_data_processing.get(), m_source.data(), m_samples_num * sizeof(int32_t));
            wave.Data_CommitProcessing();
            wave.m_sample_rate = RATE;
        }
    }

    Project m_project;
    uint64_t m_samples_num;
    std::vector<int32_t> m_source;
};

void Wave_Half(void *, Wave &wave)
{
    wave.Process_Samples_Half();
}

void Wave_Amplify(void *, Wave &wave)
{
    wave.Process_Amplify(2, 1);
}

BenchPair &HourPair_Halved()
{
    static std::unique_ptr<BenchPair> pair;
    if (!pair)
    {
        pair = std::make_unique<BenchPair>(HOUR_SAMPLES);
        HistoryAction action(pair->m_project.m_history, "Sample rate half");
        pair->m_project.Waves_ForEachSelected({0, 1}, Wave_Half, nullptr);
    }
    return *pair;
}

void History_UndoHalvingHourPair(benchmark::State &state)
{
    History &history = HourPair_Halved().m_project.m_history;
    for (auto _ : state)
    {
        if (!history.Undo())
            state.SkipWithError("nothing to undo");
        state.PauseTiming();
        history.Redo();
        state.ResumeTiming();
    }
}
BENCHMARK(History_UndoHalvingHourPair)->Unit(benchmark::kMicrosecond);

void History_RedoHalvingHourPair(benchmark::State &state)
{
    History &history = HourPair_Halved().m_project.m_history;
    for (auto _ : state)
    {
        state.PauseTiming();
        history.Undo();
        state.ResumeTiming();
        if (!history.Redo())
            state.SkipWithError("nothing to redo");
    }
}
BENCHMARK(History_RedoHalvingHourPair)->Unit(benchmark::kMicrosecond);

// What restoring the pair by copying would cost at the least: its samples into
// arrays already touched.
void Reference_CopyHourPair(benchmark::State &state)
{
    const Project &project = HourPair_Halved().m_project;
    SampleArray targets[2];
    for (SampleArray &target : targets)
    {
        target.Allocate(HOUR_SAMPLES / 2);
        std::memset(target.get(), 0, HOUR_SAMPLES / 2 * sizeof(int32_t));
    }
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < 2; ++i)
            std::memcpy(targets[i].get(), project.m_waves[i]->m_data.get(), HOUR_SAMPLES / 2 * sizeof(int32_t));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Reference_CopyHourPair)->Unit(benchmark::kMicrosecond);

// A Process command on the 10-minute pair; with `recorded` inside an action, as
// the menu runs it. The steps a recorded run keeps are freed outside the timing.
template <ProjectWaveFunction function>
void Process_Pair(benchmark::State &state)
{
    const bool recorded = state.range(0) != 0;
    static BenchPair pair(TEN_MINUTES_SAMPLES);
    Project &project = pair.m_project;
    for (auto _ : state)
    {
        state.PauseTiming();
        pair.Reset();
        state.ResumeTiming();
        if (recorded)
        {
            HistoryAction action(project.m_history, "Process");
            project.Waves_ForEachSelected({0, 1}, function, nullptr);
        }
        else
            project.Waves_ForEachSelected({0, 1}, function, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2 * TEN_MINUTES_SAMPLES);
}
BENCHMARK_TEMPLATE(Process_Pair, Wave_Half)->ArgName("recorded")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Process_Pair, Wave_Amplify)->ArgName("recorded")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
