#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/BackFacingStrandTest.h"

#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"
#include "Private/Hair/IHair.h"

#include <maya/M3dView.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

void BackFacingStrandTest::Prepare(const MDagPath& path)
{
    MMatrix modelView;
    M3dView::active3dView().modelViewMatrix(modelView);
    objectToView_ = path.inclusiveMatrix() * modelView;
    on_ = true;
}

bool BackFacingStrandTest::IsBackFacing(const Zantiv::Hirsuvel::IHair& hair, int strand) const
{
    Zantiv::Hirsuvel::Vector3 points[2];
    int pointCount = 0;
    if (!on_ || !hair.GetStrandPointCounts(strand, 1, &pointCount) || pointCount < 2 ||
        !hair.GetStrandPoints(strand, 0, 2, points, Zantiv::Hirsuvel::CoordinateSpace_Object))
    {
        return false;
    }
    const Zantiv::Hirsuvel::Vector3 direction = (points[1] - points[0]).Normalized();
    const auto transform = ToXform3(objectToView_);
    float z = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        z += transform(2, k) * direction[k];
    }
    return z < 0.0f;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
