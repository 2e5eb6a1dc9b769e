// Walks the entries of one folder (not its sub-folders): callers see an abstract entry, its path and whether it
// is a folder, through a copyable iterator handle.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Zantiv
{

/// One entry of a folder listing.
class DirectoryEntry
{
public:
    virtual ~DirectoryEntry() = default;

    /// The full path: the listed folder's path joined with the entry's name.
    virtual std::wstring GetPath() const = 0;

    /// True when the entry is a folder (a link to a folder counts). The listing's type information is used when
    /// it suffices, else the file system is asked: an entry that has gone since gives false, any other failure
    /// to read its status throws std::filesystem::filesystem_error.
    virtual bool IsDirectory() const = 0;
};

class DirectoryEntryImpl;

/// A handle on a listing. Copies share one position: advancing one copy changes the current entry of all of
/// them; the copy that advances past the last entry lets go of the listing, and the other copies then count as
/// ended as well. A handle and its copies belong to one thread at a time. Entries added or removed while listing may or
/// may not be seen.
///
/// Typical loop:
///     for (DirectoryIterator it(folder); !it.IsEnd(); it.Next())
///         use(it.Current().GetPath(), it.Current().IsDirectory());
class DirectoryIterator
{
public:
    /// Starts listing folder (without "." and "..", in the order the file system gives) at the first entry; an
    /// empty folder gives an ended iterator at once. Throws std::filesystem::filesystem_error, naming the
    /// operation and the path, when the folder cannot be listed (missing, not a folder, access denied).
    explicit DirectoryIterator(std::wstring_view folder);

    /// The current entry. Reports the failed check and throws std::logic_error when the iterator has ended.
    const DirectoryEntry& Current() const;

    /// Moves to the next entry; past the last one this handle becomes ended. Throws
    /// std::filesystem::filesystem_error when the listing fails, and std::logic_error (after reporting the
    /// failed check) when the iterator has already ended.
    void Next();

    /// True once the listing is past its last entry (or the folder was empty).
    bool IsEnd() const;

private:
    std::shared_ptr<DirectoryEntryImpl> impl_;
};

} // namespace Zantiv
