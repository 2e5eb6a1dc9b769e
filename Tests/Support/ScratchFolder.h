// Test helper: a fresh folder of its own under the temporary folder, removed with everything in it afterwards.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Zantiv::Testing
{

class ScratchFolder
{
public:
    /// Makes "<prefix>-XXXXXX" (a unique name) in the temporary folder; throws std::runtime_error when it cannot.
    explicit ScratchFolder(const std::string& prefix = "hirsuvel-test")
        : ScratchFolder(std::filesystem::temp_directory_path(), prefix)
    {
    }
    /// Makes it in `parent` instead (a memory-backed folder for tests writing thousands of files); throws as above.
    ScratchFolder(const std::filesystem::path& parent, const std::string& prefix)
    {
        std::string pattern = (parent / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
        {
            throw std::runtime_error("cannot make a scratch folder from " + pattern);
        }
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// The path of a file (or folder) of that name inside the folder.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::wstring WideFile(const std::string& name) const { return (path_ / name).wstring(); }
    const std::filesystem::path& Path() const { return path_; }

    /// How many entries the folder holds (not counting deeper ones).
    std::size_t EntryCount() const
    {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(path_), std::filesystem::directory_iterator()));
    }

private:
    std::filesystem::path path_;
};

} // namespace Zantiv::Testing
