// DrawStrandsContextCommand (HvDrawStrandsTool): makes draw-strands tools and edits or queries the last one's
// -pointCount, -distanceFromSurface, -drawAlongSurface, -smooth and -smoothAmount.
#pragma once

#include <maya/MPxContextCommand.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class DrawStrandsContext;

class DrawStrandsContextCommand : public MPxContextCommand
{
public:
    static void* Create() { return new DrawStrandsContextCommand(); }
    MPxContext* makeObj() override;
    MStatus appendSyntax() override;
    /// Fail with "No tool context instance was found!" before a context was made.
    MStatus doEditFlags() override;
    MStatus doQueryFlags() override;

private:
    DrawStrandsContext* context_ = nullptr;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
