// deformer -type T objects: a deformer node of the type (a plug-in's, derived from MPxDeformerNode) put into the
// history of each mesh or curve named (or selected): the shape's input, or for a shape without history an
// intermediate copy of its geometry ("<shape>Orig", as Maya names it), feeds input[i].inputGeometry, and
// outputGeometry[i] feeds the shape. -n names the node; deformer -q -g lists the shapes a deformer feeds.
#include <maya/MFnDependencyNode.h>
#include <maya/MPlugArray.h>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/nodes/CurveNode.h"
#include "StandIns/Maya/src/nodes/MeshGeometry.h"
#include "StandIns/Maya/src/nodes/MeshNode.h"

namespace MayaHost
{
namespace
{
/// The attributes of a deformable shape: its input, and the output that feeds a deformer.
struct Deformable
{
    Node* shape;
    const char* input;
    const char* output;
};

class DeformerCommand : public ParsedCommand<BuiltinCommand>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("typ", "type", MSyntax::kString);
        s.addFlag("n", "name", MSyntax::kString);
        s.addFlag("g", "geometry");
        s.enableQuery(true);
        s.setObjectType(MSyntax::kStringObjects);
        return s;
    }

    MStatus run(const MArgDatabase& db) override
    {
        if (db.isQuery())
            return queryGeometry(db);
        const std::string type = FlagString(db, "typ");
        NodeType* nodeType = Session::Get().findNodeType(type);
        if (!nodeType || !nodeType->isA("geometryFilter") || nodeType->abstract)
            return MStatus(MS::kInvalidParameter, "deformer: '" + type + "' is not a deformer type");
        std::vector<Deformable> shapes;
        MStatus status = gather(db, shapes);
        if (!status)
            return status;
        if (shapes.empty())
            return MStatus(MS::kInvalidParameter, "deformer: no mesh or curve is named or selected");
        MObject node = modifier_.MDGModifier::createNode(type.c_str(), &status);
        if (status)
            status = modifier_.renameNode(node, MString(FlagString(db, "n", type + "#").c_str()));
        if (status)
            status = applyEdits();
        for (unsigned i = 0; status && i < shapes.size(); ++i)
            status = insert(node, shapes[i], i);
        if (!status)
            return status;
        undoable_ = true;
        MStringArray result;
        result.append(MString(NodeOf(node)->name.c_str()));
        setResult(result);
        return MS::kSuccess;
    }

    MStatus undoIt() override
    {
        MStatus status = BuiltinCommand::undoIt();
        // A shape that had no history keeps what the deformer last gave it when the input goes: it gets its own back.
        for (const auto& [shape, mesh, curve] : kept_)
            mesh ? SetMeshNodeGeometry(*shape, std::make_shared<MeshGeometry>(*mesh))
                 : SetCurveNodeGeometry(*shape, std::make_shared<CurveGeometry>(*curve));
        return status;
    }

private:
    static MPlug PlugOfShape(Node& node, const char* attribute)
    {
        return MFnDependencyNode(MObject(node.self())).findPlug(attribute, true);
    }

    static MStatus gather(const MArgDatabase& db, std::vector<Deformable>& shapes)
    {
        MSelectionList list;
        MStatus status = ObjectsOrSelection(db, list);
        for (unsigned i = 0; status && i < list.length(); ++i)
        {
            MObject object;
            list.getDependNode(i, object);
            Node* node = NodeOf(object);
            if (!node)
                continue;
            for (Node* mesh : ShapesOfType(*node, "mesh"))
                shapes.push_back({mesh, "inMesh", "outMesh"});
            for (Node* curve : ShapesOfType(*node, "nurbsCurve"))
                shapes.push_back({curve, "create", "local"});
        }
        return status;
    }

    /// The deformer between the shape's input (or an intermediate copy of its geometry) and the shape.
    MStatus insert(const MObject& deformer, const Deformable& shape, unsigned index)
    {
        MFnDependencyNode fn(deformer);
        MPlug target = PlugOfShape(*shape.shape, shape.input);
        MPlug source;
        MStatus status = MS::kSuccess;
        MPlugArray sources;
        target.connectedTo(sources, true, false);
        if (sources.length() > 0)
        {
            source = sources[0];
            modifier_.disconnect(source, target);
        }
        else
            status = keepOriginal(shape, source);
        if (!status)
            return status;
        modifier_.connect(source, fn.findPlug("input", true).elementByLogicalIndex(index).child(0));
        modifier_.connect(fn.findPlug("outputGeometry", true).elementByLogicalIndex(index), target);
        return applyEdits();
    }

    /// An intermediate shape beside the shape holding its geometry as it is ("<shape>Orig").
    MStatus keepOriginal(const Deformable& shape, MPlug& source)
    {
        MStatus status;
        Node& node = *shape.shape;
        MObject parent(node.parents.empty() ? nullptr : node.parents.front()->self());
        MObject original = modifier_.createNode(node.type->name.c_str(), parent, &status);
        if (status)
            status = modifier_.renameNode(original, MString((node.name + "Orig").c_str()));
        if (status)
            status = applyEdits();
        if (!status)
            return status;
        MObject self(node.self());
        if (node.type->name == "mesh")
        {
            auto geometry = std::make_shared<MeshGeometry>(*MeshGeometryForRead(self));
            SetMeshNodeGeometry(*NodeOf(original), std::make_shared<MeshGeometry>(*geometry));
            kept_.emplace_back(node.self(), geometry, nullptr);
        }
        else
        {
            auto geometry = std::make_shared<CurveGeometry>(*CurveGeometryForRead(self));
            SetCurveNodeGeometry(*NodeOf(original), std::make_shared<CurveGeometry>(*geometry));
            kept_.emplace_back(node.self(), nullptr, geometry);
        }
        modifier_.newPlugValueBool(MFnDependencyNode(original).findPlug("intermediateObject", true), true);
        source = MFnDependencyNode(original).findPlug(shape.output, true);
        return MS::kSuccess;
    }

    MStatus queryGeometry(const MArgDatabase& db)
    {
        MStringArray names = ObjectNames(db);
        if (names.length() != 1 || !db.isFlagSet("g"))
            return MStatus(MS::kInvalidParameter, "deformer -q -g names one deformer");
        MStatus status;
        NodePtr node = NodeFromName(names[0].asChar(), &status);
        if (!node)
            return status;
        MStringArray shapes;
        const Attribute* outputs = node->findAttribute("outputGeometry");
        for (const auto& connection : node->outputs)
            if (connection->src.attribute == outputs)
                shapes.append(MString(NodeName(connection->dstNode.get(), false).c_str()));
        setResult(shapes);
        return MS::kSuccess;
    }

    std::vector<std::tuple<NodePtr, std::shared_ptr<MeshGeometry>, std::shared_ptr<CurveGeometry>>> kept_;
};
} // namespace

void RegisterDeformerCommand(Session& session)
{
    AddBuiltinCommand(session, "deformer", CreateCommand<DeformerCommand>, DeformerCommand::Syntax);
}

} // namespace MayaHost
