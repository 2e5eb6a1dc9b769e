// Helpers of the stack node benchmarks: the plug-in loaded once into a new scene, MEL, hair put on and read from
// plugs, and large grids of straight strands.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoad.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MDagPath.h>
#include <maya/MFileIO.h>
#include <maya/MFnPluginData.h>
#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MImage.h>
#include <maya/MSelectionList.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace StackBenchSupport
{

using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;

inline void Mel(const std::string& text)
{
    MGlobal::executeCommand(MString(text.c_str()));
}

/// The shape of the transform of that name.
inline MObject Shape(const std::string& name)
{
    MSelectionList list;
    list.add(name.c_str());
    MDagPath path;
    list.getDagPath(0, path);
    path.extendToShape();
    return path.node();
}

/// The plug-in loaded once into a new scene.
inline void LoadPlugin()
{
    static const bool loaded = []
    {
        MFileIO::newFile(true);
        MObject plugin = MHostCreatePlugin("Hirsuvel");
        return bool(Zantiv::Plugins::Autodesk::Maya::Hirsuvel::InitializePlugin(plugin));
    }();
    static_cast<void>(loaded);
}

inline void SetHair(const std::string& plug, std::shared_ptr<Hair> hair, bool guides)
{
    using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
    MFnPluginData function;
    const MObject data = function.create(guides ? GetMTypeId<GuidesData>() : GetMTypeId<HairData>());
    dynamic_cast<HairData*>(function.data())->SetHair(std::move(hair));
    Zantiv::Plugins::Autodesk::Maya::GetPlugByName(plug).setValue(data);
}

inline std::shared_ptr<Hair> GetHair(const std::string& plug)
{
    using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HairData;
    const MObject value = Zantiv::Plugins::Autodesk::Maya::GetPlugByName(plug).asMObject();
    auto* data = value.isNull() ? nullptr : dynamic_cast<HairData*>(MFnPluginData(value).data());
    return data != nullptr ? data->GetHairPointer() : nullptr;
}

/// A grey 64 x 64 image file for the maps of the benchmarks, written once.
inline std::string GreyImage()
{
    static const std::string path = []
    {
        MImage image;
        image.create(64, 64, 4, MImage::kByte);
        for (unsigned i = 0; i < 64 * 64 * 4; ++i)
        {
            image.pixels()[i] = 128;
        }
        const std::string file = std::string(P_tmpdir) + "/hv-bench-grey.png";
        image.writeToFile(file.c_str(), "png");
        return file;
    }();
    return path;
}

/// strands straight strands of points points along +Y, one unit apart, on a grid of 317 columns.
inline std::shared_ptr<Hair> GridHair(int strands, int points)
{
    auto hair = std::make_shared<Hair>();
    hair->SetUsesStrandTopology(false);
    hair->SetGlobalStrandPointCount(points);
    hair->SetVertexCount(strands * points);
    std::vector<Zantiv::Hirsuvel::Vector3> vertices(std::size_t(strands * points));
    for (int s = 0; s < strands; ++s)
    {
        for (int p = 0; p < points; ++p)
        {
            vertices[std::size_t(s * points + p)] = Zantiv::Hirsuvel::Vector3(float(s % 317), float(p), float(s / 317));
        }
    }
    hair->SetVertices(0, int(vertices.size()), vertices.data(), hair->GetCoordinateSpace());
    return hair;
}

} // namespace StackBenchSupport
