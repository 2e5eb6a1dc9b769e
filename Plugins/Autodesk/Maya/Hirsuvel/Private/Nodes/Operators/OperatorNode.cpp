#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"

#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <mutex>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

void OperatorRamps::Add(CachedRampAttributeFunction& function, const MObject& attribute, RampDefault keys)
{
    ramps_.push_back({&function, &attribute, keys});
}

void OperatorRamps::Bind(const MObject& node) const
{
    for (const Ramp& ramp : ramps_)
    {
        ramp.function->SetAttribute(node, *ramp.attribute);
        if (IsReadingFile())
        {
            continue;
        }
        if (ramp.keys == RampDefault::One)
        {
            ramp.function->InitializeConstant(1.0f);
        }
        else
        {
            ramp.function->InitializeFalloff(ramp.keys == RampDefault::Falling);
        }
    }
}

void OperatorRamps::Cache(const MObject& node) const
{
    for (const Ramp& ramp : ramps_)
    {
        ramp.function->SetAttribute(node, *ramp.attribute);
        ramp.function->CacheRamp();
    }
}

const Core::ParameterContainerDefinition& GetNoParameters()
{
    static const Core::ParameterContainerDefinition none("");
    return none;
}

const std::map<std::string, int>& GetParameterIndexMapOf(const Core::ParameterContainerDefinition& definition)
{
    static std::mutex mutex;
    static std::map<const Core::ParameterContainerDefinition*, std::map<std::string, int>> maps;
    const std::lock_guard<std::mutex> lock(mutex);
    auto found = maps.find(&definition);
    if (found == maps.end())
    {
        found = maps.emplace(&definition, MakeParameterIndexMap(definition)).first;
    }
    return found->second;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
