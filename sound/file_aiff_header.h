#pragma once

#include <cstdint>
#include <vector>

#include "sound/sample_encoding.h"

struct FileInfo;
struct RiffChunkKept;

// The largest FORM size an AIFF file can state: AIFF has no 64-bit form, so a
// file that would pass it is not written.
constexpr uint64_t AIFF_FORM_SIZE_MAX = UINT32_MAX;

// What an AIFF save writes around the samples.
struct AiffLayout
{
    // Up to the first sample: "FORM", "FVER" (AIFF-C), the chunks kept before
    // "COMM", "COMM", the chunks kept before "SSND", and the "SSND" chunk's header
    // with its offset and block size.
    std::vector<uint8_t> header;
    // After the last sample: the pad byte of samples of odd size, then the chunks
    // kept after "SSND".
    std::vector<uint8_t> trailer;
    // What the FORM chunk would hold; past AIFF_FORM_SIZE_MAX the layout is no
    // file (its sizes are cut) and must not be written.
    uint64_t form_size = 0;
    bool is_too_large = false;
};

// Lays out an AIFF file of `frames` frames of `info`'s channels in `encoding`,
// in the kind `info.subformat` names: plain AIFF for FILE_SUBFORMAT__PCM, AIFF-C
// for the others ("NONE", "sowt", "fl32" or "fl64" by the encoding), with the
// "FVER" chunk AIFF-C asks for. "COMM" gives the rate as an 80-bit extended
// number; "SSND" has offset and block size 0. Every chunk of odd size is
// followed by a pad byte, which the FORM size counts.
AiffLayout AiffLayout_Build(const FileInfo &info, SampleEncoding encoding, uint64_t frames,
                            const std::vector<const RiffChunkKept *> &chunks = {});

// A sample rate as the 80-bit IEEE extended number of "COMM" (big-endian): exact
// for every 32-bit rate.
void Extended80_FromRate(uint32_t rate, uint8_t bytes[10]);
// The whole number nearest to the extended number `bytes` (halves away from
// zero), and whether it was whole already. False when that is no rate from 1 to
// 2147483647: zero, negative, infinite, NaN or too large.
bool Extended80_ToRate(const uint8_t bytes[10], uint32_t &rate, bool &is_exact);
// The extended number as a double, for messages (infinite past a double's range).
double Extended80_ToDouble(const uint8_t bytes[10]);
