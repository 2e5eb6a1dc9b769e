// Helpers of the foundation tests: the scratch folder, whole-file reads and writes.
#pragma once

#include "Tests/Support/ScratchFolder.h"

#include <fstream>
#include <sstream>
#include <string>

namespace TestSupport
{

using Zantiv::Testing::ScratchFolder;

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
