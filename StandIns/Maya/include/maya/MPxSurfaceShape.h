// Base class of plug-in shapes: DAG shapes with geometry attributes, bounding boxes, components and component
// iteration. Drawing is not part of this base.
#pragma once

#include <maya/MBoundingBox.h>
#include <maya/MDoubleArray.h>
#include <maya/MMatrix.h>
#include <maya/MObjectArray.h>
#include <maya/MPlane.h>
#include <maya/MPointArray.h>
#include <maya/MPxNode.h>
#include <maya/MSelectionMask.h>
#include <maya/MTransformationMatrix.h>
#include <maya/MVectorArray.h>

class MAttributeSpecArray;
class MSelectionList;
class MPxGeometryIterator;
class MDataBlock;

class OPENMAYA_EXPORT MPxSurfaceShape : public MPxNode
{
public:
    enum MatchResult
    {
        kMatchOk,
        kMatchNone,
        kMatchTooMany,
        kMatchInvalidName,
        kMatchInvalidAttribute,
        kMatchInvalidAttributeIndex,
        kMatchInvalidAttributeRange,
        kMatchInvalidAttributeDim
    };
    enum MVertexCachingMode
    {
        kNoPointCaching,
        kSavePoints,
        kRestorePoints,
        kUpdatePoints
    };
    enum MVertexOffsetMode
    {
        kNormal,
        kUNormal,
        kVNormal,
        kBoth,
        kUVNTriad
    };
    enum MChildChanged
    {
        kObjectChanged,
        kBoundingBoxChanged
    };

    MPxSurfaceShape();
    ~MPxSurfaceShape() override;
    MPxNode::Type type() const override { return kSurfaceShape; }

    virtual bool isBounded() const;
    virtual MBoundingBox boundingBox() const;
    virtual MObject localShapeInAttr() const;
    virtual MObject localShapeOutAttr() const;
    virtual MObject worldShapeOutAttr() const;
    virtual MObject cachedShapeAttr() const;
    virtual MObject geometryData() const;
    virtual void closestPoint(const MPoint& toThisPoint, MPoint& theClosestPoint, double tolerance = 0.1) const;
    virtual void transformUsing(const MMatrix& matrix, const MObjectArray& componentList,
                                MVertexCachingMode cachingMode = kNoPointCaching, MPointArray* pointCache = nullptr);
    virtual void weightedTransformUsing(const MTransformationMatrix& xform, const MMatrix* space,
                                        const MObjectArray& componentList, MVertexCachingMode cachingMode,
                                        MPointArray* pointCache, const MPlane* freezePlane);
    virtual bool vertexOffsetDirection(MObject& component, MVectorArray& direction, MVertexOffsetMode mode = kNormal,
                                       bool normalize = true, MVectorArray* faceDirections = nullptr);
    virtual MPxGeometryIterator* geometryIteratorSetup(MObjectArray& componentList, MObject& components,
                                                       bool forReadOnly = false);
    virtual bool acceptsGeometryIterator(bool writeable = true);
    virtual bool acceptsGeometryIterator(MObject& component, bool writeable = true, bool forReadOnly = false);
    virtual MatchResult matchComponent(const MSelectionList& item, const MAttributeSpecArray& attributePath,
                                       MSelectionList& list);
    virtual bool match(const MSelectionMask& mask, const MObjectArray& componentList) const;
    virtual MSelectionMask getShapeSelectionMask() const;
    virtual MSelectionMask getComponentSelectionMask() const;
    virtual MObject createFullVertexGroup() const;
    virtual bool deleteComponents(const MObjectArray& componentList, MDoubleArray& undoInfo);
    virtual bool undeleteComponents(const MObjectArray& componentList, MDoubleArray& undoInfo);
    virtual void componentToPlugs(MObject& component, MSelectionList& list) const;
    virtual bool canMakeLive() const { return false; }

    /// Tells the host the shape changed (geometry or bounding box).
    void childChanged(MChildChanged state = kObjectChanged);
    bool hasActiveComponents() const;
    MObjectArray activeComponents() const;
    MStatus setRenderable(bool renderable);
    bool renderable() const { return renderable_; }
    /// The world matrix of an instance of the shape.
    MMatrix getWorldMatrix(MDataBlock& block, unsigned int instanceGeom);
    MObject convertToTweakNodePlug(MPlug& plug) const
    {
        (void)plug;
        return MObject();
    }

    static MObject mControlPoints;
    static MObject mControlValueX;
    static MObject mControlValueY;
    static MObject mControlValueZ;
    static MObject mHasHistoryOnCreate;
    static MObject instObjGroups;
    static MObject objectGroups;
    static MObject objectGroupId;
    static MObject objectGroupColor;
    static MObject objectGrpCompList;
    static MObject nodeBoundingBox;
    static MObject nodeBoundingBoxMin;
    static MObject nodeBoundingBoxMax;
    static MObject isTemplated;

    // Host side: the attributes of the abstract shape type.
    static void InitializeBaseAttributes();

private:
    bool renderable_ = false;
};
