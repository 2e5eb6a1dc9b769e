#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/CurveKeyWriter.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/RotateAroundAxis.h"
#include "Private/Hair/IHair.h"

#include <algorithm>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

using ::Zantiv::Hirsuvel::StrandTransform;
using ::Zantiv::Hirsuvel::Vector3;

/// A quarter turn as a float.
constexpr float QuarterTurn = 1.5707964f;

AtVector ToArnold(const Vector3& v)
{
    return AtVector(v[0], v[1], v[2]);
}

} // namespace

CurveKeyWriter::CurveKeyWriter(const ::Zantiv::Hirsuvel::IHair& hair, bool linear, unsigned int key, AtArray* points,
                               AtArray* radius, AtArray* orientations)
    : hair_(hair)
    , linear_(linear)
    , points_(points)
    , radius_(radius)
    , orientations_(orientations)
    , element_(key * AiArrayGetNumElements(points))
{
}

Vector3 CurveKeyWriter::UpVector(int strand) const
{
    StrandTransform frame = StrandTransform::Identity();
    if (hair_.HasStrandToObjectTransforms() && !hair_.GetStrandToObjectTransforms(strand, 1, &frame))
    {
        frame = StrandTransform::Identity();
    }
    if (!hair_.IsUsingPerStrandRotationAngles())
    {
        return frame.column(1);
    }
    float angle = 0.0f;
    if (!hair_.GetPerStrandRotationAngles(strand, 1, &angle))
    {
        angle = 0.0f;
    }
    return RotateAroundAxis(frame.column(1), frame.column(2), angle - QuarterTurn);
}

void CurveKeyWriter::ReadStrand(int strand, int n, int firstVertex)
{
    strandPoints_.assign(std::size_t(n), Vector3(0.0f, 0.0f, 0.0f));
    if (!hair_.GetStrandPoints(strand, 0, n, strandPoints_.data(), ::Zantiv::Hirsuvel::CoordinateSpace_Object))
    {
        AiMsgError("[Hirsuvel] The points of strand %d cannot be read", strand);
        strandPoints_.assign(std::size_t(n), Vector3(0.0f, 0.0f, 0.0f));
    }
    widths_.clear();
    if (hair_.HasWidths())
    {
        widths_.resize(std::size_t(n));
        if (!hair_.GetWidths(firstVertex, n, widths_.data()))
        {
            widths_.clear();
        }
    }
}

void CurveKeyWriter::WriteElement(const Vector3& point, const Vector3* axis)
{
    AiArraySetVec(points_, element_, ToArnold(point));
    if (orientations_ != nullptr && axis != nullptr)
    {
        AiArraySetVec(orientations_, element_, ToArnold(*axis));
    }
    ++element_;
}

void CurveKeyWriter::WriteStrand(int strand, int n, int firstVertex)
{
    ReadStrand(strand, n, firstVertex);
    const bool oriented = orientations_ != nullptr;
    StrandTransform frame = StrandTransform::Identity();
    if (!linear_)
    {
        if (oriented)
        {
            const Vector3 direction = (strandPoints_[1] - strandPoints_[0]).Normalized();
            frame = StrandTransform::LookAt(strandPoints_[0], direction, UpVector(strand));
        }
        const Vector3 axis = frame.column(0);
        WriteElement(strandPoints_[0], &axis);
    }
    for (int m = 0; m < n; ++m)
    {
        const Vector3& point = strandPoints_[std::size_t(m)];
        AiArraySetFlt(radius_, radiusIndex_++, widths_.empty() ? 0.5f : widths_[std::size_t(m)]);
        if (oriented)
        {
            const Vector3 direction = m < n - 1 ? (strandPoints_[std::size_t(m) + 1] - point).Normalized()
                                                : (point - strandPoints_[std::size_t(m) - 1]).Normalized();
            frame = StrandTransform::LookAt(point, direction, frame.column(1));
        }
        const Vector3 axis = frame.column(0);
        WriteElement(point, &axis);
    }
    if (!linear_)
    {
        // The end copy carries the orientation of the strand's last point.
        const Vector3 axis = frame.column(0);
        WriteElement(strandPoints_.back(), &axis);
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
