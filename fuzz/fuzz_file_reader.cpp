// Arbitrary bytes through the RIFF WAVE reader (RF64 and BW64 too) and the
// loader of every encoding, and through the raw loader, all from memory: nothing may read or write outside its buffers,
// divide by zero or trip a soft check.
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
volatile int64_t g_samples_sum = 0;

void Waves_LoadAndDrop(File &file)
{
    const uint16_t channels = file.m_info.channels_num;
    if (channels > FUZZ_CHANNELS_MAX)
        return;
    std::unique_ptr<Wave> waves[FUZZ_CHANNELS_MAX];
    Wave *pointers[FUZZ_CHANNELS_MAX] = {};
    for (uint16_t j = 0; j < channels; ++j)
    {
        waves[j] = std::make_unique<Wave>();
        waves[j]->Data_Allocate(file.m_info.samples_num);
        pointers[j] = waves[j].get();
    }
    file.Waves_Load(pointers, channels);
    // Every sample must be defined after any load, ended early or not.
    int64_t sum = 0;
    for (uint16_t j = 0; j < channels; ++j)
        for (uint64_t i = 0; waves[j]->m_data && i < waves[j]->m_samples_num; ++i)
            sum += waves[j]->m_data[i];
    g_samples_sum = sum; // keeps the reads from being dropped
    for (uint16_t j = 0; j < channels; ++j)
        while (waves[j]->m_references_count > 0)
            waves[j]->Reference_Release();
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
            Waves_LoadAndDrop(file);
    }
    {
        static const uint16_t bits[] = {8, 16, 24, 32};
        File file;
        file.m_file_name = "/fuzz/input.raw";
        file.Source_SetMemory(data, size);
        file.Raw_Setup(bits[size % 4], static_cast<uint16_t>(1 + (size / 4) % 3), 48000);
        Waves_LoadAndDrop(file);
    }
    return 0;
}
