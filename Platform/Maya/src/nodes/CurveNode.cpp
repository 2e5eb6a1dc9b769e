// The NURBS curve node, and the world forms of geometry values.
#include "Platform/Maya/src/nodes/CurveNode.h"

#include <maya/MDataBlock.h>
#include <maya/MFnTypedAttribute.h>

#include "Platform/Maya/src/graph/DataObjects.h"
#include "Platform/Maya/src/graph/Scene.h"
#include "Platform/Maya/src/nodes/BuiltinTypes.h"
#include "Platform/Maya/src/nodes/DagMatrices.h"
#include "Platform/Maya/src/nodes/MeshGeometry.h"

namespace MayaHost
{
namespace
{
struct CurveAttributes
{
    MObject create, cachedCurve, local, worldSpace;
} gCurve;

std::shared_ptr<CurveGeometry> GeometryOf(const DataPtr& data)
{
    auto* curve = dynamic_cast<CurveData*>(data.get());
    return curve ? curve->geometry : nullptr;
}
} // namespace

DataPtr TransformedGeometry(const DataPtr& data)
{
    if (auto* mesh = dynamic_cast<MeshData*>(data.get()))
    {
        if (mesh->matrix.isEquivalent(MMatrix::identity))
            return data;
        auto g = std::make_shared<MeshGeometry>(*mesh->geometry);
        for (auto& p : g->points)
            p = MFloatPoint(MPoint(p) * mesh->matrix);
        for (std::size_t i = 0; i < g->userNormals.size(); ++i)
            g->userNormals[i] = g->userNormals[i].transformAsNormal(mesh->matrix);
        return std::make_shared<MeshData>(g);
    }
    if (auto* curve = dynamic_cast<CurveData*>(data.get()))
    {
        if (curve->matrix.isEquivalent(MMatrix::identity))
            return data;
        auto g = std::make_shared<CurveGeometry>(*curve->geometry);
        for (auto& p : g->cvs)
        {
            double w = p.w;
            p = MPoint(p.x, p.y, p.z) * curve->matrix;
            p.w = w;
        }
        return std::make_shared<CurveData>(g);
    }
    return data;
}

void* CurveNode::Create()
{
    return new CurveNode();
}

MStatus CurveNode::compute(const MPlug& plug, MDataBlock& block)
{
    if (plug == gCurve.local)
    {
        MPlug in(thisMObject(), gCurve.create);
        MDataHandle source =
            in.isDestination() ? block.inputValue(gCurve.create) : block.inputValue(gCurve.cachedCurve);
        auto geometry = std::make_shared<CurveGeometry>();
        if (auto g = GeometryOf(source.hostSlot() ? source.hostSlot()->value.data : nullptr))
            *geometry = *g;
        MDataHandle out = block.outputValue(gCurve.local);
        out.set(MObject(std::make_shared<CurveData>(geometry)));
        out.setClean();
        return MS::kSuccess;
    }
    if (plug == gCurve.worldSpace)
    {
        MDataHandle local = block.inputValue(gCurve.local);
        auto geometry = GeometryOf(local.hostSlot() ? local.hostSlot()->value.data : nullptr);
        Node* node = hostNode();
        auto paths = node->scene->dagPaths(node);
        MArrayDataHandle worlds = block.outputArrayValue(gCurve.worldSpace);
        MArrayDataBuilder builder = worlds.builder();
        for (unsigned i = 0; i < paths.size(); ++i)
        {
            auto world = std::make_shared<CurveData>(geometry ? geometry : std::make_shared<CurveGeometry>());
            world->matrix = InclusiveMatrix(paths[i]);
            builder.addElement(i).set(MObject(world));
        }
        worlds.set(builder);
        worlds.setAllClean();
        return MS::kSuccess;
    }
    return MS::kUnknownParameter;
}

std::shared_ptr<CurveGeometry> CurveGeometryForRead(const MObject& object)
{
    if (auto* data = dynamic_cast<CurveData*>(object.hostObject().get()))
        return data->geometry;
    Node* node = NodeOf(object);
    if (!node || node->apiType() != MFn::kNurbsCurve)
        return nullptr;
    Attribute* local = node->findAttribute("local");
    int component = -1;
    Slot* slot = node->scene->evaluate(node, WholeAttributePath(local), &component);
    auto g = slot ? GeometryOf(slot->value.data) : nullptr;
    return g ? g : std::make_shared<CurveGeometry>();
}

std::shared_ptr<CurveGeometry> CurveGeometryForWrite(const MObject& object)
{
    if (auto* data = dynamic_cast<CurveData*>(object.hostObject().get()))
        return data->geometry;
    Node* node = NodeOf(object);
    if (!node || node->apiType() != MFn::kNurbsCurve)
        return nullptr;
    Attribute* cached = node->findAttribute("cachedCurve");
    Slot* slot = node->slot(WholeAttributePath(cached), true);
    if (auto g = GeometryOf(slot->value.data))
        return g;
    auto g = std::make_shared<CurveGeometry>(*CurveGeometryForRead(object));
    slot->value.data = std::make_shared<CurveData>(g);
    return g;
}

void CurveGeometryChanged(const MObject& object)
{
    Node* node = NodeOf(object);
    if (!node || node->apiType() != MFn::kNurbsCurve)
        return;
    node->scene->plugChanged(node, WholeAttributePath(node->findAttribute("cachedCurve")), true);
}

MMatrix CurveWorldMatrix(const MObject& object)
{
    if (auto* data = dynamic_cast<CurveData*>(object.hostObject().get()))
        return data->matrix;
    Node* node = NodeOf(object);
    if (!node)
        return MMatrix();
    auto paths = node->scene->dagPaths(node);
    return paths.empty() ? MMatrix() : InclusiveMatrix(paths.front());
}

void SetCurveNodeGeometry(Node& node, std::shared_ptr<CurveGeometry> geometry)
{
    Attribute* cached = node.findAttribute("cachedCurve");
    Slot* slot = node.slot(WholeAttributePath(cached), true);
    slot->value.data = std::make_shared<CurveData>(std::move(geometry));
    slot->dirty = false;
    node.scene->plugChanged(&node, WholeAttributePath(cached), true);
}

void RegisterCurveTypes(Session& session)
{
    BuiltinTypeSpec spec;
    spec.name = "nurbsCurve";
    spec.parent = "shape";
    spec.apiType = MFn::kNurbsCurve;
    spec.creator = &CurveNode::Create;
    spec.initialize = []
    {
        MFnTypedAttribute typed;
        gCurve.create = typed.create("create", "cr", MFnData::kNurbsCurve);
        typed.setStorable(false);
        typed.setHidden(true);
        Add(gCurve.create);
        gCurve.cachedCurve = typed.create("cachedCurve", "cc", MFnData::kNurbsCurve);
        typed.setHidden(true);
        typed.setConnectable(false);
        Add(gCurve.cachedCurve);
        gCurve.local = typed.create("local", "l", MFnData::kNurbsCurve);
        typed.setWritable(false);
        typed.setStorable(false);
        Add(gCurve.local);
        gCurve.worldSpace = typed.create("worldSpace", "ws", MFnData::kNurbsCurve);
        typed.setWritable(false);
        typed.setStorable(false);
        typed.setArray(true);
        typed.setUsesArrayDataBuilder(true);
        Add(gCurve.worldSpace);
        Affects(gCurve.create, gCurve.local);
        Affects(gCurve.cachedCurve, gCurve.local);
        Affects(gCurve.create, gCurve.worldSpace);
        Affects(gCurve.cachedCurve, gCurve.worldSpace);
        Affects(gCurve.local, gCurve.worldSpace);
        Attribute* world = Session::Get().initializingType->findAttribute("worldMatrix");
        Affects(MObject(world->shared_from_this()), gCurve.worldSpace);
    };
    RegisterBuiltinType(session, spec);
}

} // namespace MayaHost
