// The built-in file texture node: an image file (or UDIM tiles) sampled at UV coordinates into outColor and
// outAlpha, and the sampling used by the texture utilities.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <maya/MColor.h>
#include <maya/MImage.h>
#include <maya/MObject.h>
#include <maya/MPxNode.h>

namespace MayaHost
{

class Node;

class FileTextureNode : public MPxNode
{
public:
    static void* Create();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    /// The texture's colour at (u, v): bilinear, repeating, v up (row 0 is the image top); the default colour
    /// when no image loads. Serialised by the node's own mutex.
    MColor sample(double u, double v);
    /// sample at (u[i], v[i]) for i < count into colours, the node's attributes read once for all of them.
    void sample(const double* u, const double* v, unsigned count, MColor* colours);

private:
    struct Settings;
    /// The colour at one point under the settings of a batch.
    MColor sampleWith(Settings& settings, double u, double v);
    bool loadImage(const std::string& path);
    std::mutex mutex_;
    std::string loadedPath_;
    MImage image_;
    bool loaded_ = false;
};

/// The file texture node an attribute of a node is connected from, or null.
FileTextureNode* ConnectedFileTexture(Node& node, const MObject& attribute, Node** textureNode = nullptr);
/// The tile file of each UDIM in a "<UDIM>" path pattern that exists.
void UdimTiles(const std::string& pattern, std::vector<std::pair<std::string, int>>& tiles);

} // namespace MayaHost
