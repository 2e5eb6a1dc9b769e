// Base class of plug-in shapes whose components are control points kept in the mControlPoints attribute.
#pragma once

#include <maya/MPxSurfaceShape.h>

class MPointArray;

class OPENMAYA_EXPORT MPxComponentShape : public MPxSurfaceShape
{
public:
    MPxComponentShape();
    ~MPxComponentShape() override;

    void componentToPlugs(MObject& component, MSelectionList& list) const override;
    MatchResult matchComponent(const MSelectionList& item, const MAttributeSpecArray& attributePath,
                               MSelectionList& list) override;
    bool match(const MSelectionMask& mask, const MObjectArray& componentList) const override;
    MObject createFullVertexGroup() const override;
    void transformUsing(const MMatrix& matrix, const MObjectArray& componentList,
                        MVertexCachingMode cachingMode = kNoPointCaching, MPointArray* pointCache = nullptr) override;

    virtual MStatus getControlPoints(MPointArray* controlPoints);
    virtual MStatus setControlPoints(MPointArray* controlPoints);
    MObject localShapeInAttr() const override;
};
