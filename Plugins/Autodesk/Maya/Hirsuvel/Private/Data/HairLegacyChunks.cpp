// The chunks of older files that stored the hair's vertices, strand transforms and texture coordinates as host
// points and matrices (doubles). They are read into the current arrays and never written.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"

#include "Plugins/Hirsuvel/Private/HairChunkArrays.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

using Zantiv::Plugins::Hirsuvel::ChunkPayloadReader;

constexpr std::int32_t PointRecordSize = 32;
constexpr std::int32_t MatrixRecordSize = 128;

/// Reads the count of a legacy chunk; false when it is missing or more records than the payload holds.
bool ReadLegacyRecordCount(ChunkPayloadReader& reader, std::int32_t recordSize, std::uint32_t& count)
{
    return reader.ReadValue(count) &&
           std::uint64_t(count) * std::uint64_t(recordSize) <= std::uint64_t(reader.GetRemaining());
}

} // namespace

bool Hair::LoadChunk(IInputChunk& chunk, std::uint32_t version)
{
    switch (chunk.GetId())
    {
    case ChunkId_LegacyVertices:
    {
        std::vector<Vector3> points;
        if (!LoadLegacyPoints(chunk, points))
        {
            return false;
        }
        CommonHairSA::SetVertexCount(int(points.size()));
        return points.empty() || SetVertices(0, int(points.size()), points.data(), GetCoordinateSpace());
    }
    case ChunkId_LegacyStrandTransforms:
        return LoadLegacyStrandTransforms(chunk);
    case ChunkId_LegacyTextureCoordinates:
    {
        std::vector<Vector3> points;
        if (!LoadLegacyPoints(chunk, points))
        {
            return false;
        }
        SetTextureCoordinateChannelCount(1);
        return points.empty() ||
               SetTextureCoordinates(0, 0, int(points.size()), points.data(), StrandDataType::PerVertex);
    }
    default:
        return CommonHair::LoadChunk(chunk, version);
    }
}

bool Hair::LoadLegacyPoints(IInputChunk& chunk, std::vector<Vector3>& points) const
{
    ChunkPayloadReader reader(chunk);
    std::uint32_t count = 0;
    if (!ReadLegacyRecordCount(reader, PointRecordSize, count))
    {
        return false;
    }
    points.resize(count);
    for (Vector3& point : points)
    {
        double record[4];
        if (!reader.ReadExactly(record, PointRecordSize))
        {
            return false;
        }
        point = Vector3(float(record[0]), float(record[1]), float(record[2]));
    }
    return true;
}

bool Hair::LoadLegacyStrandTransforms(IInputChunk& chunk)
{
    ChunkPayloadReader reader(chunk);
    std::uint32_t count = 0;
    if (!ReadLegacyRecordCount(reader, MatrixRecordSize, count))
    {
        return false;
    }
    std::vector<StrandTransform> transforms(count);
    for (StrandTransform& transform : transforms)
    {
        double matrix[4][4];
        if (!reader.ReadExactly(matrix, MatrixRecordSize))
        {
            return false;
        }
        transform = Zantiv::Plugins::Autodesk::Maya::ToXform3(MMatrix(matrix));
    }
    SetStrandCount(int(count));
    return transforms.empty() || SetStrandToObjectTransforms(0, int(count), transforms.data());
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
