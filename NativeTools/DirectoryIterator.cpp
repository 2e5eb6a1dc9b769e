// Folder listing over the standard non-recursive directory iterator.
#include "NativeTools/DirectoryIterator.h"

#include "NativeTools/Assert.h"
#include "NativeTools/StringTools.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Zantiv
{

/// The current position of a listing, shared by the copies of a handle.
class DirectoryEntryImpl : public DirectoryEntry
{
public:
    explicit DirectoryEntryImpl(std::filesystem::directory_iterator iterator)
        : iterator_(std::move(iterator))
    {
    }

    std::wstring GetPath() const override { return ToWideString(std::string_view(iterator_->path().native())); }

    bool IsDirectory() const override
    {
        // Throws for a status that cannot be read; a missing entry has the type "not found".
        return iterator_->is_directory();
    }

    bool AtEnd() const { return iterator_ == std::filesystem::directory_iterator(); }

    void Advance()
    {
        std::error_code error;
        iterator_.increment(error);
        if (error)
        {
            throw std::filesystem::filesystem_error("directory iterator cannot advance", error);
        }
    }

private:
    std::filesystem::directory_iterator iterator_;
};

DirectoryIterator::DirectoryIterator(std::wstring_view folder)
{
    auto impl = std::make_shared<DirectoryEntryImpl>(
        std::filesystem::directory_iterator(std::filesystem::path(ToNarrowString(folder))));
    if (!impl->AtEnd())
    {
        impl_ = std::move(impl);
    }
}

bool DirectoryIterator::IsEnd() const
{
    return impl_ == nullptr || impl_->AtEnd();
}

const DirectoryEntry& DirectoryIterator::Current() const
{
    ZANTIV_REQUIRE(!IsEnd(), std::logic_error);
    return *impl_;
}

void DirectoryIterator::Next()
{
    ZANTIV_REQUIRE(!IsEnd(), std::logic_error);
    impl_->Advance();
    if (impl_->AtEnd())
    {
        impl_.reset();
    }
}

} // namespace Zantiv
