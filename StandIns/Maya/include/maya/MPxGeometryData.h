// Base class of plug-in geometry data: plug-in data with a transformation and component iteration.
#pragma once

#include <maya/MIntArray.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MObjectArray.h>
#include <maya/MPxData.h>
#include <maya/MPxGeometryIterator.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MPxGeometryData : public MPxData
{
public:
    MPxGeometryData();
    ~MPxGeometryData() override;

    virtual MPxGeometryIterator* iterator(MObjectArray& componentList, MObject& component, bool useComponents);
    virtual MPxGeometryIterator* iterator(MObjectArray& componentList, MObject& component, bool useComponents,
                                          bool world) const;
    virtual bool updateCompleteVertexGroup(MObject& component) const;
    virtual bool deleteComponent(const MObjectArray& compList);
    virtual bool deleteComponentsFromGroups(const MObjectArray& compList, MIntArray& groupIdArray,
                                            MObjectArray& groupComponentArray, MObject& componentList);
    virtual bool smartCopy(const MPxGeometryData* source);

    void setMatrix(const MMatrix& matrix);
    const MMatrix& matrix() const;
    bool matrix(MMatrix& matrix) const;

private:
    MMatrix matrix_;
};
