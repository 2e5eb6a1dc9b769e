// The registered-command list.
#include "Plugins/Autodesk/Maya/CommandRegistration.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya
{
namespace
{
using RegisteredCommand = std::pair<MString, CommandDeregistrationCallback>;

std::vector<RegisteredCommand>& RegisteredCommands()
{
    static std::vector<RegisteredCommand> commands;
    return commands;
}
} // namespace

void RegisterCommand(MFnPlugin& plugin, const MString& name, MCreatorFunction creator,
                     MCreateSyntaxFunction createSyntax, CommandDeregistrationCallback callback)
{
    const MStatus status = ZANTIV_CHECK_MSTATUS_TEXT(plugin.registerCommand(name, creator, createSyntax),
                                                     "plugin.registerCommand( name, creator, createSyntax )");
    if (!status)
    {
        throw std::logic_error("Bad MStatus");
    }
    RegisteredCommands().emplace_back(name, std::move(callback));
}

MStatus DeregisterAllCommands(MFnPlugin& plugin)
{
    auto& commands = RegisteredCommands();
    MStatus result;
    while (!commands.empty())
    {
        const RegisteredCommand pair = commands.back();
        commands.pop_back();
        if (pair.second)
        {
            pair.second(plugin);
        }
        const MStatus status =
            ZANTIV_CHECK_MSTATUS_TEXT(plugin.deregisterCommand(pair.first), "plugin.deregisterCommand( pair.first )");
        if (!status && result)
        {
            result = status;
        }
    }
    return result;
}

std::vector<MString> GetRegisteredCommandNames()
{
    std::vector<MString> names;
    for (const auto& command : RegisteredCommands())
    {
        names.push_back(command.first);
    }
    return names;
}

} // namespace Zantiv::Plugins::Autodesk::Maya
