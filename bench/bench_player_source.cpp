// Playback rendering: a 1-hour 48 kHz stereo pair rendered to interleaved stereo in
// device periods, next to a memcpy of the same bytes in the same pieces; and the
// share of one core the renderer takes while playing (its cost per period over the
// period's duration), for a pair, one wave and five waves mixed onto stereo.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/player_source.h"
#include "base/message.h"
#include "data/sample_array.h"

namespace {

constexpr uint32_t RATE = 48000;
constexpr uint64_t HOUR_SAMPLES = uint64_t(RATE) * 3600;
constexpr double HOUR_SECONDS = 3600.0;

// Two hour-long waves of changing values (what they hold does not change the work).
const SampleArray &Hour(int ix)
{
    static const SampleArray *const waves = [] {
        static SampleArray arrays[2];
        uint32_t value = 12345;
        for (SampleArray &array : arrays)
        {
            array.Allocate(HOUR_SAMPLES);
            for (uint64_t i = 0; i < HOUR_SAMPLES; ++i)
            {
                value = value * 1664525u + 1013904223u;
                array[i] = static_cast<int32_t>(value);
            }
        }
        return arrays;
    }();
    return waves[ix];
}

std::vector<PlayerWave> Pair()
{
    return {{Hour(0).get(), HOUR_SAMPLES, RATE, nullptr}, {Hour(1).get(), HOUR_SAMPLES, RATE, nullptr}};
}

// The whole hour, one period after another into one period's buffer, as the
// device's callback asks for it.
void Render_HourStereoPair(benchmark::State &state)
{
    Message_SinkSet([](MessageLevel, const std::string &) {});
    const uint64_t period = static_cast<uint64_t>(state.range(0));
    const std::vector<PlayerWave> waves = Pair();
    std::vector<int32_t> frames(period * 2);
    PlayerSource source;
    for (auto _ : state)
    {
        source.Setup(waves, 0, 2);
        while (source.Render(frames.data(), period) != 0)
            benchmark::DoNotOptimize(frames.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * HOUR_SAMPLES * 2 * sizeof(int32_t)));
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()) * HOUR_SECONDS,
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(Render_HourStereoPair)->ArgName("period")->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

// The same bytes in the same pieces, copied without interleaving: each wave's part
// of a period into its half of the buffer.
void Reference_MemcpyHourStereoPair(benchmark::State &state)
{
    const uint64_t period = static_cast<uint64_t>(state.range(0));
    const int32_t *left = Hour(0).get();
    const int32_t *right = Hour(1).get();
    std::vector<int32_t> frames(period * 2);
    for (auto _ : state)
    {
        for (uint64_t position = 0; position < HOUR_SAMPLES; position += period)
        {
            const uint64_t piece = std::min(period, HOUR_SAMPLES - position);
            std::memcpy(frames.data(), left + position, piece * sizeof(int32_t));
            std::memcpy(frames.data() + period, right + position, piece * sizeof(int32_t));
            benchmark::DoNotOptimize(frames.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * HOUR_SAMPLES * 2 * sizeof(int32_t)));
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()) * HOUR_SECONDS,
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(Reference_MemcpyHourStereoPair)->ArgName("period")->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

// One callback's work at a time, moving through the hour so that each period reads
// samples not yet in the cache, as playing does. core_percent: the wall time per
// period over the period's duration, the renderer's share of one core while playing
// (the counter prints with SI prefixes: 3.5m is 0.0035 %).
void Render_OnePeriod(benchmark::State &state, std::vector<PlayerWave> waves)
{
    Message_SinkSet([](MessageLevel, const std::string &) {});
    const uint64_t period = static_cast<uint64_t>(state.range(0));
    std::vector<int32_t> frames(period * 2);
    PlayerSource source;
    source.Setup(waves, 0, 2);
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        if (source.Render(frames.data(), period) != period)
            source.Setup(waves, 0, 2);
        benchmark::DoNotOptimize(frames.data());
        benchmark::ClobberMemory();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const double period_seconds = static_cast<double>(period) / RATE;
    state.counters["core_percent"] = 100.0 * seconds / (static_cast<double>(state.iterations()) * period_seconds);
}

void Render_OnePeriodStereoPair(benchmark::State &state)
{
    Render_OnePeriod(state, Pair());
}
BENCHMARK(Render_OnePeriodStereoPair)->ArgName("period")->Arg(64)->Arg(512)->Arg(4096);

void Render_OnePeriodOneWave(benchmark::State &state)
{
    Render_OnePeriod(state, {Pair()[0]});
}
BENCHMARK(Render_OnePeriodOneWave)->ArgName("period")->Arg(512);

// The second to fifth waves summed, saturating, on the right.
void Render_OnePeriodFiveWaves(benchmark::State &state)
{
    const std::vector<PlayerWave> pair = Pair();
    Render_OnePeriod(state, {pair[0], pair[1], pair[0], pair[1], pair[0]});
}
BENCHMARK(Render_OnePeriodFiveWaves)->ArgName("period")->Arg(512);

} // namespace
