// Commands that build hierarchies: group (a new transform above objects, which keep their place in the world) and
// duplicate (copies of objects with everything below them, their values, dynamic attributes, geometry and set
// memberships; with -ic their input connections too, with -un their history as copies).
#include <algorithm>
#include <map>

#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/commands/History.h"
#include "StandIns/Maya/src/graph/Slot.h"
#include "StandIns/Maya/src/nodes/CurveNode.h"
#include "StandIns/Maya/src/nodes/MeshNode.h"
#include "StandIns/Maya/src/nodes/SurfaceNode.h"

namespace MayaHost
{
namespace
{
class GroupCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("n", "name", MSyntax::kString);
        s.addFlag("em", "empty");
        s.addFlag("w", "world");
        s.addFlag("p", "parent", MSyntax::kString);
        s.addFlag("r", "relative");
        s.addFlag("a", "absolute");
        s.setObjectType(MSyntax::kStringObjects);
        return s;
    }
    // The commands it runs are undone with it.
    bool isUndoable() const override { return true; }
    MStatus undoIt() override { return MS::kSuccess; }
    MStatus redoIt() override { return MS::kSuccess; }

    MStatus run(const MArgDatabase& db) override
    {
        MSelectionList objects;
        MStatus status = db.isFlagSet("em") ? MStatus(MS::kSuccess) : ObjectsOrSelection(db, objects);
        if (!status)
            return status;
        std::vector<NodePtr> members;
        for (const auto& item : objects.hostItems())
            if (item.node && item.node->type->isDag &&
                std::find(members.begin(), members.end(), item.node) == members.end())
                members.push_back(item.node);
        if (members.empty() && !db.isFlagSet("em"))
            return MStatus(MS::kInvalidParameter, "group: no objects were given or selected");
        // The group goes under -parent, to the world with -world, else where the first object is.
        std::string parent = FlagString(db, "p");
        if (parent.empty() && !db.isFlagSet("w") && !members.empty() && !members.front()->parents.empty() &&
            members.front()->parents.front() != members.front()->scene->world())
            parent = NodeName(members.front()->parents.front(), true);
        std::string create = "createNode transform -n " + QuoteMel(FlagString(db, "n", "group#"));
        if (!parent.empty())
            create += " -p " + QuoteMel(parent);
        MString group;
        status = MGlobal::executeCommand(MString(create.c_str()), group, false, true);
        if (!status)
            return status;
        if (!members.empty())
        {
            std::string reparent = std::string("parent") + (db.isFlagSet("r") ? " -r" : "");
            for (const auto& m : members)
                reparent += " " + QuoteMel(NodeName(m.get(), true));
            reparent += " " + QuoteMel(group.asChar());
            status = MGlobal::executeCommand(MString(reparent.c_str()), false, true);
            if (!status)
                return status;
        }
        MGlobal::executeCommand("select -r " + MString(QuoteMel(group.asChar()).c_str()), false, true);
        setResult(group);
        return MS::kSuccess;
    }
};

class DuplicateCommand : public ParsedCommand<BuiltinCommand>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("n", "name", MSyntax::kString);
        s.addFlag("rr", "returnRootsOnly");
        s.addFlag("ic", "inputConnections");
        s.addFlag("un", "upstreamNodes");
        s.addFlag("po", "parentOnly");
        s.setObjectType(MSyntax::kStringObjects);
        return s;
    }

    MStatus run(const MArgDatabase& db) override
    {
        MSelectionList objects;
        MStatus status = ObjectsOrSelection(db, objects);
        if (!status)
            return status;
        std::vector<NodePtr> roots;
        for (const auto& item : objects.hostItems())
            if (item.node && std::find(roots.begin(), roots.end(), item.node) == roots.end())
                roots.push_back(item.node);
        if (roots.empty())
            return MStatus(MS::kInvalidParameter, "duplicate: no objects were given or selected");
        parentOnly_ = db.isFlagSet("po");
        MStringArray result;
        std::vector<std::pair<Node*, Node*>> copies;
        for (std::size_t i = 0; i < roots.size(); ++i)
        {
            Node* parent = roots[i]->type->isDag && !roots[i]->parents.empty() &&
                                   roots[i]->parents.front() != roots[i]->scene->world()
                               ? roots[i]->parents.front()
                               : nullptr;
            std::string name = i == 0 && db.isFlagSet("n") ? FlagString(db, "n") : roots[i]->name;
            status = copyTree(*roots[i], parent, name, copies);
            if (!status)
                return status;
        }
        if (db.isFlagSet("un"))
        {
            status = copyUpstream(copies);
            if (!status)
                return status;
        }
        for (const auto& c : copies)
            copyValues(*c.first, *c.second);
        status = copyConnections(copies, db.isFlagSet("ic") || db.isFlagSet("un"));
        if (!status)
            return status;
        undoable_ = true;
        for (std::size_t i = 0; i < copies.size(); ++i)
        {
            bool root = std::find(roots.begin(), roots.end(), copies[i].first->self()) != roots.end();
            if (root || (!db.isFlagSet("rr") && copies[i].second->type->isDag && !copies[i].second->type->isShape))
                result.append(MString(NodeName(copies[i].second, false).c_str()));
        }
        MSelectionList selection;
        for (const auto& c : copies)
            if (std::find(roots.begin(), roots.end(), c.first->self()) != roots.end())
                selection.add(MObject(c.second->self()));
        MGlobal::setActiveSelectionList(selection);
        setResult(result);
        return MS::kSuccess;
    }

private:
    /// Creates the copy of a node (and of the DAG nodes below it) under `parent`; records original and copy.
    MStatus copyTree(Node& original, Node* parent, const std::string& name, std::vector<std::pair<Node*, Node*>>& out)
    {
        MStatus status;
        MObject copy = original.type->isDag
                           ? modifier_.createNode(MString(original.type->name.c_str()),
                                                  parent ? MObject(parent->self()) : MObject::kNullObj, &status)
                           : modifier_.MDGModifier::createNode(MString(original.type->name.c_str()), &status);
        if (!status)
            return status;
        status = applyEdits();
        if (!status)
            return status;
        Node* made = NodeOf(copy);
        modifier_.renameNode(copy, MString(name.c_str()));
        status = applyEdits();
        if (!status)
            return status;
        out.emplace_back(&original, made);
        if (parentOnly_)
            return MS::kSuccess;
        for (Node* child : original.children)
        {
            std::string childName = child->name == ShapeName(original.name) ? ShapeName(made->name) : child->name;
            status = copyTree(*child, made, childName, out);
            if (!status)
                return status;
        }
        return MS::kSuccess;
    }

    /// -upstreamNodes: the nodes upstream of the copied DAG nodes (their history, not other DAG nodes nor the
    /// scene's default nodes) are copied too.
    MStatus copyUpstream(std::vector<std::pair<Node*, Node*>>& copies)
    {
        std::vector<Node*> roots;
        for (const auto& c : copies)
            roots.push_back(c.first);
        for (Node* upstream : UpstreamNodes(roots))
        {
            if (upstream->type->isDag)
                continue;
            MStatus status;
            MObject copy = modifier_.MDGModifier::createNode(MString(upstream->type->name.c_str()), &status);
            if (status)
                status = applyEdits();
            if (status)
            {
                modifier_.renameNode(copy, MString(upstream->name.c_str()));
                status = applyEdits();
            }
            if (!status)
                return status;
            copies.emplace_back(upstream, NodeOf(copy));
        }
        return MS::kSuccess;
    }

    /// The copy takes the original's dynamic attributes and stored values; a shape fed by history keeps the geometry
    /// it has now.
    static void copyValues(Node& original, Node& copy)
    {
        for (const auto& dynamic : original.dynamicAttributes)
            if (!dynamic->parent)
                MFnDependencyNode(MObject(copy.self())).addAttribute(MObject(dynamic->clone()));
        for (Attribute* a : original.attributes())
        {
            Attribute* target = copy.findAttribute(a->name);
            auto slot = original.slots.find(a);
            if (!target || slot == original.slots.end() || !slot->second)
                continue;
            copy.slots[target] = slot->second->clone();
        }
        // Geometry that came through a connection becomes the copy's own.
        if (original.apiType() == MFn::kMesh)
            SetMeshNodeGeometry(copy, std::make_shared<MeshGeometry>(*MeshGeometryForRead(MObject(original.self()))));
        else if (original.apiType() == MFn::kNurbsCurve)
            SetCurveNodeGeometry(copy,
                                 std::make_shared<CurveGeometry>(*CurveGeometryForRead(MObject(original.self()))));
        else if (original.apiType() == MFn::kNurbsSurface)
            SetSurfaceNodeGeometry(
                copy, std::make_shared<SurfaceGeometry>(*SurfaceGeometryForRead(MObject(original.self()))));
        copy.lockedPlugs = original.lockedPlugs;
        copy.keyableOverrides = original.keyableOverrides;
        copy.channelBoxOverrides = original.channelBoxOverrides;
        copy.scene->dirtyNode(&copy);
    }

    MStatus copyConnections(const std::vector<std::pair<Node*, Node*>>& copies, bool inputs)
    {
        auto copyOf = [&](Node* n) -> Node*
        {
            for (const auto& c : copies)
                if (c.first == n)
                    return c.second;
            return nullptr;
        };
        // Indices taken in each set by this command's new members.
        std::map<Node*, unsigned> nextMember;
        for (const auto& c : copies)
        {
            for (const auto& connection : c.first->inputs)
            {
                Node* source = connection->srcNode.get();
                Node* copiedSource = copyOf(source);
                // Connections within the copied nodes are copied; others from outside only with -ic.
                if (!copiedSource && !inputs)
                    continue;
                modifier_.connect(MPlug(copiedSource ? copiedSource->self() : connection->srcNode, connection->src),
                                  MPlug(c.second->self(), Retarget(connection->dst, *c.second)));
            }
            // Set memberships (shading groups) go with the copy.
            for (const auto& connection : c.first->outputs)
                if (connection->dstNode->type->isA("objectSet") && !copyOf(connection->dstNode.get()))
                {
                    Attribute* members = connection->dstNode->findAttribute(connection->dst.attribute->name);
                    MPlug array(connection->dstNode, WholeAttributePath(members));
                    auto next = nextMember.emplace(connection->dstNode.get(), NextFreeIndex(array)).first;
                    modifier_.connect(MPlug(c.second->self(), Retarget(connection->src, *c.second)),
                                      array.elementByLogicalIndex(next->second++));
                }
        }
        return applyEdits();
    }

    /// A plug path of the original as the same plug on the copy (dynamic attributes are the copy's own).
    static PlugPath Retarget(const PlugPath& path, Node& copy)
    {
        PlugPath out = path;
        if (path.attribute && path.attribute->dynamic)
            out.attribute = copy.findAttribute(path.attribute->name);
        return out;
    }

    static unsigned NextFreeIndex(MPlug& array)
    {
        MIntArray used;
        array.getExistingArrayAttributeIndices(used);
        unsigned next = 0;
        for (unsigned i = 0; i < used.length(); ++i)
            next = std::max(next, static_cast<unsigned>(used[i]) + 1);
        return next;
    }

    bool parentOnly_ = false;
};
} // namespace

void RegisterHierarchyCommands(Session& session)
{
    AddBuiltinCommand(session, "group", CreateCommand<GroupCommand>, GroupCommand::Syntax);
    AddBuiltinCommand(session, "duplicate", CreateCommand<DuplicateCommand>, DuplicateCommand::Syntax);
}

} // namespace MayaHost
