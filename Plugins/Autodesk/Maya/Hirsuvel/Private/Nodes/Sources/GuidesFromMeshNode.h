// GuidesFromMeshNode: the node that starts most groom stacks. It distributes guide roots over its distribution mesh
// and grows one guide from each, keeping its generator and its output guides between evaluations; roots are made
// again only when a root setting or the mesh's topology changes, or are kept in the node's own attributes
// (remembered roots) or detached from the mesh in object space. The mesh data is stamped with the mesh node's name
// so that material and component queries find the scene mesh.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/RememberedRoots.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/DistributionMeshCacher.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/HairProfileTarget.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackNodeDeletedCallback.h"
#include "Plugins/Autodesk/Maya/MPxNodeExtensions.h"
#include "Plugins/Autodesk/Maya/MayaPreEvaluationHelper.h"
#include "Plugins/Autodesk/Maya/ScopedCallback.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"

#include <maya/MPxNode.h>

#include <map>
#include <memory>
#include <vector>

namespace Zantiv::Hirsuvel
{
class GuidesFromMeshGenerator;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class Hair;

class GuidesFromMeshNode : public HairProfileTarget<MayaPreEvaluationHelper<MPxNodeExtensions<MPxNode>>>,
                           public IHairOperator,
                           public MayaParameterContainer,
                           public Plugins::Hirsuvel::IGroomOperator
{
public:
    static constexpr unsigned TypeNumber = 6;
    static constexpr const char* TypeName = "GuidesFromMeshNode";
    /// The version stamp of nodes made by this generation of the plug-in; scenes below FirstV2Version were written
    /// by the first generation.
    static constexpr int CurrentVersion = 2410;
    static constexpr int FirstV2Version = 2000;

    static void* Create();
    /// Adds the attributes, their relations and the parameter map; the first failing step is reported and its
    /// status returned.
    static MStatus Initialize();

    GuidesFromMeshNode();
    ~GuidesFromMeshNode() override;

    void postConstructor() override;
    void PreEvaluationDirtyPlug(const MPlug& plug) override;
    MStatus setDependentsDirty(const MPlug& plug, MPlugArray& affected) override;
    MStatus connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource) override;
    MStatus connectionBroken(const MPlug& plug, const MPlug& otherPlug, bool asSource) override;
    /// outputGuides only (kUnknownParameter otherwise), inside the compute frame; exceptions end as kFailure.
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    /// The work of a compute of outputGuides; its status is also returned.
    MStatus computeOutputGuides(MStatus& status, const MPlug& plug, MDataBlock& block);

    /// Sizes triangles to the mesh's triangle count, all clear, then sets the triangles of every polygon listed in
    /// the int-array attribute. Polygons outside the mesh are left out with a Warning. False (triangles clear) when
    /// the attribute cannot be read, after a report.
    static bool GetFaceElementSelection(MeshAccessPointer& mesh, MDataBlock& block, const MObject& attribute,
                                        std::vector<bool>& triangles);

    std::string GetOperatorName() const override { return "GuidesFromMesh"; }
    Core::IParameterContainer* GetParameterContainer() override { return this; }

    // MayaParameterContainer
    const std::map<std::string, int>& GetParameterIndexMap() const override;
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override;
    MDataBlock GetDataBlock() const override;

    /// The generator, null before the first compute that reached it.
    const Zantiv::Hirsuvel::GuidesFromMeshGenerator* GetGenerator() const { return generator_.get(); }
    bool AreRootsValid() const { return areRootsValid_; }

    static MObject HirsuvelVersionAttribute, InputStackAttribute, OutputStackAttribute, InputMeshAttribute,
        InputMeshName, InputFaceIndicesAttribute, RootGenerationMethod, GuideCount, GuidePointCount, GuideLength,
        GuideLengthRandomness, RandomSeed, TopologyBasedOrientation, UseSubSelection, MaterialID, UseMaterialID,
        UseFaceInclude, DistributionChannel, DistributionMap, DisplacementMapChannel, DisplacementOffset,
        DisplacementMap, DetachAttribute, ObjectSpacePositionsAttribute, ObjectSpaceRotationsAttribute,
        RememberRootPositionsAttribute, CachedRootFacesAttribute, CachedRootCoordinatesAttribute,
        CachedRootRotationsAttribute, CachedStrandIdsAttribute, CachedRootFacesAttributeV1,
        CachedRootCoordinatesAttributeV1, CachedRootRotationsAttributeV1, ForceSequentialStrandIdsAttribute,
        OutputGuidesAttribute;

private:
    /// The once-per-node check of the scene's version stamp: a first-generation scene gets sequential strand ids.
    void CheckSceneVersion(MDataBlock& block);
    /// Brings the cached mesh access up to date; false (with the Warning) when no mesh is connected.
    bool UpdateMeshAccess(MDataBlock& block);
    /// Stamps the mesh data with the mesh node's name, unless the cached mesh already carries it; a failed Maya
    /// call is reported and returned.
    MStatus StampMeshName(const MString& meshName);
    /// The output guides and the generator, made at the first compute.
    void CreateGeneratorAndOutput(MDataBlock& block);
    /// The settings read in every compute.
    void ApplyStrandSettings(MDataBlock& block, Hair& hair);
    /// Configures the generator from the root attributes.
    void ApplyRootSettings(MDataBlock& block);
    /// Generates the roots into the hair with the settings ApplyRootSettings gave.
    void GenerateRoots(MDataBlock& block);
    /// False, after one warning naming the attribute, when a value the compute is about to use cannot be used
    /// (FindUnusableInputValue) or the guides it asks for are more than a hair or the machine holds: the guides
    /// then keep their last shape. rootsToMake: whether the roots are generated in this compute.
    bool AreInputValuesUsable(MDataBlock& block, bool rootsToMake);

    // Kept roots (the node's attributes <-> the hair) -------------------------------------------------------------
    /// The root-cache decision for this compute, with its changes to detachRoots and rememberRootPositions made.
    RootCacheDecision PrepareRootCache(MDataBlock& block);
    /// The remembered roots (current or first-generation form), captured from the hair when none are kept.
    void LoadRememberedRoots(MDataBlock& block, Hair& hair);
    void ClearDetachedRoots(MDataBlock& block);
    void ClearRememberedRoots(MDataBlock& block, bool keepIds);
    void CacheRootsFromDetachedPositions(MDataBlock& block);
    /// Turns the stored directions into rotation angles (only over remembered roots) and drops the detached roots.
    void ReattachRootRotations(MDataBlock& block, Hair& hair, bool remembered);
    void DetachRoots(MDataBlock& block, Hair& hair);
    /// The hair of the output guides (null before the first compute made them).
    Hair* GetOutputHair(MDataBlock& block) const;

    std::unique_ptr<Zantiv::Hirsuvel::GuidesFromMeshGenerator> generator_;
    bool areRootsValid_ = false;
    bool hasRememberRootsChanged_ = false;
    int meshPolygonCount_ = -1;
    int meshVertexCount_ = -1;
    std::unique_ptr<LockedPlug> distributionMapPlug_;
    std::unique_ptr<LockedPlug> displacementMapPlug_;
    ScopedCallback<void(MObject&)> meshNameCallback_;
    StackNodeDeletedCallback stackNodeDeletedCallback_;
    /// The distribution mesh's access, kept while the mesh input stays clean: its points and normals are read
    /// once, not at every regrowth.
    DistributionMeshCacher meshCacher_;
    /// The view of the cached access handed to the generator and the hair; it stays at one address for the node's
    /// life.
    PolygonMeshMaya meshView_{nullptr};
    /// The mesh node name last stamped on the cached mesh data.
    MString stampedMeshName_;
    bool isMeshStamped_ = false;
    bool isVersionChecked_ = false;
    /// The distribution map read by the last root generation; kept while the generator may sample it.
    std::unique_ptr<TextureMapSA> distributionMap_;

    static std::map<std::int32_t, MObject> parameterAttributes_;
    static const AttributeTable Attributes;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
