// A fixture for tests of map sampling on Maya plugs: a colour plug to sample, PNG images written to the scratch
// folder, and a file texture (plain or tiled) feeding the plug; and a two-tone image for tests of nodes whose
// strands lie on either half of a texture.
#pragma once

#include "MayaPluginTestSupport.h"

#include "Private/Maps/MapPlug.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MImage.h>
#include <maya/MPlug.h>
#include <maya/MSelectionList.h>

#include <array>
#include <string>

namespace Zantiv::Testing
{

inline void ExpectColor(const Zantiv::Plugins::Vector3& actual, float r, float g, float b, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual[0], r, tolerance);
    EXPECT_NEAR(actual[1], g, tolerance);
    EXPECT_NEAR(actual[2], b, tolerance);
}

/// Writes a 2 x 1 PNG whose left pixel is the grey level left and whose right pixel is right.
inline void WriteHalvesImage(const std::string& path, unsigned char left, unsigned char right)
{
    MImage image;
    image.create(2, 1, 4, MImage::kByte);
    unsigned char* pixels = image.pixels();
    const unsigned char greys[2] = {left, right};
    for (int x = 0; x < 2; ++x)
    {
        for (int c = 0; c < 3; ++c)
        {
            pixels[4 * x + c] = greys[x];
        }
        pixels[4 * x + 3] = 255;
    }
    EXPECT_TRUE(image.writeToFile(path.c_str(), "png"));
}

class MapPlugTest : public PluginTest
{
protected:
    /// The "colorGain" plug of a new file node: a colour compound of three floats, used as the map plug.
    MPlug MapPlug(const std::string& node)
    {
        Mel("createNode file -n " + node);
        MSelectionList list;
        list.add(node.c_str());
        MObject object;
        list.getDependNode(0, object);
        return MFnDependencyNode(object).findPlug("colorGain", true);
    }

    /// Writes a size x size PNG whose every pixel is the colour, and answers its path.
    std::string WriteImage(const std::string& name, std::array<unsigned char, 3> colour, unsigned size = 2)
    {
        MImage image;
        image.create(size, size, 4, MImage::kByte);
        unsigned char* pixels = image.pixels();
        for (unsigned i = 0; i < size * size; ++i)
        {
            pixels[4 * i] = colour[0];
            pixels[4 * i + 1] = colour[1];
            pixels[4 * i + 2] = colour[2];
            pixels[4 * i + 3] = 255;
        }
        const std::string path = scratch_.File(name);
        EXPECT_TRUE(image.writeToFile(path.c_str(), "png"));
        return path;
    }

    /// A file texture named "texture" reading the path, feeding the map plug of node "target".
    MPlug TexturedPlug(const std::string& path, bool udim)
    {
        MPlug plug = MapPlug("target");
        Mel("createNode file -n texture");
        Mel("setAttr -type \"string\" texture.fileTextureName \"" + path + "\"");
        if (udim)
        {
            Mel("setAttr texture.uvTilingMode 3");
        }
        EXPECT_TRUE(Mel("connectAttr texture.outColor target.colorGain"));
        return plug;
    }
};

} // namespace Zantiv::Testing
