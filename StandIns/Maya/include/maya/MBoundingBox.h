// Axis-aligned bounding box; a default box is empty and takes the first point expanded into it.
#pragma once

#include <maya/MPoint.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class MMatrix;

class OPENMAYA_EXPORT MBoundingBox
{
public:
    MBoundingBox();
    MBoundingBox(const MPoint& corner1, const MPoint& corner2);

    void clear();
    void expand(const MPoint& point);
    void expand(const MBoundingBox& box);
    /// Transforms the eight corners and keeps their bounds.
    void transformUsing(const MMatrix& matrix);
    bool contains(const MPoint& point) const;
    bool intersects(const MBoundingBox& box, double tolerance = 0.0) const;
    bool isEmpty() const { return empty_; }

    double width() const;
    double height() const;
    double depth() const;
    MPoint center() const;
    MPoint min() const;
    MPoint max() const;

private:
    MPoint min_;
    MPoint max_;
    bool empty_ = true;
};
