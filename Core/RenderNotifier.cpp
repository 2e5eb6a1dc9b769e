#include "Core/RenderNotifier.h"

#include "Core/RenderRepresentable.h"
#include "NativeTools/Log.h"

#include <unordered_set>
#include <vector>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

namespace
{

struct NotifierState
{
    bool rendering = false;
    std::unordered_set<RenderRepresentable*> representables;
};

NotifierState& State()
{
    static NotifierState state;
    return state;
}

} // namespace

void RenderNotifier::Register(RenderRepresentable* representable)
{
    State().representables.insert(representable);
}

void RenderNotifier::Unregister(RenderRepresentable* representable)
{
    State().representables.erase(representable);
}

bool RenderNotifier::IsRendering()
{
    return State().rendering;
}

void RenderNotifier::SetIsRendering(bool state, bool update)
{
    NotifierState& notifier = State();
    if (notifier.rendering == state)
    {
        return;
    }
    notifier.rendering = state;
    NotifyRenderingScene(state, update);
}

void RenderNotifier::NotifyRenderingScene(bool state, bool update)
{
    ZANTIV_LOG_VERBOSE("NotifyRenderingScene: {}", state);
    // A representable told here may destroy others (a node deleting its children): walk a snapshot and tell only
    // those still registered.
    std::unordered_set<RenderRepresentable*>& registered = State().representables;
    const std::vector<RenderRepresentable*> snapshot(registered.begin(), registered.end());
    for (RenderRepresentable* representable : snapshot)
    {
        if (registered.count(representable) != 0)
        {
            representable->IsRendering(state, update);
        }
    }
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
