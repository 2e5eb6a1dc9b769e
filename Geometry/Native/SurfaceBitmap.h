// A map that holds one value of some components per texel of a width × height bitmap laid over a surface's
// texture space; contact maps are bitmaps of this kind.
#pragma once

#include "Geometry/Native/MapValues.h"
#include "NativeTools/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zantiv::Geometry
{

template <typename T>
class SurfaceBitmap final : public ISurfaceMap<T>
{
public:
    std::int32_t GetMapType() const override { return mapType_; }
    std::int32_t GetComponentCount() const override { return componentCount_; }
    MapDataType GetDataType() const override { return MapDataTypeOf<T>(); }
    MapStructureType GetType() const override { return MapStructureType_Surface; }

    T* GetValue(const Vector2& uv) override
    {
        const std::size_t start = GetTexelStart(uv);
        return start < values_.size() ? values_.data() + start : nullptr;
    }

    void SetValue(const Vector2& uv, const T* values) override
    {
        T* texel = GetValue(uv);
        if (texel != nullptr && ZANTIV_CHECK(values != nullptr))
        {
            std::copy(values, values + componentCount_, texel);
        }
    }

    void SetMapType(std::int32_t mapType) { mapType_ = mapType; }

    /// Stores the sizes and resizes the values to width × height × componentCount (kept values stay, new ones
    /// are 0); copies all of them from source when it is not null.
    void Initialize(std::uint32_t width, std::uint32_t height, std::uint32_t componentCount, const T* source)
    {
        ResizeMapValues(values_, static_cast<std::size_t>(width) * height * componentCount, source);
        width_ = static_cast<std::int32_t>(width);
        height_ = static_cast<std::int32_t>(height);
        componentCount_ = static_cast<std::int32_t>(componentCount);
    }

    /// Every value set to 0.
    void Clear() { std::fill(values_.begin(), values_.end(), T(0)); }

    /// The first value (null when there is none).
    T* GetData() { return values_.empty() ? nullptr : values_.data(); }
    std::int32_t GetWidth() const { return width_; }
    std::int32_t GetHeight() const { return height_; }

    /// The texture coordinate of a texel: (x / (width - 1), y / (height - 1)); 0 on an axis of one texel.
    Vector2 GetTextureCoordinate(const std::int32_t pixel[2]) const
    {
        const auto axis = [](std::int32_t position, std::int32_t size)
        { return size > 1 ? static_cast<float>(position) / static_cast<float>(size - 1) : 0.0f; };
        return Vector2(axis(pixel[0], width_), axis(pixel[1], height_));
    }

    /// The stored values, row-major.
    std::vector<T>& GetValues() { return values_; }
    const std::vector<T>& GetValues() const { return values_; }

private:
    /// The index of the texel's first value; past the values for an empty bitmap or a NaN coordinate.
    std::size_t GetTexelStart(const Vector2& uv) const
    {
        if (values_.empty() || width_ <= 0 || height_ <= 0 || componentCount_ <= 0)
        {
            return values_.size();
        }
        if (!ZANTIV_CHECK(!std::isnan(uv.x()) && !std::isnan(uv.y())))
        {
            return values_.size();
        }
        const float u = std::clamp(uv.x(), 0.0f, 1.0f);
        const float v = std::clamp(uv.y(), 0.0f, 1.0f);
        const auto row = static_cast<std::size_t>(static_cast<float>(height_ - 1) * v);
        const auto column = static_cast<std::size_t>(static_cast<float>(width_ - 1) * u);
        return (row * static_cast<std::size_t>(width_) + column) * static_cast<std::size_t>(componentCount_);
    }

    std::int32_t mapType_ = 0;
    std::vector<T> values_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t componentCount_ = 0;
};

} // namespace Zantiv::Geometry
