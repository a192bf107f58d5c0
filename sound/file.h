#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ByteSource;
class Wave;

constexpr int32_t FILE_FORMAT__NONE = 0;
constexpr int32_t FILE_FORMAT__RAW = 1;
constexpr int32_t FILE_FORMAT__RIFF = 2;
constexpr int32_t FILE_FORMAT__AIFF = 3;

// RIFF subformats: the format tag of the "fmt " chunk (an extensible chunk gives
// the tag of its sub-format). A float file has FILE_SUBFORMAT__FLOAT and 32 or 64
// bits per sample.
constexpr int32_t FILE_SUBFORMAT__PCM = 1;
constexpr int32_t FILE_SUBFORMAT__FLOAT = 3;
// AIFF subformats: the kind of the file, which a save writes again. Plain AIFF
// (big-endian integers) is FILE_SUBFORMAT__PCM; the AIFF-C kinds follow by their
// compression type: "NONE" (big-endian integers), "fl32" and "fl64" (floats: the
// same FILE_SUBFORMAT__FLOAT as WAVE's, 32 or 64 bits saying which) and "sowt"
// (little-endian integers). The dialog lists them by these numbers.
constexpr int32_t FILE_SUBFORMAT__AIFC_NONE = 2;
constexpr int32_t FILE_SUBFORMAT__AIFC_SOWT = 4;

constexpr int32_t FILE_WAVES_MAX = 1024;
constexpr int32_t RIFF_CHUNKS_MAX = 1024;
constexpr uint32_t FILE_LOAD_BLOCK_SIZE = 65536;

// The format record of a sound file.
struct FileInfo
{
    int32_t format = FILE_FORMAT__NONE;
    int32_t subformat = 0; // RIFF: the format tag (1 for PCM, 3 for float); AIFF: its kind; raw: 0
    // 8, 16, 24, 32 for integers (24 also for 24 bits in 32-bit containers, see
    // File::m_container_bytes; 16 for 12 bits in 16-bit containers, whose 12
    // valid_bits keeps, and AIFF sizes between them read as the next of these);
    // 32 or 64 for floats
    uint16_t bits_per_sample = 0;
    uint16_t channels_num = 0;
    uint32_t sample_rate = 0;
    uint64_t samples_num = 0; // samples per channel
    // The speaker layout and the bits of each container that hold the sample, as
    // a WAVE_FORMAT_EXTENSIBLE "fmt " chunk gives them (valid bits also from a
    // plain chunk whose bits fill no whole bytes); has_channel_mask is false for a
    // file that gives none, valid_bits 0.
    bool has_channel_mask = false;
    uint32_t channel_mask = 0;
    uint16_t valid_bits = 0;
};

// Where a chunk the reader does not interpret stood, and is written back: before
// "fmt ", between "fmt " and "data", or after "data" (in AIFF: "COMM" and "SSND").
enum class RiffChunkPlace
{
    BEFORE_FMT,
    BEFORE_DATA,
    AFTER_DATA,
};

// A chunk kept with its file and written back byte for byte: "bext", "LIST",
// "iXML", "cue ", "smpl" in WAVE, "NAME", "ANNO", "MARK", "INST" in AIFF, and
// whatever else a file carries besides its format and samples.
struct RiffChunkKept
{
    char fourcc[4] = {};
    RiffChunkPlace place = RiffChunkPlace::BEFORE_DATA;
    std::vector<uint8_t> data;

    // "cue ", "smpl", "plst", a LIST of type "adtl", "MARK" and "INST" count
    // samples: they are wrong once samples moved.
    bool HoldsSamplePositions() const;
    // The chunk as messages name it: "\"cue \"", "\"LIST\" (adtl)".
    std::string Name_Get() const;
};

// The most bytes of chunks one file keeps; a chunk past it is not kept.
constexpr uint64_t FILE_CHUNKS_KEPT__BYTES_MAX = 64ull << 20;

// What a file held when it was opened. The chunks kept with it describe that
// sound; they stay true while its waves keep these lengths and its rate.
struct FileOrigin
{
    int32_t format = FILE_FORMAT__NONE; // a WAVE file's chunks mean nothing in AIFF, and the reverse
    uint16_t channels_num = 0;
    uint32_t sample_rate = 0;
    struct WaveLength
    {
        const Wave *wave;
        uint64_t samples_num;
    };
    std::vector<WaveLength> waves;
};

// The chunk type as text for messages: printable ASCII as it is, other bytes as \xNN.
std::string Fourcc_Text(const char *fourcc);
// The same for `size` bytes of any text a file gives.
std::string Text_Escaped(const char *text, size_t size);

// The values of the file properties dialog: the type, its subformat, the sample
// rate and the bits per sample of a file's format record.
struct FileProperties
{
    int32_t format = 0;
    int32_t subformat = 0;
    uint32_t sample_rate = 0;
    uint16_t bits_per_sample = 0;
};

// One record of the chunk table (of a WAVE or an AIFF file).
struct RiffChunk
{
    char fourcc[4] = {};
    int64_t offset = 0; // of the chunk's data, just after its 8-byte header
    uint64_t size = 0;  // shortened when the chunk runs past the RIFF chunk or the file
};

// The 64-bit sizes of an RF64 or BW64 file, from its "ds64" chunk. A chunk whose
// 32-bit size is 0xFFFFFFFF takes its size from here.
struct Rf64Sizes
{
    uint64_t riff_size = 0;
    uint64_t data_size = 0;
    uint64_t sample_count = 0;
    struct Entry
    {
        char fourcc[4];
        uint64_t size;
    };
    std::vector<Entry> table; // sizes of other chunks, in the order given
};

// Where an AIFF file's samples are, from its "SSND" chunk, which may start them
// past an offset of its own.
struct AiffSamples
{
    uint64_t start = 0; // in the file
    uint64_t size = 0;  // the bytes of "SSND" from there on
    uint32_t frames = 0; // as "COMM" counts them; the samples "SSND" holds are read
    bool is_aifc = false; // the file is "AIFC", whose kind its compression type names
};

// Where File::Source_Open takes the bytes of a file on disk from: `path` opened
// read-only, null with `reason` (when given) filled when it cannot be. Tests put a
// source in between that waits or breaks; without one the disk is read directly.
using FileSourceOpener = std::function<std::unique_ptr<ByteSource>(const std::string &path, std::string *reason)>;
// Installs `opener` (an empty function: the disk) and returns the previous one.
FileSourceOpener File_SourceOpenerSet(FileSourceOpener opener);

// One sound file of the project: its path, its format record and the waves that
// hold its channels. A file is a RIFF WAVE file (also in its 64-bit forms RF64
// and BW64; PCM 8, 16, 24 or 32 bits, float 32 or 64 bits), an AIFF or AIFF-C
// file (PCM of 8 to 32 bits either way round, float 32 or 64 bits) or a
// headerless raw file whose format follows from its extension. The file only
// refers to its waves; the project owns them.
//
// Every message about the file ends with its full path in double quotes. The
// bytes normally come from the disk; Source_SetMemory makes them come from memory
// instead (tests, fuzzing) while the messages still name the path.
class File
{
public:
    File();
    ~File();
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    // The path of the file: its last component, that without extension, the
    // extension (without the dot, "" when none) and the directory ("" when none).
    std::string FileName_GetFullName() const;
    std::string FileName_GetName() const;
    std::string FileName_GetExt() const;
    std::string FileName_GetDir() const;

    // From now on Format_Detect, Raw_Setup and Waves_Load read these bytes, which
    // must outlive the file, instead of the file at m_file_name.
    void Source_SetMemory(const void *data, size_t size);
    // The file's bytes, read-only; null when they cannot be had, and then
    // `reason` (when given) says why, as the system words it.
    std::unique_ptr<ByteSource> Source_Open(std::string *reason = nullptr) const;

    // --- Format catalogue of the properties dialog (indices from 1 unless said) ---
    // 1 "RAW", 2 "RIFF", 3 "AIFF"; false for any other index.
    static bool Format_GetName(int32_t index, const char **string);
    static bool Format_IsRiff(int32_t format);
    bool IsRiff() const { return m_info.format == FILE_FORMAT__RIFF; }
    // RIFF and AIFF: the types whose subformat chooses among encodings, floats among them.
    static bool Format_HasSubformats(int32_t format);
    // RIFF's subformats: 1, 2 and float.
    static bool Subformat_IsValid(int32_t subformat);
    // The index is the subformat. RIFF: 1 → tag 1 "PCM 1", 2 → tag 2 "PCM 2",
    // 3 → float; AIFF: 1 "AIFF", 2 "AIFF-C NONE", 3 "AIFF-C float", 4 "AIFF-C sowt".
    static bool Subformat_Get(int32_t format, int32_t index, int32_t *tag, const char **string);
    // RIFF and AIFF: 1; false for any other format.
    static bool Subformat_GetDefault(int32_t format, int32_t *subformat_ix);
    // The subformat a file of `subformat` in `format` takes when it becomes
    // `new_format`: its own while the type stays, float while both types have
    // floats, else the new type's default (unchanged for a type without subformats).
    static int32_t Subformat_ForFormat(int32_t format, int32_t subformat, int32_t new_format);
    static bool Subformat_IsFloat(int32_t format, int32_t subformat)
    {
        return Format_HasSubformats(format) && subformat == FILE_SUBFORMAT__FLOAT;
    }
    static bool SampleRates_HaveList(int32_t format, int32_t subformat);
    // A rate is valid when it is above 0 taken as a signed number.
    static bool SampleRate_IsValid(int32_t format, int32_t subformat, uint32_t rate);
    static uint32_t SampleRate_GetDefault(int32_t format, int32_t subformat);
    // Index from 0: 8, 16, 24, 32 bits for raw, RIFF and AIFF; RIFF and AIFF also
    // offer 32 and 64 bits of float (is_float true; null when the caller needs no answer).
    static bool BitsPerSample_Get(int32_t format, int32_t subformat, int32_t index, uint16_t *bps,
                                  bool *is_float = nullptr);

    // --- RIFF WAVE and AIFF readers ---
    // True when the file is a RIFF WAVE or an AIFF file whose header passed; m_info
    // and the chunk table are filled then.
    bool Format_Detect();
    bool Fourcc_Read(ByteSource &file);
    bool Riff_Parse(ByteSource &file);
    // The walk over the sub-chunks of either container (m_info.format says which:
    // sizes little- or big-endian); it reports through messages and the table.
    void Chunks_Read(ByteSource &file, uint64_t form_remaining, int64_t file_remaining);
    bool Riff_Fmt_Parse(ByteSource &file);
    // Reads the chunks the reader does not interpret into m_chunks_kept.
    void Chunks_Keep(ByteSource &file);
    bool Aiff_Parse(ByteSource &file);
    bool Aiff_Comm_Parse(ByteSource &file);
    bool Aiff_Ssnd_Parse(ByteSource &file);
    // RF64 and BW64: reads the "ds64" chunk that must come first after "WAVE"
    // into m_rf64 and goes back to where it started. False, with an error, when
    // it is missing or cut short.
    bool Rf64_Ds64_Read(ByteSource &file);
    // The size of a chunk whose 32-bit size field holds `size32`: in an RF64 file
    // 0xFFFFFFFF stands for the 64-bit size in "ds64" (the data size for "data",
    // the table's entry for others) when there is one.
    uint64_t Rf64_ChunkSize_Get(const char *fourcc, uint32_t size32) const;

    // The format of a raw file; the samples number follows from the file's length
    // (0 when the file cannot be opened: the load reports that).
    void Raw_Setup(uint16_t bits, uint16_t channels, uint32_t rate);
    void BitsPerSample_Set(uint16_t bits);
    void SampleRate_Set(uint32_t rate);

    // Converts the stored samples into `waves` (m_info.channels_num allocated
    // waves), takes a reference on each and attaches them. A wave never gets more
    // samples than it holds; samples the file does not provide are 0. False when
    // the load ended early: the waves are then not attached (but hold no
    // undefined samples). The load reports its progress (bytes of the file's
    // sample data) and stops when a report answers false; m_is_load_cancelled
    // then tells the stop from a failure, and the waves' samples are left
    // undefined: the caller drops those waves.
    bool Waves_Load(Wave *const *waves, int32_t waves_num);
    // Writes the file at m_file_name in its own format (a WAVE file past 4 GiB as
    // RF64; an AIFF file that would pass 4 GiB is refused, as AIFF has no larger
    // form). An existing file there is
    // replaced only when everything was written; on failure it stays untouched.
    // A file is written only when it holds waves and every one of them holds the
    // samples it was loaded with (none m_is_unloaded). A symbolic link is saved
    // through: the file it finally points to is replaced, the link stays. An
    // existing file the user may not write, or one that is no regular file, is
    // refused; a replaced file keeps its mode and, where the user may set them,
    // its owner and group. The save reports its progress (frames written) and,
    // when a report answers false, stops with the warning that nothing was saved:
    // the file on disk stays as it was.
    bool Save();

    // The properties dialog's values become the record; true when it changed.
    bool Properties_Set(const FileProperties &properties);
    // The file's waves become `waves` in that order, and its record follows them
    // (an emptied file keeps its record: it cannot be saved); true when the list
    // changed.
    bool Waves_Set(const std::vector<Wave *> &waves);
    bool Wave_Add(int32_t offset, Wave *wave);
    bool Wave_Remove(int32_t index);
    void SelectedWaves_Remove();
    // The common samples number of the selected waves; false when none is
    // selected or when two differ.
    bool SelectedWaves_GetSamplesNum(uint64_t &samples_num) const;
    // samples_num from the longest wave, sample_rate from the last one.
    void Info_UpdateFromWaves();
    bool Wave_IsContained(int32_t project_ix) const;
    // Whether the file changed since it was opened or last saved: its state is
    // not the one it was saved in. Undoing back to that state clears it again.
    bool IsChanged() const { return m_state_id != m_state_id_saved; }

    FileInfo m_info;
    std::string m_file_name; // the full path
    bool m_save_name_chosen = false;
    bool m_is_selected = false;
    std::array<Wave *, FILE_WAVES_MAX> m_waves{};
    int32_t m_containing_waves_num = 0;
    std::vector<RiffChunk> m_riff_chunks; // at most RIFF_CHUNKS_MAX, in file order
    bool m_is_rf64 = false; // the file starts with "RF64" or "BW64"
    Rf64Sizes m_rf64;
    // Table indices of "fmt " and "data"; of "COMM" and "SSND" in an AIFF file.
    int32_t m_riff_chunk_fmt = -1;
    int32_t m_riff_chunk_data = -1;
    AiffSamples m_aiff;
    std::vector<RiffChunkKept> m_chunks_kept; // in file order
    FileOrigin m_origin;                      // set by a load that attached every wave
    std::set<int32_t> m_selected_waves;
    uint16_t m_bytes_per_sample = 0;
    uint16_t m_sample_size = 0; // bytes of one frame
    // Bytes one sample takes in a frame of the file as it is stored: channel j
    // starts j times this into the frame. 4 for 24-bit samples in 32-bit
    // containers; the bits per sample in whole bytes otherwise.
    uint16_t m_container_bytes = 0;
    int32_t m_project_ix = 0;
    bool m_is_load_cancelled = false; // the last Waves_Load was stopped by its progress
    // The identity of what the file holds: the history gives a file a new one with
    // every change and gives the old one back on undo; a save records it.
    uint64_t m_state_id = 0;
    uint64_t m_state_id_saved = 0;

    // False, with the error naming what is missing, unless the file holds waves,
    // each holds the samples it was loaded with, and a file with a header has a
    // valid sample rate to write in it. Save checks it first; the File menu asks
    // before it asks for a name.
    bool Save_IsPossible() const;

    // The speaker layout a save writes: the file's own while it keeps the channel
    // count it was opened with, otherwise the usual one for its channel count.
    uint32_t ChannelMask_Get() const;
    // FL FR for 2 channels, FL FR FC LFE BL BR for 6, ...; 0 (no speakers named)
    // past 8.
    static uint32_t ChannelMask_GetDefault(uint16_t channels);

private:
    const char *Path_Get() const { return m_file_name.c_str(); }
    // The kept chunks a save writes, saying which it leaves out: all of them when
    // the file is made of other files' waves or saved in another container, those
    // that count samples when its samples moved since it was opened.
    std::vector<const RiffChunkKept *> Chunks_ForSave() const;
    // The size of the file's outer chunk against what the file holds after its
    // header: before the walk, and after it, once the file is known to be one.
    void Form_Size_Compare(uint64_t form_size, int64_t available) const;
    void Form_Size_Report(uint64_t form_size, int64_t available) const;
    bool Waves_Convert(ByteSource &file, uint64_t start, uint64_t frames, Wave *const *waves, int32_t waves_num,
                       uint64_t &frames_done);

    const void *m_memory_data = nullptr;
    size_t m_memory_size = 0;
    bool m_is_in_memory = false;
};
