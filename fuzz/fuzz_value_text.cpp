// Any text through the three field readers: each must stay inside the text, keep
// its target on a refusal where it promises to, and agree with a plain reading of
// the digits where it accepts.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "base/value_text.h"

namespace {

void Fuzz_Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool Text_IsDigits(const std::string &text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);

    constexpr uint32_t UINT_SENTINEL = 0xA5A5A5A5u;
    uint32_t value32 = UINT_SENTINEL;
    const bool uint_ok = Text_ToUInt(text, value32);
    Fuzz_Check(!uint_ok || value32 != 0);

    for (bool zero_allowed : {false, true})
    {
        double value = -12.5;
        const bool double_ok = Text_ToDouble(text, value, zero_allowed);
        Fuzz_Check(!double_ok || zero_allowed || value != 0.0);
    }

    constexpr uint64_t UINT64_SENTINEL = 0x5A5A5A5A5A5A5A5Aull;
    uint64_t value64 = UINT64_SENTINEL;
    const bool uint64_ok = Text_ToUInt64(text, value64);
    if (uint64_ok)
    {
        Fuzz_Check(Text_IsDigits(text));
        Fuzz_Check(std::strtoull(text.c_str(), nullptr, 10) == value64);
    }
    else
    {
        Fuzz_Check(value64 == UINT64_SENTINEL);
    }
    // Digits only that fit in 64 bits must always be taken.
    if (Text_IsDigits(text) && text.size() < 20)
        Fuzz_Check(uint64_ok);
    return 0;
}
