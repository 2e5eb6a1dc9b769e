// The file texture node and the texture utilities built on it.
#include "StandIns/Maya/src/nodes/FileTextureNode.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>

#include <maya/MDataBlock.h>
#include <maya/MDynamicsUtil.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MRenderUtil.h>

#include "StandIns/Maya/src/graph/PlugAccess.h"
#include "StandIns/Maya/src/graph/SelectionNames.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/nodes/BuiltinTypes.h"

namespace MayaHost
{
namespace
{
struct FileAttributes
{
    MObject fileTextureName, uvTilingMode, uvCoord, uCoord, vCoord, outColor, outAlpha, defaultColor, colorGain,
        colorOffset;
} gFile;

std::map<std::string, MImage>& TileImages()
{
    static std::map<std::string, MImage> images;
    return images;
}

/// An image's pixels and size, read once for a batch of samples.
struct ImageView
{
    explicit ImageView(const MImage& image)
        : p(image.pixels())
    {
        image.getSize(w, h);
    }
    const unsigned char* p;
    unsigned w = 0, h = 0;
};

MColor Bilinear(const ImageView& image, double u, double v)
{
    const unsigned w = image.w, h = image.h;
    const unsigned char* p = image.p;
    if (!p || w == 0 || h == 0)
        return MColor(0.5f, 0.5f, 0.5f, 1.0f);
    u -= std::floor(u);
    v -= std::floor(v);
    double x = u * w - 0.5, y = (1.0 - v) * h - 0.5;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    double fx = x - x0, fy = y - y0;
    // Texels inside the image (all but the border ones) need no remainder.
    auto wrap = [](int a, unsigned n)
    {
        if (a >= 0 && static_cast<unsigned>(a) < n)
            return static_cast<unsigned>(a);
        return static_cast<unsigned>(((a % static_cast<int>(n)) + static_cast<int>(n)) % static_cast<int>(n));
    };
    MColor result(0, 0, 0, 0);
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx)
        {
            double weight = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            const unsigned char* px = p + (static_cast<std::size_t>(wrap(y0 + dy, h)) * w + wrap(x0 + dx, w)) * 4;
            result.r += static_cast<float>(weight * px[0] / 255.0);
            result.g += static_cast<float>(weight * px[1] / 255.0);
            result.b += static_cast<float>(weight * px[2] / 255.0);
            result.a += static_cast<float>(weight * px[3] / 255.0);
        }
    return result;
}

MColor ReadColor(Node& node, const MObject& attribute)
{
    Value v;
    if (!ReadPlug(MPlug(node.self(), WholeAttributePath(AttributeOf(attribute))), v))
        return MColor();
    return MColor(static_cast<float>(v.get(0)), static_cast<float>(v.get(1)), static_cast<float>(v.get(2)));
}
} // namespace

void UdimTiles(const std::string& pattern, std::vector<std::pair<std::string, int>>& tiles)
{
    tiles.clear();
    auto token = pattern.find("<UDIM>");
    if (token == std::string::npos)
        return;
    std::filesystem::path full(pattern);
    std::filesystem::path folder = full.parent_path().empty() ? std::filesystem::path(".") : full.parent_path();
    std::string name = full.filename().string();
    auto nameToken = name.find("<UDIM>");
    std::string prefix = name.substr(0, nameToken), suffix = name.substr(nameToken + 6);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        std::string file = entry.path().filename().string();
        if (file.size() != prefix.size() + 4 + suffix.size() || file.compare(0, prefix.size(), prefix) != 0 ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::string digits = file.substr(prefix.size(), 4);
        if (!std::all_of(digits.begin(), digits.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            continue;
        int udim = std::stoi(digits);
        if (udim < 1001)
            continue;
        tiles.emplace_back(entry.path().string(), udim);
    }
    std::sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}

void* FileTextureNode::Create()
{
    return new FileTextureNode();
}

bool FileTextureNode::loadImage(const std::string& path)
{
    if (loaded_ && path == loadedPath_)
        return !image_.pixels() ? false : true;
    loadedPath_ = path;
    loaded_ = true;
    MStatus s = image_.readFromFile(MString(path.c_str()));
    if (!s && !path.empty())
        Session::Get().displayWarning(std::string(name().asChar()) + ": " + s.errorString().asChar());
    return static_cast<bool>(s);
}

/// The attributes a batch of samples reads once; the default colour only when a sample needs it.
struct FileTextureNode::Settings
{
    Node* node = nullptr;
    std::string path;
    bool udim = false;
    MColor gain, offset;
    bool hasDefault = false;
    MColor defaultColour;
    /// The node's image (not tiled), loaded once for the batch; empty when it does not load.
    std::optional<ImageView> image;

    const MColor& Default()
    {
        if (!hasDefault)
        {
            defaultColour = ReadColor(*node, gFile.defaultColor);
            hasDefault = true;
        }
        return defaultColour;
    }
};

MColor FileTextureNode::sample(double u, double v)
{
    MColor colour;
    sample(&u, &v, 1, &colour);
    return colour;
}

void FileTextureNode::sample(const double* u, const double* v, unsigned count, MColor* colours)
{
    Node* node = hostNode();
    std::lock_guard<std::recursive_mutex> graph(Session::Get().evaluationMutex());
    std::lock_guard<std::mutex> lock(mutex_);
    Settings settings;
    settings.node = node;
    MPlug pathPlug(node->self(), WholeAttributePath(AttributeOf(gFile.fileTextureName)));
    settings.path = pathPlug.asString().asChar();
    MPlug tilingPlug(node->self(), WholeAttributePath(AttributeOf(gFile.uvTilingMode)));
    settings.udim = tilingPlug.asInt() == 3 && settings.path.find("<UDIM>") != std::string::npos;
    settings.gain = ReadColor(*node, gFile.colorGain);
    settings.offset = ReadColor(*node, gFile.colorOffset);
    if (!settings.udim && count > 0 && loadImage(settings.path))
    {
        settings.image.emplace(image_);
    }
    for (unsigned i = 0; i < count; ++i)
    {
        colours[i] = sampleWith(settings, u[i], v[i]);
    }
}

MColor FileTextureNode::sampleWith(Settings& settings, double u, double v)
{
    MColor color;
    if (settings.udim)
    {
        if (u < 0 || v < 0)
            return settings.Default();
        int udim = 1001 + static_cast<int>(std::floor(u)) + 10 * static_cast<int>(std::floor(v));
        std::string tilePath = settings.path;
        tilePath.replace(tilePath.find("<UDIM>"), 6, std::to_string(udim));
        auto& images = TileImages();
        auto it = images.find(tilePath);
        if (it == images.end())
        {
            MImage image;
            image.readFromFile(MString(tilePath.c_str()));
            it = images.emplace(tilePath, image).first;
        }
        if (!it->second.pixels())
            return settings.Default();
        color = Bilinear(ImageView(it->second), u, v);
    }
    else
    {
        if (!settings.image)
            return settings.Default();
        color = Bilinear(*settings.image, u, v);
    }
    const MColor& gain = settings.gain;
    const MColor& offset = settings.offset;
    return MColor(color.r * gain.r + offset.r, color.g * gain.g + offset.g, color.b * gain.b + offset.b, color.a);
}

MStatus FileTextureNode::compute(const MPlug& plug, MDataBlock& block)
{
    if (plug != gFile.outColor && plug != gFile.outAlpha && plug.parent() != gFile.outColor)
        return MS::kUnknownParameter;
    float2& uv = block.inputValue(gFile.uvCoord).asFloat2();
    block.inputValue(gFile.fileTextureName);
    MColor c = sample(uv[0], uv[1]);
    block.outputValue(gFile.outColor).set(c.r, c.g, c.b);
    block.outputValue(gFile.outAlpha).set(c.a);
    block.setClean(gFile.outColor);
    block.setClean(gFile.outAlpha);
    return MS::kSuccess;
}

FileTextureNode* ConnectedFileTexture(Node& node, const MObject& attribute, Node** textureNode)
{
    Attribute* a = AttributeOf(attribute);
    if (!a || !node.hasAttribute(a))
        return nullptr;
    PlugPath source;
    ConnectionPtr c = node.scene->sourceConnection(&node, WholeAttributePath(a), &source);
    if (!c)
    {
        // A colour compound may be fed child by child; the first child's source decides.
        if (!a->children.empty())
            c = node.scene->sourceConnection(&node, WholeAttributePath(a->children[0].get()), &source);
        if (!c)
            return nullptr;
    }
    auto* texture = dynamic_cast<FileTextureNode*>(c->srcNode->user);
    if (texture && textureNode)
        *textureNode = c->srcNode.get();
    return texture;
}

void RegisterFileTextureType(Session& session)
{
    BuiltinTypeDescription typeDescription;
    typeDescription.name = "file";
    typeDescription.parent = "dependNode";
    typeDescription.apiType = MFn::kFileTexture;
    typeDescription.classification = "texture/2d";
    typeDescription.creator = &FileTextureNode::Create;
    typeDescription.initialize = []
    {
        MFnTypedAttribute typed;
        MFnNumericAttribute numeric;
        MFnEnumAttribute enumeration;
        gFile.fileTextureName = typed.create("fileTextureName", "ftn", MFnData::kString);
        typed.setUsedAsFilename(true);
        Add(gFile.fileTextureName);
        gFile.uvTilingMode = enumeration.create("uvTilingMode", "uvt", 0);
        enumeration.addField("Off", 0);
        enumeration.addField("ZBrush", 1);
        enumeration.addField("Mudbox", 2);
        enumeration.addField("UDIM", 3);
        Add(gFile.uvTilingMode);
        gFile.uCoord = numeric.create("uCoord", "u", MFnNumericData::kFloat, 0.0);
        gFile.vCoord = numeric.create("vCoord", "v", MFnNumericData::kFloat, 0.0);
        gFile.uvCoord = numeric.create("uvCoord", "uv", gFile.uCoord, gFile.vCoord);
        Add(gFile.uvCoord);
        gFile.defaultColor = numeric.createColor("defaultColor", "dc");
        numeric.setDefault(0.5f, 0.5f, 0.5f);
        Add(gFile.defaultColor);
        gFile.colorGain = numeric.createColor("colorGain", "cg");
        numeric.setDefault(1.0f, 1.0f, 1.0f);
        Add(gFile.colorGain);
        gFile.colorOffset = numeric.createColor("colorOffset", "co");
        Add(gFile.colorOffset);
        gFile.outColor = numeric.createColor("outColor", "oc");
        numeric.setWritable(false);
        numeric.setStorable(false);
        Add(gFile.outColor);
        gFile.outAlpha = numeric.create("outAlpha", "oa", MFnNumericData::kFloat, 1.0);
        numeric.setWritable(false);
        numeric.setStorable(false);
        Add(gFile.outAlpha);
        for (const MObject* in : {&gFile.fileTextureName, &gFile.uvTilingMode, &gFile.uvCoord, &gFile.defaultColor,
                                  &gFile.colorGain, &gFile.colorOffset})
        {
            Affects(*in, gFile.outColor);
            Affects(*in, gFile.outAlpha);
        }
    };
    RegisterBuiltinType(session, typeDescription);
}

} // namespace MayaHost

using namespace MayaHost;

bool MDynamicsUtil::hasValidDynamics2dTexture(const MObject& node, const MObject& texAttr, MStatus* status)
{
    Node* n = NodeOf(node);
    SetStatus(status, n ? MS::kSuccess : MS::kInvalidParameter);
    return n && ConnectedFileTexture(*n, texAttr) != nullptr;
}

MStatus MDynamicsUtil::evalDynamics2dTexture(const MObject& node, const MObject& texAttr, MDoubleArray& uCoords,
                                             MDoubleArray& vCoords, MVectorArray* resultColors,
                                             MDoubleArray* resultAlphas)
{
    Node* n = NodeOf(node);
    FileTextureNode* texture = n ? ConnectedFileTexture(*n, texAttr) : nullptr;
    if (!texture)
        return MStatus(MS::kFailure, "no 2D texture feeds the attribute");
    if (uCoords.length() != vCoords.length())
        return MStatus(MS::kInvalidParameter, "the u and v arrays differ in length");
    if (resultColors)
        resultColors->setLength(uCoords.length());
    if (resultAlphas)
        resultAlphas->setLength(uCoords.length());
    std::vector<double> u(uCoords.length()), v(uCoords.length());
    for (unsigned i = 0; i < uCoords.length(); ++i)
    {
        u[i] = uCoords[i];
        v[i] = vCoords[i];
    }
    std::vector<MColor> colours(u.size());
    texture->sample(u.data(), v.data(), uCoords.length(), colours.data());
    for (unsigned i = 0; i < uCoords.length(); ++i)
    {
        const MColor& c = colours[i];
        if (resultColors)
            (*resultColors)[i] = MVector(c.r, c.g, c.b);
        if (resultAlphas)
            (*resultAlphas)[i] = c.a;
    }
    return MS::kSuccess;
}

MStatus MRenderUtil::exactFileTextureUvTileData(const MString& fileTextureNode, MStringArray& filePaths,
                                                MFloatArray& tilePositions)
{
    filePaths.clear();
    tilePositions.clear();
    Node* node = Session::Get().scene().findNode(fileTextureNode.asChar());
    if (!node || !dynamic_cast<FileTextureNode*>(node->user))
        return MStatus(MS::kInvalidParameter, "'" + std::string(fileTextureNode.asChar()) + "' is not a file texture");
    MPlug pathPlug(node->self(), WholeAttributePath(node->findAttribute("fileTextureName")));
    std::vector<std::pair<std::string, int>> tiles;
    UdimTiles(pathPlug.asString().asChar(), tiles);
    for (const auto& tile : tiles)
    {
        filePaths.append(MString(tile.first.c_str()));
        tilePositions.append(static_cast<float>((tile.second - 1001) % 10));
        tilePositions.append(static_cast<float>((tile.second - 1001) / 10));
    }
    return MS::kSuccess;
}

MStatus MRenderUtil::sampleShadingNetwork(const MString& shadingNodeName, int numSamples, bool, bool, MFloatMatrix&,
                                          MFloatPointArray*, MFloatArray* uCoords, MFloatArray* vCoords,
                                          MFloatVectorArray*, MFloatPointArray*, MFloatVectorArray*, MFloatVectorArray*,
                                          MFloatArray*, MFloatVectorArray& resultColors,
                                          MFloatVectorArray& resultTransparencies)
{
    std::string name = shadingNodeName.asChar();
    std::string nodeName = name.substr(0, name.find('.'));
    Node* node = Session::Get().scene().findNode(nodeName);
    auto* texture = node ? dynamic_cast<FileTextureNode*>(node->user) : nullptr;
    if (!texture)
        return MStatus(MS::kFailure, "the host samples file textures only, not '" + name + "'");
    if (numSamples < 0 || !uCoords || !vCoords || uCoords->length() < static_cast<unsigned>(numSamples) ||
        vCoords->length() < static_cast<unsigned>(numSamples))
        return MStatus(MS::kInvalidParameter, "u and v coordinates are needed for every sample");
    resultColors.setLength(static_cast<unsigned>(numSamples));
    resultTransparencies.setLength(static_cast<unsigned>(numSamples));
    std::vector<double> u(static_cast<std::size_t>(numSamples)), v(u.size());
    for (unsigned i = 0; i < static_cast<unsigned>(numSamples); ++i)
    {
        u[i] = (*uCoords)[i];
        v[i] = (*vCoords)[i];
    }
    std::vector<MColor> colours(u.size());
    texture->sample(u.data(), v.data(), static_cast<unsigned>(numSamples), colours.data());
    for (unsigned i = 0; i < static_cast<unsigned>(numSamples); ++i)
    {
        const MColor& c = colours[i];
        resultColors[i] = MFloatVector(c.r, c.g, c.b);
        float t = 1.0f - c.a;
        resultTransparencies[i] = MFloatVector(t, t, t);
    }
    return MS::kSuccess;
}
