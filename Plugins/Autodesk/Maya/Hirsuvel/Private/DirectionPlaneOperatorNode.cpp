#include "Plugins/Autodesk/Maya/Hirsuvel/Private/DirectionPlaneOperatorNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/StackQueries.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include "NativeTools/Assert.h"

#include <cmath>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MStatus DirectionPlaneOperatorNode::Compute(MDataBlock&, const Hair& input, Hair&)
{
    if (!shapePath_.isValid())
    {
        const MObject hairTm = FindStackShapeTransform(thisMObject());
        if (!ZANTIV_CHECK(MObject::kNullObj != hairTm))
        {
            return MS::kFailure;
        }
        MDagPath::getAPathTo(hairTm, shapePath_);
    }
    hairBoundingBox_ = ToMBoundingBox(input.GetBoundingBox());
    return MS::kSuccess;
}

Geometry::Matrix<3, 4, float> DirectionPlaneOperatorNode::GetDirectionPlaneRotation(double x, double y, double z)
{
    const float cx = std::cos(float(x));
    const float sx = std::sin(float(x));
    const float cy = std::cos(float(y));
    const float sy = std::sin(float(y));
    const float cz = std::cos(float(z));
    const float sz = std::sin(float(z));
    using M = Geometry::Matrix<3, 4, float>;
    const M rx(1.0f, 0.0f, 0.0f, 0.0f, cx, sx, 0.0f, -sx, cx, 0.0f, 0.0f, 0.0f);
    const M rz(cz, sz, 0.0f, -sz, cz, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    const M ry(cy, 0.0f, sy, 0.0f, 1.0f, 0.0f, -sy, 0.0f, cy, 0.0f, 0.0f, 0.0f);
    return ry * (rz * rx);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
