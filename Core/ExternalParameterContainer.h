// The container base of host classes whose parameter values live outside the object (in node attributes): it
// finds indices through a name map the host keeps and leaves every value operation to the host.
#pragma once

#include "Core/IParameterContainer.h"

#include <map>
#include <string>

namespace Zantiv
{
namespace Core
{

class ExternalParameterContainer : public IParameterContainer
{
public:
    /// The index mapped to the name, or -1 when the name is not a key (a null name counts as empty).
    int GetParameterIndex(const char* name) const override;
    /// Does nothing: the host keeps its own defaults.
    void SetDefaultValue(int) override {}

    /// Ordered map from parameter name to parameter index, kept by the host class.
    virtual const std::map<std::string, int>& GetParameterIndexMap() const = 0;
};

} // namespace Core
} // namespace Zantiv
