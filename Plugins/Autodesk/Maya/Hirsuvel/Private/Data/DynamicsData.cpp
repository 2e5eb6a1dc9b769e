// The dynamics node's simulator as Maya data: making it, its scene forms and copies.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/DynamicsData.h"

#include "NativeTools/ChunkStreams.h"
#include "NativeTools/Log.h"
#include "NativeTools/MemoryStream.h"
#include "NativeTools/PathTools.h"
#include "Plugins/Autodesk/Maya/ChunkSceneForms.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"
#include "Plugins/Autodesk/Maya/MayaChunkStreams.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Hirsuvel/Private/PriskHairSimulator.h"

#include <maya/MArgList.h>

#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Plugins::Hirsuvel::PriskHairSimulator;

namespace
{

constexpr int AsciiVersion = 2;
constexpr std::uint16_t VersionChunkId = 4;
constexpr std::int32_t BinaryVersion = 1;

/// A quarter turn about X, in single precision: (x, y, z) becomes (x, -z, y) up to the cosine's rounding.
Geometry::Matrix<3, 4, float> YUpToZUp()
{
    const float angle = 3.14159265358979323846f / 2.0f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Geometry::Matrix<3, 4, float> transform = Geometry::Matrix<3, 4, float>::Identity();
    transform(1, 1) = c;
    transform(2, 1) = s;
    transform(1, 2) = -s;
    transform(2, 2) = c;
    return transform;
}

/// Runs a scene reader or writer of the data so that nothing it throws leaves it: the error is logged and the read
/// or write fails.
template <class Body>
MStatus Guarded(const char* operation, Body&& body) noexcept
{
    try
    {
        return body();
    }
    catch (const std::exception& error)
    {
        ZANTIV_LOG_ERROR("DynamicsData {} failed: {}", operation, error.what());
    }
    catch (...)
    {
        ZANTIV_LOG_ERROR("DynamicsData {} failed", operation);
    }
    return MS::kFailure;
}

/// The first chunk of a binary value: true when it is no version chunk (which is skipped) or holds version 1.
bool ReadVersionChunk(IChunkInputStream& stream)
{
    const std::shared_ptr<IInputChunk> first = stream.BeginChunk();
    if (first == nullptr || first->GetId() != VersionChunkId)
    {
        return true;
    }
    std::int32_t version = 0;
    if (first->Read(&version, 4) < 4)
    {
        return false;
    }
    if (version != BinaryVersion)
    {
        ZANTIV_LOG_WARNING("Unsupported DynamicsData binary version {}", version);
        return false;
    }
    return true;
}

} // namespace

const MString DynamicsData::TypeName("DynamicsData");

void* DynamicsData::Create()
{
    return new DynamicsData();
}

DynamicsData::~DynamicsData()
{
    simulator_.reset();
}

std::wstring DynamicsData::GetLibraryFolder()
{
    return CombinePath(GetDirectoryName(PluginLoadPath), L"bin");
}

void DynamicsData::CreateSimulator()
{
    auto simulator = std::make_shared<PriskHairSimulator>(GetLibraryFolder());
    simulator->coordinateSystemTransform = YUpToZUp();
    if (simulator->GetModel() != nullptr)
    {
        simulator_ = std::move(simulator);
    }
}

bool DynamicsData::LoadState(IChunkInputStream& stream)
{
    CreateSimulator();
    return simulator_ != nullptr && simulator_->LoadState(stream);
}

MStatus DynamicsData::ReadAsciiState(const MArgList& arguments, unsigned& lastParsedElement)
{
    if (arguments.length() <= 2)
    {
        return MS::kFailure;
    }
    MStatus status;
    const int version = arguments.asInt(0, &status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "arguments.get( 0, loadedVersion )"))
    {
        return status;
    }
    std::int32_t chunkStart = 0;
    switch (version)
    {
    case 1:
        chunkStart = 2;
        break;
    case 2:
        chunkStart = 1;
        break;
    default:
        ZANTIV_LOG_WARNING("Unsupported DynamicsData ASCII version {}", version);
        return MS::kFailure;
    }
    const auto stream = ChunkInputStreamMArgList::Create(arguments, chunkStart);
    const bool loaded = LoadState(*stream);
    lastParsedElement = unsigned(std::max(stream->GetPosition() - 1, 0));
    return loaded ? MS::kSuccess : MS::kFailure;
}

MStatus DynamicsData::ReadBinaryState(std::istream& in, unsigned length)
{
    // Any other first chunk than the version chunk is closed unread: the state follows it.
    const auto read = [this](IChunkInputStream& stream) { return ReadVersionChunk(stream) && LoadState(stream); };
    return ReadBinaryChunks(in, length, read) ? MS::kSuccess : MS::kFailure;
}

MStatus DynamicsData::WriteAsciiState(std::ostream& out)
{
    if (simulator_ == nullptr)
    {
        return MS::kFailure;
    }
    MArgList arguments;
    {
        const auto stream = ChunkOutputStreamMArgList::Create(arguments);
        if (!simulator_->SaveState(*stream) || stream->HasError())
        {
            return MS::kFailure;
        }
    }
    out << AsciiVersion << ' ';
    return WriteChunkArguments(out, arguments) ? MS::kSuccess : MS::kFailure;
}

MStatus DynamicsData::WriteBinaryState(std::ostream& out)
{
    if (simulator_ == nullptr)
    {
        return MS::kFailure;
    }
    MemoryOutputStream bytes;
    {
        const auto chunks = CreateChunkOutputStream(bytes);
        if (!WriteChunk(*chunks, VersionChunkId, BinaryVersion) || !simulator_->SaveState(*chunks) ||
            chunks->HasError())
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

MStatus DynamicsData::readASCII(const MArgList& arguments, unsigned& lastParsedElement)
{
    return Guarded("readASCII", [&] { return ReadAsciiState(arguments, lastParsedElement); });
}

MStatus DynamicsData::readBinary(std::istream& in, unsigned length)
{
    return Guarded("readBinary", [&] { return ReadBinaryState(in, length); });
}

MStatus DynamicsData::writeASCII(std::ostream& out)
{
    return Guarded("writeASCII", [&] { return WriteAsciiState(out); });
}

MStatus DynamicsData::writeBinary(std::ostream& out)
{
    return Guarded("writeBinary", [&] { return WriteBinaryState(out); });
}

void DynamicsData::copy(const MPxData& source)
{
    if (const auto* other = dynamic_cast<const DynamicsData*>(&source))
    {
        simulator_ = other->simulator_;
    }
}

MTypeId DynamicsData::typeId() const
{
    return GetMTypeId<DynamicsData>();
}

MString DynamicsData::name() const
{
    return TypeName;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
