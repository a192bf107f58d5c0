// Arbitrary bytes through the RIFF WAVE reader (RF64 and BW64 too), the AIFF and
// AIFF-C reader and the loader of every encoding, and through the raw loader, all
// from memory: nothing may read or write outside its buffers, divide by zero or
// trip a soft check.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/debug_check.h"
#include "base/message.h"
#include "data/wave.h"
#include "sound/file.h"

namespace {

constexpr uint16_t FUZZ_CHANNELS_MAX = 16; // the project's limit a file

struct LoadedWaves
{
    std::unique_ptr<Wave> waves[FUZZ_CHANNELS_MAX];

    ~LoadedWaves()
    {
        for (const std::unique_ptr<Wave> &wave : waves)
            while (wave && wave->m_references_count > 0)
                wave->Reference_Release();
    }
};

// Loads the file into waves whose arrays start out filled with `fill`.
void Waves_LoadOver(File &file, uint16_t channels, uint32_t fill, LoadedWaves &loaded)
{
    Wave *pointers[FUZZ_CHANNELS_MAX] = {};
    for (uint16_t j = 0; j < channels; ++j)
    {
        loaded.waves[j] = std::make_unique<Wave>();
        if (loaded.waves[j]->Data_Allocate(file.m_info.samples_num))
            std::fill_n(loaded.waves[j]->m_data.get(), loaded.waves[j]->m_samples_num, int32_t(fill));
        pointers[j] = loaded.waves[j].get();
    }
    file.Waves_Load(pointers, channels);
}

// Every sample must be defined after any load, ended early or not: a load over
// two different fillings gives the same samples, so none was left as it was.
void Waves_LoadTwiceAndCompare(File &file)
{
    const uint16_t channels = file.m_info.channels_num;
    if (channels > FUZZ_CHANNELS_MAX)
        return;
    LoadedWaves first;
    LoadedWaves second;
    Waves_LoadOver(file, channels, 0x5A5A5A5Au, first);
    Waves_LoadOver(file, channels, 0xA5A5A5A5u, second);
    for (uint16_t j = 0; j < channels; ++j)
    {
        const Wave &a = *first.waves[j];
        const Wave &b = *second.waves[j];
        if (a.m_samples_num != b.m_samples_num || bool(a.m_data) != bool(b.m_data))
            std::abort();
        if (a.m_data && !std::equal(a.m_data.get(), a.m_data.get() + a.m_samples_num, b.m_data.get()))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool installed = [] {
        Message_SinkSet([](MessageLevel, const std::string &) {});
        Debug_CheckHookSet([](const char *, const char *, int) { std::abort(); });
        return true;
    }();
    (void)installed;

    {
        File file;
        file.m_file_name = "/fuzz/input.wav";
        file.Source_SetMemory(data, size);
        if (file.Format_Detect())
            Waves_LoadTwiceAndCompare(file);
    }
    {
        static const uint16_t bits[] = {8, 16, 24, 32};
        File file;
        file.m_file_name = "/fuzz/input.raw";
        file.Source_SetMemory(data, size);
        file.Raw_Setup(bits[size % 4], static_cast<uint16_t>(1 + (size / 4) % 3), 48000);
        Waves_LoadTwiceAndCompare(file);
    }
    return 0;
}
