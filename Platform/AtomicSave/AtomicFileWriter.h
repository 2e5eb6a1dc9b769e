// Saving a file so that a failure or a killed process never leaves a half-written file in place of a good one: the
// data goes to a temporary file beside the target, is flushed to the disk and renamed over the target, and the
// folder is flushed so that the rename lasts. Temporary files that a killed process left behind for the same target
// are removed by the next save of that target.
//
// Every file save of the system goes through this class; it depends on nothing but the C library, so that the
// lowest layers (the foundation, the file-format libraries, the Maya host) can all use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Zantiv
{

class AtomicFileWriter
{
public:
    /// Names the file to replace; nothing happens on disk until Open. When target is a symbolic link, the file it
    /// points to is replaced and the link stays.
    explicit AtomicFileWriter(std::string target);
    /// Abandons the save unless Commit succeeded.
    ~AtomicFileWriter();

    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    /// Removes the temporary files that killed processes left for this target, then creates an empty temporary
    /// file beside it. False (ErrorCode and ErrorText say why) when the target's folder is missing or not
    /// writable. Temporary files of saves still running in any process are left alone.
    bool Open();
    bool IsOpen() const { return fd_ >= 0; }

    /// The open temporary file (readable and writable), for writers that write through a descriptor; -1 when not
    /// open.
    int Descriptor() const { return fd_; }
    /// The temporary file, for writers that open files by name. Such a writer may truncate and rewrite it, or
    /// replace it whole by renaming a finished file of its own onto it; Commit moves whatever file is there.
    const std::string& TemporaryPath() const { return temporaryPath_; }
    /// The file that Commit replaces (the file a symbolic link points to, else the path given).
    const std::string& TargetPath() const { return targetPath_; }

    /// Appends all bytes at the descriptor's position. False on failure (ErrorText says why); the save is then
    /// left open and the caller decides whether to Abandon it.
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    /// Writes all bytes at a given offset of the temporary file; fails like Write.
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);
    /// Reads size bytes written before at a given offset of the temporary file; false (ErrorText says why) when
    /// they cannot be read, also when the file is shorter.
    bool ReadAt(std::uint64_t offset, void* data, std::size_t size);

    /// Gives the temporary file the target's permission bits (a new file's, 0666 less the umask, when there is no
    /// target), flushes its data to the disk, renames it over the target and flushes the folder. When any step up
    /// to the rename fails, returns false with the target untouched and the temporary file removed. When only the
    /// final flush of the folder fails, the new content is in place but returns false all the same, since it may
    /// not survive a power loss. Nothing is left open either way.
    bool Commit();

    /// Closes and removes the temporary file; the target is not touched. Never fails; does nothing when the save
    /// is not open.
    void Abandon();

    /// The errno value of the last failure (0 when none).
    int ErrorCode() const { return errorCode_; }
    /// The last failure as "<what failed> <path>: <system's reason>" (empty when none).
    const std::string& ErrorText() const { return errorText_; }

private:
    bool Fail(const char* what, const std::string& path, int code);
    void CloseDescriptor();

    std::string targetPath_;
    std::string temporaryPath_;
    int fd_ = -1;
    int errorCode_ = 0;
    std::string errorText_;
};

/// Replaces the content of path by the given bytes through an AtomicFileWriter. False on failure, with the file
/// at path untouched; error and errorCode (when given) then receive ErrorText and ErrorCode.
bool ReplaceFileContent(const std::string& path, std::string_view content, std::string* error = nullptr,
                        int* errorCode = nullptr);

} // namespace Zantiv
