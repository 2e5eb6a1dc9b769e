#include "Private/Maps/PlugMapSampler.h"

#include "NativeTools/Assert.h"

#include <stdexcept>

namespace Zantiv
{
namespace Plugins
{

PlugMapSampler::PlugMapSampler(const IMapPlug* plug, bool invert)
    : plug_(plug)
    , invert_(invert ? 1 : 0)
{
}

void PlugMapSampler::PrepareForSurfacePositions(Span<const Vector3> coordinates)
{
    if (plug_ == nullptr)
    {
        return;
    }
    positions_ = coordinates;
    if (plug_->SamplesOnDemand())
    {
        return;
    }
    const int count = coordinates.size();
    samples_.assign(std::size_t(count), Vector3(0.0f, 0.0f, 0.0f));
    plug_->Evaluate(tileCache_);
    if (count == 0)
    {
        return;
    }
    std::vector<float> u(static_cast<std::size_t>(count));
    std::vector<float> v(static_cast<std::size_t>(count));
    std::vector<float> w(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const Vector3& coordinate = coordinates.data()[i];
        u[std::size_t(i)] = coordinate[0];
        v[std::size_t(i)] = coordinate[1];
        w[std::size_t(i)] = coordinate[2];
    }
    plug_->EvaluateBatch(u.data(), v.data(), w.data(), count, samples_.data(), tileCache_);
}

void PlugMapSampler::Clear()
{
    samples_.clear();
    tileCache_.clear();
    points_.clear();
}

Vector3 PlugMapSampler::GetColor(int index, float w) const
{
    if (plug_ == nullptr)
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    Vector3 colour(0.0f, 0.0f, 0.0f);
    if (!samples_.empty())
    {
        ZANTIV_REQUIRE(0 <= index && index < int(samples_.size()), std::out_of_range);
        colour = samples_[std::size_t(index)];
    }
    else if (!positions_.empty())
    {
        const Vector3& position = positions_[index]; // raises std::out_of_range outside the view
        colour = plug_->EvaluateTextureColor(Vector3(position[0], position[1], w));
    }
    else
    {
        return colour;
    }
    if (invert_ != 0)
    {
        colour = Vector3(1.0f - colour[0], 1.0f - colour[1], 1.0f - colour[2]);
    }
    return colour;
}

float PlugMapSampler::GetValue(int index, float w, float defaultValue) const
{
    if (plug_ == nullptr)
    {
        return defaultValue;
    }
    const Vector3 colour = GetColor(index, w);
    return (colour[0] + colour[1] + colour[2]) / 3.0f;
}

} // namespace Plugins
} // namespace Zantiv
