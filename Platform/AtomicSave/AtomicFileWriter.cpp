// Saving through a locked temporary file beside the target, flushed and renamed into place.
//
// A save holds an exclusive flock on its temporary file from creation to rename. The lock goes away with the
// process, so a temporary file of the same target that can be locked belongs to no running save and is removed.
#include "Platform/AtomicSave/AtomicFileWriter.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Zantiv
{

namespace
{

// Temporary files are named "." + the target's name + "." + six random letters or digits + ".tmp".
constexpr std::string_view TemporarySuffix = ".tmp";
constexpr std::size_t RandomLength = 6;

/// The file that a save to path replaces: the target of a symbolic link, else path itself.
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

/// The folder part of path, with its trailing slash ("" for a bare name).
std::string FolderPrefix(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FolderOf(const std::string& path)
{
    const std::string prefix = FolderPrefix(path);
    return prefix.empty() ? std::string(".") : prefix;
}

std::string NameOf(const std::string& path)
{
    return path.substr(FolderPrefix(path).size());
}

bool IsTemporaryNameOf(std::string_view candidate, const std::string& targetName)
{
    const std::size_t fixed = 1 + targetName.size() + 1;
    if (candidate.size() != fixed + RandomLength + TemporarySuffix.size() || candidate[0] != '.' ||
        candidate.substr(1, targetName.size()) != targetName || candidate[fixed - 1] != '.' ||
        candidate.substr(fixed + RandomLength) != TemporarySuffix)
    {
        return false;
    }
    for (const char c : candidate.substr(fixed, RandomLength))
    {
        const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alphanumeric)
        {
            return false;
        }
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/// Whether path still names the file open at fd.
bool PathNamesDescriptor(const std::string& path, int fd)
{
    struct stat atPath
    {
    };
    struct stat open
    {
    };
    return ::stat(path.c_str(), &atPath) == 0 && ::fstat(fd, &open) == 0 && SameFile(atPath, open);
}

/// Removes the temporary file at path when no running save holds it.
void RemoveIfAbandoned(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
    {
        return;
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        PathNamesDescriptor(path, fd))
    {
        ::unlink(path.c_str());
    }
    ::close(fd);
}

/// Removes the temporary files of target that no running save holds.
void RemoveAbandonedTemporaries(const std::string& target)
{
    const std::string prefix = FolderPrefix(target);
    const std::string name = NameOf(target);
    DIR* folder = ::opendir(FolderOf(target).c_str());
    if (folder == nullptr)
    {
        return;
    }
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(folder))
    {
        if (IsTemporaryNameOf(entry->d_name, name))
        {
            found.push_back(prefix + entry->d_name);
        }
    }
    ::closedir(folder);
    for (const std::string& path : found)
    {
        RemoveIfAbandoned(path);
    }
}

/// Six random letters and digits.
std::string RandomName()
{
    static constexpr char Characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 engine;
    thread_local pid_t seededIn = 0;
    if (seededIn != ::getpid())
    {
        // A forked child must not repeat its parent's names.
        seededIn = ::getpid();
        engine.seed(std::random_device{}());
    }
    std::string name(RandomLength, 'X');
    for (char& c : name)
    {
        c = Characters[engine() % (sizeof(Characters) - 1)];
    }
    return name;
}

/// Creates and locks a new temporary file for target, with the permission bits of a new file (0666 less the
/// umask); -1 with errno set on failure.
int CreateLockedTemporary(const std::string& target, std::string& temporaryPath)
{
    const std::string prefix = FolderPrefix(target) + "." + NameOf(target) + ".";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        temporaryPath = prefix + RandomName() + std::string(TemporarySuffix);
        // Readable too, so that a writer can read back what it wrote.
        const int fd = ::open(temporaryPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
        {
            continue;
        }
        if (fd < 0)
        {
            return -1;
        }
        // A file system without locks gets no clean-up of stale files (the clean-up cannot lock either). A file
        // that another save's clean-up took between its creation and the lock is gone: try another name.
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if ((locked || errno != EWOULDBLOCK) && PathNamesDescriptor(temporaryPath, fd))
        {
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

/// Gives the file open at fd the permission bits of target when there is one (a new file keeps its own).
bool TakeTargetMode(int fd, const std::string& target)
{
    struct stat info
    {
    };
    return ::stat(target.c_str(), &info) != 0 || ::fchmod(fd, info.st_mode & 07777) == 0;
}

/// Flushes the folder that holds path, so that a rename in it lasts. False with errno set when the disk reports
/// an error; folders that cannot be opened or flushed by their file system are taken as they are.
bool SyncFolderOf(const std::string& path)
{
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        return true;
    }
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == EROFS;
    const int code = errno;
    ::close(fd);
    errno = code;
    return synced;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(std::string target)
    : targetPath_(std::move(target))
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    Abandon();
}

bool AtomicFileWriter::Open()
{
    Abandon();
    errorCode_ = 0;
    errorText_.clear();
    if (targetPath_.empty() || targetPath_.back() == '/')
    {
        return Fail("cannot save to", targetPath_, EISDIR);
    }
    targetPath_ = ResolveTarget(targetPath_);
    RemoveAbandonedTemporaries(targetPath_);
    fd_ = CreateLockedTemporary(targetPath_, temporaryPath_);
    if (fd_ < 0)
    {
        const int code = errno;
        temporaryPath_.clear();
        return Fail("cannot create a file in", FolderOf(targetPath_), code);
    }
    return true;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t count = ::write(fd_, bytes, size);
        if (count < 0 && errno == EINTR)
        {
            continue;
        }
        if (count <= 0)
        {
            return Fail("cannot write", temporaryPath_, count == 0 ? EIO : errno);
        }
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

bool AtomicFileWriter::WriteAt(std::uint64_t offset, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t count = ::pwrite(fd_, bytes, size, static_cast<off_t>(offset));
        if (count < 0 && errno == EINTR)
        {
            continue;
        }
        if (count <= 0)
        {
            return Fail("cannot write", temporaryPath_, count == 0 ? EIO : errno);
        }
        bytes += count;
        offset += static_cast<std::uint64_t>(count);
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

bool AtomicFileWriter::ReadAt(std::uint64_t offset, void* data, std::size_t size)
{
    char* bytes = static_cast<char*>(data);
    while (size > 0)
    {
        const ssize_t count = ::pread(fd_, bytes, size, static_cast<off_t>(offset));
        if (count < 0 && errno == EINTR)
        {
            continue;
        }
        if (count <= 0)
        {
            return Fail("cannot read back", temporaryPath_, count == 0 ? EIO : errno);
        }
        bytes += count;
        offset += static_cast<std::uint64_t>(count);
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (fd_ < 0)
    {
        return Fail("cannot save", targetPath_, EBADF);
    }
    // A writer may have replaced the temporary file by a finished file of its own: move whatever is there.
    int fileFd = fd_;
    if (!PathNamesDescriptor(temporaryPath_, fd_))
    {
        fileFd = ::open(temporaryPath_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    bool done = fileFd >= 0 && TakeTargetMode(fileFd, targetPath_) && ::fsync(fileFd) == 0;
    int code = done ? 0 : errno;
    if (fileFd >= 0 && fileFd != fd_ && ::close(fileFd) != 0 && done)
    {
        done = false;
        code = errno;
    }
    if (done && ::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0)
    {
        done = false;
        code = errno;
    }
    if (!done)
    {
        Abandon();
        return Fail("cannot write", targetPath_, code);
    }
    // The lock is held up to here so that no other save's clean-up takes the file before the rename. The data is
    // on the disk already: closing cannot lose it.
    temporaryPath_.clear();
    CloseDescriptor();
    if (!SyncFolderOf(targetPath_))
    {
        return Fail("cannot flush the folder of", targetPath_, errno);
    }
    return true;
}

void AtomicFileWriter::Abandon()
{
    CloseDescriptor();
    if (!temporaryPath_.empty())
    {
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}

void AtomicFileWriter::CloseDescriptor()
{
    if (fd_ >= 0)
    {
        ::close(fd_);
        fd_ = -1;
    }
}

bool AtomicFileWriter::Fail(const char* what, const std::string& path, int code)
{
    errorCode_ = code;
    errorText_ = std::string(what) + " " + path + ": " + std::strerror(code);
    errno = code;
    return false;
}

bool ReplaceFileContent(const std::string& path, std::string_view content, std::string* error, int* errorCode)
{
    AtomicFileWriter writer(path);
    if (writer.Open() && writer.Write(content) && writer.Commit())
    {
        return true;
    }
    if (error != nullptr)
    {
        *error = writer.ErrorText();
    }
    if (errorCode != nullptr)
    {
        *errorCode = writer.ErrorCode();
    }
    writer.Abandon();
    return false;
}

} // namespace Zantiv
