/*
 * Picks an output rate by probing: first the wanted rate, then a table of common rates and the
 * device's default, and last a binary search between the best hit and the wanted rate. The caller
 * supplies the probe.
 */
#include "audio/output_rate.h"

namespace {

constexpr uint32_t OUTPUT_RATE__COMMON[] = {8000,  11025, 16000, 22050, 32000,  44100,
                                            48000, 88200, 96000, 176400, 192000, 384000};

uint32_t Distance(uint32_t a, uint32_t b)
{
    return a > b ? a - b : b - a;
}

// True when `candidate` is nearer to `wanted` than `best`, the higher winning a tie.
bool IsNearer(uint32_t wanted, uint32_t candidate, uint32_t best)
{
    const uint32_t candidate_distance = Distance(wanted, candidate);
    const uint32_t best_distance = Distance(wanted, best);
    return candidate_distance < best_distance || (candidate_distance == best_distance && candidate > best);
}

} // namespace

uint32_t OutputRate_Nearest(uint32_t wanted, uint32_t device_default, const std::function<bool(uint32_t)> &is_taken)
{
    if (is_taken(wanted))
        return wanted;
    uint32_t best = 0;
    auto consider = [&](uint32_t candidate) {
        // The probe comes last, so a candidate that could not win costs no call to it.
        if (candidate != 0 && candidate != wanted && (best == 0 || IsNearer(wanted, candidate, best)) &&
            is_taken(candidate))
            best = candidate;
    };
    for (uint32_t rate : OUTPUT_RATE__COMMON)
        consider(rate);
    consider(device_default);
    if (best == 0)
        return 0;
    // `refused` is never taken and `best` always is; the gap halves each round.
    uint32_t refused = wanted;
    // Wanted 50000 on a device that takes up to 49000: the table gives 48000, the first middle
    // 49000 is taken, and later ones from 49500 down to 49001 are refused, leaving 49000.
    while (Distance(refused, best) > 1)
    {
        const uint32_t middle = refused < best ? refused + (best - refused) / 2 : best + (refused - best) / 2;
        if (is_taken(middle))
            best = middle;
        else
            refused = middle;
    }
    return best;
}
