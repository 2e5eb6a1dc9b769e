// Iteration over guide control points.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/ControlPointIterator.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"
#include "Private/GuideEditing/GuideControlPointsData.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

ControlPointIterator::ControlPointIterator(const Zantiv::Hirsuvel::GuideControlPointsData* controlPoints,
                                           MObjectArray& components)
    : MPxGeometryIterator(const_cast<Zantiv::Hirsuvel::GuideControlPointsData*>(controlPoints), components)
    , controlPoints_(controlPoints)
{
    reset();
}

ControlPointIterator::ControlPointIterator(const Zantiv::Hirsuvel::GuideControlPointsData* controlPoints,
                                           MObject& component)
    : MPxGeometryIterator(const_cast<Zantiv::Hirsuvel::GuideControlPointsData*>(controlPoints), component)
    , controlPoints_(controlPoints)
{
    reset();
}

const Zantiv::Hirsuvel::GuideControlPointsData* ControlPointIterator::GetControlPoints() const
{
    if (controlPoints_ == nullptr)
    {
        ReportCheckFailure(ZANTIV_LOCATION, "GetControlPoints() != nullptr", "");
    }
    return controlPoints_;
}

void ControlPointIterator::reset()
{
    MPxGeometryIterator::reset();
    setCurrentPoint(0);
    if (GetControlPoints() != nullptr)
    {
        setMaxPoints(static_cast<unsigned int>(iteratorCount()));
    }
}

int ControlPointIterator::iteratorCount() const
{
    const Zantiv::Hirsuvel::GuideControlPointsData* data = GetControlPoints();
    return data != nullptr ? data->GetControlPointCount() : 0;
}

MPoint ControlPointIterator::point() const
{
    const Zantiv::Hirsuvel::GuideControlPointsData* data = GetControlPoints();
    return data != nullptr ? ToMPoint(data->GetControlPoint(index())) : MPoint(0.0, 0.0, 0.0, 1.0);
}

void ControlPointIterator::setPoint(const MPoint&) const
{
    ZANTIV_LOG_WARNING("*** ControlPointIterator::setPoint() can mess up strands!");
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
