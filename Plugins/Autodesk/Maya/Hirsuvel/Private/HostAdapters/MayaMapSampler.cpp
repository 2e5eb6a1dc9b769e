#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MayaMapSampler.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMapFunctions.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

std::shared_ptr<MayaMapSampler> MayaMapSampler::Create(const LockedPlug* plug, std::vector<Vector3>&& points,
                                                       bool invert)
{
    const std::vector<Vector3> taken = std::move(points);
    points.clear();
    if (plug == nullptr || !plug->plug.isConnected())
    {
        return nullptr;
    }
    return std::make_shared<MayaMapSampler>(plug, taken, invert);
}

MayaMapSampler::MayaMapSampler(const LockedPlug* plug, const std::vector<Vector3>& points, bool invert)
    : plug_(plug)
    , invert_(invert)
{
    Plugins::Evaluate(plug_, &tiles_);
    samples_.assign(points.size(), Vector3(0.0f, 0.0f, 0.0f));
    std::vector<float> uvw;
    uvw.reserve(points.size() * 3);
    for (const Vector3& point : points)
    {
        uvw.insert(uvw.end(), {point[0], point[1], point[2]});
    }
    EvaluateBatch(plug_, uvw.data(), int(points.size()), samples_.data(), &tiles_);
}

Vector3 MayaMapSampler::GetColor(int index) const
{
    const Vector3& sample = samples_[std::size_t(index)];
    return invert_ ? Vector3(1.0f - sample[0], 1.0f - sample[1], 1.0f - sample[2]) : sample;
}

float MayaMapSampler::GetValue(int index) const
{
    const Vector3 colour = GetColor(index);
    return (colour[0] + colour[1] + colour[2]) / 3.0f;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
