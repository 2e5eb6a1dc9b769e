// Helpers of the Alembic tests: the scratch folder, whole-file reads and writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace AlembicTest
{

// A fresh folder of its own for the running test (unique name, removed afterwards).
using Zantiv::Testing::ScratchFolder;

inline std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string DataFile(const std::string& name)
{
    return std::string(HV_TEST_DATA_DIR) + "/Alembic/" + name;
}

} // namespace AlembicTest
