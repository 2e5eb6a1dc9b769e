// The host session.
#include "StandIns/Maya/src/graph/Session.h"

#include <algorithm>
#include <fstream>
#include <iostream>

#include <maya/MPxCommand.h>
#include <maya/MSyntax.h>

#include "StandIns/Maya/src/graph/Notify.h"
#include "StandIns/Maya/src/graph/Plugin.h"
#include "StandIns/Maya/src/graph/ScriptRunner.h"

namespace MayaHost
{
namespace
{
Session* gSession = nullptr;
bool gCreating = false;
} // namespace

Session& Session::Get()
{
    if (!gSession)
    {
        if (gCreating)
            throw std::logic_error("the host session is being created");
        gCreating = true;
        gSession = new Session();
        gSession->initialize();
        gCreating = false;
    }
    return *gSession;
}

bool Session::Exists()
{
    return gSession != nullptr && !gCreating;
}

Session::Session() = default;

void Session::initialize()
{
    RegisterBuiltinNodeTypes(*this);
    scene_ = std::make_unique<Scene>(*this);
    RegisterBuiltinCommands(*this);
    CreateDefaultNodes(*scene_, true);
    scene_->setModified(false);
}

std::unique_ptr<Scene> Session::swapScene(std::unique_ptr<Scene> scene)
{
    std::swap(scene, scene_);
    return scene;
}

void Session::retireScene(std::unique_ptr<Scene> scene)
{
    if (scene)
        retired_.push_back(std::move(scene));
}

void Session::releaseRetiredScenes()
{
    // Destroying a scene may run plug-in destructors that look at the session: move the list out first.
    std::vector<std::unique_ptr<Scene>> retired;
    retired.swap(retired_);
    retired.clear();
}

MStatus Session::registerNodeType(const NodeTypePtr& type)
{
    if (!type || type->name.empty())
        return MStatus(MS::kInvalidParameter, "a node type needs a name");
    if (typesByName_.count(type->name))
        return MStatus(MS::kFailure, "Failed to register node: " + type->name + " (the name is already in use)");
    if (type->id.id() != 0 && typesById_.count(type->id.id()))
        return MStatus(MS::kFailure, "Failed to register node: " + type->name + " (the type id " +
                                         std::to_string(type->id.id()) + " is already in use by " +
                                         typesById_[type->id.id()]->name + ")");
    types_.push_back(type);
    typesByName_[type->name] = type.get();
    if (type->id.id() != 0)
        typesById_[type->id.id()] = type.get();
    return MS::kSuccess;
}

MStatus Session::deregisterNodeType(const MTypeId& id)
{
    auto it = typesById_.find(id.id());
    if (it == typesById_.end())
        return MStatus(MS::kNotFound, "no node type has the id " + std::to_string(id.id()));
    NodeType* type = it->second;
    for (const auto& node : scene_->nodes())
        if (node->type->isA(type))
            return MStatus(MS::kFailure, "Cannot deregister node type " + type->name + ": nodes of it exist");
    for (const auto& other : types_)
        if (other.get() != type && other->parent == type)
            return MStatus(MS::kFailure,
                           "Cannot deregister node type " + type->name + ": " + other->name + " derives from it");
    typesById_.erase(it);
    typesByName_.erase(type->name);
    auto pos = std::find_if(types_.begin(), types_.end(), [&](const NodeTypePtr& t) { return t.get() == type; });
    if (pos != types_.end())
    {
        retiredTypes_.push_back(*pos);
        types_.erase(pos);
    }
    return MS::kSuccess;
}

NodeType* Session::findNodeType(const std::string& name) const
{
    auto it = typesByName_.find(name);
    return it == typesByName_.end() ? nullptr : it->second;
}

NodeType* Session::findNodeType(const MTypeId& id) const
{
    auto it = typesById_.find(id.id());
    return it == typesById_.end() ? nullptr : it->second;
}

std::vector<NodeType*> Session::nodeTypes() const
{
    std::vector<NodeType*> result;
    for (const auto& t : types_)
        result.push_back(t.get());
    return result;
}

MStatus Session::registerDataType(const DataType& type)
{
    for (const auto& d : dataTypes_)
    {
        if (d.name == type.name)
            return MStatus(MS::kFailure, "Failed to register data: " + type.name + " (the name is already in use)");
        if (d.id == type.id)
            return MStatus(MS::kFailure, "Failed to register data: " + type.name + " (the type id " +
                                             std::to_string(type.id.id()) + " is already in use by " + d.name + ")");
    }
    if (findNodeType(type.id))
        return MStatus(MS::kFailure, "Failed to register data: " + type.name + " (the type id is used by a node)");
    dataTypes_.push_back(type);
    return MS::kSuccess;
}

MStatus Session::deregisterDataType(const MTypeId& id)
{
    auto it = std::find_if(dataTypes_.begin(), dataTypes_.end(), [&](const DataType& d) { return d.id == id; });
    if (it == dataTypes_.end())
        return MStatus(MS::kNotFound, "no data type has the id " + std::to_string(id.id()));
    dataTypes_.erase(it);
    return MS::kSuccess;
}

const DataType* Session::findDataType(const std::string& name) const
{
    for (const auto& d : dataTypes_)
        if (d.name == name)
            return &d;
    return nullptr;
}

const DataType* Session::findDataType(const MTypeId& id) const
{
    for (const auto& d : dataTypes_)
        if (d.id == id)
            return &d;
    return nullptr;
}

MStatus Session::registerCommand(const CommandType& command)
{
    if (command.name.empty())
        return MStatus(MS::kInvalidParameter, "a command needs a name");
    if (commands_.count(command.name))
        return MStatus(MS::kFailure, "Failed to register command: " + command.name + " (the name is already in use)");
    commands_[command.name] = command;
    for (const auto& listener : commandListeners)
        listener();
    return MS::kSuccess;
}

MStatus Session::deregisterCommand(const std::string& name)
{
    auto it = commands_.find(name);
    if (it == commands_.end())
        return MStatus(MS::kNotFound, "no command is named " + name);
    commands_.erase(it);
    for (const auto& listener : commandListeners)
        listener();
    return MS::kSuccess;
}

const CommandType* Session::findCommand(const std::string& name) const
{
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> Session::commandNames() const
{
    std::vector<std::string> names;
    for (const auto& c : commands_)
        names.push_back(c.first);
    return names;
}

Plugin* Session::findPlugin(const std::string& nameOrPath) const
{
    for (const auto& p : plugins_)
        if (p->name == nameOrPath || p->path == nameOrPath)
            return p.get();
    return nullptr;
}

void Session::queueIdle(const std::string& command, bool display)
{
    idle_.emplace_back(command, display);
}

int Session::flushIdle()
{
    Notify::DueTimers();
    int ran = 0;
    while (!idle_.empty() && ran < 100000)
    {
        auto next = idle_.front();
        idle_.erase(idle_.begin());
        scripts().execute(next.first, nullptr, next.second, false);
        ++ran;
    }
    if (ran > 0)
        Notify::Event("idle");
    return ran;
}

void Session::displayInfo(const std::string& text)
{
    if (messageSink)
        messageSink(0, text);
    Notify::CommandOutput(text, 2);
    if (echo)
        (infoStream ? *infoStream : std::cout) << text << std::endl;
}

namespace
{
/// A message of a statement of a scene file: the prefix naming the file and line replaces the line the interpreter
/// gave it.
std::string WithMessagePrefix(const std::string& prefix, const std::string& text)
{
    if (prefix.empty())
        return text;
    std::size_t digits = text.rfind("line ", 0) == 0 ? text.find_first_not_of("0123456789", 5) : std::string::npos;
    bool numbered = digits != std::string::npos && digits > 5 && text.compare(digits, 2, ": ") == 0;
    return prefix + (numbered ? text.substr(digits + 2) : text);
}
} // namespace

void Session::displayWarning(const std::string& shown)
{
    std::string text = WithMessagePrefix(file.messagePrefix, shown);
    if (messageSink)
        messageSink(1, text);
    Notify::CommandOutput(text, 3);
    if (echo)
        (errorStream ? *errorStream : std::cerr) << "Warning: " << text << std::endl;
    if (errorLogging && !errorLogPath.empty())
        std::ofstream(errorLogPath, std::ios::app) << "Warning: " << text << "\n";
}

void Session::displayError(const std::string& shown)
{
    std::string text = WithMessagePrefix(file.messagePrefix, shown);
    ++errorCount;
    if (messageSink)
        messageSink(2, text);
    Notify::CommandOutput(text, 4);
    if (echo)
        (errorStream ? *errorStream : std::cerr) << "Error: " << text << std::endl;
    if (errorLogging && !errorLogPath.empty())
        std::ofstream(errorLogPath, std::ios::app) << "Error: " << text << "\n";
}

} // namespace MayaHost
