// Per-sample vertex positions of regularly sampled geometry, and their chunks.
#include "Geometry/Native/ChunkValueIO.h"
#include "Geometry/Native/RegularDiscreetGeometryFunction1.h"

#include <memory>

namespace Zantiv::Geometry
{

bool RegularDiscreetPointCloudFunction1::SaveChunks(IChunkOutputStream& stream)
{
    const std::int32_t version = 1;
    bool ok = WriteChunk(stream, 0, version);
    {
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(1);
        ok = ok && chunk != nullptr;
        if (chunk != nullptr)
        {
            const auto count = static_cast<std::uint32_t>(samples_.size());
            ok = ok && samples_.size() <= UINT32_MAX && chunk->Write(&count, 4);
            for (const std::vector<Vector3>& sample : samples_)
            {
                ok = ok && WriteArray(*chunk, sample.data(), sample.size());
            }
        }
    }
    {
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(2);
        ok = ok && chunk != nullptr && RegularDiscreetFunction1::SaveChunks(stream);
    }
    return ok && !stream.HasError();
}

bool RegularDiscreetPointCloudFunction1::Load(IChunkInputStream& stream)
{
    for (;;)
    {
        const std::shared_ptr<IInputChunk> chunk = stream.BeginChunk();
        if (chunk == nullptr)
        {
            break;
        }
        ChunkValueReader reader(*chunk);
        bool ok = true;
        switch (chunk->GetId())
        {
        case 0:
        {
            std::int32_t version = 0;
            ok = reader.Read(version);
            break;
        }
        case 1:
        {
            std::uint32_t count = 0;
            // Every sample takes at least its 4-byte vertex count.
            ok = reader.Read(count) && static_cast<std::int64_t>(count) * 4 <= reader.Remaining();
            if (ok)
            {
                samples_.assign(count, {});
                for (std::vector<Vector3>& sample : samples_)
                {
                    ok = ok && reader.ReadArray(sample);
                }
            }
            break;
        }
        case 2:
            ok = RegularDiscreetFunction1::Load(stream);
            break;
        default:
            break;
        }
        if (!ok || stream.HasError())
        {
            samples_.clear();
            return false;
        }
    }
    if (stream.HasError())
    {
        samples_.clear();
        return false;
    }
    return true;
}

} // namespace Zantiv::Geometry
