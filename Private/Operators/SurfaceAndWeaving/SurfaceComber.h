// SurfaceComber: the operator "SurfaceComb". It lays strands over their distribution mesh along a comb field that
// sinks on the mesh define (repelling, attracting or pushing along a direction, plus sinks sampled along curves):
// the field is reduced to one cached comb vector per mesh vertex, and every strand is rebuilt segment by segment
// with the azimuth of the field at its root, bent toward the surface by slope ramps.
#pragma once

#include "Core/ParameterContainer.h"
#include "NativeTools/Span.h"
#include "Private/Hair/IHair.h"
#include "Private/IFunction.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/Maps/StrandMapSampler.h"
#include "Private/Mesh/IPolygonMeshSA.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class ICurves;
class StrandGroupApplicationTester;

class SurfaceComber : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 14;

    // Parameter indices of the definition "SurfaceComb".
    enum Parameter
    {
        Parameter_AffectWholeStrand = 0,       // bool false
        Parameter_Chaos = 1,                   // float 0.1 (fraction of π)
        Parameter_RandomSeed = 2,              // int 1
        Parameter_SlopeCurve = 3,              // float array (the host's ramp; not read here)
        Parameter_StrandGroup = 4,             // int 0 (the host's; not read here)
        Parameter_ApplyToShape = 5,            // bool true
        Parameter_ApplyToDirection = 6,        // bool true
        Parameter_SinkOrientationType = 7,     // enumeration "Absolute", "Relative"; 1
        Parameter_IntegerSinkData = 8,         // int array, two per sink: type, triangle
        Parameter_Vector3SinkData = 9,         // Vector3 array, three per sink: position, direction, barycentric
        Parameter_StrandGroupPattern = 10,     // wide string ""
        Parameter_MinimumBendValue = 11,       // float 0 (fraction of π)
        Parameter_MaximumBendValue = 12,       // float 0.5 (fraction of π)
        Parameter_UseVectorOrientationMap = 13 // bool false
    };

    enum SinkOrientationType : int
    {
        Absolute = 0,
        Relative = 1
    };

    enum SinkType : int
    {
        Repel = 0,
        Attract = 1,
        Direct = 2
    };

    enum SinkMirrorType : int
    {
        None = 0,
        X = 1,
        Y = 2,
        Z = 3
    };

    // Kinds of sinks for UpdateSinkFrames, as a bit mask.
    enum SinkKind : int
    {
        SinkKind_Regular = 1,
        SinkKind_Mirrored = 2
    };

    using SlopeRampOverrides = std::map<int, const IFunction<float, float>*>;

    SurfaceComber();
    ~SurfaceComber() override;
    SurfaceComber(const SurfaceComber&) = delete;
    SurfaceComber& operator=(const SurfaceComber&) = delete;

    static const Core::OperatorDefinition& GetDefinition();

    // Host inputs; none is validated here. Pointers are not owned and must outlive Apply.
    void SetHair(IHair* hair) { hair_ = hair; }
    void SetDistributionMesh(const IPolygonMeshSA* mesh) { distributionMesh_ = mesh; }
    void SetSlopeFunction(const IFunction<float, float>* function) { slopeFunction_ = function; }
    void SetSlopeRampOverrides(SlopeRampOverrides overrides) { slopeRampOverrides_ = std::move(overrides); }
    void SetSlopeMultiplierMap(const StrandMapSampler& sampler) { slopeMultiplierMap_ = sampler; }
    void SetChaosMultiplierMap(const StrandMapSampler& sampler) { chaosMultiplierMap_ = sampler; }
    void SetOrientationMultiplierMap(const StrandMapSampler& sampler) { orientationMultiplierMap_ = sampler; }
    void SetSlopeChannel(const StrandChannelSelector& selector) { slopeChannel_ = selector; }
    void SetChaosChannel(const StrandChannelSelector& selector) { chaosChannel_ = selector; }
    void SetOrientationChannel(const StrandChannelSelector& selector) { orientationChannel_ = selector; }
    // A change empties the comb field, so the next Apply rebuilds it.
    void SetDetachSinks(bool detach);
    bool GetDetachSinks() const { return detachSinks_; }
    // Each of the three empties the curve sinks, so the next Apply samples the curves again. The curve sets are
    // consumed (forgotten) once sampled.
    void SetSinkCurves(Span<ICurves* const> curves);
    void SetSinkCurvesSampleCount(int count);
    // The world transform of the distribution mesh; curve samples are brought into mesh space by its inverse.
    // The identity until set.
    void SetSinkCurvesTransform(const StrandTransform& transform);

    // Caches the host saves and restores. Restored lists are checked against the mesh at the next Apply: a comb
    // field that does not fit the mesh (sizes, triangle indices, a changed topology) is rebuilt.
    const std::vector<Vector3>& GetVertexSinkDirections() const { return vertexSinkDirections_; }
    void SetVertexSinkDirections(std::vector<Vector3> values) { vertexSinkDirections_ = std::move(values); }
    const std::vector<int>& GetVertexFaceAssociations() const { return vertexFaceAssociations_; }
    void SetVertexFaceAssociations(std::vector<int> values) { vertexFaceAssociations_ = std::move(values); }
    const std::vector<Vector3>& GetCurvedSinkPositions() const { return curvedSinkPositions_; }
    void SetCurvedSinkPositions(std::vector<Vector3> values) { curvedSinkPositions_ = std::move(values); }
    const std::vector<Vector3>& GetCurvedSinkDirections() const { return curvedSinkDirections_; }
    void SetCurvedSinkDirections(std::vector<Vector3> values) { curvedSinkDirections_ = std::move(values); }
    const std::vector<int>& GetCurvedSinkAssociations() const { return curvedSinkAssociations_; }
    void SetCurvedSinkAssociations(std::vector<int> values) { curvedSinkAssociations_ = std::move(values); }
    const std::vector<Vector3>& GetCurvedSinkCoordinates() const { return curvedSinkCoordinates_; }
    void SetCurvedSinkCoordinates(std::vector<Vector3> values) { curvedSinkCoordinates_ = std::move(values); }
    void ClearCurvedSinks();
    // Empties the comb field, forcing a rebuild at the next Apply.
    void ClearCache() { vertexSinkDirections_.clear(); }

    // Combs the hair in place. cachesRebuilt tells whether the comb field or the curve sinks were rebuilt (the
    // host then saves them). Returns at once, cachesRebuilt false, without a hair, without a distribution mesh or
    // when the hair keeps no surface dependency. The hair must be a hair base object (otherwise nothing happens,
    // with a warning). A strand whose comb values are not numbers keeps its points (warning); a strand of fewer
    // than 2 points is reported and kept. Raises what the mesh's surface projection raises.
    void Apply(bool& cachesRebuilt);

    // Sinks ----------------------------------------------------------------------------------------------------
    // Indices outside the sinks are reported and raised as std::out_of_range ("0 <= index && index < size()").

    int GetSinkCount() const;
    bool IsMirroredSink(int index) const;
    // Raises std::logic_error "IsMirroredSink( index )" for a sink that is not a mirrored copy.
    int GetMirroredSinkSourceIndex(int index) const;
    // The lowest mirrored copy of the source, or -1.
    int GetMirroredSinkIndex(int sourceIndex) const;
    int GetSinkType(int index) const;
    Vector3 GetSinkPosition(int index) const;
    // The direction in the frame of the sink's triangle.
    Vector3 GetSinkDirection(int index) const;
    void GetSinkSurfacePosition(int index, int& triangle, Vector3& barycentric) const;
    // Raises std::logic_error "IsMirroredSink( index )" for a sink that is not a mirrored copy.
    int GetSinkMirrorType(int index) const;
    // The mirror type of the sink's mirrored copy, None without one.
    int GetSinkMirroring(int index) const;
    // The stored direction through the 3x3 part of the triangle's cached frame (into object space), or through
    // its inverse. Zero without cached frames, for a triangle beyond them or (inverse) a singular frame. A
    // negative triangle raises std::out_of_range.
    Vector3 GetSinkFaceDirection(int index, bool inverse) const;
    Vector3 TransformFromFace(const Vector3& vector, int triangle, bool inverse) const;
    // 1.0 when no lengths are kept or the sink has none.
    float GetSinkLength(int index) const;

    const std::vector<Vector3>& GetSinkPoints() const { return sinkPoints_; }
    void SetSinkPoints(std::vector<Vector3> points) { sinkPoints_ = std::move(points); }
    void SetSinkPoint(int index, const Vector3& point);
    const std::vector<int>& GetSinkMirrorTypes() const { return sinkMirrorTypes_; }
    const std::vector<int>& GetSinkMirrorSourceIndices() const { return sinkMirrorSourceIndices_; }
    // Replaces both mirror lists; they are then brought to the sink count (entries that do not name an earlier,
    // unmirrored source become plain sinks).
    void SetSinkMirrorData(std::vector<int> types, std::vector<int> sourceIndices);
    const std::vector<float>& GetSinkLengths() const { return sinkLengths_; }
    void SetSinkLengths(std::vector<float> lengths) { sinkLengths_ = std::move(lengths); }

    // Appends a sink (type Repel, all zero, length 1) and returns its index.
    int AddSink();
    // Appends a mirrored copy of a source and returns its index; its place, direction and length follow at the
    // next ValidateMirroredSinks. Raises std::logic_error "!IsMirroredSink( sourceIndex )" (nothing added) when
    // the source is itself a copy.
    int AddMirroredSink(int mirrorType, int sourceIndex);
    // Removes a sink with its mirrored copy. An invalid index is reported ("sinkIndex < GetSinkCount()") and
    // changes nothing.
    void DeleteSink(int sinkIndex);
    // Raises std::logic_error "!IsMirroredSink( index )" for a mirrored copy; copies take the new type.
    void SetSinkType(int index, int value);
    // Raises std::logic_error for a value other than X, Y, Z or a sink that is not a mirrored copy.
    void SetSinkMirrorType(int index, int value);
    void SetSinkPosition(int index, const Vector3& position);
    void SetSinkDirection(int index, const Vector3& direction);
    void SetSinkSurfacePosition(int index, int triangle, const Vector3& barycentric);
    // Raises std::invalid_argument "index < int( sinkLengths_.size() )" outside the sinks.
    void SetSinkLength(int index, float value);

    // Places the mirrored copies at the mirror images of their sources on the distribution mesh. Once done, does
    // nothing until an edit makes them stale. Without a distribution mesh it logs an error and stays stale.
    void ValidateMirroredSinks(const void* intersector = nullptr);
    // Caches the surface frames of the sinks of the kinds in the mask (and of every curve sink) and moves them
    // onto their surface points. Sinks on triangles beyond the mesh are skipped. Needs a distribution mesh.
    void UpdateSinkFrames(int kindMask);
    void EnsureSinkPointsSized();
    // Re-meshing pair: directions to object space, then back onto the surface of a changed mesh.
    void ConvertSinkDirectionsToObjectSpace();
    void AttachSinksToMesh();
    bool AreMirroredSinksValid() const { return areMirroredSinksValid_; }

    // The coordinate that a mirror type negates (0, 1, 2); another value is reported and gives -1.
    static int GetMirrorAxisIndex(int mirrorType);

    void OnParameterChanged(int index) override;

private:
    struct StrandStage;
    struct CombSink
    {
        Vector3 position;
        Vector3 direction;
        int type;
    };

    // Apply's phases.
    bool CombFieldIsCurrent(int vertexCount, int triangleCount, std::uint64_t topologyHash) const;
    void SampleCurveSinks(int triangleCount, const std::shared_ptr<void>& handle);
    std::vector<CombSink> GatherCombSinks() const;
    void RebuildCombField(int vertexCount, const std::vector<int>& triangles, const std::shared_ptr<void>& handle);
    void FindClosestSinks(const std::vector<CombSink>& sinks, const std::vector<Vector3>& vertices);
    void CombStrands(int triangleCount, const std::vector<int>& triangles, const std::shared_ptr<void>& handle);
    // CombStrands' steps: the channels that can be read (the others dropped with a warning), and the comb vector
    // of each vertex in object space.
    void PrepareCombChannels(const IHair& hair, const IPolygonMeshSA& mesh, StrandChannelSelector (&channels)[3]) const;
    std::vector<Vector3> CombVectorsOfVertices(const IPolygonMeshSA& mesh, int triangleCount,
                                               const std::shared_ptr<void>& handle) const;

    // Sink storage.
    int GetSinkTriangle(int index) const;
    Vector3 GetSinkVector(int index, int slot) const;
    void SetSinkVector(int index, int slot, const Vector3& value);
    void FitMirrorListsToSinkCount();

    std::vector<Vector3> vertexSinkDirections_;
    std::vector<int> vertexFaceAssociations_;
    std::vector<int> perVertexClosestSinkIndices_;
    std::vector<float> perVertexClosestSinkDistances_;
    std::uint64_t combFieldTopologyHash_ = 0;

    std::vector<int> sinkMirrorTypes_;
    std::vector<int> sinkMirrorSourceIndices_;
    std::vector<float> sinkLengths_;
    std::vector<Vector3> sinkPoints_;
    bool sinkPointsSized_ = false;
    std::vector<StrandTransform> faceFrames_;
    bool areMirroredSinksValid_ = false;

    IHair* hair_ = nullptr;
    const IPolygonMeshSA* distributionMesh_ = nullptr;
    const IFunction<float, float>* slopeFunction_ = nullptr;
    SlopeRampOverrides slopeRampOverrides_;
    StrandMapSampler slopeMultiplierMap_;
    StrandMapSampler chaosMultiplierMap_;
    StrandMapSampler orientationMultiplierMap_;
    StrandChannelSelector slopeChannel_;
    StrandChannelSelector chaosChannel_;
    StrandChannelSelector orientationChannel_;
    bool detachSinks_ = false;

    std::vector<ICurves*> sinkCurves_;
    int sinkCurvesSampleCount_ = 5;
    StrandTransform sinkCurvesTransform_ = StrandTransform::Identity();
    std::vector<Vector3> curvedSinkPositions_;
    std::vector<Vector3> curvedSinkDirections_;
    std::vector<int> curvedSinkAssociations_;
    std::vector<Vector3> curvedSinkCoordinates_;
};

} // namespace Hirsuvel
} // namespace Zantiv
