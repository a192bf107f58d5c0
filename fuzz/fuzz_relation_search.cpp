// The resample dialog's fields as typed: a relation, a tolerance and an input cycle
// size, one per line, read as the dialog reads them; then the search, and a few
// "more exact" steps after it as the user would click them. Every result must be
// a fraction the dialog can show and use.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/value_text.h"
#include "data/relation_search.h"

namespace {

void Fuzz_Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::vector<std::string> Lines_Split(const std::string &text, size_t count)
{
    std::vector<std::string> lines(count);
    size_t ix = 0;
    for (char c : text)
    {
        if (c == '\n' && ix + 1 < count)
            ++ix;
        else
            lines[ix] += c;
    }
    return lines;
}

void Fraction_Check(const RelationFraction &fraction, uint32_t cycle_in_from)
{
    Fuzz_Check(fraction.cycle_samples_in >= 1);
    Fuzz_Check(fraction.cycle_samples_in >= cycle_in_from);
    Fuzz_Check(fraction.cycle_samples_in < RELATION_SEARCH__CYCLE_SAMPLES_IN_LIMIT);
    Fuzz_Check(fraction.cycle_samples_out <= uint32_t(INT32_MAX));
    Fuzz_Check(fraction.relation_result ==
               double(fraction.cycle_samples_out) / double(fraction.cycle_samples_in));
    Fuzz_Check(fraction.error >= 0.0 && std::isfinite(fraction.error));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<std::string> lines = Lines_Split(std::string(reinterpret_cast<const char *>(data), size), 3);

    // The dialog keeps whatever the reader stored, usable or not.
    double relation = 1.0, tolerance = 0.0;
    uint32_t cycle_in = 1;
    Text_ToDouble(lines[0], relation, false);
    Text_ToDouble(lines[1], tolerance, true);
    Text_ToUInt(lines[2], cycle_in);

    RelationFraction fraction;
    if (Relation_Search(relation, tolerance, false, fraction))
    {
        Fraction_Check(fraction, 1);
        for (int step = 0; step < 3; ++step)
        {
            const RelationFraction before = fraction;
            if (!Relation_Search(relation, tolerance, true, fraction))
            {
                Fuzz_Check(std::memcmp(&before, &fraction, sizeof fraction) == 0);
                break;
            }
            Fraction_Check(fraction, before.cycle_samples_in);
            Fuzz_Check(fraction.cycle_samples_in > before.cycle_samples_in);
            Fuzz_Check(before.error == 0.0 ? fraction.error == 0.0 : fraction.error <= before.error);
        }
    }

    // "More exact" from cycle sizes typed by hand, with the last error shown.
    RelationFraction typed;
    typed.cycle_samples_in = cycle_in;
    typed.error = std::fabs(tolerance);
    if (Relation_Search(relation, tolerance, true, typed))
        Fraction_Check(typed, cycle_in);
    return 0;
}
