#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/OperatorNodeNames.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/GroomTemplateAssembly.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"

#include "Plugins/Hirsuvel/Private/OperatorDefinitionLibrary.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MPxNode.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
const Core::OperatorDefinition* FindOperatorDefinition(const MTypeId& typeId)
{
    const Core::OperatorType type = GetNodeOperatorType(typeId);
    return type == NotAnOperatorType ? nullptr
                                     : ::Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary().GetDefinition(type);
}

/// The name of parameter index in the definition, else in the container's own table; empty when neither has it.
std::string ParameterName(const Core::OperatorDefinition* definition, const MayaParameterContainer& container,
                          int index)
{
    if (definition != nullptr && index < definition->GetParameterCount())
    {
        return definition->GetParameterDefinition(std::uint32_t(index)).name;
    }
    for (const auto& [name, candidate] : container.GetParameterIndexMap())
    {
        if (candidate == index)
        {
            return name;
        }
    }
    return std::string();
}
} // namespace

MString GetOperatorNameOfNodeType(const MTypeId& typeId)
{
    const Core::OperatorDefinition* definition = FindOperatorDefinition(typeId);
    return definition != nullptr ? MString(definition->GetName()) : MString("Other");
}

MString GetParameterNameOfPlug(const MPlug& plug)
{
    const MFnDependencyNode node(plug.node());
    if (const auto* container = dynamic_cast<const MayaParameterContainer*>(node.userNode()))
    {
        const int index = container->GetParameterIndexOfAttribute(plug.attribute());
        const std::string name =
            index < 0 ? std::string() : ParameterName(FindOperatorDefinition(node.typeId()), *container, index);
        if (!name.empty())
        {
            return MString(name.c_str());
        }
    }
    return plug.partialName(false, false, false, false, false, true);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
