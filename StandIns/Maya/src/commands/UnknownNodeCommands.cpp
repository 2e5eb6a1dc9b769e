// Commands about the nodes and plug-ins of scene files that no loaded plug-in stands for: unknownNode (what an
// unknown node really was) and unknownPlugin (the absent plug-ins a scene requires, and removing a requirement no
// node needs any more).
#include <algorithm>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/nodes/BuiltinTypes.h"

namespace MayaHost
{
namespace
{
/// The absent plug-in that a scene's requirements say the node type is of; null when none says.
const Scene::UnknownPlugin* PluginOfType(const Scene& scene, const std::string& typeName)
{
    for (const auto& plugin : scene.unknownPlugins)
        if (std::find(plugin.nodeTypes.begin(), plugin.nodeTypes.end(), typeName) != plugin.nodeTypes.end())
            return &plugin;
    return nullptr;
}

/// unknownNode -q -plugin / -realClassName / -realClassTag node.
class UnknownNodeCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.enableQuery(true);
        s.addFlag("p", "plugin");
        s.addFlag("rcn", "realClassName");
        s.addFlag("rct", "realClassTag");
        s.setObjectType(MSyntax::kStringObjects, 1, 1);
        return s;
    }
    MStatus run(const MArgDatabase& db) override
    {
        MStatus status;
        NodePtr node = NodeFromName(ObjectNames(db)[0].asChar(), &status);
        if (!node)
            return status;
        if (!node->type->unknown && UnknownKindName(*node->type).empty())
            return MStatus(MS::kInvalidParameter, "unknownNode: '" + node->name + "' is not an unknown node");
        if (!db.isQuery())
            return MStatus(MS::kInvalidParameter, "unknownNode: its flags are for query mode (-q)");
        Session& session = Session::Get();
        if (db.isFlagSet("p"))
        {
            const Scene::UnknownPlugin* plugin = PluginOfType(session.scene(), node->type->name);
            setResult(MString(plugin ? plugin->name.c_str() : ""));
        }
        else if (db.isFlagSet("rct"))
        {
            // Only Maya's binary files carry class tags.
            session.displayWarning("No class tag available for node '" + node->name + "'.");
            setResult(0);
        }
        else
            setResult(MString(node->type->name.c_str()));
        return MS::kSuccess;
    }
};

/// unknownPlugin -q -list / -version / -nodeTypes / -dataTypes [plugin], unknownPlugin -remove plugin.
class UnknownPluginCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.enableQuery(true);
        s.addFlag("l", "list");
        s.addFlag("v", "version");
        s.addFlag("nt", "nodeTypes");
        s.addFlag("dt", "dataTypes");
        s.addFlag("r", "remove");
        s.setObjectType(MSyntax::kStringObjects, 0, 1);
        return s;
    }
    bool isUndoable() const override { return removed_; }
    MStatus undoIt() override
    {
        auto& plugins = Session::Get().scene().unknownPlugins;
        plugins.insert(plugins.begin() + static_cast<long>(std::min(index_, plugins.size())), removedPlugin_);
        return MS::kSuccess;
    }
    MStatus redoIt() override { return remove(); }
    MStatus run(const MArgDatabase& db) override
    {
        Scene& scene = Session::Get().scene();
        MStringArray objects = ObjectNames(db);
        name_ = objects.length() ? objects[0].asChar() : "";
        if (db.isQuery() && db.isFlagSet("l"))
        {
            MStringArray names;
            for (const auto& plugin : scene.unknownPlugins)
                names.append(MString(plugin.name.c_str()));
            setResult(names);
            return MS::kSuccess;
        }
        auto it = std::find_if(scene.unknownPlugins.begin(), scene.unknownPlugins.end(),
                               [&](const Scene::UnknownPlugin& p) { return p.name == name_; });
        if (it == scene.unknownPlugins.end())
            return MStatus(MS::kInvalidParameter, "unknownPlugin: '" + name_ + "' is not an unknown plug-in");
        if (db.isFlagSet("r"))
        {
            MStatus status = remove();
            removed_ = static_cast<bool>(status);
            return status;
        }
        if (db.isFlagSet("v"))
            setResult(MString(it->version.c_str()));
        else if (db.isFlagSet("nt") || db.isFlagSet("dt"))
        {
            MStringArray types;
            for (const auto& type : db.isFlagSet("nt") ? it->nodeTypes : it->dataTypes)
                types.append(MString(type.c_str()));
            setResult(types);
        }
        else
            return MStatus(MS::kInvalidParameter, "unknownPlugin: a flag saying what to do is needed");
        return MS::kSuccess;
    }

private:
    /// Removes the requirement when no node of the plug-in's types, nor a value of its data types, is left.
    MStatus remove()
    {
        Scene& scene = Session::Get().scene();
        auto it = std::find_if(scene.unknownPlugins.begin(), scene.unknownPlugins.end(),
                               [&](const Scene::UnknownPlugin& p) { return p.name == name_; });
        if (it == scene.unknownPlugins.end())
            return MStatus(MS::kInvalidParameter, "unknownPlugin: '" + name_ + "' is not an unknown plug-in");
        for (const auto& node : scene.nodes())
        {
            bool ofType = node->type->unknown && std::find(it->nodeTypes.begin(), it->nodeTypes.end(),
                                                           node->type->name) != it->nodeTypes.end();
            bool holdsData =
                std::any_of(node->keptStatements.begin(), node->keptStatements.end(),
                            [&](const std::string& statement)
                            {
                                return std::any_of(it->dataTypes.begin(), it->dataTypes.end(),
                                                   [&](const std::string& type)
                                                   { return statement.find("\"" + type + "\"") != std::string::npos; });
                            });
            if (ofType || holdsData)
                return MStatus(MS::kFailure, "unknownPlugin: '" + name_ + "' is still in use by " + node->name);
        }
        index_ = static_cast<std::size_t>(it - scene.unknownPlugins.begin());
        removedPlugin_ = *it;
        scene.unknownPlugins.erase(it);
        scene.setModified(true);
        return MS::kSuccess;
    }

    std::string name_;
    bool removed_ = false;
    std::size_t index_ = 0;
    Scene::UnknownPlugin removedPlugin_;
};
} // namespace

void RegisterUnknownNodeCommands(Session& session)
{
    AddBuiltinCommand(session, "unknownNode", CreateCommand<UnknownNodeCommand>, UnknownNodeCommand::Syntax);
    AddBuiltinCommand(session, "unknownPlugin", CreateCommand<UnknownPluginCommand>, UnknownPluginCommand::Syntax);
}

} // namespace MayaHost
