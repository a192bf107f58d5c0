#pragma once

#include <cstddef>
#include <cstdint>

struct FileInfo;

// How one sample is stored in a file. The format record does not name the
// encoding; it follows from the record:
// - raw files: integers by bits per sample (8 unsigned, 16, 24, 32 signed);
// - RIFF files of subformat FILE_SUBFORMAT__FLOAT: IEEE floats of 32 or 64 bits;
// - other RIFF files: integer PCM by bits per sample; 24 bits in containers of
//   four bytes are S24_IN_32;
// - AIFF files: big-endian, floats for FILE_SUBFORMAT__FLOAT, integers by bits
//   per sample for the others, little-endian ones for "sowt"; 8 bits are signed
//   either way.
// Samples in memory are always signed 32-bit, left-aligned. Without a suffix an
// encoding is little-endian.
enum class SampleEncoding
{
    NONE, // no encoding the loader and the saver know
    U8,
    S16,
    S24,       // three bytes, little-endian
    S32,
    S24_IN_32, // four bytes; right- or left-justified, decided per file on loading
    F32,
    F64,
    S8,
    S16_BE,
    S24_BE,
    S32_BE,
    F32_BE,
    F64_BE,
};

// Bytes one sample takes in a frame; 0 for NONE.
unsigned SampleEncoding_GetBytes(SampleEncoding encoding);
// How the loader reads a file of this record whose samples take `container_bytes`
// each (File::m_container_bytes).
SampleEncoding SampleEncoding_ForLoad(const FileInfo &info, uint32_t container_bytes);
// How the saver writes a file of this record (never S24_IN_32: 24 bits are written
// packed).
SampleEncoding SampleEncoding_ForSave(const FileInfo &info);

// What a decode found that the caller reports or acts on once per file.
struct SampleDecodeTally
{
    uint64_t clipped = 0;    // float samples out of the 32-bit range, or NaN
    uint32_t low_bytes = 0;  // S24_IN_32: the low bytes of every container, or-ed
};

// Reads `frames_num` samples of one channel, `stride` bytes apart, into `out`.
// S24 and S24_BE read four bytes at each sample: up to one byte past the last
// sample must be readable. S24_IN_32 stores each container as it is (left-justified);
// Samples_RightJustify24 turns them afterwards when the file says so.
void Channel_Decode(SampleEncoding encoding, const uint8_t *in, size_t stride, size_t frames_num, int32_t *out,
                    SampleDecodeTally &tally);
// Writes `frames_num` samples of one channel into frames `stride` bytes apart;
// nothing outside the samples' own bytes is written. NONE and S24_IN_32 write
// nothing.
void Channel_Encode(SampleEncoding encoding, const int32_t *in, size_t frames_num, uint8_t *out, size_t stride);
