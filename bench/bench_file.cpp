// Opening and saving a 10-minute 48 kHz 16-bit stereo WAVE file, next to
// libsndfile on the same file and a plain in-memory deinterleave-and-widen loop
// over the same bytes; and opening 10-minute 24-bit and 32-bit float stereo WAVE
// files and 16- and 24-bit stereo AIFF files next to libsndfile's sf_readf_int on
// them. The files are made here, once, in a temporary directory.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/message.h"
#include "data/wave.h"
#include "sound/file.h"

namespace {

constexpr uint32_t RATE = 48000;
constexpr uint16_t CHANNELS = 2;
constexpr uint64_t FRAMES = uint64_t(RATE) * 600;
constexpr uint64_t DATA_BYTES = FRAMES * CHANNELS * 2;

void Le32_Put(uint8_t *p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A canonical header for FRAMES stereo frames; float files get format tag 3.
std::vector<uint8_t> Header_Make(uint16_t tag, uint16_t bits)
{
    const uint32_t align = CHANNELS * bits / 8;
    const uint32_t data_bytes = static_cast<uint32_t>(FRAMES * align);
    std::vector<uint8_t> h(44);
    std::memcpy(h.data(), "RIFF", 4);
    Le32_Put(h.data() + 4, 36 + data_bytes);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    Le32_Put(h.data() + 16, 16);
    h[20] = static_cast<uint8_t>(tag);
    h[22] = CHANNELS;
    Le32_Put(h.data() + 24, RATE);
    Le32_Put(h.data() + 28, RATE * align);
    h[32] = static_cast<uint8_t>(align);
    h[34] = static_cast<uint8_t>(bits);
    std::memcpy(h.data() + 36, "data", 4);
    Le32_Put(h.data() + 40, data_bytes);
    return h;
}

void Be32_Put(uint8_t *p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// A plain AIFF header for FRAMES stereo frames at RATE (48000 as an 80-bit
// extended number), its samples to follow.
std::vector<uint8_t> Header_MakeAiff(uint16_t bits)
{
    const uint32_t data_bytes = static_cast<uint32_t>(FRAMES * CHANNELS * bits / 8);
    std::vector<uint8_t> h(54);
    std::memcpy(h.data(), "FORM", 4);
    Be32_Put(h.data() + 4, 46 + data_bytes);
    std::memcpy(h.data() + 8, "AIFFCOMM", 8);
    Be32_Put(h.data() + 16, 18);
    h[21] = CHANNELS;
    Be32_Put(h.data() + 22, static_cast<uint32_t>(FRAMES));
    h[27] = static_cast<uint8_t>(bits);
    const uint8_t rate[10] = {0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0};
    std::memcpy(h.data() + 28, rate, 10);
    std::memcpy(h.data() + 38, "SSND", 4);
    Be32_Put(h.data() + 42, 8 + data_bytes);
    return h; // offset and block size 0
}

void File_Write(const std::string &path, const std::vector<uint8_t> &bytes)
{
    FILE *out = std::fopen(path.c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0)
        std::abort();
}

struct BenchFiles
{
    std::string dir;
    std::string wav;
    std::string wav24;
    std::string wav_float;
    std::string aiff16;
    std::string aiff24;
    std::vector<uint8_t> bytes; // the whole file, for the in-memory reference

    BenchFiles()
    {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/kelvoran-bench-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data()))
            std::abort();
        dir = buffer.data();
        wav = dir + "/ten_minutes.wav";

        bytes.resize(44 + DATA_BYTES);
        uint8_t *h = bytes.data();
        std::memcpy(h, "RIFF", 4);
        Le32_Put(h + 4, static_cast<uint32_t>(36 + DATA_BYTES));
        std::memcpy(h + 8, "WAVEfmt ", 8);
        Le32_Put(h + 16, 16);
        const uint8_t format[16] = {1, 0, CHANNELS, 0, 0x80, 0xBB, 0, 0, 0x00, 0xEE, 0x02, 0, 4, 0, 16, 0};
        std::memcpy(h + 20, format, 16);
        std::memcpy(h + 36, "data", 4);
        Le32_Put(h + 40, static_cast<uint32_t>(DATA_BYTES));
        std::mt19937 random(7);
        for (uint64_t i = 44; i < bytes.size(); i += 4)
            Le32_Put(h + i, static_cast<uint32_t>(random()));

        File_Write(wav, bytes);

        wav24 = dir + "/ten_minutes_24.wav";
        std::vector<uint8_t> bytes24 = Header_Make(1, 24);
        bytes24.reserve(44 + FRAMES * CHANNELS * 3);
        for (uint64_t i = 0; i < FRAMES * CHANNELS * 3; ++i)
            bytes24.push_back(static_cast<uint8_t>(random()));
        File_Write(wav24, bytes24);

        // Floats of 24-bit sound within [-1, 1), as editors export them.
        wav_float = dir + "/ten_minutes_float.wav";
        std::vector<uint8_t> bytes_float = Header_Make(3, 32);
        bytes_float.resize(44 + FRAMES * CHANNELS * 4);
        for (uint64_t i = 44; i < bytes_float.size(); i += 4)
        {
            const float x = static_cast<float>(static_cast<int32_t>(random()) >> 8) / 8388608.0f;
            std::memcpy(bytes_float.data() + i, &x, 4);
        }
        File_Write(wav_float, bytes_float);

        for (const uint16_t bits : {16, 24})
        {
            std::string &path = bits == 16 ? aiff16 : aiff24;
            path = dir + "/ten_minutes_" + std::to_string(bits) + ".aiff";
            std::vector<uint8_t> bytes_aiff = Header_MakeAiff(bits);
            const size_t header = bytes_aiff.size();
            bytes_aiff.resize(header + FRAMES * CHANNELS * bits / 8);
            for (size_t i = header; i < bytes_aiff.size(); ++i)
                bytes_aiff[i] = static_cast<uint8_t>(random());
            File_Write(path, bytes_aiff);
        }
    }
    ~BenchFiles()
    {
        for (const char *name : {"/ten_minutes.wav", "/ten_minutes_24.wav", "/ten_minutes_float.wav", "/saved.wav",
                                 "/saved_sndfile.wav", "/ten_minutes_16.aiff", "/ten_minutes_24.aiff"})
            unlink((dir + name).c_str());
        rmdir(dir.c_str());
    }
};

BenchFiles &Files()
{
    static BenchFiles files;
    return files;
}

// Messages would only slow the runs down and clutter the report.
struct Quiet
{
    Quiet() : previous(Message_SinkSet([](MessageLevel, const std::string &) {})) {}
    ~Quiet() { Message_SinkSet(std::move(previous)); }
    MessageSink previous;
};

// WAVE files of 16 and 24 bits and float (32); AIFF files of 16 and 24 bits (116, 124).
const std::string &Path_ByKind(int64_t kind)
{
    switch (kind)
    {
    case 24: return Files().wav24;
    case 32: return Files().wav_float;
    case 116: return Files().aiff16;
    case 124: return Files().aiff24;
    default: return Files().wav;
    }
}

uint64_t DataBytes_ByKind(int64_t kind)
{
    return FRAMES * CHANNELS * (kind % 100 == 24 ? 3 : kind == 32 ? 4 : 2);
}

// What the project does to open a file: read the header, allocate the waves,
// load them. The waves are freed after each run. The argument names the file:
// 16 and 24 bits, 32 for float; 116 and 124 for AIFF of 16 and 24 bits.
void Open_Kelvoran(benchmark::State &state)
{
    Quiet quiet;
    const std::string path = Path_ByKind(state.range(0));
    for (auto _ : state)
    {
        File file;
        file.m_file_name = path;
        if (!file.Format_Detect())
            state.SkipWithError("detect failed");
        Wave waves[CHANNELS];
        Wave *pointers[CHANNELS] = {&waves[0], &waves[1]};
        for (Wave &wave : waves)
            wave.Data_Allocate(file.m_info.samples_num);
        if (!file.Waves_Load(pointers, CHANNELS))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(waves[1].m_data[FRAMES - 1]);
        for (Wave &wave : waves)
            while (wave.m_references_count)
                wave.Reference_Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DataBytes_ByKind(state.range(0))));
}
BENCHMARK(Open_Kelvoran)
    ->Arg(16)
    ->Arg(24)
    ->Arg(32)
    ->Arg(116)
    ->Arg(124)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// libsndfile reading the whole file as ints into one buffer: a fresh one per run,
// as a program holding the samples would (second argument 0), or one made and
// touched before the runs (1), for libsndfile's reading and conversion alone,
// without the first touch of fresh memory that the other pays (this machine's
// page faults are dear; our waves ask for huge pages).
void Open_Libsndfile(benchmark::State &state)
{
    const std::string path = Path_ByKind(state.range(0));
    const bool touched = state.range(1) != 0;
    std::vector<int> reused(touched ? FRAMES * CHANNELS : 0, 1);
    for (auto _ : state)
    {
        SF_INFO info = {};
        SNDFILE *sound = sf_open(path.c_str(), SFM_READ, &info);
        if (!sound)
            state.SkipWithError("sf_open failed");
        std::unique_ptr<int[]> fresh(touched ? nullptr : new int[static_cast<size_t>(info.frames) * info.channels]);
        int *samples = touched ? reused.data() : fresh.get();
        if (sf_readf_int(sound, samples, info.frames) != static_cast<sf_count_t>(FRAMES))
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(samples[FRAMES * CHANNELS - 1]);
        sf_close(sound);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DataBytes_ByKind(state.range(0))));
}
BENCHMARK(Open_Libsndfile)
    ->ArgsProduct({{16, 24, 32, 116, 124}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor: the same bytes already in memory, split and widened into two
// arrays that are already mapped.
void Reference_InMemoryDeinterleave(benchmark::State &state)
{
    const uint8_t *data = Files().bytes.data() + 44;
    std::vector<int32_t> left(FRAMES), right(FRAMES);
    for (auto _ : state)
    {
        for (uint64_t f = 0; f < FRAMES; ++f)
        {
            const uint8_t *p = data + f * 4;
            left[f] = static_cast<int32_t>(static_cast<uint32_t>(p[0] | (p[1] << 8)) << 16);
            right[f] = static_cast<int32_t>(static_cast<uint32_t>(p[2] | (p[3] << 8)) << 16);
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DATA_BYTES));
}
BENCHMARK(Reference_InMemoryDeinterleave)->Unit(benchmark::kMillisecond)->UseRealTime();

// The loaded waves, kept for the save runs.
struct LoadedFile
{
    File file;
    Wave waves[CHANNELS];

    LoadedFile()
    {
        Quiet quiet;
        file.m_file_name = Files().wav;
        file.Format_Detect();
        Wave *pointers[CHANNELS] = {&waves[0], &waves[1]};
        for (Wave &wave : waves)
            wave.Data_Allocate(file.m_info.samples_num);
        file.Waves_Load(pointers, CHANNELS);
        file.m_file_name = Files().dir + "/saved.wav";
        file.m_save_name_chosen = true;
    }
    ~LoadedFile()
    {
        for (Wave &wave : waves)
            while (wave.m_references_count)
                wave.Reference_Release();
    }
};

LoadedFile &Loaded()
{
    static LoadedFile loaded;
    return loaded;
}

// A save writes a temporary file, flushes it to the disk and renames it.
void Save_Kelvoran(benchmark::State &state)
{
    Quiet quiet;
    File &file = Loaded().file;
    for (auto _ : state)
        if (!file.Save())
            state.SkipWithError("save failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DATA_BYTES));
}
BENCHMARK(Save_Kelvoran)->Unit(benchmark::kMillisecond)->UseRealTime();

// libsndfile writing the same samples (interleaved ints, made once) as 16-bit
// PCM; with argument 1 the file is also flushed to the disk, as our save does.
void Save_Libsndfile(benchmark::State &state)
{
    const bool flush = state.range(0) != 0;
    const Wave *waves = Loaded().waves;
    std::unique_ptr<int[]> samples(new int[FRAMES * CHANNELS]);
    for (uint64_t f = 0; f < FRAMES; ++f)
        for (int c = 0; c < CHANNELS; ++c)
            samples[f * CHANNELS + c] = waves[c].m_data[f];
    const std::string path = Files().dir + "/saved_sndfile.wav";
    for (auto _ : state)
    {
        SF_INFO info = {};
        info.samplerate = RATE;
        info.channels = CHANNELS;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE *sound = sf_open(path.c_str(), SFM_WRITE, &info);
        if (!sound)
            state.SkipWithError("sf_open failed");
        if (sf_writef_int(sound, samples.get(), FRAMES) != static_cast<sf_count_t>(FRAMES))
            state.SkipWithError("short write");
        if (flush)
            sf_write_sync(sound); // fsync
        sf_close(sound);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DATA_BYTES));
}
BENCHMARK(Save_Libsndfile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
