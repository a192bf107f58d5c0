#pragma once

#include <cstddef>
#include <cstdint>

// 24-bit integer samples: packed in three bytes, or in the low three bytes of a
// 32-bit container (what ALSA's S24_LE and its recorder write).

// Three bytes each, `stride` apart; reads one byte past each sample.
void Channel_DecodeS24(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out);
void Channel_EncodeS24(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride);
// The same, most significant byte first (AIFF).
void Channel_DecodeS24Be(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out);
void Channel_EncodeS24Be(const int32_t *in, size_t frames_num, uint8_t *out, size_t stride);

// Containers of four bytes read as they are; or-s their low bytes into `low_bytes`.
void Channel_DecodeS24In32(const uint8_t *in, size_t stride, size_t frames_num, int32_t *out, uint32_t &low_bytes);

// 24 bits in 32-bit containers are right-justified (sign in bit 23, as written by
// most recorders) unless every container has a zero low byte: only then are they
// left-justified as the container format's own rule says. Samples read as
// left-justified containers become right-justified ones: the low 24 bits
// sign-extended and shifted up by 8.
bool Samples_AreRightJustified24(uint32_t low_bytes);
void Samples_RightJustify24(int32_t *samples, uint64_t samples_num);
