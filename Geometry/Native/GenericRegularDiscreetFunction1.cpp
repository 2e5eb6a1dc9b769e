// Regularly sampled values without interpolation, and their chunks.
#include "Geometry/Native/GenericRegularDiscreetFunction1.h"

#include "Geometry/Native/ChunkValueIO.h"
#include "Geometry/Native/Matrix.h"
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"

#include <cmath>
#include <memory>

namespace Zantiv::Geometry
{

template <typename T, std::uint32_t Id>
bool GenericRegularDiscreetFunction1<T, Id>::FindIndex(double time, std::int64_t& index) const
{
    if (!(this->coordinateDelta_ > 0))
    {
        return ReportCheckFailure(ZANTIV_LOCATION, "RegularDiscreetFunction1<T>::coordinateDelta_ > 0", nullptr);
    }
    const double position = std::floor((time - this->coordinateStart_) / this->coordinateDelta_);
    if (std::isnan(position))
    {
        return false;
    }
    // Positions beyond the int64 range are clamped; they lie outside any recording anyway.
    constexpr double limit = 9.0e18;
    index = static_cast<std::int64_t>(position < -limit ? -limit : (position > limit ? limit : position));
    return true;
}

template <typename T, std::uint32_t Id>
bool GenericRegularDiscreetFunction1<T, Id>::Evaluate(double time, T& result)
{
    std::int64_t index = 0;
    if (!FindIndex(time, index) || time < this->coordinateStart_ || index < 0 ||
        index >= static_cast<std::int64_t>(samples_.size()))
    {
        return false;
    }
    result = samples_[static_cast<std::size_t>(index)];
    return true;
}

template <typename T, std::uint32_t Id>
bool GenericRegularDiscreetFunction1<T, Id>::EvaluateClamped(double time, T& result)
{
    std::int64_t index = 0;
    if (samples_.empty() || !FindIndex(time, index))
    {
        return false;
    }
    if (time < this->coordinateStart_ || index < 0)
    {
        index = 0;
    }
    index = std::min(index, static_cast<std::int64_t>(samples_.size()) - 1);
    result = samples_[static_cast<std::size_t>(index)];
    return true;
}

template <typename T, std::uint32_t Id>
bool GenericRegularDiscreetFunction1<T, Id>::SaveChunks(IChunkOutputStream& stream)
{
    const std::int32_t version = 2;
    if (!WriteChunk(stream, 0, version))
    {
        return false;
    }
    {
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(1);
        if (chunk == nullptr || !WriteArray(*chunk, samples_.data(), samples_.size()))
        {
            return false;
        }
    }
    {
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(2);
        if (chunk != nullptr)
        {
            RegularDiscreetFunction1<T>::SaveChunks(stream);
        }
    }
    return !stream.HasError();
}

template <typename T, std::uint32_t Id>
bool GenericRegularDiscreetFunction1<T, Id>::LoadSamples(IInputChunk& chunk)
{
    ChunkValueReader reader(chunk);
    std::uint32_t count = 0;
    if (!reader.Read(count))
    {
        // No count: the samples stay as they were.
        return true;
    }
    const std::int64_t bytes = static_cast<std::int64_t>(count) * static_cast<std::int64_t>(sizeof(T));
    std::vector<T> samples(bytes <= reader.Remaining() ? count : 0);
    if (bytes > reader.Remaining() || !reader.ReadBytes(samples.data(), bytes))
    {
        ZANTIV_LOG_WARNING("Recorded samples: {} samples of {} bytes do not fit in their chunk", count, sizeof(T));
        return false;
    }
    samples_ = std::move(samples);
    return true;
}

template <typename T, std::uint32_t Id>
bool GenericRegularDiscreetFunction1<T, Id>::Load(IChunkInputStream& stream)
{
    for (;;)
    {
        const std::shared_ptr<IInputChunk> chunk = stream.BeginChunk();
        if (chunk == nullptr)
        {
            return !stream.HasError();
        }
        bool ok = true;
        switch (chunk->GetId())
        {
        case 0:
        {
            std::int32_t version = 1;
            ChunkValueReader(*chunk).Read(version);
            break;
        }
        case 1:
            ok = LoadSamples(*chunk);
            break;
        case 2:
            ok = RegularDiscreetFunction1<T>::Load(stream);
            break;
        default:
            break;
        }
        if (!ok || stream.HasError())
        {
            return false;
        }
    }
}

template class GenericRegularDiscreetFunction1<Transform, 2>;

} // namespace Zantiv::Geometry
