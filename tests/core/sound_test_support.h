#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/debug_check.h"
#include "data/wave.h"
#include "sound/file.h"

class Project;

using Bytes = std::vector<uint8_t>;

void Bytes_Add16(Bytes &bytes, uint16_t value);
void Bytes_Add32(Bytes &bytes, uint32_t value);
void Bytes_AddText(Bytes &bytes, const char *text); // without the terminating zero
Bytes Bytes_Concat(const std::vector<Bytes> &parts);

// One sub-chunk: type, size (the data's unless given) and data, no pad byte.
Bytes Chunk(const char *type, const Bytes &data);
Bytes Chunk_Sized(const char *type, uint32_t declared_size, const Bytes &data);
// The 16-byte "fmt " data; the byte rate is block align × rate.
Bytes Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t block_align, uint16_t bits);
// The 40-byte extensible "fmt " data with the given sub-format code in the GUID.
Bytes Fmt_Extensible(uint16_t channels, uint32_t rate, uint16_t block_align, uint16_t bits, uint16_t valid_bits,
                     uint16_t subformat_code, uint32_t channel_mask = 0x3F);
// "RIFF", the size (of what follows it unless given), "WAVE" and the chunks.
Bytes Riff(const Bytes &chunks);
Bytes Riff_Sized(uint32_t declared_size, const Bytes &chunks);
// The canonical 44-byte header with `data` after it.
Bytes Wav_Canonical(uint16_t channels, uint16_t bits, uint32_t rate, const Bytes &data);
// What a save writes for integer PCM `data` of a file that keeps no chunks and had
// no layout of its own: the canonical file for 1 or 2 channels of 8 or 16 bits,
// the extensible form with the usual layout otherwise; a pad byte after odd data.
Bytes Wav_AsSaved(uint16_t channels, uint16_t bits, uint32_t rate, const Bytes &data);

// --- AIFF: big-endian sizes and fields ---
void Bytes_Add16Be(Bytes &bytes, uint16_t value);
void Bytes_Add32Be(Bytes &bytes, uint32_t value);
// One chunk with a big-endian size (the data's unless given), no pad byte.
Bytes ChunkBe(const char *type, const Bytes &data);
Bytes ChunkBe_Sized(const char *type, uint32_t declared_size, const Bytes &data);
// "FORM", the size (of what follows it unless given), `type` ("AIFF", "AIFC") and the chunks.
Bytes Form(const char *type, const Bytes &chunks);
Bytes Form_Sized(uint32_t declared_size, const char *type, const Bytes &chunks);
// The 80-bit extended number of a whole rate, as "COMM" holds it.
Bytes Extended80(uint32_t rate);
// "COMM" data: AIFF's 18 bytes; AIFF-C's add the compression type and its name.
Bytes Comm(uint16_t channels, uint32_t frames, uint16_t bits, uint32_t rate);
Bytes Comm_Aifc(uint16_t channels, uint32_t frames, uint16_t bits, uint32_t rate, const char *compression,
                const std::string &name);
// "SSND" data: the offset, block size 0, `offset` filler bytes, the samples.
Bytes Ssnd(const Bytes &samples, uint32_t offset = 0);
// A plain AIFF file of big-endian `samples` with nothing else in it.
Bytes Aiff_Plain(uint16_t channels, uint16_t bits, uint32_t rate, const Bytes &samples);

// A file read from memory with waves owned here, as the project would make them.
struct MemoryFile
{
    explicit MemoryFile(Bytes bytes, const std::string &path = "/sounds/test.wav");
    ~MemoryFile();

    bool Detect() { return file.Format_Detect(); }
    // Allocates m_info.channels_num waves of m_info.samples_num samples and loads them.
    bool Load();

    Bytes bytes;
    File file;
    std::vector<std::unique_ptr<Wave>> waves;
};

// Releases every reference a test took, so the waves end quietly.
void Wave_ReleaseAll(Wave &wave);

// A fresh directory, removed with its contents at the end.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    const std::string &Path() const { return m_path; }
    std::string Join(const std::string &name) const { return m_path + "/" + name; }
    std::vector<std::string> Names() const;

private:
    std::string m_path;
};

void File_WriteBytes(const std::string &path, const Bytes &bytes);

// `text` quoted for the shell.
std::string Shell_Quote(const std::string &text);
// What sox decodes from `path`: interleaved signed 32-bit samples, without dither.
// The running test fails when sox cannot decode the file.
std::vector<int32_t> Sox_Decode(const std::string &path);
Bytes File_ReadBytes(const std::string &path);
// Runs a shell command; the test fails when it does not end with status 0.
void Shell_Run(const std::string &command);
// Compares two sample lists and names the first few places they differ.
void Samples_ExpectEqual(const std::vector<int32_t> &ours, const std::vector<int32_t> &theirs, const std::string &what);

// Fails the running test on every soft check that fires while it lives.
class DebugCheckFailsTest
{
public:
    DebugCheckFailsTest();
    ~DebugCheckFailsTest();

private:
    DebugCheckHook m_previous;
};

// Everything an action may change, as plain values: two states compare equal only
// when every sample, rate, flag, record and wave list is the same.
struct ProjectState
{
    struct WaveState
    {
        std::vector<int32_t> samples;
        uint32_t rate;
        bool is_unloaded;
        bool has_data;
        bool operator==(const WaveState &o) const
        {
            return samples == o.samples && rate == o.rate && is_unloaded == o.is_unloaded && has_data == o.has_data;
        }
    };
    struct FileState
    {
        std::string path;
        int32_t format, subformat;
        uint16_t bits, channels, bytes_per_sample;
        uint32_t rate;
        uint64_t samples_num;
        std::vector<int32_t> waves;
        bool operator==(const FileState &o) const
        {
            return path == o.path && format == o.format && subformat == o.subformat && bits == o.bits &&
                   channels == o.channels && bytes_per_sample == o.bytes_per_sample && rate == o.rate &&
                   samples_num == o.samples_num && waves == o.waves;
        }
    };
    std::vector<WaveState> waves;
    std::vector<FileState> files;
    bool operator==(const ProjectState &o) const { return waves == o.waves && files == o.files; }
    bool operator!=(const ProjectState &o) const { return !(*this == o); }

    static ProjectState Get(const Project &project);
};

void PrintTo(const ProjectState &state, std::ostream *os);
