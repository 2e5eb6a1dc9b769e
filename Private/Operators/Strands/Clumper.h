// Clumper: the operator "Clump". It gathers strands into clumps: each clump has a stem (a strand, a guide, or a
// curve made from a clump pattern) and every strand of the clump is pulled towards its stem by an amount that
// varies along the strand, optionally twisted around it, limited to a clump size and rounded into a circular
// cross-section. Unlike the other strand operators it keeps state between evaluations: the clumps (where they sit
// on the distribution mesh), a sample of strand roots with the clump each belongs to, and per-clump overrides,
// created by explicit requests, kept in the operator's array parameters and re-attached to whatever hair arrives.
#pragma once

#include "Core/ParameterContainer.h"
#include "Geometry/Native/Box.h"
#include "NativeTools/Span.h"
#include "Private/CurveDiagramData.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/UnsetVector.h"
#include "Private/IFunction.h"
#include "Private/Maps/StrandChannelAccessor.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/Maps/StrandMapSampler.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/StrandGroupApplicationTester.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class ClumpPointTree;
class HairBaseSA;
class NearestTriangleFinder;

class Clumper : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 26;

    // Parameter indices of the definition "Clump".
    enum Parameter
    {
        Parameter_Amount = 0,
        Parameter_Twist = 1,
        Parameter_StrandGroupPattern = 2,
        Parameter_RandomSeed = 3,
        Parameter_ClumpBarycentricCoordinates = 4,
        Parameter_ClumpFaceIndices = 5,
        Parameter_RootBarycentricCoordinates = 6,
        Parameter_RootFaceIndices = 7,
        Parameter_RootClosestClumpIndices = 8,
        Parameter_PerClumpIndices = 9,
        ClumpAmountCurveKnotCounts = 10,
        Parameter_ClumpAmountCurveKnotCounts = 10,
        Parameter_ClumpAmountCurvesPositions = 11,
        Parameter_ClumpAmountCurvesValues = 12,
        Parameter_ClumpAmountCurvesInterpolations = 13,
        ClumpTwistCurveKnotCounts = 14,
        Parameter_ClumpTwistCurveKnotCounts = 14,
        Parameter_ClumpTwistCurvesPositions = 15,
        Parameter_ClumpTwistCurvesValues = 16,
        Parameter_ClumpTwistCurvesInterpolations = 17,
        Parameter_PerClumpAmounts = 18,
        Parameter_PerClumpTwists = 19,
        Parameter_ClumpPatternIndices = 20,
        Parameter_PerClumpPatternIndices = 21,
        Parameter_FlyawayFraction = 22,
        Parameter_FlyawayAmount = 23,
        Parameter_RootBlendingPosition = 24,
        Parameter_RoundClumps = 25,
        Parameter_SetClumpSize = 26,
        Parameter_ClumpSize = 27,
        Parameter_ClumpCreateMethod = 28,
        Parameter_ClumpCenterGuideIds = 29,
        Parameter_AddClumpIndexChannel = 30,
        Parameter_PreserveStrandLengths = 31,
        Parameter_AttractToClosestStemPoint = 32,
        Parameter_MaximumClosestRegionClumpCandidates = 33,
        Parameter_SetGuideClumpShapes = 34,
        Parameter_RegionDifferenceThreshold = 35,
        Parameter_ClumpPatternRotation = 36,
        Parameter_UseUvSpace = 37,
        Parameter_UvMappingChannel = 38,
        Parameter_RespectHairParts = 39,
        // The region id of each clump (empty when no clump has one), saved with the clumps.
        Parameter_ClumpRegionIds = 40,
    };

    enum class CreateClumpMethod : int
    {
        Random = 0,
        StrandGroups = 1,
        Guides = 2,
        ExternalClumpStrands = 3,
    };

    static constexpr const char* ClumpAmountCurvesKnotCountsParameterName = "clumpAmountCurvesKnotCounts";
    static constexpr const char* ClumpAmountCurvesPositionsParameterName = "clumpValueCurvesPositions";
    static constexpr const char* ClumpAmountCurvesValuesParameterName = "clumpValueCurvesValues";
    static constexpr const char* ClumpAmountCurvesInterpolationsParameterName = "clumpValueCurvesInterpolations";
    static constexpr const char* ClumpTwistCurvesKnotCountsParameterName = "clumpTwistCurvesKnotCounts";
    static constexpr const char* ClumpTwistCurvesPositionsParameterName = "clumpTwistCurvesPositions";
    static constexpr const char* ClumpTwistCurvesValuesParameterName = "clumpTwistCurvesValues";
    static constexpr const char* ClumpTwistCurvesInterpolationsParameterName = "clumpTwistCurvesInterpolations";

    // The "none" region id.
    static constexpr unsigned NoRegion = 0xFFFFFFFFu;

    // Per-clump override of the amount, twist, their curves (empty: the operator's curve) and pattern choices.
    struct PerClumpData
    {
        float amount = 0.0f;
        float twist = 0.0f;
        std::vector<CurveDiagramData::Knot> amountCurveKnots;
        std::vector<CurveDiagramData::Knot> twistCurveKnots;
        std::vector<int> patternIndices;
    };

    // What the operator derives from one hair and reuses while its topology stays the same; the host keeps one
    // per operator, passes it to every Apply and empties it after clump edits.
    struct TargetHairContext
    {
        // (clump, sub-clump) per strand; -1 means none.
        std::vector<std::pair<int, int>> targetHairClumpIndices_;
        // The strand nearest to each clump, and to each sub-clump stem position (-1 when none was found).
        std::vector<int> clumpStemStrandIndices_;
        std::vector<int> subClumpStemStrandIndices_;
        std::uint64_t topologyHash_ = 0;
        // Each strand's flyaway draw (from its id and the random seed), kept while the strands stay the same.
        std::vector<float> flyawayDraws_;
        int flyawayDrawSeed_ = 0;
        bool flyawayDrawsValid_ = false;

        void Clear()
        {
            targetHairClumpIndices_.clear();
            clumpStemStrandIndices_.clear();
            subClumpStemStrandIndices_.clear();
            flyawayDraws_.clear();
            flyawayDrawsValid_ = false;
        }
    };

    // The round cross-section of one pattern sub-clump: centre and radius in the local plane of its stem strand.
    struct Circularizer
    {
        // Reports "angularSampleCount >= 1" for fewer samples (one sample is then kept).
        explicit Circularizer(int angularSampleCount = 16);
        void AddPoint(float x, float y);
        // Centre = mean of the points, radius = the largest distance from it (1e-5 when tiny); drops the points.
        void Finish();

        float centerX = 0.0f;
        float centerY = 0.0f;
        float radius = 0.0f;
        std::vector<float> angularSamples;
        std::vector<std::pair<float, float>> points;
    };

    Clumper();

    static const Core::OperatorDefinition& GetDefinition();
    // The clump data parameters {4 .. 19, 21, 29, 40}: copied by hosts only when the clump data must be reloaded.
    static const std::set<int>& GetClumpDataParameterIds();

    // Clump data (parameters <-> working data) ----------------------------------------------------------------

    int GetClumpCount() const { return int(clumpSurfacePositions_.size()); }
    const std::vector<MeshSurfacePosition>& GetClumpSurfacePositions() const { return clumpSurfacePositions_; }
    const UnsetVector<MeshSurfacePosition>& GetRootSurfacePositions() const { return rootSurfacePositions_; }
    const std::vector<int>& GetRootClosestClumpIndices() const { return rootClosestClumpIndices_; }
    const std::vector<unsigned>& GetClumpRegionIds() const { return clumpRegionIds_; }
    const std::map<int, PerClumpData>& GetPerClumpDataMap() const { return perClumpData_; }

    // Rebuilds the working clump data from the parameter arrays (the shortest array ends each list), then empties
    // the large arrays (4 to 9, 18, 19, 21, 40). Knot counts that run past the knot arrays (or are negative) are
    // reported as "0 <= index && index < size()" and raised as std::out_of_range before anything changes.
    void LoadClumpsFromParameters();
    // Writes the working clump data back into the parameter arrays (records in ascending clump index).
    void StoreClumpsToParameters();

    // The record of a clump; with create, a missing one is made from parameters 0, 1 and 20; else null.
    PerClumpData* GetPerClumpData(int clumpIndex, bool create);
    const PerClumpData* FindPerClumpData(int clumpIndex) const;
    // Erases a clump's record and clears the sub-clump data; false when the clump had none.
    bool ResetClump(int clumpIndex);
    // The amount (ClumpAmountCurveKnotCounts) or twist (ClumpTwistCurveKnotCounts) knots of a record; another id
    // is reported and raised as std::logic_error "Assert failed".
    static std::vector<CurveDiagramData::Knot>& GetKnotsVector(int parameterId, PerClumpData& record);
    // Empties the circularizers and the sub-clump positions and offsets (rebuilt on demand).
    void ClearSubClumps();
    void ClearCircularizers() { circularizers_.clear(); }

    // Inputs the host sets ----------------------------------------------------------------------------------

    void SetAmountMap(const StrandMapSampler& sampler) { amountMap_ = sampler; }
    void SetTwistMap(const StrandMapSampler& sampler) { twistMap_ = sampler; }
    void SetAmountChannel(const StrandChannelSelector& selector) { amountChannel_ = selector; }
    void SetTwistChannel(const StrandChannelSelector& selector) { twistChannel_ = selector; }
    // Region inputs read when roots are given to new clumps: the colour of the map (located through texture
    // channel 0) and the value of the channel (at a strand's root) divide the hair into regions, and a root joins
    // only a clump whose nearest strand lies in the root's region. The map is not owned and must stay alive until
    // the creation that samples it returns; a sampler without a map and a channel of type -1 add no region.
    void SetRegionMap(const StrandMapSampler& sampler) { regionMap_ = sampler; }
    void SetRegionChannel(const StrandChannelSelector& selector) { regionChannel_ = selector; }
    const StrandMapSampler& GetRegionMap() const { return regionMap_; }
    const StrandChannelSelector& GetRegionChannel() const { return regionChannel_; }
    // Not owned; evaluated concurrently.
    void SetAmountCurve(const IFunction<float, float>* curve) { amountCurve_ = curve; }
    void SetTwistCurve(const IFunction<float, float>* curve) { twistCurve_ = curve; }
    void SetClumpSizeCurve(const IFunction<float, float>* curve) { clumpSizeCurve_ = curve; }
    // The pattern hairs (not owned). changed is set when their number or a strand count differs from the previous
    // call; then the sub-clump data is cleared.
    void SetClumpPatterns(Span<IHair* const> patterns, bool& changed);

    // Creation and editing --------------------------------------------------------------------------------------
    // strands: the host's strand selection, or null for every strand. mesh may be null (creation then warns).

    void GenerateRandomClumps(const IHair& hair, int count, int seed, const std::vector<int>* strands,
                              const IPolygonMeshSA* mesh);
    void GenerateClumpsFromStrandGroups(const IHair& hair, const std::vector<int>* strands, const IPolygonMeshSA* mesh);
    void GenerateClumpsFromGuides(const IHair& hair, const IHair* guides, const std::vector<int>* strands,
                                  const IPolygonMeshSA* mesh);
    void GenerateClumpsFromExternalStrands(const IHair& hair, const IHair& externalStrands,
                                           const std::vector<int>* strands, const IPolygonMeshSA* mesh);
    // The shared first step of the creation methods; false (with a warning) when the hair has no strands.
    bool PrepareForClumping(const IHair& hair, const std::vector<int>* strands, int& strandCount,
                            const IPolygonMeshSA* mesh);
    // Adds a clump at a strand's root and returns its index.
    int AddClump(const IHair& hair, int strand);
    // Adds a clump at the listed strand whose root is nearest the point (or the roots' centroid); -1 for an empty
    // list.
    int AddClumpAtStrandNearestTo(const IHair& hair, const std::vector<int>& strands, const Vector3& point);
    int AddClumpAtStrandCentroid(const IHair& hair, const std::vector<int>& strands);
    // Appends one root position per strand (all strands without a list): the surface record, or (face -2, the
    // object-space root point) when the strand is off the surface or has no surface position.
    void GetRootSurfacePositions(const IHair& hair, UnsetVector<MeshSurfacePosition>& out,
                                 const std::vector<int>* strands) const;
    // Empties the clumps, the root sample, the region ids and the per-clump overrides.
    void DeleteAllClumps();
    // Releases the listed clumps' roots and removes the clumps no root references (all clumps for an empty list).
    void DeleteClumps(const std::vector<int>& clumpIndices);
    // Takes the strands' nearest roots out of the sample (and the clumps left without roots); with appendRoots the
    // strands' own roots enter the sample without a clump.
    void UnclumpStrands(const IHair& hair, const std::vector<int>* strands, const IPolygonMeshSA* mesh,
                        bool appendRoots);
    // Removes, from the largest index down, the listed clumps that no root references: their positions, region
    // ids, centre guide ids and overrides; later clumps, root clump indices and overrides move down by one.
    void RemoveUnreferencedClumps(const std::set<int>& clumpIndices);

    // Evaluation --------------------------------------------------------------------------------------------

    // Clumps the hair in place (object-space storage). guides: the guide shapes (may be null); guidesTransform
    // applies to guide points (may be null). Nothing changes without a root sample or when strands cannot be mapped
    // to clumps (for instance clumps on a mesh that is not given). The hair must be a hair base object (otherwise
    // nothing happens, with a warning). Never throws for bad input: one-point strands and one-frame stems sit at
    // position 0, a strand whose root is not finite is simply not clumped, and channels the hair or mesh cannot
    // give are ignored with a warning.
    void Apply(IHair& hair, const IHair* guides, const StrandTransform* guidesTransform, TargetHairContext& context,
               const IPolygonMeshSA* mesh);

    // Moves one strand towards its stem (see Apply); frame lists are in object space. Raises
    // "!clumpStemVertexTransforms.empty()" as std::logic_error for an empty closest stem.
    void ClumpStrand(IHair& hair, const TargetHairContext& context, int strand,
                     Span<const StrandTransform> clumpStemVertexTransforms,
                     Span<const StrandTransform> closestStemVertexTransforms,
                     Span<const StrandTransform> subClumpInverseTransforms, float amount,
                     const StrandChannelAccessor* amountAccessor, const IFunction<float, float>* amountCurve,
                     float twist, const StrandChannelAccessor* twistAccessor,
                     const IFunction<float, float>* twistCurve) const;

    // Clump indices and stems ----------------------------------------------------------------------------------

    void ValidateTargetHairRootClumpIndices(const IHair& hair, TargetHairContext& context, const IPolygonMeshSA* mesh);
    // Finds the stem strand of every clump and sub-clump that has none yet. strandTree, when given, is a tree over
    // the strands' search points (GetStrandSearchPoints), searched instead of one made here.
    bool UpdateTargetHairStemIndices(const IHair& hair, TargetHairContext& context, const IPolygonMeshSA* mesh,
                                     const ClumpPointTree* strandTree = nullptr);
    void UpdateGuideClumpClosestClumpIndices(const IHair& hair, int firstNewRoot, const IPolygonMeshSA* mesh,
                                             const std::vector<int>* candidateClumps);
    // Points of positions (or of the listed ones): object-space positions as stored, surface positions on the
    // mesh's triangle (the mesh's vertex 0 for a face outside the mesh, not a number without a mesh). The mesh is
    // read on the calling thread only. True unless a range of many points converted in parallel threw (reported).
    // Positions and out are vectors of any allocator; out is sized to the points (an unset vector's new points are
    // written by the conversion alone).
    template <typename Positions, typename Points>
    static bool SurfacePositionsToPoints(const Positions& positions, const IPolygonMeshSA* mesh, Points& out,
                                         const std::vector<int>* indices = nullptr)
    {
        out.clear();
        out.resize(indices != nullptr ? indices->size() : positions.size());
        return ConvertSurfacePositions(MakeSpan(positions), mesh, out.data(), indices);
    }

    // Clump patterns and round clumps ------------------------------------------------------------------------

    void UpdateAllClumpStemSurfaceDependencies(const IHair& hair, const IPolygonMeshSA* mesh);
    void BuildCircularizers(const IHair& hair, const TargetHairContext& context,
                            const std::vector<std::vector<StrandTransform>>& subClumpInverseTransforms);
    // Output frame i = clump stem frame times the pattern frame whose translation t is replaced by the x and y of
    // patternTransform applied to t; the shorter list is interpolated.
    static void BuildSubClumpStem(Span<const StrandTransform> clumpStemFrames,
                                  Span<const StrandTransform> patternFrames, const StrandTransform& patternTransform,
                                  std::vector<StrandTransform>& out);
    // The pattern transform that fits a pattern's bounding box into a clump footprint: rotation by the angle about
    // z, then scale. An empty footprint keeps the pattern's own size.
    static StrandTransform GetPatternTransform(const Geometry::Box<3, float>& patternBox,
                                               const Geometry::Box<2, float>& footprint, float rotation);

    const std::vector<MeshSurfacePosition>& GetSubClumpSurfacePositions() const { return subClumpSurfacePositions_; }
    const std::vector<int>& GetSubClumpOffsets() const { return subClumpOffsets_; }
    const std::vector<Circularizer>& GetCircularizers() const { return circularizers_; }
    const std::vector<int>& GetClumpPatternChoices() const { return clumpPatternChoices_; }
    const std::vector<Geometry::Box<2, float>>& GetClumpRootExtents() const { return clumpRootExtents_; }

private:
    struct StrandScratch;
    struct ApplyPass;
    struct RegionValues;

    // The steps of ValidateTargetHairRootClumpIndices. The frames of the clumps' triangles (identity for a clump
    // without one below frameLimit), in which root extents are measured.
    std::vector<StrandTransform> GetClumpRootFrames(const HairBaseSA* hairBase, const IPolygonMeshSA* mesh,
                                                    int frameLimit) const;
    // The clump of each centre guide id, for strands that follow their guide's clump; stems are found first.
    std::map<int, int> GetGuideOverrideClumps(const IHair& hair, TargetHairContext& context,
                                              const IPolygonMeshSA* mesh);
    // With hair parts respected, the guides of every stored root's clump stem; else none.
    std::vector<GuideDependency> GetHairPartRootGuides(const IHair& hair, TargetHairContext& context,
                                                       const IPolygonMeshSA* mesh);
    // The clump of the nearest candidate root, or of the nearest sharing a guide with the strand; -1 without one.
    int ChooseRootClump(const IHair& hair, int strand, const std::vector<GuideDependency>& rootGuides,
                        const std::vector<int>& candidates) const;
    // Grows each clump's root extent, across its frame, by the roots of its strands (rootClumps: each strand's clump,
    // -1 for none).
    void GrowClumpRootExtents(const std::vector<StrandTransform>& clumpFrames, const UnsetVector<Vector3>& roots,
                              const UnsetVector<int>& rootClumps);
    // What attaches the strands to the clumps of their nearest stored roots: the tree of the stored roots, the
    // strands' root points and, in texture space, their search points, the stem guides of each stored root's clump
    // when hair parts are respected, how many candidates to search and the clumps of centre guide ids that override
    // the nearest (null: none do), and whether the strands' root points are the tree's points, index for index.
    struct RootAttachment
    {
        const ClumpPointTree& tree;
        const UnsetVector<Vector3>& roots;
        const UnsetVector<Vector3>* uvQueries;
        const std::vector<GuideDependency>& rootGuides;
        int candidateCount;
        const std::map<int, int>* guideClumps;
        bool rootsAreTreePoints;
    };
    // Fills the context's clump index of every strand (-1 without a usable root) and rootClumps with the clump each
    // strand's root extent grows (-1 for none), searching in parallel. False when a range of strands threw
    // (reported).
    bool AttachRootsToClumps(const IHair& hair, const RootAttachment& attachment, TargetHairContext& context,
                             UnsetVector<int>& rootClumps) const;
    // AttachRootsToClumps when every strand's root is the tree's point of its index, one candidate is searched and
    // neither guides nor hair parts choose: each strand takes the clump of the stored root nearest its own point.
    bool AttachRootsAtOwnPoints(const ClumpPointTree& tree, TargetHairContext& context,
                                UnsetVector<int>& rootClumps) const;
    // Gives every clumped strand the nearest sub-clump of its clump, measured from its root point (roots holds one
    // a strand).
    void AssignSubClumps(TargetHairContext& context, const IPolygonMeshSA* mesh, const HairBaseSA* hairBase,
                         bool objectSpaceRoots, const UnsetVector<Vector3>& roots) const;

    // The steps of LoadClumpsFromParameters, in order: each rebuilds one working list from its arrays.
    void LoadClumpPositions();
    void LoadRootPositions();
    void LoadClumpRegionIds();
    void LoadPerClumpRecords(const Span<const std::int32_t>& perClumpIndices);
    void LoadClumpCurves(const Span<const std::int32_t>& perClumpIndices, const Span<const std::int32_t>& counts,
                         int positionsId, int valuesId, int interpolationsId, bool amountCurves);

    // The region values of the candidate clumps and of the new roots (ids, map colours, channel values, each when
    // in use). False when regions are in use but the strands cannot be searched (the roots are then not assigned).
    bool GetRegionValues(const IHair& hair, const IPolygonMeshSA* mesh, const std::vector<int>& candidateIndices,
                         const UnsetVector<Vector3>& candidatePoints, const UnsetVector<Vector3>& rootPoints,
                         RegionValues& out);

    // The start of Apply: a new topology clears the sub-clumps and the context; then the roots' clump indices,
    // the stem strands (false when they cannot be found) and, with a mesh, the stems' surface dependencies.
    bool PrepareTargetContext(IHair& hair, TargetHairContext& context, const IPolygonMeshSA* mesh);

    // The common start of the creation methods: without a mesh, the Warning "Clumping requires a distribution mesh"
    // and -1; then PrepareForClumping (-1 when it fails); then the given strands' roots (all strands without a list)
    // join the root sample without a clump. Returns the index of the first of them.
    int StartClumpGeneration(const IHair& hair, const std::vector<int>* strands, const IPolygonMeshSA* mesh);

    void ClumpStrandImpl(IHair& hair, const TargetHairContext& context, int strand,
                         Span<const StrandTransform> clumpStem, Span<const StrandTransform> closestStem,
                         Span<const StrandTransform> inverseFrames, const Circularizer* circularizer, float amount,
                         const StrandChannelAccessor* amountAccessor, const IFunction<float, float>* amountCurve,
                         float twist, const StrandChannelAccessor* twistAccessor,
                         const IFunction<float, float>* twistCurve, StrandScratch& scratch) const;
    void UpdateClumpStemSurfaceDependencies(const IHair& hair, int clumpIndex, const IPolygonMeshSA* mesh,
                                            const NearestTriangleFinder* finder);
    // The first sub-clump position of a clump.
    int GetFirstSubClump(int clumpIndex) const;
    const std::vector<int>& GetPatternList(int clumpIndex) const;
    // Search points of positions: texture coordinates with "useUvSpace", else 3D points. False on failure.
    bool GetSearchPoints(Span<const MeshSurfacePosition> positions, const IPolygonMeshSA* mesh,
                         UnsetVector<Vector3>& out) const;
    // SurfacePositionsToPoints into out, which has room for a point a position (or a listed index).
    static bool ConvertSurfacePositions(Span<const MeshSurfacePosition> positions, const IPolygonMeshSA* mesh,
                                        Vector3* out, const std::vector<int>* indices);
    // Search points of every strand: per-strand texture coordinates of "uvMappingChannel" with "useUvSpace" (false
    // when they cannot be read, unless zerosWhenMissing), else root points.
    bool GetStrandSearchPoints(const IHair& hair, UnsetVector<Vector3>& out, bool zerosWhenMissing) const;
    bool UsesUvSpace() const;
    int GetUvMappingChannel() const;
    void SetRegionId(int clumpIndex, const MeshSurfacePosition& position);

    Span<IHair* const> clumpPatterns_;
    std::vector<int> clumpPatternStrandCounts_;
    // Made without a serial pass over it, its block kept for the next sample of as many roots.
    UnsetVector<MeshSurfacePosition> rootSurfacePositions_;
    std::vector<int> rootClosestClumpIndices_;
    std::vector<MeshSurfacePosition> clumpSurfacePositions_;
    std::vector<unsigned> clumpRegionIds_;
    std::vector<Geometry::Box<2, float>> clumpRootExtents_;
    std::vector<int> clumpPatternChoices_;
    std::vector<MeshSurfacePosition> subClumpSurfacePositions_;
    std::vector<int> subClumpOffsets_;
    std::vector<Circularizer> circularizers_;
    StrandMapSampler amountMap_;
    StrandMapSampler twistMap_;
    StrandChannelSelector amountChannel_{StrandChannelSelector::Type_None, 0};
    StrandChannelSelector twistChannel_{StrandChannelSelector::Type_None, 0};
    StrandMapSampler regionMap_;
    StrandChannelSelector regionChannel_{StrandChannelSelector::Type_None, 0};
    const IFunction<float, float>* amountCurve_ = nullptr;
    const IFunction<float, float>* twistCurve_ = nullptr;
    const IFunction<float, float>* clumpSizeCurve_ = nullptr;
    std::map<int, PerClumpData> perClumpData_;
    StrandGroupApplicationTester tester_;
};

// Texture coordinates of surface positions in a mesh texture channel. False without a mesh (with the warning
// "Cannot get texture coordinates because there is no distribution mesh available") or for a channel the mesh does
// not have. Positions off the mesh give coordinates that are not numbers.
bool GetTextureCoordinates(Span<const MeshSurfacePosition> positions, const IPolygonMeshSA* mesh,
                           UnsetVector<Vector3>& out, int textureChannel);

} // namespace Hirsuvel
} // namespace Zantiv
