// The tool contexts that context commands created, each kept with the command object that made it, and the
// current tool.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <maya/MArgList.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class MPxContext;
class MPxContextCommand;
class M3dView;
class MEvent;

namespace MayaHost
{

class Plugin;

class Contexts
{
public:
    static Contexts& Get();

    /// Runs a context command: creates a context (no -e or -q), edits or queries one, or answers -ex. The creator
    /// makes the MPxContextCommand. Results go to the running command's result.
    MStatus run(const std::string& commandName, MCreatorFunction creator, const MArgList& args);
    /// The context of the name, or null.
    MPxContext* find(const std::string& name) const;
    /// The name of the context command that made the context, or "" for a context the host did not make.
    std::string commandNameOf(const MPxContext* context) const;
    /// Context names in creation order.
    std::vector<std::string> names() const;
    /// Deletes a context (deleteUI); the current tool falls back to none. kNotFound when there is none.
    MStatus remove(const std::string& name);
    /// Deletes the contexts a context command made (when the command is deregistered).
    void removeMadeBy(const std::string& commandName);
    /// Makes the context current (setToolTo): the previous one gets toolOffCleanup, this one toolOnSetup.
    MStatus setCurrent(const std::string& name);
    const std::string& current() const { return current_; }

private:
    struct Entry
    {
        std::string name;
        std::string commandName;
        std::unique_ptr<MPxContextCommand> command;
        std::unique_ptr<MPxContext> context;
    };
    Entry* entry(const std::string& name);
    MStatus create(const std::string& commandName, std::unique_ptr<MPxContextCommand> command, const std::string& name);
    MStatus editOrQuery(Entry& entry, const MArgList& args, bool query);

    std::vector<Entry> entries_;
    std::string current_;
};

/// Calls the current tool's handler of the kind: the Viewport 2.0 overload (with a fresh draw manager and the
/// view's frame) or the legacy one. kNotFound when no tool is current; exceptions are reported and give kFailure.
MStatus DispatchToolEvent(int kind, MEvent& event, const M3dView& view, bool viewport2);

} // namespace MayaHost
