/*
 * Checks which playback rate OutputRate_Nearest picks when a device may refuse the wanted one. A
 * device is modelled as a predicate that says whether it takes a rate, so the tests need no sound
 * hardware. One test compares the picked rate with a table; the other counts how often the
 * predicate is asked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>

#include "audio/output_rate.h"

namespace {

// A device taking every rate of a range, as ALSA's plugins and many cards do.
std::function<bool(uint32_t)> Range(uint32_t low, uint32_t high)
{
    // Captures by value, since the returned predicate outlives the parameters.
    return [=](uint32_t rate) { return rate >= low && rate <= high; };
}

// A device taking only some rates, as a card opened without conversion does.
std::function<bool(uint32_t)> Only(std::set<uint32_t> rates)
{
    return [=](uint32_t rate) { return rates.count(rate) != 0; };
}

TEST(OutputRateNearest, TakesTheWantedRateOrTheNearestTheDeviceTakes)
{
    // A tie goes up: 46050 lies 1950 from both 44100 and 48000 and gives 48000, while 46049 lies
    // 1949 above 44100 and gives 44100.
    const struct
    {
        const char *name;
        std::function<bool(uint32_t)> is_taken;
        uint32_t device_default;
        uint32_t wanted;
        // Zero means that the device takes no rate at all.
        uint32_t expected;
    } cases[] = {
        {"range: wanted taken", Range(1000, 384000), 44100, 44100, 44100},
        {"range: odd rate taken", Range(1000, 384000), 44100, 12345, 12345},
        {"range: below it, the lowest", Range(1000, 384000), 44100, 100, 1000},
        {"range: just below it", Range(1000, 384000), 44100, 999, 1000},
        {"range: above it, the highest", Range(1000, 384000), 44100, 500000, 384000},
        {"range: far above it", Range(1000, 384000), 44100, 4000000000u, 384000},
        {"range: edge between common rates", Range(8000, 47000), 44100, 50000, 47000},
        {"range: zero is below it", Range(1000, 384000), 44100, 0, 1000},
        {"two rates: below both", Only({44100, 48000}), 48000, 22050, 44100},
        {"two rates: above both", Only({44100, 48000}), 48000, 96000, 48000},
        {"two rates: halfway takes the higher", Only({44100, 48000}), 48000, 46050, 48000},
        {"two rates: nearer the lower", Only({44100, 48000}), 48000, 46049, 44100},
        {"only the device's own odd default", Only({12345}), 12345, 8000, 12345},
        {"one common rate, far", Only({8000}), 44100, 384000, 8000},
        {"nothing taken", Only({}), 44100, 44100, 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OutputRate_Nearest(c.wanted, c.device_default, c.is_taken), c.expected);
    }
}

// Each probe may open the device: the search must stay short even across the
// whole 32-bit range.
TEST(OutputRateNearest, ProbesAFewDozenRatesAtMost)
{
    for (uint32_t wanted : {1u, 100u, 4000000000u})
    {
        SCOPED_TRACE(wanted);
        int probes = 0;
        const auto is_taken = [&](uint32_t rate) {
            // The count is captured by reference, so it stays right even if the predicate is
            // copied on its way.
            ++probes;
            return rate >= 1000 && rate <= 384000;
        };
        OutputRate_Nearest(wanted, 44100, is_taken);
        // Halving a 32-bit range down to one value takes about 32 probes, so the bound leaves as
        // many again for other tries.
        EXPECT_LE(probes, 64);
    }
}

} // namespace
