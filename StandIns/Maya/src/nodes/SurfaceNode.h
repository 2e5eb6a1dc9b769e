// The built-in NURBS surface shape node and the access to the geometry behind a surface object (node or data).
#pragma once

#include <memory>

#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPxNode.h>

#include "StandIns/Maya/src/nodes/SurfaceGeometry.h"

namespace MayaHost
{

class Node;

class SurfaceNode : public MPxNode
{
public:
    static void* Create();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    /// A disconnected input leaves the shape with the geometry it last received.
    MStatus connectionBroken(const MPlug& plug, const MPlug& otherPlug, bool asSrc) override;
};

std::shared_ptr<SurfaceGeometry> SurfaceGeometryForRead(const MObject& object);
std::shared_ptr<SurfaceGeometry> SurfaceGeometryForWrite(const MObject& object);
void SurfaceGeometryChanged(const MObject& object);
MMatrix SurfaceWorldMatrix(const MObject& object);
void SetSurfaceNodeGeometry(Node& node, std::shared_ptr<SurfaceGeometry> geometry);

} // namespace MayaHost
