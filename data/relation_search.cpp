#include "data/relation_search.h"

#include <cmath>

bool Relation_Search(double relation, double tolerance, bool more_exact, RelationFraction &fraction)
{
    const double r = relation;
    if (!(r > 0.0) || !std::isfinite(r))
        return false;

    uint32_t d = 1;
    double t = tolerance;
    if (more_exact)
    {
        d = fraction.cycle_samples_in;
        t = fraction.error;
    }
    const double limit = t + 1.0;
    // The last fraction was exact: only the next exact one can be better. A size
    // typed at the top of the range must not wrap round to the small ones.
    if (more_exact && t == 0.0)
    {
        if (d >= RELATION_SEARCH__CYCLE_SAMPLES_IN_LIMIT)
            return false;
        d = d + 1;
    }

    for (; d < RELATION_SEARCH__CYCLE_SAMPLES_IN_LIMIT; d++)
    {
        const double rounded = static_cast<double>(d) * r + 0.5;
        // The output size only grows with d: past the 32-bit range nothing fits any more.
        if (!(rounded < 2147483648.0))
            return false;
        const int32_t m = static_cast<int32_t>(rounded);
        const double q = static_cast<double>(m) / static_cast<double>(d);
        double e = q / r;
        if (e < 1.0)
            e = 1.0 / e;
        const bool accepted = t == 0.0 ? e <= limit : e < limit;
        if (accepted)
        {
            fraction.cycle_samples_out = static_cast<uint32_t>(m);
            fraction.cycle_samples_in = d;
            fraction.relation_result = q;
            fraction.error = e - 1.0;
            return true;
        }
    }
    return false;
}

uint32_t Rates_GreatestCommonDivisor(uint32_t a, uint32_t b)
{
    while (b != 0)
    {
        const uint32_t rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}
