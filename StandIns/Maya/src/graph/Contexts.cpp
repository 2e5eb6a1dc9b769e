// Tool contexts made by context commands.
#include "StandIns/Maya/src/graph/Contexts.h"

#include <algorithm>

#include <maya/MArgParser.h>
#include <maya/MEvent.h>
#include <maya/MPxCommand.h>
#include <maya/MPxContext.h>
#include <maya/MPxContextCommand.h>

#include "StandIns/Maya/src/graph/GuardedCall.h"

namespace MayaHost
{
namespace
{
MStatus Failed(const char* what)
{
    return MStatus(MS::kFailure, ExceptionText(what));
}
} // namespace

Contexts& Contexts::Get()
{
    static Contexts contexts;
    return contexts;
}

Contexts::Entry* Contexts::entry(const std::string& name)
{
    for (auto& e : entries_)
        if (e.name == name)
            return &e;
    return nullptr;
}

MPxContext* Contexts::find(const std::string& name) const
{
    for (const auto& e : entries_)
        if (e.name == name)
            return e.context.get();
    return nullptr;
}

std::string Contexts::commandNameOf(const MPxContext* context) const
{
    for (const auto& e : entries_)
        if (e.context.get() == context)
            return e.commandName;
    return std::string();
}

std::vector<std::string> Contexts::names() const
{
    std::vector<std::string> out;
    for (const auto& e : entries_)
        out.push_back(e.name);
    return out;
}

MStatus Contexts::run(const std::string& commandName, MCreatorFunction creator, const MArgList& args)
{
    std::unique_ptr<MPxContextCommand> command;
    MStatus status = GuardedCall(
        [&]
        {
            command.reset(static_cast<MPxContextCommand*>(creator()));
            return command ? command->appendSyntax() : MStatus(MS::kFailure);
        },
        Failed);
    if (!status || !command)
        return MStatus(MS::kFailure, "The context command " + commandName + " could not be created.");
    MArgParser parsed(command->syntax(), args, &status);
    if (!status)
        return status;
    MStringArray objects;
    parsed.getObjects(objects);
    const std::string name = objects.length() ? objects[0].asChar() : std::string();
    if (parsed.isFlagSet("ex"))
    {
        MPxCommand::setResult(find(name) != nullptr);
        return MS::kSuccess;
    }
    if (parsed.isQuery() || parsed.isEdit())
    {
        Entry* existing = entry(name);
        if (!existing || existing->commandName != commandName)
            return MStatus(MS::kNotFound, commandName + ": object '" + name + "' not found.");
        return editOrQuery(*existing, args, parsed.isQuery());
    }
    return create(commandName, std::move(command), name);
}

MStatus Contexts::create(const std::string& commandName, std::unique_ptr<MPxContextCommand> command,
                         const std::string& requested)
{
    std::string name = requested;
    if (name.empty())
        for (int n = 1; name.empty() || find(name); ++n)
            name = commandName + std::to_string(n);
    else if (find(name))
        return MStatus(MS::kFailure, commandName + ": a context named '" + name + "' already exists.");
    std::unique_ptr<MPxContext> context;
    MStatus status = GuardedCall(
        [&]
        {
            context.reset(command->makeObj());
            return context ? MStatus(MS::kSuccess) : MStatus(MS::kFailure);
        },
        Failed);
    if (!status)
        return MStatus(MS::kFailure, commandName + ": the context could not be made.");
    entries_.push_back(Entry{name, commandName, std::move(command), std::move(context)});
    MPxCommand::setResult(MString(name.c_str()));
    return MS::kSuccess;
}

MStatus Contexts::editOrQuery(Entry& entry, const MArgList& args, bool query)
{
    MStatus status;
    // The command object that made the context handles its flags, parsed with its own syntax.
    entry.command->hostSetParser(MArgParser(entry.command->syntax(), args, &status));
    if (!status)
        return status;
    MPxContextCommand* command = entry.command.get();
    return GuardedCall([&] { return query ? command->doQueryFlags() : command->doEditFlags(); }, Failed);
}

MStatus Contexts::remove(const std::string& name)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    if (it == entries_.end())
        return MStatus(MS::kNotFound, "Object '" + name + "' not found.");
    if (current_ == name)
    {
        GuardedCall(
            [&]
            {
                it->context->toolOffCleanup();
                return MStatus(MS::kSuccess);
            },
            Failed);
        current_.clear();
    }
    entries_.erase(it);
    return MS::kSuccess;
}

void Contexts::removeMadeBy(const std::string& commandName)
{
    std::vector<std::string> doomed;
    for (const auto& e : entries_)
        if (e.commandName == commandName)
            doomed.push_back(e.name);
    for (const auto& name : doomed)
        remove(name);
}

MStatus Contexts::setCurrent(const std::string& name)
{
    Entry* next = entry(name);
    if (!next)
        return MStatus(MS::kNotFound, "Object '" + name + "' not found.");
    if (Entry* previous = entry(current_))
        GuardedCall(
            [&]
            {
                previous->context->toolOffCleanup();
                return MStatus(MS::kSuccess);
            },
            Failed);
    current_ = name;
    MEvent event;
    return GuardedCall(
        [&]
        {
            next->context->toolOnSetup(event);
            return MStatus(MS::kSuccess);
        },
        Failed);
}

} // namespace MayaHost
