// A map that holds one value of some components for the whole geometry (a setting of a simulated object).
#pragma once

#include "Geometry/Native/MapValues.h"
#include "NativeTools/Assert.h"

#include <cstdint>
#include <vector>

namespace Zantiv::Geometry
{

template <typename T>
class SingleValue final : public ISingleValue<T>
{
public:
    std::int32_t GetMapType() const override { return mapType_; }
    std::int32_t GetComponentCount() const override { return componentCount_; }
    MapDataType GetDataType() const override { return MapDataTypeOf<T>(); }
    MapStructureType GetType() const override { return MapStructureType_SingleValue; }

    T* GetValue() override { return values_.data(); }
    void SetValue(const T* values) override
    {
        if (ZANTIV_CHECK(values != nullptr))
        {
            std::copy(values, values + values_.size(), values_.begin());
        }
    }

    void SetMapType(std::int32_t mapType) { mapType_ = mapType; }

    /// Stores the component count and resizes the value to it (kept values stay, new ones are 0); copies the
    /// whole value from source when it is not null.
    void Initialize(std::uint32_t componentCount, const T* source)
    {
        ResizeMapValues(values_, componentCount, source);
        componentCount_ = static_cast<std::int32_t>(componentCount);
    }

    /// The stored values (component-count of them).
    std::vector<T>& GetValues() { return values_; }
    const std::vector<T>& GetValues() const { return values_; }

private:
    std::int32_t mapType_ = 0;
    std::vector<T> values_;
    std::int32_t componentCount_ = 0;
};

} // namespace Zantiv::Geometry
