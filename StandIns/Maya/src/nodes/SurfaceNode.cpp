// The NURBS surface node: its own geometry (cachedSurface) or the one its create input receives, with the offsets
// of moved CVs (controlPoints, by u-major CV index), output in object space (local) and per instance in world space
// (worldSpace).
#include "StandIns/Maya/src/nodes/SurfaceNode.h"

#include <maya/MArrayDataHandle.h>
#include <maya/MDataBlock.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MIntArray.h>
#include <maya/MPlug.h>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/Scene.h"
#include "StandIns/Maya/src/nodes/BuiltinTypes.h"
#include "StandIns/Maya/src/nodes/ShapeGeometry.h"

namespace MayaHost
{
namespace
{
struct SurfaceAttributes
{
    MObject create, cachedSurface, controlPoints, local, worldSpace;
} gSurface;

void AddSurfaceCVOffsets(MDataBlock& block, SurfaceGeometry& surface)
{
    MArrayDataHandle offsets = block.inputArrayValue(gSurface.controlPoints);
    for (unsigned i = 0; i < offsets.elementCount(); ++i, offsets.next())
    {
        const unsigned index = offsets.elementIndex();
        if (index >= surface.cvs.size())
            continue;
        const double3& offset = offsets.inputValue().asDouble3();
        MPoint& cv = surface.cvs[index];
        cv = MPoint(cv.x + offset[0], cv.y + offset[1], cv.z + offset[2], cv.w);
    }
}

const ShapeAttributeNames kSurfaceNames{MFn::kNurbsSurface, "cachedSurface", "local"};
} // namespace

void* SurfaceNode::Create()
{
    return new SurfaceNode();
}

MStatus SurfaceNode::compute(const MPlug& plug, MDataBlock& block)
{
    if (plug == gSurface.local)
    {
        auto surface = InputGeometryCopy<SurfaceData>(*this, block, gSurface.create, gSurface.cachedSurface);
        AddSurfaceCVOffsets(block, *surface);
        SetGeometryOutput<SurfaceData>(block, gSurface.local, surface);
        return MS::kSuccess;
    }
    if (plug == gSurface.worldSpace)
    {
        ComputeWorldGeometry<SurfaceData>(*this, block, gSurface.local, gSurface.worldSpace);
        return MS::kSuccess;
    }
    return MS::kUnknownParameter;
}

MStatus SurfaceNode::connectionBroken(const MPlug& plug, const MPlug&, bool asSrc)
{
    if (!asSrc && plug == gSurface.create)
        KeepInputGeometry<SurfaceData>(*hostNode(), kSurfaceNames, gSurface.create);
    return MS::kUnknownParameter;
}

std::shared_ptr<SurfaceGeometry> SurfaceGeometryForRead(const MObject& object)
{
    return ShapeGeometryForRead<SurfaceData>(object, kSurfaceNames);
}

std::shared_ptr<SurfaceGeometry> SurfaceGeometryForWrite(const MObject& object)
{
    return ShapeGeometryForWrite<SurfaceData>(object, kSurfaceNames);
}

void SurfaceGeometryChanged(const MObject& object)
{
    ShapeGeometryChanged(object, kSurfaceNames);
}

MMatrix SurfaceWorldMatrix(const MObject& object)
{
    return ShapeWorldMatrix<SurfaceData>(object);
}

void SetSurfaceNodeGeometry(Node& node, std::shared_ptr<SurfaceGeometry> geometry)
{
    // The geometry given is what the surface is to show: offsets its CVs had are in it already.
    MPlug offsets(MObject(node.self()), gSurface.controlPoints);
    MIntArray used;
    offsets.getExistingArrayAttributeIndices(used);
    for (unsigned i = 0; i < used.length(); ++i)
        for (unsigned axis = 0; axis < 3; ++axis)
            offsets.elementByLogicalIndex(static_cast<unsigned>(used[i])).child(axis).setDouble(0.0);
    SetShapeGeometry<SurfaceData>(node, kSurfaceNames, std::move(geometry));
}

void RegisterSurfaceTypes(Session& session)
{
    BuiltinTypeDescription typeDescription;
    typeDescription.name = "nurbsSurface";
    typeDescription.parent = "shape";
    typeDescription.apiType = MFn::kNurbsSurface;
    typeDescription.classification = "drawdb/geometry/nurbsSurface";
    typeDescription.creator = &SurfaceNode::Create;
    typeDescription.initialize = []
    {
        MFnTypedAttribute typed;
        gSurface.create = typed.create("create", "cr", MFnData::kNurbsSurface);
        typed.setStorable(false);
        typed.setHidden(true);
        Add(gSurface.create);
        gSurface.cachedSurface = typed.create("cachedSurface", "cc", MFnData::kNurbsSurface);
        typed.setHidden(true);
        typed.setConnectable(false);
        Add(gSurface.cachedSurface);
        MFnNumericAttribute numeric;
        MObject x = numeric.create("xValue", "xv", MFnNumericData::kDouble, 0.0);
        MObject y = numeric.create("yValue", "yv", MFnNumericData::kDouble, 0.0);
        MObject z = numeric.create("zValue", "zv", MFnNumericData::kDouble, 0.0);
        gSurface.controlPoints = numeric.create("controlPoints", "cp", x, y, z);
        numeric.setArray(true);
        Add(gSurface.controlPoints);
        gSurface.local = typed.create("local", "l", MFnData::kNurbsSurface);
        typed.setWritable(false);
        typed.setStorable(false);
        Add(gSurface.local);
        gSurface.worldSpace = typed.create("worldSpace", "ws", MFnData::kNurbsSurface);
        typed.setWritable(false);
        typed.setStorable(false);
        typed.setArray(true);
        typed.setUsesArrayDataBuilder(true);
        Add(gSurface.worldSpace);
        for (const MObject& input : {gSurface.create, gSurface.cachedSurface, gSurface.controlPoints})
        {
            Affects(input, gSurface.local);
            Affects(input, gSurface.worldSpace);
        }
        Affects(gSurface.local, gSurface.worldSpace);
        Attribute* world = Session::Get().initializingType->findAttribute("worldMatrix");
        Affects(MObject(world->shared_from_this()), gSurface.worldSpace);
    };
    RegisterBuiltinType(session, typeDescription);
}

} // namespace MayaHost
