#include "Plugins/Autodesk/Maya/Hirsuvel/Private/LegacyViewHelpers.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Hair.h"

#include <maya/MVector.h>

// GLEW alone declares OpenGL (gl.h before it would clash with files that load GL entry points).
#include <GL/glew.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

LightingOff::LightingOff()
    : wasOn_(glIsEnabled(GL_LIGHTING) == GL_TRUE)
{
    if (wasOn_)
    {
        glDisable(GL_LIGHTING);
    }
}

LightingOff::~LightingOff()
{
    if (wasOn_)
    {
        glEnable(GL_LIGHTING);
    }
}

PointSizeScope::PointSizeScope(float size)
{
    glGetFloatv(GL_POINT_SIZE, &previous_);
    glPointSize(size);
}

PointSizeScope::~PointSizeScope()
{
    glPointSize(previous_);
}

double AlignedDepth(const MPoint& objectPoint, const MMatrix& alignment)
{
    MPoint p = objectPoint;
    p.cartesianize();
    return (p * alignment).z;
}

bool StrandFacesAway(const Hair& hair, int strand, const MMatrix& toView)
{
    if (hair.GetStrandPointCount(strand) < 2)
    {
        return false;
    }
    MVector direction =
        hair.GetStrandPointInObjectCoordinates(strand, 1) - hair.GetStrandPointInObjectCoordinates(strand, 0);
    direction.normalize();
    return (direction * toView).z < 0.0;
}

bool HitsPoint(M3dView& view, const MPoint& point)
{
    view.beginSelect();
    glBegin(GL_POINTS);
    glVertex3d(point.x, point.y, point.z);
    glEnd();
    return view.endSelect() > 0;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
