// A fresh folder under the temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace TestSupport
{

class TempFolder
{
public:
    explicit TempFolder(const char* name)
    {
        static std::atomic<int> counter{0};
        narrow_ = Zantiv::ToNarrowString(Zantiv::GetTempDirectory()) + "/hv_nt2_" +
                  std::to_string(Zantiv::GetProcessId()) + "_" + std::to_string(counter++) + "_" + name;
        std::filesystem::remove_all(narrow_);
        std::filesystem::create_directories(narrow_);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(narrow_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Narrow() const { return narrow_; }
    std::wstring Wide() const { return Zantiv::ToWideString(narrow_); }
    /// The folder joined with a relative name.
    std::string Narrow(const std::string& name) const { return narrow_ + "/" + name; }
    std::wstring Wide(const std::string& name) const { return Zantiv::ToWideString(Narrow(name)); }

private:
    std::string narrow_;
};

/// The whole file as bytes; empty when it cannot be read.
inline std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

} // namespace TestSupport
