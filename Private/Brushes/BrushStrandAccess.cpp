#include "Private/Brushes/BrushStrandAccess.h"

#include "Private/Hair/IHair.h"

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

StrandTransform InverseTransform(const StrandTransform& transform)
{
    StrandTransform inverse;
    Geometry::InvertTransform(inverse, transform, true);
    return inverse;
}

bool ReadStrandPoints(const IHair& hair, int strand, int space, std::vector<Vector3>& points)
{
    int count = 0;
    if (!hair.GetStrandPointCounts(strand, 1, &count) || count <= 0)
    {
        points.clear();
        return false;
    }
    points.resize(std::size_t(count));
    if (!hair.GetStrandPoints(strand, 0, count, points.data(), space))
    {
        points.clear();
        return false;
    }
    return true;
}

StrandTransform ReadStrandTransform(const IHair& hair, int strand)
{
    StrandTransform transform = StrandTransform::Identity();
    if (!hair.GetStrandToObjectTransforms(strand, 1, &transform))
    {
        transform = StrandTransform::Identity();
    }
    return transform;
}

float PolylineLength(const std::vector<Vector3>& points)
{
    float length = 0.0f;
    for (std::size_t j = 1; j < points.size(); ++j)
    {
        length += (points[j] - points[j - 1]).length();
    }
    return length;
}

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
