// Reading the viewport's images in tests: the pixel a world point lands on in the front view, the background
// colour, and playblasts written into the test output folder (kept as artefacts) and read back.
#pragma once

#include <maya/MGlobal.h>
#include <maya/MHostViewport.h>
#include <maya/MImage.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ViewportImages
{

struct Rgb
{
    int r, g, b;
};

inline const Rgb Background{92, 92, 92};

/// The pixel of a world point (x, y, 0) seen from the front camera (orthographic, 30 units wide) in a 100 by 100
/// image.
inline Rgb FrontPixel(const MHostViewportImage& image, double x, double y)
{
    const int column = static_cast<int>(50 + x * 100 / 30);
    const int row = static_cast<int>(50 - y * 100 / 30);
    const std::size_t i = (static_cast<std::size_t>(row) * std::size_t(image.width) + std::size_t(column)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

inline bool IsBackground(const Rgb& c)
{
    return std::abs(c.r - Background.r) <= 3 && std::abs(c.g - Background.g) <= 3 && std::abs(c.b - Background.b) <= 3;
}

/// The number of pixels of an RGBA image that differ from the background.
inline int CountForeground(const unsigned char* rgba, unsigned width, unsigned height)
{
    int count = 0;
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i)
    {
        count += IsBackground({rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]}) ? 0 : 1;
    }
    return count;
}

/// Playblasts the scene from persp into the viewport output folder at 160 by 120; returns the image read back.
inline MImage Playblast(const std::string& fileName)
{
    const std::filesystem::path folder(HV_VIEWPORT_TEST_OUTPUT_DIR);
    std::filesystem::create_directories(folder);
    const auto file = folder / fileName;
    std::filesystem::remove(file);
    EXPECT_TRUE(MGlobal::executeCommand(MString(("playblast -frame 1 -format image -compression png -viewer 0 "
                                                 "-widthHeight 160 120 -completeFilename \"" +
                                                 file.string() + "\"")
                                                    .c_str())));
    MImage image;
    EXPECT_TRUE(image.readFromFile(file.string().c_str()));
    return image;
}

} // namespace ViewportImages
