#include "StandIns/Maya/src/graph/WorkspaceControls.h"

#include <utility>

namespace MayaHost
{

WorkspaceControls& WorkspaceControls::Get()
{
    static WorkspaceControls controls;
    return controls;
}

WorkspaceControl* WorkspaceControls::find(const std::string& name)
{
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : &it->second;
}

bool WorkspaceControls::create(const std::string& name, WorkspaceControl control)
{
    return controls_.emplace(name, std::move(control)).second;
}

bool WorkspaceControls::remove(const std::string& name)
{
    return controls_.erase(name) > 0;
}

} // namespace MayaHost
