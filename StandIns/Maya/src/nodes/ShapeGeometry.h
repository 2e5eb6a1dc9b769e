// What the built-in shapes (mesh and NURBS curve) share: a node keeps its own geometry in a cached attribute, reads
// an input geometry when one is connected, and outputs a local geometry and one world geometry per instance.
// These templates give that access for a data type (MeshData or CurveData) and the attribute names of its node.
#pragma once

#include <memory>

#include <maya/MArrayDataBuilder.h>
#include <maya/MArrayDataHandle.h>
#include <maya/MDataBlock.h>
#include <maya/MPxNode.h>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/Node.h"
#include "StandIns/Maya/src/graph/Scene.h"
#include "StandIns/Maya/src/nodes/DagMatrices.h"

namespace MayaHost
{

/// The names of a shape node's geometry attributes and the node's type.
struct ShapeAttributeNames
{
    MFn::Type nodeType;
    /// The geometry the node owns (set by the API or scene files).
    const char* cached;
    /// The geometry the node outputs in object space.
    const char* local;
};

template <typename Data>
using ShapeGeometryOf = typename decltype(Data::geometry)::element_type;

/// The geometry of a value of the data type; null for other values.
template <typename Data>
std::shared_ptr<ShapeGeometryOf<Data>> GeometryOfData(const DataPtr& data)
{
    auto* shape = dynamic_cast<Data*>(data.get());
    return shape ? shape->geometry : nullptr;
}

/// The geometry in a data handle's value; null when it holds none.
template <typename Data>
std::shared_ptr<ShapeGeometryOf<Data>> GeometryOfHandle(MDataHandle& handle)
{
    return GeometryOfData<Data>(handle.hostSlot() ? handle.hostSlot()->value.data : nullptr);
}

/// The geometry to read: of the data, or the evaluated local output of a shape node (empty when it has none).
/// Null for other objects.
template <typename Data>
std::shared_ptr<ShapeGeometryOf<Data>> ShapeGeometryForRead(const MObject& object, const ShapeAttributeNames& names)
{
    if (auto* data = dynamic_cast<Data*>(object.hostObject().get()))
        return data->geometry;
    Node* node = NodeOf(object);
    if (!node || node->apiType() != names.nodeType)
        return nullptr;
    int component = -1;
    Slot* slot = node->scene->evaluate(node, WholeAttributePath(node->findAttribute(names.local)), &component);
    auto geometry = slot ? GeometryOfData<Data>(slot->value.data) : nullptr;
    return geometry ? geometry : std::make_shared<ShapeGeometryOf<Data>>();
}

/// The geometry to edit: of the data, or the node's own cached geometry (made from its current output when it has
/// none). Null for other objects.
template <typename Data>
std::shared_ptr<ShapeGeometryOf<Data>> ShapeGeometryForWrite(const MObject& object, const ShapeAttributeNames& names)
{
    if (auto* data = dynamic_cast<Data*>(object.hostObject().get()))
        return data->geometry;
    Node* node = NodeOf(object);
    if (!node || node->apiType() != names.nodeType)
        return nullptr;
    Slot* slot = node->slot(WholeAttributePath(node->findAttribute(names.cached)), true);
    if (auto geometry = GeometryOfData<Data>(slot->value.data))
        return geometry;
    auto geometry = std::make_shared<ShapeGeometryOf<Data>>(*ShapeGeometryForRead<Data>(object, names));
    slot->value.data = std::make_shared<Data>(geometry);
    return geometry;
}

/// Tells a shape node that its cached geometry was edited; nothing for data.
inline void ShapeGeometryChanged(const MObject& object, const ShapeAttributeNames& names)
{
    Node* node = NodeOf(object);
    if (!node || node->apiType() != names.nodeType)
        return;
    node->scene->plugChanged(node, WholeAttributePath(node->findAttribute(names.cached)), true);
}

/// The matrix of an object's world space: the data's matrix, or the node's first instance.
template <typename Data>
MMatrix ShapeWorldMatrix(const MObject& object)
{
    if (auto* data = dynamic_cast<Data*>(object.hostObject().get()))
        return data->matrix;
    Node* node = NodeOf(object);
    if (!node)
        return MMatrix();
    auto paths = node->scene->dagPaths(node);
    return paths.empty() ? MMatrix() : InclusiveMatrix(paths.front());
}

/// Sets a shape node's own geometry.
template <typename Data>
void SetShapeGeometry(Node& node, const ShapeAttributeNames& names, std::shared_ptr<ShapeGeometryOf<Data>> geometry)
{
    PlugPath cached = WholeAttributePath(node.findAttribute(names.cached));
    Slot* slot = node.slot(cached, true);
    slot->value.data = std::make_shared<Data>(std::move(geometry));
    slot->dirty = false;
    node.scene->plugChanged(&node, cached, true);
}

/// Makes the geometry a shape last received on its input its own geometry: a shape whose input is disconnected (or
/// whose history is deleted) keeps the geometry it had.
template <typename Data>
void KeepInputGeometry(Node& node, const ShapeAttributeNames& names, const MObject& input)
{
    Slot* received = node.slot(WholeAttributePath(AttributeOf(input)), false);
    auto geometry = received ? GeometryOfData<Data>(TransformedGeometry(received->value.data)) : nullptr;
    if (geometry)
        SetShapeGeometry<Data>(node, names, std::make_shared<ShapeGeometryOf<Data>>(*geometry));
}

/// A copy of the geometry a shape's local output starts from: the connected input, or else the cached geometry. An
/// input in world form (another shape's world output) arrives with its transformation applied.
template <typename Data>
std::shared_ptr<ShapeGeometryOf<Data>> InputGeometryCopy(MPxNode& shape, MDataBlock& block, const MObject& input,
                                                         const MObject& cached)
{
    bool connected = MPlug(shape.thisMObject(), input).isDestination();
    MDataHandle source = connected ? block.inputValue(input) : block.inputValue(cached);
    DataPtr value = source.hostSlot() ? source.hostSlot()->value.data : nullptr;
    auto geometry = std::make_shared<ShapeGeometryOf<Data>>();
    if (auto g = GeometryOfData<Data>(connected ? TransformedGeometry(value) : value))
        *geometry = *g;
    return geometry;
}

/// Sets a geometry output (a shape's local output, a creator's output) to the geometry, clean.
template <typename Data>
void SetGeometryOutput(MDataBlock& block, const MObject& output, std::shared_ptr<ShapeGeometryOf<Data>> geometry)
{
    MDataHandle out = block.outputValue(output);
    out.set(MObject(std::make_shared<Data>(std::move(geometry))));
    out.setClean();
}

/// Computes a shape's world output: per instance, the local geometry with the instance's world matrix.
template <typename Data>
void ComputeWorldGeometry(MPxNode& shape, MDataBlock& block, const MObject& local, const MObject& world)
{
    MDataHandle localHandle = block.inputValue(local);
    auto geometry = GeometryOfHandle<Data>(localHandle);
    Node* node = shape.hostNode();
    auto paths = node->scene->dagPaths(node);
    // The matrices are read through the data block: a world matrix left dirty would stop the next move of a parent
    // from dirtying the world geometry.
    Attribute* worldMatrix = node->findAttribute("worldMatrix");
    MArrayDataHandle matrices = block.inputArrayValue(MObject(worldMatrix->shared_from_this()));
    MArrayDataHandle worlds = block.outputArrayValue(world);
    MArrayDataBuilder builder = worlds.builder();
    for (unsigned i = 0; i < paths.size(); ++i)
    {
        auto value = std::make_shared<Data>(geometry ? geometry : std::make_shared<ShapeGeometryOf<Data>>());
        value->matrix = matrices.jumpToElement(i) ? matrices.inputValue().asMatrix() : InclusiveMatrix(paths[i]);
        builder.addElement(i).set(MObject(value));
    }
    worlds.set(builder);
    worlds.setAllClean();
}

} // namespace MayaHost
