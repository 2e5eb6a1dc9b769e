// PRT frame series of particle recordings.
#include "Plugins/Prisk/Private/PrtGeometryFilePersister.h"

#include "Plugins/Prisk/Private/MaterialValues.h"
#include "Plugins/Prisk/Private/WorldGeometry.h"
#include "Plugins/Prisk/Public/IMaterial.h"

#include "Platform/Prtio/PrtReader.h"
#include "Platform/Prtio/PrtWriter.h"

#include "Geometry/Native/Particles.h"
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/PathTools.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <stdexcept>

namespace Zantiv::Plugins::Prisk
{

using namespace Geometry;

namespace
{

/// One written record: position, velocity, index.
struct ParticleRecord
{
    float position[3];
    float velocity[3];
    std::int32_t id;
};
static_assert(sizeof(ParticleRecord) == 28, "records are packed");

bool WriteFrame(const std::wstring& path, const std::vector<Vector3>& positions, const std::vector<Vector3>& previous,
                float particleSize)
{
    Prtio::PrtWriter writer;
    writer.SetMetadata("author", "Zantiv Prisk");
    writer.SetMetadata("particleSize", Prtio::DataType::Float32, &particleSize, 1);
    writer.AddChannel("Position", Prtio::DataType::Float32, 3);
    writer.AddChannel("Velocity", Prtio::DataType::Float32, 3);
    writer.AddChannel("ID", Prtio::DataType::Int32, 1);
    std::vector<ParticleRecord> records(positions.size());
    for (std::size_t k = 0; k < positions.size(); ++k)
    {
        // The displacement since the previous frame, matched by index.
        const Vector3 velocity = k < previous.size() ? positions[k] - previous[k] : Vector3(0.0f, 0.0f, 0.0f);
        std::memcpy(records[k].position, positions[k].data(), sizeof(float) * 3);
        std::memcpy(records[k].velocity, velocity.data(), sizeof(float) * 3);
        records[k].id = static_cast<std::int32_t>(k);
    }
    writer.AddParticles(records.data(), records.size());
    std::string error;
    if (!writer.Write(ToNarrowString(std::wstring_view(path)), &error))
    {
        ZANTIV_LOG_WARNING(L"Could not write {}: {}", path, ToWideString(error));
        return false;
    }
    return true;
}

/// The first frame's file and the base and number of the frame after it; false when there is no first frame.
bool FindSeries(const std::wstring& path, std::wstring& first, std::wstring& base, std::uint64_t& next)
{
    const std::wstring stem = RemoveExtension(path);
    if (FileExists(path))
    {
        first = path;
        const std::size_t cut = stem.rfind(L'_');
        const std::wstring number = cut == std::wstring::npos ? std::wstring() : stem.substr(cut + 1);
        base = cut == std::wstring::npos ? stem : stem.substr(0, cut);
        const bool numbered =
            !number.empty() && number.size() < 19 &&
            std::all_of(number.begin(), number.end(), [](wchar_t c) { return std::iswdigit(c) != 0; });
        // A file without a frame number stands alone.
        next = numbered ? std::stoull(number) + 1 : UINT64_MAX;
        return true;
    }
    first = PrtGeometryFilePersister::GetFramePath(stem, 0);
    base = stem;
    next = 1;
    return FileExists(first);
}

/// Appends one frame file's particles to the recording; the particle size goes to particleSize while it is 0.
void ReadFrame(const std::wstring& path, RegularDiscreetGeometryFunction1& recording, float& particleSize)
{
    const Prtio::PrtReader reader = Prtio::PrtReader::Open(ToNarrowString(std::wstring_view(path)));
    if (particleSize == 0.0f && reader.HasMetadata("particleSize"))
    {
        particleSize = reader.GetMetadataFloat("particleSize");
    }
    const std::vector<float> positions = reader.ReadFloatChannel("Position", 3);
    Particles sample;
    sample.AddParticles(static_cast<std::uint32_t>(reader.GetParticleCount()),
                        reinterpret_cast<const Vector3*>(positions.data()));
    recording.AddSample(&sample);
}

} // namespace

PrtGeometryFilePersister& PrtGeometryFilePersister::GetInstance()
{
    static PrtGeometryFilePersister persister;
    return persister;
}

std::wstring PrtGeometryFilePersister::GetFramePath(const std::wstring& base, std::uint64_t frame)
{
    return base + L"_" + std::to_wstring(frame) + L".prt";
}

bool PrtGeometryFilePersister::Save(IWorldGeometry& source, const wchar_t* path)
{
    auto* world = dynamic_cast<WorldGeometry*>(&source);
    if (!ZANTIV_CHECK_MSG(source.GetRecordedGeometryType() == GeometryType_Particles,
                          "source.GetRecordedGeometryType() == GeometryType_Particles") ||
        world == nullptr || path == nullptr)
    {
        return false;
    }
    const auto* recording = dynamic_cast<const RegularDiscreetPointCloudFunction1*>(world->GetRecordedGeometry());
    if (recording == nullptr)
    {
        return false;
    }
    const std::wstring base = RemoveExtension(path);
    const float particleSize = ReadSingleFloat(*source.GetMaterial(), 267, 1.0f);
    try
    {
        const std::vector<std::vector<Vector3>>& frames = recording->GetSamples();
        for (std::size_t k = 0; k < frames.size(); ++k)
        {
            static const std::vector<Vector3> none;
            if (!WriteFrame(GetFramePath(base, k), frames[k], k > 0 ? frames[k - 1] : none, particleSize))
            {
                return false;
            }
        }
    }
    catch (const std::exception& error)
    {
        ZANTIV_LOG_WARNING("Could not write a particle frame: {}", error.what());
        return false;
    }
    return true;
}

bool PrtGeometryFilePersister::Load(IWorldGeometry& target, const wchar_t* path)
{
    auto* world = dynamic_cast<WorldGeometry*>(&target);
    std::wstring current, base;
    std::uint64_t next = 0;
    if (world == nullptr || path == nullptr || !FindSeries(path, current, base, next))
    {
        return false;
    }
    target.SetGeometryType(GeometryType_Particles);
    RegularDiscreetGeometryFunction1& recording = *world->GetRecordedGeometry();
    recording.SetCoordinateStart(0.0);
    recording.SetCoordinateDelta(static_cast<double>(1.0f / 30.0f));
    float particleSize = 0.0f;
    while (FileExists(current))
    {
        try
        {
            ReadFrame(current, recording, particleSize);
        }
        catch (const std::exception& error)
        {
            ZANTIV_LOG_WARNING(L"Could not read {}: {}", current, ToWideString(std::string_view(error.what())));
            return false;
        }
        if (next == UINT64_MAX)
        {
            break;
        }
        current = GetFramePath(base, next++);
    }
    target.GetMaterial()->SetFloatMap(267, MapStructureType_SingleValue, nullptr, &particleSize);
    return true;
}

} // namespace Zantiv::Plugins::Prisk
