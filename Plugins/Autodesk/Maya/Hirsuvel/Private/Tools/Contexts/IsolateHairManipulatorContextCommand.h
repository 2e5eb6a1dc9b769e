// IsolateHairManipulatorContextCommand (HvIsolateHairTool): makes isolate-hair tools. Besides the selection tools'
// flags it sets (directly, not undoable) and queries the target's visibility rates: -ivr/-isolatedVisibilityRate
// and -cvr/-culledVisibilityRate.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/HvSelectionContextCommand.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class IsolateHairManipulatorContext;

class IsolateHairManipulatorContextCommand : public HvSelectionContextCommand
{
public:
    static constexpr const char* IsolatedVisibilityRateFlag = "-ivr";
    static constexpr const char* IsolatedVisibilityRateFlagLong = "-isolatedVisibilityRate";
    static constexpr const char* CulledVisibilityRateFlag = "-cvr";
    static constexpr const char* CulledVisibilityRateFlagLong = "-culledVisibilityRate";

    static void* Create() { return new IsolateHairManipulatorContextCommand(); }
    MPxContext* makeObj() override;
    MStatus appendSyntax() override;
    /// The base's flags first (their failure is returned), then the rates; a rate is written only when the tool
    /// has a target.
    MStatus doEditFlags() override;
    /// The base's query first, then the rate asked for, as a double.
    MStatus doQueryFlags() override;

private:
    IsolateHairManipulatorContext* Context() const;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
