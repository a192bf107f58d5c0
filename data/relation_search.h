#pragma once

#include <cstdint>

// The arithmetic behind the resample dialog's cycle sizes: a fraction of cycle
// sizes (output per input) from a decimal relation, and lowest terms from two
// sample rates. Pure functions; the dialog only shows their results.

// The search gives up at this input cycle size.
constexpr uint32_t RELATION_SEARCH__CYCLE_SAMPLES_IN_LIMIT = 1000000;

struct RelationFraction
{
    uint32_t cycle_samples_out = 0;
    uint32_t cycle_samples_in = 0;
    double relation_result = 0.0; // cycle_samples_out / cycle_samples_in
    double error = 0.0;           // relative deviation from the relation, >= 0
};

// Finds the smallest input cycle size d whose output size m = round(d × relation)
// deviates from `relation` by a ratio below 1 + bound (or exactly matches when the
// bound is 0).
// - Not `more_exact`: starts at d = 1 with `tolerance` as the bound.
// - `more_exact`: continues from `fraction` (its input size and error as the
//   bound), so it finds the next larger size with a strictly smaller error; after
//   an exact fraction it starts one size further and looks for the next exact one.
// On success `fraction` holds the result. False, with `fraction` unchanged, when
// no size below RELATION_SEARCH__CYCLE_SAMPLES_IN_LIMIT matches, when the output
// size would leave the signed 32-bit range (it only grows from there), or when
// the relation is not a positive finite number.
bool Relation_Search(double relation, double tolerance, bool more_exact, RelationFraction &fraction);

// Greatest common divisor by Euclid's algorithm; (a, 0) gives a.
uint32_t Rates_GreatestCommonDivisor(uint32_t a, uint32_t b);
