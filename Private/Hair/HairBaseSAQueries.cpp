// Hair queries of HairBaseSA shared by generators, operators and the host: strand length, vertex transforms of a
// strand, point data, texture coordinates from the distribution mesh, closest roots, the "Groups" channel and
// widths from rendering properties. They read and write the hair only through IHair operations.
#include "Private/Hair/HairBaseSA.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Hair/HairRenderingProperties.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Mesh/PointSearchTree.h"
#include "Private/ParallelFor.h"
#include "Private/StrandGroupApplicationTester.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

float HairBaseSA::GetStrandLength(int strand, std::vector<float>* segmentLengths) const
{
    if (segmentLengths != nullptr)
    {
        segmentLengths->clear();
    }
    int pointCount = 0;
    if (strand < 0 || strand >= GetStrandCount() || !GetStrandPointCounts(strand, 1, &pointCount) || pointCount < 2)
    {
        return 0.0f;
    }
    std::vector<Vector3> points(static_cast<std::size_t>(pointCount));
    if (!GetStrandPoints(strand, 0, pointCount, points.data(), coordinateSpace_))
    {
        return 0.0f;
    }
    double length = 0.0;
    for (int i = 1; i < pointCount; ++i)
    {
        const float segment = (points[std::size_t(i)] - points[std::size_t(i - 1)]).length();
        length += double(segment);
        if (segmentLengths != nullptr)
        {
            segmentLengths->push_back(segment);
        }
    }
    return float(length);
}

void HairBaseSA::GetStrandVertexTransforms(int strand, std::vector<StrandTransform>& out,
                                           const StrandTransform* strandTransform) const
{
    out.clear();
    int firstVertex = 0;
    int pointCount = 0;
    if (strand < 0 || strand >= GetStrandCount() || !GetStrandFirstVertexIndices(strand, 1, &firstVertex) ||
        !GetStrandPointCounts(strand, 1, &pointCount) || pointCount <= 0)
    {
        return;
    }
    const std::vector<StrandTransform>& frames = vertexToObjectTransforms_.Read();
    if (!ZANTIV_CHECK(firstVertex >= 0 && std::size_t(firstVertex) + std::size_t(pointCount) <= frames.size()))
    {
        return;
    }
    const StrandTransform transform =
        strandTransform != nullptr ? *strandTransform : GetStrandToObjectTransform(strand);
    out.resize(std::size_t(pointCount));
    for (int i = 0; i < pointCount; ++i)
    {
        out[std::size_t(i)] = transform * frames[std::size_t(firstVertex + i)];
    }
}

// Point data -----------------------------------------------------------------------------------------------------

namespace
{
// Whether the hair sits on a mesh that has the colour set. The set is the user's choice (a channel number from a
// node or a template), so a set the mesh lacks, or a hair without a mesh, is a channel that is absent, not a fault.
bool HasColorSet(const HairBaseSA& hair, const IPolygonMeshSA* mesh, int channel)
{
    return mesh != nullptr && hair.HasSurfaceDependency() && channel >= 0 &&
           channel < mesh->GetVertexColorChannelCount();
}

// The colour of a colour set at a strand's surface position; false when the position names no triangle.
bool GetSurfaceColor(const HairBaseSA& hair, const IPolygonMeshSA& mesh, int channelIndex, int strandIndex,
                     Vector3& color)
{
    MeshSurfacePosition position{-1, Vector3(0.0f, 0.0f, 0.0f)};
    if (!hair.GetSurfaceDependencies(strandIndex, 1, &position) || position.faceIndex < 0 || position.IsOnStrand() ||
        !ZANTIV_CHECK(position.faceIndex < mesh.GetTriangleCount()))
    {
        return false;
    }
    Vector3 corners[3];
    mesh.GetVertexColors(position.faceIndex, channelIndex, 0, 3, corners);
    const Vector3& b = position.barycentricCoordinate;
    color = b[0] * corners[0] + b[1] * corners[1] + b[2] * corners[2];
    return true;
}
} // namespace

float HairBaseSA::GetPointData(int source, int channel, int strandIndex, int point,
                               const IPolygonMeshSA* distributionMesh) const
{
    if (!ZANTIV_CHECK(strandIndex >= 0 && int(strandIndex) < GetStrandCount()))
    {
        return 0.0f;
    }
    float value = 0.0f;
    switch (source)
    {
    case StrandChannelSelector::Type_PerStrand:
        return GetStrandChannelData(StrandDataType::PerStrand, channel, strandIndex, 1, &value) ? value : 0.0f;
    case StrandChannelSelector::Type_PerVertex:
    {
        int firstVertex = 0;
        if (!GetStrandFirstVertexIndices(strandIndex, 1, &firstVertex))
        {
            return 0.0f;
        }
        return GetStrandChannelData(StrandDataType::PerVertex, channel, firstVertex + point, 1, &value) ? value : 0.0f;
    }
    case StrandChannelSelector::Type_VertexColor:
    {
        Vector3 color;
        if (!HasColorSet(*this, distributionMesh, channel) ||
            !GetSurfaceColor(*this, *distributionMesh, channel, strandIndex, color))
        {
            return 0.0f;
        }
        return (color[0] + color[1] + color[2]) / 3.0f;
    }
    default:
        ZANTIV_FAIL("Unknown point data source");
        throw std::logic_error("Assert failed");
    }
}

Vector3 HairBaseSA::GetPointData3(int source, int channel, int strandIndex, int point,
                                  const IPolygonMeshSA* distributionMesh) const
{
    Vector3 result(0.0f, 0.0f, 0.0f);
    if (!ZANTIV_CHECK(strandIndex >= 0 && strandIndex < GetStrandCount()))
    {
        return result;
    }
    switch (source)
    {
    case StrandChannelSelector::Type_PerStrand:
    case StrandChannelSelector::Type_PerVertex:
    {
        const StrandDataType type =
            source == StrandChannelSelector::Type_PerStrand ? StrandDataType::PerStrand : StrandDataType::PerVertex;
        int element = strandIndex;
        if (type == StrandDataType::PerVertex)
        {
            int firstVertex = 0;
            if (!GetStrandFirstVertexIndices(strandIndex, 1, &firstVertex))
            {
                return result;
            }
            element = firstVertex + point;
        }
        for (int k = 0; k < 3; ++k)
        {
            float value = 0.0f;
            if (!GetStrandChannelData(type, channel + k, element, 1, &value))
            {
                break;
            }
            result[k] = value;
        }
        return result;
    }
    case StrandChannelSelector::Type_VertexColor:
    {
        Vector3 color;
        return HasColorSet(*this, distributionMesh, channel) &&
                       GetSurfaceColor(*this, *distributionMesh, channel, strandIndex, color)
                   ? color
                   : result;
    }
    default:
        ZANTIV_FAIL("Unknown point data source");
        throw std::logic_error("Assert failed");
    }
}

// Texture coordinates from the mesh ------------------------------------------------------------------------------

namespace
{

// Follows a strand hanging on another to the position of its base, for a bounded depth; false when a base is
// missing, the chain is deeper than HairBaseSA::MaximumHangingDepth or runs in a cycle.
bool ResolveHangingPosition(const HairBaseSA& hair, int strandCount, MeshSurfacePosition& position)
{
    int depth = 0;
    while (position.faceIndex != -1 && position.IsOnStrand())
    {
        const int base = position.faceIndex;
        if (depth == HairBaseSA::MaximumHangingDepth || base < 0 || base >= strandCount ||
            !hair.GetSurfaceDependencies(base, 1, &position))
        {
            return false;
        }
        ++depth;
    }
    return true;
}

// Whether no strand of a block hangs on another. A hanging position's third weight is below -0.5, so a count of
// those (unlike a flag) vectorises.
bool NoneHangs(const MeshSurfacePosition* positions, int count)
{
    int below = 0;
    for (int k = 0; k < count; ++k)
    {
        below += positions[k].barycentricCoordinate[2] < -0.5f ? 1 : 0;
    }
    return below == 0;
}

// The coordinates at a position on a face with the given corner coordinates.
inline Vector3 AtCorners(const MeshSurfacePosition& position, const Vector3* corners)
{
    const Vector3& b = position.barycentricCoordinate;
    return Vector3(b[0] * corners[0] + b[1] * corners[1] + b[2] * corners[2]);
}

// The texture coordinates of the corners of the last face read, kept for the strands after it on the same face.
struct FaceCornerCoordinates
{
    int face = -1;
    Vector3 corners[3];

    // Reads the corners of the face; false (and nothing kept) when a corner's index lies outside the channel.
    bool Load(const IPolygonMeshSA& mesh, int channel, int coordinateCount, int newFace)
    {
        int indices[3] = {0, 0, 0};
        mesh.GetTriangleTextureCoordinateIndices(indices, channel, newFace);
        for (int c = 0; c < 3; ++c)
        {
            if (indices[c] < 0 || indices[c] >= coordinateCount)
            {
                face = -1;
                return false;
            }
            mesh.GetTextureCoordinates(channel, indices[c], 1, &corners[c]);
        }
        face = newFace;
        return true;
    }
};

// The texture coordinates of every triangle's corners in one channel, read once for a range of many more strands
// than triangles; a triangle with a corner's index outside the channel is marked unreadable.
class ChannelCornerTable
{
    // Triangles one task reads at least: a triangle takes tens of nanoseconds, so smaller tasks cost more to hand
    // out than they save.
    static constexpr int TriangleReadGrain = 128;

public:
    // Reads the table on several threads; a read that throws is made again on the calling thread, which then
    // meets the failure as a serial read would.
    void Read(const IPolygonMeshSA& mesh, int channel, int coordinateCount, int triangleCount)
    {
        std::vector<Vector3> coordinates(std::size_t(std::max(coordinateCount, 0)));
        if (coordinateCount > 0)
        {
            mesh.GetTextureCoordinates(channel, 0, coordinateCount, coordinates.data());
        }
        // Unreadable triangles leave their corners unset: they are never read.
        corners_ = MakeUnsetVector<Vector3>(std::size_t(triangleCount) * 3u);
        readable_ = MakeUnsetVector<std::uint8_t>(std::size_t(triangleCount));
        const auto readFaces = [&](int first, int last) { ReadFaces(mesh, channel, coordinates, first, last); };
        if (!ParallelFor(0, triangleCount, readFaces, TriangleReadGrain))
        {
            readFaces(0, triangleCount);
        }
    }

    bool IsRead() const { return !readable_.empty(); }
    bool IsReadable(int face) const { return readable_[std::size_t(face)] != 0; }
    const Vector3* Corners(int face) const { return &corners_[std::size_t(face) * 3u]; }

private:
    // Reads the corners of faces [first, last) from the channel's coordinates.
    void ReadFaces(const IPolygonMeshSA& mesh, int channel, const std::vector<Vector3>& coordinates, int first,
                   int last)
    {
        const int coordinateCount = int(coordinates.size());
        const auto inside = [&](int index) { return index >= 0 && index < coordinateCount; };
        for (int face = first; face < last; ++face)
        {
            int indices[3] = {0, 0, 0};
            mesh.GetTriangleTextureCoordinateIndices(indices, channel, face);
            readable_[std::size_t(face)] = 0;
            if (!inside(indices[0]) || !inside(indices[1]) || !inside(indices[2]))
            {
                continue;
            }
            for (int c = 0; c < 3; ++c)
            {
                corners_[std::size_t(face) * 3u + std::size_t(c)] = coordinates[std::size_t(indices[c])];
            }
            readable_[std::size_t(face)] = 1;
        }
    }

    UnsetVector<Vector3> corners_;
    UnsetVector<std::uint8_t> readable_;
};

} // namespace

bool HairBaseSA::GetTextureCoordinatesFromMesh(const IPolygonMeshSA& mesh, int meshChannel, int firstStrand, int count,
                                               Vector3* out) const
{
    if (!hasSurfaceDependency_ || !mesh.IsTextureCoordinateChannelValid(meshChannel))
    {
        return false;
    }
    const int strandCount = GetStrandCount();
    if (firstStrand < 0 || count < 0 || firstStrand + count > strandCount || (count > 0 && out == nullptr))
    {
        return false;
    }
    // The positions are one array, so reading the range's last one shows that the whole range can be read.
    MeshSurfacePosition last;
    if (count > 0 && !GetSurfaceDependencies(firstStrand + count - 1, 1, &last))
    {
        return false;
    }
    const int triangleCount = mesh.GetTriangleCount();
    const bool channelExists = meshChannel < mesh.GetTextureCoordinateChannelCount();
    const int coordinateCount = channelExists ? mesh.GetTextureCoordinateCount(meshChannel) : 0;
    std::atomic<bool> reportedChain{false};
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    // Many more strands than triangles: each triangle's corners are read once.
    ChannelCornerTable table;
    if (channelExists && count >= triangleCount)
    {
        table.Read(mesh, meshChannel, coordinateCount, triangleCount);
    }

    // The coordinates of one strand at its (resolved) position, zero where it has none.
    const auto convert = [&](int i, MeshSurfacePosition position, FaceCornerCoordinates& cache)
    {
        if (!ResolveHangingPosition(*this, strandCount, position))
        {
            if (!reportedChain.exchange(true))
            {
                ZANTIV_LOG_WARNING("Strand {} hangs on a missing strand or on a chain of strands deeper than {} or "
                                   "in a cycle; its texture coordinates are set to zero",
                                   firstStrand + i, MaximumHangingDepth);
            }
            return zero;
        }
        const int face = position.faceIndex;
        if (face < 0 || face >= triangleCount || !channelExists)
        {
            return zero;
        }
        const Vector3* corners = cache.corners;
        if (table.IsRead())
        {
            if (!ZANTIV_CHECK(table.IsReadable(face)))
            {
                return zero;
            }
            corners = table.Corners(face);
        }
        else if (face != cache.face)
        {
            const bool valid = cache.Load(mesh, meshChannel, coordinateCount, face);
            if (!ZANTIV_CHECK(valid))
            {
                return zero;
            }
        }
        return AtCorners(position, corners);
    };
    // Strands in blocks, each block reading its own positions.
    constexpr int blockSize = 4096;
    return ParallelFor(0, (count + blockSize - 1) / blockSize,
                       [&](int firstBlock, int lastBlock)
                       {
                           std::vector<MeshSurfacePosition> copied;
                           FaceCornerCoordinates cache;
                           for (int block = firstBlock; block < lastBlock; ++block)
                           {
                               const int blockFirst = block * blockSize;
                               const int strands = std::min(blockSize, count - blockFirst);
                               const MeshSurfacePosition* positions =
                                   GetSurfaceDependenciesInPlace(firstStrand + blockFirst, strands);
                               if (positions == nullptr)
                               {
                                   copied.resize(std::size_t(strands));
                                   GetSurfaceDependencies(firstStrand + blockFirst, strands, copied.data());
                                   positions = copied.data();
                               }
                               const bool standing = table.IsRead() && NoneHangs(positions, strands);
                               for (int k = 0; k < strands; ++k)
                               {
                                   const MeshSurfacePosition& position = positions[k];
                                   const int face = position.faceIndex;
                                   // A strand of such a block on a face the table holds needs no resolving or check.
                                   if (standing && face >= 0 && face < triangleCount && table.IsReadable(face))
                                   {
                                       out[blockFirst + k] = AtCorners(position, table.Corners(face));
                                       continue;
                                   }
                                   out[blockFirst + k] = convert(blockFirst + k, position, cache);
                               }
                           }
                       });
}

bool HairBaseSA::GenerateTextureCoordinatesFromMesh(const IPolygonMeshSA& mesh)
{
    if (!hasSurfaceDependency_)
    {
        return false;
    }
    const int offset = GetMeshTextureChannelOffset();
    const int channelCount = std::max(mesh.GetTextureCoordinateChannelCount() - offset, 0);
    const int strandCount = GetStrandCount();
    SetTextureCoordinateChannelCount(channelCount);
    // Written where the hair stores them when it allows it, else through a buffer.
    std::vector<Vector3> values;
    for (int channel = 0; channel < channelCount; ++channel)
    {
        Vector3* stored = strandCount > 0 ? GetPerStrandTextureCoordinatesForWriting(channel) : nullptr;
        Vector3* target = stored;
        if (target == nullptr)
        {
            values.resize(static_cast<std::size_t>(std::max(strandCount, 0)));
            target = values.data();
        }
        if (!mesh.IsTextureCoordinateChannelValid(channel + offset))
        {
            std::fill(target, target + std::max(strandCount, 0), Vector3(0.0f, 0.0f, 0.0f));
        }
        else if (!GetTextureCoordinatesFromMesh(mesh, channel + offset, 0, strandCount, target))
        {
            return false;
        }
        if (stored == nullptr)
        {
            SetTextureCoordinates(channel, 0, strandCount, values.data(), StrandDataType::PerStrand);
        }
    }
    return true;
}

bool HairBaseSA::GenerateTextureChannelFromMesh(const IPolygonMeshSA* mesh, int meshChannel, int hairChannel)
{
    if (!hasSurfaceDependency_ || mesh == nullptr || hairChannel < 0)
    {
        return false;
    }
    const int strandCount = GetStrandCount();
    std::vector<Vector3> values(static_cast<std::size_t>(std::max(strandCount, 0)));
    if (!GetTextureCoordinatesFromMesh(*mesh, meshChannel, 0, strandCount, values.data()))
    {
        return false;
    }
    if (hairChannel >= GetTextureCoordinateChannelCount())
    {
        SetTextureCoordinateChannelCount(hairChannel + 1);
    }
    return SetTextureCoordinates(hairChannel, 0, strandCount, values.data(), StrandDataType::PerStrand);
}

// Closest roots --------------------------------------------------------------------------------------------------

bool HairBaseSA::FindClosestStrandRoots(const Vector3* positions, int* outIndices, int count,
                                        Span<const unsigned> candidateStrandIds) const
{
    const int strandCount = GetStrandCount();
    if (strandCount <= 0)
    {
        return true;
    }
    std::vector<int> candidates;
    if (!candidateStrandIds.empty())
    {
        candidates.resize(std::size_t(candidateStrandIds.size()));
        StrandIdsToIndices(candidateStrandIds.data(), candidateStrandIds.size(), candidates.data());
        for (int index : candidates)
        {
            if (index < 0 || index >= strandCount)
            {
                return false;
            }
        }
    }
    else
    {
        candidates.resize(std::size_t(strandCount));
        for (int strand = 0; strand < strandCount; ++strand)
        {
            candidates[std::size_t(strand)] = strand;
        }
    }

    std::vector<Vector3> roots;
    std::vector<int> rootStrands;
    roots.reserve(candidates.size());
    rootStrands.reserve(candidates.size());
    for (int strand : candidates)
    {
        Vector3 root;
        if (GetStrandPoints(strand, 0, 1, &root, CoordinateSpace_Object))
        {
            roots.push_back(root);
            rootStrands.push_back(strand);
        }
    }
    if (roots.empty())
    {
        std::fill(outIndices, outIndices + std::max(count, 0), -1);
        return true;
    }
    const PointSearchTree tree(roots);
    for (int i = 0; i < count; ++i)
    {
        const int nearest = tree.FindNearest(positions[i]);
        outIndices[i] = nearest >= 0 ? rootStrands[std::size_t(nearest)] : -1;
    }
    return true;
}

// Groups and widths ----------------------------------------------------------------------------------------------

bool HairBaseSA::ConvertGroupsChannelToStrandGroups()
{
    const int channel = GetChannelIndex(*this, StrandDataType::PerStrand, std::u16string_view(u"Groups"));
    if (channel < 0)
    {
        return false;
    }
    const int strandCount = GetStrandCount();
    std::vector<float> values(static_cast<std::size_t>(std::max(strandCount, 0)), 0.0f);
    if (strandCount > 0 && !GetStrandChannelData(StrandDataType::PerStrand, channel, 0, strandCount, values.data()))
    {
        return false;
    }
    std::vector<int> groups(values.size(), 0);
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const float value = values[i];
        if (std::isfinite(value))
        {
            const double clamped = std::clamp(double(value), double(std::numeric_limits<int>::min()),
                                              double(std::numeric_limits<int>::max()));
            groups[i] = int(clamped);
        }
    }
    SetHasStrandGroups(true);
    if (strandCount > 0)
    {
        SetStrandGroups(0, strandCount, groups.data());
    }
    return true;
}

namespace
{

// Asks, on the calling thread, everything of the mesh that the width loop reads.
void PrepareWidthMesh(const IHairRenderingPropertiesContainer& properties, const IPolygonMeshSA& mesh)
{
    mesh.GetTriangleCount();
    mesh.IsTextureCoordinateChannelValid(0);
    for (int entry = 0; entry < properties.GetCount(); ++entry)
    {
        const IHairRenderingProperties2* record = properties.GetProperties(entry);
        if (record != nullptr)
        {
            StrandChannelSelector::FromPackedId(record->GetRadiusChannel()).PrepareMesh(&mesh);
        }
    }
}

// The widths of one strand pass: each strand takes the properties of its group.
struct WidthPass
{
    HairBaseSA& hair;
    const IHairRenderingPropertiesContainer& properties;
    const IPolygonMeshSA* mesh;
    const StrandGroupApplicationTester& tester;
    const std::vector<int>& pointCounts;
    const std::vector<int>& firstVertices;
    const int vertexCount;
    const bool hadWidths;
    std::vector<float> widths;
    std::vector<float> factors;
    std::vector<Vector3> textureCoordinates;

    // Strand's widths: 1 where its group has no enabled properties (when the hair had no widths), else the
    // properties' diameter scaled by the ramp, the map and the channel.
    void ApplyToStrand(int strand)
    {
        const int pointCount = pointCounts[std::size_t(strand)];
        const int firstVertex = firstVertices[std::size_t(strand)];
        if (pointCount <= 0 || firstVertex < 0 || firstVertex + pointCount > vertexCount)
        {
            return;
        }
        const std::uint16_t group = std::uint16_t(tester.GetStrandGroup(strand));
        const IHairRenderingProperties2* record = properties.GetPropertiesForGroup(group);
        widths.assign(std::size_t(pointCount), 1.0f);
        if (record == nullptr || !record->IsEnabled())
        {
            if (!hadWidths)
            {
                hair.SetWidths(firstVertex, pointCount, widths.data());
            }
            return;
        }
        ReadFactors(StrandChannelSelector::FromPackedId(record->GetRadiusChannel()), strand, firstVertex, pointCount);
        const bool mapReadable = record->GetRadiusMap() != nullptr && ReadTextureCoordinates(firstVertex, pointCount);
        const IFunction<float, float>* curve = record->GetRadiusCurve();
        const float diameter = 2.0f * record->GetRadius();
        for (int i = 0; i < pointCount; ++i)
        {
            float width = diameter;
            if (curve != nullptr)
            {
                width *= curve->Evaluate(pointCount > 1 ? float(i) / float(pointCount - 1) : 0.0f);
            }
            if (mapReadable)
            {
                const Vector3& uv = textureCoordinates[std::size_t(i)];
                width *= record->SampleRadiusMap(uv[0], uv[1]);
            }
            if (factors.size() == 1)
            {
                width *= factors[0];
            }
            else if (factors.size() == std::size_t(pointCount))
            {
                width *= factors[std::size_t(i)];
            }
            widths[std::size_t(i)] = width;
        }
        hair.SetWidths(firstVertex, pointCount, widths.data());
    }

    // The radius channel's value for the strand (one factor) or its points (one per point); none when unreadable.
    void ReadFactors(const StrandChannelSelector& selector, int strand, int firstVertex, int pointCount)
    {
        factors.clear();
        switch (selector.type)
        {
        case StrandChannelSelector::Type_PerStrand:
        {
            float value = 1.0f;
            if (hair.GetStrandChannelData(IHair::StrandDataType::PerStrand, selector.index, strand, 1, &value))
            {
                factors.push_back(value);
            }
            break;
        }
        case StrandChannelSelector::Type_PerVertex:
            factors.resize(std::size_t(pointCount));
            if (!hair.GetStrandChannelData(IHair::StrandDataType::PerVertex, selector.index, firstVertex, pointCount,
                                           factors.data()))
            {
                factors.clear();
            }
            break;
        case StrandChannelSelector::Type_VertexColor:
            factors.push_back(
                hair.GetPointData(StrandChannelSelector::Type_VertexColor, selector.index, strand, 0, mesh));
            break;
        default:
            break;
        }
    }

    // The points' texture coordinates of channel 0 for the radius map; false (a failed check) when unreadable.
    bool ReadTextureCoordinates(int firstVertex, int pointCount)
    {
        textureCoordinates.resize(std::size_t(pointCount));
        return ZANTIV_CHECK(static_cast<const IHair&>(hair).GetTextureCoordinates(
            0, firstVertex, pointCount, textureCoordinates.data(), IHair::StrandDataType::PerVertex));
    }
};

} // namespace

bool HairBaseSA::ApplyWidthProperties(const IHairRenderingPropertiesContainer& properties, const IPolygonMeshSA* mesh)
{
    const bool hadWidths = hasWidths_;
    SetHasWidths(true);
    const int strandCount = GetStrandCount();
    if (strandCount <= 0)
    {
        return true;
    }
    std::vector<int> pointCounts(static_cast<std::size_t>(strandCount));
    std::vector<int> firstVertices(static_cast<std::size_t>(strandCount));
    if (!GetStrandPointCounts(0, strandCount, pointCounts.data()) ||
        !GetStrandFirstVertexIndices(0, strandCount, firstVertices.data()))
    {
        return true;
    }
    if (mesh != nullptr)
    {
        PrepareWidthMesh(properties, *mesh);
    }
    StrandGroupApplicationTester tester;
    tester.Set(this);
    ValidateVertexStrandIndices();

    const int vertexCount = GetVertexCount();
    if (vertexCount > 0)
    {
        // Unshares the width array on this thread so that no clone happens inside the loop.
        float width = 1.0f;
        GetWidths(0, 1, &width);
        SetWidths(0, 1, &width);
    }
    return ParallelFor(0, strandCount,
                       [&](int firstStrand, int lastStrand)
                       {
                           WidthPass pass{*this,       properties, mesh, tester, pointCounts, firstVertices,
                                          vertexCount, hadWidths,  {},   {},     {}};
                           for (int strand = firstStrand; strand < lastStrand; ++strand)
                           {
                               pass.ApplyToStrand(strand);
                           }
                       });
}

} // namespace Hirsuvel
} // namespace Zantiv
