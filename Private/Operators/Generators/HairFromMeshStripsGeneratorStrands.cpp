// Strand generation and orientation rotation of HairFromMeshStripsGenerator.
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Private/Hair/IHair.h"
#include "Private/Operators/Generators/HairFromMeshStripsGenerator.h"
#include "Private/Operators/OperatorLimits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

template <typename Value, typename Map>
bool FindOverride(const Map& map, std::uint64_t key, Value& out)
{
    auto found = map.find(key);
    if (found == map.end())
    {
        return false;
    }
    out = Value(found->second);
    return true;
}

// The strand group of a strip's strand from the mesh's per-face integers: the entry of the first face with an edge
// between a0 and a1 (either way round), or the fallback when no face has one.
int GroupFromFaces(Geometry::PolygonMesh& mesh, int a0, int a1, int fallback)
{
    const std::vector<int>& integers = mesh.GetIntegerData();
    unsigned faceCount = 0;
    const int* offsets = nullptr;
    const int* indices = nullptr;
    const int* textureIndices = nullptr;
    int cornerTotal = 0;
    mesh.GetFaces(faceCount, offsets, indices, textureIndices, cornerTotal);
    for (unsigned face = 0; face < faceCount; ++face)
    {
        const int cornerCount = mesh.GetFaceVertexCount(face);
        for (int corner = 0; corner < cornerCount; ++corner)
        {
            const int a = indices[offsets[face] + corner];
            const int b = indices[offsets[face] + (corner + 1) % cornerCount];
            if ((a == a0 && b == a1) || (a == a1 && b == a0))
            {
                return face < integers.size() ? integers[face] : fallback;
            }
        }
    }
    return fallback;
}

} // namespace

// One generation of the strands: the settings, the strand count of every strip, the hair sized for them, then the
// strands of each strip (their points along the strip's rows, pushed along the normals by the volume), stored at
// the end in whole arrays.
struct HairFromMeshStripsGenerator::StrandPass
{
    // What the strands of one strip read.
    struct Strip
    {
        std::size_t index;
        std::uint64_t key;
        const IFunction<float, float>* curve;
        float volume;
        MeshStrip& strip;
        Geometry::PolygonMesh& mesh;
        std::vector<Vector3> vertices;
        const std::vector<Vector3>& normals;
        std::vector<Vector3> textureCoordinates;
        bool useTexture;
        StrandTransform toHair;
        int rowCount;
    };

    StrandPass(HairFromMeshStripsGenerator& generator, IHair& target, const StrandTransform& transform)
        : op(generator)
        , hair(target)
        , hairTransform(transform)
    {
    }

    void ReadSettings();
    void CountStrands();
    std::string FindExcessiveCount() const;
    void ListStripIds();
    void SizeHair();
    void BuildStrips();
    void BuildStrip(std::size_t e, RandomEngine& engine, CurveDiagramData& stripCurve);
    void DrawAcross(int method, int n, RandomEngine& engine);
    void BuildStrand(const Strip& strip, int j);
    void Store();

    HairFromMeshStripsGenerator& op;
    IHair& hair;
    StrandTransform hairTransform;

    bool inheritTexture = true;
    int distribution = Random;
    int hairsPerStrip = 100;
    float volume = 0.0f;
    float bias = 0.0f;
    int pointsPerStrand = 5;
    int randomSeed = 1;
    bool addStripIdChannel = false;
    int pointCount = 0;

    std::vector<int> counts;
    std::vector<int> methods;
    std::vector<float> stripIds;
    long long totalStrands = 0;

    int strandTotal = 0;
    int vertexTotal = 0;
    bool hairHasTexture = false;
    std::vector<unsigned> ids;
    std::vector<StrandTransform> transforms;
    std::vector<Vector3> positions;
    std::vector<Vector3> texture;

    // Per strand of the current strip: its place across the strip and its random volume offset.
    std::vector<float> across;
    std::vector<float> randomValues;
    // The next strand and vertex to write, and the next id.
    int s = 0;
    int v = 0;
    unsigned idCounter = 0;
};

void HairFromMeshStripsGenerator::GenerateStrands(IHair& hair, const StrandTransform& hairTransform)
{
    if (strips_.empty())
    {
        if (hair.GetStrandCount() > 0 || hair.GetVertexCount() > 0)
        {
            hair.SetStrandCount(0);
            hair.SetVertexCount(0);
        }
        return;
    }
    refusal_.clear();
    if (topologyValid_ && positionsValid_)
    {
        return;
    }

    StrandPass pass(*this, hair, hairTransform);
    pass.ReadSettings();
    if (pass.pointCount < 2)
    {
        ZANTIV_LOG_ERROR("Hair from mesh strips needs at least 2 points per strand, not {}", pass.pointCount);
        hair.SetStrandCount(0);
        hair.SetVertexCount(0);
        topologyValid_ = false;
        positionsValid_ = false;
        return;
    }
    hair.SetHasStrandGroups(usePerStripStrandGroups_);
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetUsesStrandIds(true);
    pass.CountStrands();
    refusal_ = pass.FindExcessiveCount();
    if (!refusal_.empty())
    {
        // The hair stays as it was; the next generation counts again.
        topologyValid_ = false;
        positionsValid_ = false;
        return;
    }
    pass.ListStripIds();
    pass.SizeHair();
    pass.BuildStrips();
    pass.Store();
    positionsValid_ = true;
}

void HairFromMeshStripsGenerator::StrandPass::ReadSettings()
{
    op.GetBool(InheritTextureCoordinatesFromStrips, inheritTexture);
    op.GetInt(Distribution, distribution);
    op.GetInt(HairsPerStrip, hairsPerStrip);
    op.GetFloat(Volume, volume);
    op.GetFloat(VolumeNormalBias, bias);
    op.GetInt(PointsPerStrand, pointsPerStrand);
    op.GetInt(RandomSeed, randomSeed);
    op.GetBool(AddStripIdChannel, addStripIdChannel);
    pointCount = pointsPerStrand == -1 ? int(op.strips_.front().rows.size()) : pointsPerStrand;
}

// The strands of every strip (its vertex count for PerVertex, else the requested count times the fraction), the
// distribution method of each and, when asked, the strip id of every strand.
void HairFromMeshStripsGenerator::StrandPass::CountStrands()
{
    const std::size_t stripCount = op.strips_.size();
    counts.assign(stripCount, 0);
    methods.assign(stripCount, distribution);
    for (std::size_t e = 0; e < stripCount; ++e)
    {
        const std::uint64_t key = op.outlines_[e].stripKey;
        int method = distribution;
        FindOverride(op.distributionOverrides, key, method);
        const MeshStrip& strip = op.strips_[e];
        int count = 0;
        if (strip.meshIndex != -1 && strip.rows.size() < 2)
        {
            ZANTIV_LOG_WARNING("Mesh strip {} has a single row and makes no strands", e);
        }
        else if (strip.meshIndex != -1)
        {
            if (method == PerVertex)
            {
                count = int(strip.rows.front().size());
            }
            else
            {
                int requested = hairsPerStrip;
                FindOverride(op.strandCountOverrides, key, requested);
                // Counts from outside reach the ends of int: the share is held within them.
                const float share = float(requested) * op.strandCountFraction_ + 0.5f;
                count = !(share >= 1.0f) ? 0 : share < 2147483648.0f ? int(share) : std::numeric_limits<int>::max();
            }
        }
        counts[e] = count;
        methods[e] = method;
        totalStrands += count;
    }
}

// Why the strands counted, at two points each or at pointCount points, are more than a hair holds or than the memory
// the process can get, starting with the parameter; empty when they fit.
std::string HairFromMeshStripsGenerator::StrandPass::FindExcessiveCount() const
{
    const double strands = double(totalStrands);
    if (std::string atTwo = CheckHairSize(strands, strands * 2.0); !atTwo.empty())
    {
        return DescribeExcess("hairsPerStrip", hairsPerStrip, atTwo);
    }
    const std::string reason = CheckHairSize(strands, strands * double(pointCount));
    return reason.empty() ? reason : DescribeExcess("pointsPerStrand", pointCount, reason);
}

// When asked, the strip of every strand, strip by strip.
void HairFromMeshStripsGenerator::StrandPass::ListStripIds()
{
    if (!addStripIdChannel)
    {
        return;
    }
    stripIds.reserve(std::size_t(totalStrands));
    for (std::size_t e = 0; e < counts.size(); ++e)
    {
        stripIds.insert(stripIds.end(), std::size_t(counts[e]), float(e));
    }
}

// The hair's texture channel and, when the counts changed, its topology (every strand of pointCount points); the
// arrays the strands are built into.
void HairFromMeshStripsGenerator::StrandPass::SizeHair()
{
    hair.SetTextureCoordinateChannelCount(inheritTexture ? 1 : 0);
    // FindExcessiveCount holds both within int.
    const int strands = int(totalStrands);
    const int vertices = strands * pointCount;
    if (!op.topologyValid_ || hair.GetStrandCount() != strands || hair.GetVertexCount() != vertices ||
        hair.UsesStrandTopology())
    {
        hair.SetUsesStrandTopology(false);
        hair.SetGlobalStrandPointCount(pointCount);
        hair.SetStrandCount(strands);
        hair.SetVertexCount(vertices);
        op.topologyValid_ = true;
        op.positionsValid_ = false;
    }
    strandTotal = hair.GetStrandCount();
    vertexTotal = hair.GetVertexCount();
    ids.assign(std::size_t(strandTotal), 0u);
    transforms.assign(std::size_t(strandTotal), StrandTransform::Identity());
    positions.assign(std::size_t(vertexTotal), Vector3(0.0f, 0.0f, 0.0f));
    texture.assign(std::size_t(vertexTotal), Vector3(0.0f, 0.0f, 0.0f));
    hairHasTexture = hair.GetTextureCoordinateChannelCount() > 0;
}

void HairFromMeshStripsGenerator::StrandPass::BuildStrips()
{
    RandomEngine engine(Zantiv::RandomSeed(3, OperatorId, 0, std::uint32_t(randomSeed)));
    CurveDiagramData stripCurve;
    for (std::size_t e = 0; e < op.strips_.size(); ++e)
    {
        BuildStrip(e, engine, stripCurve);
    }
}

// The strands of one strip, with its volume curve and volume (overridden per strip) and its mesh's data.
void HairFromMeshStripsGenerator::StrandPass::BuildStrip(std::size_t e, RandomEngine& engine,
                                                         CurveDiagramData& stripCurve)
{
    const std::uint64_t key = op.outlines_[e].stripKey;
    const IFunction<float, float>* curve = op.volumeRamp;
    auto curveFound = op.volumeCurves.find(key);
    if (curveFound != op.volumeCurves.end())
    {
        stripCurve.SetKnots(curveFound->second, false);
        stripCurve.UpdateKnotPositions();
        curve = &stripCurve;
    }
    engine.Seek(key);
    float stripVolume = volume;
    FindOverride(op.volumeOverrides, key, stripVolume);
    MeshStrip& strip = op.strips_[e];
    if (strip.meshIndex < 0 || std::size_t(strip.meshIndex) >= op.inputMeshes.size() || strip.rows.size() < 2)
    {
        return;
    }
    StripInputMesh& input = op.inputMeshes[std::size_t(strip.meshIndex)];
    Geometry::PolygonMesh& mesh = input.mesh;
    StrandTransform inverseHair;
    Geometry::InvertTransform(inverseHair, hairTransform, true);
    const Strip context{e,
                        key,
                        curve,
                        stripVolume,
                        strip,
                        mesh,
                        std::vector<Vector3>(mesh.GetVertices(), mesh.GetVertices() + mesh.GetVertexCount()),
                        mesh.GetVertexNormals(),
                        std::vector<Vector3>(mesh.GetTextureCoordinates(),
                                             mesh.GetTextureCoordinates() + mesh.GetTextureCoordinateCount()),
                        hairHasTexture && mesh.GetTextureCoordinateCount() > 0 && !strip.textureRows.empty(),
                        inverseHair * input.transform,
                        int(strip.rows.size())};

    const int n = counts[e];
    DrawAcross(methods[e], n, engine);
    strip.centerPoints.assign(std::size_t(pointCount), Vector3(0.0f, 0.0f, 0.0f));
    strip.rootRowPoints.assign(strip.rows.front().size(), Vector3(0.0f, 0.0f, 0.0f));
    for (int j = 0; j < n && s < strandTotal; ++j)
    {
        BuildStrand(context, j);
        ++s;
        ++idCounter;
    }
}

// Two draws per strand: its place across the strip (Random; evenly spread otherwise) and its volume offset.
void HairFromMeshStripsGenerator::StrandPass::DrawAcross(int method, int n, RandomEngine& engine)
{
    across.assign(std::size_t(n), 0.0f);
    randomValues.assign(std::size_t(n), 0.0f);
    for (int j = 0; j < n; ++j)
    {
        const float a = engine.NextFloat();
        const float r = engine.NextSignedFloat();
        randomValues[std::size_t(j)] = r;
        if (method == Random)
        {
            across[std::size_t(j)] = a;
        }
        else
        {
            across[std::size_t(j)] = n == 1 ? 0.5f : float(j) / float(n - 1);
        }
    }
}

// Strand j of the strip: its points between the rows at its place across, its frame at the root (and group), its
// texture coordinates; the first strand also writes the strip's centre and root-row points.
void HairFromMeshStripsGenerator::StrandPass::BuildStrand(const Strip& context, int j)
{
    MeshStrip& strip = context.strip;
    const std::vector<Vector3>& vertices = context.vertices;
    const std::vector<Vector3>& normals = context.normals;
    const int rowCount = context.rowCount;
    const float u = across[std::size_t(j)];
    const float offsetFactor = 0.5f * randomValues[std::size_t(j)] + bias;
    ids[std::size_t(s)] = idCounter;
    StrandTransform objectToStrand = StrandTransform::Identity();
    for (int i = 0; i < pointCount && v < vertexTotal; ++i)
    {
        const float t = float(i) / float(pointCount - 1);
        const float x = float(rowCount - 1) * t;
        int g = int(std::floor(x));
        float f = x - float(g);
        if (g >= rowCount - 1)
        {
            g = rowCount - 2;
            f = 1.0f;
        }
        const std::vector<int>& row0 = strip.rows[std::size_t(g)];
        const std::vector<int>& row1 = strip.rows[std::size_t(g + 1)];
        int a0 = -1;
        int a1 = -1;
        const Vector3 pointA = InterpolateAlongRow(vertices, row0, u, &a0, &a1);
        const Vector3 pointB = InterpolateAlongRow(vertices, row1, u);
        Vector3 p = pointA * (1.0f - f) + pointB * f;
        if (context.volume > 0.0f)
        {
            const float c = context.curve != nullptr ? context.curve->Evaluate(t) : 1.0f;
            const float amount = offsetFactor * context.volume * c;
            const Vector3 normal =
                InterpolateAlongRow(normals, row0, u) * (1.0f - f) + InterpolateAlongRow(normals, row1, u) * f;
            p += normal * amount;
        }
        if (i == 0)
        {
            const Vector3 acrossDirection =
                (InterpolateAlongRow(vertices, {a1}, 0.0f) - InterpolateAlongRow(vertices, {a0}, 0.0f)).Normalized();
            const Vector3 along = (pointB - pointA).Normalized();
            const StrandTransform frame =
                context.toHair * StrandTransform::LookAt(p, along, acrossDirection.cross(along));
            transforms[std::size_t(s)] = frame;
            Geometry::InvertTransform(objectToStrand, frame, true);
            if (op.usePerStripStrandGroups_)
            {
                int group = int(context.index);
                if (!FindOverride(op.strandGroupOverrides, context.key, group) &&
                    !context.mesh.GetIntegerData().empty())
                {
                    group = GroupFromFaces(context.mesh, a0, a1, int(context.index));
                }
                hair.SetStrandGroups(s, 1, &group);
            }
        }
        positions[std::size_t(v)] = objectToStrand.transformPoint(context.toHair.transformPoint(p));
        if (context.useTexture)
        {
            texture[std::size_t(v)] =
                InterpolateAlongRow(context.textureCoordinates, strip.textureRows[std::size_t(g)], u) * (1.0f - f) +
                InterpolateAlongRow(context.textureCoordinates, strip.textureRows[std::size_t(g + 1)], u) * f;
        }
        if (j == 0)
        {
            strip.centerPoints[std::size_t(i)] = context.toHair.transformPoint(
                InterpolateAlongRow(vertices, row0, 0.5f) * (1.0f - f) + InterpolateAlongRow(vertices, row1, 0.5f) * f);
            for (std::size_t m = 0; m < strip.rows.front().size(); ++m)
            {
                strip.rootRowPoints[m] =
                    context.toHair.transformPoint(InterpolateAlongRow(vertices, {strip.rows.front()[m]}, 0.0f));
            }
        }
        ++v;
    }
}

// The ids, frames, points (strand space), texture coordinates and strip ids, each in one write.
void HairFromMeshStripsGenerator::StrandPass::Store()
{
    using StrandDataType = IHair::StrandDataType;
    hair.SetCoordinateSpace(CoordinateSpace_Strand);
    if (strandTotal > 0)
    {
        hair.SetStrandIds(0, strandTotal, ids.data());
        hair.SetStrandToObjectTransforms(0, strandTotal, transforms.data());
    }
    if (vertexTotal > 0)
    {
        hair.SetVertices(0, vertexTotal, positions.data(), hair.GetCoordinateSpace());
    }
    if (hairHasTexture && vertexTotal > 0)
    {
        hair.SetTextureCoordinates(0, 0, vertexTotal, texture.data(), StrandDataType::PerVertex);
    }
    if (!stripIds.empty())
    {
        hair.SetStrandChannelCount(StrandDataType::PerStrand, 1);
        const StrandChannelName name = StrandChannelName::FromText(u"StripId");
        hair.SetStrandChannelNames(StrandDataType::PerStrand, 0, 1, &name);
        hair.SetStrandChannelData(StrandDataType::PerStrand, 0, 0, int(stripIds.size()), stripIds.data());
    }
    hair.InvalidateCaches();
}

// Orientation rotation ------------------------------------------------------------------------------------------

int HairFromMeshStripsGenerator::AlignStripToAxis(int strip, const Vector3& axis) const
{
    if (strip < 0 || std::size_t(strip) >= outlines_.size())
    {
        return 0;
    }
    const StripOutline& outline = outlines_[std::size_t(strip)];
    if (outline.meshIndex < 0 || std::size_t(outline.meshIndex) >= inputMeshes.size())
    {
        return 0;
    }
    const StripInputMesh& input = inputMeshes[std::size_t(outline.meshIndex)];
    const unsigned vertexCount = input.mesh.GetVertexCount();
    const Vector3* vertices = const_cast<Geometry::PolygonMesh&>(input.mesh).GetVertices();
    const int k = int(outline.boundaries.size());
    float best = 0.0f;
    int result = 0;
    for (int j = 0; j < k; ++j)
    {
        const auto& from = outline.boundaries[std::size_t(j)];
        const auto& to = outline.boundaries[std::size_t((j + 2) % k)];
        if (from.empty() || to.empty() || unsigned(from.front()) >= vertexCount || unsigned(to.front()) >= vertexCount)
        {
            continue;
        }
        const Vector3 d = (vertices[to.front()] - vertices[from.front()]).Normalized();
        const float score = input.transform.transformVector(d).dot(axis);
        if (score > best)
        {
            best = score;
            result = j;
        }
    }
    return result;
}

int HairFromMeshStripsGenerator::AlignStripToTextureAxis(int strip, const Vector3& axis) const
{
    if (strip < 0 || std::size_t(strip) >= outlines_.size())
    {
        return -1;
    }
    const StripOutline& outline = outlines_[std::size_t(strip)];
    if (outline.meshIndex < 0 || std::size_t(outline.meshIndex) >= inputMeshes.size())
    {
        return -1;
    }
    const Geometry::PolygonMesh& mesh = inputMeshes[std::size_t(outline.meshIndex)].mesh;
    if (!mesh.HasTextureMapping())
    {
        return -1;
    }
    // Each vertex takes the texture index of its first corner, faces and corners in order.
    std::vector<int> textureIndex(mesh.GetVertexCount(), -1);
    for (unsigned face = 0; face < mesh.GetFaceCount(); ++face)
    {
        const int cornerCount = mesh.GetFaceVertexCount(face);
        for (int corner = 0; corner < cornerCount; ++corner)
        {
            const int vertex = mesh.GetFaceVertexIndex(face, unsigned(corner));
            if (vertex >= 0 && std::size_t(vertex) < textureIndex.size() && textureIndex[std::size_t(vertex)] < 0)
            {
                textureIndex[std::size_t(vertex)] = mesh.GetFaceTextureVertexIndex(face, unsigned(corner));
            }
        }
    }
    const Vector3* coordinates = mesh.GetTextureCoordinates();
    const int coordinateCount = int(mesh.GetTextureCoordinateCount());
    auto lookup = [&](int vertex)
    { return vertex >= 0 && std::size_t(vertex) < textureIndex.size() ? textureIndex[std::size_t(vertex)] : -1; };
    const int k = int(outline.boundaries.size());
    float best = 0.0f;
    int result = 0;
    for (int j = 0; j < k; ++j)
    {
        const auto& from = outline.boundaries[std::size_t(j)];
        const auto& to = outline.boundaries[std::size_t((j + 2) % k)];
        if (from.empty() || to.empty())
        {
            continue;
        }
        const int a = lookup(from.front());
        const int b = lookup(to.front());
        if (a < 0 || b < 0 || a >= coordinateCount || b >= coordinateCount)
        {
            continue;
        }
        const Vector3 d = (coordinates[b] - coordinates[a]).Normalized();
        const float score = d.dot(axis);
        if (score > best)
        {
            best = score;
            result = j;
        }
    }
    return result;
}

void HairFromMeshStripsGenerator::RotateStripOrientations(bool selectedOnly, int rotation)
{
    // An unknown code is refused before any orientation is touched.
    if (rotation < 0 || rotation > 11)
    {
        ZANTIV_RAISE(std::logic_error, "Assert failed");
    }
    static const Vector3 axes[6] = {Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 0.0f, 1.0f),  Vector3(-1.0f, 0.0f, 0.0f),
                                    Vector3(1.0f, 0.0f, 0.0f),  Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f)};
    static const Vector3 textureAxes[4] = {Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f),
                                           Vector3(-1.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f)};
    const std::size_t stripCount = strips_.size();
    if (orientations.size() != stripCount)
    {
        orientations.resize(stripCount, -1);
    }
    for (std::size_t i = 0; i < stripCount; ++i)
    {
        if (selectedOnly && !(i < stripSelection_.size() && stripSelection_[i]))
        {
            continue;
        }
        int orientation = -1;
        if (rotation <= 1)
        {
            orientation = strips_[i].orientation + 1 + rotation;
        }
        else if (rotation <= 7)
        {
            orientation = AlignStripToAxis(int(i), axes[rotation - 2]);
        }
        else
        {
            orientation = AlignStripToTextureAxis(int(i), textureAxes[rotation - 8]);
        }
        orientations[i] = orientation;
        orientationsChanged = true;
    }
    InvalidateStrips();
    ClearStripDirections();
}

} // namespace Hirsuvel
} // namespace Zantiv
