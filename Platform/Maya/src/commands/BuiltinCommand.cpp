// Shared parts of the built-in commands.
#include "Platform/Maya/src/commands/BuiltinCommand.h"

#include <maya/MGlobal.h>

#include "Platform/Maya/src/graph/SelectionNames.h"

namespace MayaHost
{

void AddBuiltinCommand(Session& session, const char* name, MCreatorFunction creator, MSyntax (*syntax)())
{
    CommandType type;
    type.name = name;
    type.creator = creator;
    type.builtin = true;
    if (syntax)
    {
        type.syntax = [syntax]() { return syntax(); };
        type.hasSyntaxCreator = true;
    }
    session.registerCommand(type);
}

MStatus PlugFromName(const std::string& nameIn, MPlug& plug)
{
    Session& session = Session::Get();
    std::string name = nameIn;
    if (!name.empty() && name[0] == '.')
    {
        if (session.currentNode.empty())
            return MStatus(MS::kInvalidParameter, "No current node for the plug '" + name + "'");
        name = session.currentNode + name;
    }
    MStatus s = ResolvePlugName(session.scene(), name, plug);
    if (!s)
        return MStatus(MS::kInvalidParameter, "No object matches name: " + name);
    return s;
}

NodePtr NodeFromName(const std::string& name, MStatus* status)
{
    NodePtr node = Session::Get().scene().findNodePtr(name);
    if (status)
        *status = node ? MStatus(MS::kSuccess) : MStatus(MS::kInvalidParameter, "No object matches name: " + name);
    return node;
}

MStatus ObjectsOrSelection(const MArgDatabase& args, MSelectionList& list, bool useSelection)
{
    MStringArray names;
    args.getObjects(names);
    list.clear();
    for (const auto& n : names)
    {
        MStatus s = list.add(n);
        if (!s)
            return s;
    }
    if (names.length() == 0 && useSelection)
        MGlobal::getActiveSelectionList(list);
    return MS::kSuccess;
}

std::string NodeName(Node* node, bool fullPath)
{
    if (!node)
        return std::string();
    if (!node->type->isDag)
        return node->name;
    auto paths = node->scene->dagPaths(node);
    if (paths.empty())
        return node->name;
    return fullPath ? Scene::pathName(paths.front()) : node->scene->partialPathName(paths.front());
}

void RegisterBuiltinCommands(Session& session)
{
    RegisterNodeCommands(session);
    RegisterAttributeCommands(session);
    RegisterSelectionCommands(session);
    RegisterSystemCommands(session);
    RegisterUndoCommands(session);
    RegisterGeometryCommands(session);
    RegisterFileCommands(session);
    RegisterMelProcedures(session);
}

} // namespace MayaHost
