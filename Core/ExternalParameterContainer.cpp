#include "Core/ExternalParameterContainer.h"

namespace Zantiv
{
namespace Core
{

int ExternalParameterContainer::GetParameterIndex(const char* name) const
{
    const std::map<std::string, int>& map = GetParameterIndexMap();
    const auto found = map.find(name != nullptr ? std::string(name) : std::string());
    return found != map.end() ? found->second : -1;
}

} // namespace Core
} // namespace Zantiv
