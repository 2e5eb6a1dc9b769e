// Preset files for the profile curve tests: the text of a preset file as the curves write it, and reading and
// writing whole files.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace PresetFileSupport
{

/// The whole file, or empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Writes the text as the whole file, making its folders first.
inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

/// A preset file's text with the three lists as given.
inline std::string PresetText(const std::string& positions, const std::string& values,
                              const std::string& interpolations)
{
    return "<?xml version=\"1.0\"?>\n<CurvePreset>\n\t<positions>" + positions + "</positions>\n\t<values>" + values +
           "</values>\n\t<interpolations>" + interpolations + "</interpolations>\n</CurvePreset>\n";
}

} // namespace PresetFileSupport
