#pragma once

#include <cstddef>
#include <cstdint>

// Where the reader and the loader take a sound file's bytes from: the disk or a
// block of memory (tests build damaged headers in memory, the fuzzer feeds bytes
// straight in). Messages still name the file by its path; a source knows no name.
class ByteSource
{
public:
    virtual ~ByteSource() = default;

    // Reads up to `bytes` bytes at the current position and moves past them.
    // Answers the count read: fewer than asked at the end of the data or on a
    // read error, never more.
    virtual size_t Read(void *buffer, size_t bytes) = 0;
    // Moves to the absolute `offset`; a position past the end is allowed and
    // reads nothing. False when the position cannot be set.
    virtual bool Seek(uint64_t offset) = 0;
    virtual uint64_t Tell() const = 0;
    // The length in bytes, as it was when the source was opened.
    virtual uint64_t Length() const = 0;
};
