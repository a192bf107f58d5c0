// The RIFF WAVE header reader: strict about "fmt ", lenient about sizes (a size
// that does not match the file is a warning, not a failure). RF64 and BW64 files
// take the same walk; their 64-bit sizes come from "ds64" (file_rf64.cpp). AIFF
// files take it too, with big-endian sizes (file_aiff.cpp).
#include <cinttypes>
#include <cstring>

#include "base/debug_check.h"
#include "base/message.h"
#include "sound/byte_source.h"
#include "sound/file.h"

namespace {

uint16_t Le16(const uint8_t *bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t Le32(const uint8_t *bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

uint32_t Be32(const uint8_t *bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

bool Read32(ByteSource &file, uint32_t &value, bool is_big_endian = false)
{
    uint8_t bytes[4];
    if (file.Read(bytes, 4) != 4)
        return false;
    value = is_big_endian ? Be32(bytes) : Le32(bytes);
    return true;
}

// What the messages call the parts of a container: the file, its outer chunk,
// the chunk of its format and that of its samples.
struct ContainerNames
{
    const char *file;
    const char *form;
    const char *format;
    const char *data;
};

const ContainerNames &ContainerNames_Get(int32_t format)
{
    static const ContainerNames riff = {"RIFF", "RIFF", "fmt ", "data"};
    static const ContainerNames aiff = {"AIFF", "FORM", "COMM", "SSND"};
    return format == FILE_FORMAT__AIFF ? aiff : riff;
}

constexpr uint16_t FORMAT_TAG__PCM = 1;
constexpr uint16_t FORMAT_TAG__FLOAT = 3;
constexpr uint16_t FORMAT_TAG__EXTENSIBLE = 0xFFFE;
constexpr uint32_t FMT_SIZE__EXTENSIBLE = 40;
// An extensible "fmt " chunk names its encoding by a GUID whose first two bytes
// are the format tag and whose other 14 are always these.
constexpr uint8_t SUBFORMAT_GUID__TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};

// Encodings met in WAVE files that are not read, so that a refusal can name them.
const char *FormatTag_GetName(uint32_t tag)
{
    switch (tag)
    {
    case 0x0002: return "Microsoft ADPCM";
    case 0x0006: return "A-law";
    case 0x0007: return "mu-law";
    case 0x0011: return "IMA ADPCM";
    case 0x0031: return "GSM 6.10";
    case 0x0050: return "MPEG";
    case 0x0055: return "MPEG Layer 3";
    case 0x0092: return "AC-3 over S/PDIF";
    case 0x0161: return "Windows Media Audio";
    case 0x2000: return "AC-3";
    default: return nullptr;
    }
}

} // namespace

bool File::Format_Detect()
{
    std::string reason;
    const std::unique_ptr<ByteSource> file = Source_Open(&reason);
    if (!file)
    {
        Message_Error("can't open file :  \"%s\"", Path_Get());
        Message_Error("%s :  \"%s\"", reason.c_str(), Path_Get());
        return false;
    }
    if (!Fourcc_Read(*file))
        return false;
    return m_info.format == FILE_FORMAT__AIFF ? Aiff_Parse(*file) : Riff_Parse(*file);
}

bool File::Fourcc_Read(ByteSource &file)
{
    char fourcc[4];
    if (file.Read(fourcc, 4) != 4)
    {
        Message_Error("can't read fourcc from file :  \"%s\"", Path_Get());
        return false;
    }
    if (std::memcmp(fourcc, "RIFF", 4) == 0)
    {
        m_info.format = FILE_FORMAT__RIFF;
        return true;
    }
    // The 64-bit forms of WAVE: broadcast recorders and long recordings.
    if (std::memcmp(fourcc, "RF64", 4) == 0 || std::memcmp(fourcc, "BW64", 4) == 0)
    {
        m_info.format = FILE_FORMAT__RIFF;
        m_is_rf64 = true;
        return true;
    }
    // IFF's own form: AIFF and AIFF-C.
    if (std::memcmp(fourcc, "FORM", 4) == 0)
    {
        m_info.format = FILE_FORMAT__AIFF;
        return true;
    }
    Message_Warning("file fourcc has not been recognized :  \"%s\"", Path_Get());
    return false;
}

bool File::Riff_Parse(ByteSource &file)
{
    uint32_t riff_size32;
    if (!Read32(file, riff_size32))
    {
        Message_Error("can't read RIFF length from file :  \"%s\"", Path_Get());
        return false;
    }
    // What the file holds after the RIFF chunk's 8-byte header (at least 0 here).
    const int64_t available = static_cast<int64_t>(file.Length()) - 8;
    // An RF64 file's true size is in "ds64", after the contained type.
    if (!m_is_rf64)
        Form_Size_Compare(riff_size32, available);

    char type[4];
    if (file.Read(type, 4) != 4)
    {
        Message_Error("can't read RIFF contained type from file :  \"%s\"", Path_Get());
        return false;
    }
    if (std::memcmp(type, "WAVE", 4) != 0)
    {
        Message_Error("RIFF contained type \"%s\" isn't \"WAVE\" in file :  \"%s\"", Fourcc_Text(type).c_str(),
                      Path_Get());
        return false;
    }

    uint64_t riff_size = riff_size32;
    // A size that wraps below the contained type walks on to the end of the file,
    // as it always has for 32-bit sizes.
    uint64_t riff_remaining = static_cast<uint32_t>(riff_size32 - 4);
    if (m_is_rf64)
    {
        if (!Rf64_Ds64_Read(file))
            return false;
        if (riff_size32 == UINT32_MAX)
            riff_size = m_rf64.riff_size;
        Form_Size_Compare(riff_size, available);
        riff_remaining = riff_size >= 4 ? riff_size - 4 : 0;
    }

    Chunks_Read(file, riff_remaining, available - 4);

    if (m_riff_chunk_fmt < 0)
        Message_Error("RIFF have no \"fmt \" chunk in file :  \"%s\"", Path_Get());
    if (m_riff_chunk_data < 0)
        Message_Error("RIFF have no \"data\" chunk in file :  \"%s\"", Path_Get());
    if (m_riff_chunk_fmt < 0 || m_riff_chunk_data < 0)
        return false;

    Form_Size_Report(riff_size, available);

    if (!Riff_Fmt_Parse(file))
        return false;
    Chunks_Keep(file);
    return true;
}

void File::Form_Size_Compare(uint64_t form_size, int64_t available) const
{
    const char *form = ContainerNames_Get(m_info.format).form;
    if (form_size < static_cast<uint64_t>(available))
        Message_Warning("%s size %" PRIu64 " is smaller than file length %" PRId64 " :  \"%s\"", form, form_size,
                        available, Path_Get());
    else if (form_size > static_cast<uint64_t>(available))
        Message_Warning("%s size %" PRIu64 " is greater than file length %" PRId64 " :  \"%s\"", form, form_size,
                        available, Path_Get());
}

void File::Form_Size_Report(uint64_t form_size, int64_t available) const
{
    const ContainerNames &names = ContainerNames_Get(m_info.format);
    if (form_size > static_cast<uint64_t>(available))
    {
        const uint64_t less = form_size - static_cast<uint64_t>(available);
        Message_Warning("file have on %08" PRIx64 " (%" PRIu64 ") less bytes of data in the first %s chunk :  \"%s\"",
                        less, less, names.form, Path_Get());
    }
    else if (form_size < static_cast<uint64_t>(available))
    {
        const uint64_t more = static_cast<uint64_t>(available) - form_size;
        Message_Warning("file have more %08" PRIx64 " (%" PRIu64
                        ") bytes of data after first %s chunk (if it contains something more there, it should be in "
                        "some other chunk, instead of \"%s\") :  \"%s\"",
                        more, more, names.form, names.data, Path_Get());
    }
}

void File::Chunks_Read(ByteSource &file, uint64_t form_remaining, int64_t file_remaining)
{
    const ContainerNames &names = ContainerNames_Get(m_info.format);
    const bool is_big_endian = m_info.format == FILE_FORMAT__AIFF;
    for (;;)
    {
        if (file_remaining < 8)
        {
            Message_Warning("broken subchunk header (eof) in %s file :  \"%s\"", names.file, Path_Get());
            return;
        }
        if (form_remaining < 8)
        {
            Message_Warning("broken subchunk header (end of %s chunk) in %s file :  \"%s\"", names.form, names.file,
                            Path_Get());
            return;
        }
        // The table is full: nothing is written past it.
        if (m_riff_chunks.size() >= static_cast<size_t>(RIFF_CHUNKS_MAX))
        {
            Message_Warning("%s file have more than %d subchunks, the rest is skipped :  \"%s\"", names.file,
                            RIFF_CHUNKS_MAX, Path_Get());
            return;
        }

        RiffChunk chunk;
        if (file.Read(chunk.fourcc, 4) != 4)
        {
            Message_Warning("can't read %s chunk type from file :  \"%s\"", names.file, Path_Get());
            return;
        }
        uint32_t size32;
        if (!Read32(file, size32, is_big_endian))
        {
            Message_Warning("can't read %s chunk length from file :  \"%s\"", names.file, Path_Get());
            return;
        }
        uint64_t size = Rf64_ChunkSize_Get(chunk.fourcc, size32);
        form_remaining -= 8;
        file_remaining -= 8;

        bool is_last = false;
        if (size > static_cast<uint64_t>(file_remaining))
        {
            Message_Warning("truncated subchunk \"%s\" data (eof) in %s file :  \"%s\"",
                            Fourcc_Text(chunk.fourcc).c_str(), names.file, Path_Get());
            size = static_cast<uint64_t>(file_remaining);
            is_last = true;
        }
        if (size > form_remaining)
        {
            // A writer that left a chunk out of the outer chunk's size (often its
            // "fact") still wrote every sample its samples chunk declares: they are
            // read, as other tools read them.
            if (std::memcmp(chunk.fourcc, names.data, 4) == 0)
                Message_Warning("subchunk \"%s\" runs %" PRIu64 " bytes past the end of the %s chunk, read to its "
                                "own end, in %s file :  \"%s\"",
                                names.data, size - form_remaining, names.form, names.file, Path_Get());
            else
            {
                Message_Warning("truncated subchunk \"%s\" data (end of %s chunk) in %s file :  \"%s\"",
                                Fourcc_Text(chunk.fourcc).c_str(), names.form, names.file, Path_Get());
                size = form_remaining;
            }
            form_remaining = size; // nothing of the outer chunk is left after it
            is_last = true;
        }

        chunk.offset = static_cast<int64_t>(file.Tell());
        chunk.size = size;
        file.Seek(file.Tell() + size);
        form_remaining -= size;
        file_remaining -= static_cast<int64_t>(size);
        if (form_remaining == 0)
            is_last = true;

        // Writers put a zero pad byte after a chunk of odd size. A chunk type never
        // starts with a zero byte, so a zero there is the pad; anything else is
        // the next header of a file written without padding.
        if (!is_last && (size & 1) && file_remaining > 0)
        {
            uint8_t pad = 0xFF;
            if (file.Read(&pad, 1) == 1 && pad == 0)
            {
                form_remaining -= 1;
                file_remaining -= 1;
                if (form_remaining == 0)
                    is_last = true;
            }
            else
                file.Seek(static_cast<uint64_t>(chunk.offset) + size);
        }

        const int32_t ix = static_cast<int32_t>(m_riff_chunks.size());
        if (std::memcmp(chunk.fourcc, names.format, 4) == 0)
            m_riff_chunk_fmt = ix;
        else if (std::memcmp(chunk.fourcc, names.data, 4) == 0)
            m_riff_chunk_data = ix;
        m_riff_chunks.push_back(chunk);

        if (is_last)
            return;
    }
}

bool File::Riff_Fmt_Parse(ByteSource &file)
{
    CHECK_DEBUG(m_riff_chunk_fmt >= 0);
    CHECK_DEBUG(m_riff_chunk_data >= 0);
    if (m_riff_chunk_fmt < 0 || m_riff_chunk_data < 0)
        return false;
    const RiffChunk &fmt = m_riff_chunks[static_cast<size_t>(m_riff_chunk_fmt)];
    const RiffChunk &data = m_riff_chunks[static_cast<size_t>(m_riff_chunk_data)];

    if (fmt.size < 14)
    {
        Message_Error("RIFF \"fmt \" chunk have size %" PRIu64
                      ", smaller than is necessary by specification; in file :  \"%s\"",
                      fmt.size, Path_Get());
        return false;
    }
    const bool has_bits = fmt.size > 14;
    if (has_bits && fmt.size < 16)
    {
        Message_Error("RIFF \"fmt \" chunk have size %" PRIu64 " which is incompatible with any specification; in file :  "
                      "\"%s\"",
                      fmt.size, Path_Get());
        return false;
    }

    uint8_t bytes[FMT_SIZE__EXTENSIBLE];
    const size_t wanted = has_bits ? 16 : 14;
    if (!file.Seek(static_cast<uint64_t>(fmt.offset)) || file.Read(bytes, wanted) != wanted)
    {
        Message_Error("can't read RIFF \"fmt \" chunk from file :  \"%s\"", Path_Get());
        return false;
    }
    const uint16_t format_tag = Le16(bytes);
    const uint16_t channels = Le16(bytes + 2);
    const uint32_t sample_rate = Le32(bytes + 4);
    const uint16_t block_align = Le16(bytes + 12);

    m_info.subformat = format_tag;
    uint16_t valid_bits = 0; // of an extensible chunk; 0 when not given
    uint32_t named_tag = format_tag;
    if (format_tag == FORMAT_TAG__EXTENSIBLE && fmt.size >= FMT_SIZE__EXTENSIBLE)
    {
        // The extensible chunk's sub-format GUID holds the real tag; PCM and float
        // in it are PCM and float.
        if (file.Read(bytes + 16, FMT_SIZE__EXTENSIBLE - 16) != FMT_SIZE__EXTENSIBLE - 16)
        {
            Message_Error("can't read RIFF \"fmt \" chunk from file :  \"%s\"", Path_Get());
            return false;
        }
        valid_bits = Le16(bytes + 18);
        m_info.valid_bits = valid_bits;
        m_info.has_channel_mask = true;
        m_info.channel_mask = Le32(bytes + 20);
        if (std::memcmp(bytes + 26, SUBFORMAT_GUID__TAIL, 14) == 0)
        {
            named_tag = Le16(bytes + 24);
            if (named_tag == FORMAT_TAG__PCM || named_tag == FORMAT_TAG__FLOAT)
                m_info.subformat = static_cast<int32_t>(named_tag);
        }
    }
    if (m_info.subformat != FORMAT_TAG__PCM && m_info.subformat != FORMAT_TAG__FLOAT)
    {
        if (const char *name = FormatTag_GetName(named_tag))
            Message_Warning("RIFF format tag in \"fmt \" chunk is showing unsupported format %d (%s) in file :  \"%s\"",
                            format_tag, name, Path_Get());
        else
            Message_Warning("RIFF format tag in \"fmt \" chunk is showing unsupported format %d in file :  \"%s\"",
                            format_tag, Path_Get());
        return false;
    }

    m_info.channels_num = channels;
    // Either would divide by zero below or make frames that hold nothing.
    if (channels == 0)
    {
        Message_Error("RIFF \"fmt \" chunk is showing 0 channels in file :  \"%s\"", Path_Get());
        return false;
    }
    if (block_align == 0)
    {
        Message_Error("RIFF \"fmt \" chunk is showing block align 0 in file :  \"%s\"", Path_Get());
        return false;
    }

    uint32_t bits = has_bits ? Le16(bytes + 14) : (static_cast<uint32_t>(block_align) * 8) / channels;
    // The bytes each sample takes in a frame, read at j times this for channel j.
    uint32_t container = bits / 8;
    if (m_info.subformat == FORMAT_TAG__FLOAT)
    {
        if (bits != 32 && bits != 64)
        {
            Message_Error("RIFF float format is showing %" PRIu32 " bits per sample, only 32 and 64 can be read, in "
                          "file :  \"%s\"",
                          bits, Path_Get());
            return false;
        }
    }
    else if (bits % 8)
    {
        // Recorders keep 12 or 20 bits left-aligned in whole bytes, which the block
        // align gives: those are read as the whole container, as other tools do.
        const uint32_t given = block_align % channels ? 0 : block_align / channels;
        if (given == 0 || given > 4 || given * 8 < bits)
        {
            BitsPerSample_Set(static_cast<uint16_t>(bits > UINT16_MAX ? UINT16_MAX : bits));
            Message_Error("RIFF format is showing noninteger (%" PRIu32 " bits) number of bytes per sample in file :  "
                          "\"%s\"",
                          bits, Path_Get());
            return false;
        }
        m_info.valid_bits = static_cast<uint16_t>(bits);
        container = given;
        bits = given * 8;
    }
    // The valid bits of an extensible chunk count where they say how a container
    // is used: 24 of 32 bits are 24-bit samples in 4-byte containers (whose
    // justification the loader decides), and so are 24 bits in frames of four
    // bytes a channel. Fewer valid bits in a 24-bit container (20 of 24) read as
    // 24-bit; any other use reads the whole container.
    else if (valid_bits == 24 && bits == 32)
        bits = 24;
    else if (bits == 24 && block_align == 4u * channels)
        container = 4;
    if (m_info.subformat == FORMAT_TAG__PCM && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    {
        BitsPerSample_Set(static_cast<uint16_t>(bits > UINT16_MAX ? UINT16_MAX : bits));
        Message_Error("RIFF PCM format is showing %" PRIu32 " bits per sample, only 8, 16, 24 and 32 can be read, in "
                      "file :  \"%s\"",
                      bits, Path_Get());
        return false;
    }
    BitsPerSample_Set(static_cast<uint16_t>(bits));
    m_container_bytes = static_cast<uint16_t>(container);
    // A frame must hold a sample of every channel: no sample is read across frames.
    const uint32_t frame_bytes = static_cast<uint32_t>(channels) * container;
    if (block_align < frame_bytes)
    {
        Message_Error("RIFF \"fmt \" chunk is showing block align %u, smaller than %u channels of %u bytes in file :  "
                      "\"%s\"",
                      static_cast<unsigned>(block_align), static_cast<unsigned>(channels),
                      static_cast<unsigned>(container), Path_Get());
        return false;
    }

    // Kept, so that the rate can be mended in the file's properties.
    if (!SampleRate_IsValid(FILE_FORMAT__RIFF, m_info.subformat, sample_rate))
        Message_Warning("RIFF \"fmt \" chunk is showing sample rate %" PRIu32 ", which is not valid; give the file "
                        "another in its properties before saving it, in file :  \"%s\"",
                        sample_rate, Path_Get());
    m_info.sample_rate = sample_rate;
    m_info.samples_num = data.size / block_align;
    m_sample_size = block_align;
    return true;
}

namespace {

// Chunks the reader interprets, or that only reserve room: a save writes its own.
bool Chunk_IsWrittenAnew(int32_t format, const char *fourcc)
{
    if (format == FILE_FORMAT__AIFF)
        return std::memcmp(fourcc, "FVER", 4) == 0 || std::memcmp(fourcc, "COMM", 4) == 0 ||
               std::memcmp(fourcc, "SSND", 4) == 0;
    for (const char *type : {"fmt ", "data", "fact", "ds64", "JUNK", "junk", "PAD ", "FLLR", "free"})
        if (std::memcmp(fourcc, type, 4) == 0)
            return true;
    return false;
}

} // namespace

void File::Chunks_Keep(ByteSource &file)
{
    const char *container = ContainerNames_Get(m_info.format).file;
    m_chunks_kept.clear();
    uint64_t kept_bytes = 0;
    for (size_t i = 0; i < m_riff_chunks.size(); ++i)
    {
        const RiffChunk &chunk = m_riff_chunks[i];
        if (Chunk_IsWrittenAnew(m_info.format, chunk.fourcc))
            continue;
        if (chunk.size > FILE_CHUNKS_KEPT__BYTES_MAX - kept_bytes)
        {
            Message_Warning("%s subchunk \"%s\" of %" PRIu64 " bytes is too large to be kept, saving will leave it out, "
                            "in file :  \"%s\"",
                            container, Fourcc_Text(chunk.fourcc).c_str(), chunk.size, Path_Get());
            continue;
        }
        RiffChunkKept kept;
        std::memcpy(kept.fourcc, chunk.fourcc, 4);
        const int32_t ix = static_cast<int32_t>(i);
        kept.place = ix > m_riff_chunk_data  ? RiffChunkPlace::AFTER_DATA
                     : ix < m_riff_chunk_fmt ? RiffChunkPlace::BEFORE_FMT
                                             : RiffChunkPlace::BEFORE_DATA;
        kept.data.resize(static_cast<size_t>(chunk.size));
        if (!file.Seek(static_cast<uint64_t>(chunk.offset)) || file.Read(kept.data.data(), kept.data.size()) != kept.data.size())
        {
            Message_Warning("can't read %s subchunk \"%s\", saving will leave it out, in file :  \"%s\"", container,
                            Fourcc_Text(chunk.fourcc).c_str(), Path_Get());
            continue;
        }
        kept_bytes += chunk.size;
        m_chunks_kept.push_back(std::move(kept));
    }
}
