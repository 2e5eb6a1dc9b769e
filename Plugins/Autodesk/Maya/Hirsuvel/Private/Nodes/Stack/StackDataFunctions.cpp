#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include "NativeTools/RaiseAssertFailure.h"

#include <maya/MArrayDataHandle.h>
#include <maya/MFnDependencyNode.h>

#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

SharedData<RenderSettingsData> GetRenderSettings(const MObject& node)
{
    MStatus status;
    const MFnDependencyNode fn(node, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return {};
    }
    const MPlug plug = fn.findPlug("inputRenderSettings", true, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return {};
    }
    SharedData<RenderSettingsData> settings;
    settings.Reset(plug);
    return settings;
}

std::string GetStrandGroupPattern(MDataBlock& block, const MObject& groupAttribute, const MObject& patternAttribute)
{
    const int group = GetDataHandleValue<int>(block, groupAttribute);
    const std::string pattern = GetDataBlockInputHandle(block, patternAttribute).asString().asChar();
    if (!pattern.empty())
    {
        return pattern;
    }
    return group == 0 ? std::string() : std::to_string(group);
}

MeshValueSource MakeMeshValueSource(int value)
{
    MeshValueSource source;
    if (value >= 1 && value <= 999)
    {
        source.type = MeshValueSource::Type_PerStrand;
        source.index = value - 1;
    }
    else if (value >= 1001 && value <= 1999)
    {
        source.type = MeshValueSource::Type_PerVertex;
        source.index = value - 1001;
    }
    else if (value >= 2001)
    {
        source.type = MeshValueSource::Type_VertexColor;
        source.index = value - 2001;
    }
    return source;
}

::Zantiv::Hirsuvel::StrandChannelSelector GetChannelSelector(MDataBlock& block, const MObject& channelAttribute)
{
    const MeshValueSource source = MakeMeshValueSource(GetDataHandleValue<int>(block, channelAttribute));
    return ::Zantiv::Hirsuvel::StrandChannelSelector{source.type, source.index};
}

void ResetOutputHair(MDataBlock& block, const MObject& hairAttribute)
{
    const MDataHandle handle = GetDataBlockOutputHandle(block, hairAttribute);
    if (auto* hair = dynamic_cast<HairData*>(handle.asPluginData()))
    {
        hair->ResetHair();
    }
}

std::unique_ptr<PolygonMeshMaya> MakeDistributionMeshView(const Hair& hair)
{
    const auto* view = dynamic_cast<const PolygonMeshSA*>(hair.GetDistributionMeshView());
    if (view == nullptr || !IsMeshAccessValid(view->GetAccess()))
    {
        return nullptr;
    }
    return std::make_unique<PolygonMeshMaya>(view->GetAccess());
}

void FixMeshQuadSplit(const MObject& mesh)
{
    if (IsReadingFile())
    {
        return;
    }
    MPlug quadSplit = FindPlug(mesh, "quadSplit");
    if (!quadSplit.isNull() && quadSplit.asInt() == 2)
    {
        ZANTIV_CHECK_MSTATUS(quadSplit.setInt(0));
    }
}

void AppendPolygonMeshMaya(InputMeshLists& lists, const MObject& mesh, const Geometry::Matrix<3, 4, float>& transform)
{
    lists.accesses.push_back(std::make_unique<Plugins::MeshAccessHandle>(mesh, true));
    lists.meshes.push_back(std::make_unique<PolygonMeshMaya>(lists.accesses.back()->GetAccess()));
    lists.instances.push_back({lists.meshes.back().get(), transform});
}

void GetInputMeshes(MDataBlock& block, const MObject& arrayAttribute, InputMeshLists& lists,
                    const Geometry::Matrix<3, 4, float>& transform)
{
    MArrayDataHandle array = GetDataBlockInputArrayHandle(block, arrayAttribute);
    std::vector<MMatrix> matrices;
    const std::vector<MObject> meshes = GetMeshArrayFromDataHandle(array, &matrices);
    for (std::size_t i = 0; i < meshes.size(); ++i)
    {
        AppendPolygonMeshMaya(lists, meshes[i], transform * ToXform3(matrices[i]));
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
