// PartingDisplay: one parting as the parting manipulator draws it: its root in world space, the plane standing up
// along its normal, and the frame whose rows are the plane's x axis (normal x side), normal, side and the root.
#pragma once

#include <maya/MEulerRotation.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MVector.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

struct PartingDisplay
{
    /// The parting of the root and rotation (XYZ Euler angles) given in world space, and its threshold.
    static PartingDisplay Make(const MPoint& position, const MVector& rotation, float threshold)
    {
        const MMatrix turn = MEulerRotation(rotation.x, rotation.y, rotation.z, MEulerRotation::kXYZ).asMatrix();
        PartingDisplay parting;
        parting.position = position;
        parting.normal = MVector(turn[1][0], turn[1][1], turn[1][2]);
        parting.side = MVector(turn[2][0], turn[2][1], turn[2][2]);
        parting.threshold = threshold;
        const MVector x = parting.normal ^ parting.side;
        const double rows[4][4] = {{x.x, x.y, x.z, 0.0},
                                   {parting.normal.x, parting.normal.y, parting.normal.z, 0.0},
                                   {parting.side.x, parting.side.y, parting.side.z, 0.0},
                                   {position.x, position.y, position.z, 1.0}};
        parting.frame = MMatrix(rows);
        return parting;
    }

    /// The root in world space.
    MPoint position;
    /// The direction the plane stands up in (row 1 of the rotation).
    MVector normal;
    /// The plane's normal (row 2 of the rotation).
    MVector side;
    /// Half-width of the plane.
    float threshold = 0.0f;
    MMatrix frame;
};

/// How tall the drawn parting plane and its threshold bars stand along the normal.
inline constexpr double PartingPlaneHeight = 20.0;

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
