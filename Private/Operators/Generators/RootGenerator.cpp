#include "Private/Operators/Generators/RootGenerator.h"

#include "Geometry/Native/ClosestPointOnTriangle.h"
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/UnsetVector.h"
#include "Private/Hair/Utilities.h"
#include "Private/Maps/StrandMapSampler.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Operators/OperatorLimits.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <sstream>
#include <string>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

const Vector3 ZeroCorner(0.0f, 0.0f, 0.0f);

// Moves every face's kept roots down onto the rooms of the faces before it, where candidates were rejected, and
// cuts the arrays to the kept roots; nothing moves while every candidate is kept.
void CloseRejectedGaps(const std::vector<std::size_t>& starts, const std::vector<std::uint32_t>& kept,
                       UnsetVector<MeshSurfacePosition>& positions, UnsetVector<unsigned>& ids)
{
    std::size_t end = 0;
    for (std::size_t t = 0; t < kept.size(); ++t)
    {
        const std::size_t start = starts[t];
        if (end != start)
        {
            std::copy(positions.begin() + std::ptrdiff_t(start), positions.begin() + std::ptrdiff_t(start + kept[t]),
                      positions.begin() + std::ptrdiff_t(end));
            std::copy(ids.begin() + std::ptrdiff_t(start), ids.begin() + std::ptrdiff_t(start + kept[t]),
                      ids.begin() + std::ptrdiff_t(end));
        }
        end += kept[t];
    }
    positions.resize(end);
    ids.resize(end);
}

// The smallest grid line at or above x: x itself on a line, else trunc(x / step) x step + step.
float GridUp(float x, float step)
{
    const float quotient = x / step;
    if (quotient == std::trunc(quotient))
    {
        return x;
    }
    return std::trunc(quotient) * step + step;
}

// "[ a b c ]" with the default stream formatting of floats.
std::string FormatCoordinate(const Vector3& value)
{
    std::ostringstream stream;
    stream << "[ " << value[0] << " " << value[1] << " " << value[2] << " ]";
    return stream.str();
}

} // namespace

std::array<Vector3, 3> GetTriangleVertices(const IPolygonMeshSA& mesh, int triangle)
{
    int indices[3] = {0, 0, 0};
    mesh.GetTriangleVertexIndices(triangle, 1, indices);
    std::array<Vector3, 3> corners{ZeroCorner, ZeroCorner, ZeroCorner};
    const int vertexCount = mesh.GetVertexCount();
    for (int k = 0; k < 3; ++k)
    {
        if (indices[k] >= 0 && indices[k] < vertexCount)
        {
            mesh.GetVertices(indices[k], 1, &corners[std::size_t(k)]);
        }
    }
    return corners;
}

Vector3 GetSurfacePoint(const IPolygonMeshSA& mesh, int triangle, const Vector3& barycentricCoordinate)
{
    const std::array<Vector3, 3> corners = GetTriangleVertices(mesh, triangle);
    return barycentricCoordinate[0] * corners[0] + barycentricCoordinate[1] * corners[1] +
           barycentricCoordinate[2] * corners[2];
}

// The face filter with the mesh's answers that do not change during a generation read once.
struct RootGenerator::FaceFilter
{
    explicit FaceFilter(const RootGenerator& generator)
        : owner(generator)
        , useSelection(generator.useFaceSelection_ && generator.distributionMesh_ != nullptr &&
                       generator.distributionMesh_->GetSelectedFaceCount() != 0)
    {
    }

    bool Passes(int triangle) const
    {
        const IPolygonMeshSA& mesh = *owner.distributionMesh_;
        if (owner.useMaterialId_ && mesh.GetMaterialID(triangle) != owner.materialId_)
        {
            return false;
        }
        if (useSelection && !mesh.IsFaceSelected(triangle))
        {
            return false;
        }
        if (owner.useFaceInclusionMask_ && (triangle < 0 || std::size_t(triangle) >= owner.faceInclusionMask_.size() ||
                                            !owner.faceInclusionMask_[std::size_t(triangle)]))
        {
            return false;
        }
        return true;
    }

    const RootGenerator& owner;
    bool useSelection;
};

// The roots made by one chunk of a face loop, kept with the chunk's first face so that chunks join in face order.
struct RootGenerator::ChunkRoots
{
    int firstFace = 0;
    std::vector<GeneratedRoot> roots;
};

RootGenerator::RootGenerator(std::uint16_t generatorStream, const Core::OperatorDefinition& definition)
    : RootGenerator(definition, 3, generatorStream)
{
}

RootGenerator::RootGenerator(const Core::OperatorDefinition& definition, std::uint8_t seedTag,
                             std::uint16_t generatorStream)
    : Core::ParameterContainer(definition)
    , seedTag_(seedTag)
    , generatorStream_(generatorStream)
{
}

RootGenerator::~RootGenerator() = default;

bool RootGenerator::GetDistributionValue(const Vector3&, const MeshSurfacePosition&, float& value, float) const
{
    value = 1.0f;
    return true;
}

std::optional<float> RootGenerator::GetPlainDistributionValue() const
{
    return std::nullopt;
}

bool RootGenerator::GenRoots()
{
    return false;
}

void RootGenerator::SetDistributionMesh(IPolygonMeshSA* mesh)
{
    distributionMesh_ = mesh;
}

void RootGenerator::SetRandomSeed(int value)
{
    if (!ZANTIV_CHECK(value >= 1))
    {
        return;
    }
    randomSeed_ = value;
}

bool RootGenerator::PassesFaceFilter(int triangle) const
{
    if (distributionMesh_ == nullptr)
    {
        return false;
    }
    return FaceFilter(*this).Passes(triangle);
}

std::uint32_t RootGenerator::GetStrandIdsPerFace(int triangleCount)
{
    if (triangleCount <= MaximumTrianglesWithDefaultIds)
    {
        return 10000u;
    }
    return std::uint32_t(0xFFFFFFFFull / std::uint64_t(triangleCount));
}

bool RootGenerator::IsAreaValid(float area)
{
    if (area > 1e10f)
    {
        ZANTIV_LOG_WARNING("UVW tri area is too big. Not generating...");
        return false;
    }
    if (!(area > 1e-5f))
    {
        ZANTIV_LOG_WARNING("Surface area is too small. Not generating...");
        return false;
    }
    return true;
}

template <typename Body>
bool RootGenerator::RunFaceLoop(int count, Body&& body) const
{
    if (forceSequentialStrandIds_)
    {
        if (count > 0)
        {
            body(0, count);
        }
        return true;
    }
    return ParallelFor(0, count, body);
}

void RootGenerator::AppendInFaceOrder(std::vector<ChunkRoots>& chunks, RootList& roots)
{
    std::sort(chunks.begin(), chunks.end(),
              [](const ChunkRoots& a, const ChunkRoots& b) { return a.firstFace < b.firstFace; });
    for (const ChunkRoots& chunk : chunks)
    {
        if (!chunk.roots.empty())
        {
            roots.grow_by(chunk.roots.begin(), chunk.roots.end());
        }
    }
}

void RootGenerator::ReportCutFaces(long long faces) const
{
    if (faces > 0)
    {
        ZANTIV_LOG_WARNING("The roots of {} faces were cut off: a face of this mesh holds at most {} roots. Lower "
                           "the count or subdivide the distribution mesh.",
                           faces, GetStrandIdsPerFace(distributionMesh_->GetTriangleCount()));
    }
}

double RootGenerator::GetRootCountBound(RootGenerationMethod method) const
{
    const IPolygonMeshSA* mesh = distributionMesh_;
    switch (method)
    {
    case Vertex:
        return mesh != nullptr ? double(std::max(mesh->GetVertexCount(), 0)) : 0.0;
    case FaceCenter:
        return mesh != nullptr ? double(std::max(mesh->GetPolygonCount(), 0)) : 0.0;
    case GuidesAsHair:
        return 0.0;
    default:
        break;
    }
    if (mesh == nullptr)
    {
        return double(rootCount_);
    }
    const int triangles = std::max(mesh->GetTriangleCount(), 0);
    return std::min(double(rootCount_), double(triangles) * double(GetStrandIdsPerFace(triangles)));
}

std::string RootGenerator::FindExcessiveRoots(double pointsPerStrand, double fraction) const
{
    const double roots = GetRootCountBound(generationMethod_) * std::min(std::max(fraction, 0.0), 1.0);
    const double points = roots * std::max(pointsPerStrand, 0.0);
    if (std::string reason = CheckHairSize(roots, points); !reason.empty())
    {
        return reason;
    }
    const double tables = GetRootCountBound(generationMethod_) * double(sizeof(float) + sizeof(GeneratedRoot));
    return CheckMemory(tables + roots * HairBytesPerStrand + points * HairBytesPerPoint);
}

bool RootGenerator::GenerateRoots(RootGenerationMethod method, RootList& roots)
{
    // A count from outside may ask for more roots than the faces can take: the list grows to what they take.
    const double bound = GetRootCountBound(method);
    if (bound > 0.0)
    {
        roots.reserve(roots.size() + std::size_t(bound));
    }
    switch (method)
    {
    case Uniform:
        return GenRootsUniform(roots);
    case RandomUV:
    case RandomArea:
    case RandomFace:
        return GenRootsRandom(roots, nullptr);
    case Vertex:
        GenRootsVertex(roots);
        return true;
    case FaceCenter:
        GenRootsFaceCenter(roots);
        return true;
    case Even:
        return GenRootsEven(roots);
    case GuidesAsHair:
    default:
        return true;
    }
}

// Uniform --------------------------------------------------------------------------------------------------------

namespace
{

// One scanned edge of a texture triangle: a corner it runs through and its slope dv/du.
struct ScanEdge
{
    float u;
    float v;
    float slope;
};

} // namespace

Vector3 RootGenerator::GetTextureBarycentricCoordinate(const float (&u)[3], const float (&v)[3], float su, float sv)
{
    const float area = std::abs((v[2] - v[0]) * u[1] + (v[1] - v[2]) * u[0] + (v[0] - v[1]) * u[2]) / 2.0f;
    if (area > 1e-5f)
    {
        const float w0 = std::abs(u[1] * (v[2] - sv) + (v[1] - v[2]) * su + (sv - v[1]) * u[2]) / 2.0f;
        const float w1 = std::abs((v[0] - v[2]) * su + u[0] * (v[2] - sv) + u[2] * (sv - v[0])) / 2.0f;
        const float w2 = std::abs((v[1] - sv) * u[0] + (v[0] - v[1]) * su + u[1] * (sv - v[0])) / 2.0f;
        const float sum = w0 + w1 + w2;
        if (sum > 1e-5f)
        {
            return Vector3(w0 / sum, w1 / sum, w2 / sum);
        }
    }
    // The nearer of corners 0 and 1 gets the larger weight; when both coincide with the point, corner 0 all.
    const float d0 = std::hypot(su - u[0], sv - v[0]);
    const float d1 = std::hypot(su - u[1], sv - v[1]);
    const float d = d0 + d1;
    return d > 0.0f && std::isfinite(d) ? Vector3(d1 / d, d0 / d, 0.0f) : Vector3(1.0f, 0.0f, 0.0f);
}

namespace
{

// The texture coordinates of a triangle's corners; false when an index lies outside the channel or a coordinate
// is not finite.
bool ReadUniformTextureCorners(const IPolygonMeshSA& mesh, std::uint16_t channel, int face, float (&u)[3],
                               float (&v)[3])
{
    int indices[3] = {0, 0, 0};
    mesh.GetTriangleTextureCoordinateIndices(indices, channel, face);
    const int coordinateCount = mesh.GetTextureCoordinateCount(channel);
    for (int k = 0; k < 3; ++k)
    {
        if (indices[k] < 0 || indices[k] >= coordinateCount)
        {
            return false;
        }
        Vector3 coordinate;
        mesh.GetTextureCoordinates(channel, indices[k], 1, &coordinate);
        u[k] = coordinate[0];
        v[k] = coordinate[1];
        if (!std::isfinite(u[k]) || !std::isfinite(v[k]))
        {
            return false;
        }
    }
    return true;
}

// The corners in order of u: lo the smallest (of equal u the later corner), hi the largest (of equal u the
// earlier corner), mid the third. False when all three share one u.
bool OrderUniformCornersByU(const float (&u)[3], int& lo, int& mid, int& hi)
{
    lo = 0;
    hi = 0;
    for (int k = 1; k < 3; ++k)
    {
        if (u[k] <= u[lo])
        {
            lo = k;
        }
        if (u[k] > u[hi])
        {
            hi = k;
        }
    }
    mid = 3 - lo - hi;
    return lo != hi;
}

// The slope dv/du of the edge from corner a to corner b; 0 for an edge along v.
float UniformEdgeSlope(const float (&u)[3], const float (&v)[3], int a, int b)
{
    const float du = u[b] - u[a];
    return du == 0.0f ? 0.0f : (v[b] - v[a]) / du;
}

} // namespace

// The grid candidates of one texture triangle, scanned in columns of u between two of its edges. Candidates are
// numbered across the whole triangle, so no two share an id; when the face's ids run out the scan stops.
struct RootGenerator::UniformScan
{
    const RootGenerator& owner;
    const int face;
    const float (&u)[3];
    const float (&v)[3];
    const float uStep;
    const float vStep;
    const std::uint32_t perFace;
    std::vector<GeneratedRoot>& out;
    RandomEngine& engine;
    std::uint32_t candidate = 0;
    int accepted = 0;
    bool overflow = false;

    // The columns from start (included) to end (excluded) between edges a and b.
    void ScanColumns(float start, float end, const ScanEdge& a, const ScanEdge& b)
    {
        for (float su = start; su < end; su += uStep)
        {
            if (!ScanColumn(su, (su - a.u) * a.slope + a.v, (su - b.u) * b.slope + b.v))
            {
                return;
            }
            if (su + uStep == su)
            {
                break;
            }
        }
    }

    // The grid points of one column between the two edges' v; false when the face's ids ran out.
    bool ScanColumn(float su, float vA, float vB)
    {
        const float vLow = std::min(vA, vB);
        const float vHigh = std::max(vA, vB);
        for (float sv = GridUp(vLow, vStep); sv < vHigh; sv += vStep)
        {
            if (candidate >= perFace)
            {
                overflow = true;
                return false;
            }
            TryCandidate(su, sv);
            if (sv + vStep == sv)
            {
                break;
            }
        }
        return true;
    }

    // The candidate at a grid point, jittered, kept when the distribution accepts it.
    void TryCandidate(float su, float sv)
    {
        Vector3 b3 = GetTextureBarycentricCoordinate(u, v, su, sv);
        if (std::abs(b3[0] + b3[1] + b3[2] - 1.0f) > 0.01f)
        {
            ZANTIV_LOG_ERROR("Invalid barycentric coordinate: {}", FormatCoordinate(b3));
        }
        const float jitter = engine.NextSignedFloat() * owner.barycentricJitter_;
        b3[0] += jitter;
        b3[1] -= jitter;
        const float threshold = engine.NextFloat();
        GeneratedRoot root{0u, MeshSurfacePosition{face, b3}, 0.0f};
        if (owner.AcceptCandidate(Vector3(su, sv, 0.0f), root, threshold))
        {
            root.strandId = std::uint32_t(face) * perFace + candidate;
            out.push_back(root);
            ++accepted;
        }
        ++candidate;
    }
};

int RootGenerator::GenerateUniformRootsFromTextureCoordinates(int face, float uStep, float vStep,
                                                              std::vector<GeneratedRoot>& out, RandomEngine& engine,
                                                              int* overflowFaces) const
{
    const IPolygonMeshSA& mesh = *distributionMesh_;
    if (!mesh.IsTextureCoordinateChannelValid(textureChannel_))
    {
        return -1;
    }
    float u[3];
    float v[3];
    if (!ReadUniformTextureCorners(mesh, textureChannel_, face, u, v))
    {
        return 0;
    }
    if (!(uStep > 0.0f) || !(vStep > 0.0f) || !std::isfinite(uStep) || !std::isfinite(vStep))
    {
        return 0;
    }
    int lo = 0;
    int mid = 0;
    int hi = 0;
    if (!OrderUniformCornersByU(u, lo, mid, hi))
    {
        return 0;
    }
    const float kLM = UniformEdgeSlope(u, v, lo, mid);
    const float kLH = UniformEdgeSlope(u, v, lo, hi);
    const float kMH = UniformEdgeSlope(u, v, hi, mid);

    UniformScan scan{*this, face, u, v, uStep, vStep, GetStrandIdsPerFace(mesh.GetTriangleCount()), out, engine};
    scan.ScanColumns(GridUp(u[lo], uStep), u[mid], ScanEdge{u[lo], v[lo], kLM}, ScanEdge{u[lo], v[lo], kLH});
    if (!scan.overflow)
    {
        scan.ScanColumns(GridUp(u[mid], uStep), u[hi], ScanEdge{u[hi], v[hi], kMH}, ScanEdge{u[lo], v[lo], kLH});
    }
    if (scan.overflow && overflowFaces != nullptr)
    {
        ++*overflowFaces;
    }
    return scan.accepted;
}

bool RootGenerator::GenRootsUniform(RootList& roots)
{
    if (!ZANTIV_CHECK(distributionMesh_ != nullptr))
    {
        return true;
    }
    const IPolygonMeshSA& mesh = *distributionMesh_;
    if (rootCount_ == 0)
    {
        return true;
    }
    const float spacing = 1.0f / std::sqrt(float(rootCount_));
    const int triangleCount = mesh.GetTriangleCount();
    if (triangleCount <= 0 || !mesh.IsTextureCoordinateChannelValid(textureChannel_))
    {
        return true;
    }
    const FaceFilter filter(*this);
    const RandomSeed seed(seedTag_, generatorStream_, 1, std::uint32_t(randomSeed_));
    std::mutex chunksMutex;
    std::vector<ChunkRoots> chunks;
    std::atomic<long long> cutFaces{0};
    const std::size_t startSize = roots.size();
    MapDraw draw(*this, roots);

    const bool generated = RunFaceLoop(triangleCount,
                                       [&](int first, int last)
                                       {
                                           RandomEngine engine(seed);
                                           ChunkRoots chunk;
                                           chunk.firstFace = first;
                                           int cutHere = 0;
                                           for (int t = first; t < last; ++t)
                                           {
                                               if (!filter.Passes(t))
                                               {
                                                   continue;
                                               }
                                               engine.Seek(std::uint64_t(t));
                                               const std::size_t before = chunk.roots.size();
                                               GenerateUniformRootsFromTextureCoordinates(
                                                   t, spacing, spacing, chunk.roots, engine, &cutHere);
                                               if (forceSequentialStrandIds_)
                                               {
                                                   for (std::size_t k = before; k < chunk.roots.size(); ++k)
                                                   {
                                                       chunk.roots[k].strandId = std::uint32_t(startSize + k);
                                                   }
                                               }
                                           }
                                           cutFaces += cutHere;
                                           std::lock_guard<std::mutex> guard(chunksMutex);
                                           chunks.push_back(std::move(chunk));
                                       });
    if (!generated)
    {
        return false;
    }
    AppendInFaceOrder(chunks, roots);
    ReportCutFaces(cutFaces.load());
    return draw.Decide(forceSequentialStrandIds_);
}

// Random ---------------------------------------------------------------------------------------------------------

// One random generation: the mesh read once, the total area of the admitted faces (in the method's measure), a
// fixed shuffle of the faces, each face's share of the roots in that order, then the roots placed face by face.
struct RootGenerator::RandomPass
{
    RandomPass(const RootGenerator& generator, const IPolygonMeshSA& distributionMesh,
               RandomGenerationStatistics* generationStatistics)
        : owner(generator)
        , mesh(distributionMesh)
        , statistics(generationStatistics)
        , filter(generator)
        , method(generator.generationMethod_)
        , plainValue(generator.GetPlainDistributionValue())
    {
    }

    // Reads the mesh, measures the admitted faces' area and shares the roots among the shuffled faces (none to
    // share without faces). False when the area cannot be measured (see MeasureArea).
    bool Prepare();
    void ReadMesh();
    bool MeasureArea();
    std::vector<int> ShuffleFaces() const;
    void ShareRoots(const std::vector<int>& order);
    bool PlaceRoots(RootList& roots) const;
    // The roots of every admitted face as chunks of faces, in no order; strand ids as if the list held startSize
    // roots before them. False when a chunk threw.
    bool PlaceChunks(std::size_t startSize, std::vector<ChunkRoots>& chunks) const;
    // The roots of every admitted face straight into the arrays (replaced), in face order. False, the arrays
    // empty, when a range of faces threw.
    bool PlaceInArrays(UnsetVector<MeshSurfacePosition>& positions, UnsetVector<unsigned>& ids) const;
    // The face's candidates (at most perFace): random barycentric coordinates; keep(root, j) receives each one the
    // distribution admits, j its candidate number.
    template <typename Keep>
    void PlaceFaceRoots(int t, std::uint32_t perFace, bool placementChannelValid, RandomEngine& engine,
                        Keep&& keep) const;
    // The same with every candidate decided by its threshold against plainValue.
    template <typename Keep>
    void PlacePlainFaceRoots(int t, std::uint32_t perFace, RandomEngine& engine, Keep&& keep) const;

    const Vector3& Corner(int t, int k) const
    {
        const int index = triangles[std::size_t(3 * t + k)];
        return index >= 0 && index < vertexCount ? vertices[std::size_t(index)] : ZeroCorner;
    }
    // Texture corners of a triangle in a channel; zeros for an index outside the channel.
    void TextureCorners(int channel, int t, Vector3 (&out)[3]) const
    {
        int indices[3] = {0, 0, 0};
        mesh.GetTriangleTextureCoordinateIndices(indices, channel, t);
        const int count = mesh.GetTextureCoordinateCount(channel);
        for (int k = 0; k < 3; ++k)
        {
            out[k] = ZeroCorner;
            if (indices[k] >= 0 && indices[k] < count)
            {
                mesh.GetTextureCoordinates(channel, indices[k], 1, &out[k]);
            }
        }
    }

    const RootGenerator& owner;
    const IPolygonMeshSA& mesh;
    RandomGenerationStatistics* statistics;
    const FaceFilter filter;
    const RootGenerationMethod method;
    // What every candidate's distribution value is, when the generator decides candidates by their thresholds alone.
    const std::optional<float> plainValue;
    int faces = 0;
    int vertexCount = 0;
    std::vector<int> triangles;
    std::vector<Vector3> vertices;
    float total = 0.0f;
    // RandomArea: the area of every face.
    std::vector<float> areas;
    int areaChannel = 0;
    bool areaChannelValid = false;
    std::vector<std::uint32_t> counts;
};

bool RootGenerator::GenRootsRandom(RootList& roots, RandomGenerationStatistics* statistics)
{
    if (!ZANTIV_CHECK(distributionMesh_ != nullptr))
    {
        return false;
    }
    RandomPass pass(*this, *distributionMesh_, statistics);
    if (!pass.Prepare())
    {
        return false;
    }
    if (pass.faces == 0)
    {
        return true;
    }
    MapDraw draw(*this, roots);
    return pass.PlaceRoots(roots) && draw.Decide(forceSequentialStrandIds_);
}

bool RootGenerator::GenerateRoots(RootGenerationMethod method, UnsetVector<MeshSurfacePosition>& positions,
                                  UnsetVector<unsigned>& ids)
{
    const StrandMapSampler* map = GetDistributionMapSampler();
    const bool random = method == RandomUV || method == RandomArea || method == RandomFace;
    if (!random || forceSequentialStrandIds_ || (map != nullptr && map->HasMap()) || drawingMapCandidates_ ||
        distributionMesh_ == nullptr)
    {
        RootList roots;
        const bool generated = GenerateRoots(method, roots);
        ReadRootList(roots, positions, ids);
        return generated;
    }
    positions.clear();
    ids.clear();
    RandomPass pass(*this, *distributionMesh_, nullptr);
    if (!pass.Prepare())
    {
        return false;
    }
    if (pass.faces == 0)
    {
        return true;
    }
    return pass.PlaceInArrays(positions, ids);
}

bool RootGenerator::RandomPass::Prepare()
{
    ReadMesh();
    if (!MeasureArea())
    {
        return false;
    }
    if (faces > 0)
    {
        ShareRoots(ShuffleFaces());
    }
    return true;
}

void RootGenerator::RandomPass::ReadMesh()
{
    faces = std::max(mesh.GetTriangleCount(), 0);
    vertexCount = mesh.GetVertexCount();
    triangles.assign(std::size_t(faces) * 3u, 0);
    if (faces > 0)
    {
        mesh.GetTriangleVertexIndices(0, faces, triangles.data());
    }
    vertices.assign(std::size_t(std::max(vertexCount, 0)), ZeroCorner);
    if (vertexCount > 0)
    {
        mesh.GetVertices(0, vertexCount, vertices.data());
    }
}

// The total area of the admitted faces: in texture space (RandomUV) or in space (RandomArea); none for RandomFace.
// False for a missing texture channel (an Error), an area out of range (IsAreaValid's warnings) or another method.
bool RootGenerator::RandomPass::MeasureArea()
{
    switch (method)
    {
    case RandomUV:
    {
        const std::uint16_t textureChannel = owner.textureChannel_;
        if (int(textureChannel) >= mesh.GetTextureCoordinateChannelCount())
        {
            ZANTIV_LOG_ERROR("Mapping channel {} doesn't exist for this mesh", textureChannel);
            return false;
        }
        areaChannel = mesh.IsTextureCoordinateChannelValid(textureChannel) ? int(textureChannel) : 0;
        areaChannelValid = mesh.IsTextureCoordinateChannelValid(areaChannel);
        if (areaChannelValid)
        {
            for (int t = 0; t < faces; ++t)
            {
                if (filter.Passes(t))
                {
                    Vector3 c[3];
                    TextureCorners(areaChannel, t, c);
                    total += GetTriangleArea(c[0], c[1], c[2]);
                }
            }
        }
        return IsAreaValid(total);
    }
    case RandomArea:
        // Every face's area once, in parallel blocks (the shares read them again); summed in face order.
        areas.resize(std::size_t(faces));
        static_cast<void>(ParallelFor(
            0, faces,
            [&](int first, int last)
            {
                for (int t = first; t < last; ++t)
                {
                    areas[std::size_t(t)] = GetTriangleArea(Corner(t, 0), Corner(t, 1), Corner(t, 2));
                }
            },
            256));
        for (int t = 0; t < faces; ++t)
        {
            if (filter.Passes(t))
            {
                total += areas[std::size_t(t)];
            }
        }
        if (!IsAreaValid(total))
        {
            return false;
        }
        if (statistics != nullptr)
        {
            statistics->totalArea = total;
        }
        return true;
    case RandomFace:
        return true;
    default:
        return false;
    }
}

// Face order: a fixed shuffle for every generator.
std::vector<int> RootGenerator::RandomPass::ShuffleFaces() const
{
    std::vector<int> order(static_cast<std::size_t>(faces));
    for (int j = 0; j < faces; ++j)
    {
        order[std::size_t(j)] = j;
    }
    RandomEngine engine(RandomSeed(3, 6, 0, std::uint32_t(owner.randomSeed_)));
    UniformIntDistribution distribution(engine, faces);
    for (int j = 0; j < faces; ++j)
    {
        const std::uint32_t a = distribution();
        const std::uint32_t b = distribution();
        if (a != b)
        {
            std::swap(order[a], order[b]);
        }
    }
    return order;
}

// Each face's whole share of the roots, its fraction carried to the next face in the order; a carried half root at
// the end goes to the last face.
void RootGenerator::RandomPass::ShareRoots(const std::vector<int>& order)
{
    const long long perFace = GetStrandIdsPerFace(faces);
    const float faceShare = faces > 0 ? float(owner.rootCount_) / float(faces) : 0.0f;
    counts.assign(static_cast<std::size_t>(faces), 0u);
    float sum = 0.0f;
    for (int j = 0; j < faces; ++j)
    {
        const int t = order[std::size_t(j)];
        float share = faceShare;
        if (method == RandomUV)
        {
            float area = 0.0f;
            if (areaChannelValid)
            {
                Vector3 c[3];
                TextureCorners(areaChannel, t, c);
                area = std::abs((c[1][1] - c[2][1]) * c[0][0] + (c[2][1] - c[0][1]) * c[1][0] +
                                (c[0][1] - c[1][1]) * c[2][0]) /
                       2.0f;
            }
            share = float(owner.rootCount_) * area / total;
        }
        else if (method == RandomArea)
        {
            share = float(owner.rootCount_) * areas[std::size_t(t)] / total;
        }
        sum += share;
        if (sum >= 1.0f)
        {
            const float whole = std::floor(sum);
            counts[std::size_t(t)] = std::uint32_t(whole);
            if (statistics != nullptr)
            {
                // What the face can take of its share (a count from outside may ask for more).
                statistics->rootCount += std::min<long long>((long long)whole, perFace);
            }
            sum -= whole;
        }
    }
    if (sum > 0.5f)
    {
        counts[std::size_t(faces - 1)] += 1u;
    }
}

// The roots of every admitted face, chunk by chunk, joined in face order; false, adding none, when a chunk threw.
bool RootGenerator::RandomPass::PlaceRoots(RootList& roots) const
{
    std::vector<ChunkRoots> chunks;
    if (!PlaceChunks(roots.size(), chunks))
    {
        return false;
    }
    AppendInFaceOrder(chunks, roots);
    return true;
}

bool RootGenerator::RandomPass::PlaceChunks(std::size_t startSize, std::vector<ChunkRoots>& chunks) const
{
    const bool placementChannelValid = mesh.IsTextureCoordinateChannelValid(owner.textureChannel_);
    const std::uint32_t perFace = GetStrandIdsPerFace(faces);
    const RandomSeed seed(owner.seedTag_, owner.generatorStream_, 0, std::uint32_t(owner.randomSeed_));
    std::mutex chunksMutex;
    std::atomic<long long> cutFaces{0};

    const bool generated =
        owner.RunFaceLoop(faces,
                          [&](int first, int last)
                          {
                              RandomEngine engine(seed);
                              ChunkRoots chunk;
                              chunk.firstFace = first;
                              std::size_t expected = 0;
                              for (int t = first; t < last; ++t)
                              {
                                  expected += std::min(counts[std::size_t(t)], perFace);
                              }
                              chunk.roots.reserve(expected);
                              long long cutHere = 0;
                              for (int t = first; t < last; ++t)
                              {
                                  const std::uint32_t count = counts[std::size_t(t)];
                                  if (count == 0 || !filter.Passes(t))
                                  {
                                      continue;
                                  }
                                  cutHere += std::min(count, perFace) < count ? 1 : 0;
                                  PlaceFaceRoots(t, perFace, placementChannelValid, engine,
                                                 [&](GeneratedRoot& root, std::uint32_t j)
                                                 {
                                                     root.strandId = owner.forceSequentialStrandIds_
                                                                         ? std::uint32_t(startSize + chunk.roots.size())
                                                                         : std::uint32_t(t) * perFace + j;
                                                     chunk.roots.push_back(root);
                                                 });
                              }
                              cutFaces += cutHere;
                              std::lock_guard<std::mutex> guard(chunksMutex);
                              chunks.push_back(std::move(chunk));
                          });
    if (!generated)
    {
        return false;
    }
    owner.ReportCutFaces(cutFaces.load());
    return true;
}

bool RootGenerator::RandomPass::PlaceInArrays(UnsetVector<MeshSurfacePosition>& positions,
                                              UnsetVector<unsigned>& ids) const
{
    const bool placementChannelValid = mesh.IsTextureCoordinateChannelValid(owner.textureChannel_);
    const std::uint32_t perFace = GetStrandIdsPerFace(faces);
    const RandomSeed seed(owner.seedTag_, owner.generatorStream_, 0, std::uint32_t(owner.randomSeed_));
    // Each face's room, from where the rooms of the faces before it end: its share (at most perFace) when admitted.
    std::vector<std::size_t> starts(std::size_t(faces) + 1u, 0u);
    for (int t = 0; t < faces; ++t)
    {
        const std::uint32_t count = counts[std::size_t(t)];
        const bool admitted = count != 0 && filter.Passes(t);
        starts[std::size_t(t) + 1u] = starts[std::size_t(t)] + (admitted ? std::min(count, perFace) : 0u);
    }
    positions.resize(starts.back());
    ids.resize(starts.back());
    std::vector<std::uint32_t> kept(static_cast<std::size_t>(faces), 0u);
    std::atomic<long long> cutFaces{0};
    const bool generated =
        owner.RunFaceLoop(faces,
                          [&](int first, int last)
                          {
                              RandomEngine engine(seed);
                              long long cutHere = 0;
                              for (int t = first; t < last; ++t)
                              {
                                  const std::size_t start = starts[std::size_t(t)];
                                  if (starts[std::size_t(t) + 1u] == start)
                                  {
                                      continue;
                                  }
                                  cutHere += std::min(counts[std::size_t(t)], perFace) < counts[std::size_t(t)] ? 1 : 0;
                                  std::uint32_t& made = kept[std::size_t(t)];
                                  PlaceFaceRoots(t, perFace, placementChannelValid, engine,
                                                 [&](const GeneratedRoot& root, std::uint32_t j)
                                                 {
                                                     positions[start + made] = root.surfacePosition;
                                                     ids[start + made] = std::uint32_t(t) * perFace + j;
                                                     ++made;
                                                 });
                              }
                              cutFaces += cutHere;
                          });
    if (!generated)
    {
        positions.clear();
        ids.clear();
        return false;
    }
    owner.ReportCutFaces(cutFaces.load());
    CloseRejectedGaps(starts, kept, positions, ids);
    return true;
}

template <typename Keep>
void RootGenerator::RandomPass::PlaceFaceRoots(int t, std::uint32_t perFace, bool placementChannelValid,
                                               RandomEngine& engine, Keep&& keep) const
{
    engine.Seek(std::uint64_t(t));
    if (plainValue)
    {
        PlacePlainFaceRoots(t, perFace, engine, keep);
        return;
    }
    Vector3 uv[3] = {ZeroCorner, ZeroCorner, ZeroCorner};
    if (placementChannelValid)
    {
        TextureCorners(int(owner.textureChannel_), t, uv);
    }
    const std::uint32_t made = std::min(counts[std::size_t(t)], perFace);
    for (std::uint32_t j = 0; j < made; ++j)
    {
        const float r1 = engine.NextFloat();
        const float r2 = engine.NextFloat();
        const Vector3 b = GetRandomBarycentricCoordinate(r1, r2);
        const Vector3 textureCoordinate(uv[0][0] * b[0] + uv[1][0] * b[1] + uv[2][0] * b[2],
                                        uv[0][1] * b[0] + uv[1][1] * b[1] + uv[2][1] * b[2], 0.0f);
        const float threshold = engine.NextFloat();
        GeneratedRoot root{0u, MeshSurfacePosition{t, b}, 0.0f};
        if (owner.AcceptCandidate(textureCoordinate, root, threshold))
        {
            keep(root, j);
        }
    }
}

template <typename Keep>
void RootGenerator::RandomPass::PlacePlainFaceRoots(int t, std::uint32_t perFace, RandomEngine& engine,
                                                    Keep&& keep) const
{
    // The draws of PlaceFaceRoots; the acceptance GetDistributionValue would give, without the texture coordinate
    // that nothing reads.
    const float value = *plainValue;
    const std::uint32_t made = std::min(counts[std::size_t(t)], perFace);
    for (std::uint32_t j = 0; j < made; ++j)
    {
        const float r1 = engine.NextFloat();
        const float r2 = engine.NextFloat();
        const Vector3 b = GetRandomBarycentricCoordinate(r1, r2);
        const float threshold = engine.NextFloat();
        if (!(value < threshold + 1e-5f))
        {
            GeneratedRoot root{0u, MeshSurfacePosition{t, b}, value};
            keep(root, j);
        }
    }
}

// Vertex ---------------------------------------------------------------------------------------------------------

void RootGenerator::GenRootsVertex(RootList& roots)
{
    // The loop reads the random table: drawn before it.
    DrawPendingNumbers();
    if (!ZANTIV_CHECK(distributionMesh_ != nullptr))
    {
        return;
    }
    const IPolygonMeshSA& mesh = *distributionMesh_;
    const int faces = std::max(mesh.GetTriangleCount(), 0);
    const int vertexCount = std::max(mesh.GetVertexCount(), 0);
    std::vector<int> triangles(std::size_t(faces) * 3u, 0);
    if (faces > 0)
    {
        mesh.GetTriangleVertexIndices(0, faces, triangles.data());
    }
    const bool channelValid = mesh.IsTextureCoordinateChannelValid(textureChannel_);
    const int coordinateCount = channelValid ? mesh.GetTextureCoordinateCount(textureChannel_) : 0;
    const FaceFilter filter(*this);
    std::vector<bool> visited(std::size_t(vertexCount), false);
    const Vector3 units[3] = {Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f)};
    MapDraw draw(*this, roots);

    for (int t = 0; t < faces; ++t)
    {
        if (!filter.Passes(t))
        {
            continue;
        }
        int textureIndices[3] = {-1, -1, -1};
        bool textureRead = false;
        for (int k = 0; k < 3; ++k)
        {
            const int w = triangles[std::size_t(3 * t + k)];
            if (w < 0 || w >= vertexCount || visited[std::size_t(w)])
            {
                continue;
            }
            visited[std::size_t(w)] = true;
            Vector3 textureCoordinate = ZeroCorner;
            if (channelValid)
            {
                if (!textureRead)
                {
                    mesh.GetTriangleTextureCoordinateIndices(textureIndices, textureChannel_, t);
                    textureRead = true;
                }
                if (textureIndices[k] >= 0 && textureIndices[k] < coordinateCount)
                {
                    mesh.GetTextureCoordinates(textureChannel_, textureIndices[k], 1, &textureCoordinate);
                }
            }
            GeneratedRoot root{0u, MeshSurfacePosition{t, units[k]}, 0.0f};
            if (AcceptCandidate(textureCoordinate, root, GetRandomNumber(w)))
            {
                root.strandId = forceSequentialStrandIds_ ? std::uint32_t(roots.size()) : std::uint32_t(w);
                roots.push_back(root);
            }
        }
    }
    static_cast<void>(draw.Decide(forceSequentialStrandIds_));
}

// Face centre ----------------------------------------------------------------------------------------------------

namespace
{

// The mean of a polygon's corner positions (a corner outside the mesh counts as the origin).
Vector3 PolygonCentre(const IPolygonMeshSA& mesh, int polygon, std::vector<int>& corners)
{
    const int vertexCount = mesh.GetVertexCount();
    corners.resize(std::size_t(mesh.GetPolygonVertexCount(polygon)));
    mesh.GetPolygonVertexIndices(polygon, 0, int(corners.size()), corners.data());
    Vector3 centre = ZeroCorner;
    for (int index : corners)
    {
        Vector3 position = ZeroCorner;
        if (index >= 0 && index < vertexCount)
        {
            mesh.GetVertices(index, 1, &position);
        }
        centre += position;
    }
    return centre * (1.0f / float(corners.size()));
}

// The point of the polygon's triangles nearest to the centre: the first triangle closer than 1e-4, else the
// nearest; face -1 when no triangle gives a distance.
MeshSurfacePosition NearestPolygonPosition(const IPolygonMeshSA& mesh, const std::vector<int>& triangles,
                                           const Vector3& centre)
{
    MeshSurfacePosition position{-1, Vector3(1.0f, 0.0f, 0.0f)};
    float best = 3.4028235e38f;
    for (int t : triangles)
    {
        const std::array<Vector3, 3> v = GetTriangleVertices(mesh, t);
        float w1 = 0.0f;
        float w2 = 0.0f;
        const float d = GetClosestPointOnTriangle(centre, v[0], v[1], v[2], &w1, &w2);
        if (!std::isfinite(w1) || !std::isfinite(w2))
        {
            w1 = 0.0f;
            w2 = 0.0f;
        }
        if (d < best)
        {
            position = MeshSurfacePosition{t, Vector3(1.0f - w1 - w2, w1, w2)};
            if (d < 1e-4f)
            {
                break;
            }
            best = d;
        }
    }
    return position;
}

// The mean of a polygon's corner texture coordinates in the channel (a corner outside the channel counts as 0).
Vector3 PolygonTextureCoordinate(const IPolygonMeshSA& mesh, int channel, int polygon, int cornerCount)
{
    const int coordinateCount = mesh.GetTextureCoordinateCount(channel);
    std::vector<int> textureIndices(std::size_t(cornerCount), -1);
    mesh.GetPolygonTextureCoordinateIndices(channel, polygon, 0, cornerCount, textureIndices.data());
    Vector3 textureCoordinate = ZeroCorner;
    for (int index : textureIndices)
    {
        Vector3 coordinate = ZeroCorner;
        if (index >= 0 && index < coordinateCount)
        {
            mesh.GetTextureCoordinates(channel, index, 1, &coordinate);
        }
        textureCoordinate += coordinate;
    }
    return textureCoordinate * (1.0f / float(cornerCount));
}

} // namespace

bool RootGenerator::PassesPolygonFilter(const IPolygonMeshSA& mesh, const std::vector<int>& triangles,
                                        bool useSelection) const
{
    // The material and selection tests ask about the polygon through its first triangle; every triangle must lie
    // in the mesh and, with the mask, in it.
    const int triangleCount = mesh.GetTriangleCount();
    const int firstTriangle = triangles[0];
    if (firstTriangle < 0 || firstTriangle >= triangleCount)
    {
        return false;
    }
    if (useMaterialId_ && mesh.GetMaterialID(firstTriangle) != materialId_)
    {
        return false;
    }
    if (useSelection && !mesh.IsFaceSelected(firstTriangle))
    {
        return false;
    }
    for (int t : triangles)
    {
        if (t < 0 || t >= triangleCount ||
            (useFaceInclusionMask_ &&
             (std::size_t(t) >= faceInclusionMask_.size() || !faceInclusionMask_[std::size_t(t)])))
        {
            return false;
        }
    }
    return true;
}

void RootGenerator::GenRootsFaceCenter(RootList& roots)
{
    // The loop reads the random table: drawn before it.
    DrawPendingNumbers();
    if (!ZANTIV_CHECK(distributionMesh_ != nullptr))
    {
        return;
    }
    const IPolygonMeshSA& mesh = *distributionMesh_;
    const bool channelValid = mesh.IsTextureCoordinateChannelValid(textureChannel_);
    const bool useSelection = useFaceSelection_ && mesh.GetSelectedFaceCount() != 0;
    std::vector<int> corners;
    std::vector<int> polygonTriangles;
    MapDraw draw(*this, roots);
    for (int p = 0; p < mesh.GetPolygonCount(); ++p)
    {
        const int triangleTotal = mesh.GetPolygonTriangleCount(p);
        if (triangleTotal <= 0)
        {
            continue;
        }
        polygonTriangles.resize(std::size_t(triangleTotal));
        mesh.GetPolygonTriangleIndices(p, 0, triangleTotal, polygonTriangles.data());
        if (!PassesPolygonFilter(mesh, polygonTriangles, useSelection) || mesh.GetPolygonVertexCount(p) <= 0)
        {
            continue;
        }
        const Vector3 centre = PolygonCentre(mesh, p, corners);
        const MeshSurfacePosition position = NearestPolygonPosition(mesh, polygonTriangles, centre);
        if (position.faceIndex < 0)
        {
            continue;
        }
        const Vector3 textureCoordinate =
            channelValid ? PolygonTextureCoordinate(mesh, textureChannel_, p, int(corners.size())) : ZeroCorner;
        GeneratedRoot root{std::uint32_t(p), position, 0.0f};
        if (AcceptCandidate(textureCoordinate, root, GetRandomNumber(p)))
        {
            roots.push_back(root);
        }
    }
    static_cast<void>(draw.Decide(false));
}

// Random numbers -------------------------------------------------------------------------------------------------

void RootGenerator::ReadRootList(const RootList& roots, UnsetVector<MeshSurfacePosition>& positions,
                                 UnsetVector<unsigned>& ids)
{
    const int count = int(roots.size());
    // Every record is written by the loop, so the lists are made without zeroing.
    positions.resize(static_cast<std::size_t>(count));
    ids.resize(static_cast<std::size_t>(count));
    // Copying plain records cannot throw.
    static_cast<void>(ParallelFor(0, count,
                                  [&](int first, int last)
                                  {
                                      for (int i = first; i < last; ++i)
                                      {
                                          positions[std::size_t(i)] = roots[std::size_t(i)].surfacePosition;
                                          ids[std::size_t(i)] = roots[std::size_t(i)].strandId;
                                      }
                                  }));
}

void RootGenerator::WriteRootsToHair(const RootList& roots, IHair& hair)
{
    const int count = int(roots.size());
    if (count <= 0)
    {
        return;
    }
    UnsetVector<MeshSurfacePosition> positions;
    UnsetVector<unsigned> ids;
    ReadRootList(roots, positions, ids);
    hair.SetSurfaceDependencies(0, count, positions.data());
    hair.SetStrandIds(0, count, ids.data());
}

void RootGenerator::ResetRandomGenerator(int purpose)
{
    if (!ZANTIV_CHECK(randomSeed_ > 0))
    {
        return;
    }
    // Only the vertex and face-centre methods read the table, by vertex or polygon; the others draw from engines of
    // their own. The numbers are drawn in order: a shorter table holds the first numbers of a longer one.
    const int size = int(std::min(GetRootCountBound(generationMethod_), double(std::numeric_limits<int>::max())));
    const RandomSeed seed(seedTag_, generatorStream_, std::uint32_t(purpose), std::uint32_t(randomSeed_));
    // A refresh the waiting one would have made pointless (the same size and stream) is dropped, as the table
    // drops it; another makes the waiting one first.
    if (pendingNumbers_ && (pendingNumbers_->size != size || pendingNumbers_->seed.GetStream() != seed.GetStream()))
    {
        DrawPendingNumbers();
    }
    if (!pendingNumbers_)
    {
        pendingNumbers_ = PendingNumbers{seed, size};
    }
}

void RootGenerator::DrawPendingNumbers() const
{
    if (pendingNumbers_)
    {
        randomNumbers_.Update(pendingNumbers_->seed, pendingNumbers_->size, 1);
        pendingNumbers_.reset();
    }
}

float RootGenerator::GetRandomNumber(int index) const
{
    DrawPendingNumbers();
    return randomNumbers_.GetNumber(index, 0, true);
}

} // namespace Hirsuvel
} // namespace Zantiv
