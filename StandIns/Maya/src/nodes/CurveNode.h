// The built-in NURBS curve shape node and the access to the geometry behind a curve object (node or data).
#pragma once

#include <memory>

#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPxNode.h>

#include "StandIns/Maya/src/nodes/CurveGeometry.h"

namespace MayaHost
{

class Node;

class CurveNode : public MPxNode
{
public:
    static void* Create();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    /// A disconnected input leaves the shape with the geometry it last received.
    MStatus connectionBroken(const MPlug& plug, const MPlug& otherPlug, bool asSrc) override;
};

std::shared_ptr<CurveGeometry> CurveGeometryForRead(const MObject& object);
std::shared_ptr<CurveGeometry> CurveGeometryForWrite(const MObject& object);
void CurveGeometryChanged(const MObject& object);
MMatrix CurveWorldMatrix(const MObject& object);
void SetCurveNodeGeometry(Node& node, std::shared_ptr<CurveGeometry> geometry);

} // namespace MayaHost
