#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DirectionPlaneOperatorNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include "Geometry/Native/Rotations.h"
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
    return Geometry::RotationAboutY(float(y)) *
           (Geometry::RotationAboutZ(float(z)) * Geometry::RotationAboutX(float(x)));
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
