// The pyramid of a 10-minute 48 kHz wave against one plain min/max/sum pass over
// the same samples, and 1000 columns at fit zoom in each view mode.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "data/wave.h"

namespace {

// Times three kinds of work on one shared wave of noise, which the first call to TenMinuteWave
// builds and later calls reuse. The plain pass only reads samples, while the pyramid benchmark
// drops and refills levels on each iteration. The column benchmark makes one query before its
// loop, so that building levels stays out of its time.
constexpr uint64_t SAMPLES_NUM = 28800000; // 10 minutes at 48 kHz
constexpr uint32_t RATE = 48000;
constexpr int COLUMNS = 1000;

Wave &TenMinuteWave()
{
    // Never deleted, so the reference stays valid until the process ends. The fixed seed gives
    // each run the same samples.
    static Wave *wave = [] {
        Wave *w = new Wave;
        w->Data_Allocate(SAMPLES_NUM);
        w->m_sample_rate = RATE;
        std::mt19937 random(1);
        for (uint64_t i = 0; i < SAMPLES_NUM; ++i)
            w->m_data[i] = static_cast<int32_t>(random());
        return w;
    }();
    return *wave;
}

void Reference_PlainPass(benchmark::State &state)
{
    const Wave &wave = TenMinuteWave();
    const int32_t *samples = wave.m_data.get();
    for (auto _ : state)
    {
        int32_t lo = samples[0], hi = samples[0];
        // Needs 64 bits: 28,800,000 samples of magnitude up to 2^31 can sum to about 6.2e16.
        int64_t sum = 0;
        for (uint64_t i = 0; i < SAMPLES_NUM; ++i)
        {
            lo = std::min(lo, samples[i]);
            hi = std::max(hi, samples[i]);
            sum += samples[i];
        }
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * SAMPLES_NUM * 4);
}
BENCHMARK(Reference_PlainPass)->Unit(benchmark::kMillisecond);

void Mipmap_FillWholePyramid(benchmark::State &state)
{
    Wave &wave = TenMinuteWave();
    for (auto _ : state)
    {
        // Freeing is inside the timed loop, so its cost counts along with the fill.
        wave.Mipmap_LevelsFree(WAVE_MIPMAP_LEVELS_NUM - 1);
        wave.Mipmap_LevelFill(WAVE_MIPMAP_LEVELS_NUM - 1);
    }
    state.SetBytesProcessed(state.iterations() * SAMPLES_NUM * 4);
}
BENCHMARK(Mipmap_FillWholePyramid)->Unit(benchmark::kMillisecond);

void Columns_AtFitZoom(benchmark::State &state)
{
    Wave &wave = TenMinuteWave();
    // Integer division rounds down, so the last column ends at or just before the wave's end.
    const int64_t time_per_pixel = wave.Duration_Get() / COLUMNS;
    const WaveViewMode mode = static_cast<WaveViewMode>(state.range(0));
    int32_t min, avg, max;
    wave.Blend_Get(0, time_per_pixel, mode, min, avg, max); // builds the levels the mode needs
    // One iteration covers all the columns, so the reported time is per 1000 queries.
    for (auto _ : state)
        for (int x = 0; x < COLUMNS; ++x)
        {
            wave.Blend_Get(x * time_per_pixel, time_per_pixel, mode, min, avg, max);
            benchmark::DoNotOptimize(min);
            benchmark::DoNotOptimize(max);
        }
}
BENCHMARK(Columns_AtFitZoom)
    ->ArgName("mode")
    ->Arg(WAVE_VIEW_MODE__SIMPLE)
    ->Arg(WAVE_VIEW_MODE__MIPMAP)
    ->Arg(WAVE_VIEW_MODE__FULL)
    ->Unit(benchmark::kMicrosecond);

} // namespace


