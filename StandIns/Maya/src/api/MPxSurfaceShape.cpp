// Plug-in shape and locator base classes.
#include <maya/MPxComponentShape.h>
#include <maya/MPxLocatorNode.h>
#include <maya/MPxSurfaceShape.h>

#include <maya/MAttributeSpecArray.h>
#include <maya/MDagPath.h>
#include <maya/MDataBlock.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MPxGeometryIterator.h>
#include <maya/MSelectionList.h>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/PlugAccess.h"
#include "StandIns/Maya/src/graph/SelectionNames.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/nodes/BuiltinTypes.h"
#include "StandIns/Maya/src/nodes/ObjectGroups.h"

using namespace MayaHost;

MObject MPxSurfaceShape::mControlPoints;
MObject MPxSurfaceShape::mControlValueX;
MObject MPxSurfaceShape::mControlValueY;
MObject MPxSurfaceShape::mControlValueZ;
MObject MPxSurfaceShape::mHasHistoryOnCreate;
MObject MPxSurfaceShape::instObjGroups;
MObject MPxSurfaceShape::objectGroups;
MObject MPxSurfaceShape::objectGroupId;
MObject MPxSurfaceShape::objectGroupColor;
MObject MPxSurfaceShape::objectGrpCompList;
MObject MPxSurfaceShape::nodeBoundingBox;
MObject MPxSurfaceShape::nodeBoundingBoxMin;
MObject MPxSurfaceShape::nodeBoundingBoxMax;
MObject MPxSurfaceShape::isTemplated;

MObject MPxLocatorNode::underWorldObject;
MObject MPxLocatorNode::localPosition;
MObject MPxLocatorNode::localPositionX;
MObject MPxLocatorNode::localPositionY;
MObject MPxLocatorNode::localPositionZ;
MObject MPxLocatorNode::worldPosition;
MObject MPxLocatorNode::worldPositionX;
MObject MPxLocatorNode::worldPositionY;
MObject MPxLocatorNode::worldPositionZ;
MObject MPxLocatorNode::localScale;
MObject MPxLocatorNode::localScaleX;
MObject MPxLocatorNode::localScaleY;
MObject MPxLocatorNode::localScaleZ;
MObject MPxLocatorNode::nodeBoundingBox;
MObject MPxLocatorNode::nodeBoundingBoxMin;
MObject MPxLocatorNode::nodeBoundingBoxMax;
MObject MPxLocatorNode::worldMatrix;
MObject MPxLocatorNode::worldInverseMatrix;

namespace
{
MObject Point(const char* name, const char* brief, MObject* x, MObject* y, MObject* z, double defaultValue = 0.0)
{
    MFnNumericAttribute numeric;
    std::string n = name, b = brief;
    MObject cx = numeric.create((n + "X").c_str(), (b + "x").c_str(), MFnNumericData::kDouble, defaultValue);
    MObject cy = numeric.create((n + "Y").c_str(), (b + "y").c_str(), MFnNumericData::kDouble, defaultValue);
    MObject cz = numeric.create((n + "Z").c_str(), (b + "z").c_str(), MFnNumericData::kDouble, defaultValue);
    if (x)
        *x = cx;
    if (y)
        *y = cy;
    if (z)
        *z = cz;
    return numeric.create(name, brief, cx, cy, cz);
}

MObject BoundingBox(const char* name, const char* brief, MObject* min, MObject* max)
{
    MFnCompoundAttribute compound;
    MObject lo =
        Point((std::string(name) + "Min").c_str(), (std::string(brief) + "n").c_str(), nullptr, nullptr, nullptr);
    MObject hi =
        Point((std::string(name) + "Max").c_str(), (std::string(brief) + "x").c_str(), nullptr, nullptr, nullptr);
    MObject box = compound.create(name, brief);
    compound.addChild(lo);
    compound.addChild(hi);
    compound.setStorable(false);
    compound.setHidden(true);
    *min = lo;
    *max = hi;
    return box;
}

MPxSurfaceShape::MatchResult MatchSingleIndexed(const MSelectionList& item, const MAttributeSpecArray& attributePath,
                                                MSelectionList& list)
{
    if (attributePath.length() != 1)
        return MPxSurfaceShape::kMatchNone;
    const MAttributeSpec& attribute = attributePath[0];
    MFn::Type type = ComponentTypeOf(attribute.name().asChar());
    if (type == MFn::kInvalid)
        return MPxSurfaceShape::kMatchInvalidAttribute;
    if (attribute.dimensions() != 1)
        return MPxSurfaceShape::kMatchInvalidAttributeDim;
    MDagPath path;
    if (!item.getDagPath(0, path))
        return MPxSurfaceShape::kMatchNone;
    MFnSingleIndexedComponent fn;
    MObject component = fn.create(type);
    MAttributeIndex index = attribute[0];
    if (!index.hasValidRange())
        fn.setCompleteData(0);
    else
    {
        int lo = 0, hi = 0;
        index.getLower(lo);
        index.getUpper(hi);
        if (lo < 0 || hi < lo)
            return MPxSurfaceShape::kMatchInvalidAttributeRange;
        for (int i = lo; i <= hi; ++i)
            fn.addElement(i);
    }
    list.add(path, component);
    return MPxSurfaceShape::kMatchOk;
}
} // namespace

void MPxSurfaceShape::InitializeBaseAttributes()
{
    MFnNumericAttribute numeric;
    mControlPoints = Point("controlPoints", "cp", &mControlValueX, &mControlValueY, &mControlValueZ);
    numeric.setObject(mControlPoints);
    numeric.setArray(true);
    numeric.setUsesArrayDataBuilder(true);
    Add(mControlPoints);
    mHasHistoryOnCreate = numeric.create("hasHistoryOnCreate", "hhoc", MFnNumericData::kBoolean, 0);
    numeric.setHidden(true);
    Add(mHasHistoryOnCreate);
    // Every DAG node has the object groups; the shape base class names them.
    const ObjectGroupAttributes& groups = ObjectGroups();
    instObjGroups = groups.instObjGroups;
    objectGroups = groups.objectGroups;
    objectGroupId = groups.objectGroupId;
    objectGroupColor = groups.objectGroupColor;
    objectGrpCompList = groups.objectGrpCompList;
    nodeBoundingBox = BoundingBox("boundingBox", "bb", &nodeBoundingBoxMin, &nodeBoundingBoxMax);
    Add(nodeBoundingBox);
}

void MPxLocatorNode::InitializeBaseAttributes()
{
    MFnNumericAttribute numeric;
    underWorldObject = numeric.create("underWorldObject", "uwo", MFnNumericData::kBoolean, 0);
    numeric.setHidden(true);
    Add(underWorldObject);
    localPosition = Point("localPosition", "lp", &localPositionX, &localPositionY, &localPositionZ);
    Add(localPosition);
    worldPosition = Point("worldPosition", "wp", &worldPositionX, &worldPositionY, &worldPositionZ);
    numeric.setObject(worldPosition);
    numeric.setArray(true);
    numeric.setWritable(false);
    numeric.setStorable(false);
    Add(worldPosition);
    localScale = Point("localScale", "los", &localScaleX, &localScaleY, &localScaleZ, 1.0);
    Add(localScale);
    nodeBoundingBox = BoundingBox("boundingBox", "bb", &nodeBoundingBoxMin, &nodeBoundingBoxMax);
    Add(nodeBoundingBox);
    // The DAG node's matrices, named here so that locators can depend on where they are placed.
    worldMatrix = MObject(Session::Get().initializingType->findAttribute("worldMatrix")->shared_from_this());
    worldInverseMatrix =
        MObject(Session::Get().initializingType->findAttribute("worldInverseMatrix")->shared_from_this());
}

MPxSurfaceShape::MPxSurfaceShape() = default;
MPxSurfaceShape::~MPxSurfaceShape() = default;
bool MPxSurfaceShape::isBounded() const
{
    return false;
}
MBoundingBox MPxSurfaceShape::boundingBox() const
{
    return MBoundingBox();
}
MObject MPxSurfaceShape::localShapeInAttr() const
{
    return MObject();
}
MObject MPxSurfaceShape::localShapeOutAttr() const
{
    return MObject();
}
MObject MPxSurfaceShape::worldShapeOutAttr() const
{
    return MObject();
}
MObject MPxSurfaceShape::cachedShapeAttr() const
{
    return MObject();
}
MObject MPxSurfaceShape::geometryData() const
{
    return MObject();
}
void MPxSurfaceShape::closestPoint(const MPoint& toThisPoint, MPoint& theClosestPoint, double) const
{
    theClosestPoint = toThisPoint;
}
void MPxSurfaceShape::transformUsing(const MMatrix&, const MObjectArray&, MVertexCachingMode, MPointArray*) {}
void MPxSurfaceShape::weightedTransformUsing(const MTransformationMatrix&, const MMatrix*, const MObjectArray&,
                                             MVertexCachingMode, MPointArray*, const MPlane*)
{
}
bool MPxSurfaceShape::vertexOffsetDirection(MObject&, MVectorArray&, MVertexOffsetMode, bool, MVectorArray*)
{
    return false;
}
MPxGeometryIterator* MPxSurfaceShape::geometryIteratorSetup(MObjectArray&, MObject&, bool)
{
    return nullptr;
}
bool MPxSurfaceShape::acceptsGeometryIterator(bool)
{
    return false;
}
bool MPxSurfaceShape::acceptsGeometryIterator(MObject&, bool, bool)
{
    return false;
}
MPxSurfaceShape::MatchResult MPxSurfaceShape::matchComponent(const MSelectionList& item,
                                                             const MAttributeSpecArray& attributePath,
                                                             MSelectionList& list)
{
    return MatchSingleIndexed(item, attributePath, list);
}
bool MPxSurfaceShape::match(const MSelectionMask& mask, const MObjectArray& componentList) const
{
    return componentList.length() == 0 && mask.intersects(MSelectionMask::kSelectPluginShapes);
}
MSelectionMask MPxSurfaceShape::getShapeSelectionMask() const
{
    return MSelectionMask(MSelectionMask::kSelectPluginShapes);
}
MSelectionMask MPxSurfaceShape::getComponentSelectionMask() const
{
    return MSelectionMask();
}
MObject MPxSurfaceShape::createFullVertexGroup() const
{
    return MObject();
}
bool MPxSurfaceShape::deleteComponents(const MObjectArray&, MDoubleArray&)
{
    return false;
}
bool MPxSurfaceShape::undeleteComponents(const MObjectArray&, MDoubleArray&)
{
    return false;
}
void MPxSurfaceShape::componentToPlugs(MObject&, MSelectionList&) const {}

void MPxSurfaceShape::childChanged(MChildChanged)
{
    Node* node = hostNode();
    if (node && node->alive)
        if (Attribute* box = node->findAttribute("boundingBox"))
            node->scene->dirtyPlug(node, WholeAttributePath(box));
}

bool MPxSurfaceShape::hasActiveComponents() const
{
    return activeComponents().length() > 0;
}

MObjectArray MPxSurfaceShape::activeComponents() const
{
    MObjectArray result;
    Node* node = hostNode();
    if (!node || !node->alive)
        return result;
    for (const auto& item : node->scene->activeSelection())
        if (item.node.get() == node && item.component)
            result.append(MObject(item.component));
    return result;
}

MStatus MPxSurfaceShape::setRenderable(bool renderable)
{
    renderable_ = renderable;
    return MS::kSuccess;
}

MMatrix MPxSurfaceShape::getWorldMatrix(MDataBlock&, unsigned int instanceGeom)
{
    Node* node = hostNode();
    if (!node)
        return MMatrix();
    Attribute* world = node->findAttribute("worldMatrix");
    PlugPath element = WholeAttributePath(world);
    element.index[0] = static_cast<int>(instanceGeom);
    int component = -1;
    Slot* slot = node->scene->evaluate(node, element, &component);
    auto* data = slot ? dynamic_cast<MatrixData*>(slot->value.data.get()) : nullptr;
    return data ? data->matrix : MMatrix();
}

MPxComponentShape::MPxComponentShape() = default;
MPxComponentShape::~MPxComponentShape() = default;

void MPxComponentShape::componentToPlugs(MObject& component, MSelectionList& list) const
{
    MFnSingleIndexedComponent fn(component);
    MIntArray elements;
    if (!fn.getElements(elements))
        return;
    MPlug points(thisMObject(), mControlPoints);
    for (int e : elements)
        list.add(points.elementByLogicalIndex(static_cast<unsigned int>(e)));
}

MPxSurfaceShape::MatchResult MPxComponentShape::matchComponent(const MSelectionList& item,
                                                               const MAttributeSpecArray& attributePath,
                                                               MSelectionList& list)
{
    return MatchSingleIndexed(item, attributePath, list);
}

bool MPxComponentShape::match(const MSelectionMask& mask, const MObjectArray& componentList) const
{
    if (componentList.length() == 0)
        return mask.intersects(MSelectionMask::kSelectPluginShapes);
    return mask.intersects(MSelectionMask::kSelectMeshVerts) || mask.intersects(MSelectionMask::kSelectEditPoints);
}

MObject MPxComponentShape::createFullVertexGroup() const
{
    MFnSingleIndexedComponent fn;
    MObject component = fn.create(MFn::kMeshVertComponent);
    MPlug points(thisMObject(), mControlPoints);
    fn.setCompleteData(static_cast<int>(points.numElements()));
    return component;
}

void MPxComponentShape::transformUsing(const MMatrix& matrix, const MObjectArray& componentList, MVertexCachingMode,
                                       MPointArray*)
{
    MPointArray points;
    getControlPoints(&points);
    std::vector<bool> selected(points.length(), componentList.length() == 0);
    for (const MObject& c : componentList)
    {
        MFnSingleIndexedComponent fn(c);
        MIntArray elements;
        fn.getElements(elements);
        for (int e : elements)
            if (e >= 0 && static_cast<unsigned>(e) < selected.size())
                selected[static_cast<unsigned>(e)] = true;
    }
    for (unsigned i = 0; i < points.length(); ++i)
        if (selected[i])
            points[i] = points[i] * matrix;
    setControlPoints(&points);
}

MStatus MPxComponentShape::getControlPoints(MPointArray* controlPoints)
{
    if (!controlPoints)
        return MS::kInvalidParameter;
    controlPoints->clear();
    MPlug points(thisMObject(), mControlPoints);
    MIntArray indices;
    points.getExistingArrayAttributeIndices(indices);
    for (int i : indices)
    {
        MPlug element = points.elementByLogicalIndex(static_cast<unsigned int>(i));
        while (controlPoints->length() <= static_cast<unsigned>(i))
            controlPoints->append(MPoint());
        (*controlPoints)[static_cast<unsigned>(i)] =
            MPoint(element.child(0).asDouble(), element.child(1).asDouble(), element.child(2).asDouble());
    }
    return MS::kSuccess;
}

MStatus MPxComponentShape::setControlPoints(MPointArray* controlPoints)
{
    if (!controlPoints)
        return MS::kInvalidParameter;
    MPlug points(thisMObject(), mControlPoints);
    for (unsigned i = 0; i < controlPoints->length(); ++i)
    {
        MPlug element = points.elementByLogicalIndex(i);
        Value v;
        v.setNumericType(MFnNumericData::k3Double);
        v.set(0, (*controlPoints)[i].x);
        v.set(1, (*controlPoints)[i].y);
        v.set(2, (*controlPoints)[i].z);
        MStatus s = WritePlug(element, v);
        if (!s)
            return s;
    }
    return MS::kSuccess;
}

MObject MPxComponentShape::localShapeInAttr() const
{
    return mControlPoints;
}

MPxLocatorNode::MPxLocatorNode() = default;
MPxLocatorNode::~MPxLocatorNode() = default;
bool MPxLocatorNode::isBounded() const
{
    return false;
}
MBoundingBox MPxLocatorNode::boundingBox() const
{
    return MBoundingBox();
}
