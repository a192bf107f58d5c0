// The AIFF and AIFF-C header reader: the WAVE reader's walk over big-endian
// chunks, then "COMM" for the format and "SSND" for where the samples are. As
// lenient as WAVE about sizes; strict about what "COMM" says.
#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <string>

#include "base/message.h"
#include "sound/byte_source.h"
#include "sound/file.h"
#include "sound/file_aiff_header.h"

namespace {

// Turns the header of an AIFF or AIFF-C file into the format record in m_info and the sample
// position in m_aiff. Aiff_Parse drives it: it reads the outer size and type, lets Chunks_Read
// fill the chunk table, then runs Aiff_Comm_Parse, Aiff_Ssnd_Parse and finally Chunks_Keep. That
// order matters, as the "SSND" step divides by the frame size and compares the frame count that
// the "COMM" step stored. What makes the file unreadable ends in false with a message; a mere
// disagreement gives a warning and the parse goes on.
constexpr uint32_t COMM_SIZE__AIFF = 18;
constexpr uint32_t COMM_SIZE__AIFC = 22; // and the compression's name, a Pascal string
constexpr uint32_t SSND_SIZE__FIXED = 8; // offset and block size

uint16_t Be16(const uint8_t *bytes)
{
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

// Each byte is widened to unsigned before its shift: a top byte of 0x80 or more would otherwise be
// shifted into the sign bit of an int.
uint32_t Be32(const uint8_t *bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

bool Type_Is(const uint8_t *type, const char *name)
{
    return std::memcmp(type, name, 4) == 0;
}

} // namespace

bool File::Aiff_Parse(ByteSource &file)
{
    // The source must stand just after the "FORM" bytes, so the size field comes next. The 8 taken
    // off the length below are those 4 bytes and this field.
    uint8_t bytes[4];
    if (file.Read(bytes, 4) != 4)
    {
        Message_Error("can't read FORM length from file :  \"%s\"", Path_Get());
        return false;
    }
    const uint32_t form_size = Be32(bytes);
    const int64_t available = static_cast<int64_t>(file.Length()) - 8;
    Form_Size_Compare(form_size, available);

    char type[4];
    if (file.Read(type, 4) != 4)
    {
        Message_Error("can't read FORM contained type from file :  \"%s\"", Path_Get());
        return false;
    }
    if (std::memcmp(type, "AIFF", 4) != 0 && std::memcmp(type, "AIFC", 4) != 0)
    {
        Message_Error("FORM contained type \"%s\" isn't \"AIFF\" or \"AIFC\" in file :  \"%s\"",
                      Fourcc_Text(type).c_str(), Path_Get());
        return false;
    }
    // Must be known before Aiff_Comm_Parse, which takes from it both the smallest "COMM" it
    // accepts and whether there is a compression type to read.
    m_aiff.is_aifc = std::memcmp(type, "AIFC", 4) == 0;

    // A size that wraps below the contained type walks on to the end of the file,
    // as WAVE's does.
    Chunks_Read(file, static_cast<uint32_t>(form_size - 4), available - 4);

    // An index still below 0 after the walk means the chunk was not found. Both are checked before
    // returning, so a file lacking both gets both messages.
    if (m_riff_chunk_fmt < 0)
        Message_Error("AIFF have no \"COMM\" chunk in file :  \"%s\"", Path_Get());
    if (m_riff_chunk_data < 0)
        Message_Error("AIFF have no \"SSND\" chunk in file :  \"%s\"", Path_Get());
    if (m_riff_chunk_fmt < 0 || m_riff_chunk_data < 0)
        return false;
    Form_Size_Report(form_size, available);

    if (!Aiff_Comm_Parse(file) || !Aiff_Ssnd_Parse(file))
        return false;
    Chunks_Keep(file);
    return true;
}

// Works on local values and stores them in the record only after every check has passed, so a
// refused "COMM" leaves m_info's subformat, channels and rate as they were.
bool File::Aiff_Comm_Parse(ByteSource &file)
{
    const RiffChunk &comm = m_riff_chunks[static_cast<size_t>(m_riff_chunk_fmt)];
    const uint32_t needed = m_aiff.is_aifc ? COMM_SIZE__AIFC : COMM_SIZE__AIFF;
    if (comm.size < needed)
    {
        Message_Error("AIFF \"COMM\" chunk have size %" PRIu64 ", smaller than %" PRIu32 " in file :  \"%s\"",
                      comm.size, needed, Path_Get());
        return false;
    }
    // Room for the largest useful chunk: 22 fixed bytes, the name's length byte and 255
    // characters, 278 in all. Anything beyond is not read. The size check above means at least the
    // fixed part is filled, so the compression type at byte 18 is read only when it is there.
    uint8_t bytes[COMM_SIZE__AIFC + 1 + 255];
    // The compression's name is read only to name a refused one; a name cut
    // short by the chunk is named as far as it goes.
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(comm.size, sizeof bytes));
    if (!file.Seek(static_cast<uint64_t>(comm.offset)) || file.Read(bytes, wanted) != wanted)
    {
        Message_Error("can't read AIFF \"COMM\" chunk from file :  \"%s\"", Path_Get());
        return false;
    }
    // The fixed part holds channels at byte 0, frames at 2, bits per sample at 6 and the 10-byte
    // rate at 8, which ends it at 18.
    const uint16_t channels = Be16(bytes);
    const uint32_t frames = Be32(bytes + 2);
    // Signed, so a stored 0xFFFF becomes -1 and fails the range check below, whose message prints
    // it as such.
    const int16_t sample_size = static_cast<int16_t>(Be16(bytes + 6));
    const uint8_t *rate_bytes = bytes + 8;

    int32_t subformat = FILE_SUBFORMAT__PCM;
    uint16_t float_bits = 0;
    if (m_aiff.is_aifc)
    {
        const uint8_t *type = bytes + 18;
        if (Type_Is(type, "NONE"))
            subformat = FILE_SUBFORMAT__AIFC_NONE;
        else if (Type_Is(type, "sowt"))
            subformat = FILE_SUBFORMAT__AIFC_SOWT;
        else if (Type_Is(type, "fl32") || Type_Is(type, "FL32"))
            float_bits = 32;
        else if (Type_Is(type, "fl64") || Type_Is(type, "FL64"))
            float_bits = 64;
        else
        {
            // The length byte is held to what was read after it: with 30 bytes read and a length
            // of 14, only min(14, 30 - 23) = 7 characters are taken. With just 22 bytes there is
            // no length byte, and the name counts as empty.
            const size_t name_size = wanted > COMM_SIZE__AIFC ? std::min<size_t>(bytes[22], wanted - 23) : 0;
            const std::string type_text = Fourcc_Text(reinterpret_cast<const char *>(type));
            const std::string name = Text_Escaped(reinterpret_cast<const char *>(bytes + 23), name_size);
            if (name_size)
                Message_Warning(
                    "AIFF-C compression type in \"COMM\" chunk is showing unsupported format \"%s\" (%s) in "
                    "file :  \"%s\"",
                    type_text.c_str(), name.c_str(), Path_Get());
            else
                Message_Warning("AIFF-C compression type in \"COMM\" chunk is showing unsupported format \"%s\" in "
                                "file :  \"%s\"",
                                type_text.c_str(), Path_Get());
            return false;
        }
        if (float_bits)
            subformat = FILE_SUBFORMAT__FLOAT;
    }

    if (channels == 0)
    {
        Message_Error("AIFF \"COMM\" chunk is showing 0 channels in file :  \"%s\"", Path_Get());
        return false;
    }
    // A float's width is its type's; integers of a width between whole bytes are
    // stored left-aligned in the next whole byte and read as that.
    if (!float_bits && (sample_size < 1 || sample_size > 32))
    {
        Message_Error("AIFF \"COMM\" chunk is showing %d bits per sample, only 1 to 32 can be read, in file :  \"%s\"",
                      sample_size, Path_Get());
        return false;
    }
    // Rounds up to whole bytes: 12 bits give (12 + 7) / 8 * 8 = 16, while 24 stay 24. For a float
    // type the stored size is ignored, so "fl64" is 64 bits even if the field says 16.
    const uint16_t bits = float_bits ? float_bits : static_cast<uint16_t>((sample_size + 7) / 8 * 8);
    // A frame's size must fit the record, as WAVE's block align does.
    if (static_cast<uint32_t>(channels) * (bits / 8) > UINT16_MAX)
    {
        Message_Error("AIFF \"COMM\" chunk is showing %u channels of %u bits, more than a frame can hold, in file :  "
                      "\"%s\"",
                      static_cast<unsigned>(channels), static_cast<unsigned>(bits), Path_Get());
        return false;
    }

    uint32_t rate = 0;
    bool is_exact = false;
    if (!Extended80_ToRate(rate_bytes, rate, is_exact))
    {
        Message_Error("AIFF \"COMM\" chunk is showing sample rate %.10g, not from 1 to 2147483647, in file :  \"%s\"",
                      Extended80_ToDouble(rate_bytes), Path_Get());
        return false;
    }
    // A rate of 44100.5 is read as 44101 with this warning; the file is still accepted.
    if (!is_exact)
        Message_Warning("AIFF \"COMM\" chunk is showing sample rate %.10g, not a whole number, read as %" PRIu32
                        " in file :  \"%s\"",
                        Extended80_ToDouble(rate_bytes), rate, Path_Get());

    m_info.subformat = subformat;
    m_info.channels_num = channels;
    m_info.sample_rate = rate;
    // Comes before the next two lines, which build on m_bytes_per_sample. Container and sample are
    // equally wide here, so channel j starts j times the sample's bytes into a frame.
    BitsPerSample_Set(bits);
    m_container_bytes = m_bytes_per_sample;
    m_sample_size = static_cast<uint16_t>(channels * m_bytes_per_sample);
    // Kept only for Aiff_Ssnd_Parse to compare with; it does not set the number of samples.
    m_aiff.frames = frames;
    return true;
}

bool File::Aiff_Ssnd_Parse(ByteSource &file)
{
    const RiffChunk &ssnd = m_riff_chunks[static_cast<size_t>(m_riff_chunk_data)];
    uint8_t bytes[SSND_SIZE__FIXED];
    // Also keeps the subtraction for the room below from wrapping to a huge size.
    if (ssnd.size < SSND_SIZE__FIXED)
    {
        Message_Error("AIFF \"SSND\" chunk have size %" PRIu64 ", smaller than %" PRIu32 " in file :  \"%s\"",
                      ssnd.size, SSND_SIZE__FIXED, Path_Get());
        return false;
    }
    if (!file.Seek(static_cast<uint64_t>(ssnd.offset)) || file.Read(bytes, SSND_SIZE__FIXED) != SSND_SIZE__FIXED)
    {
        Message_Error("can't read AIFF \"SSND\" chunk from file :  \"%s\"", Path_Get());
        return false;
    }
    // The block size only tells writers how they aligned the offset.
    const uint32_t offset = Be32(bytes);
    const uint64_t room = ssnd.size - SSND_SIZE__FIXED;
    // An offset too large is not fatal: it is cut to the room, which leaves 0 bytes and 0 samples,
    // and the parse still succeeds.
    if (offset > room)
        Message_Warning("AIFF \"SSND\" chunk offset %" PRIu32 " passes its %" PRIu64
                        " bytes of samples in file :  \"%s\"",
                        offset, room, Path_Get());
    const uint64_t skipped = std::min<uint64_t>(offset, room);
    // With a chunk size of 1008 and an offset of 8, the room is 1000, the samples start 16 bytes
    // into the chunk's data and 992 bytes remain: 248 frames of 4 bytes.
    m_aiff.start = static_cast<uint64_t>(ssnd.offset) + SSND_SIZE__FIXED + skipped;
    m_aiff.size = room - skipped;

    // As with WAVE, the samples there are what is read.
    m_info.samples_num = m_aiff.size / m_sample_size;
    // The division drops an incomplete last frame, so 1002 bytes of 4-byte frames count as 250. It
    // cannot be by zero, as "COMM" with 0 channels was refused and samples take at least one byte.
    if (m_info.samples_num != m_aiff.frames)
        Message_Warning("AIFF \"COMM\" chunk is showing %" PRIu32 " sample frames, \"SSND\" chunk holds %" PRIu64
                        " in file :  \"%s\"",
                        m_aiff.frames, m_info.samples_num, Path_Get());
    return true;
}
