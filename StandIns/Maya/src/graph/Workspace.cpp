// The session's workspace.
#include "StandIns/Maya/src/graph/Workspace.h"

#include <filesystem>
#include <fstream>
#include <regex>

namespace MayaHost
{
namespace
{
/// The rules a new project has.
const std::vector<std::pair<std::string, std::string>>& DefaultRules()
{
    static const std::vector<std::pair<std::string, std::string>> rules = {
        {"scene", "scenes"},
        {"mayaAscii", "scenes"},
        {"mayaBinary", "scenes"},
        {"images", "images"},
        {"sourceImages", "sourceimages"},
        {"scripts", "scripts"},
        {"mel", "scripts"},
        {"movie", "movies"},
        {"sound", "sound"},
        {"clips", "clips"},
        {"alembicCache", "cache/alembic"},
        {"fileCache", "cache/nCache"},
        {"particles", "cache/particles"},
        {"diskCache", "data"},
        {"renderData", "renderData"},
        {"depth", "renderData/depth"},
        {"shaders", "renderData/shaders"},
        {"autoSave", "autosave"},
        {"sceneAssembly", "sceneAssembly"},
        {"templates", "assets"},
    };
    return rules;
}

std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}
} // namespace

Workspace::Workspace()
    : rules_(DefaultRules())
{
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    root_ = WithSlash(error ? std::string("/") : current.generic_string());
}

MStatus Workspace::open(const std::string& folder)
{
    std::filesystem::path path = expand(folder);
    std::error_code error;
    if (!std::filesystem::is_directory(path, error))
        return MStatus(MS::kNotFound, "workspace: the folder '" + path.generic_string() + "' does not exist");
    std::vector<std::pair<std::string, std::string>> rules = DefaultRules();
    const std::filesystem::path file = path / "workspace.mel";
    if (std::filesystem::exists(file, error))
    {
        std::ifstream in(file);
        if (!in)
            return MStatus(MS::kFailure, "workspace: '" + file.generic_string() + "' cannot be read");
        // The file's rules: lines of `workspace -fr "name" "location";` (the file is read as data, never run).
        static const std::regex kRule(R"re(^\s*workspace\s+-(?:fr|fileRule)\s+"([^"]*)"\s+"([^"]*)"\s*;)re");
        rules.clear();
        std::string line;
        std::smatch found;
        while (std::getline(in, line))
            if (std::regex_search(line, found, kRule))
                rules.emplace_back(found[1].str(), found[2].str());
    }
    root_ = WithSlash(std::filesystem::absolute(path, error).lexically_normal().generic_string());
    rules_ = std::move(rules);
    return MS::kSuccess;
}

std::string Workspace::expand(const std::string& path) const
{
    if (!path.empty() && path[0] == '/')
        return path;
    return root_ + path;
}

std::string Workspace::rule(const std::string& name) const
{
    for (const auto& r : rules_)
        if (r.first == name)
            return r.second;
    return std::string();
}

void Workspace::setRule(const std::string& name, const std::string& location)
{
    for (auto& r : rules_)
        if (r.first == name)
        {
            r.second = location;
            return;
        }
    rules_.emplace_back(name, location);
}

bool Workspace::removeRule(const std::string& name)
{
    for (auto it = rules_.begin(); it != rules_.end(); ++it)
        if (it->first == name)
        {
            rules_.erase(it);
            return true;
        }
    return false;
}

} // namespace MayaHost
