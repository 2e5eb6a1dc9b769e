// MeshFromStrandsNode: the node that ends a branch of an operator stack in a Maya polygon mesh: tubes, ribbons,
// guide meshes or proxy copies around the strands arriving on "inputStrands", with UV sets per map channel and one
// object group per connected material, written to "outputMesh".
#pragma once

#include "NativeTools/Span.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackNodeDeletedCallback.h"
#include "Plugins/Autodesk/Maya/MPxNodeExtensions.h"
#include "Plugins/Autodesk/Maya/MayaPreEvaluationHelper.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"

#include <maya/MDataBlock.h>
#include <maya/MPxNode.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class Hair;

class MeshFromStrandsNode : public MayaPreEvaluationHelper<MPxNodeExtensions<MPxNode>>,
                            public IHairOperator,
                            public MayaParameterContainer,
                            public Zantiv::Plugins::Hirsuvel::IGroomOperator
{
public:
    static constexpr unsigned TypeNumber = 8;
    static constexpr const char* TypeName = "MeshFromStrandsNode";
    /// The MEL procedure queued after every computation of the mesh, with the node's name.
    static constexpr const char* GroupIdsProcedureName = "HvMeshFromStrandsGenerateGroupIds";

    static void* Create();
    /// Creates the attributes; the first failed creation, enum field, add or dependency is reported and returned.
    static MStatus Initialize();

    ~MeshFromStrandsNode() override;

    /// Registers the stack repair and binds the cross-section ramp (two keys of 0.5 unless a file is being read).
    void postConstructor() override;
    /// Computes outputMesh when the connected group ids match the materials (else keeps the previous mesh), then
    /// queues the group-id procedure; kUnknownParameter, and nothing queued, for any other plug. Exceptions are
    /// reported with the node's name and give kFailure.
    MStatus compute(const MPlug& plug, MDataBlock& data) override;
    /// A mesh connected to distributionMesh gets its quad split fixed.
    MStatus connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSrc) override;
    void PreEvaluationDirtyPlug(const MPlug& plug) override;

    std::string GetOperatorName() const override { return "MeshFromStrands"; }
    const std::map<std::string, int>& GetParameterIndexMap() const override;
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override { return ParameterMap; }
    MDataBlock GetDataBlock() const override { return const_cast<MeshFromStrandsNode*>(this)->forceCache(); }
    Core::IParameterContainer* GetParameterContainer() override { return this; }

    /// The number of shaderList elements, connected or not.
    int GetConnectedMaterialsCount() const;
    /// The logical indices of the connected groupIds elements, in increasing order. Throws std::logic_error (after
    /// reporting it) for an element with several sources.
    std::vector<int> GetConnectedGroupIds() const;
    /// One object group per connected group id on the mesh data, holding the faces whose material index is that
    /// id's position; a face with an index outside the groups (negative, or too large) is in no group. Throws
    /// std::logic_error (after reporting it) when the counts of materials and group ids differ or a group cannot
    /// be added.
    void AssignMaterialsToFacesUsingTheGroupIds(const MObject& meshData, Span<const int> materialIndices) const;

    static MObject InputStackAttribute;
    static MObject OutputStackAttribute;
    static MObject InputStrandsAttribute;
    static MObject InputRenderSettingsAttribute;
    static MObject DistributionMeshAttribute;
    static MObject StrandGroupAttribute;
    static MObject StrandGroupPatternAttribute;
    static MObject IgnoreHiddenStrandsAttribute;
    static MObject ProxyMeshesAttribute;
    static MObject ProxyScatterChannelAttribute;
    static MObject ProxyInheritRotationAttribute;
    static MObject ProxyInheritShapeAttribute;
    static MObject ProxyInheritWidthAttribute;
    static MObject ProxyIsUniformScaleAttribute;
    static MObject MeshTypeAttribute;
    static MObject TangentNormalsAttribute;
    static MObject RandomSeedAttribute;
    static MObject SideCountAttribute;
    static MObject ConformToSurfaceAttribute;
    static MObject IsGuideMeshAttribute;
    static MObject MapChannelCountAttribute;
    static MObject SelectedMapChannelAttribute;
    static MObject MappingTypesAttribute;
    static MObject UsePerStrandMappingAttribute;
    static MObject BaseChannelsAttribute;
    static MObject MapCoordinateStretchesAttribute;
    static MObject CreateTextureAtlasAttribute;
    static MObject OneTextureIslandPerStrandGroupAttribute;
    static MObject CrossSectionRampAttribute;
    static MObject ShaderListAttribute;
    static MObject GroupIdsAttribute;
    static MObject ShaderScatterMultiplierAttribute;
    static MObject ScatterMaterialidChannelAttribute;
    static MObject UseStrandGroupsForMaterialIdsAttribute;
    static MObject OutputMeshAttribute;
    static MObject SelectedVerticesAttribute;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    MStatus ComputeOutputMesh(MDataBlock& data);
    /// Why the mesh that sideCount and mapChannelCount ask for on the hair (every strand meshed) is more than a
    /// mesh holds (2147483647 vertices or face corners) or than the memory the process can get, starting with the
    /// attribute ("sideCount: the value ..."): mapChannelCount when the mesh would fit with one UV channel, else
    /// sideCount. Empty when it fits.
    std::string FindExcessiveCount(MDataBlock& data, const Hair& hair) const;
    /// Keeps the per-channel arrays as long as the channel count and the selected channel below it.
    void SyncMapChannelArrays(MDataBlock& data);
    /// Opens (or releases) the access over the mesh on distributionMesh.
    void UpdateDistributionMesh(MDataBlock& data);

    StackNodeDeletedCallback stackNodeDeletedCallback_;
    MeshAccessPointer distributionMeshAccess_ = nullptr;
    /// The core's view over distributionMeshAccess_, handed to this node's own copy of the hair.
    std::optional<PolygonMeshMaya> distributionMeshView_;
    MObject distributionMesh_;
    bool mapChannelArraysSynced_ = false;
    /// The ribbon profile, a copy of the ramp's keys taken at each computation (the generator runs in parallel).
    CachedRampAttributeFunction crossSectionFunction_;
};

/// Registers (and deregisters) the native MEL procedure "HvMeshFromStrandsGenerateGroupIds" (node name): gives the
/// node one connected groupIds element per shaderList element, creating groupId nodes for the missing ones and
/// disconnecting the surplus; changes nothing when the counts agree. Fails with kInvalidParameter when the name is
/// no mesh-from-strands node.
void RegisterMeshFromStrandsProcedures();
void DeregisterMeshFromStrandsProcedures();

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
