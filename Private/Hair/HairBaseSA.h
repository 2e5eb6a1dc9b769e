// HairBaseSA: the first implementation layer of IHair. It holds what is not an array of the data model (flags,
// global point count, coordinate space, cached bounding box, per-vertex frames, root-offset settings), implements
// the flag and strand-level operations over the array operations of CommonHairSA, and derives the bounding box and
// the strand-to-object transforms from the distribution mesh. It also offers the non-virtual hair queries shared
// by generators and operators (strand length, point data, texture coordinates from the mesh, closest roots,
// widths from rendering properties).
#pragma once

#include "NativeTools/Span.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/Shared.h"
#include "Private/Hair/UnsetVector.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IHairRenderingPropertiesContainer;
class IPolygonMeshSA;
class ITextureMapSA;
class StrandOffsets;

class HairBaseSA : public IHair
{
public:
    // One texture-coordinate channel: its data type (StrandDataType as int) and one (u, v, w) per strand or vertex.
    // New elements are set by whoever grows the array (in parallel blocks where it is large).
    struct TextureCoordinatesChannel
    {
        int dataType = int(StrandDataType::PerStrand);
        UnsetVector<Vector3> data;
    };

    // Strands hanging on other strands are resolved over at most this many passes (and texture coordinates follow
    // at most this many hangs); deeper chains and cycles are reported and skipped.
    static constexpr int MaximumHangingDepth = 10;

    // Slot 82.
    virtual ~HairBaseSA();
    // Slot 83: a new, empty hair of the same concrete class, owned by the caller.
    virtual HairBaseSA* CreateNew() const = 0;
    // Slot 84: the first mesh texture channel used when texture coordinates are taken from the mesh.
    virtual int GetMeshTextureChannelOffset() const { return 0; }
    // Slot 85: stores the coordinate space without converting vertices (used by copying and loading).
    virtual void SetCoordinateSpaceValue(int space) { coordinateSpace_ = space; }
    // Slots 86 to 89: guide entries and root positions (IHair::GetStrandData and SetStrandData kinds 1 to 4).
    virtual bool GetGuideDependencyEntryCount(int first, int count, int* out) const = 0;
    virtual bool GetGuideDependencyEntries(int first, int count, int* offsets, unsigned capacity,
                                           GuideDependency2* pairs) const = 0;
    virtual bool SetGuideDependencyEntries(int first, int count, const unsigned* offsets, int pairCount,
                                           const GuideDependency2* pairs) = 0;
    virtual bool GetRootPositions(int first, int count, Vector3* out) const = 0;

    // IHair operations implemented at this level ---------------------------------------------------------------
    void CopyFrom(const IHair& source, bool copyVertices, bool copyTopology, bool copySelection,
                  bool copyTextureCoordinates, bool copyChannels) override;
    bool GetStrandPoints(int strand, int firstPoint, int count, Vector3* out, int space) const override;
    bool SetStrandPoints(int strand, int firstPoint, int count, const Vector3* values, int space) override;
    bool HasStrandIds() const override { return hasStrandIds_; }
    void SetUsesStrandIds(bool on) override { hasStrandIds_ = on; }
    bool HasSurfaceDependency() const override { return hasSurfaceDependency_; }
    void SetHasSurfaceDependency(bool on) override { hasSurfaceDependency_ = on; }
    Geometry::Box<3, float> GetBoundingBox() const override;
    bool HasGuideDependency() const override { return hasGuideDependency_; }
    void SetHasGuideDependency(bool on) override { hasGuideDependency_ = on; }
    bool UsesStrandTopology() const override { return usesStrandTopology_; }
    void SetUsesStrandTopology(bool on) override;
    int GetGlobalStrandPointCount() const override { return globalStrandPointCount_; }
    void SetGlobalStrandPointCount(int count) override { globalStrandPointCount_ = count; }
    bool HasStrandToObjectTransforms() const override { return hasStrandToObjectTransforms_; }
    void SetHasStrandToObjectTransforms(bool on) override { hasStrandToObjectTransforms_ = on; }
    void ValidateStrandToObjectTransforms__deprecated() override;
    bool IsUsingPerStrandRotationAngles() const override { return usesPerStrandRotationAngles_; }
    void SetUsingPerStrandRotationAngles(bool on) override { usesPerStrandRotationAngles_ = on; }
    bool HasWidths() const override { return hasWidths_; }
    void SetHasWidths(bool on) override { hasWidths_ = on; }
    int GetCoordinateSpace() const override { return coordinateSpace_; }
    void SetCoordinateSpace(int space) override;
    // SetCoordinateSpace in two steps, for a strand loop that converts each range of strands just before it works
    // on them (one pass over the points instead of two). BeginCoordinateSpaceChange makes the checks of
    // SetCoordinateSpace and stores the new space; when it returns true the points are still in the old space and
    // ConvertStoredStrands must then be called exactly once for every strand (ranges may run in parallel), before
    // any point is read or written. False: nothing to convert (the space may still have been stored).
    bool BeginCoordinateSpaceChange(int space);
    void ConvertStoredStrands(int firstStrand, int lastStrand, int space);
    // The same with the strands' first vertices and point counts taken from offsets of this hair's current layout
    // (which a loop over many ranges reads once), instead of read from the hair for the range.
    void ConvertStoredStrands(int firstStrand, int lastStrand, int space, const StrandOffsets& offsets);
    void InvalidateCaches() override;
    bool GetReservedFlag() const override { return false; }
    bool UsesFixedFrameUpVector(bool ignore) const override { return ignore ? false : usesFixedFrameUpVector_; }
    void ReservedOperation() override {}
    bool GetStrandData(int kind, int firstStrand, int count, void* data) const override;
    bool SetStrandData(int kind, int firstStrand, int count, const void* data) override;
    bool HasStrandGroups() const override { return hasStrandGroups_; }
    void SetHasStrandGroups(bool on) override { hasStrandGroups_ = on; }

    // Settings read by the frame computations; the host layer and the generators set them directly -----------
    bool UsesTopologyOrientation() const { return usesTopologyOrientation_; }
    void SetUsesTopologyOrientation(bool on) { usesTopologyOrientation_ = on; }
    bool UsesFixedFrameUpVectorFlag() const { return usesFixedFrameUpVector_; }
    void SetUsesFixedFrameUpVector(bool on) { usesFixedFrameUpVector_ = on; }
    bool UsesGlobalStrandPointCount() const { return usesGlobalStrandPointCount_; }
    void SetUsesGlobalStrandPointCount(bool on) { usesGlobalStrandPointCount_ = on; }
    bool UsesVertexLookupTableFlag() const { return usesVertexLookupTable_; }
    void SetUsesVertexLookupTableFlag(bool on) { usesVertexLookupTable_ = on; }

    // Root offsets: a map (not owned) sampled at the strands' texture coordinates of one hair channel, pushing
    // each root along the surface normal by ((invert ? 1 - v : v) + base) * scale. A scale of 0 disables them.
    ITextureMapSA* rootOffsetMap_ = nullptr;
    bool rootOffsetInvert_ = false;
    float rootOffsetScale_ = 0.0f;
    unsigned rootOffsetChannel_ = 0;
    float rootOffsetBase_ = 0.0f;

    // Strand-level helpers -------------------------------------------------------------------------------------

    // One strand's transform through GetStrandToObjectTransforms; the identity when that fails.
    StrandTransform GetStrandToObjectTransform(int strand) const;
    // The transforms of strands [first, first + count) where the hair keeps them in one array, brought up to date
    // and read where they lie (what GetStrandToObjectTransforms would copy; valid until they are written or the
    // strand count changes); nullptr (the default, and for a range outside the strands or a hair without
    // transforms) makes the caller read them with GetStrandToObjectTransforms.
    virtual const StrandTransform* GetStrandToObjectTransformsInPlace(int first, int count) const
    {
        static_cast<void>(first);
        static_cast<void>(count);
        return nullptr;
    }
    // The same for the surface positions of strands [first, first + count) (what GetSurfaceDependencies would
    // copy); nullptr makes the caller read them with GetSurfaceDependencies.
    virtual const MeshSurfacePosition* GetSurfaceDependenciesInPlace(int first, int count) const
    {
        static_cast<void>(first);
        static_cast<void>(count);
        return nullptr;
    }

    // The first vertex of points [firstPoint, firstPoint + count) of a strand; false for a strand outside the hair
    // or one whose topology cannot be read, and (reported) for a point range outside the strand.
    bool GetStrandPointRange(int strand, int firstPoint, int count, int& firstVertex) const;

    // With ids on, the strand index of each id (-1 and false for a missing id); without ids the values are the
    // indices.
    bool StrandIdsToIndices(const unsigned* values, int count, int* out) const;

    // Marks the strand transforms and the bounding box stale (the same as InvalidateCaches).
    void InvalidateStrandTransformations() { InvalidateCaches(); }

    // Strand frames from the distribution mesh ----------------------------------------------------------------

    // Brings the strand transforms up to date once per invalidation: returns at once when they were derived from a
    // mesh and are valid; otherwise updates all strands, computing surface strands from the mesh only the first
    // time a mesh is given (later updates recompute only strands that hang on other strands).
    void UpdateStrandTransformationsIfNeeded(const IPolygonMeshSA* mesh, bool convertToStrandSpace);
    // Whether the strand transforms were derived from a mesh once (UpdateStrandTransformationsIfNeeded).
    bool AreStrandTransformationsComputed() const { return strandTransformsComputed_.load(); }

    // Recomputes the strand-to-object transforms of [firstStrand, firstStrand + count) (count -1: to the last
    // strand) from the strands' surface positions. Does nothing without strand-to-object transforms. Strands whose
    // surface position names a triangle beyond the mesh get the identity; strands hanging on a strand that does
    // not exist, on themselves, or in a chain that cannot be resolved within MaximumHangingDepth passes are
    // reported and keep their transform.
    void UpdateStrandTransformationsFromDistributionMesh(const IPolygonMeshSA* mesh, int firstStrand, int count,
                                                         bool computeFromMesh, bool convertToStrandSpace);

    // The root frame at a surface position (Z along the interpolated normal), pushed along the normal by offset.
    // A face outside the mesh gives the identity.
    StrandTransform GetSurfaceTransform(const IPolygonMeshSA& mesh, const MeshSurfacePosition& surfacePosition,
                                        float offset) const;

    // The same frame for a triangle and barycentric coordinate, from the mesh's vertex normals, without offset.
    StrandTransform GetTriangleFrame(const IPolygonMeshSA& mesh, int triangle, const Vector3& barycentric) const;

    // Per-vertex frames (in strand space) of one strand or of all strands (a parallel loop over strands; false when
    // a range threw, reported, with its strands' frames left as they were).
    void UpdateStrandVertexToObjectTransforms(int strand, const IPolygonMeshSA* mesh);
    bool UpdateVertexToObjectTransforms(const IPolygonMeshSA* mesh);
    // Sizes the per-vertex frames to the vertex count (new frames are the identity until computed).
    void ResizeVertexToObjectTransforms();
    // The stored frame of a vertex; an index outside the frames is reported and raised as std::out_of_range.
    StrandTransform GetVertexToObjectTransform(int vertex) const;
    // The reference up vector of a strand for its vertex frames.
    Vector3 GetStrandUpVector(int strand, const IPolygonMeshSA* mesh) const;
    // The same from the strand's points in strand space as the caller holds them (a loop over strands that reads
    // them anyway); fewer than two points: as GetStrandUpVector(strand, mesh). Inline: strand loops call it for
    // every strand.
    Vector3 GetStrandUpVector(int strand, const IPolygonMeshSA* mesh, const Vector3* strandPoints, int count) const
    {
        if (hasStrandToObjectTransforms_ && count >= 2)
        {
            return UpVectorFromRoot(strandPoints[0], strandPoints[1]);
        }
        return GetStrandUpVector(strand, mesh);
    }
    // The up vector of a strand with strand transforms, from its first two points in strand space: (0, 0, 1) when the
    // first segment is a unit step along Y, else (0, 1, 0).
    static Vector3 UpVectorFromRoot(const Vector3& first, const Vector3& second)
    {
        const Vector3 up(0.0f, 1.0f, 0.0f);
        const float d = std::abs((second - first).dot(up)) - 1.0f;
        return d > -1e-6f && d < 1e-6f ? Vector3(0.0f, 0.0f, 1.0f) : up;
    }

    // Hair queries --------------------------------------------------------------------------------------------

    // Length of a strand in the stored space (0 below two points); segment lengths are written when asked.
    float GetStrandLength(int strand, std::vector<float>* segmentLengths) const;

    // Entry i = T x vertex frame i of the strand, T the given transform or the strand's own. The list is emptied
    // when the strand cannot be read or its frames are not computed.
    void GetStrandVertexTransforms(int strand, std::vector<StrandTransform>& out,
                                   const StrandTransform* strandTransform) const;

    // A value at a strand point: source 0 a per-strand channel, 1 a per-vertex channel, 2 the mesh's vertex colours
    // at the strand's surface position (the mean of r, g, b). A channel the hair does not have gives 0, as does a
    // colour set the mesh lacks or a colour set asked of a hair without a mesh or surface positions (the channel is
    // the user's choice: nothing is reported). A strand beyond the hair is reported and gives 0; another source is
    // reported and raised as std::logic_error.
    float GetPointData(int source, int channel, int strand, int point, const IPolygonMeshSA* mesh) const;
    // The same with three values (channels channel .. channel + 2, or the colour itself).
    Vector3 GetPointData3(int source, int channel, int strand, int point, const IPolygonMeshSA* mesh) const;

    // Per-strand texture coordinates of a mesh channel at the strands' surface positions. False without surface
    // dependency or when the mesh reports the channel invalid.
    bool GetTextureCoordinatesFromMesh(const IPolygonMeshSA& mesh, int meshChannel, int firstStrand, int count,
                                       Vector3* out) const;
    // Replaces the hair's texture channels with one per-strand channel per mesh channel. False without surface
    // dependency or when a read fails.
    bool GenerateTextureCoordinatesFromMesh(const IPolygonMeshSA& mesh);
    // Stores one mesh channel as the per-strand hair channel hairChannel (growing the list when needed).
    bool GenerateTextureChannelFromMesh(const IPolygonMeshSA* mesh, int meshChannel, int hairChannel);

    // For each of count positions, the index of the strand whose object-space root is nearest. Candidates are the
    // given strand ids (empty: all strands). True at once without strands; false when a candidate id is unknown.
    bool FindClosestStrandRoots(const Vector3* positions, int* outIndices, int count,
                                Span<const unsigned> candidateStrandIds) const;

    // Sets strand groups from the first per-strand channel named exactly "Groups" (values truncated to int).
    // False when there is no such channel.
    bool ConvertGroupsChannelToStrandGroups();

    // Per-vertex widths of every strand from the rendering properties of its group (a parallel loop over strands).
    // False when a range of strands threw (reported; the other strands get their widths), true otherwise.
    bool ApplyWidthProperties(const IHairRenderingPropertiesContainer& properties, const IPolygonMeshSA* mesh);

protected:
    HairBaseSA();
    HairBaseSA(const HairBaseSA&) = delete;
    HairBaseSA& operator=(const HairBaseSA&) = delete;

    // Brings stale strand transforms up to date before a read (thread-safe; no mesh is at hand, so only strands
    // hanging on other strands are recomputed). The storage calls it at the start of GetStrandToObjectTransforms.
    // A reader waits while another thread updates the transforms, unless it runs as part of that update.
    void EnsureStrandTransformsCurrent() const;

    // The stored vertex array when the hair keeps one that a coordinate-space change may convert where it is, from
    // several threads at once, once BeginCoordinateSpaceChange has made it the hair's own; nullptr (the default) makes
    // the change read and write the vertices through GetVertices and SetVertices.
    virtual Vector3* GetVerticesForConversion() { return nullptr; }
    // A texture-coordinate channel made per strand, sized to the strands and made the hair's own, for a generator to
    // write every strand's coordinates in place; nullptr (the default, and for a channel that does not exist) makes
    // it write them through SetTextureCoordinates.
    virtual Vector3* GetPerStrandTextureCoordinatesForWriting(int channel)
    {
        static_cast<void>(channel);
        return nullptr;
    }
    // The stored transforms of strands [first, first + count), made the hair's own, for an update to write in place
    // from several threads at once (the applied rotation angles are then the writer's to set); nullptr (the
    // default, and for a range outside the strands or a hair without transforms) makes the update write through
    // SetStrandToObjectTransforms.
    virtual StrandTransform* GetStrandToObjectTransformsForWriting(int first, int count)
    {
        static_cast<void>(first);
        static_cast<void>(count);
        return nullptr;
    }

    // A number that changes whenever a strand's surface position may have changed (written, resized, deleted or
    // copied from another hair), so that an update skips the check of positions it found standing on the mesh
    // before; 0 (the default) for a hair that does not count its writes: every update then checks its positions.
    virtual std::uint64_t GetSurfaceDependencyVersion() const { return 0; }

    // The strand-transform updates whose work the calling thread is doing (null outside any). A parallel loop whose
    // body may read strand transforms takes it on the calling thread and enters it in the body with
    // UpdateWorkScope: a body that another thread runs for an update then reads without waiting for that update.
    struct UpdateWorkLink;
    static const UpdateWorkLink* CurrentUpdateWork();
    class UpdateWorkScope
    {
    public:
        explicit UpdateWorkScope(const UpdateWorkLink* work);
        ~UpdateWorkScope();
        UpdateWorkScope(const UpdateWorkScope&) = delete;
        UpdateWorkScope& operator=(const UpdateWorkScope&) = delete;

    private:
        const UpdateWorkLink* previous_;
    };

    // The angle already applied to the stored transform of each strand by the rotation step of an update without
    // surface dependency, so that repeated updates turn by the change only. The storage keeps it aligned with the
    // strands (resizing, deleting, copying) and zeroes it where transforms are written.
    Core::Shared<UnsetVector<float>> appliedRotationAngles_;

    Core::Shared<std::vector<StrandTransform>> vertexToObjectTransforms_;
    bool usesFixedFrameUpVector_ = false;
    bool usesTopologyOrientation_ = false;
    mutable std::atomic<bool> strandTransformsValid_{false};
    std::atomic<bool> strandTransformsComputed_{false};
    mutable std::atomic<bool> boundingBoxValid_{false};
    bool usesPerStrandRotationAngles_ = false;
    bool hasWidths_ = false;
    bool hasStrandIds_ = false;
    bool hasStrandGroups_ = false;
    bool usesStrandTopology_ = false;
    bool usesVertexLookupTable_ = false;
    bool hasStrandToObjectTransforms_ = false;
    bool hasSurfaceDependency_ = false;
    bool hasGuideDependency_ = false;
    bool usesGlobalStrandPointCount_ = true;
    int globalStrandPointCount_ = 0;
    int coordinateSpace_ = CoordinateSpace_Strand;
    mutable Geometry::Box<3, float> boundingBox_;

private:
    struct UpdateScope;

    // Converts every strand's vertices into space, which the hair already names as the stored one, in parallel
    // blocks of strands (the second half of SetCoordinateSpace).
    void ConvertStrandBlocks(int strandCount, int vertexCount, int space);
    // The reads of one range of strands being converted.
    struct ConversionBuffers
    {
        std::vector<StrandTransform> transforms;
        std::vector<int> firstVertices;
        std::vector<int> pointCounts;
        std::vector<Vector3> points;
        // The range's first vertices and point counts: the vectors above, or the caller's offsets.
        const int* rangeFirstVertices = nullptr;
        const int* rangePointCounts = nullptr;
    };
    // Converts strands [firstStrand, lastStrand), their first vertices and point counts read from the hair, or taken
    // from offsets when given.
    void ConvertStrands(int firstStrand, int lastStrand, int vertexCount, int space, ConversionBuffers& buffers,
                        const StrandOffsets* offsets = nullptr);
    // Converts strands [begin, end) of the buffers' range (indices into its reads and into transforms, the range's
    // transforms), whose points follow one another.
    void ConvertFollowingStrands(int begin, int end, int space, const StrandTransform* transforms,
                                 ConversionBuffers& buffers);
    void RunStrandTransformUpdate(const IPolygonMeshSA* mesh, int firstStrand, int count, bool computeFromMesh,
                                  bool convertToStrandSpace);
    // The update of a range in which no strand hangs on another strand: each strand on the mesh independently,
    // in parallel. Returns false, having changed nothing, when the range does not qualify or cannot be read whole.
    bool UpdateSurfaceStrandTransformations(const IPolygonMeshSA* mesh, int firstStrand, int count,
                                            bool computeFromMesh, const std::vector<float>& offsets);
    // Whether every strand of [firstStrand, endStrand) gives its surface position and stands on the mesh: checked in
    // parallel, unless the positions have not changed since the same range was last found standing.
    bool RangeStandsOnMesh(int firstStrand, int endStrand);
    // Before that update writes [firstStrand, endStrand): reads the range (its first and last strands stand for it)
    // and makes the arrays it writes this hair's own. False, having changed nothing, when a read fails.
    bool PrepareSurfaceRangeWrites(int firstStrand, int endStrand);
    // Without surface positions: the stored transforms of the range turned by the change of each strand's angle
    // since the last update (applied: the angles already applied, per strand).
    void TurnStrandTransformsByAngles(int firstStrand, int count, UnsetVector<float>& applied);
    // The strand-by-strand update of [firstStrand, endStrand): passes over the strands still waiting for their
    // base, at most MaximumHangingDepth (the rest are reported).
    void UpdateStrandsByPasses(const IPolygonMeshSA* mesh, int firstStrand, int endStrand, bool computeFromMesh,
                               const std::vector<float>& offsets);
    // One strand of an update; returns false when the strand must wait for its base (next pass). The lists mark,
    // per strand, transforms done and per-vertex frames computed in this update (both empty for one strand).
    bool UpdateStrandTransformation(int strand, int rangeStart, const IPolygonMeshSA* mesh, bool computeFromMesh,
                                    const std::vector<float>& offsets, std::vector<std::uint8_t>& transformComputed,
                                    std::vector<std::uint8_t>& vertexFramesComputed);
    // What a strand step gives: a transform, a wait for the strand's base, or nothing (the strand keeps its
    // transform; a wrong base or frame is reported).
    enum class StrandStep
    {
        Computed,
        Wait,
        Skipped,
    };
    // The transform of a strand hanging on another: the base's frames blended at the hanging position, carried
    // by the base's transform.
    StrandStep GetHangingStrandTransform(int strand, const MeshSurfacePosition& position, const IPolygonMeshSA* mesh,
                                         const std::vector<std::uint8_t>& transformComputed,
                                         std::vector<std::uint8_t>& vertexFramesComputed, StrandTransform& result);
    // The root frame of a strand on the mesh with its root offset; the identity beyond the mesh; nothing without a
    // mesh to compute from.
    StrandStep GetSurfaceStrandTransform(int strand, int rangeStart, const MeshSurfacePosition& position,
                                         const IPolygonMeshSA* mesh, bool computeFromMesh,
                                         const std::vector<float>& offsets, StrandTransform& result) const;
    // Stores a strand's transform turned by its rotation angle and remembers the angle (not when the store throws).
    void StoreStrandTransform(int strand, StrandTransform transform);
    void ComputeRootOffsets(int firstStrand, int count, std::vector<float>& offsets) const;
    static StrandTransform TurnFrame(const StrandTransform& frame, float angle);
    // Whether the calling thread is doing work of an update of this hair's transforms.
    bool IsUpdateWork() const;
    static const UpdateWorkLink*& ThreadUpdateWork();

    // Serialises the updates of the strand transforms; set while one runs, so that readers wait for it.
    mutable std::mutex strandTransformsMutex_;
    mutable std::atomic<bool> strandUpdateRunning_{false};
    mutable std::mutex boundingBoxMutex_;
    // The range last found standing on the mesh and the surface-dependency version it was found at (version 0:
    // none), under its own lock: updates of ranges may run on several threads.
    struct StandingRange
    {
        std::uint64_t version = 0;
        int firstStrand = 0;
        int endStrand = 0;
    };
    std::mutex standingRangeMutex_;
    StandingRange standingRange_;
    // Points of one strand, reused by the strand steps of an update (which run on one thread).
    std::vector<Vector3> pointBuffer_;
};

} // namespace Hirsuvel
} // namespace Zantiv
