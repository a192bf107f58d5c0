#pragma once

#include <cstddef>
#include <cstdint>

// IEEE float samples (32 and 64 bits, little- or big-endian): x stands for the sample
// round (x × 2^31), clipped to the 32-bit range; written back as sample / 2^31.
// A 32-bit float file whose every value is a multiple of 2^-31 within [-1, 1)
// (any file made from 8-, 16- or 24-bit sound) comes back byte for byte; other
// values lose what lies below 2^-31 and beyond the 32-bit range.

// `clipped` grows by the number of values clipped (NaN reads as 0 and counts).
void Channel_DecodeF32(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out, uint64_t &clipped);
void Channel_DecodeF64(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out, uint64_t &clipped);
void Channel_EncodeF32(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride);
void Channel_EncodeF64(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride);
// The same, most significant byte first (AIFF-C "fl32" and "fl64").
void Channel_DecodeF32Be(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out, uint64_t &clipped);
void Channel_DecodeF64Be(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out, uint64_t &clipped);
void Channel_EncodeF32Be(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride);
void Channel_EncodeF64Be(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride);
