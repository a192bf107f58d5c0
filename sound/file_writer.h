#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

constexpr size_t FILE_SAVE_BUFFER_SIZE = 32768;

// How many symbolic links a save follows before it gives up (ELOOP), as the kernel does.
constexpr int FILE_WRITER__LINKS_MAX = 40;

// Writes a file so that a failure never harms the file it replaces: the bytes go
// to a temporary file in the target's directory, which is renamed over the target
// only once everything was written, flushed to the disk and closed. Every write,
// the flush and the close are checked; the first failure sticks, later puts do
// nothing, and Commit then answers false and removes the temporary file.
//
// The target is the given path with its symbolic links followed, so a link stays
// a link and the file it points to is replaced (or made, for a dangling link).
class FileWriter
{
public:
    FileWriter();
    // Removes the temporary file unless Commit succeeded.
    ~FileWriter();
    FileWriter(const FileWriter &) = delete;
    FileWriter &operator=(const FileWriter &) = delete;

    // Creates the temporary file for `path`. False when it cannot be created, and
    // when an existing target is no regular file or one the user may not write:
    // rename needs only the directory's permission, so without this check a
    // read-only file would be replaced. The temporary file takes the target's
    // mode and, where the user may give them, its owner and group.
    bool Open(const std::string &path);

    // Room for `bytes` (at most FILE_SAVE_BUFFER_SIZE) at the end of the buffer,
    // writing the buffer out first when they would not fit. Fill it, then Advance.
    uint8_t *Space_Get(size_t bytes);
    void Advance(size_t bytes) { m_filled += bytes; }
    void Put(const void *data, size_t bytes);

    // Writes out what the buffer holds.
    bool Flush();
    // Flush, fsync, close, then rename over the target. False on any failure;
    // the target is then untouched and the temporary file gone.
    bool Commit();
    // Drops the temporary file.
    void Abort();

    bool IsFailed() const { return m_is_failed; }
    // Why Open or the writing failed, as the system words it ("Permission
    // denied", "No space left on device"); empty while nothing failed.
    const std::string &Error_GetText() const { return m_error_text; }

private:
    bool Bytes_Write(const uint8_t *data, size_t bytes);
    // Records the first failure's reason and answers false.
    bool Error_Set(int error);
    bool Error_SetText(const char *text);

    std::string m_path; // the target: the given path with its links followed
    std::string m_temp_path;
    int m_fd = -1;
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_filled = 0;
    bool m_is_failed = false;
    std::string m_error_text;
};
