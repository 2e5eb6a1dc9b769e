// The bases of the plug-in's command family: BaseCommand gives a command class its creator; HvBaseCommand binds it
// to its bare name (a constant such as nameGetStrandCount holding "GetStrandCount") and registers it with Maya as
// "Hv" followed by that name. Neither adds state or a virtual operation.
#pragma once

#include "Plugins/Autodesk/Maya/CommandRegistration.h"

#include <maya/MFnPlugin.h>
#include <maya/MPxCommand.h>
#include <maya/MString.h>

namespace Zantiv::Plugins::Autodesk::Maya
{

template <class T>
class BaseCommand : public MPxCommand
{
public:
    /// The creator Maya calls: a new object of the final class.
    static void* Create() { return new T(); }
};

} // namespace Zantiv::Plugins::Autodesk::Maya

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

template <class T, const char* Name>
class HvBaseCommand : public BaseCommand<T>
{
public:
    /// "Hv" followed by the bare name, built once.
    static const MString& CommandName()
    {
        static const MString name = MString("Hv") + MString(Name);
        return name;
    }

    /// Registers the command with its creator and T::CreateSyntax; throws "Bad MStatus" when Maya refuses.
    static void Register(MFnPlugin& plugin, CommandDeregistrationCallback hook = {})
    {
        RegisterCommand(plugin, CommandName(), &BaseCommand<T>::Create, &T::CreateSyntax, std::move(hook));
    }
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
