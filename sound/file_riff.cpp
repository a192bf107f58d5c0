// The RIFF WAVE header reader: strict about "fmt ", lenient about sizes (a size
// that does not match the file is a warning, not a failure).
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

bool Read32(ByteSource &file, uint32_t &value)
{
    uint8_t bytes[4];
    if (file.Read(bytes, 4) != 4)
        return false;
    value = Le32(bytes);
    return true;
}

constexpr uint16_t FORMAT_TAG__PCM = 1;
constexpr uint16_t FORMAT_TAG__EXTENSIBLE = 0xFFFE;
constexpr uint32_t FMT_SIZE__EXTENSIBLE = 40;
// The sub-format GUID of PCM in an extensible "fmt " chunk, as stored.
constexpr uint8_t SUBFORMAT_GUID__PCM[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                            0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};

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
    return Riff_Parse(*file);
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
    Message_Warning("file fourcc has not been recognized :  \"%s\"", Path_Get());
    return false;
}

bool File::Riff_Parse(ByteSource &file)
{
    uint32_t riff_size;
    if (!Read32(file, riff_size))
    {
        Message_Error("can't read RIFF length from file :  \"%s\"", Path_Get());
        return false;
    }
    // What the file holds after the RIFF chunk's 8-byte header.
    const int64_t available = static_cast<int64_t>(file.Length()) - 8;
    if (static_cast<int64_t>(riff_size) < available)
        Message_Warning("RIFF size %" PRIu32 " is smaller than file length %" PRId64 " :  \"%s\"", riff_size, available,
                        Path_Get());
    else if (static_cast<int64_t>(riff_size) > available)
        Message_Warning("RIFF size %" PRIu32 " is greater than file length %" PRId64 " :  \"%s\"", riff_size, available,
                        Path_Get());

    char type[4];
    if (file.Read(type, 4) != 4)
    {
        Message_Error("can't read RIFF contained type from file :  \"%s\"", Path_Get());
        return false;
    }
    if (std::memcmp(type, "WAVE", 4) != 0)
    {
        Message_Error("RIFF contained type \"%.4s\" isn't \"WAVE\" in file :  \"%s\"", type, Path_Get());
        return false;
    }

    Riff_Chunks_Read(file, riff_size - 4, available - 4);

    if (m_riff_chunk_fmt < 0)
        Message_Error("RIFF have no \"fmt \" chunk in file :  \"%s\"", Path_Get());
    if (m_riff_chunk_data < 0)
        Message_Error("RIFF have no \"data\" chunk in file :  \"%s\"", Path_Get());
    if (m_riff_chunk_fmt < 0 || m_riff_chunk_data < 0)
        return false;

    const int64_t difference = available - static_cast<int64_t>(riff_size);
    if (difference < 0)
        Message_Warning("file have on %08" PRIx64 " (%" PRId64 ") less bytes of data in the first RIFF chunk :  \"%s\"",
                        static_cast<uint64_t>(-difference), -difference, Path_Get());
    else if (difference > 0)
        Message_Warning("file have more %08" PRIx64 " (%" PRId64
                        ") bytes of data after first RIFF chunk (if it contains something more there, it should be in "
                        "some other chunk, instead of \"data\") :  \"%s\"",
                        static_cast<uint64_t>(difference), difference, Path_Get());

    return Riff_Fmt_Parse(file);
}

void File::Riff_Chunks_Read(ByteSource &file, uint32_t riff_remaining, int64_t file_remaining)
{
    for (;;)
    {
        if (file_remaining < 8)
        {
            Message_Warning("broken subchunk header (eof) in RIFF file :  \"%s\"", Path_Get());
            return;
        }
        if (riff_remaining < 8)
        {
            Message_Warning("broken subchunk header (end of RIFF chunk) in RIFF file :  \"%s\"", Path_Get());
            return;
        }
        // The table is full: nothing is written past it.
        if (m_riff_chunks.size() >= static_cast<size_t>(RIFF_CHUNKS_MAX))
        {
            Message_Warning("RIFF file have more than %d subchunks, the rest is skipped :  \"%s\"", RIFF_CHUNKS_MAX,
                            Path_Get());
            return;
        }

        RiffChunk chunk;
        if (file.Read(chunk.fourcc, 4) != 4)
        {
            Message_Warning("can't read RIFF chunk type from file :  \"%s\"", Path_Get());
            return;
        }
        uint32_t size;
        if (!Read32(file, size))
        {
            Message_Warning("can't read RIFF chunk length from file :  \"%s\"", Path_Get());
            return;
        }
        riff_remaining -= 8;
        file_remaining -= 8;

        bool is_last = false;
        if (static_cast<int64_t>(size) > file_remaining)
        {
            Message_Warning("truncated subchunk \"%.4s\" data (eof) in RIFF file :  \"%s\"", chunk.fourcc, Path_Get());
            size = static_cast<uint32_t>(file_remaining);
            is_last = true;
        }
        if (size > riff_remaining)
        {
            Message_Warning("truncated subchunk \"%.4s\" data (end of RIFF chunk) in RIFF file :  \"%s\"", chunk.fourcc,
                            Path_Get());
            size = riff_remaining;
            is_last = true;
        }

        chunk.offset = static_cast<int64_t>(file.Tell());
        chunk.size = size;
        file.Seek(file.Tell() + size);
        riff_remaining -= size;
        file_remaining -= size;
        if (riff_remaining == 0)
            is_last = true;

        // Writers put a zero pad byte after a chunk of odd size. A chunk type never
        // starts with a zero byte, so a zero there is the pad; anything else is
        // the next header of a file written without padding.
        if (!is_last && (size & 1) && file_remaining > 0)
        {
            uint8_t pad = 0xFF;
            if (file.Read(&pad, 1) == 1 && pad == 0)
            {
                riff_remaining -= 1;
                file_remaining -= 1;
                if (riff_remaining == 0)
                    is_last = true;
            }
            else
                file.Seek(static_cast<uint64_t>(chunk.offset) + size);
        }

        const int32_t ix = static_cast<int32_t>(m_riff_chunks.size());
        if (std::memcmp(chunk.fourcc, "fmt ", 4) == 0)
            m_riff_chunk_fmt = ix;
        else if (std::memcmp(chunk.fourcc, "data", 4) == 0)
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
        Message_Error("RIFF \"fmt \" chunk have size %" PRIu32
                      ", smaller than is necessary by specification; in file :  \"%s\"",
                      fmt.size, Path_Get());
        return false;
    }
    const bool has_bits = fmt.size > 14;
    if (has_bits && fmt.size < 16)
    {
        Message_Error("RIFF \"fmt \" chunk have size %" PRIu32 " which is incompatible with any specification; in file :  "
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
    if (format_tag == FORMAT_TAG__EXTENSIBLE && fmt.size >= FMT_SIZE__EXTENSIBLE)
    {
        // PCM in the extensible container is still PCM; the valid-bits field is
        // ignored, the container's bits per sample count.
        if (file.Read(bytes + 16, FMT_SIZE__EXTENSIBLE - 16) != FMT_SIZE__EXTENSIBLE - 16)
        {
            Message_Error("can't read RIFF \"fmt \" chunk from file :  \"%s\"", Path_Get());
            return false;
        }
        if (std::memcmp(bytes + 24, SUBFORMAT_GUID__PCM, 16) == 0)
            m_info.subformat = FORMAT_TAG__PCM;
    }
    if (m_info.subformat != FORMAT_TAG__PCM)
    {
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

    const uint32_t bits = has_bits ? Le16(bytes + 14) : (static_cast<uint32_t>(block_align) * 8) / channels;
    if (bits > UINT16_MAX)
    {
        // Only the short form gets here (a block align far wider than its channels).
        Message_Error("RIFF format is showing %" PRIu32 " bits per sample, more than can be held, in file :  \"%s\"",
                      bits, Path_Get());
        return false;
    }
    BitsPerSample_Set(static_cast<uint16_t>(bits));
    if (bits % 8)
    {
        Message_Error("RIFF format is showing noninteger (%" PRIu32 " bits) number of bytes per sample in file :  \"%s\"",
                      bits, Path_Get());
        return false;
    }
    // A frame must hold a sample of every channel: no sample is read across frames.
    const uint32_t frame_bytes = static_cast<uint32_t>(channels) * m_bytes_per_sample;
    if (block_align < frame_bytes)
    {
        Message_Error("RIFF \"fmt \" chunk is showing block align %u, smaller than %u channels of %u bytes in file :  "
                      "\"%s\"",
                      static_cast<unsigned>(block_align), static_cast<unsigned>(channels),
                      static_cast<unsigned>(m_bytes_per_sample), Path_Get());
        return false;
    }

    m_info.sample_rate = sample_rate;
    m_info.samples_num = data.size / block_align;
    m_sample_size = block_align;
    return true;
}
