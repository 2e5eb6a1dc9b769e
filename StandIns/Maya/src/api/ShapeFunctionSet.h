// What the mesh and NURBS curve function sets share: the shape a DAG path leads to, queries of the attached
// geometry that report a missing one through the status, and create() putting new geometry into data or into a
// new shape node.
#pragma once

#include <memory>
#include <string>

#include <maya/MDagPath.h>
#include <maya/MFnDagNode.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/graph/SetStatus.h"
#include "StandIns/Maya/src/nodes/ShapeGeometry.h"

namespace MayaHost
{

/// The path a shape function set attaches to: the path itself when it ends at a shape of the type, else the shape
/// below the transform it ends at.
inline MDagPath ShapePath(const MDagPath& path, MFn::Type shapeType)
{
    MDagPath shapePath = path;
    if (shapePath.apiType() != shapeType)
        shapePath.extendToShape();
    return shapePath;
}

/// A value read from the attached geometry; `otherwise`, with `missing` as the status, when there is none.
template <typename Geometry, typename T, typename Read>
T ReadGeometry(const std::shared_ptr<Geometry>& geometry, MStatus* status, const MStatus& missing, T otherwise,
               Read read)
{
    SetStatus(status, geometry ? MStatus(MS::kSuccess) : missing);
    return geometry ? static_cast<T>(read(*geometry)) : otherwise;
}

/// How create() makes a shape node when it is given no data: the node type, the names of a new transform and of
/// the shape ("#" numbers them; a null shape name is the parent's name followed by "Shape#"), what the error
/// calls the data type, and how the shape gets its geometry.
template <typename Data>
struct ShapeCreation
{
    const char* shapeType;
    const char* transformName;
    const char* shapeName;
    const char* dataName;
    void (*setGeometry)(Node& node, std::shared_ptr<ShapeGeometryOf<Data>> geometry);
};

/// create() of the shape function sets: the geometry goes into parentOrOwner when it is data of the type (the data
/// is returned), else into a new shape node below parentOrOwner (a transform; the shape is returned) or below a new
/// transform (returned). `attached` receives what the function set attaches to: the data or the shape. Fails with
/// kInvalidParameter when parentOrOwner is neither.
template <typename Data>
MObject CreateShape(std::shared_ptr<ShapeGeometryOf<Data>> geometry, const MObject& parentOrOwner,
                    const ShapeCreation<Data>& how, MObject& attached, MStatus* status)
{
    if (auto* data = dynamic_cast<Data*>(parentOrOwner.hostObject().get()))
    {
        data->geometry = geometry;
        attached = parentOrOwner;
        SetStatus(status, MS::kSuccess);
        return parentOrOwner;
    }
    Scene& scene = Session::Get().scene();
    Node* parent = NodeOf(parentOrOwner);
    if (!parentOrOwner.isNull() && (!parent || !parent->type->isA("transform")))
    {
        SetStatus(status, MStatus(MS::kInvalidParameter,
                                  "the parent must be " + std::string(how.dataName) + " or a transform"));
        return MObject();
    }
    MStatus s;
    NodePtr transform;
    if (!parent)
    {
        transform = scene.createNode("transform", how.transformName, nullptr, &s);
        if (!transform)
        {
            SetStatus(status, s);
            return MObject();
        }
        parent = transform.get();
    }
    NodePtr shape =
        scene.createNode(how.shapeType, how.shapeName ? how.shapeName : parent->name + "Shape#", parent, &s);
    if (!shape)
    {
        SetStatus(status, s);
        return MObject();
    }
    how.setGeometry(*shape, geometry);
    attached = MObject(shape);
    SetStatus(status, MS::kSuccess);
    return transform ? MObject(transform) : MObject(shape);
}

} // namespace MayaHost
