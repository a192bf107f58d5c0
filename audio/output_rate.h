#pragma once

#include <cstdint>
#include <functional>

// The sample rate to open an output at when the device does not take the waves'
// own: the nearest one it does. Kept apart from the device layer so that the
// choice is tested without one.
//
// `wanted` itself when `is_taken` accepts it. Otherwise the nearest of the common
// rates (8000 Hz to 384000 Hz) and `device_default` that is taken, then moved
// toward `wanted` by halving the gap for as long as the rates in between are
// taken, which finds the edge of a device that takes a continuous range (about 32
// probes at most). Equally near rates: the higher. 0 when no rate tried is taken.
uint32_t OutputRate_Nearest(uint32_t wanted, uint32_t device_default, const std::function<bool(uint32_t)> &is_taken);
