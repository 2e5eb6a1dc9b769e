// The transformGeometry node: its output is its input geometry (a mesh, NURBS curve or NURBS surface) with every
// point carried by its matrix. Freezing transforms puts one into the history of shapes that have history.
#include <maya/MDataBlock.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMatrixAttribute.h>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/nodes/BuiltinTypes.h"
#include "StandIns/Maya/src/nodes/CurveGeometry.h"
#include "StandIns/Maya/src/nodes/MeshGeometry.h"
#include "StandIns/Maya/src/nodes/ShapeGeometry.h"
#include "StandIns/Maya/src/nodes/SurfaceGeometry.h"

namespace MayaHost
{
namespace
{
struct TransformGeometryAttributes
{
    MObject input, transform, output;
} gTransformGeometry;

MPoint CarriedPoint(const MPoint& p, const MMatrix& m)
{
    return MPoint(p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                  p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                  p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2], p.w);
}

class TransformGeometryNode : public MPxNode
{
public:
    static void* Create() { return new TransformGeometryNode(); }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != gTransformGeometry.output)
            return MS::kUnknownParameter;
        MDataHandle input = block.inputValue(gTransformGeometry.input);
        MMatrix m = block.inputValue(gTransformGeometry.transform).asMatrix();
        MDataHandle out = block.outputValue(gTransformGeometry.output);
        if (auto mesh = GeometryOfHandle<MeshData>(input))
        {
            auto moved = std::make_shared<MeshGeometry>(*mesh);
            for (auto& p : moved->editPoints())
            {
                MPoint q = CarriedPoint(MPoint(p.x, p.y, p.z), m);
                p = MFloatPoint(float(q.x), float(q.y), float(q.z));
            }
            out.set(MObject(std::make_shared<MeshData>(moved)));
        }
        else if (auto curve = GeometryOfHandle<CurveData>(input))
        {
            auto moved = std::make_shared<CurveGeometry>(*curve);
            for (auto& p : moved->cvs)
                p = CarriedPoint(p, m);
            out.set(MObject(std::make_shared<CurveData>(moved)));
        }
        else if (auto surface = GeometryOfHandle<SurfaceData>(input))
        {
            auto moved = std::make_shared<SurfaceGeometry>(*surface);
            for (auto& p : moved->cvs)
                p = CarriedPoint(p, m);
            out.set(MObject(std::make_shared<SurfaceData>(moved)));
        }
        out.setClean();
        return MS::kSuccess;
    }
};
} // namespace

void RegisterTransformGeometryType(Session& session)
{
    BuiltinTypeDescription description;
    description.name = "transformGeometry";
    description.parent = "dependNode";
    description.creator = &TransformGeometryNode::Create;
    description.initialize = []
    {
        MFnGenericAttribute generic;
        gTransformGeometry.input = generic.create("inputGeometry", "ig");
        generic.addDataAccept(MFnData::kMesh);
        generic.addDataAccept(MFnData::kNurbsCurve);
        generic.addDataAccept(MFnData::kNurbsSurface);
        generic.setStorable(false);
        Add(gTransformGeometry.input);
        MFnMatrixAttribute matrix;
        gTransformGeometry.transform = matrix.create("transform", "txf");
        Add(gTransformGeometry.transform);
        gTransformGeometry.output = generic.create("outputGeometry", "og");
        generic.addDataAccept(MFnData::kMesh);
        generic.addDataAccept(MFnData::kNurbsCurve);
        generic.addDataAccept(MFnData::kNurbsSurface);
        generic.setWritable(false);
        generic.setStorable(false);
        Add(gTransformGeometry.output);
        Affects(gTransformGeometry.input, gTransformGeometry.output);
        Affects(gTransformGeometry.transform, gTransformGeometry.output);
    };
    RegisterBuiltinType(session, description);
}

} // namespace MayaHost
