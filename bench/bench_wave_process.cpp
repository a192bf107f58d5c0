// Each processing operation on a 10-minute 48 kHz wave next to a memcpy of the same
// array, and resampling by 147 in / 160 out and 160 in / 147 out next to
// libsamplerate's linear converter on the same samples.
#include <benchmark/benchmark.h>
#include <samplerate.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "base/message.h"
#include "data/sample_array.h"
#include "data/wave.h"

namespace {

constexpr uint64_t SAMPLES_NUM = 28800000; // 10 minutes at 48 kHz
constexpr uint32_t RATE = 48000;

const std::vector<int32_t> &Source()
{
    // Sound between half and full scale, so that amplifying by 2 clips some of it.
    static const std::vector<int32_t> samples = [] {
        std::vector<int32_t> s(SAMPLES_NUM);
        std::mt19937 random(7);
        for (int32_t &v : s)
            v = static_cast<int32_t>(random()) >> (random() & 1);
        return s;
    }();
    return samples;
}

// A wave holding the source again before each run, outside the timing.
class BenchWave
{
public:
    BenchWave()
    {
        Message_SinkSet([](MessageLevel, const std::string &) {});
        m_wave.Data_Allocate(0);
        m_wave.m_sample_rate = RATE;
    }
    ~BenchWave() { m_wave.Reference_Release(); }
    Wave &Reset()
    {
        m_wave.SetSize_ForProcessing(SAMPLES_NUM);
        std::memcpy(m_wave.m_data_processing.get(), Source().data(), SAMPLES_NUM * sizeof(int32_t));
        m_wave.Data_CommitProcessing();
        m_wave.m_sample_rate = RATE;
        return m_wave;
    }

private:
    Wave m_wave;
};

template <typename Operation>
void Run(benchmark::State &state, Operation operation)
{
    BenchWave bench_wave;
    for (auto _ : state)
    {
        state.PauseTiming();
        Wave &wave = bench_wave.Reset();
        state.ResumeTiming();
        operation(wave);
        benchmark::DoNotOptimize(wave.m_data.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * SAMPLES_NUM);
}

void Reference_Memcpy(benchmark::State &state)
{
    const std::vector<int32_t> &source = Source();
    SampleArray target;
    target.Allocate(SAMPLES_NUM);
    std::memset(target.get(), 0, SAMPLES_NUM * sizeof(int32_t));
    for (auto _ : state)
    {
        std::memcpy(target.get(), source.data(), SAMPLES_NUM * sizeof(int32_t));
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * SAMPLES_NUM);
}
BENCHMARK(Reference_Memcpy)->Unit(benchmark::kMillisecond);

// The same copy into a newly allocated array, as every operation but amplification
// writes its output.
void Reference_MemcpyIntoNewArray(benchmark::State &state)
{
    const std::vector<int32_t> &source = Source();
    for (auto _ : state)
    {
        SampleArray target;
        target.Allocate(SAMPLES_NUM);
        std::memcpy(target.get(), source.data(), SAMPLES_NUM * sizeof(int32_t));
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * SAMPLES_NUM);
}
BENCHMARK(Reference_MemcpyIntoNewArray)->Unit(benchmark::kMillisecond);

void Process_SamplesHalf(benchmark::State &state)
{
    Run(state, [](Wave &wave) { wave.Process_Samples_Half(); });
}
BENCHMARK(Process_SamplesHalf)->Unit(benchmark::kMillisecond);

void Process_SamplesDouble(benchmark::State &state)
{
    Run(state, [](Wave &wave) { wave.Process_Samples_Double(); });
}
BENCHMARK(Process_SamplesDouble)->Unit(benchmark::kMillisecond);

// 2/1 is the Process menu's gain; the others take the shift and the division paths.
void Process_Amplify(benchmark::State &state)
{
    const uint32_t multiply = static_cast<uint32_t>(state.range(0));
    const uint32_t divide = static_cast<uint32_t>(state.range(1));
    Run(state, [=](Wave &wave) { wave.Process_Amplify(multiply, divide); });
}
BENCHMARK(Process_Amplify)->ArgNames({"mul", "div"})->Args({2, 1})->Args({3, 4})->Args({2, 3})->Unit(
    benchmark::kMillisecond);

void Samples_Insert(benchmark::State &state)
{
    Run(state, [](Wave &wave) { wave.Samples_Insert(SAMPLES_NUM / 2, RATE); });
}
BENCHMARK(Samples_Insert)->Unit(benchmark::kMillisecond);

void Samples_Remove(benchmark::State &state)
{
    Run(state, [](Wave &wave) { wave.Samples_Remove(SAMPLES_NUM / 2, RATE); });
}
BENCHMARK(Samples_Remove)->Unit(benchmark::kMillisecond);

void Levels_Update(benchmark::State &state)
{
    Run(state, [](Wave &wave) { wave.Levels_Update(); });
}
BENCHMARK(Levels_Update)->Unit(benchmark::kMillisecond);

void Process_Resample(benchmark::State &state)
{
    const uint32_t out = static_cast<uint32_t>(state.range(0));
    const uint32_t in = static_cast<uint32_t>(state.range(1));
    Run(state, [=](Wave &wave) { wave.Process_Resample(out, in, true); });
}
BENCHMARK(Process_Resample)->ArgNames({"out", "in"})->Args({160, 147})->Args({147, 160})->Unit(
    benchmark::kMillisecond);

// libsamplerate's linear converter on the same samples as floats, converted
// before the timing, into an output array allocated before the timing.
void Peer_LibsamplerateLinear(benchmark::State &state)
{
    const double ratio = static_cast<double>(state.range(0)) / static_cast<double>(state.range(1));
    static const std::vector<float> input = [] {
        std::vector<float> f(SAMPLES_NUM);
        src_int_to_float_array(Source().data(), f.data(), static_cast<int>(SAMPLES_NUM));
        return f;
    }();
    std::vector<float> output(static_cast<size_t>(SAMPLES_NUM * ratio) + 16);
    for (auto _ : state)
    {
        SRC_DATA data{};
        data.data_in = input.data();
        data.input_frames = static_cast<long>(SAMPLES_NUM);
        data.data_out = output.data();
        data.output_frames = static_cast<long>(output.size());
        data.src_ratio = ratio;
        const int error = src_simple(&data, SRC_LINEAR, 1);
        if (error)
            state.SkipWithError(src_strerror(error));
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * SAMPLES_NUM);
}
BENCHMARK(Peer_LibsamplerateLinear)->ArgNames({"out", "in"})->Args({160, 147})->Args({147, 160})->Unit(
    benchmark::kMillisecond);

} // namespace
