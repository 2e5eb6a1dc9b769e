// DirectionPlaneContextCommand: the context command of a direction-plane tool; each call makes a new context of
// the tool's class.
#pragma once

#include <maya/MPxContextCommand.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

template <class TContext>
class DirectionPlaneContextCommand : public MPxContextCommand
{
public:
    static void* Create() { return new DirectionPlaneContextCommand(); }

    /// A new context, which Maya owns.
    MPxContext* makeObj() override { return new TContext(); }
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
