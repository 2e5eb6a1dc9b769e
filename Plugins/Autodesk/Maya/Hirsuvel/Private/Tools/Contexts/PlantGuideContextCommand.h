// PlantGuideContextCommand (HvPlantGuideTool): makes plant-guide tools and edits or queries the last one's
// -adoptShape, -guideLength and -pointCount.
#pragma once

#include <maya/MPxContextCommand.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class PlantGuideContext;

class PlantGuideContextCommand : public MPxContextCommand
{
public:
    static void* Create() { return new PlantGuideContextCommand(); }
    MPxContext* makeObj() override;
    MStatus appendSyntax() override;
    /// Fail with "No tool context instance was found!" before a context was made.
    MStatus doEditFlags() override;
    MStatus doQueryFlags() override;

private:
    PlantGuideContext* context_ = nullptr;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
