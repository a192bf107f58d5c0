#include "sound/byte_source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

std::unique_ptr<ByteSourceFile> ByteSourceFile::Open(const std::string &path, std::string *reason)
{
    const auto refuse = [reason](int fd, int error, const char *text) -> std::unique_ptr<ByteSourceFile> {
        if (fd >= 0)
            close(fd);
        if (reason)
            *reason = text;
        errno = error;
        return nullptr;
    };
    // Without O_NONBLOCK the open of a FIFO would wait here for a writer, for ever.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return refuse(fd, errno, std::strerror(errno));
    struct stat status;
    if (fstat(fd, &status) != 0)
        return refuse(fd, errno, std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        return refuse(fd, EISDIR, std::strerror(EISDIR));
    if (!S_ISREG(status.st_mode))
        return refuse(fd, EINVAL, BYTE_SOURCE_FILE__NOT_REGULAR);
    // Back to blocking reads: a regular file ignores the flag, but nothing here relies on that.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // Sound files are read front to back.
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::unique_ptr<ByteSourceFile>(new ByteSourceFile(fd, static_cast<uint64_t>(status.st_size)));
}

ByteSourceFile::~ByteSourceFile()
{
    close(m_fd);
}

size_t ByteSourceFile::Read(void *buffer, size_t bytes)
{
    size_t done = 0;
    while (done < bytes)
    {
        const ssize_t got = pread(m_fd, static_cast<uint8_t *>(buffer) + done, bytes - done,
                                  static_cast<off_t>(m_position + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    m_position += done;
    return done;
}

bool ByteSourceFile::Seek(uint64_t offset)
{
    if (offset > static_cast<uint64_t>(INT64_MAX))
        return false;
    m_position = offset;
    return true;
}
