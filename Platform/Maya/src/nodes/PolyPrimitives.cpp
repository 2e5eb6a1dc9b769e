// The polygon primitive creators: polySphere and polyPlane nodes that output mesh data with a UV set.
#include <cmath>

#include <maya/MDataBlock.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>

#include "Platform/Maya/src/graph/DataObjects.h"
#include "Platform/Maya/src/nodes/BuiltinTypes.h"
#include "Platform/Maya/src/nodes/MeshGeometry.h"
#include "Platform/Maya/src/nodes/ShapeGeometry.h"

namespace MayaHost
{
namespace
{
struct SphereAttributes
{
    MObject radius, axis, height, output;
} gSphere;

struct PlaneAttributes
{
    MObject width, height, subdivisionsWidth, subdivisionsHeight, output;
} gPlane;

/// A UV sphere along Y: poles are single vertices, rings are quads, polar caps triangles.
std::shared_ptr<MeshGeometry> BuildSphere(double radius, int axis, int height)
{
    axis = std::max(3, axis);
    height = std::max(2, height);
    auto g = std::make_shared<MeshGeometry>();
    for (int j = 1; j < height; ++j)
    {
        double phi = M_PI * j / height - M_PI / 2;
        for (int i = 0; i < axis; ++i)
        {
            double theta = 2 * M_PI * i / axis;
            g->points.emplace_back(float(radius * std::cos(phi) * std::cos(theta)), float(radius * std::sin(phi)),
                                   float(-radius * std::cos(phi) * std::sin(theta)));
        }
    }
    int south = static_cast<int>(g->points.size());
    g->points.emplace_back(0.0f, float(-radius), 0.0f);
    int north = south + 1;
    g->points.emplace_back(0.0f, float(radius), 0.0f);
    UVSet uv;
    uv.name = "map1";
    // UV grid: (axis + 1) columns by (height + 1) rows, poles use their column's row 0 / row height.
    for (int j = 0; j <= height; ++j)
        for (int i = 0; i <= axis; ++i)
        {
            uv.u.push_back(float(i) / axis);
            uv.v.push_back(float(j) / height);
        }
    auto uvId = [&](int i, int j) { return j * (axis + 1) + i; };
    auto ring = [&](int j, int i) { return (j - 1) * axis + (i % axis); };
    for (int i = 0; i < axis; ++i)
    {
        g->faceCounts.push_back(3);
        g->faceConnects.insert(g->faceConnects.end(), {south, ring(1, i + 1), ring(1, i)});
        uv.counts.push_back(3);
        uv.ids.insert(uv.ids.end(), {uvId(i, 0), uvId(i + 1, 1), uvId(i, 1)});
    }
    for (int j = 1; j + 1 < height; ++j)
        for (int i = 0; i < axis; ++i)
        {
            g->faceCounts.push_back(4);
            g->faceConnects.insert(g->faceConnects.end(),
                                   {ring(j, i), ring(j, i + 1), ring(j + 1, i + 1), ring(j + 1, i)});
            uv.counts.push_back(4);
            uv.ids.insert(uv.ids.end(), {uvId(i, j), uvId(i + 1, j), uvId(i + 1, j + 1), uvId(i, j + 1)});
        }
    for (int i = 0; i < axis; ++i)
    {
        g->faceCounts.push_back(3);
        g->faceConnects.insert(g->faceConnects.end(), {ring(height - 1, i), ring(height - 1, i + 1), north});
        uv.counts.push_back(3);
        uv.ids.insert(uv.ids.end(), {uvId(i, height - 1), uvId(i + 1, height - 1), uvId(i, height)});
    }
    g->uvSets.push_back(uv);
    return g;
}

/// A plane in XZ facing +Y, centred at the origin.
std::shared_ptr<MeshGeometry> BuildPlane(double width, double height, int sw, int sh)
{
    sw = std::max(1, sw);
    sh = std::max(1, sh);
    auto g = std::make_shared<MeshGeometry>();
    UVSet uv;
    uv.name = "map1";
    for (int j = 0; j <= sh; ++j)
        for (int i = 0; i <= sw; ++i)
        {
            g->points.emplace_back(float(-width / 2 + width * i / sw), 0.0f, float(height / 2 - height * j / sh));
            uv.u.push_back(float(i) / sw);
            uv.v.push_back(float(j) / sh);
        }
    auto id = [&](int i, int j) { return j * (sw + 1) + i; };
    for (int j = 0; j < sh; ++j)
        for (int i = 0; i < sw; ++i)
        {
            g->faceCounts.push_back(4);
            g->faceConnects.insert(g->faceConnects.end(), {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)});
            uv.counts.push_back(4);
            uv.ids.insert(uv.ids.end(), {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)});
        }
    g->uvSets.push_back(uv);
    return g;
}

class PolySphereNode : public MPxNode
{
public:
    static void* Create() { return new PolySphereNode(); }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != gSphere.output)
            return MS::kUnknownParameter;
        double r = block.inputValue(gSphere.radius).asDouble();
        int a = block.inputValue(gSphere.axis).asInt();
        int h = block.inputValue(gSphere.height).asInt();
        SetGeometryOutput<MeshData>(block, gSphere.output, BuildSphere(r, a, h));
        return MS::kSuccess;
    }
};

class PolyPlaneNode : public MPxNode
{
public:
    static void* Create() { return new PolyPlaneNode(); }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != gPlane.output)
            return MS::kUnknownParameter;
        double w = block.inputValue(gPlane.width).asDouble();
        double h = block.inputValue(gPlane.height).asDouble();
        int sw = block.inputValue(gPlane.subdivisionsWidth).asInt();
        int sh = block.inputValue(gPlane.subdivisionsHeight).asInt();
        SetGeometryOutput<MeshData>(block, gPlane.output, BuildPlane(w, h, sw, sh));
        return MS::kSuccess;
    }
};
} // namespace

void RegisterPolyPrimitives(Session& session)
{
    BuiltinTypeDescription sphere;
    sphere.name = "polySphere";
    sphere.parent = "dependNode";
    sphere.apiType = MFn::kPolySphere;
    sphere.creator = &PolySphereNode::Create;
    sphere.initialize = []
    {
        MFnNumericAttribute numeric;
        MFnUnitAttribute unit;
        MFnTypedAttribute typed;
        gSphere.radius = unit.create("radius", "r", MFnUnitAttribute::kDistance, 1.0);
        unit.setMin(0.0);
        Add(gSphere.radius);
        gSphere.axis = numeric.create("subdivisionsAxis", "sa", MFnNumericData::kInt, 20);
        numeric.setMin(3);
        Add(gSphere.axis);
        gSphere.height = numeric.create("subdivisionsHeight", "sh", MFnNumericData::kInt, 20);
        numeric.setMin(2);
        Add(gSphere.height);
        gSphere.output = typed.create("output", "out", MFnData::kMesh);
        typed.setWritable(false);
        typed.setStorable(false);
        Add(gSphere.output);
        for (const MObject* a : {&gSphere.radius, &gSphere.axis, &gSphere.height})
            Affects(*a, gSphere.output);
    };
    RegisterBuiltinType(session, sphere);

    BuiltinTypeDescription plane;
    plane.name = "polyPlane";
    plane.parent = "dependNode";
    plane.apiType = MFn::kPolyPlane;
    plane.creator = &PolyPlaneNode::Create;
    plane.initialize = []
    {
        MFnNumericAttribute numeric;
        MFnUnitAttribute unit;
        MFnTypedAttribute typed;
        gPlane.width = unit.create("width", "w", MFnUnitAttribute::kDistance, 1.0);
        Add(gPlane.width);
        gPlane.height = unit.create("height", "h", MFnUnitAttribute::kDistance, 1.0);
        Add(gPlane.height);
        gPlane.subdivisionsWidth = numeric.create("subdivisionsWidth", "sw", MFnNumericData::kInt, 10);
        numeric.setMin(1);
        Add(gPlane.subdivisionsWidth);
        gPlane.subdivisionsHeight = numeric.create("subdivisionsHeight", "sh", MFnNumericData::kInt, 10);
        numeric.setMin(1);
        Add(gPlane.subdivisionsHeight);
        gPlane.output = typed.create("output", "out", MFnData::kMesh);
        typed.setWritable(false);
        typed.setStorable(false);
        Add(gPlane.output);
        for (const MObject* a : {&gPlane.width, &gPlane.height, &gPlane.subdivisionsWidth, &gPlane.subdivisionsHeight})
            Affects(*a, gPlane.output);
    };
    RegisterBuiltinType(session, plane);
}

} // namespace MayaHost
