#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/ProceduralCurveLists.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/CurveStrands.h"
#include "Plugins/Hirsuvel/Private/IHair2__deprecated.h"
#include "Private/Hair/IHair.h"
#include "Private/IFunction.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

using ::Zantiv::Hirsuvel::StrandTransform;
using ::Zantiv::Hirsuvel::Vector3;

const char* const LinearMinimumMessage = "[Hirsuvel] A minimum of 2 curve points is required linear basis!";
const char* const CubicMinimumMessage = "[Hirsuvel] A minimum of 4 curve points is required for non-linear basis!";

AtVector ToArnold(const Vector3& v)
{
    return AtVector(v[0], v[1], v[2]);
}

/// Appends the strand's radii: c = n (linear) or n - 2 samples of radius × curve(i / c), then for a non-linear
/// basis the first and last doubled.
void AppendRadii(std::vector<float>& radii, int n, bool linear, const RadiusProfile& profile)
{
    const std::size_t first = radii.size();
    const int samples = linear ? n : n - 2;
    for (int i = 0; i < samples; ++i)
    {
        const float factor = profile.curve != nullptr ? profile.curve->Evaluate(float(i) / float(samples)) : 1.0f;
        radii.push_back(profile.radius * factor);
    }
    if (!linear)
    {
        radii.insert(radii.begin() + std::ptrdiff_t(first), radii[first]);
        radii.push_back(radii.back());
    }
}

/// Appends the Y axes of the frames on the strand's segments (the reference (0, 0, 1) for the first, the frame
/// before's Y axis after it), the last one twice, and the two end copies of the non-linear basis.
void AppendOrientations(std::vector<AtVector>& orientations, const std::vector<Vector3>& points)
{
    const std::size_t first = orientations.size();
    StrandTransform frame = StrandTransform::Identity();
    for (std::size_t p = 1; p < points.size(); ++p)
    {
        const Vector3 direction = (points[p] - points[p - 1]).Normalized();
        const Vector3 reference = p == 1 ? Vector3(0.0f, 0.0f, 1.0f) : frame.column(1);
        frame = StrandTransform::LookAt(points[p - 1], direction, reference);
        orientations.push_back(ToArnold(frame.column(1)));
    }
    orientations.push_back(orientations.back());
    orientations.insert(orientations.begin() + std::ptrdiff_t(first), orientations[first]);
    orientations.push_back(orientations.back());
}

} // namespace

ProceduralCurveLists BuildProceduralCurveLists(const ::Zantiv::Hirsuvel::IHair& hair,
                                               const Plugins::Hirsuvel::IHair2__deprecated& older, bool linear,
                                               bool oriented, const RadiusProfile& radius)
{
    const CurveStrands strands = SelectCurveStrands(hair, linear, LinearMinimumMessage, CubicMinimumMessage);
    ProceduralCurveLists lists;
    const std::size_t elements = std::size_t(strands.ElementCount(linear));
    lists.points.reserve(elements);
    lists.radius.reserve(elements);
    const bool withOrientations = oriented && !linear;
    lists.orientations.reserve(withOrientations ? elements : 0);
    std::vector<Vector3> points;
    for (std::size_t i = 0; i < strands.size(); ++i)
    {
        const int s = strands.strands[i];
        const int n = strands.pointCounts[i];
        points.assign(std::size_t(n), Vector3(0.0f, 0.0f, 0.0f));
        if (!hair.GetStrandPoints(s, 0, n, points.data(), ::Zantiv::Hirsuvel::CoordinateSpace_Object))
        {
            AiMsgError("[Hirsuvel] The points of strand %d cannot be read", s);
            points.assign(std::size_t(n), Vector3(0.0f, 0.0f, 0.0f));
        }
        if (!linear)
        {
            lists.points.push_back(ToArnold(points.front()));
        }
        for (const Vector3& point : points)
        {
            lists.points.push_back(ToArnold(point));
        }
        if (!linear)
        {
            lists.points.push_back(ToArnold(points.back()));
        }
        AppendRadii(lists.radius, n, linear, radius);
        if (withOrientations)
        {
            AppendOrientations(lists.orientations, points);
        }
        lists.numPoints.push_back(std::uint32_t(linear ? n : n + 2));
        const MPoint uv = older.GetTextureCoordinate(s, 0, 0);
        lists.uParam.push_back(float(uv.x));
        lists.vParam.push_back(float(uv.y));
        lists.curveIds.push_back(std::uint32_t(s));
    }
    return lists;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
