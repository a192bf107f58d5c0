// RF64 (EBU Tech 3306) and BW64: WAVE with 64-bit sizes. The 32-bit sizes of the
// RIFF chunk and of "data" (and of any other chunk past 4 GiB) hold 0xFFFFFFFF;
// the "ds64" chunk right after "WAVE" gives the real ones. Everything else is the
// plain WAVE walk.
#include <algorithm>
#include <cinttypes>
#include <cstring>

#include "base/message.h"
#include "sound/byte_source.h"
#include "sound/file.h"

namespace {

constexpr uint32_t DS64_SIZE__FIXED = 28; // three 64-bit sizes and the table length
constexpr uint32_t DS64_ENTRY_SIZE = 12;  // a fourcc and a 64-bit size

uint32_t Le32(const uint8_t *bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

uint64_t Le64(const uint8_t *bytes)
{
    return static_cast<uint64_t>(Le32(bytes)) | (static_cast<uint64_t>(Le32(bytes + 4)) << 32);
}

} // namespace

bool File::Rf64_Ds64_Read(ByteSource &file)
{
    const uint64_t start = file.Tell();
    uint8_t header[8];
    if (file.Read(header, 8) != 8 || std::memcmp(header, "ds64", 4) != 0)
    {
        Message_Error("RF64 file have no \"ds64\" chunk after \"WAVE\" in file :  \"%s\"", Path_Get());
        return false;
    }
    const uint32_t size = Le32(header + 4);
    uint8_t fixed[DS64_SIZE__FIXED];
    if (size < DS64_SIZE__FIXED)
    {
        Message_Error("RF64 \"ds64\" chunk have size %" PRIu32 ", smaller than %" PRIu32 " in file :  \"%s\"", size,
                      DS64_SIZE__FIXED, Path_Get());
        return false;
    }
    if (file.Read(fixed, DS64_SIZE__FIXED) != DS64_SIZE__FIXED)
    {
        Message_Error("can't read RF64 \"ds64\" chunk from file :  \"%s\"", Path_Get());
        return false;
    }
    m_rf64.riff_size = Le64(fixed);
    m_rf64.data_size = Le64(fixed + 8);
    m_rf64.sample_count = Le64(fixed + 16);
    m_rf64.table.clear();

    // The table holds what the chunk's size leaves room for, and never more
    // entries than the chunk table could use.
    const uint32_t declared = Le32(fixed + 24);
    const uint32_t room = (size - DS64_SIZE__FIXED) / DS64_ENTRY_SIZE;
    if (declared > room)
        Message_Warning("RF64 \"ds64\" chunk table of %" PRIu32 " entries is cut to %" PRIu32 " by its size in file :  "
                        "\"%s\"",
                        declared, room, Path_Get());
    const uint32_t entries = std::min<uint32_t>({declared, room, static_cast<uint32_t>(RIFF_CHUNKS_MAX)});
    for (uint32_t i = 0; i < entries; ++i)
    {
        uint8_t bytes[DS64_ENTRY_SIZE];
        if (file.Read(bytes, DS64_ENTRY_SIZE) != DS64_ENTRY_SIZE)
        {
            Message_Warning("can't read RF64 \"ds64\" chunk table from file :  \"%s\"", Path_Get());
            break;
        }
        Rf64Sizes::Entry entry;
        std::memcpy(entry.fourcc, bytes, 4);
        entry.size = Le64(bytes + 4);
        m_rf64.table.push_back(entry);
    }

    if (!file.Seek(start))
    {
        Message_Error("can't read RF64 \"ds64\" chunk from file :  \"%s\"", Path_Get());
        return false;
    }
    return true;
}

uint64_t File::Rf64_ChunkSize_Get(const char *fourcc, uint32_t size32) const
{
    if (!m_is_rf64 || size32 != UINT32_MAX)
        return size32;
    if (std::memcmp(fourcc, "data", 4) == 0)
        return m_rf64.data_size;
    for (const Rf64Sizes::Entry &entry : m_rf64.table)
        if (std::memcmp(entry.fourcc, fourcc, 4) == 0)
            return entry.size;
    return size32;
}
