// polyExtrudeFacet: extrudes faces of meshes (named or selected; a whole mesh stands for all its faces) with a
// polyExtrudeFace node per mesh, put into the mesh's history (a mesh without history gets its geometry kept in an
// intermediate shape that feeds the node, as Maya does), or with -ch off on a mesh without history, in its own
// geometry.
#include <maya/MDistance.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MPlugArray.h>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/SelectionItem.h"
#include "StandIns/Maya/src/nodes/MeshExtrusion.h"
#include "StandIns/Maya/src/nodes/MeshGeometry.h"
#include "StandIns/Maya/src/nodes/MeshNode.h"

namespace MayaHost
{
namespace
{
/// The faces asked of one mesh shape.
struct ExtrudedMesh
{
    NodePtr shape;
    MMatrix world;
    std::vector<int> faces;
};

MPlug MeshPlugOf(Node& node, const char* attribute)
{
    return MFnDependencyNode(MObject(node.self())).findPlug(attribute, true);
}

class PolyExtrudeFacetCommand : public ParsedCommand<BuiltinCommand>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("kft", "keepFacesTogether", MSyntax::kBoolean);
        s.addFlag("d", "divisions", MSyntax::kLong);
        s.addFlag("ltz", "localTranslateZ", MSyntax::kDistance);
        s.addFlag("t", "translate", MSyntax::kDistance, MSyntax::kDistance, MSyntax::kDistance);
        s.addFlag("tx", "translateX", MSyntax::kDistance);
        s.addFlag("ty", "translateY", MSyntax::kDistance);
        s.addFlag("tz", "translateZ", MSyntax::kDistance);
        s.addFlag("ws", "worldSpace", MSyntax::kBoolean);
        s.addFlag("ch", "constructionHistory", MSyntax::kBoolean);
        s.setObjectType(MSyntax::kStringObjects);
        return s;
    }

    MStatus run(const MArgDatabase& db) override
    {
        std::vector<ExtrudedMesh> meshes;
        MStatus status = gather(db, meshes);
        if (!status)
            return status;
        if (meshes.empty())
            return MStatus(MS::kInvalidParameter, "polyExtrudeFacet: no faces of a mesh are named or selected");
        const int divisions = FlagInt(db, "d", 1);
        if (divisions < 1)
            return MStatus(MS::kInvalidParameter, "polyExtrudeFacet: -divisions must be at least 1");
        MStringArray nodes;
        for (const auto& mesh : meshes)
        {
            const bool history = MeshPlugOf(*mesh.shape, "inMesh").isDestination();
            status = history || FlagBool(db, "ch", true) ? withNode(db, mesh, history, nodes) : inPlace(db, mesh);
            if (!status)
                return status;
        }
        undoable_ = true;
        setResult(nodes);
        return MS::kSuccess;
    }

    MStatus undoIt() override
    {
        MStatus status = BuiltinCommand::undoIt();
        // A mesh that had no history keeps what its input gave it when the input goes: it gets its own back.
        for (auto it = edits_.rbegin(); it != edits_.rend(); ++it)
            SetMeshNodeGeometry(*it->first, std::make_shared<MeshGeometry>(*it->second.first));
        return status;
    }
    MStatus redoIt() override
    {
        MStatus status = BuiltinCommand::redoIt();
        for (const auto& edit : edits_)
            if (edit.second.second)
                SetMeshNodeGeometry(*edit.first, std::make_shared<MeshGeometry>(*edit.second.second));
        return status;
    }

private:
    /// The faces of each mesh among the objects (or the selection).
    static MStatus gather(const MArgDatabase& db, std::vector<ExtrudedMesh>& meshes)
    {
        MSelectionList list;
        MStatus status = ObjectsOrSelection(db, list);
        if (!status)
            return status;
        for (const SelectionItem& item : list.hostItems())
        {
            if (!item.node || item.isPlug())
                continue;
            const bool faces = item.component && item.component->componentType == MFn::kMeshPolygonComponent;
            if (item.component && !faces)
                continue;
            for (Node* shape : ShapesOfType(*item.node, "mesh"))
            {
                auto geometry = MeshGeometryForRead(MObject(shape->self()));
                if (!geometry)
                    continue;
                ExtrudedMesh mesh{shape->self(), MeshWorldMatrix(MObject(shape->self())), {}};
                if (faces)
                    for (int f : item.component->allIndices())
                        mesh.faces.push_back(f);
                else
                    for (int f = 0; f < geometry->numPolygons(); ++f)
                        mesh.faces.push_back(f);
                meshes.push_back(std::move(mesh));
            }
        }
        return MS::kSuccess;
    }

    /// The translation in the mesh's object space (given in the world's with -ws).
    static MVector Offset(const MArgDatabase& db, const ExtrudedMesh& mesh)
    {
        MVector t;
        if (db.isFlagSet("t"))
            for (unsigned i = 0; i < 3; ++i)
                t[i] = db.flagArgumentDouble("t", i);
        const char* single[3] = {"tx", "ty", "tz"};
        for (int i = 0; i < 3; ++i)
            if (db.isFlagSet(single[i]))
                t[i] = db.flagArgumentDouble(single[i], 0);
        t = MVector(MDistance::uiToInternal(t.x), MDistance::uiToInternal(t.y), MDistance::uiToInternal(t.z));
        return FlagBool(db, "ws") ? t * mesh.world.inverse() : t;
    }

    static ExtrusionSettings Settings(const MArgDatabase& db, const ExtrudedMesh& mesh)
    {
        ExtrusionSettings settings;
        settings.keepFacesTogether = FlagBool(db, "kft", true);
        settings.divisions = FlagInt(db, "d", 1);
        settings.distance = MDistance::uiToInternal(FlagDouble(db, "ltz", 0.0));
        settings.offset = Offset(db, mesh);
        return settings;
    }

    /// Without history and with -ch off: the faces are extruded in the mesh's own geometry.
    MStatus inPlace(const MArgDatabase& db, const ExtrudedMesh& mesh)
    {
        auto before = std::make_shared<MeshGeometry>(*MeshGeometryForRead(MObject(mesh.shape)));
        auto after = std::make_shared<MeshGeometry>(*before);
        MStatus status = ExtrudeFaces(*after, mesh.faces, Settings(db, mesh));
        if (!status)
            return status;
        SetMeshNodeGeometry(*mesh.shape, std::make_shared<MeshGeometry>(*after));
        edits_.push_back({mesh.shape, {before, after}});
        return MS::kSuccess;
    }

    /// A polyExtrudeFace node between the mesh's input (or an intermediate copy of its geometry) and the mesh.
    MStatus withNode(const MArgDatabase& db, const ExtrudedMesh& mesh, bool history, MStringArray& nodes)
    {
        MStatus status;
        MObject node = modifier_.MDGModifier::createNode("polyExtrudeFace", &status);
        if (status)
            status = modifier_.renameNode(node, "polyExtrudeFace#");
        MPlug source;
        if (status)
            status = history ? inputOf(*mesh.shape, source) : keepOriginal(*mesh.shape, source);
        if (!status || !(status = applyEdits()))
            return status;
        MFnDependencyNode fn(node);
        const ExtrusionSettings settings = Settings(db, mesh);
        modifier_.newPlugValueBool(fn.findPlug("keepFacesTogether", true), settings.keepFacesTogether);
        modifier_.newPlugValueInt(fn.findPlug("divisions", true), settings.divisions);
        modifier_.newPlugValueDouble(fn.findPlug("localTranslateZ", true), settings.distance);
        const char* axes[3] = {"translateX", "translateY", "translateZ"};
        for (unsigned i = 0; i < 3; ++i)
            modifier_.newPlugValueDouble(fn.findPlug(axes[i], true), settings.offset[i]);
        auto faces = std::make_shared<ComponentData>();
        faces->componentType = MFn::kMeshPolygonComponent;
        for (int f : mesh.faces)
            faces->indices.append(f);
        modifier_.newPlugValue(fn.findPlug("inputComponents", true), MObject(faces));
        MPlug input = MeshPlugOf(*mesh.shape, "inMesh");
        if (history)
            modifier_.disconnect(source, input);
        modifier_.connect(source, fn.findPlug("inputPolymesh", true));
        modifier_.connect(fn.findPlug("output", true), input);
        status = applyEdits();
        if (status)
            nodes.append(MString(NodeOf(node)->name.c_str()));
        return status;
    }

    static MStatus inputOf(Node& shape, MPlug& source)
    {
        MPlugArray sources;
        MeshPlugOf(shape, "inMesh").connectedTo(sources, true, false);
        if (sources.length() == 0)
            return MStatus(MS::kFailure, "polyExtrudeFacet: the mesh's input is gone");
        source = sources[0];
        return MS::kSuccess;
    }

    /// An intermediate mesh beside the shape holding its geometry as it is, whose output feeds the extrusion.
    MStatus keepOriginal(Node& shape, MPlug& source)
    {
        MStatus status;
        MObject parent(shape.parents.empty() ? nullptr : shape.parents.front()->self());
        MObject original = modifier_.createNode("mesh", parent, &status);
        if (status)
            status = modifier_.renameNode(original, "polySurfaceShape#");
        if (status)
            status = applyEdits();
        if (!status)
            return status;
        auto geometry = std::make_shared<MeshGeometry>(*MeshGeometryForRead(MObject(shape.self())));
        SetMeshNodeGeometry(*NodeOf(original), std::make_shared<MeshGeometry>(*geometry));
        // Undoing gives the shape this geometry back (the node's output is what the redo gives it).
        edits_.push_back({shape.self(), {geometry, nullptr}});
        modifier_.newPlugValueBool(MFnDependencyNode(original).findPlug("intermediateObject", true), true);
        source = MFnDependencyNode(original).findPlug("outMesh", true);
        return MS::kSuccess;
    }

    /// Meshes extruded in place, and meshes that got history: their geometry before and (in place) after.
    std::vector<std::pair<NodePtr, std::pair<std::shared_ptr<MeshGeometry>, std::shared_ptr<MeshGeometry>>>> edits_;
};
} // namespace

void RegisterPolyExtrudeCommand(Session& session)
{
    AddBuiltinCommand(session, "polyExtrudeFacet", CreateCommand<PolyExtrudeFacetCommand>,
                      PolyExtrudeFacetCommand::Syntax);
}

} // namespace MayaHost
