// A map that holds one value of some components per element of a geometry (per particle, per vertex), element
// after element.
#pragma once

#include "Geometry/Native/MapValues.h"
#include "NativeTools/Assert.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zantiv::Geometry
{

template <typename T>
class PerElementMap final : public IPerElementMap<T>
{
public:
    std::int32_t GetMapType() const override { return mapType_; }
    std::int32_t GetComponentCount() const override { return componentCount_; }
    MapDataType GetDataType() const override { return MapDataTypeOf<T>(); }
    MapStructureType GetType() const override { return MapStructureType_PerElement; }

    std::int32_t GetElementCount() const override
    {
        return componentCount_ > 0 ? static_cast<std::int32_t>(values_.size() / componentCount_) : 0;
    }

    T* GetValue(std::uint32_t index) override
    {
        const std::size_t start = static_cast<std::size_t>(index) * static_cast<std::size_t>(componentCount_);
        if (componentCount_ <= 0 || start >= values_.size())
        {
            return nullptr;
        }
        return values_.data() + start;
    }

    void SetValue(std::uint32_t index, const T* values) override
    {
        if (!ZANTIV_CHECK(values != nullptr) ||
            !ZANTIV_CHECK(static_cast<std::int64_t>(index) < static_cast<std::int64_t>(GetElementCount())))
        {
            return;
        }
        std::copy(values, values + componentCount_, GetValue(index));
    }

    void SetMapType(std::int32_t mapType) { mapType_ = mapType; }

    /// Stores the component count and resizes the values to elementCount × componentCount (kept values stay, new
    /// ones are 0); copies all of them from source when it is not null.
    void Initialize(std::uint32_t elementCount, std::uint32_t componentCount, const T* source)
    {
        ResizeMapValues(values_, static_cast<std::size_t>(elementCount) * componentCount, source);
        componentCount_ = static_cast<std::int32_t>(componentCount);
    }

    /// The stored values, element-major.
    std::vector<T>& GetValues() { return values_; }
    const std::vector<T>& GetValues() const { return values_; }

private:
    std::int32_t mapType_ = 0;
    std::vector<T> values_;
    std::int32_t componentCount_ = 0;
};

} // namespace Zantiv::Geometry
