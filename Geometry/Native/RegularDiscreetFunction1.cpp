// Coordinate range of regularly sampled functions, and its chunks.
#include "Geometry/Native/RegularDiscreetFunction1.h"

#include "Geometry/Native/ChunkValueIO.h"
#include "Geometry/Native/IGeometry.h"

#include <memory>

namespace Zantiv::Geometry
{

template <typename T>
bool RegularDiscreetFunction1<T>::SaveChunks(IChunkOutputStream& stream)
{
    const std::int32_t version = 2;
    const bool versionWritten = WriteChunk(stream, 0, version);
    const bool startWritten = WriteChunk(stream, 1, coordinateStart_);
    const bool deltaWritten = WriteChunk(stream, 2, coordinateDelta_);
    return versionWritten && startWritten && deltaWritten;
}

template <typename T>
bool RegularDiscreetFunction1<T>::Load(IChunkInputStream& stream)
{
    std::int32_t version = 1;
    for (;;)
    {
        const std::shared_ptr<IInputChunk> chunk = stream.BeginChunk();
        if (chunk == nullptr)
        {
            return !stream.HasError();
        }
        ChunkValueReader reader(*chunk);
        bool ok = true;
        switch (chunk->GetId())
        {
        case 0:
            ok = reader.Read(version);
            break;
        case 1:
        case 2:
        {
            double value = 0.0;
            if (version > 1)
            {
                ok = reader.Read(value);
            }
            else
            {
                float narrow = 0.0f;
                ok = reader.Read(narrow);
                value = narrow;
            }
            if (ok)
            {
                (chunk->GetId() == 1 ? coordinateStart_ : coordinateDelta_) = value;
            }
            break;
        }
        default:
            break;
        }
        if (!ok || stream.HasError())
        {
            return false;
        }
    }
}

class IMap;

template class RegularDiscreetFunction1<const IGeometry*>;
// The recorded maps and transforms of the simulation library.
template class RegularDiscreetFunction1<const IMap*>;
template class RegularDiscreetFunction1<Transform>;

} // namespace Zantiv::Geometry
