// polyEvaluate: counts (vertices, edges, faces, UVs, triangles, shells), areas and bounding boxes of the meshes
// named or selected (a transform stands for its mesh shapes), summed over them, in the order the flags are given.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include <maya/MFnDagNode.h>
#include <maya/MHostValue.h>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/graph/Node.h"
#include "StandIns/Maya/src/nodes/MeshGeometry.h"
#include "StandIns/Maya/src/nodes/MeshNode.h"

namespace MayaHost
{
namespace
{
/// What a flag asks for.
enum class Measure
{
    kVertex,
    kEdge,
    kFace,
    kUV,
    kTriangle,
    kShell,
    kArea,
    kWorldArea,
    kBoundingBox,
    kBoundingBox2d
};

struct MeasureFlag
{
    const char* shortName;
    const char* longName;
    Measure measure;
};

constexpr MeasureFlag kMeasureFlags[] = {
    {"v", "vertex", Measure::kVertex},
    {"e", "edge", Measure::kEdge},
    {"f", "face", Measure::kFace},
    {"uv", "uvcoord", Measure::kUV},
    {"t", "triangle", Measure::kTriangle},
    {"s", "shell", Measure::kShell},
    {"a", "area", Measure::kArea},
    {"wa", "worldArea", Measure::kWorldArea},
    {"b", "boundingBox", Measure::kBoundingBox},
    {"b2", "boundingBox2d", Measure::kBoundingBox2d},
};

/// The counts no flag gives all of, in the order they are given then.
constexpr Measure kCountMeasures[] = {Measure::kVertex, Measure::kEdge,     Measure::kFace,
                                      Measure::kUV,     Measure::kTriangle, Measure::kShell};

const MeasureFlag& MeasureFlagOf(Measure measure)
{
    for (const auto& flag : kMeasureFlags)
        if (flag.measure == measure)
            return flag;
    return kMeasureFlags[0];
}

/// A mesh shape and the matrix of its world space.
struct MeasuredMesh
{
    std::shared_ptr<MeshGeometry> geometry;
    MMatrix world;
};

/// Polygons joined by shared vertices make one shell.
int ShellCount(const MeshGeometry& g)
{
    std::vector<int> parent(static_cast<std::size_t>(g.numVertices()));
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&parent](int v)
    {
        while (parent[static_cast<std::size_t>(v)] != v)
            v = parent[static_cast<std::size_t>(v)] =
                parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(v)])];
        return v;
    };
    std::vector<char> used(parent.size(), 0);
    const auto& offsets = g.faceOffsets();
    for (int p = 0; p < g.numPolygons(); ++p)
    {
        const int first = offsets[static_cast<std::size_t>(p)], count = g.faceCounts()[static_cast<std::size_t>(p)];
        for (int c = 0; c < count; ++c)
        {
            const int v = g.faceConnects()[static_cast<std::size_t>(first + c)];
            used[static_cast<std::size_t>(v)] = 1;
            parent[static_cast<std::size_t>(root(v))] = root(g.faceConnects()[static_cast<std::size_t>(first)]);
        }
    }
    int shells = 0;
    for (std::size_t v = 0; v < parent.size(); ++v)
        shells += used[v] && root(static_cast<int>(v)) == static_cast<int>(v);
    return shells;
}

double SurfaceArea(const MeshGeometry& g, const MMatrix* world)
{
    const MeshTriangulation& triangles = g.triangulation();
    double area = 0.0;
    for (int t = 0; t < triangles.size(); ++t)
    {
        MPoint corner[3];
        for (int k = 0; k < 3; ++k)
        {
            corner[k] =
                MPoint(g.points()[static_cast<std::size_t>(triangles.vertices[static_cast<std::size_t>(3 * t + k)])]);
            if (world)
                corner[k] *= *world;
        }
        area += 0.5 * ((corner[1] - corner[0]) ^ (corner[2] - corner[0])).length();
    }
    return area;
}

const UVSet* EvaluatedUVSet(const MeshGeometry& g, const std::string& name)
{
    return g.findUVSet(name.empty() ? g.currentUVSet : name);
}

/// The counts and areas over all meshes.
double MeshTotal(const std::vector<MeasuredMesh>& meshes, Measure measure, const std::string& uvSet)
{
    double total = 0.0;
    for (const auto& m : meshes)
    {
        const MeshGeometry& g = *m.geometry;
        const UVSet* uvs = EvaluatedUVSet(g, uvSet);
        switch (measure)
        {
        case Measure::kVertex:
            total += g.numVertices();
            break;
        case Measure::kEdge:
            total += g.numEdges();
            break;
        case Measure::kFace:
            total += g.numPolygons();
            break;
        case Measure::kUV:
            total += uvs ? static_cast<double>(uvs->u.size()) : 0.0;
            break;
        case Measure::kTriangle:
            total += g.triangulation().size();
            break;
        case Measure::kShell:
            total += ShellCount(g);
            break;
        case Measure::kArea:
            total += SurfaceArea(g, nullptr);
            break;
        case Measure::kWorldArea:
            total += SurfaceArea(g, &m.world);
            break;
        default:
            break;
        }
    }
    return total;
}

/// The bounding box of the points (object space) or UVs: minimum and maximum per axis, zeros when there is none.
std::vector<double> MeshBounds(const std::vector<MeasuredMesh>& meshes, bool uv, const std::string& uvSet)
{
    const int axes = uv ? 2 : 3;
    std::vector<double> low(axes, std::numeric_limits<double>::infinity()), high(axes, -low[0]);
    auto take = [&](int axis, double value)
    {
        low[static_cast<std::size_t>(axis)] = std::min(low[static_cast<std::size_t>(axis)], value);
        high[static_cast<std::size_t>(axis)] = std::max(high[static_cast<std::size_t>(axis)], value);
    };
    for (const auto& m : meshes)
    {
        const UVSet* uvs = EvaluatedUVSet(*m.geometry, uvSet);
        if (uv && uvs)
            for (std::size_t i = 0; i < uvs->u.size(); ++i)
            {
                take(0, uvs->u[i]);
                take(1, uvs->v[i]);
            }
        if (!uv)
            for (const auto& p : m.geometry->points())
                for (int axis = 0; axis < 3; ++axis)
                    take(axis, p[axis]);
    }
    std::vector<double> box;
    for (int axis = 0; axis < axes; ++axis)
    {
        const bool empty = low[static_cast<std::size_t>(axis)] > high[static_cast<std::size_t>(axis)];
        box.push_back(empty ? 0.0 : low[static_cast<std::size_t>(axis)]);
        box.push_back(empty ? 0.0 : high[static_cast<std::size_t>(axis)]);
    }
    return box;
}

bool IsCountMeasure(Measure measure)
{
    return std::find(std::begin(kCountMeasures), std::end(kCountMeasures), measure) != std::end(kCountMeasures);
}

class PolyEvaluateCommand : public MPxCommand
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        for (const auto& flag : kMeasureFlags)
            s.addFlag(flag.shortName, flag.longName);
        s.addFlag("fmt", "format");
        s.addFlag("ae", "accurateEvaluation");
        s.addFlag("uvs", "uvSetName", MSyntax::kString);
        s.setObjectType(MSyntax::kStringObjects);
        s.enableQuery(true);
        return s;
    }

    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        std::vector<MeasuredMesh> meshes;
        status = gatherMeshes(db, meshes);
        if (!status)
            return status;
        if (meshes.empty())
        {
            setResult(MString("Nothing counted : no polygonal object is selected."));
            return MS::kSuccess;
        }
        std::vector<Measure> asked = measuresInOrder(args);
        const std::string uvSet = FlagString(db, "uvs");
        if (db.isFlagSet("fmt") || asked.empty())
            return formatted(meshes,
                             asked.empty() ? std::vector<Measure>(std::begin(kCountMeasures), std::end(kCountMeasures))
                                           : asked,
                             uvSet, db.isFlagSet("fmt"));
        MDoubleArray numbers;
        bool onlyCounts = true;
        for (Measure m : asked)
        {
            onlyCounts = onlyCounts && IsCountMeasure(m);
            if (m == Measure::kBoundingBox || m == Measure::kBoundingBox2d)
                for (double x : MeshBounds(meshes, m == Measure::kBoundingBox2d, uvSet))
                    numbers.append(x);
            else
                numbers.append(MeshTotal(meshes, m, uvSet));
        }
        if (numbers.length() == 1)
            onlyCounts ? setResult(static_cast<int>(numbers[0])) : setResult(numbers[0]);
        else if (onlyCounts)
        {
            MIntArray counts;
            for (unsigned i = 0; i < numbers.length(); ++i)
                counts.append(static_cast<int>(numbers[i]));
            setResult(counts);
        }
        else
            setResult(numbers);
        return MS::kSuccess;
    }

private:
    /// The measures of the flags, in the order they were given, each once.
    static std::vector<Measure> measuresInOrder(const MArgList& args)
    {
        std::vector<Measure> asked;
        for (unsigned i = 0; i < args.length(); ++i)
        {
            if (!args.isFlag(i))
                continue;
            const std::string word = args.asString(i).asChar() + 1;
            for (const auto& flag : kMeasureFlags)
                if ((word == flag.shortName || word == flag.longName) &&
                    std::find(asked.begin(), asked.end(), flag.measure) == asked.end())
                    asked.push_back(flag.measure);
        }
        return asked;
    }

    /// The meshes of the objects (or the selection): meshes themselves and the mesh shapes of transforms that are
    /// not intermediate objects. Other objects are passed over.
    static MStatus gatherMeshes(const MArgDatabase& db, std::vector<MeasuredMesh>& meshes)
    {
        MSelectionList list;
        MStatus status = ObjectsOrSelection(db, list);
        if (!status)
            return status;
        std::vector<Node*> seen;
        for (unsigned i = 0; i < list.length(); ++i)
        {
            MObject object;
            list.getDependNode(i, object);
            Node* node = NodeOf(object);
            if (!node)
                continue;
            for (Node* shape : ShapesOfType(*node, "mesh"))
                if (std::find(seen.begin(), seen.end(), shape) == seen.end())
                {
                    seen.push_back(shape);
                    MObject shapeObject(shape->self());
                    if (auto geometry = MeshGeometryForRead(shapeObject))
                        meshes.push_back({geometry, MeshWorldMatrix(shapeObject)});
                }
        }
        return MS::kSuccess;
    }

    /// All counts (no flag), or -format: "vertex=8 edge=12 ..." as one string; without -format the counts as ints.
    MStatus formatted(const std::vector<MeasuredMesh>& meshes, const std::vector<Measure>& asked,
                      const std::string& uvSet, bool asText)
    {
        std::string text;
        MIntArray counts;
        for (Measure m : asked)
        {
            std::string value;
            if (m == Measure::kBoundingBox || m == Measure::kBoundingBox2d)
                for (double x : MeshBounds(meshes, m == Measure::kBoundingBox2d, uvSet))
                    value += (value.empty() ? "" : " ") + MHostValue::Float(x).asString();
            else if (IsCountMeasure(m))
            {
                const int count = static_cast<int>(MeshTotal(meshes, m, uvSet));
                counts.append(count);
                value = std::to_string(count);
            }
            else
                value = MHostValue::Float(MeshTotal(meshes, m, uvSet)).asString();
            text += (text.empty() ? "" : " ") + std::string(MeasureFlagOf(m).longName) + "=" + value;
        }
        if (asText)
            setResult(MString(text.c_str()));
        else
            setResult(counts);
        return MS::kSuccess;
    }
};
} // namespace

void RegisterPolyEvaluateCommand(Session& session)
{
    AddBuiltinCommand(session, "polyEvaluate", CreateCommand<PolyEvaluateCommand>, PolyEvaluateCommand::Syntax);
}

} // namespace MayaHost
