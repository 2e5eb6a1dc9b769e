// Selection commands: select and sets.
#include <algorithm>

#include <maya/MGlobal.h>

#include "Platform/Maya/src/commands/BuiltinCommand.h"
#include "Platform/Maya/src/graph/DataObjects.h"
#include "Platform/Maya/src/graph/SelectionNames.h"
#include "Platform/Maya/src/graph/SetStatus.h"

namespace MayaHost
{
namespace
{
class SelectCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("r", "replace");
        s.addFlag("add", "add");
        s.addFlag("af", "addFirst");
        s.addFlag("d", "deselect");
        s.addFlag("tgl", "toggle");
        s.addFlag("cl", "clear");
        s.addFlag("all", "all");
        s.addFlag("ne", "noExpand");
        s.setObjectType(MSyntax::kStringObjects);
        return s;
    }
    bool isUndoable() const override { return true; }
    MStatus run(const MArgDatabase& db) override
    {
        Session& session = Session::Get();
        MGlobal::getActiveSelectionList(before_);
        MStringArray names = ObjectNames(db);
        MSelectionList list;
        if (db.isFlagSet("all"))
            for (const auto& n : session.scene().nodes())
                list.add(MObject(n));
        MStatus status = AddNames(names, list);
        // A scene file's statements after "select -ne" set the selected node: with none, they must fail.
        if (db.isFlagSet("ne"))
            session.currentNode = status && names.length() == 1 ? names[0].asChar() : "";
        if (!status)
            return status;
        MGlobal::ListAdjustment mode = MGlobal::kReplaceList;
        if (db.isFlagSet("add"))
            mode = MGlobal::kAddToList;
        else if (db.isFlagSet("af"))
            mode = MGlobal::kAddToHeadOfList;
        else if (db.isFlagSet("d"))
            mode = MGlobal::kRemoveFromList;
        else if (db.isFlagSet("tgl"))
            mode = MGlobal::kXORWithList;
        if (db.isFlagSet("cl"))
            list.clear();
        MGlobal::setActiveSelectionList(list, mode);
        MGlobal::getActiveSelectionList(after_);
        return MS::kSuccess;
    }
    MStatus undoIt() override { return MGlobal::setActiveSelectionList(before_); }
    MStatus redoIt() override { return MGlobal::setActiveSelectionList(after_); }

private:
    MSelectionList before_, after_;
};

/// Sets keep members connected to dagSetMembers (DAG nodes, from their first instance's instObjGroups) or
/// dnSetMembers (other nodes, from their message).
class SetsCommand : public ParsedCommand<BuiltinCommand>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.enableQuery();
        s.addFlag("n", "name", MSyntax::kString);
        s.addFlag("add", "addElement", MSyntax::kString);
        s.addFlag("rm", "remove", MSyntax::kString);
        s.addFlag("fe", "forceElement", MSyntax::kString);
        s.addFlag("im", "isMember", MSyntax::kString);
        s.addFlag("em", "empty");
        s.addFlag("cl", "clear", MSyntax::kString);
        s.setObjectType(MSyntax::kStringObjects);
        return s;
    }
    MStatus run(const MArgDatabase& db) override
    {
        MStatus status;
        MStringArray names = ObjectNames(db);
        if (db.isQuery())
        {
            if (names.length() != 1)
                return MStatus(MS::kInvalidParameter, "sets -q needs one set");
            NodePtr set = setNode(names[0].asChar(), &status);
            if (!set)
                return status;
            setResult(members(set.get()));
            return MS::kSuccess;
        }
        if (db.isFlagSet("im"))
        {
            NodePtr set = setNode(db.flagArgumentString("im", 0).asChar(), &status);
            if (!set)
                return status;
            MStringArray current = members(set.get());
            bool all = names.length() > 0;
            for (const auto& n : names)
                all = all && current.indexOf(n) >= 0;
            setResult(all);
            return MS::kSuccess;
        }
        MSelectionList objects;
        status = AddNames(names, objects);
        if (!status)
            return status;
        if (names.length() == 0 && !db.isFlagSet("em") && !db.isFlagSet("cl"))
            MGlobal::getActiveSelectionList(objects);
        for (const auto& item : objects.hostItems())
            if (item.component || item.isPlug())
                return MStatus(MS::kInvalidParameter, "sets of components or plugs are not supported by the host");
        const char* editFlag = db.isFlagSet("add")  ? "add"
                               : db.isFlagSet("fe") ? "fe"
                               : db.isFlagSet("rm") ? "rm"
                               : db.isFlagSet("cl") ? "cl"
                                                    : nullptr;
        if (editFlag)
        {
            NodePtr set = setNode(db.flagArgumentString(editFlag, 0).asChar(), &status);
            if (!set)
                return status;
            if (std::string(editFlag) == "cl")
            {
                for (const auto& c : std::vector<ConnectionPtr>(set->inputs))
                    modifier_.disconnect(MPlug(c->srcNode, c->src), MPlug(c->dstNode, c->dst));
            }
            else if (std::string(editFlag) == "rm")
                for (const auto& item : objects.hostItems())
                    for (const auto& c : std::vector<ConnectionPtr>(set->inputs))
                        if (c->srcNode == item.node)
                            modifier_.disconnect(MPlug(c->srcNode, c->src), MPlug(c->dstNode, c->dst));
            if (std::string(editFlag) == "add" || std::string(editFlag) == "fe")
                addMembers(set, objects);
            status = modifier_.doIt();
            undoable_ = static_cast<bool>(status);
            return status;
        }
        MObject setObject = modifier_.MDGModifier::createNode("objectSet", &status);
        if (!status)
            return status;
        if (db.isFlagSet("n"))
            modifier_.renameNode(setObject, db.flagArgumentString("n", 0));
        status = modifier_.doIt();
        if (!status)
            return status;
        NodePtr set = NodePtrOf(setObject);
        addMembers(set, objects);
        status = modifier_.doIt();
        undoable_ = static_cast<bool>(status);
        setResult(MString(set->name.c_str()));
        return status;
    }

private:
    NodePtr setNode(const std::string& name, MStatus* status)
    {
        NodePtr set = NodeFromName(name, status);
        if (set && !set->type->isA("objectSet"))
        {
            SetStatus(status, MStatus(MS::kInvalidParameter, "'" + name + "' is not a set"));
            return nullptr;
        }
        return set;
    }

    MStringArray members(Node* set)
    {
        MStringArray result;
        for (const auto& c : set->inputs)
            result.append(MString(NodeName(c->srcNode.get(), false).c_str()));
        return result;
    }

    void addMembers(const NodePtr& set, const MSelectionList& objects)
    {
        Attribute* dag = set->findAttribute("dagSetMembers");
        Attribute* dn = set->findAttribute("dnSetMembers");
        unsigned nextDag = 0, nextDn = 0;
        for (const auto& c : set->inputs)
        {
            unsigned index = c->dst.depth > 0 && c->dst.index[0] >= 0 ? static_cast<unsigned>(c->dst.index[0]) + 1 : 0;
            if (c->dst.attribute == dag)
                nextDag = std::max(nextDag, index);
            else
                nextDn = std::max(nextDn, index);
        }
        for (const auto& item : objects.hostItems())
        {
            bool present = false;
            for (const auto& c : set->inputs)
                present = present || c->srcNode == item.node;
            if (present || !item.node)
                continue;
            bool isDag = item.node->type->isDag;
            PlugPath dst = WholeAttributePath(isDag ? dag : dn);
            dst.index[0] = static_cast<int>(isDag ? nextDag++ : nextDn++);
            PlugPath from = WholeAttributePath(item.node->findAttribute(isDag ? "instObjGroups" : "message"));
            if (isDag)
                from.index[0] = 0;
            MPlug source(item.node, from);
            modifier_.connect(source, MPlug(set, dst));
        }
    }
};
} // namespace

void RegisterSelectionCommands(Session& session)
{
    AddBuiltinCommand(session, "select", CreateCommand<SelectCommand>, SelectCommand::Syntax);
    AddBuiltinCommand(session, "sets", CreateCommand<SetsCommand>, SetsCommand::Syntax);
}

} // namespace MayaHost
