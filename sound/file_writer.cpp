#include "sound/file_writer.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sound/byte_source_file.h"

namespace {

// The temporary name adds a leading dot and ".XXXXXX".
constexpr size_t TEMP_NAME__EXTRA = 8;

std::string Path_GetDirectory(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string Path_GetName(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a save at `path` must replace: `path` itself, or, when it is a
// symbolic link, the file the chain of links ends at, which need not exist. A
// relative link is read from the link's own directory. False (errno ELOOP or
// readlink's) when the chain does not end.
bool Path_FollowLinks(const std::string &path, std::string &target)
{
    std::string current = path;
    for (int depth = 0; depth <= FILE_WRITER__LINKS_MAX; ++depth)
    {
        struct stat status;
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        {
            target = current;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), link, sizeof link);
        if (length < 0)
            return false;
        if (static_cast<size_t>(length) >= sizeof link)
        {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string text(link, static_cast<size_t>(length));
        current = !text.empty() && text[0] == '/' ? text : Path_GetDirectory(current) + "/" + text;
    }
    errno = ELOOP;
    return false;
}

// The temporary file's pattern for mkostemp: hidden, named after the target, in
// the target's directory. A name near the directory's name limit is shortened
// (never inside a UTF-8 character) so the temporary name stays within it.
std::string Temp_GetPattern(const std::string &target)
{
    const std::string directory = Path_GetDirectory(target);
    const std::string name = Path_GetName(target);
    long name_max = pathconf(directory.c_str(), _PC_NAME_MAX);
    if (name_max <= 0)
        name_max = NAME_MAX;
    const size_t room = static_cast<size_t>(name_max) > TEMP_NAME__EXTRA ? size_t(name_max) - TEMP_NAME__EXTRA : 0;
    size_t keep = name.size() < room ? name.size() : room;
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return directory + "/." + name.substr(0, keep) + ".XXXXXX";
}

// A replaced file keeps its owner and group where the user may give them: the
// owner only a privileged user may, a group any one the user belongs to. Where
// neither may be kept the new file is the user's, as any new file would be.
// True when both were kept.
bool Owner_Keep(int fd, const struct stat &target)
{
    if (target.st_uid == geteuid() && target.st_gid == getegid())
        return true;
    if (fchown(fd, target.st_uid, target.st_gid) == 0)
        return true;
    return fchown(fd, static_cast<uid_t>(-1), target.st_gid) == 0 && target.st_uid == geteuid();
}

mode_t Mode_ForNewFile()
{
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

bool FileWriter::Error_Set(int error)
{
    return Error_SetText(std::strerror(error));
}

bool FileWriter::Error_SetText(const char *text)
{
    if (m_error_text.empty())
        m_error_text = text;
    m_is_failed = true;
    return false;
}

bool FileWriter::Open(const std::string &path)
{
    Abort();
    m_filled = 0;
    m_is_failed = false;
    m_error_text.clear();
    if (!Path_FollowLinks(path, m_path))
        return Error_Set(errno);

    struct stat target;
    const bool exists = lstat(m_path.c_str(), &target) == 0;
    if (exists)
    {
        if (S_ISDIR(target.st_mode))
            return Error_Set(EISDIR);
        if (!S_ISREG(target.st_mode))
            return Error_SetText(BYTE_SOURCE_FILE__NOT_REGULAR);
        if (faccessat(AT_FDCWD, m_path.c_str(), W_OK, AT_EACCESS) != 0)
            return Error_Set(errno);
    }

    const std::string pattern_text = Temp_GetPattern(m_path);
    std::vector<char> pattern(pattern_text.begin(), pattern_text.end());
    pattern.push_back('\0');
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return Error_Set(errno);
    m_fd = fd;
    m_temp_path = pattern.data();
    // The owner first: a change of owner may clear the set-id bits of the mode.
    if (exists)
        Owner_Keep(m_fd, target);
    if (fchmod(m_fd, exists ? target.st_mode & 07777 : Mode_ForNewFile()) != 0)
    {
        const int error = errno;
        Abort();
        return Error_Set(error);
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
        if (done < 0)
            return Error_Set(errno);
        if (done == 0)
            return Error_Set(EIO);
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
    if (ok && fsync(m_fd) != 0)
        ok = Error_Set(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0 && ok)
        ok = Error_Set(errno);
    if (ok && rename(m_temp_path.c_str(), m_path.c_str()) != 0)
        ok = Error_Set(errno);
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
