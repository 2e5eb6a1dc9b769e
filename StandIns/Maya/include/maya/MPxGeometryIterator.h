// Base class of iterators over the components (points) of plug-in geometry.
#pragma once

#include <maya/MObjectArray.h>
#include <maya/MPoint.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MPxGeometryIterator
{
public:
    MPxGeometryIterator(void* userGeometry, MObjectArray& components);
    MPxGeometryIterator(void* userGeometry, MObject& components);
    virtual ~MPxGeometryIterator();

    virtual bool isDone() const;
    virtual void next();
    virtual void reset();
    virtual void component(MObject& component);
    virtual bool hasPoints() const;
    virtual int iteratorCount() const;
    virtual MPoint point() const;
    virtual void setPoint(const MPoint& point) const;
    virtual int setPointGetNext(MPoint& point);
    virtual int index() const;
    virtual bool hasNormals() const;
    virtual int indexUnsimplified() const;

    void* geometry() const;
    void setCurrentPoint(unsigned int index);
    unsigned int currentPoint() const;
    void setMaxPoints(unsigned int count);
    unsigned int maxPoints() const;
    void setObject(MPxGeometryIterator* owner) { (void)owner; }

private:
    void* geometry_;
    unsigned int current_ = 0;
    unsigned int maxPoints_ = 0;
};
