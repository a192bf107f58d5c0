#pragma once

#include <cstdint>
#include <vector>

#include "sound/sample_encoding.h"

struct FileInfo;

// The largest RIFF size a WAVE file can state; a file whose size would pass it is
// written as RF64.
constexpr uint64_t RIFF_SIZE_MAX = UINT32_MAX;

// Builds the header that File::Save writes before `frames` frames of `info`'s
// channels in `encoding`, the "data" chunk's own header included. Integer PCM
// gets the canonical 44-byte header (format tag 1); floats get format tag 3 with
// an 18-byte "fmt " chunk and a "fact" chunk holding the frame count, as the
// WAVE rules ask of every format but PCM. When the RIFF size would pass
// RIFF_SIZE_MAX the header is an RF64 one: "RF64", a "ds64" chunk right after
// "WAVE" with the 64-bit sizes, and 0xFFFFFFFF in every 32-bit size they stand
// for. Answers whether it is RF64. No pad byte follows data of odd size.
bool RiffHeader_Build(const FileInfo &info, SampleEncoding encoding, uint64_t frames, std::vector<uint8_t> &header);
