#include "Private/Maps/StrandMapSampler.h"

#include "NativeTools/Assert.h"

#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
Vector3 Inverted(const Vector3& color)
{
    return Vector3(1.0f - color[0], 1.0f - color[1], 1.0f - color[2]);
}
} // namespace

StrandMapSampler::StrandMapSampler(const ITextureMapSA* map, bool invert)
    : map_(map)
    , invert_(invert)
{
}

void StrandMapSampler::SetStrandCoordinates(Span<const Vector3> coordinates)
{
    if (PrepareStrandColors(coordinates))
    {
        FetchStrandColors(0, coordinates.size());
    }
}

bool StrandMapSampler::PrepareStrandColors(Span<const Vector3> coordinates)
{
    if (map_ == nullptr)
    {
        return false;
    }
    if (map_->EvaluatesSurfacePositions())
    {
        coordinates_ = coordinates;
        return false;
    }
    colors_.resize(std::size_t(coordinates.size()));
    map_->Prepare(context_);
    contextPrepared_ = true;
    fetching_ = coordinates;
    return !colors_.empty();
}

void StrandMapSampler::FetchStrandColors(int first, int last)
{
    ZANTIV_REQUIRE(0 <= first && first <= last && last <= fetching_.size() && fetching_.size() == int(colors_.size()),
                   std::out_of_range);
    if (first < last)
    {
        map_->GetColors(fetching_.data() + first, last - first, colors_.data() + first, context_);
    }
}

void StrandMapSampler::PrepareContext()
{
    if (map_ == nullptr)
    {
        return;
    }
    map_->Prepare(context_);
    contextPrepared_ = true;
}

Vector3 StrandMapSampler::GetUninvertedColor(int strand, float w) const
{
    if (!colors_.empty())
    {
        ZANTIV_REQUIRE(0 <= strand && strand < int(colors_.size()), std::out_of_range);
        return colors_[std::size_t(strand)];
    }
    if (!coordinates_.empty())
    {
        const Vector3& coordinate = coordinates_[strand];
        Vector3 color(0.0f, 0.0f, 0.0f);
        map_->GetSurfaceColor(color, Vector3(coordinate[0], coordinate[1], w), nullptr);
        return color;
    }
    return Vector3(0.0f, 0.0f, 0.0f);
}

Vector3 StrandMapSampler::GetColor(int strand, float w) const
{
    if (map_ == nullptr)
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    if (colors_.empty() && coordinates_.empty())
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    const Vector3 color = GetUninvertedColor(strand, w);
    return invert_ ? Inverted(color) : color;
}

float StrandMapSampler::GetValue(int strand, float w, float defaultValue) const
{
    if (map_ == nullptr)
    {
        return defaultValue;
    }
    const Vector3 color = GetUninvertedColor(strand, w);
    const float mean = (color[0] + color[1] + color[2]) / 3.0f;
    return invert_ ? 1.0f - mean : mean;
}

float StrandMapSampler::Sample(const Vector3& point, const MeshSurfacePosition* surfacePosition) const
{
    ZANTIV_REQUIRE(map_ != nullptr, std::logic_error);
    const float value =
        contextPrepared_ ? map_->GetValue(context_, point) : map_->GetSurfaceValue(point, surfacePosition);
    return invert_ ? 1.0f - value : value;
}

Vector3 StrandMapSampler::SampleColor(const Vector3& point, const MeshSurfacePosition* surfacePosition) const
{
    ZANTIV_REQUIRE(map_ != nullptr, std::logic_error);
    Vector3 color(0.0f, 0.0f, 0.0f);
    if (contextPrepared_)
    {
        map_->GetColor(color, context_, point);
    }
    else
    {
        map_->GetSurfaceColor(color, point, surfacePosition);
    }
    return invert_ ? Inverted(color) : color;
}

void StrandMapSampler::Reset()
{
    colors_.clear();
    coordinates_ = Span<const Vector3>();
    fetching_ = Span<const Vector3>();
    context_ = TextureMapContext();
    contextPrepared_ = false;
}

} // namespace Hirsuvel
} // namespace Zantiv
