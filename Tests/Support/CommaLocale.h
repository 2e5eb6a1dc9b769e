// Test helper: the process's number formatting switched to a locale whose decimal separator is a comma, as a Qt
// application does with the user's locale. The locale is built once per build tree with localedef (from the
// Debian package locales) into a folder of its own, so the machine needs no generated locales.
#pragma once

#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace Zantiv::Testing
{

class CommaLocale
{
public:
    /// Sets LC_ALL to German (UTF-8) for the helper's lifetime; throws std::runtime_error when the locale cannot
    /// be built or set.
    explicit CommaLocale(const std::filesystem::path& folder)
    {
        const std::filesystem::path built = folder / Name;
        if (!std::filesystem::exists(built))
        {
            Build(folder);
        }
        ::setenv("LOCPATH", folder.c_str(), 1);
        const char* previous = std::setlocale(LC_ALL, nullptr);
        previous_ = previous != nullptr ? previous : "C";
        if (std::setlocale(LC_ALL, Name) == nullptr)
        {
            throw std::runtime_error(std::string("cannot set the locale ") + Name + " from " + folder.string());
        }
    }
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, previous_.c_str());
        ::unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

private:
    static constexpr const char* Name = "de_DE.UTF-8";

    /// Builds into a folder of this process's own and renames it into place, so that test programs running side
    /// by side never see half a locale.
    static void Build(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        const std::filesystem::path staging = folder / ("staging-" + std::to_string(::getpid()));
        const std::string command = "localedef -i de_DE -f UTF-8 '" + (staging / Name).string() + "' >/dev/null 2>&1";
        std::filesystem::create_directories(staging);
        const int status = std::system(command.c_str());
        std::error_code ignored;
        if (status != 0 && !std::filesystem::exists(staging / Name / "LC_NUMERIC"))
        {
            std::filesystem::remove_all(staging, ignored);
            throw std::runtime_error("localedef could not build " + std::string(Name) +
                                     " (scripts/install-deps "
                                     "installs the package locales)");
        }
        std::filesystem::rename(staging / Name, folder / Name, ignored);
        std::filesystem::remove_all(staging, ignored);
    }

    std::string previous_;
};

} // namespace Zantiv::Testing
