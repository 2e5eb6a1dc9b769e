// A recorded guide edit as Maya data.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesDeltaData.h"

#include "NativeTools/ChunkStreams.h"
#include "NativeTools/MemoryStream.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesDeltaText.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/MArgListValueReader.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using Zantiv::Hirsuvel::GuidesDelta;
using Zantiv::Hirsuvel::Vector3;

namespace
{

/// The chunk that holds an edit's records in the binary form.
constexpr std::uint16_t DeltaChunkId = 1;

/// Reads a count of records of recordSize bytes; false when it cannot be read or does not fit the chunk.
bool ReadRecordCount(IInputChunk& chunk, int recordSize, std::int32_t& count)
{
    count = 0;
    if (chunk.Read(&count, 4) != 4)
    {
        count = 0;
        return true;
    }
    return count >= 0 && std::int64_t(count) * recordSize <= std::int64_t(chunk.GetSize()) - 4;
}

/// Points of older data, stored as Maya points (four doubles each).
bool ReadLegacyPointArray(IInputChunk& chunk, std::vector<Vector3>& points)
{
    std::int32_t count = 0;
    if (!ReadRecordCount(chunk, 32, count))
    {
        return false;
    }
    points.assign(std::size_t(count), Vector3(0.0f, 0.0f, 0.0f));
    for (std::int32_t i = 0; i < count; ++i)
    {
        double point[4] = {0.0, 0.0, 0.0, 1.0};
        if (chunk.Read(point, 32) != 32)
        {
            break;
        }
        points[std::size_t(i)] = Vector3(float(point[0]), float(point[1]), float(point[2]));
    }
    return true;
}

/// Created guides of older data: face index, 4 reserved bytes, a Maya point and two barycentric coordinates.
bool ReadLegacyCreatedRootArray(IInputChunk& chunk, std::vector<GuidesDelta::CreatedRoot>& roots)
{
    std::int32_t count = 0;
    if (!ReadRecordCount(chunk, 48, count))
    {
        return false;
    }
    roots.assign(std::size_t(count), GuidesDelta::CreatedRoot());
    for (std::int32_t i = 0; i < count; ++i)
    {
        unsigned char record[48];
        if (chunk.Read(record, 48) != 48)
        {
            break;
        }
        std::int32_t face = 0;
        float uv[2] = {0.0f, 0.0f};
        std::memcpy(&face, record, 4);
        std::memcpy(uv, record + 40, 8);
        GuidesDelta::CreatedRoot& root = roots[std::size_t(i)];
        root.position.faceIndex = face;
        root.position.barycentricCoordinate = Vector3(uv[0], uv[1], 1.0f - uv[0] - uv[1]);
    }
    return true;
}

template <class T>
std::int64_t Bytes(const std::vector<T>& values)
{
    return std::int64_t(values.size() * sizeof(T));
}

std::int64_t DeltaBytes(const GuidesDelta& delta)
{
    std::int64_t bytes = std::int64_t(sizeof(GuidesDelta));
    for (const GuidesDelta::GuideShapeChange& change : delta.GetShapeChanges())
    {
        bytes += std::int64_t(sizeof(change)) + Bytes(change.offsets);
    }
    for (const GuidesDelta::VertexDataChange& change : delta.GetVertexDataChanges())
    {
        bytes += std::int64_t(sizeof(change));
        for (const auto& channel : change.channels)
        {
            bytes += std::int64_t(sizeof(channel)) + Bytes(channel.second);
        }
    }
    bytes += Bytes(delta.GetCreatedRoots()) + Bytes(delta.GetCreatedVertices()) + Bytes(delta.GetRootModifications());
    bytes += Bytes(delta.GetCreatedStrandChannels()) + Bytes(delta.GetCreatedVertexChannels());
    bytes += Bytes(delta.GetStrandChannelRenames()) + Bytes(delta.GetVertexChannelRenames());
    bytes += std::int64_t((delta.GetDeletedStrandChannels().size() + delta.GetDeletedVertexChannels().size() + 7) / 8);
    const std::size_t ids = delta.GetDeletedStrandIds().size() + delta.GetSelectedStrandIds().size() +
                            delta.GetHiddenStrandIds().size() + delta.GetFrozenStrandIds().size() +
                            delta.GetStrandRotationChanges().size() + delta.GetStrandGroupChanges().size();
    bytes += std::int64_t(ids * 2 * sizeof(int));
    for (const auto& strand : delta.GetStrandData())
    {
        bytes += std::int64_t(sizeof(int) + strand.second.size() * 2 * sizeof(int));
    }
    return bytes;
}

} // namespace

const MString GuidesDeltaData::TypeName("GuidesDeltaData");

void* GuidesDeltaData::Create()
{
    return new GuidesDeltaData();
}

GuidesDeltaData::~GuidesDeltaData() = default;

MStatus GuidesDeltaData::readASCII(const MArgList& arguments, unsigned& lastParsedElement)
{
    MStatus status;
    arguments.asInt(0, &status);
    if (!status)
    {
        return MS::kFailure;
    }
    const int start = 1;
    MArgListValueReader reader(arguments, &start);
    if (!delta_.Load(reader))
    {
        return MS::kFailure;
    }
    lastParsedElement += unsigned(std::max(reader.GetMaximumPosition(), start));
    return MS::kSuccess;
}

MStatus GuidesDeltaData::readBinary(std::istream& in, unsigned length)
{
    std::string bytes(length, '\0');
    if (length > 0 && !in.read(&bytes[0], std::streamsize(length)))
    {
        return MS::kFailure;
    }
    MemoryInputStream input(bytes);
    const auto chunks = CreateChunkInputStream(input, std::int32_t(length));
    const auto chunk = chunks->BeginChunk();
    if (chunk == nullptr)
    {
        return MS::kFailure;
    }
    return delta_.LoadChunks(*chunk, nullptr, &ReadLegacyPointArray, &ReadLegacyCreatedRootArray) ? MS::kSuccess
                                                                                                  : MS::kFailure;
}

MStatus GuidesDeltaData::writeASCII(std::ostream& out)
{
    out << "1 " << GuidesDeltaToString(delta_, GuidesDelta::Part_All).asChar();
    return out.good() ? MS::kSuccess : MS::kFailure;
}

MStatus GuidesDeltaData::writeBinary(std::ostream& out)
{
    MemoryOutputStream bytes;
    {
        const auto chunks = CreateChunkOutputStream(bytes);
        const auto chunk = chunks->BeginChunk(DeltaChunkId);
        if (chunk == nullptr || !delta_.SaveChunks(*chunks))
        {
            return MS::kFailure;
        }
    }
    if (!bytes.IsGood())
    {
        return MS::kFailure;
    }
    out.write(bytes.GetData().data(), std::streamsize(bytes.GetData().size()));
    return out.good() ? MS::kSuccess : MS::kFailure;
}

void GuidesDeltaData::copy(const MPxData& source)
{
    const auto* other = dynamic_cast<const GuidesDeltaData*>(&source);
    if (other != nullptr && other != this)
    {
        delta_ = other->delta_;
    }
}

MTypeId GuidesDeltaData::typeId() const
{
    return GetMTypeId<GuidesDeltaData>();
}

MString GuidesDeltaData::name() const
{
    return TypeName;
}

std::int64_t GuidesDeltaData::GetValue(std::int32_t id, void*)
{
    return id == Zantiv::Profile::CounterId_Memory ? DeltaBytes(delta_) : -1;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
