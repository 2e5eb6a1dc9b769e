// Whole-file replacement through a temporary file and rename.
#include "NativeTools/AtomicFile.h"

#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Zantiv
{

namespace
{

/// The file that a write to path changes: the target of a symbolic link, else path itself.
std::string ResolveTarget(const std::string& path)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
    {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr)
        {
            return resolved;
        }
    }
    return path;
}

bool WriteAll(int fd, std::string_view content)
{
    const char* data = content.data();
    std::size_t remaining = content.size();
    while (remaining > 0)
    {
        const ssize_t count = ::write(fd, data, remaining);
        if (count < 0 && errno == EINTR)
        {
            continue;
        }
        if (count <= 0)
        {
            if (count == 0)
            {
                errno = EIO;
            }
            return false;
        }
        data += count;
        remaining -= static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace

bool WriteFileAtomically(std::wstring_view path, std::string_view content, std::string* error)
{
    const auto fail = [&](int code)
    {
        errno = code;
        if (error != nullptr)
        {
            *error = GetLastErrorText();
        }
        return false;
    };
    if (path.empty())
    {
        return fail(ENOENT);
    }
    const std::string target = ResolveTarget(ToNarrowString(path));
    std::vector<char> temporary(target.begin(), target.end());
    const std::string_view suffix = ".XXXXXX";
    temporary.insert(temporary.end(), suffix.begin(), suffix.end());
    temporary.push_back('\0');

    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
    {
        return fail(errno);
    }
    mode_t mode = 0644;
    struct stat info
    {
    };
    if (::stat(target.c_str(), &info) == 0)
    {
        mode = info.st_mode & 07777;
    }
    bool written = WriteAll(fd, content) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int code = written ? 0 : errno;
    if (::close(fd) != 0 && written)
    {
        written = false;
        code = errno;
    }
    if (written && ::rename(temporary.data(), target.c_str()) != 0)
    {
        written = false;
        code = errno;
    }
    if (!written)
    {
        ::unlink(temporary.data());
        return fail(code);
    }
    return true;
}

} // namespace Zantiv
