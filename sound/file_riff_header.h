#pragma once

#include <cstdint>
#include <vector>

#include "sound/sample_encoding.h"

struct FileInfo;
struct RiffChunkKept;

// The largest RIFF size a WAVE file can state; a file whose size would pass it is
// written as RF64.
constexpr uint64_t RIFF_SIZE_MAX = UINT32_MAX;

// What a WAVE save writes around the samples.
struct RiffLayout
{
    // Up to the first sample: "RIFF", "fmt ", the chunks kept before "data", and
    // the "data" chunk's own header.
    std::vector<uint8_t> header;
    // After the last sample: the pad byte of data of odd size, then the chunks
    // kept after "data".
    std::vector<uint8_t> trailer;
    bool is_rf64 = false;
};

// Lays out a WAVE file of `frames` frames of `info`'s channels in `encoding`, with
// `chunks` in their places. Files of one or two channels of 8 or 16 bits get the
// plain PCM tag (the canonical 44 bytes when no chunk is kept); more channels or
// bits get WAVE_FORMAT_EXTENSIBLE with `channel_mask`. Floats get the float tag
// (or its extensible form) and a "fact" chunk holding the frame count, as the
// WAVE rules ask of every format but PCM. Every chunk of odd size is followed by
// a pad byte, which the sizes count. When the RIFF size would pass RIFF_SIZE_MAX
// the layout is RF64: "RF64", a "ds64" chunk right after "WAVE" with the 64-bit
// sizes, and 0xFFFFFFFF in every 32-bit size they stand for.
RiffLayout RiffLayout_Build(const FileInfo &info, SampleEncoding encoding, uint64_t frames, uint32_t channel_mask,
                            const std::vector<const RiffChunkKept *> &chunks = {});
