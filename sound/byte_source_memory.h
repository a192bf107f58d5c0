/*
 * Lets code written for ByteSource read a block of memory, through a pointer, a size and a
 * position.
 */
#pragma once

#include <cstdint>

#include "sound/byte_source.h"

// Bytes in memory, not owned: they must outlive the source.
class ByteSourceMemory final : public ByteSource
{
public:
    ByteSourceMemory(const void *data, size_t size) : m_data(static_cast<const uint8_t *>(data)), m_size(size) {}

    size_t Read(void *buffer, size_t bytes) override;
    bool Seek(uint64_t offset) override;
    uint64_t Tell() const override { return m_position; }
    uint64_t Length() const override { return m_size; }

private:
    const uint8_t *m_data;
    size_t m_size;
    // May exceed m_size after a Seek; Read then answers 0.
    uint64_t m_position = 0;
};
