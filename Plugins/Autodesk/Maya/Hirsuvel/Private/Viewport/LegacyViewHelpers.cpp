#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/LegacyViewHelpers.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Private/StrandGroupApplicationTester.h"

#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MVector.h>

// GLEW alone declares OpenGL (gl.h before it would clash with files that load GL entry points).
#include <GL/glew.h>

#include <vector>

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

bool AddStrandGroup(Zantiv::Hirsuvel::StrandGroupApplicationTester& tester, int group,
                    MFnSingleIndexedComponent& component)
{
    tester.SetAllowedGroup(group);
    std::vector<int> groupStrands;
    tester.GetApplicableStrands(groupStrands);
    for (const int strandInGroupIndex : groupStrands)
    {
        if (!ZANTIV_CHECK_MSTATUS_TEXT(component.addElement(strandInGroupIndex),
                                       "fnComponent.addElement( strandInGroupIndex )"))
        {
            return false;
        }
    }
    return true;
}

std::vector<int> PointsHit(M3dView& view, const PickCandidates& candidates)
{
    const std::size_t count = candidates.indices.size();
    std::vector<int> hit;
    if (count == 0)
    {
        return hit;
    }
    // A hit record holds its name count, two depths and the names: one name here, with room for a deeper stack.
    std::vector<GLuint> records(8 * count + 16);
    view.beginSelect(records.data(), int(records.size()));
    for (std::size_t i = 0; i < count; ++i)
    {
        glLoadName(GLuint(i));
        glBegin(GL_POINTS);
        glVertex3dv(&candidates.xyz[3 * i]);
        glEnd();
    }
    const int hitCount = view.endSelect();
    if (hitCount < 0)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            const double* p = &candidates.xyz[3 * i];
            if (HitsPoint(view, MPoint(p[0], p[1], p[2])))
            {
                hit.push_back(candidates.indices[i]);
            }
        }
        return hit;
    }
    std::vector<bool> named(count, false);
    std::size_t at = 0;
    for (int record = 0; record < hitCount && at < records.size(); ++record)
    {
        const std::size_t names = records[at];
        const std::size_t last = at + 2 + names;
        if (names > 0 && last < records.size() && records[last] < count)
        {
            named[records[last]] = true;
        }
        at += 3 + names;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        if (named[i])
        {
            hit.push_back(candidates.indices[i]);
        }
    }
    return hit;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
