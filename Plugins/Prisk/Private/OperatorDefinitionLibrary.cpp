// The simulation library's operator definition library.
#include "Plugins/Prisk/Private/OperatorDefinitionLibrary.h"

#include "Plugins/Prisk/Private/PriskOperatorDefinitions.h"

#include "Core/TemplateObjectDefinitions.h"

namespace Zantiv::Plugins::Prisk
{

OperatorDefinitionLibrary& OperatorDefinitionLibrary::GetInstance()
{
    static OperatorDefinitionLibrary library;
    return library;
}

OperatorDefinitionLibrary::OperatorDefinitionLibrary()
    : OperatorDefinitionLibraryBase(L".ppreset", "PriskPreset", L"Prisk", L"Presets", "PRISK_PRESETS_DIR")
{
    AddDefinition(Core::GetPolygonMeshTemplateDefinition());
    AddDefinition(Core::GetCurvesTemplateDefinition());
    AddDefinition(GetPropertiesDefinition());
    AddDefinition(GetFlexSettingsDefinition());
}

} // namespace Zantiv::Plugins::Prisk
