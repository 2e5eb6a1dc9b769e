// ToolContextCommand: the context command of a tool without flags of its own; each call makes a new context of
// the tool's class.
#pragma once

#include <maya/MPxContextCommand.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

template <class TContext>
class ToolContextCommand : public MPxContextCommand
{
public:
    static void* Create() { return new ToolContextCommand(); }
    /// A new context, which Maya owns.
    MPxContext* makeObj() override { return new TContext(); }
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
