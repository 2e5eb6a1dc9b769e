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
        ok = ok && chunk != nullptr && WriteArrays(*chunk, samples_);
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
            ok = reader.ReadArrays(samples_);
            break;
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
