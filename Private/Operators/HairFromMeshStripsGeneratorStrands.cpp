// Strand generation and orientation rotation of HairFromMeshStripsGenerator.
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Private/IHair.h"
#include "Private/Operators/HairFromMeshStripsGenerator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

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

void HairFromMeshStripsGenerator::GenerateStrands(IHair& hair, const StrandTransform& hairTransform)
{
    using StrandDataType = IHair::StrandDataType;
    if (strips_.empty())
    {
        if (hair.GetStrandCount() > 0 || hair.GetVertexCount() > 0)
        {
            hair.SetStrandCount(0);
            hair.SetVertexCount(0);
        }
        return;
    }
    if (topologyValid_ && positionsValid_)
    {
        return;
    }

    bool inheritTexture = true;
    int distribution = Random;
    int hairsPerStrip = 100;
    float volume = 0.0f;
    float bias = 0.0f;
    int pointsPerStrand = 5;
    int randomSeed = 1;
    bool addStripIdChannel = false;
    GetBool(InheritTextureCoordinatesFromStrips, inheritTexture);
    GetInt(Distribution, distribution);
    GetInt(HairsPerStrip, hairsPerStrip);
    GetFloat(Volume, volume);
    GetFloat(VolumeNormalBias, bias);
    GetInt(PointsPerStrand, pointsPerStrand);
    GetInt(RandomSeed, randomSeed);
    GetBool(AddStripIdChannel, addStripIdChannel);

    const int pointCount = pointsPerStrand == -1 ? int(strips_.front().rows.size()) : pointsPerStrand;
    if (pointCount < 2)
    {
        ZANTIV_LOG_ERROR("Hair from mesh strips needs at least 2 points per strand, not {}", pointCount);
        hair.SetStrandCount(0);
        hair.SetVertexCount(0);
        topologyValid_ = false;
        positionsValid_ = false;
        return;
    }

    hair.SetHasStrandGroups(usePerStripStrandGroups_);
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetUsesStrandIds(true);

    // Counting.
    const std::size_t stripCount = strips_.size();
    std::vector<int> counts(stripCount, 0);
    std::vector<int> methods(stripCount, distribution);
    std::vector<float> stripIds;
    int totalStrands = 0;
    for (std::size_t e = 0; e < stripCount; ++e)
    {
        const std::uint64_t key = outlines_[e].stripKey;
        int method = distribution;
        FindOverride(distributionOverrides, key, method);
        const MeshStrip& strip = strips_[e];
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
                FindOverride(strandCountOverrides, key, requested);
                count = std::max(int(float(requested) * strandCountFraction_ + 0.5f), 0);
            }
        }
        if (addStripIdChannel)
        {
            stripIds.insert(stripIds.end(), std::size_t(count), float(e));
        }
        counts[e] = count;
        methods[e] = method;
        totalStrands += count;
    }

    hair.SetTextureCoordinateChannelCount(inheritTexture ? 1 : 0);
    if (!topologyValid_ || hair.GetStrandCount() != totalStrands ||
        hair.GetVertexCount() != totalStrands * pointCount || hair.UsesStrandTopology())
    {
        hair.SetUsesStrandTopology(false);
        hair.SetGlobalStrandPointCount(pointCount);
        hair.SetStrandCount(totalStrands);
        hair.SetVertexCount(totalStrands * pointCount);
        topologyValid_ = true;
        positionsValid_ = false;
    }

    StrandTransform inverseHair;
    Geometry::InvertTransform(inverseHair, hairTransform, true);
    RandomEngine engine(Zantiv::RandomSeed(3, OperatorId, 0, std::uint32_t(randomSeed)));

    const int strandTotal = hair.GetStrandCount();
    const int vertexTotal = hair.GetVertexCount();
    std::vector<unsigned> ids(std::size_t(strandTotal), 0u);
    std::vector<StrandTransform> transforms(std::size_t(strandTotal), StrandTransform::Identity());
    std::vector<Vector3> positions(std::size_t(vertexTotal), Vector3(0.0f, 0.0f, 0.0f));
    std::vector<Vector3> texture(std::size_t(vertexTotal), Vector3(0.0f, 0.0f, 0.0f));
    std::vector<float> across;
    std::vector<float> randomValues;
    const bool hairHasTexture = hair.GetTextureCoordinateChannelCount() > 0;

    int s = 0;
    int v = 0;
    unsigned idCounter = 0;
    CurveDiagramData stripCurve;
    for (std::size_t e = 0; e < stripCount; ++e)
    {
        const std::uint64_t key = outlines_[e].stripKey;
        const IFunction<float, float>* curve = volumeRamp;
        auto curveFound = volumeCurves.find(key);
        if (curveFound != volumeCurves.end())
        {
            stripCurve.SetKnots(curveFound->second, false);
            stripCurve.UpdateKnotPositions();
            curve = &stripCurve;
        }
        engine.Seek(key);
        float stripVolume = volume;
        FindOverride(volumeOverrides, key, stripVolume);
        MeshStrip& strip = strips_[e];
        if (strip.meshIndex < 0 || std::size_t(strip.meshIndex) >= inputMeshes.size() || strip.rows.size() < 2)
        {
            continue;
        }
        StripInputMesh& input = inputMeshes[std::size_t(strip.meshIndex)];
        Geometry::PolygonMesh& mesh = input.mesh;
        const std::vector<Vector3> vertices(mesh.GetVertices(), mesh.GetVertices() + mesh.GetVertexCount());
        const std::vector<Vector3>& normals = mesh.GetVertexNormals();
        const std::vector<Vector3> textureCoordinates(mesh.GetTextureCoordinates(),
                                                      mesh.GetTextureCoordinates() + mesh.GetTextureCoordinateCount());
        const bool useTexture = hairHasTexture && mesh.GetTextureCoordinateCount() > 0 && !strip.textureRows.empty();
        const StrandTransform toHair = inverseHair * input.transform;

        const int n = counts[e];
        across.assign(std::size_t(n), 0.0f);
        randomValues.assign(std::size_t(n), 0.0f);
        for (int j = 0; j < n; ++j)
        {
            const float a = engine.NextFloat();
            const float r = engine.NextSignedFloat();
            randomValues[std::size_t(j)] = r;
            if (methods[e] == Random)
            {
                across[std::size_t(j)] = a;
            }
            else
            {
                across[std::size_t(j)] = n == 1 ? 0.5f : float(j) / float(n - 1);
            }
        }
        strip.centerPoints.assign(std::size_t(pointCount), Vector3(0.0f, 0.0f, 0.0f));
        strip.rootRowPoints.assign(strip.rows.front().size(), Vector3(0.0f, 0.0f, 0.0f));
        const int rowCount = int(strip.rows.size());

        for (int j = 0; j < n && s < strandTotal; ++j)
        {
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
                if (stripVolume > 0.0f)
                {
                    const float c = curve != nullptr ? curve->Evaluate(t) : 1.0f;
                    const float amount = offsetFactor * stripVolume * c;
                    const Vector3 normal =
                        InterpolateAlongRow(normals, row0, u) * (1.0f - f) + InterpolateAlongRow(normals, row1, u) * f;
                    p += normal * amount;
                }
                if (i == 0)
                {
                    const Vector3 acrossDirection =
                        (InterpolateAlongRow(vertices, {a1}, 0.0f) - InterpolateAlongRow(vertices, {a0}, 0.0f))
                            .Normalized();
                    const Vector3 along = (pointB - pointA).Normalized();
                    const StrandTransform frame =
                        toHair * StrandTransform::LookAt(p, along, acrossDirection.cross(along));
                    transforms[std::size_t(s)] = frame;
                    Geometry::InvertTransform(objectToStrand, frame, true);
                    if (usePerStripStrandGroups_)
                    {
                        int group = int(e);
                        if (!FindOverride(strandGroupOverrides, key, group) && !mesh.GetIntegerData().empty())
                        {
                            group = GroupFromFaces(mesh, a0, a1, int(e));
                        }
                        hair.SetStrandGroups(s, 1, &group);
                    }
                }
                positions[std::size_t(v)] = objectToStrand.transformPoint(toHair.transformPoint(p));
                if (useTexture)
                {
                    texture[std::size_t(v)] =
                        InterpolateAlongRow(textureCoordinates, strip.textureRows[std::size_t(g)], u) * (1.0f - f) +
                        InterpolateAlongRow(textureCoordinates, strip.textureRows[std::size_t(g + 1)], u) * f;
                }
                if (j == 0)
                {
                    strip.centerPoints[std::size_t(i)] =
                        toHair.transformPoint(InterpolateAlongRow(vertices, row0, 0.5f) * (1.0f - f) +
                                              InterpolateAlongRow(vertices, row1, 0.5f) * f);
                    for (std::size_t m = 0; m < strip.rows.front().size(); ++m)
                    {
                        strip.rootRowPoints[m] =
                            toHair.transformPoint(InterpolateAlongRow(vertices, {strip.rows.front()[m]}, 0.0f));
                    }
                }
                ++v;
            }
            ++s;
            ++idCounter;
        }
    }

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
    positionsValid_ = true;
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
