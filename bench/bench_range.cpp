// Deleting a minute from the middle of a 1-hour 48 kHz wave, as the Delete command
// does it (recorded by the history, which keeps the old array), next to a plain
// copy of the wave: into an array already touched (the least any edit that keeps
// the old array must pay) and into a fresh one (what it pays for the new array's
// first touch too). Cropping and inserting silence are the same single pass.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

#include "base/message.h"
#include "command/commands.h"
#include "data/sample_array.h"
#include "sound/project.h"

namespace {

constexpr uint32_t RATE = 48000;
constexpr uint64_t HOUR_SAMPLES = uint64_t(3600) * RATE;

// A project with one selected 1-hour wave of noise.
class BenchHourWave
{
public:
    BenchHourWave()
    {
        Message_SinkSet([](MessageLevel, const std::string &) {});
        m_project.m_history.Budget_Set(UINT64_MAX);
        m_project.m_waves[0] = std::make_unique<Wave>();
        Wave &wave = *m_project.m_waves[0];
        wave.Data_Allocate(HOUR_SAMPLES);
        std::mt19937 random(7);
        for (uint64_t i = 0; i < HOUR_SAMPLES; ++i)
            wave.m_data[i] = static_cast<int32_t>(random());
        wave.m_sample_rate = RATE;
        m_project.m_waves_num = 1;
    }

    Project m_project;
    Commands m_commands{m_project};
};

BenchHourWave &HourWave()
{
    static BenchHourWave wave;
    return wave;
}

const TimeRange MIDDLE_MINUTE{int64_t(1770) * MOMENT_SECOND, int64_t(1830) * MOMENT_SECOND};

void Range_DeleteMinuteFromHour(benchmark::State &state)
{
    Project &project = HourWave().m_project;
    Commands &commands = HourWave().m_commands;
    for (auto _ : state)
    {
        if (!commands.Range_Delete({0}, MIDDLE_MINUTE).IsDone())
            state.SkipWithError("nothing deleted");
        benchmark::ClobberMemory();
        // The wave gets its hour back and the step with the shorter array goes.
        state.PauseTiming();
        project.m_history.Undo();
        project.m_history.Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * HOUR_SAMPLES * sizeof(int32_t)));
}
BENCHMARK(Range_DeleteMinuteFromHour)->Iterations(8)->Unit(benchmark::kMillisecond);

void Range_CropMinuteFromHour(benchmark::State &state)
{
    Project &project = HourWave().m_project;
    Commands &commands = HourWave().m_commands;
    for (auto _ : state)
    {
        if (!commands.Range_Crop({0}, MIDDLE_MINUTE).IsDone())
            state.SkipWithError("nothing cropped");
        benchmark::ClobberMemory();
        state.PauseTiming();
        project.m_history.Undo();
        project.m_history.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(Range_CropMinuteFromHour)->Iterations(8)->Unit(benchmark::kMillisecond);

void Range_InsertMinuteOfSilenceIntoHour(benchmark::State &state)
{
    Project &project = HourWave().m_project;
    Commands &commands = HourWave().m_commands;
    for (auto _ : state)
    {
        if (!commands.Silence_Insert({0}, MIDDLE_MINUTE.begin, MIDDLE_MINUTE.end - MIDDLE_MINUTE.begin).IsDone())
            state.SkipWithError("nothing inserted");
        benchmark::ClobberMemory();
        state.PauseTiming();
        project.m_history.Undo();
        project.m_history.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(Range_InsertMinuteOfSilenceIntoHour)->Iterations(8)->Unit(benchmark::kMillisecond);

void Reference_CopyHourTouched(benchmark::State &state)
{
    const Wave &wave = *HourWave().m_project.m_waves[0];
    SampleArray target;
    target.Allocate(HOUR_SAMPLES);
    std::memset(target.get(), 0, HOUR_SAMPLES * sizeof(int32_t));
    for (auto _ : state)
    {
        std::memcpy(target.get(), wave.m_data.get(), HOUR_SAMPLES * sizeof(int32_t));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * HOUR_SAMPLES * sizeof(int32_t)));
}
BENCHMARK(Reference_CopyHourTouched)->Unit(benchmark::kMillisecond);

void Reference_CopyHourFresh(benchmark::State &state)
{
    const Wave &wave = *HourWave().m_project.m_waves[0];
    for (auto _ : state)
    {
        SampleArray target;
        target.Allocate(HOUR_SAMPLES);
        std::memcpy(target.get(), wave.m_data.get(), HOUR_SAMPLES * sizeof(int32_t));
        benchmark::ClobberMemory();
        state.PauseTiming();
        target.Free();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * HOUR_SAMPLES * sizeof(int32_t)));
}
BENCHMARK(Reference_CopyHourFresh)->Unit(benchmark::kMillisecond);

} // namespace
