// The mesh node.
#include "StandIns/Maya/src/nodes/MeshNode.h"

#include <maya/MArrayDataHandle.h>
#include <maya/MDataBlock.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/Scene.h"
#include "StandIns/Maya/src/nodes/BuiltinTypes.h"
#include "StandIns/Maya/src/nodes/DagMatrices.h"
#include "StandIns/Maya/src/nodes/ShapeGeometry.h"

namespace MayaHost
{
namespace
{
struct MeshAttributes
{
    MObject inMesh, outMesh, cachedInMesh, worldMesh, quadSplit, displaySmoothMesh, smoothLevel, pnts;
};

MeshAttributes& Attributes()
{
    static MeshAttributes attributes;
    return attributes;
}

const ShapeAttributeNames kMeshNames{MFn::kMesh, "cachedInMesh", "outMesh"};

/// Adds the tweaks of the pnts array (offsets by vertex, in object space) to the points.
void AddMeshTweaks(MDataBlock& block, MeshGeometry& mesh)
{
    MArrayDataHandle tweaks = block.inputArrayValue(Attributes().pnts);
    for (unsigned i = 0; i < tweaks.elementCount(); ++i, tweaks.next())
    {
        unsigned index = tweaks.elementIndex();
        if (index >= mesh.points().size())
            continue;
        const float3& t = tweaks.inputValue().asFloat3();
        MFloatPoint& p = mesh.editPoints()[index];
        p = MFloatPoint(p.x + t[0], p.y + t[1], p.z + t[2]);
    }
}

/// The mesh node's pnts array; null when it has no element.
Slot* MeshTweaks(Node& node)
{
    Slot* slot = node.slot(WholeAttributePath(AttributeOf(Attributes().pnts)), false);
    return slot && !slot->elements.empty() ? slot : nullptr;
}

/// Removes the tweaks of a mesh node whose own geometry now holds them.
void ClearMeshTweaks(Node& node)
{
    Slot* tweaks = MeshTweaks(node);
    if (!tweaks)
        return;
    PlugPath path = WholeAttributePath(AttributeOf(Attributes().pnts));
    std::vector<unsigned> indices;
    for (const auto& element : tweaks->elements)
        indices.push_back(element.first);
    for (unsigned index : indices)
    {
        PlugPath element = path;
        element.index[element.depth - 1] = static_cast<int>(index);
        node.removeElement(element);
    }
    node.scene->plugChanged(&node, path, true);
}
} // namespace

void* MeshNode::Create()
{
    return new MeshNode();
}

MStatus MeshNode::compute(const MPlug& plug, MDataBlock& block)
{
    const MeshAttributes& a = Attributes();
    if (plug == a.outMesh)
    {
        auto geometry = InputGeometryCopy<MeshData>(*this, block, a.inMesh, a.cachedInMesh);
        AddMeshTweaks(block, *geometry);
        geometry->setQuadSplit(block.inputValue(a.quadSplit).asShort());
        SetGeometryOutput<MeshData>(block, a.outMesh, geometry);
        return MS::kSuccess;
    }
    if (plug == a.worldMesh)
    {
        ComputeWorldGeometry<MeshData>(*this, block, a.outMesh, a.worldMesh);
        return MS::kSuccess;
    }
    return MS::kUnknownParameter;
}

MStatus MeshNode::connectionBroken(const MPlug& plug, const MPlug&, bool asSrc)
{
    if (!asSrc && plug == Attributes().inMesh)
        KeepInputGeometry<MeshData>(*hostNode(), kMeshNames, Attributes().inMesh);
    return MS::kUnknownParameter;
}

std::shared_ptr<MeshGeometry> MeshGeometryForRead(const MObject& object)
{
    return ShapeGeometryForRead<MeshData>(object, kMeshNames);
}

std::shared_ptr<MeshGeometry> MeshGeometryForWrite(const MObject& object)
{
    // Tweaks of a mesh without history go into the geometry edited, so that it is what the mesh shows.
    Node* node = NodeOf(object);
    if (node && node->apiType() == MFn::kMesh && MeshTweaks(*node) &&
        !MPlug(object, Attributes().inMesh).isDestination())
        SetMeshNodeGeometry(*node, std::make_shared<MeshGeometry>(*MeshGeometryForRead(object)));
    return ShapeGeometryForWrite<MeshData>(object, kMeshNames);
}

void MeshGeometryChanged(const MObject& object)
{
    ShapeGeometryChanged(object, kMeshNames);
}

MMatrix MeshWorldMatrix(const MObject& object)
{
    return ShapeWorldMatrix<MeshData>(object);
}

void SetMeshNodeGeometry(Node& node, std::shared_ptr<MeshGeometry> geometry)
{
    SetShapeGeometry<MeshData>(node, kMeshNames, std::move(geometry));
    ClearMeshTweaks(node);
}

void SetMeshNodeTweaks(Node& node, const std::vector<std::pair<unsigned, MFloatVector>>& tweaks)
{
    MPlug array(MObject(node.self()), Attributes().pnts);
    for (const auto& tweak : tweaks)
    {
        MPlug element = array.elementByLogicalIndex(tweak.first);
        for (unsigned axis = 0; axis < 3; ++axis)
            element.child(axis).setFloat(tweak.second[axis]);
    }
}

void RegisterMeshTypes(Session& session)
{
    BuiltinTypeDescription typeDescription;
    typeDescription.name = "mesh";
    typeDescription.parent = "shape";
    typeDescription.apiType = MFn::kMesh;
    typeDescription.classification = "drawdb/geometry/mesh";
    typeDescription.creator = &MeshNode::Create;
    typeDescription.initialize = []
    {
        MeshAttributes& a = Attributes();
        MFnTypedAttribute typed;
        a.inMesh = typed.create("inMesh", "i", MFnData::kMesh);
        typed.setStorable(false);
        typed.setHidden(true);
        Add(a.inMesh);
        a.cachedInMesh = typed.create("cachedInMesh", "cim", MFnData::kMesh);
        typed.setHidden(true);
        typed.setConnectable(false);
        Add(a.cachedInMesh);
        a.outMesh = typed.create("outMesh", "o", MFnData::kMesh);
        typed.setWritable(false);
        typed.setStorable(false);
        typed.setHidden(true);
        Add(a.outMesh);
        a.worldMesh = typed.create("worldMesh", "w", MFnData::kMesh);
        typed.setWritable(false);
        typed.setStorable(false);
        typed.setArray(true);
        typed.setUsesArrayDataBuilder(true);
        typed.setHidden(true);
        Add(a.worldMesh);
        MFnEnumAttribute enumeration;
        a.quadSplit = enumeration.create("quadSplit", "qsp", 2);
        enumeration.addField("Left", 0);
        enumeration.addField("Right", 1);
        enumeration.addField("Best", 2);
        Add(a.quadSplit);
        a.displaySmoothMesh = enumeration.create("displaySmoothMesh", "dsm", 0);
        enumeration.addField("Off", 0);
        enumeration.addField("Cage", 1);
        enumeration.addField("Smooth", 2);
        Add(a.displaySmoothMesh);
        MFnNumericAttribute numeric;
        a.smoothLevel = numeric.create("smoothLevel", "lev", MFnNumericData::kInt, 2);
        Add(a.smoothLevel);
        MObject x = numeric.create("pntx", "px", MFnNumericData::kFloat, 0.0);
        MObject y = numeric.create("pnty", "py", MFnNumericData::kFloat, 0.0);
        MObject z = numeric.create("pntz", "pz", MFnNumericData::kFloat, 0.0);
        a.pnts = numeric.create("pnts", "pt", x, y, z);
        numeric.setArray(true);
        numeric.setKeyable(true);
        Add(a.pnts);
        for (const MObject* in : {&a.inMesh, &a.cachedInMesh, &a.quadSplit, &a.pnts})
        {
            Affects(*in, a.outMesh);
            Affects(*in, a.worldMesh);
        }
        Affects(a.outMesh, a.worldMesh);
        Attribute* world = Session::Get().initializingType->findAttribute("worldMatrix");
        Affects(MObject(world->shared_from_this()), a.worldMesh);
    };
    RegisterBuiltinType(session, typeDescription);
    RegisterPolyPrimitives(session);
}

} // namespace MayaHost
