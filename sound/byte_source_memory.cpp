/*
 * Copies bytes out of a memory block from a movable position.
 */
#include "sound/byte_source_memory.h"

#include <algorithm>
#include <cstring>

size_t ByteSourceMemory::Read(void *buffer, size_t bytes)
{
    // Seek accepts offsets past the end, where the subtraction below would wrap.
    if (m_position >= m_size)
        return 0;
    const size_t count = static_cast<size_t>(std::min<uint64_t>(bytes, m_size - m_position));
    if (count)
        std::memcpy(buffer, m_data + m_position, count);
    m_position += count;
    return count;
}

bool ByteSourceMemory::Seek(uint64_t offset)
{
    m_position = offset;
    return true;
}
