// The polygon primitive creators: polySphere, polyPlane and polyCube nodes that output mesh data with a UV set.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include <maya/MDataBlock.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/nodes/BuiltinTypes.h"
#include "StandIns/Maya/src/nodes/MeshGeometry.h"
#include "StandIns/Maya/src/nodes/ShapeGeometry.h"

namespace MayaHost
{
namespace
{
/// The most subdivisions a primitive takes along each of its directions (its attributes clamp to it): a mesh of up
/// to a million faces a side.
constexpr int kMaxSubdivisions = 1000;

struct SphereAttributes
{
    MObject radius, axis, height, output;
} gSphere;

struct PlaneAttributes
{
    MObject width, height, subdivisionsWidth, subdivisionsHeight, output;
} gPlane;

struct CubeAttributes
{
    MObject width, height, depth, subdivisionsWidth, subdivisionsHeight, subdivisionsDepth, output;
} gCube;

/// A UV sphere along Y: poles are single vertices, rings are quads, polar caps triangles.
std::shared_ptr<MeshGeometry> BuildSphere(double radius, int axis, int height)
{
    axis = std::clamp(axis, 3, kMaxSubdivisions);
    height = std::clamp(height, 2, kMaxSubdivisions);
    auto g = std::make_shared<MeshGeometry>();
    auto& points = g->editPoints();
    auto& counts = g->editFaceCounts();
    auto& connects = g->editFaceConnects();
    for (int j = 1; j < height; ++j)
    {
        double phi = M_PI * j / height - M_PI / 2;
        for (int i = 0; i < axis; ++i)
        {
            double theta = 2 * M_PI * i / axis;
            points.emplace_back(float(radius * std::cos(phi) * std::cos(theta)), float(radius * std::sin(phi)),
                                float(-radius * std::cos(phi) * std::sin(theta)));
        }
    }
    int south = static_cast<int>(points.size());
    points.emplace_back(0.0f, float(-radius), 0.0f);
    int north = south + 1;
    points.emplace_back(0.0f, float(radius), 0.0f);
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
        counts.push_back(3);
        connects.insert(connects.end(), {south, ring(1, i + 1), ring(1, i)});
        uv.editCounts().push_back(3);
        uv.ids.insert(uv.ids.end(), {uvId(i, 0), uvId(i + 1, 1), uvId(i, 1)});
    }
    for (int j = 1; j + 1 < height; ++j)
        for (int i = 0; i < axis; ++i)
        {
            counts.push_back(4);
            connects.insert(connects.end(), {ring(j, i), ring(j, i + 1), ring(j + 1, i + 1), ring(j + 1, i)});
            uv.editCounts().push_back(4);
            uv.ids.insert(uv.ids.end(), {uvId(i, j), uvId(i + 1, j), uvId(i + 1, j + 1), uvId(i, j + 1)});
        }
    for (int i = 0; i < axis; ++i)
    {
        counts.push_back(3);
        connects.insert(connects.end(), {ring(height - 1, i), ring(height - 1, i + 1), north});
        uv.editCounts().push_back(3);
        uv.ids.insert(uv.ids.end(), {uvId(i, height - 1), uvId(i + 1, height - 1), uvId(i, height)});
    }
    g->uvSets.push_back(uv);
    return g;
}

/// A plane in XZ facing +Y, centred at the origin.
std::shared_ptr<MeshGeometry> BuildPlane(double width, double height, int sw, int sh)
{
    sw = std::clamp(sw, 1, kMaxSubdivisions);
    sh = std::clamp(sh, 1, kMaxSubdivisions);
    auto g = std::make_shared<MeshGeometry>();
    auto& points = g->editPoints();
    auto& counts = g->editFaceCounts();
    auto& connects = g->editFaceConnects();
    UVSet uv;
    uv.name = "map1";
    for (int j = 0; j <= sh; ++j)
        for (int i = 0; i <= sw; ++i)
        {
            points.emplace_back(float(-width / 2 + width * i / sw), 0.0f, float(height / 2 - height * j / sh));
            uv.u.push_back(float(i) / sw);
            uv.v.push_back(float(j) / sh);
        }
    auto id = [&](int i, int j) { return j * (sw + 1) + i; };
    for (int j = 0; j < sh; ++j)
        for (int i = 0; i < sw; ++i)
        {
            counts.push_back(4);
            connects.insert(connects.end(), {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)});
            uv.editCounts().push_back(4);
            uv.ids.insert(uv.ids.end(), {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)});
        }
    g->uvSets.push_back(uv);
    return g;
}

/// Marks every edge hard (the flag 0 of the edge list), as the edges of Maya's boxes are: each side shades flat.
void HardenEdges(MeshGeometry& g)
{
    std::set<std::pair<int, int>> seen;
    const auto& offsets = g.faceOffsets();
    for (int f = 0; f < g.numPolygons(); ++f)
        for (int k = 0; k < g.faceCounts()[static_cast<std::size_t>(f)]; ++k)
        {
            const int a = g.faceConnects()[static_cast<std::size_t>(offsets[static_cast<std::size_t>(f)] + k)];
            const int b =
                g.faceConnects()[static_cast<std::size_t>(offsets[static_cast<std::size_t>(f)] + g.nextCorner(f, k))];
            if (seen.insert(std::minmax(a, b)).second)
                g.fileEdges.insert(g.fileEdges.end(), {a, b, 0});
        }
}

/// A box centred at the origin: each side a grid of quads, corners and edges shared between sides. UVs lay the
/// sides out as an unfolded cross.
std::shared_ptr<MeshGeometry> BuildCube(double width, double height, double depth, int sx, int sy, int sz)
{
    sx = std::clamp(sx, 1, kMaxSubdivisions);
    sy = std::clamp(sy, 1, kMaxSubdivisions);
    sz = std::clamp(sz, 1, kMaxSubdivisions);
    auto g = std::make_shared<MeshGeometry>();
    auto& points = g->editPoints();
    auto& counts = g->editFaceCounts();
    auto& connects = g->editFaceConnects();
    UVSet uv;
    uv.name = "map1";
    std::map<std::array<int, 3>, int> vertexAt;
    // A vertex by its lattice position (i in 0..sx, j in 0..sy, k in 0..sz), made once.
    auto vertex = [&](int i, int j, int k)
    {
        auto found = vertexAt.emplace(std::array<int, 3>{i, j, k}, static_cast<int>(points.size()));
        if (found.second)
            points.emplace_back(float(width * (double(i) / sx - 0.5)), float(height * (double(j) / sy - 0.5)),
                                float(depth * (double(k) / sz - 0.5)));
        return found.first->second;
    };
    struct Side
    {
        // Lattice position of grid corner (a, b): origin + a * along + b * up, with `along` and `up` unit steps.
        int origin[3], along[3], up[3];
        int steps[2];
        // Where the side lies in the UV cross: lower left corner.
        float u0, v0;
    };
    const Side sides[] = {
        {{0, 0, sz}, {1, 0, 0}, {0, 1, 0}, {sx, sy}, 0.375f, 0.0f},    // front (+z)
        {{0, sy, sz}, {1, 0, 0}, {0, 0, -1}, {sx, sz}, 0.375f, 0.25f}, // top (+y)
        {{0, sy, 0}, {1, 0, 0}, {0, -1, 0}, {sx, sy}, 0.375f, 0.5f},   // back (-z)
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {sx, sz}, 0.375f, 0.75f},    // bottom (-y)
        {{sx, 0, sz}, {0, 0, -1}, {0, 1, 0}, {sz, sy}, 0.625f, 0.0f},  // right (+x)
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {sz, sy}, 0.125f, 0.0f},     // left (-x)
    };
    for (const Side& side : sides)
    {
        int firstUV = static_cast<int>(uv.u.size());
        for (int b = 0; b <= side.steps[1]; ++b)
            for (int a = 0; a <= side.steps[0]; ++a)
            {
                uv.u.push_back(side.u0 + 0.25f * a / side.steps[0]);
                uv.v.push_back(side.v0 + 0.25f * b / side.steps[1]);
            }
        auto corner = [&](int a, int b)
        {
            int p[3];
            for (int c = 0; c < 3; ++c)
                p[c] = side.origin[c] + a * side.along[c] + b * side.up[c];
            return vertex(p[0], p[1], p[2]);
        };
        auto uvId = [&](int a, int b) { return firstUV + b * (side.steps[0] + 1) + a; };
        for (int b = 0; b < side.steps[1]; ++b)
            for (int a = 0; a < side.steps[0]; ++a)
            {
                counts.push_back(4);
                connects.insert(connects.end(),
                                {corner(a, b), corner(a + 1, b), corner(a + 1, b + 1), corner(a, b + 1)});
                uv.editCounts().push_back(4);
                uv.ids.insert(uv.ids.end(), {uvId(a, b), uvId(a + 1, b), uvId(a + 1, b + 1), uvId(a, b + 1)});
            }
    }
    g->uvSets.push_back(uv);
    HardenEdges(*g);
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
class PolyCubeNode : public MPxNode
{
public:
    static void* Create() { return new PolyCubeNode(); }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != gCube.output)
            return MS::kUnknownParameter;
        SetGeometryOutput<MeshData>(
            block, gCube.output,
            BuildCube(block.inputValue(gCube.width).asDouble(), block.inputValue(gCube.height).asDouble(),
                      block.inputValue(gCube.depth).asDouble(), block.inputValue(gCube.subdivisionsWidth).asInt(),
                      block.inputValue(gCube.subdivisionsHeight).asInt(),
                      block.inputValue(gCube.subdivisionsDepth).asInt()));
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
        numeric.setMax(kMaxSubdivisions);
        Add(gSphere.axis);
        gSphere.height = numeric.create("subdivisionsHeight", "sh", MFnNumericData::kInt, 20);
        numeric.setMin(2);
        numeric.setMax(kMaxSubdivisions);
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
        numeric.setMax(kMaxSubdivisions);
        Add(gPlane.subdivisionsWidth);
        gPlane.subdivisionsHeight = numeric.create("subdivisionsHeight", "sh", MFnNumericData::kInt, 10);
        numeric.setMin(1);
        numeric.setMax(kMaxSubdivisions);
        Add(gPlane.subdivisionsHeight);
        gPlane.output = typed.create("output", "out", MFnData::kMesh);
        typed.setWritable(false);
        typed.setStorable(false);
        Add(gPlane.output);
        for (const MObject* a : {&gPlane.width, &gPlane.height, &gPlane.subdivisionsWidth, &gPlane.subdivisionsHeight})
            Affects(*a, gPlane.output);
    };
    RegisterBuiltinType(session, plane);

    BuiltinTypeDescription cube;
    cube.name = "polyCube";
    cube.parent = "dependNode";
    cube.apiType = MFn::kPolyCube;
    cube.creator = &PolyCubeNode::Create;
    cube.initialize = []
    {
        MFnNumericAttribute numeric;
        MFnUnitAttribute unit;
        MFnTypedAttribute typed;
        const std::pair<MObject*, const char*> sizes[] = {
            {&gCube.width, "width"}, {&gCube.height, "height"}, {&gCube.depth, "depth"}};
        const char* briefs[] = {"w", "h", "d"};
        for (int i = 0; i < 3; ++i)
        {
            *sizes[i].first = unit.create(sizes[i].second, briefs[i], MFnUnitAttribute::kDistance, 1.0);
            unit.setMin(0.0);
            Add(*sizes[i].first);
        }
        const std::pair<MObject*, const char*> steps[] = {{&gCube.subdivisionsWidth, "subdivisionsWidth"},
                                                          {&gCube.subdivisionsHeight, "subdivisionsHeight"},
                                                          {&gCube.subdivisionsDepth, "subdivisionsDepth"}};
        const char* stepBriefs[] = {"sw", "sh", "sd"};
        for (int i = 0; i < 3; ++i)
        {
            *steps[i].first = numeric.create(steps[i].second, stepBriefs[i], MFnNumericData::kInt, 1);
            numeric.setMin(1);
            numeric.setMax(kMaxSubdivisions);
            Add(*steps[i].first);
        }
        gCube.output = typed.create("output", "out", MFnData::kMesh);
        typed.setWritable(false);
        typed.setStorable(false);
        Add(gCube.output);
        for (const MObject* a : {&gCube.width, &gCube.height, &gCube.depth, &gCube.subdivisionsWidth,
                                 &gCube.subdivisionsHeight, &gCube.subdivisionsDepth})
            Affects(*a, gCube.output);
    };
    RegisterBuiltinType(session, cube);
}

} // namespace MayaHost
