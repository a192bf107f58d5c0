#include "sound/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string Path_GetDirectory(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// A replaced file keeps its permissions; a new one gets 0666 less the umask.
mode_t Mode_ForTarget(const std::string &path)
{
    struct stat status;
    if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        return status.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

FileWriter::FileWriter() : m_buffer(new uint8_t[FILE_SAVE_BUFFER_SIZE]) {}

FileWriter::~FileWriter()
{
    Abort();
}

bool FileWriter::Open(const std::string &path)
{
    Abort();
    m_path = path;
    m_filled = 0;
    m_is_failed = false;
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = Path_GetDirectory(path) + "/." + name + ".XXXXXX";
    std::vector<char> pattern(temp.begin(), temp.end());
    pattern.push_back('\0');
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    m_fd = fd;
    m_temp_path = pattern.data();
    if (fchmod(m_fd, Mode_ForTarget(path)) != 0)
    {
        Abort();
        return false;
    }
    return true;
}

bool FileWriter::Bytes_Write(const uint8_t *data, size_t bytes)
{
    while (bytes && !m_is_failed)
    {
        const ssize_t done = write(m_fd, data, bytes);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
        {
            m_is_failed = true;
            break;
        }
        data += done;
        bytes -= static_cast<size_t>(done);
    }
    return !m_is_failed;
}

uint8_t *FileWriter::Space_Get(size_t bytes)
{
    if (m_filled + bytes > FILE_SAVE_BUFFER_SIZE)
        Flush();
    return m_buffer.get() + m_filled;
}

void FileWriter::Put(const void *data, size_t bytes)
{
    const uint8_t *from = static_cast<const uint8_t *>(data);
    while (bytes)
    {
        const size_t part = bytes < FILE_SAVE_BUFFER_SIZE ? bytes : FILE_SAVE_BUFFER_SIZE;
        std::memcpy(Space_Get(part), from, part);
        Advance(part);
        from += part;
        bytes -= part;
    }
}

bool FileWriter::Flush()
{
    // A failed writer drops its bytes: nothing of it will ever reach the target.
    if (m_fd >= 0 && m_filled)
        Bytes_Write(m_buffer.get(), m_filled);
    m_filled = 0;
    return m_fd >= 0 && !m_is_failed;
}

bool FileWriter::Commit()
{
    if (m_fd < 0)
        return false;
    bool ok = Flush();
    ok = ok && fsync(m_fd) == 0;
    const int fd = m_fd;
    m_fd = -1;
    ok = (close(fd) == 0) && ok;
    ok = ok && rename(m_temp_path.c_str(), m_path.c_str()) == 0;
    if (!ok)
    {
        m_is_failed = true;
        unlink(m_temp_path.c_str());
        m_temp_path.clear();
        return false;
    }
    m_temp_path.clear();
    // The rename itself reaches the disk with the directory; a failure here
    // leaves a complete file either way.
    const int dir = open(Path_GetDirectory(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0)
    {
        fsync(dir);
        close(dir);
    }
    return true;
}

void FileWriter::Abort()
{
    if (m_fd >= 0)
    {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_temp_path.empty())
    {
        unlink(m_temp_path.c_str());
        m_temp_path.clear();
    }
    m_filled = 0;
}
