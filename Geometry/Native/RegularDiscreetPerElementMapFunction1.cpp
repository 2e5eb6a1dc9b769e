// Recorded per-element maps: samples, evaluation between them, and chunks.
#include "Geometry/Native/RegularDiscreetPerElementMapFunction1.h"

#include "Geometry/Native/ChunkValueIO.h"
#include "Geometry/Native/PersistentClass.h"
#include "Geometry/Native/RegularSampleSelection.h"
#include "NativeTools/Assert.h"

#include <cstring>

namespace Zantiv::Geometry
{

template <typename T, std::int32_t D, std::uint32_t Id>
std::shared_ptr<IPersistent> RegularDiscreetPerElementMapFunction1<T, D, Id>::Create()
{
    return std::make_shared<RegularDiscreetPerElementMapFunction1>();
}

template <typename T, std::int32_t D, std::uint32_t Id>
bool RegularDiscreetPerElementMapFunction1<T, D, Id>::Register()
{
    return RegisterPersistentClass<RegularDiscreetPerElementMapFunction1>();
}

template <typename T, std::int32_t D, std::uint32_t Id>
void RegularDiscreetPerElementMapFunction1<T, D, Id>::Clear()
{
    valueArrays_.clear();
    sampleArray_.clear();
    lastEvaluatedSample_ = -1;
}

template <typename T, std::int32_t D, std::uint32_t Id>
bool RegularDiscreetPerElementMapFunction1<T, D, Id>::EqualsLastArray(const T* values, std::size_t count) const
{
    if (valueArrays_.empty() || valueArrays_.back().size() != count)
    {
        return false;
    }
    const std::vector<T>& last = valueArrays_.back();
    if constexpr (std::is_same_v<T, float>)
    {
        // Element by element: -0 equals +0 and a NaN makes the arrays differ.
        for (std::size_t k = 0; k < count; ++k)
        {
            if (!(last[k] == values[k]))
            {
                return false;
            }
        }
        return true;
    }
    else
    {
        return count == 0 || std::memcmp(last.data(), values, count * sizeof(T)) == 0;
    }
}

template <typename T, std::int32_t D, std::uint32_t Id>
void RegularDiscreetPerElementMapFunction1<T, D, Id>::AddSample(const IMap* sample)
{
    lastEvaluatedSample_ = -1;
    if (!ZANTIV_CHECK(sample != nullptr) || !ZANTIV_CHECK(sample->GetType() == MapStructureType_PerElement) ||
        !ZANTIV_CHECK(sample->GetDataType() == D))
    {
        return;
    }
    // The interface hands out writable element pointers only; the sample is read, never written.
    auto* map = const_cast<IPerElementMap<T>*>(static_cast<const IPerElementMap<T>*>(sample));
    const std::int32_t componentCount = map->GetComponentCount();
    const std::size_t count = static_cast<std::size_t>(map->GetElementCount()) *
                              static_cast<std::size_t>(componentCount > 0 ? componentCount : 0);
    const T* values = count > 0 ? map->GetValue(0) : nullptr;

    if (sampleArray_.empty())
    {
        result_.SetMapType(map->GetMapType());
        result_.Initialize(0, static_cast<std::uint32_t>(componentCount > 0 ? componentCount : 0), nullptr);
        result_.GetValues().assign(values, values + count);
    }
    if (!EqualsLastArray(values, count))
    {
        valueArrays_.emplace_back(values, values + count);
    }
    sampleArray_.push_back(static_cast<std::int32_t>(valueArrays_.size()) - 1);
}

template <typename T, std::int32_t D, std::uint32_t Id>
bool RegularDiscreetPerElementMapFunction1<T, D, Id>::Evaluate(double time, const IMap*& out)
{
    SampleSelection selection;
    if (valueArrays_.empty() || !SelectSample(time, coordinateStart_, coordinateDelta_, sampleArray_.size(), selection))
    {
        return false;
    }
    const std::vector<T>& a = valueArrays_[static_cast<std::size_t>(sampleArray_[selection.index])];
    std::vector<T>& output = result_.GetValues();
    output = a;
    if (selection.blend)
    {
        const std::vector<T>& b = valueArrays_[static_cast<std::size_t>(sampleArray_[selection.index + 1])];
        if (b.size() == a.size())
        {
            const SampleBlend blend(selection.fraction);
            for (std::size_t k = 0; k < a.size(); ++k)
            {
                // Integer values are blended in float and truncated toward zero.
                output[k] = static_cast<T>(blend(static_cast<float>(a[k]), static_cast<float>(b[k])));
            }
        }
    }
    lastEvaluatedSample_ = static_cast<std::int32_t>(selection.index);
    out = &result_;
    return true;
}

template <typename T, std::int32_t D, std::uint32_t Id>
bool RegularDiscreetPerElementMapFunction1<T, D, Id>::SaveChunks(IChunkOutputStream& stream)
{
    const std::int32_t version = 1;
    const auto componentCount = static_cast<std::uint32_t>(result_.GetComponentCount());
    bool ok = WriteChunk(stream, 0, version) && WriteChunk(stream, 1, componentCount);
    {
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(2);
        ok = ok && chunk != nullptr && WriteArrays(*chunk, valueArrays_);
    }
    {
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(3);
        ok = ok && chunk != nullptr && WriteArray(*chunk, sampleArray_.data(), sampleArray_.size());
    }
    {
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(4);
        ok = ok && chunk != nullptr && RegularDiscreetFunction1::SaveChunks(stream);
    }
    ok = ok && WriteChunk(stream, 5, result_.GetMapType());
    return ok && !stream.HasError();
}

template <typename T, std::int32_t D, std::uint32_t Id>
bool RegularDiscreetPerElementMapFunction1<T, D, Id>::Load(IChunkInputStream& stream)
{
    Clear();
    std::uint32_t componentCount = 0;
    std::int32_t mapType = 0;
    bool ok = true;
    while (ok)
    {
        const std::shared_ptr<IInputChunk> chunk = stream.BeginChunk();
        if (chunk == nullptr)
        {
            break;
        }
        ChunkValueReader reader(*chunk);
        switch (chunk->GetId())
        {
        case 0:
        {
            std::int32_t version = 0;
            ok = reader.Read(version);
            break;
        }
        case 1:
            ok = reader.Read(componentCount);
            break;
        case 2:
            ok = reader.ReadArrays(valueArrays_);
            break;
        case 3:
            ok = reader.ReadArray(sampleArray_);
            break;
        case 4:
            ok = RegularDiscreetFunction1::Load(stream);
            break;
        case 5:
            ok = reader.Read(mapType);
            break;
        default:
            break;
        }
        ok = ok && !stream.HasError();
    }
    if (!ok || stream.HasError() || componentCount > static_cast<std::uint32_t>(INT32_MAX) || !IsConsistent())
    {
        Clear();
        return false;
    }
    result_.SetMapType(mapType);
    result_.Initialize(0, componentCount, nullptr);
    return true;
}

template <typename T, std::int32_t D, std::uint32_t Id>
bool RegularDiscreetPerElementMapFunction1<T, D, Id>::IsConsistent() const
{
    for (const std::int32_t index : sampleArray_)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= valueArrays_.size())
        {
            return false;
        }
    }
    return true;
}

template class RegularDiscreetPerElementMapFunction1<float, MapDataType_Float, 0>;
template class RegularDiscreetPerElementMapFunction1<std::int32_t, MapDataType_Integer, 1>;

} // namespace Zantiv::Geometry
