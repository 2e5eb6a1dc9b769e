// The plug-in function set: registration into the session on behalf of a loaded plug-in.
#include <maya/MFnPlugin.h>

#include <algorithm>
#include <exception>

#include <maya/MPxFileTranslator.h>
#include <maya/MSyntax.h>

#include <maya/MHostMel.h>

#include "StandIns/Maya/src/graph/Contexts.h"
#include "StandIns/Maya/src/graph/GuardedCall.h"
#include "StandIns/Maya/src/graph/MessageCenter.h"
#include "StandIns/Maya/src/graph/Plugin.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

namespace
{
Plugin* PluginOf(const MObject& object)
{
    return dynamic_cast<Plugin*>(object.hostObject().get());
}

/// A kind of plug-in node: the built-in type its types derive from and the API type its nodes report.
struct NodeKind
{
    MPxNode::Type kind;
    const char* baseType;
    MFn::Type apiType;
};

const NodeKind& KindOf(MPxNode::Type kind)
{
    static const NodeKind kinds[] = {{MPxNode::kLocatorNode, "locator", MFn::kPluginLocatorNode},
                                     {MPxNode::kSurfaceShape, "surfaceShape", MFn::kPluginShape},
                                     {MPxNode::kTransformNode, "transform", MFn::kPluginTransformNode},
                                     {MPxNode::kManipContainer, "dagNode", MFn::kPluginManipContainer},
                                     {MPxNode::kManipulatorNode, "dagNode", MFn::kPluginManipulatorNode},
                                     {MPxNode::kDeformerNode, "weightGeometryFilter", MFn::kPluginDeformerNode},
                                     {MPxNode::kObjectSet, "objectSet", MFn::kPluginObjectSet}};
    // Every other kind is a plain dependency node.
    static const NodeKind other{MPxNode::kDependNode, "dependNode", MFn::kPluginDependNode};
    for (const auto& k : kinds)
        if (k.kind == kind)
            return k;
    return other;
}

/// A text of the attached plug-in; empty, with kFailure, when none is attached.
MString PluginText(const MObject& object, std::string Plugin::*text, MStatus* status)
{
    Plugin* p = PluginOf(object);
    SetStatus(status, p ? MS::kSuccess : MS::kFailure);
    return p ? MString((p->*text).c_str()) : MString();
}

MStatus SetPluginText(const MObject& object, std::string Plugin::*text, const MString& value)
{
    Plugin* p = PluginOf(object);
    if (!p)
        return MS::kFailure;
    p->*text = value.asChar();
    return MS::kSuccess;
}

/// Removes a registration that the plug-in recorded; fails with kInvalidParameter and `missing` when it has none.
MStatus EraseRecorded(const char* kind, const std::string& name, Plugin* plugin, const std::string& missing)
{
    auto& recorded = Session::Get().recorded;
    auto it = std::find_if(recorded.begin(), recorded.end(),
                           [&](const RecordedRegistration& r)
                           { return r.kind == kind && r.name == name && r.plugin == plugin; });
    if (it == recorded.end())
        return MStatus(MS::kInvalidParameter, missing);
    recorded.erase(it);
    return MS::kSuccess;
}

/// Makes the context command a MEL procedure that runs it (Contexts).
MStatus AddContextProcedure(const std::string& name, MCreatorFunction creator)
{
    return MHostRegisterMelProcedure(MString(name.c_str()), [name, creator](const MArgList& args)
                                     { return Contexts::Get().run(name, creator, args); });
}

bool NameTaken(Session& session, const std::string& name)
{
    if (session.findCommand(name))
        return true;
    for (const auto& r : session.recorded)
        if ((r.kind == "context" || r.kind == "toolCommand") && r.name == name)
            return true;
    return false;
}
} // namespace

MFnPlugin::MFnPlugin(MObject& object, const char* vendor, const char* version, const char* requiredApiVersion,
                     MStatus* status)
{
    Plugin* plugin = PluginOf(object);
    if (!plugin)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "the object is not a plug-in"));
        return;
    }
    object_ = object;
    if (vendor)
        plugin->vendor = vendor;
    if (version)
        plugin->version = version;
    if (requiredApiVersion)
        plugin->apiVersion = requiredApiVersion;
    SetStatus(status, MS::kSuccess);
}

MString MFnPlugin::vendor(MStatus* status) const
{
    return PluginText(object_, &Plugin::vendor, status);
}
MString MFnPlugin::version(MStatus* status) const
{
    return PluginText(object_, &Plugin::version, status);
}
MString MFnPlugin::apiVersion(MStatus* status) const
{
    return PluginText(object_, &Plugin::apiVersion, status);
}
MString MFnPlugin::name(MStatus* status) const
{
    return PluginText(object_, &Plugin::name, status);
}
MString MFnPlugin::loadPath(MStatus* status) const
{
    Plugin* p = PluginOf(object_);
    SetStatus(status, p ? MS::kSuccess : MS::kFailure);
    if (!p)
        return MString();
    auto slash = p->path.find_last_of('/');
    return MString(slash == std::string::npos ? "." : p->path.substr(0, slash).c_str());
}
MStatus MFnPlugin::setName(const MString& newName, bool)
{
    return SetPluginText(object_, &Plugin::name, newName);
}
MStatus MFnPlugin::setVersion(const MString& newVersion)
{
    return SetPluginText(object_, &Plugin::version, newVersion);
}

MStatus MFnPlugin::registerData(const MString& typeName, const MTypeId& typeId, MCreatorFunction creatorFunction,
                                MPxData::Type type)
{
    Plugin* p = PluginOf(object_);
    if (!p || !creatorFunction)
        return MStatus(MS::kInvalidParameter, "a plug-in and a creator are needed");
    DataType data;
    data.name = typeName.asChar();
    data.id = typeId;
    data.creator = creatorFunction;
    data.kind = type;
    data.plugin = p;
    MStatus s = Session::Get().registerDataType(data);
    if (s)
        p->dataTypes.push_back(typeId);
    return s;
}

MStatus MFnPlugin::deregisterData(const MTypeId& typeId)
{
    Plugin* p = PluginOf(object_);
    if (!p)
        return MS::kFailure;
    const DataType* data = Session::Get().findDataType(typeId);
    if (!data || data->plugin != p)
        return MStatus(MS::kInvalidParameter,
                       "the plug-in registered no data type with the id " + std::to_string(typeId.id()));
    MStatus s = Session::Get().deregisterDataType(typeId);
    if (s)
        p->dataTypes.erase(std::remove(p->dataTypes.begin(), p->dataTypes.end(), typeId), p->dataTypes.end());
    return s;
}

MStatus MFnPlugin::registerNode(const MString& typeName, const MTypeId& typeId, MCreatorFunction creatorFunction,
                                MInitializeFunction initFunction, MPxNode::Type type, const MString* classification)
{
    Plugin* p = PluginOf(object_);
    Session& session = Session::Get();
    if (!p || !creatorFunction || !initFunction)
        return MStatus(MS::kInvalidParameter, "a plug-in, a creator and an initializer are needed");
    std::string name = typeName.asChar();
    if (session.findNodeType(name))
        return MStatus(MS::kFailure, "Failed to register node: " + name + " (the name is already in use)");
    if (session.findNodeType(typeId) || session.findDataType(typeId))
        return MStatus(MS::kFailure, "Failed to register node: " + name + " (the type id " +
                                         std::to_string(typeId.id()) + " is already in use)");
    auto nodeType = std::make_shared<NodeType>();
    nodeType->name = name;
    nodeType->id = typeId;
    nodeType->kind = type;
    nodeType->apiType = KindOf(type).apiType;
    nodeType->creator = creatorFunction;
    nodeType->initializer = initFunction;
    nodeType->plugin = p;
    if (classification)
        nodeType->classification = classification->asChar();
    nodeType->parent = session.findNodeType(KindOf(type).baseType);
    if (!nodeType->parent)
        return MStatus(MS::kFailure, "Failed to register node: " + name + " (no base type for its kind)");
    nodeType->isDag = nodeType->parent->isDag;
    nodeType->isShape = nodeType->parent->isShape;
    NodeType* previous = session.initializingType;
    session.initializingType = nodeType.get();
    std::string failure;
    MStatus s = GuardedCall(initFunction,
                            [&](const char* what)
                            {
                                failure = ExceptionText(what);
                                return MStatus(MS::kFailure);
                            });
    session.initializingType = previous;
    if (!s)
        return MStatus(MS::kFailure, "Failed to register node: " + name + " (its initialize function failed" +
                                         (failure.empty() ? std::string() : ": " + failure) + ")");
    // inheritAttributesFrom may have given the type another parent.
    nodeType->isDag = nodeType->parent->isDag;
    nodeType->isShape = nodeType->parent->isShape;
    s = session.registerNodeType(nodeType);
    if (s)
        p->nodeTypes.push_back(typeId);
    return s;
}

MStatus MFnPlugin::registerShape(const MString& typeName, const MTypeId& typeId, MCreatorFunction creatorFunction,
                                 MInitializeFunction initFunction, MCreatorFunction uiCreatorFunction,
                                 const MString* classification)
{
    MStatus s = registerNode(typeName, typeId, creatorFunction, initFunction, MPxNode::kSurfaceShape, classification);
    if (s)
    {
        NodeType* type = Session::Get().findNodeType(typeId);
        type->isSurfaceShape = true;
        type->uiCreator = uiCreatorFunction;
        Session::Get().recorded.push_back(
            RecordedRegistration{"shapeUI", typeName.asChar(), uiCreatorFunction ? "ui" : "", PluginOf(object_)});
    }
    return s;
}

MStatus MFnPlugin::registerTransform(const MString& typeName, const MTypeId& typeId, MCreatorFunction creatorFunction,
                                     MInitializeFunction initFunction, MCreatorFunction, const MTypeId&,
                                     const MString* classification)
{
    return registerNode(typeName, typeId, creatorFunction, initFunction, MPxNode::kTransformNode, classification);
}

MStatus MFnPlugin::deregisterNode(const MTypeId& typeId)
{
    Plugin* p = PluginOf(object_);
    if (!p)
        return MS::kFailure;
    NodeType* type = Session::Get().findNodeType(typeId);
    if (!type || type->plugin != p)
        return MStatus(MS::kInvalidParameter,
                       "the plug-in registered no node type with the id " + std::to_string(typeId.id()));
    std::string name = type->name;
    MStatus s = Session::Get().deregisterNodeType(typeId);
    if (s)
    {
        p->nodeTypes.erase(std::remove(p->nodeTypes.begin(), p->nodeTypes.end(), typeId), p->nodeTypes.end());
        auto& recorded = Session::Get().recorded;
        recorded.erase(std::remove_if(recorded.begin(), recorded.end(),
                                      [&](const RecordedRegistration& r)
                                      { return r.kind == "shapeUI" && r.name == name; }),
                       recorded.end());
    }
    return s;
}

MStatus MFnPlugin::registerCommand(const MString& commandName, MCreatorFunction creatorFunction,
                                   MCreateSyntaxFunction createSyntaxFunction)
{
    Plugin* p = PluginOf(object_);
    Session& session = Session::Get();
    if (!p || !creatorFunction)
        return MStatus(MS::kInvalidParameter, "a plug-in and a creator are needed");
    std::string name = commandName.asChar();
    if (NameTaken(session, name))
        return MStatus(MS::kFailure, "Failed to register command: " + name + " (the name is already in use)");
    CommandType command;
    command.name = name;
    command.creator = creatorFunction;
    command.hasSyntaxCreator = createSyntaxFunction != nullptr;
    if (createSyntaxFunction)
        command.syntax = [createSyntaxFunction]() { return createSyntaxFunction(); };
    command.plugin = p;
    MStatus s = session.registerCommand(command);
    if (s)
        p->commands.push_back(name);
    return s;
}

MStatus MFnPlugin::deregisterCommand(const MString& commandName)
{
    Plugin* p = PluginOf(object_);
    Session& session = Session::Get();
    std::string name = commandName.asChar();
    const CommandType* command = session.findCommand(name);
    if (!p || !command || command->plugin != p)
        return MStatus(MS::kInvalidParameter, "the plug-in registered no command " + name);
    MStatus s = session.deregisterCommand(name);
    if (s)
        p->commands.erase(std::remove(p->commands.begin(), p->commands.end(), name), p->commands.end());
    return s;
}

MStatus MFnPlugin::registerContextCommand(const MString& commandName, MCreatorFunction creatorFunction)
{
    Plugin* p = PluginOf(object_);
    Session& session = Session::Get();
    if (!p || !creatorFunction)
        return MStatus(MS::kInvalidParameter, "a plug-in and a creator are needed");
    std::string name = commandName.asChar();
    if (NameTaken(session, name))
        return MStatus(MS::kFailure, "Failed to register context command: " + name + " (the name is already in use)");
    MStatus s = AddContextProcedure(name, creatorFunction);
    if (!s)
        return MStatus(MS::kFailure, "Failed to register context command: " + name + " (the name is already in use)");
    session.recorded.push_back(RecordedRegistration{"context", name, "", p});
    return MS::kSuccess;
}

MStatus MFnPlugin::registerContextCommand(const MString& commandName, MCreatorFunction creatorFunction,
                                          const MString& toolCmdName, MCreatorFunction toolCmdCreator,
                                          MCreateSyntaxFunction toolCmdSyntax)
{
    Plugin* p = PluginOf(object_);
    Session& session = Session::Get();
    if (!p || !creatorFunction || !toolCmdCreator)
        return MStatus(MS::kInvalidParameter, "a plug-in and creators are needed");
    std::string name = commandName.asChar(), tool = toolCmdName.asChar();
    if (NameTaken(session, name) || NameTaken(session, tool) || name == tool)
        return MStatus(MS::kFailure, "Failed to register context command: " + name + " (a name is already in use)");
    // The tool command is a MEL command of its own (journaled edits run again through it).
    CommandType command;
    command.name = tool;
    command.creator = toolCmdCreator;
    command.hasSyntaxCreator = toolCmdSyntax != nullptr;
    if (toolCmdSyntax)
        command.syntax = [toolCmdSyntax]() { return toolCmdSyntax(); };
    command.plugin = p;
    MStatus s = session.registerCommand(command);
    if (!s)
        return s;
    if (!AddContextProcedure(name, creatorFunction))
    {
        session.deregisterCommand(tool);
        return MStatus(MS::kFailure, "Failed to register context command: " + name + " (a name is already in use)");
    }
    session.recorded.push_back(RecordedRegistration{"context", name, tool, p});
    session.recorded.push_back(RecordedRegistration{"toolCommand", tool, name, p});
    return MS::kSuccess;
}

MStatus MFnPlugin::deregisterContextCommand(const MString& commandName)
{
    std::string name = commandName.asChar();
    MStatus s = EraseRecorded("context", name, PluginOf(object_),
                              "no context command " + name + " was registered by the plug-in");
    if (s)
    {
        MHostDeregisterMelProcedure(commandName);
        Contexts::Get().removeMadeBy(name);
    }
    return s;
}

MStatus MFnPlugin::deregisterContextCommand(const MString& commandName, const MString& toolCmdName)
{
    MStatus s = deregisterContextCommand(commandName);
    if (!s)
        return s;
    std::string tool = toolCmdName.asChar();
    s = EraseRecorded("toolCommand", tool, PluginOf(object_),
                      "no tool command " + tool + " was registered by the plug-in");
    if (s)
        Session::Get().deregisterCommand(tool);
    return s;
}

MStatus MFnPlugin::registerFileTranslator(const MString& translatorName, const char*, MCreatorFunction creatorFunction,
                                          const char* optionsScriptName, const char* defaultOptionsString, bool,
                                          FileTranslatorDataStorageLocation)
{
    Plugin* p = PluginOf(object_);
    Session& session = Session::Get();
    if (!p || !creatorFunction)
        return MStatus(MS::kInvalidParameter, "a plug-in and a creator are needed");
    std::string name = translatorName.asChar();
    const std::string failed = "Failed to register file translator: " + name;
    if (name.empty())
        return MStatus(MS::kInvalidParameter, failed + " (a name is needed)");
    // The scene file types are names of the file command too.
    bool taken = name == "mayaAscii" || name == "mayaBinary";
    for (const auto& t : session.fileTranslators)
        taken = taken || t.name == name;
    if (taken)
        return MStatus(MS::kFailure, failed + " (the name is already in use)");
    std::shared_ptr<MPxFileTranslator> translator;
    MStatus made = GuardedCall(
        [&]
        {
            translator.reset(static_cast<MPxFileTranslator*>(creatorFunction()));
            return translator ? MStatus(MS::kSuccess) : MStatus(MS::kFailure, failed + " (the creator made nothing)");
        },
        [&](const char* what)
        { return MStatus(MS::kFailure, failed + " (the creator threw: " + ExceptionText(what) + ")"); });
    if (!made)
        return made;
    session.fileTranslators.push_back(FileTranslatorType{name, optionsScriptName ? optionsScriptName : "",
                                                         defaultOptionsString ? defaultOptionsString : "",
                                                         std::move(translator), p});
    return MS::kSuccess;
}

MStatus MFnPlugin::deregisterFileTranslator(const MString& translatorName)
{
    std::string name = translatorName.asChar();
    Plugin* p = PluginOf(object_);
    auto& translators = Session::Get().fileTranslators;
    auto it = std::find_if(translators.begin(), translators.end(),
                           [&](const FileTranslatorType& t) { return t.name == name && t.plugin == p; });
    if (it == translators.end())
        return MStatus(MS::kInvalidParameter, "no file translator " + name + " was registered by the plug-in");
    translators.erase(it);
    return MS::kSuccess;
}

MStatus MFnPlugin::registerUI(const MString& creationProc, const MString& deletionProc,
                              const MString& creationBatchProc, const MString& deletionBatchProc)
{
    Plugin* p = PluginOf(object_);
    if (!p)
        return MS::kFailure;
    p->uiProcedures = {creationProc.asChar(), deletionProc.asChar(), creationBatchProc.asChar(),
                       deletionBatchProc.asChar()};
    return MS::kSuccess;
}

MObject MFnPlugin::findPlugin(const MString& pluginName)
{
    Plugin* p = Session::Get().findPlugin(pluginName.asChar());
    return p && p->loaded ? PluginObject(p) : MObject();
}

bool MFnPlugin::isNodeRegistered(const MString& typeName)
{
    return Session::Get().findNodeType(typeName.asChar()) != nullptr;
}
