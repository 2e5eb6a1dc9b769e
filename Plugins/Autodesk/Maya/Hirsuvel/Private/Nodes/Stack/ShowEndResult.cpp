#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/ShowEndResult.h"

#include <atomic>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
std::atomic<bool> gShowingEndResult{true};
} // namespace

bool IsShowingEndResult()
{
    return gShowingEndResult.load();
}

void SetShowingEndResult(bool show)
{
    gShowingEndResult.store(show);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
