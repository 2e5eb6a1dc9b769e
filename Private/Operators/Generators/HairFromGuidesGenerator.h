// HairFromGuidesGenerator: the "HairFromGuides" operator, which makes dense hair from sparse guides standing on a
// distribution mesh. It places roots on the mesh (a roots hair: one strand per root with its surface position,
// strand id and guide dependencies, and no points), decides for every root which guides it follows and with which
// weights (closest guides, a triangle of guides, or every guide whose circle holds the root, with partings), and
// fills an output hair with one strand per root interpolated from its guides. Roots and dependencies can also be
// restored from a hair-roots cache file or from arrays kept by the host.
#pragma once

#include "Geometry/Native/PolygonMesh.h"
#include "Geometry/Native/RenderDynamicPolygonMesh.h"
#include "Private/GuideBlend.h"
#include "Private/Hair/UnsetVector.h"
#include "Private/Maps/MeshValueSource.h"
#include "Private/Maps/StrandChannelAccessor.h"
#include "Private/Maps/StrandMapSampler.h"
#include "Private/Operators/Generators/RootGenerator.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class CommonHairSA;
class IHair;

/// One generator lives in each host node and is reused for every evaluation; one evaluation at a time. The host
/// sets the definition's parameters (guide area, interpolation, guide count, circle and proximity settings and the
/// rest) through the setter of their type with the Parameter_ indices, the other inputs through named setters, then
/// calls SetDistributionMesh and SetHairObjects, then either GenRoots, a cache reader or nothing (roots still
/// valid), then UpdateState.
class HairFromGuidesGenerator : public RootGenerator
{
public:
    static constexpr Core::OperatorType OperatorId = 8;

    /// Indices of the definition's parameters.
    enum ParameterIndex : int
    {
        Parameter_Distribution = 0,
        Parameter_ViewCount = 1,
        Parameter_RenderCount = 2,
        Parameter_GuideArea = 3,
        Parameter_GuideAreaBarycentricTriangulationType = 4,
        Parameter_GuideAreaCircleThroughNearest = 5,
        Parameter_GuideAreaCircleRadius = 6,
        Parameter_Interpolation2 = 7,
        Parameter_Interpolation = 8,
        Parameter_InterpolationGuideCount = 9,
        Parameter_TopologyBasedOrientation = 10,
        Parameter_UseGuideProximity = 11,
        Parameter_GuideProximityDistance = 12,
        Parameter_UseGuideFaces = 13,
        Parameter_GuideFacesIterationCount = 14,
        Parameter_InterpolateGuidesInUvSpace = 15,
        Parameter_GeneratePerStrandData = 16,
        Parameter_GeneratePerVertexData = 17,
        Parameter_DisplacementMapMinimumValue = 18,
        Parameter_TextureGenerationMethod = 19,
    };

    enum GuideArea : std::int32_t
    {
        GuideArea_NClosestGuides = 0,
        GuideArea_Barycentric = 1,
        GuideArea_Circle = 2,
    };

    enum BarycentricTriangulationType : std::int32_t
    {
        Triangulation_DistributionMesh = 0,
        Triangulation_NearestNeighbour = 1,
        Triangulation_Manual = 2,
    };

    enum Interpolation : std::int32_t
    {
        Interpolation_Polar = 0,
        Interpolation_Affine = 1,
        Interpolation_Segment = 2,
    };

    enum TextureGenerationMethod : int
    {
        TextureGeneration_None = 0,
        TextureGeneration_InheritFromBase = 1,
        TextureGeneration_FlatMap = 2,
    };

    /// A manual parting: the plane through pointA with the normal; the segment pointA-pointB is the parting line,
    /// and a root-to-guide segment crossing the plane within threshold of that line separates root and guide.
    struct Parting
    {
        Vector3 pointA;
        Vector3 pointB;
        Vector3 normal;
        float threshold;
    };

    /// One guide shape as the interpolation reads it: points in strand space and the strand-to-object transform.
    struct GuideShape
    {
        const Vector3* points = nullptr;
        int pointCount = 0;
        StrandTransform transform;
    };

    HairFromGuidesGenerator();
    ~HairFromGuidesGenerator() override;

    /// The process-wide definition of "HairFromGuides" (operator id 8), built on first use.
    static const Core::OperatorDefinition& GetDefinition();

    /// Accepts a candidate when its threshold (plus 1e-5) is below countFraction_ times the density map and the
    /// density colour set. Only reads; runs on worker threads.
    bool GetDistributionValue(const Vector3& textureCoordinate, const MeshSurfacePosition& position, float& value,
                              float threshold) const override;
    /// countFraction_ without a density map and a density colour set.
    std::optional<float> GetPlainDistributionValue() const override;

protected:
    StrandMapSampler* GetDistributionMapSampler() override { return &distributionMultiplier_.sampler; }

public:
    /// Forgets the mesh adjacency and stores the mesh.
    void SetDistributionMesh(IPolygonMeshSA* mesh) override;

    using RootGenerator::GenRoots;

    /// Stores the three hair objects (not owned; any may be null until the pass that needs it).
    void SetHairObjects(IHair* guides, IHair* hair, IHair* roots);

    /// Maps the older five-entry interpolation setting: 0 Polar, 1 Affine, 3 Segment (closest guides) and 2
    /// Affine with Barycentric. Any other value is reported and raised as std::logic_error "Assert failed".
    void SetOldInterpolationMethod(int method);

    /// The root pass: places the roots on the mesh (unless rootsAreValid and the method is not GuidesAsHair),
    /// fills the roots hair and ends with GenerateHairGuideDependencies, whose result it returns. Returns true
    /// without doing anything when the method needs a mesh or a texture channel that is not there; false, after
    /// reporting "guideCount >= 1 && guideCount <= 3", for a closest-guides or barycentric guide count outside 1
    /// to 3 (the roots hair untouched), and when the root distribution fails.
    bool GenRoots(bool rootsAreValid);

    /// Decides the guides and weights of every root and stores them in the roots hair, dropping roots without a
    /// usable guide (their ids, surface positions and dependencies follow the kept roots). False, with the roots
    /// hair emptied, when there are fewer guides than GetRequiredGuideCount, or when texture-space search is asked
    /// for on a mesh without the texture channel (Warning). Needs a distribution mesh, guides and roots; without
    /// them it reports the missing one and returns false. An unknown triangulation type is reported and raised as
    /// std::logic_error "Assert failed".
    bool GenerateHairGuideDependencies();

    /// Rebuilds the output hair from the roots hair and the guides: one interpolated strand per kept root, with
    /// ids, surface positions, guide entries, transforms, channels, groups and texture coordinates. Problems are
    /// logged and leave the output empty or partly filled (strands without a usable guide are put at the origin);
    /// false then, and when a range of strands threw while they were interpolated (the other ranges are filled).
    /// Guides without vertices give an empty output and true.
    bool UpdateState();

    /// The points of one strand in the output's strand space: the guides (by index) blended with the weights under
    /// the interpolation method, mapped through the inverse of transform and moved so that the first point is at
    /// the origin. points holds pointCount entries. When count is at least 2 and the last index is not a guide, it
    /// is left out; false (points untouched) when another index is not a guide or a guide has fewer than two
    /// points.
    bool InterpolateStrand(const IHair& guides, int count, const int* indices, const float* weights,
                           const StrandTransform& transform, Vector3* points, int pointCount) const;

    /// The same over guide shapes already read.
    void InterpolateStrand(const GuideShape* guides, int count, const float* weights, const StrandTransform& transform,
                           Vector3* points, int pointCount) const;

    /// Writes the roots hair to a hair-roots cache file (an Alembic archive), through a temporary file renamed
    /// into place. False when the roots cannot be read or the file cannot be written (reported).
    static bool WriteHairRootsCacheFile(const IHair& roots, const std::wstring& path);

    /// Fills the roots hair from a hair-roots cache file, keeping fraction of the cached roots. False, with the
    /// roots hair untouched, when the file is missing, is not an Ogawa Alembic archive, does not hold exactly one
    /// object of the hair-roots schema, or lacks one of its six properties or has it with another type (reported),
    /// and when the arrays do not fit together (GetHairDataFromCache).
    bool GetHairDataFromCacheFile(const std::wstring& path, IHair* guides, float fraction);

    /// Fills the roots hair from cached arrays, taking every root when wanted is -1, else min(wanted, roots) of
    /// them chosen by a fixed random sequence. Guide offsets and strand ids may be empty. Returns false, with the
    /// roots hair untouched, when the arrays do not fit together (coordinates, ids or offsets of another count,
    /// offsets decreasing or beyond the entries, indices and weights of different counts, fewer than three
    /// entries per root without offsets).
    bool GetHairDataFromCache(const std::vector<int>& faces, const std::vector<Vector3>& coordinates,
                              const std::vector<int>& guideOffsets, const std::vector<int>& guideIndices,
                              const std::vector<float>& guideWeights, const std::vector<int>& strandIds, IHair* guides,
                              int wanted);

    /// Rebuilds the flat-map layout of the current settings (empty unless "textureGenerationMethod" is FlatMap).
    void BuildFlatMapLayout();
    /// Writes the texture coordinates of hair by the method (0 none, 1 from the mesh, 2 flat map).
    void GenerateTextureCoordinates(IHair* hair, int method);

    /// "guideArea" is Circle.
    bool UsesCircleGuideArea() const { return GetIntValue(Parameter_GuideArea) > 1; }
    /// 2 for Circle, else "interpolationGuideCount".
    int GetRequiredGuideCount() const
    {
        return UsesCircleGuideArea() ? 2 : GetIntValue(Parameter_InterpolationGuideCount);
    }

    /// Distance from a point to the segment a-b (the projection clamped to the segment). Never fails.
    static float GetPointSegmentDistance(const Vector3& point, const Vector3& a, const Vector3& b);
    /// The rotation by angle about the unit axis: I + sin(angle) K + (1 - cos(angle)) K^2, K the cross-product
    /// matrix of the axis, so that it turns vectors counter-clockwise about the axis.
    static Geometry::Matrix<3, 3, float> MakeAxisAngleRotation(const Vector3& axis, float angle);

    const std::unordered_map<std::int32_t, std::pair<float, float>>& GetFlatMapCoordinates() const
    {
        return flatMapCoordinates_;
    }
    float GetFlatMapStrandLength() const { return flatMapStrandLength_; }

    // Inputs that are not parameters of the definition ------------------------------------------------------------

    /// The density map sampled at a root's texture coordinates of the channel; its value times "countFraction"
    /// and the colour set's is what a root must reach. None by default.
    void SetDistributionMap(const StrandMapSampler& sampler, int textureChannel)
    {
        distributionMultiplier_.sampler = sampler;
        distributionMultiplier_.textureChannel = textureChannel;
    }
    /// A vertex-colour set of the mesh whose mean at a root multiplies the density; none by default.
    void SetDistributionChannel(const Plugins::MeshValueSource& channel) { distributionChannel_ = channel; }
    const Plugins::MeshValueSource& GetDistributionChannel() const { return distributionChannel_; }
    /// The share of the roots kept before the density is applied (a viewport shows part of the render count); 1
    /// by default.
    void SetCountFraction(float fraction) { countFraction_ = fraction; }
    float GetCountFraction() const { return countFraction_; }

    /// Manual partings; none by default.
    void SetPartings(std::vector<Parting> partings) { partings_ = std::move(partings); }
    const std::vector<Parting>& GetPartings() const { return partings_; }
    /// Automatic partings (on by default): a root drops the guides whose direction's dot product with its first
    /// guide's is below angleThreshold (0.7 by default) or whose tip lies farther than distanceThreshold (999 by
    /// default) from the first guide's tip.
    void SetAutoPart(bool on) { autoPart_ = on; }
    void SetAutoPartThresholds(float angleThreshold, float distanceThreshold)
    {
        autoPartAngleThreshold_ = angleThreshold;
        autoPartDistanceThreshold_ = distanceThreshold;
    }
    /// A guide channel or colour set whose values at the guides act as parting groups, compared with the root's
    /// first guide; none by default.
    void SetPartingsChannel(const Plugins::MeshValueSource& channel) { partingsChannel_ = channel; }
    /// A map whose colours at the guides' texture coordinates of the channel act as parting groups the same way;
    /// texture-space guide search uses the same channel. None by default.
    void SetPartingGroupsMap(const StrandMapSampler& sampler, int textureChannel)
    {
        partingGroupsMap_.sampler = sampler;
        partingGroupsMap_.textureChannel = textureChannel;
    }
    /// A per-strand guide channel (by its index) whose values scale each guide's weight; none by default.
    void SetGuideWeightsChannel(const Plugins::MeshValueSource& channel) { guideWeightsChannel_ = channel; }
    /// Whether strands take the blend of their guides' segment lengths (off by default).
    void SetInterpolateStrandLength(bool on) { interpolateStrandLength_ = on; }

    IHair* GetGuides() const { return guides_; }
    IHair* GetHair() const { return hair_; }

private:
    struct GuideCache;
    struct DependencyPass;

    // Roots just placed and not yet in the roots hair: their surface positions and strand ids, in list order.
    struct PlacedRoots
    {
        UnsetVector<MeshSurfacePosition> positions;
        UnsetVector<unsigned> ids;
    };
    // GenerateHairGuideDependencies over placed roots (taken), or over the roots hair when placed is null: the
    // roots hair then receives only the kept roots, as it holds them after the roots and the pass over the hair.
    // place, when given, fills placed first (the guides may be prepared meanwhile on this thread); when it fails,
    // false with the roots hair untouched.
    bool GenerateHairGuideDependencies(PlacedRoots* placed, const std::function<bool()>& place);

    void BuildGuideFaceMask();
    // Reads the guides' points, frames and channels into the cache; false when a range of guides threw (reported;
    // the other guides are read).
    bool PrepareGuideCache(GuideCache& cache) const;
    struct StrandRange;
    void GenerateStrandsThread(unsigned first, unsigned end, const GuideCache& cache);
    struct CachedScratch
    {
        std::vector<GuideShape> shapes;
        std::vector<GuideShape> rotated;
        std::vector<const Vector3*> objectPoints;
        std::vector<GuideRows> guideRows;
        std::vector<const Vector3*> segmentLocals;
    };
    // Whether the strand is the plain blend of guides of its own point count (not Polar, not Segment, no length
    // blend), which BlendGuidesIntoFrame gives in one sweep exactly as Interpolate gives it.
    bool BlendsInOneSweep(const GuideCache& cache, int count, const int* indices, int pointCount) const;
    void InterpolateCached(const GuideCache& cache, int count, const int* indices, const float* weights,
                           const StrandTransform& transform, const StrandTransform& inverse, Vector3* points,
                           int pointCount, CachedScratch& scratch) const;

    Plugins::MeshValueSource distributionChannel_;
    std::vector<Parting> partings_;
    bool autoPart_ = true;
    float autoPartAngleThreshold_ = 0.7f;
    float autoPartDistanceThreshold_ = 999.0f;
    Plugins::MeshValueSource partingsChannel_;
    Plugins::MeshValueSource guideWeightsChannel_;
    bool interpolateStrandLength_ = false;
    IHair* guides_ = nullptr;
    IHair* roots_ = nullptr;
    IHair* hair_ = nullptr;
    StrandMapMultiplier distributionMultiplier_;
    StrandMapMultiplier partingGroupsMap_;
    float countFraction_ = 1.0f;

    Geometry::RenderDynamicPolygonMesh meshAdjacency_;
    Geometry::PolygonMesh meshAdjacencySource_;
    StrandChannelAccessor distributionChannelAccessor_;
    StrandChannelAccessor partingsChannelAccessor_;
    std::unordered_map<std::int32_t, std::pair<float, float>> flatMapCoordinates_;
    float flatMapStrandLength_ = 0.0f;
    // Whether the face inclusion mask holds the guide faces of the last root pass.
    bool guideFaceMaskInUse_ = false;

    // The guides that last pass's entries found, kept while the entries, the guide count and the guides' ids stay
    // the same (a host evaluates again after changes further down the stack, with the same roots and guides).
    struct EntryGuideMemo
    {
        bool valid = false;
        UnsetVector<int> entryIds; // each entry's guide reference
        int guideCount = 0;
        bool guideIdsUsed = false;
        std::vector<unsigned> guideIds;
        UnsetVector<int> entryGuides; // each entry's guide; the pass reads them here
    };
    mutable EntryGuideMemo entryGuideMemo_;

    // Working state of one UpdateState, read by GenerateStrandsThread.
    struct StrandPass;
    const StrandPass* strandPass_ = nullptr;

    // UpdateState's phases, in order. Guides too few or without points are reported (false).
    bool HasUsableGuides() const;
    void PrepareInputs();
    // Ids, surface positions and guide entries of every root; entries' guides as guide indices.
    void ReadRoots(StrandPass& pass) const;
    void FindEntryGuides(StrandPass& pass) const;
    // The roots' ids for the pass (their indices where the roots have none), read where the roots keep them when they
    // can (the roots are not changed during a pass), else copied.
    void ReadRootIds(StrandPass& pass, int rootCount) const;
    // The roots' surface positions for the pass, read where the roots keep them when they can (the roots are not
    // changed during a pass), else copied (no position where the roots cannot give them).
    void ReadRootSurface(StrandPass& pass, int rootCount) const;
    // Whether the pass's entries refer to the guides the memo's entries referred to, entry by entry.
    static bool EntriesAreKept(const StrandPass& pass, const EntryGuideMemo& memo);
    // The guide index of every entry (-1 where none) into entryGuides and its guide reference into entryIds (one
    // per entry of the pass each), through the guides' ids when ids is set (their ids when readable, else null).
    // False, every entry's guide -1 and the references not all written, when a block threw (reported).
    bool LookUpEntryGuides(const StrandPass& pass, int* entryGuides, int* entryIds, int guideCount, bool ids,
                           const unsigned* guideIds) const;
    // The roots that become strands (all, or those the distribution channel keeps); gives their count.
    int ChooseRoots(StrandPass& pass, bool keep) const;
    // Each strand takes the point count of its first guide. False (reported, output emptied) on too many vertices.
    bool SizeStrands(const StrandPass& pass, int strandCount, int& vertexCount);
    // Sizes the output's vertex arrays for vertexCount vertices; positions the pass writes in place are left unset.
    void SizeVertices(StrandPass& pass, int vertexCount);
    // Whether the output is stored so that the strand pass writes its points in place (strand space).
    static bool StoresPointsInPlace(const CommonHairSA& output);
    void WriteRootRecords(const StrandPass& pass, int strandCount, bool keep);
    void StandStrandsOnRoots(const StrandPass& pass, int strandCount);
    void PrepareChannels(StrandPass& pass);
    void UnshareOutputArrays(const StrandPass& pass);
};

} // namespace Hirsuvel
} // namespace Zantiv
