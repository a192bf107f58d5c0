#include "sound/byte_source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

std::unique_ptr<ByteSourceFile> ByteSourceFile::Open(const std::string &path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status;
    const bool stated = fstat(fd, &status) == 0;
    if (!stated || S_ISDIR(status.st_mode))
    {
        const int saved = stated ? EISDIR : errno;
        close(fd);
        errno = saved;
        return nullptr;
    }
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
