// The plug-in's one operator definition library: every operator definition a groom template may hold, with the
// groom-file settings of the Maya plug-in (extension ".hvmaya", format "MayaGroom", folder "Grooms" of
// "HirsuvelMaya", overridden by HIRSUVEL_MAYA_GROOMS_DIR).
#pragma once

#include "Core/OperatorDefinitionLibraryBase.h"

namespace Zantiv::Plugins::Hirsuvel
{

/// Registers its definitions in a fixed order when built; adds nothing else to the base.
class OperatorDefinitionLibrary : public Core::OperatorDefinitionLibraryBase
{
public:
    OperatorDefinitionLibrary();
    ~OperatorDefinitionLibrary() override;
};

/// The process-wide library, built on first use (the plug-in builds it at load). Thread-safe.
OperatorDefinitionLibrary& GetOperatorDefinitionLibrary();

} // namespace Zantiv::Plugins::Hirsuvel
