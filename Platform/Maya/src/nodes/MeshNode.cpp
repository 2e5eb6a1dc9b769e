// The mesh node.
#include "Platform/Maya/src/nodes/MeshNode.h"

#include <maya/MDataBlock.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>

#include "Platform/Maya/src/graph/DataObjects.h"
#include "Platform/Maya/src/graph/Scene.h"
#include "Platform/Maya/src/nodes/BuiltinTypes.h"
#include "Platform/Maya/src/nodes/DagMatrices.h"

namespace MayaHost
{
namespace
{
struct MeshAttributes
{
    MObject inMesh, outMesh, cachedInMesh, worldMesh, quadSplit, displaySmoothMesh, smoothLevel;
};

MeshAttributes& Attributes()
{
    static MeshAttributes attributes;
    return attributes;
}

std::shared_ptr<MeshGeometry> GeometryOf(const DataPtr& data)
{
    auto* mesh = dynamic_cast<MeshData*>(data.get());
    return mesh ? mesh->geometry : nullptr;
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
        MPlug in(thisMObject(), a.inMesh);
        MDataHandle source = in.isDestination() ? block.inputValue(a.inMesh) : block.inputValue(a.cachedInMesh);
        short split = block.inputValue(a.quadSplit).asShort();
        auto geometry = std::make_shared<MeshGeometry>();
        if (auto* data = dynamic_cast<MeshData*>(source.hostSlot() ? source.hostSlot()->value.data.get() : nullptr))
            *geometry = *data->geometry;
        geometry->quadSplit = split;
        geometry->topologyChanged();
        MDataHandle out = block.outputValue(a.outMesh);
        out.set(MObject(std::make_shared<MeshData>(geometry)));
        out.setClean();
        return MS::kSuccess;
    }
    if (plug == a.worldMesh)
    {
        MDataHandle local = block.inputValue(a.outMesh);
        auto* data = dynamic_cast<MeshData*>(local.hostSlot() ? local.hostSlot()->value.data.get() : nullptr);
        Node* node = hostNode();
        auto paths = node->scene->dagPaths(node);
        MArrayDataHandle worlds = block.outputArrayValue(a.worldMesh);
        MArrayDataBuilder builder = worlds.builder();
        for (unsigned i = 0; i < paths.size(); ++i)
        {
            auto world = std::make_shared<MeshData>(data ? data->geometry : std::make_shared<MeshGeometry>());
            world->matrix = InclusiveMatrix(paths[i]);
            builder.addElement(i).set(MObject(world));
        }
        worlds.set(builder);
        worlds.setAllClean();
        return MS::kSuccess;
    }
    return MS::kUnknownParameter;
}

std::shared_ptr<MeshGeometry> MeshGeometryForRead(const MObject& object)
{
    if (auto* data = dynamic_cast<MeshData*>(object.hostObject().get()))
        return data->geometry;
    Node* node = NodeOf(object);
    if (!node || node->apiType() != MFn::kMesh)
        return nullptr;
    Attribute* out = node->findAttribute("outMesh");
    int component = -1;
    Slot* slot = node->scene->evaluate(node, WholeAttributePath(out), &component);
    auto geometry = slot ? GeometryOf(slot->value.data) : nullptr;
    return geometry ? geometry : std::make_shared<MeshGeometry>();
}

std::shared_ptr<MeshGeometry> MeshGeometryForWrite(const MObject& object)
{
    if (auto* data = dynamic_cast<MeshData*>(object.hostObject().get()))
        return data->geometry;
    Node* node = NodeOf(object);
    if (!node || node->apiType() != MFn::kMesh)
        return nullptr;
    Attribute* cached = node->findAttribute("cachedInMesh");
    Slot* slot = node->slot(WholeAttributePath(cached), true);
    if (auto geometry = GeometryOf(slot->value.data))
        return geometry;
    auto current = MeshGeometryForRead(object);
    auto geometry = std::make_shared<MeshGeometry>(*current);
    slot->value.data = std::make_shared<MeshData>(geometry);
    return geometry;
}

void MeshGeometryChanged(const MObject& object)
{
    Node* node = NodeOf(object);
    if (!node || node->apiType() != MFn::kMesh)
        return;
    Attribute* cached = node->findAttribute("cachedInMesh");
    node->scene->plugChanged(node, WholeAttributePath(cached), true);
}

MMatrix MeshWorldMatrix(const MObject& object)
{
    if (auto* data = dynamic_cast<MeshData*>(object.hostObject().get()))
        return data->matrix;
    Node* node = NodeOf(object);
    if (!node)
        return MMatrix();
    auto paths = node->scene->dagPaths(node);
    return paths.empty() ? MMatrix() : InclusiveMatrix(paths.front());
}

void SetMeshNodeGeometry(Node& node, std::shared_ptr<MeshGeometry> geometry)
{
    Attribute* cached = node.findAttribute("cachedInMesh");
    Slot* slot = node.slot(WholeAttributePath(cached), true);
    slot->value.data = std::make_shared<MeshData>(std::move(geometry));
    slot->dirty = false;
    node.scene->plugChanged(&node, WholeAttributePath(cached), true);
}

void RegisterMeshTypes(Session& session)
{
    BuiltinTypeSpec spec;
    spec.name = "mesh";
    spec.parent = "shape";
    spec.apiType = MFn::kMesh;
    spec.creator = &MeshNode::Create;
    spec.initialize = []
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
        for (const MObject* in : {&a.inMesh, &a.cachedInMesh, &a.quadSplit})
        {
            Affects(*in, a.outMesh);
            Affects(*in, a.worldMesh);
        }
        Affects(a.outMesh, a.worldMesh);
        Attribute* world = Session::Get().initializingType->findAttribute("worldMatrix");
        Affects(MObject(world->shared_from_this()), a.worldMesh);
    };
    RegisterBuiltinType(session, spec);
    RegisterPolyPrimitives(session);
}

} // namespace MayaHost
