// The registry of live hair objects.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairRegistry.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"

#include <fmt/format.h>

#include <atomic>
#include <mutex>
#include <set>
#include <unordered_set>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

struct HairRegistryState
{
    std::mutex mutex;
    std::atomic<bool> enabled{false};
    std::set<const Hair*> hairs;
};

HairRegistryState& State()
{
    static HairRegistryState state;
    return state;
}

} // namespace

void EnableHairRegistry(bool enable)
{
    HairRegistryState& state = State();
    std::lock_guard<std::mutex> guard(state.mutex);
    if (enable == state.enabled.load())
    {
        return;
    }
    if (state.enabled.load())
    {
        state.hairs.clear();
    }
    state.enabled.store(enable);
}

bool IsHairRegistryEnabled()
{
    return State().enabled.load();
}

bool RegisterHair(const Hair* hair)
{
    HairRegistryState& state = State();
    if (!state.enabled.load())
    {
        return false;
    }
    std::lock_guard<std::mutex> guard(state.mutex);
    if (!state.enabled.load())
    {
        return false;
    }
    state.hairs.insert(hair);
    return true;
}

void UnregisterHair(const Hair* hair)
{
    HairRegistryState& state = State();
    std::lock_guard<std::mutex> guard(state.mutex);
    state.hairs.erase(hair);
}

std::int32_t GetHairObjectCount()
{
    HairRegistryState& state = State();
    std::lock_guard<std::mutex> guard(state.mutex);
    return std::int32_t(state.hairs.size());
}

std::string GetHairObjectsText()
{
    HairRegistryState& state = State();
    std::lock_guard<std::mutex> guard(state.mutex);
    std::string text;
    for (const Hair* hair : state.hairs)
    {
        text += fmt::format(" {}", static_cast<const void*>(hair));
    }
    return text;
}

std::int32_t GetHairStrandCount()
{
    HairRegistryState& state = State();
    std::lock_guard<std::mutex> guard(state.mutex);
    std::int64_t strands = 0;
    for (const Hair* hair : state.hairs)
    {
        strands += hair->GetStrandCount();
    }
    return std::int32_t(strands);
}

std::int32_t GetHairMemoryUsage()
{
    HairRegistryState& state = State();
    std::lock_guard<std::mutex> guard(state.mutex);
    std::unordered_set<const void*> counted;
    std::int64_t bytes = 0;
    for (const Hair* hair : state.hairs)
    {
        for (const Hair::ArrayUsage& array : hair->GetArrayUsage())
        {
            if (counted.insert(array.holder).second)
            {
                bytes += array.estimatedBytes;
            }
        }
    }
    return std::int32_t(bytes / 1024);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
