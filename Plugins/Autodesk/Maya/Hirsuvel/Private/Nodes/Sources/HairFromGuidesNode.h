// HairFromGuidesNode: the stack node that grows dense hair from guides. It places hair roots on its distribution
// mesh, binds every root to guides near it (closest guides, a triangle of guides or guide circles, cut by partings)
// and lets the core generator interpolate one strand per root. Roots and bindings are kept between evaluations and
// made again only when an input they depend on changes; they can be remembered in the scene or in a cache file so
// that they survive edits of the mesh and the guides. The node also keeps the user's partings.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/DistributionMeshCacher.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/HairProfileTarget.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackNodeDeletedCallback.h"
#include "Plugins/Autodesk/Maya/MayaPreEvaluationHelper.h"
#include "Plugins/Autodesk/Maya/ScopedCallback.h"

#include "Core/RenderRepresentable.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"
#include "Private/Operators/Generators/HairFromGuidesGenerator.h"

#include <maya/MColorArray.h>
#include <maya/MMatrix.h>
#include <maya/MPxNode.h>
#include <maya/MVector.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya
{
class MayaMapUser;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class PolygonMeshMaya;

class HairFromGuidesNode : public HairProfileTarget<MayaPreEvaluationHelper<MPxNode>>,
                           public ::Zantiv::Plugins::Hirsuvel::RenderRepresentable,
                           public IHairOperator,
                           public MayaParameterContainer,
                           public ::Zantiv::Plugins::Hirsuvel::IGroomOperator
{
public:
    using Generator = ::Zantiv::Hirsuvel::HairFromGuidesGenerator;

    static constexpr unsigned TypeNumber = 7;
    static constexpr const char* TypeName = "HairFromGuidesNode";

    /// Queues the installation of the render callbacks, then makes a node.
    static void* Create();
    /// Creates the 68 attributes, the dependencies on outputHair, the parameter map and the two invalidation sets.
    /// The first failed create, add, enum field, map-input flag, channel minimum or dependency is reported with the
    /// call's text and its status returned; nothing after it is made.
    static MStatus Initialize();

    HairFromGuidesNode();
    ~HairFromGuidesNode() override;

    // Maya
    void postConstructor() override;
    /// Computes outputHair; kUnknownParameter for other plugs. Exceptions are reported and give kFailure.
    MStatus compute(const MPlug& plug, MDataBlock& data) override;
    bool getInternalValue(const MPlug& plug, MDataHandle& handle) override;
    bool setInternalValue(const MPlug& plug, const MDataHandle& handle) override;
    MStatus setDependentsDirty(const MPlug& plug, MPlugArray& affected) override;
    MStatus connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource) override;
    MStatus connectionBroken(const MPlug& plug, const MPlug& otherPlug, bool asSource) override;
    /// Drops the roots or bindings that a dirtied input makes stale; runs the root cache's switches.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;
    /// Set to "has no effect" (node state 1), the node asks the hair shape ending its stack to draw again (the
    /// input guides now pass through). Other messages and attributes are ignored; nothing is thrown.
    void OnAttributeChanged(MNodeMessage::AttributeMessage message, const MPlug& plug);

    // Operator and parameters
    std::string GetOperatorName() const override { return "HairFromGuides"; }
    const std::map<std::string, int>& GetParameterIndexMap() const override;
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override { return ParameterMap; }
    MDataBlock GetDataBlock() const override { return const_cast<HairFromGuidesNode*>(this)->forceCache(); }
    Core::IParameterContainer* GetParameterContainer() override { return this; }

    /// Sets isUsingRenderCount to the state; always true.
    bool IsRendering(bool rendering, bool dirty) override;
    using RenderRepresentable::IsRendering;

    // Partings, addressed by their position in the array (0 to count - 1). A position outside the array, or a
    // parting on a face the mesh does not have, is reported and gives the failure value (or changes nothing); the
    // compute leaves a stored parting whose face the mesh no longer has out, with a warning.
    /// Appends a parting with the default values; its position, -1 on failure.
    int AddParting();
    /// Puts a parting with the default values at the position (0 to count), moving the partings from there on one
    /// place up; its position, -1 on failure.
    int InsertParting(int position);
    void DeleteParting(int position);
    /// The rotation is in the mesh's object space, relative to nothing (the surface frame is taken out).
    void SetPartingValues(int position, int faceIndex, const MVector& coordinates, const MVector& rotation,
                          float threshold);
    int GetPartingCount();
    int GetPartingFaceIndex(int position);
    MVector GetPartingCoordinates(int position);
    /// World rotation as XYZ Euler angles in radians.
    MVector GetPartingRotation(int position);
    /// The rotation in the mesh's object space, as SetPartingValues takes it.
    MVector GetPartingObjectRotation(int position);
    /// World position of the parting point.
    MVector GetPartingPosition(int position);
    float GetPartingThreshold(int position);
    /// The mesh on distributionMesh and its world matrix. Throw std::logic_error "status" when unreadable.
    MObject GetInputMesh();
    MMatrix GetInputMatrix();

    // Root cache
    /// Copies the roots into the vectors and into the cached-root attributes.
    MStatus CacheRoots(MDataBlock& data, std::vector<int>& faces, std::vector<::Zantiv::Hirsuvel::Vector3>& coordinates,
                       std::vector<int>& offsets, std::vector<int>& indices, std::vector<float>& weights);
    /// Empties the cached-root arrays in the block; with deleteFile also the cache file this node wrote.
    MStatus ClearCachedRootsAttributes(MDataBlock& data, bool deleteFile);
    /// The same through the node's plugs.
    MStatus ClearCachedRootsAttributes(bool deleteFile);

    /// The roots the node keeps (one strand per root).
    const Hair& GetCachedHair() const { return cachedHair_; }
    const Generator& GetGenerator() const { return generator_; }
    /// Whether the kept roots, and their guide bindings, fit the current inputs.
    bool AreRootsValid() const { return rootsValid_; }
    bool AreGuideDependenciesValid() const { return guideDependenciesValid_; }

    // Attributes
    static MObject InputStackAttribute;
    static MObject OutputStackAttribute;
    static MObject InputGuidesAttribute;
    static MObject DistributionMeshAttribute;
    static MObject DistributionMeshMatrixAttribute;
    static MObject InputFaceIndicesAttribute;
    static MObject DistributionMeshNameAttribute;
    static MObject ForceSequentialStrandIdsAttribute;
    static MObject DistributionAttribute;
    static MObject UniformDistributionRandomnessAttribute;
    static MObject RenderCountAttribute;
    static MObject ViewportCountAttribute;
    static MObject ViewportCountFractionAttribute;
    static MObject IsUsingRenderCountAttribute;
    static MObject RandomSeedAttribute;
    static MObject TopologyBasedOrientationAttribute;
    static MObject UseSubSelectionAttribute;
    static MObject InterpolateStrandLengthAttribute;
    static MObject UseGuideProximityAttribute;
    static MObject GuideProximityDistanceAttribute;
    static MObject InterpolateGuidesInUvSpaceAttribute;
    static MObject MaterialIdAttribute;
    static MObject UseMaterialIdAttribute;
    static MObject UseFaceIncludeAttribute;
    static MObject UseGuideFacesAttribute;
    static MObject GuideFacesIterationCountAttribute;
    static MObject GuideAreaAttribute;
    static MObject GuideAreaBarycentricTriangulationTypeAttribute;
    static MObject GuideAreaCircleThroughNearestAttribute;
    static MObject GuideAreaCircleRadiusAttribute;
    static MObject Interpolation2Attribute;
    static MObject InterpolationAttribute;
    static MObject InterpolationGuideCountAttribute;
    static MObject DistributionChannelAttribute;
    static MObject DistributionMultiplierAttribute;
    static MObject DistributionMultiplierUVSetAttribute;
    static MObject DisplacementOffsetAttribute;
    static MObject DisplacementMultiplierAttribute;
    static MObject DisplacementMapMinimumValueAttribute;
    static MObject RememberRootPositionsAttribute;
    static MObject GeneratePerStrandDataAttribute;
    static MObject GeneratePerVertexDataAttribute;
    static MObject CachedRootFacesAttribute;
    static MObject CachedRootCoordinatesAttribute;
    static MObject CachedGuideOffsetsAttribute;
    static MObject CachedGuideIndicesAttribute;
    static MObject CachedGuideDistancesAttribute;
    static MObject CachedStrandIdsAttribute;
    static MObject CachedGuideCountAttribute;
    static MObject CacheFilePathAttribute;
    static MObject TextureGenerationMethodAttribute;
    static MObject AutoPartAttribute;
    static MObject AngleThresholdAttribute;
    static MObject DistanceThresholdAttribute;
    static MObject PartingGroupsMapAttribute;
    static MObject PartingsAttribute;
    static MObject PartingFaceIndexAttribute;
    static MObject PartingCoordinatesAttribute;
    static MObject PartingRotationAttribute;
    static MObject PartingThresholdAttribute;
    static MObject DummyManipAttribute;
    static MObject PartingsChannelAttribute;
    static MObject GuideWeightsChannelAttribute;
    static MObject EvalRenderGeometryAttribute;
    static MObject IsolatedStrandIdsAttribute;
    static MObject IsolatedVisibilityRateAttribute;
    static MObject CulledVisibilityRateAttribute;
    static MObject OutputHairAttribute;

    static std::map<std::int32_t, MObject> ParameterMap;
    static std::unordered_set<const MObject*> RootAffectingAttributes;
    static std::unordered_set<const MObject*> GuideDependencyAffectingAttributes;

private:
    MStatus ComputeOutputHair(MDataBlock& data);
    MStatus ComputeGuidesAsHair(MDataBlock& data, const std::shared_ptr<Hair>& guides, short distribution);
    void MigrateLegacyInterpolation(MDataBlock& data);
    MStatus TagDistributionMesh(MDataBlock& data);
    bool UpdateValidity(MDataBlock& data, const Hair& guides);
    MStatus MakeRoots(MDataBlock& data, bool useRender, float fraction, Hair& guides, bool& made);
    void MakeStrands(MDataBlock& data);
    /// Sets the root settings when the roots must be made again and makes them. Fails, with excessiveCount_ set
    /// and no roots made, when the hair those settings ask for is more than FindExcessiveCount allows.
    MStatus GenerateRoots(MDataBlock& data, bool useRender);
    /// Why the hair the root settings ask for on the guides is more than a hair holds or than the memory the process
    /// can get, starting with the attribute ("renderCount: the value ...", or "distribution" for the vertex and
    /// face-centre methods, whose roots the mesh gives); empty when it fits.
    std::string FindExcessiveCount() const;
    MStatus SetRootGenerationParameters(MDataBlock& data, bool useRender);
    MStatus SetGuideDependencyGenerationParameters(MDataBlock& data);
    void SetEveryEvaluationParameters(MDataBlock& data, Hair& output);
    bool DidDistributionVertexColorsChange();
    bool IsDirty(const MPlug& plug, const std::unordered_set<const MObject*>& attributes) const;
    bool GetPartings(std::vector<Generator::Parting>& partings);

    // Root cache steps
    MStatus LoadRootsFromFile(MDataBlock& data, bool useRender, float fraction, Hair& guides, bool& made);
    MStatus LoadRootsFromAttributes(MDataBlock& data, bool useRender, float fraction, Hair& guides, bool& made);
    void OnRememberRootPositionsDirty();
    void OnCacheFilePathDirty();
    void CaptureRootCache();
    /// The cache file the path names, resolved in the scene's folder; empty (reported) when unsafe.
    std::wstring ResolveCacheFilePath(const MString& path) const;
    void DeleteOwnCacheFile();

    // Parting steps
    bool JumpToParting(MArrayDataHandle& array, int position, const char* function);
    class PartingMesh;
    MVector GetPartingRotation(int position, PartingMesh& mesh);
    MVector GetPartingPosition(int position, PartingMesh& mesh);

    bool rootsValid_ = false;
    bool guideDependenciesValid_ = false;
    /// Why the last GenerateRoots made no roots because of a count (FindExcessiveCount), or empty.
    std::string excessiveCount_;
    std::unique_ptr<MayaMapUser> distributionMultiplierMap_;
    std::unique_ptr<MayaMapUser> displacementMap_;
    Hair cachedHair_;
    std::unique_ptr<MayaMapUser> partingGroupsMap_;
    std::uint64_t guidesTopologyHash_ = 0;
    StackNodeDeletedCallback stackNodeDeleted_;
    ScopedCallback<void(MNodeMessage::AttributeMessage, MPlug&)> attributeChangedCallback_;
    Generator generator_;
    std::unordered_set<std::uint32_t> isolatedStrandIds_;
    MColorArray cachedDistributionVertexColors_;
    bool isCapturingRootCache_ = false;
    bool wasUsingRenderCount_ = false;
    bool isEvaluatingRenderGeometry_ = false;
    int distributionPolygonCount_ = -1;
    int distributionVertexCount_ = -1;
    DistributionMeshCacher meshCacher_;
    std::unique_ptr<PolygonMeshMaya> meshView_;
    /// The distribution mesh opened (read only) for parting queries made while meshCacher_ is not current, kept
    /// for the next queries until the mesh input changes or the node's own access is current again.
    std::unique_ptr<MeshAccessHandle> partingQueryMesh_;
    /// The remembering switch as last seen, to tell switching on from switching off.
    bool rememberingRoots_ = false;
    /// The cache file this node wrote in this session (resolved path); only this file is ever deleted.
    std::wstring writtenCacheFile_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
