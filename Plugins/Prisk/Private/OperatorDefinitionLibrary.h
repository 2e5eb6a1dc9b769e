// The operator definition library of the simulation library: the base object definitions and the library's own
// "Properties" and "FlexSettings", with the preset folder rule.
#pragma once

#include "Core/OperatorDefinitionLibraryBase.h"

namespace Zantiv::Plugins::Prisk
{

class OperatorDefinitionLibrary : public Core::OperatorDefinitionLibraryBase
{
public:
    /// The process-wide instance, built on first use (thread-safe).
    static OperatorDefinitionLibrary& GetInstance();

    /// Presets ".ppreset" in the "PriskPreset" format; folder from PRISK_PRESETS_DIR, else the common
    /// application-data folder's Zantiv/Prisk/Presets. Holds "PolygonMesh", "Curves", "Properties" and
    /// "FlexSettings", in that order.
    OperatorDefinitionLibrary();
};

} // namespace Zantiv::Plugins::Prisk
