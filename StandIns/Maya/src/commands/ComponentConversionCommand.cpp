// polyListComponentConversion: the faces that mesh components stand for. With -toFace -internal a face is given
// when all of its vertices (for vertex components) or all of its edges (for edge components) are named; faces stay
// faces. Whole objects and components of other shapes give nothing. The result lists one selection string per
// shape, in the order of the shapes' first components.
#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <maya/MDagPath.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MSelectionList.h>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/nodes/MeshFileEncoding.h"
#include "StandIns/Maya/src/nodes/MeshGeometry.h"
#include "StandIns/Maya/src/nodes/MeshNode.h"

namespace MayaHost
{
namespace
{
/// The indices a component names, all of them for a complete component of `count` elements.
std::set<int> NamedIndices(const MObject& component, int count)
{
    std::set<int> indices;
    MFnSingleIndexedComponent function(component);
    if (function.isComplete())
    {
        for (int i = 0; i < count; ++i)
            indices.insert(i);
        return indices;
    }
    MIntArray elements;
    function.getElements(elements);
    for (unsigned i = 0; i < elements.length(); ++i)
        if (elements[i] >= 0 && elements[i] < count)
            indices.insert(elements[i]);
    return indices;
}

/// The vertex pairs of a face's sides, each pair ordered low to high.
std::vector<std::pair<int, int>> FaceSides(const MeshGeometry& mesh, int face)
{
    std::vector<std::pair<int, int>> sides;
    const int offset = mesh.faceOffsets()[static_cast<std::size_t>(face)];
    const int count = mesh.faceCounts()[static_cast<std::size_t>(face)];
    for (int k = 0; k < count; ++k)
    {
        const int a = mesh.faceConnects()[static_cast<std::size_t>(offset + k)];
        const int b = mesh.faceConnects()[static_cast<std::size_t>(offset + mesh.nextCorner(face, k))];
        sides.push_back(std::minmax(a, b));
    }
    return sides;
}

/// The faces all of whose sides pass the test.
template <typename TSideTest>
std::set<int> FacesWhere(const MeshGeometry& mesh, TSideTest&& test)
{
    std::set<int> faces;
    for (int f = 0; f < mesh.numPolygons(); ++f)
    {
        const auto sides = FaceSides(mesh, f);
        if (!sides.empty() && std::all_of(sides.begin(), sides.end(), test))
            faces.insert(f);
    }
    return faces;
}

/// The internal faces of a mesh component; false for component types that do not convert.
bool InternalFaces(const MeshGeometry& mesh, const MObject& component, std::set<int>& faces)
{
    switch (component.apiType())
    {
    case MFn::kMeshPolygonComponent:
        faces = NamedIndices(component, mesh.numPolygons());
        return true;
    case MFn::kMeshVertComponent:
    {
        const std::set<int> vertices = NamedIndices(component, mesh.numVertices());
        faces = FacesWhere(mesh, [&](const std::pair<int, int>& side)
                           { return vertices.count(side.first) > 0 && vertices.count(side.second) > 0; });
        return true;
    }
    case MFn::kMeshEdgeComponent:
    {
        const std::vector<int> edges = MeshEdges(mesh);
        std::set<std::pair<int, int>> named;
        for (int e : NamedIndices(component, static_cast<int>(edges.size() / 3)))
            named.insert(
                std::minmax(edges[static_cast<std::size_t>(e) * 3], edges[static_cast<std::size_t>(e) * 3 + 1]));
        faces = FacesWhere(mesh, [&](const std::pair<int, int>& side) { return named.count(side) > 0; });
        return true;
    }
    default:
        return false;
    }
}

class PolyListComponentConversionCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax syntax;
        syntax.addFlag("-tf", "-toFace");
        syntax.addFlag("-in", "-internal");
        syntax.setObjectType(MSyntax::kStringObjects);
        return syntax;
    }

    MStatus run(const MArgDatabase& db) override
    {
        if (!db.isFlagSet("-toFace"))
            return MStatus(MS::kInvalidParameter, "polyListComponentConversion: only -toFace is supported");
        MSelectionList list;
        MStatus status = ObjectsOrSelection(db, list);
        if (!status)
            return status;
        const bool internal = db.isFlagSet("-internal");
        std::vector<MDagPath> shapes;
        std::map<std::string, std::set<int>> facesByShape;
        for (unsigned i = 0; i < list.length(); ++i)
        {
            MDagPath path;
            MObject component;
            if (!list.getDagPath(i, path, component) || component.isNull() || !path.extendToShape())
                continue;
            std::shared_ptr<MeshGeometry> mesh = MeshGeometryForRead(path.node());
            std::set<int> faces;
            if (!mesh || !InternalFaces(*mesh, component, faces))
                continue;
            if (!internal && component.apiType() != MFn::kMeshPolygonComponent)
                return MStatus(MS::kInvalidParameter,
                               "polyListComponentConversion: vertices and edges convert to faces only with -internal");
            const std::string key = path.fullPathName().asChar();
            if (facesByShape.find(key) == facesByShape.end())
                shapes.push_back(path);
            facesByShape[key].insert(faces.begin(), faces.end());
        }
        MStringArray result;
        for (const MDagPath& path : shapes)
        {
            const std::set<int>& faces = facesByShape[path.fullPathName().asChar()];
            if (faces.empty())
                continue;
            MFnSingleIndexedComponent function;
            MObject component = function.create(MFn::kMeshPolygonComponent);
            for (int f : faces)
                function.addElement(f);
            MSelectionList converted;
            converted.add(path, component);
            MStringArray strings;
            converted.getSelectionStrings(strings);
            for (unsigned k = 0; k < strings.length(); ++k)
                result.append(strings[k]);
        }
        setResult(result);
        return MS::kSuccess;
    }
};
} // namespace

void RegisterComponentConversionCommands(Session& session)
{
    AddBuiltinCommand(session, "polyListComponentConversion", CreateCommand<PolyListComponentConversionCommand>,
                      PolyListComponentConversionCommand::Syntax);
}

} // namespace MayaHost
