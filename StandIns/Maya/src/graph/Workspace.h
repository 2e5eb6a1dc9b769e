// The current workspace (project) of the session: its root folder and the file rules that map kinds of files
// (scenes, images, caches, ...) to folders, relative to the root or absolute.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <maya/MStatus.h>

namespace MayaHost
{

class Workspace
{
public:
    /// The process's current folder, with Maya's default file rules.
    Workspace();

    /// The root folder, ending with '/'.
    const std::string& root() const { return root_; }
    /// Opens the workspace of a folder (relative to the current root): its workspace.mel file rules, when it has
    /// one, replace the defaults. Fails with kNotFound when the folder does not exist, and with kFailure when its
    /// workspace file cannot be read; the workspace stays as it was then.
    MStatus open(const std::string& folder);
    /// The folder a path given relative to the root stands for; an absolute path stays as it is.
    std::string expand(const std::string& path) const;

    /// The location of a rule; empty when there is no such rule.
    std::string rule(const std::string& name) const;
    /// Sets a rule (a new one goes last).
    void setRule(const std::string& name, const std::string& location);
    /// Removes a rule; false when there is none.
    bool removeRule(const std::string& name);
    const std::vector<std::pair<std::string, std::string>>& rules() const { return rules_; }

    /// The current folder of file dialogs (workspace -directory); empty for the root.
    std::string directory;

private:
    std::string root_;
    std::vector<std::pair<std::string, std::string>> rules_;
};

} // namespace MayaHost
