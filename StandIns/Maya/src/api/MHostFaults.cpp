#include "StandIns/Maya/src/api/AttributeFaults.h"

#include <maya/MHostFaults.h>

#include <map>
#include <mutex>
#include <utility>

namespace MayaHost
{
namespace
{
std::mutex faultsMutex;
std::multimap<std::pair<std::string, std::string>, int>& Faults()
{
    static std::multimap<std::pair<std::string, std::string>, int> faults;
    return faults;
}
} // namespace

bool TakeAttributeFault(const char* call, const std::string& name)
{
    const std::lock_guard<std::mutex> lock(faultsMutex);
    auto& faults = Faults();
    const auto found = faults.find({call, name});
    if (found == faults.end())
    {
        return false;
    }
    faults.erase(found);
    return true;
}

MStatus InjectedFailure()
{
    return MStatus(MS::kFailure, "injected failure");
}

} // namespace MayaHost

void MHostFailAttributeCall(const MString& call, const MString& name)
{
    const std::lock_guard<std::mutex> lock(MayaHost::faultsMutex);
    MayaHost::Faults().emplace(std::make_pair(std::string(call.asChar()), std::string(name.asChar())), 0);
}

void MHostClearAttributeFaults()
{
    const std::lock_guard<std::mutex> lock(MayaHost::faultsMutex);
    MayaHost::Faults().clear();
}
