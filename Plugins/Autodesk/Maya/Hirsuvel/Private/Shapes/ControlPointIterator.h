// A Maya geometry iterator over the guide control points an edit-guides shape holds: Maya's generic tools read
// the points through it; writes are refused with a warning, since moving control points behind the guides'
// back would tear the strands.
#pragma once

#include <maya/MObject.h>
#include <maya/MObjectArray.h>
#include <maya/MPoint.h>
#include <maya/MPxGeometryIterator.h>

namespace Zantiv::Hirsuvel
{
class GuideControlPointsData;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The control-point data is not owned: it must outlive the iterator. Without data the iterator is empty and its
/// reads report the missing data.
class ControlPointIterator : public MPxGeometryIterator
{
public:
    ControlPointIterator(const Zantiv::Hirsuvel::GuideControlPointsData* controlPoints, MObjectArray& components);
    ControlPointIterator(const Zantiv::Hirsuvel::GuideControlPointsData* controlPoints, MObject& component);

    /// Back to the first point; the point count is the data's control-point count.
    void reset() override;
    bool hasPoints() const override { return true; }
    int iteratorCount() const override;
    /// The control point at index() (a zero vector past the end) with w = 1; the origin without data.
    MPoint point() const override;
    /// Changes nothing; writes a warning.
    void setPoint(const MPoint& point) const override;

private:
    /// The data, or null after reporting that it is missing.
    const Zantiv::Hirsuvel::GuideControlPointsData* GetControlPoints() const;

    const Zantiv::Hirsuvel::GuideControlPointsData* controlPoints_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
