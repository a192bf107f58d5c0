#pragma once

#include <memory>
#include <string>

#include "sound/byte_source.h"

// The reason given for a path that names no regular file (a FIFO, a device, a socket).
constexpr const char *BYTE_SOURCE_FILE__NOT_REGULAR = "Not a regular file";

// A regular file on disk opened read-only through POSIX calls.
class ByteSourceFile final : public ByteSource
{
public:
    // Null when the file cannot be opened or is no regular file (a directory, a
    // FIFO, a device); `reason`, when given, then receives why, as the system
    // words it ("Permission denied"). A FIFO is refused without waiting for a
    // writer.
    static std::unique_ptr<ByteSourceFile> Open(const std::string &path, std::string *reason = nullptr);
    ~ByteSourceFile() override;
    ByteSourceFile(const ByteSourceFile &) = delete;
    ByteSourceFile &operator=(const ByteSourceFile &) = delete;

    size_t Read(void *buffer, size_t bytes) override;
    bool Seek(uint64_t offset) override;
    uint64_t Tell() const override { return m_position; }
    uint64_t Length() const override { return m_length; }

private:
    ByteSourceFile(int fd, uint64_t length) : m_fd(fd), m_length(length) {}

    int m_fd;
    uint64_t m_length;
    uint64_t m_position = 0;
};
