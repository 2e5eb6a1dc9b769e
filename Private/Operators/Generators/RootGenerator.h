// RootGenerator: places strand roots on a distribution mesh (a triangle and barycentric weights each, with a strand
// id) by a texture-space grid, at random over texture-space area, surface area or faces, one per vertex, one per
// polygon centre, or evenly spaced by weighted sample elimination. Every generator that grows guides or hair from a
// surface derives from it. Results depend only on the mesh, the settings and the seed, never on thread scheduling.
#pragma once

#include "Core/ParameterContainer.h"
#include "NativeTools/Random.h"
#include "Private/Hair/HairRecords.h"
#include "Private/Hair/UnsetVector.h"
#include "Private/RandomRealArray.h"

#include <tbb/concurrent_vector.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;
class IPolygonMeshSA;
class StrandMapSampler;

/// The three corner positions of a triangle of the mesh (its vertex indices, then each position). The triangle
/// must exist.
std::array<Vector3, 3> GetTriangleVertices(const IPolygonMeshSA& mesh, int triangle);

/// The barycentric combination of a triangle's corner positions. The triangle must exist.
Vector3 GetSurfacePoint(const IPolygonMeshSA& mesh, int triangle, const Vector3& barycentricCoordinate);

/// The host or the derived generator sets the settings through their setters before each generation; a generation
/// reads them and leaves them as they were. One caller at a time; GetDistributionValue runs on worker threads.
class RootGenerator : public Core::ParameterContainer
{
public:
    enum RootGenerationMethod : std::int32_t
    {
        Uniform = 0,      ///< grid in texture space
        RandomUV = 1,     ///< random, weighted by texture-space area
        RandomArea = 2,   ///< random, weighted by surface area
        RandomFace = 3,   ///< random, the same share for every face
        Vertex = 4,       ///< one root per mesh vertex
        GuidesAsHair = 5, ///< no roots: the hair-from-guides generator copies its input instead
        FaceCenter = 6,   ///< one root per polygon, nearest its centre
        Even = 7,         ///< evenly spaced
    };

    /// One root. Consumers copy surfacePosition into a hair's surface dependencies and strandId into its ids.
    struct GeneratedRoot
    {
        /// Unique within one generation. Grid and random roots are numbered face x perFace + n (see
        /// GetStrandIdsPerFace), vertex roots by vertex, face-centre roots by polygon, or sequentially.
        std::uint32_t strandId;
        MeshSurfacePosition surfacePosition;
        /// What GetDistributionValue wrote (1 where no map applies).
        float distributionValue;
        /// Used by the generation while the candidate waits for its distribution map value; consumers ignore it.
        std::uint32_t mapCandidate = 0;
    };

    /// Parallel loops append without a lock; a generation leaves the roots in face order (the order of a serial
    /// run), so the list is the same on any number of threads.
    using RootList = tbb::concurrent_vector<GeneratedRoot>;

    /// Optional out-record of GenRootsRandom; the caller zeroes it.
    struct RandomGenerationStatistics
    {
        float totalArea = 0.0f;  ///< set by RandomArea only
        long long rootCount = 0; ///< roots given out by the share pass, as many as the faces take
    };

    /// Grid and random roots of a face are numbered face x 10000 + n while the mesh has at most this many
    /// triangles, which keeps every id below 0xFFFFFFFF (the id meaning none).
    static constexpr int MaximumTrianglesWithDefaultIds = 429496;

    /// Builds the container on the definition, with the defaults of the members below and the tag byte 3.
    RootGenerator(std::uint16_t generatorStream, const Core::OperatorDefinition& definition);
    RootGenerator(const Core::OperatorDefinition& definition, std::uint8_t seedTag, std::uint16_t generatorStream);
    ~RootGenerator() override;

    RootGenerator(const RootGenerator&) = delete;
    RootGenerator& operator=(const RootGenerator&) = delete;

    /// The acceptance test of one candidate. The base writes 1 to value and accepts. Called from several threads
    /// at once during a generation: overrides only read shared state.
    virtual bool GetDistributionValue(const Vector3& textureCoordinate, const MeshSurfacePosition& position,
                                      float& value, float threshold) const;
    /// The value GetDistributionValue writes for every candidate when it reads nothing of the candidate and accepts
    /// exactly those whose threshold plus 1e-5 is not above that value; nothing when it reads the candidate (a map,
    /// a colour set) or decides otherwise. A generation then decides its candidates without calling it. The base
    /// gives nothing. Only reads.
    virtual std::optional<float> GetPlainDistributionValue() const;
    /// The derived generator's whole root pass; the base makes nothing and returns false.
    virtual bool GenRoots();
    /// Stores the mesh (not owned; may be null).
    virtual void SetDistributionMesh(IPolygonMeshSA* mesh);

    IPolygonMeshSA* GetDistributionMesh() const { return distributionMesh_; }

    /// A value below 1 is reported ("value >= 1") and keeps the old seed.
    void SetRandomSeed(int value);

    /// Reserves GetRootCountBound entries, then runs the method: Vertex and FaceCenter always report success; Uniform
    /// and Even fail only when a range of faces or roots threw (reported); the random methods return what
    /// GenRootsRandom returns; GuidesAsHair and unknown methods make nothing and return true.
    bool GenerateRoots(RootGenerationMethod method, RootList& roots);

    /// The same into arrays: the roots' surface positions and strand ids, in the order the list would hold them
    /// (both replaced). The random methods without a distribution map or sequential ids join the roots of their
    /// faces straight into the arrays.
    bool GenerateRoots(RootGenerationMethod method, UnsetVector<MeshSurfacePosition>& positions,
                       UnsetVector<unsigned>& ids);

    /// The most roots the method can make with the settings: the mesh's vertex count for Vertex, its polygon count
    /// for FaceCenter, none for GuidesAsHair, else the root count, at most the strand ids the mesh's triangles hold
    /// (GetStrandIdsPerFace); without a mesh, the root count.
    double GetRootCountBound(RootGenerationMethod method) const;

    /// Why the roots GetRootCountBound gives for the method GenRoots follows, times fraction, as strands of
    /// pointsPerStrand points each, are more than a hair holds, or, with the generation's tables (a random number
    /// and a record for every root), more memory than the process can get (see OperatorLimits). Empty when they fit.
    std::string FindExcessiveRoots(double pointsPerStrand, double fraction = 1.0) const;

    /// The methods; each appends to roots. With a distribution map (GetDistributionMapSampler) a method draws its
    /// candidates once, samples the map under all of them in one batch on the calling thread (a host evaluates most
    /// textures on its scene thread only), then keeps or rejects each with its value, in the order drawn: the roots
    /// are those of a loop that read the map at every candidate. Without a mesh each reports "distributionMesh_ !=
    /// nullptr" and makes nothing. GenRootsRandom follows generationMethod_ and returns false without a mesh, for
    /// RandomUV on a channel the mesh does not have ("Mapping channel {} doesn't exist for this mesh", Error), and when
    /// the total area is too big or too small (Warnings of IsAreaValid). Every method that runs a parallel loop returns
    /// false, adding no root, when a range threw there (reported).
    bool GenRootsUniform(RootList& roots);
    bool GenRootsRandom(RootList& roots, RandomGenerationStatistics* statistics);
    void GenRootsVertex(RootList& roots);
    void GenRootsFaceCenter(RootList& roots);
    bool GenRootsEven(RootList& roots);

    /// Writes the roots' surface positions and strand ids, in list order, into strands 0 .. size - 1 of the hair,
    /// which must already hold that many strands with surface positions and strand ids in use (the hair refuses
    /// writes outside them). Nothing for an empty list.
    static void WriteRootsToHair(const RootList& roots, IHair& hair);

    /// The roots' surface positions and strand ids, in list order, into positions and ids (resized to the list's
    /// size). Never fails but for allocation.
    static void ReadRootList(const RootList& roots, UnsetVector<MeshSurfacePosition>& positions,
                             UnsetVector<unsigned>& ids);

    /// Grid candidates of one triangle (at (i uStep, j vStep) in texture space) appended to out; the engine is the
    /// caller's, positioned for the face. Candidates are numbered across the whole triangle. Returns -1 when
    /// textureChannel_ is not a valid channel, else the number of accepted roots. When the face's ids
    /// (GetStrandIdsPerFace) run out the rest of the triangle gets no candidates and overflowFaces, when given, is
    /// increased by one.
    int GenerateUniformRootsFromTextureCoordinates(int face, float uStep, float vStep, std::vector<GeneratedRoot>& out,
                                                   RandomEngine& engine, int* overflowFaces = nullptr) const;

    /// Barycentric weights of the texture point (su, sv) in the texture triangle of corners (u[k], v[k]): the
    /// normalised sub-triangle areas; for a triangle or point whose areas are at most 1e-5, weights from the
    /// distances to corners 0 and 1 ((d1, d0, 0) / (d0 + d1)), and (1, 0, 0) when both distances are 0. Never gives
    /// NaN for finite input.
    static Vector3 GetTextureBarycentricCoordinate(const float (&u)[3], const float (&v)[3], float su, float sv);

    /// Refreshes the random table for the stream (seedTag_, generatorStream_, purpose, randomSeed_): vertex count
    /// entries for Vertex, polygon count for FaceCenter, else GetRootCountBound. The numbers are drawn when first
    /// read, as they would have been drawn here. A seed below 1 is reported ("randomSeed_ > 0") and the numbers stay
    /// as they were.
    void ResetRandomGenerator(int purpose);
    /// Element index of the random table, with wrap-around; 0 for a negative index or an empty table. The first
    /// read after ResetRandomGenerator draws the table: one reader at a time then.
    float GetRandomNumber(int index) const;

    /// False, with the Warning "UVW tri area is too big. Not generating..." above 1e10 or "Surface area is too
    /// small. Not generating..." at or below 1e-5 (NaN included).
    static bool IsAreaValid(float area);

    /// The number of ids each face owns for grid and random roots: 10000 up to MaximumTrianglesWithDefaultIds
    /// triangles, else the largest count that keeps face x count below 0xFFFFFFFF. A face never receives more
    /// candidates than this.
    static std::uint32_t GetStrandIdsPerFace(int triangleCount);

    /// Whether triangle t passes the material, selection and inclusion-mask filters.
    bool PassesFaceFilter(int triangle) const;

    // Settings: each keeps its value until set again; generations only read them (the defaults are given).

    /// The method GenRoots follows; RandomUV by default.
    void SetGenerationMethod(RootGenerationMethod method) { generationMethod_ = method; }
    RootGenerationMethod GetGenerationMethod() const { return generationMethod_; }
    /// The number of roots the grid, random and even methods aim for; 300 by default.
    void SetRootCount(std::uint32_t count) { rootCount_ = count; }
    std::uint32_t GetRootCount() const { return rootCount_; }
    std::int32_t GetRandomSeed() const { return randomSeed_; }
    /// Only triangles of the material id pass the face filter when on; off by default.
    void SetMaterialFilter(bool on, std::uint16_t materialId)
    {
        useMaterialId_ = on;
        materialId_ = materialId;
    }
    /// Only the mesh's selected faces pass when it has a selection; on by default.
    void SetUseFaceSelection(bool on) { useFaceSelection_ = on; }
    /// Only triangles set in the inclusion mask pass when on; off by default.
    void SetUseFaceInclusionMask(bool on) { useFaceInclusionMask_ = on; }
    /// One bit per triangle index; a triangle beyond the mask fails the filter. Empty by default.
    void SetFaceInclusionMask(std::vector<bool> mask) { faceInclusionMask_ = std::move(mask); }
    const std::vector<bool>& GetFaceInclusionMask() const { return faceInclusionMask_; }
    /// The texture channel of the grid and RandomUV methods; 0 by default.
    void SetTextureChannel(std::uint16_t channel) { textureChannel_ = channel; }
    /// The largest barycentric shift of a grid root (a signed random share of it); 0 by default.
    void SetBarycentricJitter(float jitter) { barycentricJitter_ = jitter; }
    /// Ids are the running index of the list, and generation runs serially, when on; off by default.
    void SetForceSequentialStrandIds(bool on) { forceSequentialStrandIds_ = on; }

protected:
    RootGenerationMethod generationMethod_ = RandomUV;
    bool useMaterialId_ = false;
    std::uint16_t materialId_ = 0;
    bool useFaceSelection_ = true;
    bool useFaceInclusionMask_ = false;
    std::vector<bool> faceInclusionMask_;
    std::uint32_t rootCount_ = 300;
    std::uint16_t textureChannel_ = 0;
    float barycentricJitter_ = 0.0f;
    bool forceSequentialStrandIds_ = false;
    std::int32_t randomSeed_ = 1;
    IPolygonMeshSA* distributionMesh_ = nullptr;
    std::uint8_t seedTag_ = 3;
    std::uint16_t generatorStream_ = 0;

    /// The sampler of the distribution map that GetDistributionValue reads (once per candidate) through
    /// SampleDistributionMap, or null. The base has none.
    virtual StrandMapSampler* GetDistributionMapSampler() { return nullptr; }
    /// The map's value under a candidate: 1 while a method draws its candidates (the candidate then waits for its
    /// value), the value sampled for it while the candidates are decided, else the sampler's Sample.
    float SampleDistributionMap(const StrandMapSampler& sampler, const Vector3& textureCoordinate,
                                const MeshSurfacePosition& position) const;

private:
    // The random table and the refresh it waits for: only the vertex and face-centre methods read it.
    struct PendingNumbers
    {
        RandomSeed seed;
        int size;
    };
    void DrawPendingNumbers() const;

    mutable RandomRealArray randomNumbers_;
    mutable std::optional<PendingNumbers> pendingNumbers_;

    struct FaceFilter;
    struct ChunkRoots;
    struct RandomPass;
    struct UniformScan;

    // Appends chunk outputs to the list in face order.
    static void AppendInFaceOrder(std::vector<ChunkRoots>& chunks, RootList& roots);
    // Runs body(first, last) over [0, count): serially with forceSequentialStrandIds_ or the switch off. False when
    // a range threw in the parallel loop (reported).
    template <typename Body>
    bool RunFaceLoop(int count, Body&& body) const;
    void ReportCutFaces(long long faces) const;
    // The even method's candidates: RandomArea roots, four per root asked for.
    void DrawEvenCandidates(RootList& candidates, RandomGenerationStatistics& statistics);
    // Whether a polygon (its triangles) passes the material, selection and inclusion-mask filters.
    bool PassesPolygonFilter(const IPolygonMeshSA& mesh, const std::vector<int>& triangles, bool useSelection) const;

    // What deciding a candidate needs besides its root.
    struct MapCandidate
    {
        Vector3 textureCoordinate;
        float threshold;
    };

    // One method's run under a distribution map, from before its first candidate to its last root: while it lasts,
    // candidates whose acceptance reads the map are kept for now (AcceptCandidate); Decide then samples the map and
    // decides them. Nothing happens without a map.
    class MapDraw
    {
    public:
        MapDraw(RootGenerator& generator, RootList& roots);
        ~MapDraw();
        MapDraw(const MapDraw&) = delete;
        MapDraw& operator=(const MapDraw&) = delete;

        // Samples the map under the waiting candidates, then keeps or rejects each root appended since the draw
        // began, in order, renumbering the kept ones by list index when asked. True without a map; false, dropping
        // those roots, when a decision threw (reported).
        bool Decide(bool renumber);

    private:
        std::vector<float> SampleCandidates() const;
        bool KeepRoot(GeneratedRoot& root, const std::vector<float>& values) const;

        RootGenerator& owner_;
        RootList& roots_;
        std::size_t start_;
        StrandMapSampler* map_ = nullptr;
    };

    // GetDistributionValue on the candidate; while a map draw lasts, a candidate whose test read the map is kept
    // for now and waits for its value.
    bool AcceptCandidate(const Vector3& textureCoordinate, GeneratedRoot& root, float threshold) const;

    bool drawingMapCandidates_ = false;
    mutable tbb::concurrent_vector<MapCandidate> mapCandidates_;
};

} // namespace Hirsuvel
} // namespace Zantiv
